#pragma once
// A time zone's periods of one offset, from the system's tz database and, beyond the last
// transition its zone file lists, from the file's closing POSIX TZ rule. The compiled zone files
// list their transitions up to 2037 only and then name the rule that goes on
// ("MST7MDT,M3.2.0,M11.1.0"); the date library's reader stops at the list, so daylight saving
// would end in 2037. The rule is applied after it, as the C library's localtime does.

#include <date/date.h>
#include <date/tz.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pvo::load {

/// A POSIX TZ rule (the TZ variable's form): "STDoffset[DST[offset][,start[/time],end[/time]]]"
/// with the dates as Mm.w.d, Jn or n; offsets west of Greenwich positive, as POSIX writes them.
struct PosixZoneRule {
  struct Date {
    enum Kind { MonthWeekDay, JulianNoLeap, DayOfYear } kind = MonthWeekDay;
    int month = 0, week = 0, weekday = 0;  // Mm.w.d: w 1..5 (5: the last), d 0 (Sunday)..6
    int day = 0;                           // Jn: 1..365 (29 February never counted); n: 0..365
    int time = 7200;                       // [s] local time of the change, -167 h .. 167 h
  };
  int stdOffset = 0;  // [s] east of UTC (the sign of the text turned round)
  bool hasDst = false;
  int dstOffset = 0;  // [s] east of UTC
  Date start, end;    // daylight saving from start (standard time) to end (daylight time)

  /// Reads the rule; nothing when it is not one.
  static std::optional<PosixZoneRule> parse(std::string_view text);
  /// The period of one offset that holds `t`: begin, end, offset; `save` is non-zero (the
  /// difference of the two offsets) in daylight saving time.
  date::sys_info infoAt(date::sys_seconds t) const;

 private:
  /// The instant of the change `d` in `year`, `offset` the offset in force before it.
  date::sys_seconds changeIn(int year, const Date& d, int offset) const;
};

/// A zone's periods: those of the database up to the start of the last period its file lists,
/// then those of the file's POSIX rule. `save` is non-zero exactly in daylight saving time (the
/// database's flag, of either sign).
class ZoneRules {
 public:
  explicit ZoneRules(const date::time_zone& zone);

  date::sys_info infoAt(date::sys_seconds t) const;
  date::local_info localInfo(date::local_seconds t) const;

 private:
  const date::time_zone* zone_;
  std::optional<PosixZoneRule> rule_;
  date::sys_seconds ruleFrom_{};  // the rule applies from here on
};

/// The POSIX rule at the end of a compiled zone file (TZif version 2 or later); nothing when the
/// file has none or cannot be read.
std::optional<std::string> zoneFileFooter(const std::string& path);

}  // namespace pvo::load
