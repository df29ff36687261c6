// Time zones beyond the database's list of transitions (its closing POSIX rule) and the standard
// offset of zones whose database marks winter time as daylight saving.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/load/series_detail.h"
#include "core/load/zone_rules.h"

namespace {

using pvo::load::PosixZoneRule;
using pvo::load::ZoneRules;
using namespace std::chrono;

date::sys_seconds utc(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
  return date::sys_days{date::year{y} / m / d} + hours{h} + minutes{min};
}

TEST(PosixZoneRule, ReadsTheFormsOfTheZoneFiles) {
  struct Case {
    const char* text;
    bool ok;
    int stdOffset, dstOffset;
  };
  const Case cases[] = {
      {"MST7MDT,M3.2.0,M11.1.0", true, -7 * 3600, -6 * 3600},
      {"IST-1GMT0,M10.5.0,M3.5.0/1", true, 3600, 0},
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", true, 37800, 39600},
      {"<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", true, -3 * 3600, -2 * 3600},
      {"IST-2IDT,M3.4.4/26,M10.5.0", true, 7200, 10800},
      {"EST5EDT,0/0,J365/25", true, -5 * 3600, -4 * 3600},
      {"<+01>-1", true, 3600, 0},
      {"UTC0", true, 0, 0},
      {"", false, 0, 0},
      {"MST", false, 0, 0},
      {"MST7MDT", false, 0, 0},  // daylight time without its dates
      {"MST7MDT,M13.2.0,M11.1.0", false, 0, 0},
      {"MST7MDT,M3.2.0,M11.1.0x", false, 0, 0},
      {"MST99", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto rule = PosixZoneRule::parse(c.text);
    ASSERT_EQ(rule.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(rule->stdOffset, c.stdOffset);
    if (rule->hasDst) {
      EXPECT_EQ(rule->dstOffset, c.dstOffset);
    }
  }
}

// The rule of each zone's file gives the database's own offsets over the years it lists.
TEST(ZoneRules, TheFilesRuleAgreesWithTheDatabaseWhereBothSpeak) {
  for (const char* name : {"America/Denver", "Europe/Dublin", "Europe/London", "Australia/Sydney",
                           "Australia/Lord_Howe", "America/Santiago", "Asia/Jerusalem",
                           "America/Nuuk", "Pacific/Auckland"}) {
    SCOPED_TRACE(name);
    const date::time_zone* zone = date::locate_zone(name);
    const std::string zoneName(zone->name());
    const auto footer = pvo::load::zoneFileFooter("/usr/share/zoneinfo/" + zoneName);
    ASSERT_TRUE(footer.has_value());
    const auto rule = PosixZoneRule::parse(*footer);
    ASSERT_TRUE(rule.has_value()) << *footer;
    for (auto t = utc(2030, 1, 1); t < utc(2037, 1, 1); t += hours{5}) {
      ASSERT_EQ(rule->infoAt(t).offset, zone->get_info(t).offset) << date::format("%F %T", t);
      ASSERT_EQ(rule->infoAt(t).save != minutes{0}, zone->get_info(t).save != minutes{0});
    }
  }
}

// America/Denver after the database's list: second Sunday of March to first Sunday of November,
// 02:00 clock time, every year to 2100.
TEST(ZoneRules, DaylightSavingGoesOnAfter2037) {
  const ZoneRules denver(*date::locate_zone("America/Denver"));
  for (int y = 2036; y <= 2100; ++y) {
    SCOPED_TRACE(y);
    const date::sys_days on{date::year{y} / date::March / date::Sunday[2]};
    const date::sys_days off{date::year{y} / date::November / date::Sunday[1]};
    EXPECT_EQ(denver.infoAt(on + hours{9} - seconds{1}).offset, hours{-7});
    EXPECT_EQ(denver.infoAt(on + hours{9}).offset, hours{-6});
    EXPECT_EQ(denver.infoAt(off + hours{8} - seconds{1}).offset, hours{-6});
    EXPECT_EQ(denver.infoAt(off + hours{8}).offset, hours{-7});
    const date::local_days onLocal{date::year{y} / date::March / date::Sunday[2]};
    const date::local_days offLocal{date::year{y} / date::November / date::Sunday[1]};
    EXPECT_EQ(denver.localInfo(onLocal + hours{2} + minutes{30}).result,
              date::local_info::nonexistent);
    const date::local_info repeated = denver.localInfo(offLocal + hours{1} + minutes{30});
    ASSERT_EQ(repeated.result, date::local_info::ambiguous);
    EXPECT_EQ(repeated.first.offset, hours{-6});
    EXPECT_EQ(repeated.second.offset, hours{-7});
    EXPECT_EQ(denver.localInfo(offLocal + hours{12}).result, date::local_info::unique);
  }
}

// The standard offset is the zone's offset closest to solar time over the year: the clock's
// winter time, also where the database marks the winter as daylight saving (Ireland's winter
// time, Morocco's month of Ramadan).
TEST(ZoneRules, StandardOffsetIsTheOffsetClosestToSolarTime) {
  struct Case {
    const char* zone;
    date::sys_seconds at;
    int minutes;
  };
  const Case cases[] = {
      {"Europe/Dublin", utc(2023, 1, 15), 0},
      {"Europe/Dublin", utc(2023, 7, 15), 0},
      {"Europe/Dublin", utc(2050, 7, 15), 0},
      {"Europe/Dublin", utc(2050, 12, 15), 0},
      {"Europe/London", utc(2023, 7, 15), 0},
      {"Africa/Casablanca", utc(2023, 4, 1), 0},  // Ramadan
      {"Africa/Casablanca", utc(2023, 7, 1), 0},
      {"Africa/Casablanca", utc(2017, 7, 1), 0},  // before 2018: summer time +01
      {"America/Denver", utc(2023, 7, 1), -420},
      {"America/Denver", utc(2040, 7, 1), -420},
      {"America/Denver", utc(2099, 12, 1), -420},
      {"Australia/Sydney", utc(2050, 1, 10), 600},
      {"Australia/Lord_Howe", utc(2023, 1, 10), 630},
      {"Europe/Moscow", utc(2014, 7, 1), 240},  // +04 all year, then +03 from October 2014
      {"Europe/Moscow", utc(2015, 7, 1), 180},
      {"Asia/Kolkata", utc(2023, 7, 1), 330},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + date::format("%F", c.at));
    const ZoneRules zone(*date::locate_zone(c.zone));
    EXPECT_EQ(pvo::load::detail::standardOffsetAt(zone, date::floor<minutes>(c.at)), c.minutes);
  }
}

}  // namespace
