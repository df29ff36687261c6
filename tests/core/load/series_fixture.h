// Generated measured load series whose average day and day-to-day spread are known in closed
// form, in every form and time convention the reader takes.
//
// Hour h (1..24, local standard time) of day d of month m uses B(m, h) * (1 + c(h) * z) W,
// z = +1 and -1 on alternate days (the sign also alternating with the hour and the year) and
// 0 on the last day of a month with an odd number of days. B is a multiple of 48 W, so every
// reading of 5 to 60 minutes is a whole number of Wh (or W) and its kWh (kW) text is exact:
// the month's mean of hour h is exactly B(m, h), and the root-mean-square deviation of the
// days from it is c(h) B(m, h) sqrt(K_m / D_m), D_m the days of month m in all years and K_m
// those with z = +-1.
//
// Daylight saving of America/Denver is transcribed here from the US rule in force since 2007
// (from 02:00 on the second Sunday of March to 02:00 on the first Sunday of November, clock
// time; offset -07:00, -06:00 while it is on), independently of the tz database the reader
// uses.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace pvo::testing {

enum class FixtureTime {
  Offsets,   // clock time with its offset ("2023-07-01T13:00-06:00")
  Zone,      // clock time without offset, read with the zone America/Denver
  Standard,  // local standard time as written, no zone
};

struct SeriesShape {
  int intervalMinutes = 60;
  bool kWh = true;  // energy of the interval; false: mean power in kW
  FixtureTime time = FixtureTime::Standard;
  bool endStamps = false;         // generic form: the stamp marks the interval's end
  bool separateDateTime = false;  // generic form: date and time in two columns
  bool utility = false;           // the utility export form (clock time with the zone)
  bool inclusiveEnd = true;       // utility form: END TIME is the interval's last minute
  int firstYear = 2023;
  int years = 1;
};

inline double fixtureBase(int m, int h) {
  return 48.0 * (5 + (m * 7 + h * 5) % 11);
}
inline double fixtureSpread(int h) {
  return h % 3 == 0 ? 0.5 : 0.25;
}

namespace detail {

using namespace std::chrono;

inline int daysIn(int y, int m) {
  return static_cast<int>(
      unsigned(year_month_day_last{year{y} / month{static_cast<unsigned>(m)} / last}.day()));
}

/// Whether daylight saving is on at local standard time `t` (minutes since 1970, -07:00).
inline bool denverDst(long long t) {
  const auto day = sys_days{days{t >= 0 ? t / 1440 : (t - 1439) / 1440}};
  const int y = int(year_month_day{day}.year());
  const long long on =
      sys_days{year{y} / March / Sunday[2]}.time_since_epoch().count() * 1440 + 120;
  const long long off =
      sys_days{year{y} / November / Sunday[1]}.time_since_epoch().count() * 1440 + 60;
  return t >= on && t < off;
}

inline std::string dateText(long long minutes) {
  const year_month_day ymd{sys_days{days{minutes / 1440}}};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()));
  return buf;
}
inline std::string timeText(long long minutes) {
  const long long mod = ((minutes % 1440) + 1440) % 1440;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", mod / 60, mod % 60);
  return buf;
}
inline std::string thousandths(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld.%03lld", v / 1000, v % 1000);
  return buf;
}

}  // namespace detail

/// The rows of the series, one string per line, heading (and account lines) first.
inline std::vector<std::string> makeSeriesLines(const SeriesShape& s) {
  using namespace std::chrono;
  std::vector<std::string> lines;
  if (s.utility) {
    lines = {"Name,Jane Doe",
             "Address,\"1 Main St, Denver CO\"",
             "Account Number,0000000000",
             "Service,Service 1",
             "",
             "TYPE,DATE,START TIME,END TIME,USAGE,UNITS,COST,NOTES"};
  } else if (s.separateDateTime) {
    lines = {std::string("date,time,") + (s.kWh ? "energy [kWh]" : "power [kW]")};
  } else {
    lines = {std::string("timestamp,") + (s.kWh ? "\"usage, kWh\"" : "\"demand (kW)\"")};
  }
  const long long first =
      sys_days{year{s.firstYear} / January / 1}.time_since_epoch().count() * 1440LL;
  const long long end =
      sys_days{year{s.firstYear + s.years} / January / 1}.time_since_epoch().count() * 1440LL;
  const int dt = s.intervalMinutes;
  for (long long t = first; t < end; t += dt) {
    const year_month_day ymd{sys_days{days{t / 1440}}};
    const int y = int(ymd.year()), m = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
    const int h = static_cast<int>((t % 1440) / 60) + 1;
    const int dim = detail::daysIn(y, m);
    int z = ((d - 1 + h + y) % 2 == 0) ? 1 : -1;
    if (dim % 2 == 1 && d == dim) z = 0;
    const auto power = static_cast<long long>(fixtureBase(m, h) * (1 + fixtureSpread(h) * z));
    const std::string value = detail::thousandths(s.kWh || s.utility ? power * dt / 60 : power);

    long long stamp = s.endStamps ? t + dt : t;
    std::string offset;
    if (s.time != FixtureTime::Standard || s.utility) {
      const bool dst = detail::denverDst(stamp);
      if (dst) stamp += 60;
      if (s.time == FixtureTime::Offsets && !s.utility) offset = dst ? "-06:00" : "-07:00";
    }
    if (s.utility) {
      const long long stop = stamp + dt - (s.inclusiveEnd ? 1 : 0);
      lines.push_back("Electric usage," + detail::dateText(stamp) + "," + detail::timeText(stamp) +
                      "," + detail::timeText(stop) + "," + value + ",kWh,$0.10,");
    } else if (s.separateDateTime) {
      lines.push_back(detail::dateText(stamp) + "," + detail::timeText(stamp) + offset + "," +
                      value);
    } else {
      lines.push_back(detail::dateText(stamp) + "T" + detail::timeText(stamp) + offset + "," +
                      value);
    }
  }
  return lines;
}

inline std::string joinLines(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string text;
  for (const auto& l : lines) text += l + end;
  return text;
}

/// The closed-form "% standard deviation of load" of the series.
inline double fixtureSigma(const SeriesShape& s) {
  constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  double num = 0, den = 0;
  for (int m = 1; m <= 12; ++m) {
    int days = 0, paired = 0;
    for (int y = s.firstYear; y < s.firstYear + s.years; ++y) {
      const int dim = detail::daysIn(y, m);
      days += dim;
      paired += 2 * (dim / 2);
    }
    for (int h = 1; h <= 24; ++h) {
      num += kDays[m] * fixtureSpread(h) * fixtureBase(m, h) *
             std::sqrt(static_cast<double>(paired) / days);
      den += kDays[m] * fixtureBase(m, h);
    }
  }
  return 100 * num / den;
}

}  // namespace pvo::testing
