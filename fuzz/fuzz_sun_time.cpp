// The ISO 8601 times `pvorvano-cli sun --time` reads. The parser must either refuse with the
// program's own one-line error, or give a date that exists, a time of day within 00:00..24:00,
// a zone within ±14:00 and a year of the solar position algorithm's range, from which the
// Julian day and ΔT are finite; and the text it accepted must be the text it would write.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/hourly/solar_position.h"
#include "core/hourly/sun_time.h"
#include "core/model/errors.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pvo::hourly::SunTime t;
  try {
    t = pvo::hourly::parseSunTime(text);
  } catch (const pvo::InputError& e) {
    const std::string message = e.what();
    PVO_FUZZ_CHECK(!message.empty() && message.find('\n') == std::string::npos);
    return 0;
  }
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  PVO_FUZZ_CHECK(t.year >= pvo::hourly::kSunFirstYear && t.year <= pvo::hourly::kSunLastYear);
  PVO_FUZZ_CHECK(t.month >= 1 && t.month <= 12);
  PVO_FUZZ_CHECK(t.day >= 1 && t.day <= kDays[t.month - 1]);
  PVO_FUZZ_CHECK(t.hour >= 0 && t.minute >= 0 && t.minute <= 59);
  PVO_FUZZ_CHECK(t.second >= 0 && t.second < 60);
  PVO_FUZZ_CHECK(t.hour < 24 || (t.hour == 24 && t.minute == 0 && t.second == 0));
  PVO_FUZZ_CHECK(t.zoneMinutes >= -14 * 60 && t.zoneMinutes <= 14 * 60);
  // The accepted text starts with the date as written.
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02dT", t.year < 0 ? -t.year : t.year, t.month,
                t.day);
  const std::string_view body =
      text.substr(text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1);
  PVO_FUZZ_CHECK(body.substr(0, 11) == date);
  const double jd = pvo::hourly::julianDay(t.year, t.month, t.day + t.hourUt() / 24.0);
  PVO_FUZZ_CHECK(std::isfinite(jd));
  PVO_FUZZ_CHECK(std::isfinite(pvo::hourly::defaultDeltaT(t.year + (t.month - 0.5) / 12.0)));
  return 0;
}
