// The ISO 8601 times the sun command reads: what is taken, and what is refused with its cause.
// Before, the reader was scanf's: it took negative hours and minutes (T-1:30Z, T12:-5Z),
// seconds written 1e1, a second 60 at any minute, and any year of five digits.
#include "core/hourly/sun_time.h"

#include <gtest/gtest.h>

#include <string>

#include "core/model/errors.h"

namespace pvo::hourly {
namespace {

// Each accepted text is compared field by field with what parseSunTime returns. The zone is kept
// as signed minutes, so -07:00 gives -420 and +0530 gives 330. The cases include the basic zone
// forms +0530 and +05, a comma as the decimal sign, 24:00 on the last second of a day, and signed
// years.
TEST(SunTimeTest, TakesTheExtendedFormatWithItsZone) {
  struct Case {
    const char* text;
    int year, month, day, hour, minute;
    double second;
    int zoneMinutes;
  };
  // The years -2000 and +6000 are the two ends of the accepted range; the refusal table shows
  // -2001 and 6001 just outside it.
  const Case cases[] = {
      {"2003-10-17T12:30:30-07:00", 2003, 10, 17, 12, 30, 30, -420},
      {"2003-10-17T12:30Z", 2003, 10, 17, 12, 30, 0, 0},
      {"2003-10-17T12:30:30.25+0530", 2003, 10, 17, 12, 30, 30.25, 330},
      {"2003-10-17T12:30:30,5+05", 2003, 10, 17, 12, 30, 30.5, 300},
      {"2000-02-29T24:00:00Z", 2000, 2, 29, 24, 0, 0, 0},
      {"-2000-01-01T00:00+14:00", -2000, 1, 1, 0, 0, 0, 840},
      {"+6000-12-31T23:59:59.999-14:00", 6000, 12, 31, 23, 59, 59.999, -840},
      {"0000-02-29T12:00Z", 0, 2, 29, 12, 0, 0, 0},      // year 0 (1 BC) is a Gregorian leap year
      {"1582-10-10T12:00Z", 1582, 10, 10, 12, 0, 0, 0},  // a day the Julian calendar skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SunTime t = parseSunTime(c.text);
    EXPECT_EQ(t.year, c.year);
    EXPECT_EQ(t.month, c.month);
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    // A tolerance is used rather than equality because fractions such as .999 and ,5 are parsed
    // into a double.
    EXPECT_NEAR(t.second, c.second, 1e-12);
    EXPECT_EQ(t.zoneMinutes, c.zoneMinutes);
  }
  // hourUt removes the zone offset. Traced: 12:30:30 at -07:00 is 12 + 0.5 + 30/3600 hours local,
  // plus 7 hours, giving 19.5 + 30/3600.
  EXPECT_DOUBLE_EQ(parseSunTime("2003-10-17T12:30:30-07:00").hourUt(), 19.5 + 30 / 3600.0);
}

TEST(SunTimeTest, RefusesWhatTheRuleDoesNotWrite) {
  // Each text must throw InputError, and its message must contain the paired fragment as a
  // substring. So only that part of each message's wording is pinned.
  const std::pair<const char*, const char*> cases[] = {
      {"2003-10-17T-1:30Z", "the hour is not HH:"},
      {"2003-10-17T12:-5Z", "the minutes are not MM"},
      {"2003-10-17T12:30:1e1Z", "the seconds are not SS"},
      {"2003-10-17T12:30:60Z", "seconds outside 00..59"},
      {"2003-10-17T12:30:59.5.5Z", "unexpected \".5Z\""},
      {"2003-10-17T12:30:30.Z", "no digits after the seconds' decimal sign"},
      {"2003-10-17T24:00:01Z", "outside 00:00..24:00"},
      {"2003-10-17T24:00:00.5Z", "outside 00:00..24:00"},
      {"2003-10-17T25:00Z", "outside 00:00..24:00"},
      {"2003-10-17T12:60Z", "minutes outside 00..59"},
      {"-2001-01-01T00:00Z", "year -2001 outside -2000..6000"},
      {"6001-01-01T00:00Z", "year 6001 outside -2000..6000"},
      {"99999-01-01T00:00Z", "the year is not"},
      {"2003-1-17T12:30Z", "the month is not MM-"},
      {"2003-13-17T12:30Z", "month outside 01..12"},
      {"1900-02-29T12:30Z", "no such day in that month"},
      {"2003-10-17 12:30Z", "no T between the date and the time"},
      {"2003-10-17T12:30", "no time zone"},
      {"2003-10-17T12:30+15:00", "the zone is outside -14:00..+14:00"},
      {"2003-10-17T12:30+05:60", "the zone is outside -14:00..+14:00"},
      {"2003-10-17T12:30+5", "the zone is not ±HH:MM"},
      {"2003-10-17T12:30Z ", "unexpected \" \" after the zone"},
      {" 2003-10-17T12:30Z", "the year is not"},
      {"2003-10-17T12:30UTC", "unexpected \"UTC\" after the time"},
      {"", "the year is not"},
  };
  for (const auto& [text, cause] : cases) {
    SCOPED_TRACE(text);
    try {
      parseSunTime(text);
      // ADD_FAILURE, unlike FAIL, does not return from the test, so one wrongly accepted text
      // still lets the remaining cases run.
      ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
      // Printing e.what() on a mismatch shows the whole message, not just the fragment that was
      // missing.
      EXPECT_NE(std::string(e.what()).find(cause), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace pvo::hourly
