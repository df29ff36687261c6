#pragma once
// Measured load series: a year or more of interval readings of a household's or a building's
// consumption (CSV), turned into what the calculation takes from a load, the average day of
// each month hour by hour and the day-to-day spread of the hour's load.
//
// Two CSV forms are read:
//  - the generic form: a heading line, then one row per interval with the time stamp in the
//    first column (ISO 8601 date and time, "2023-01-01T00:00", "2023-01-01 00:00:00",
//    optionally with "Z" or an offset "+01:00", "-0700"; or the date in the first column and
//    the time in the second) and the value in the next column, in kW (mean power of the
//    interval) or kWh (energy of the interval) as the value column's heading or an option says;
//  - the utility export form: any lines of account information, then a heading line naming
//    DATE, START TIME, END TIME and USAGE (or IMPORT) columns, the usage in kWh, one row per
//    interval (optionally with a UNITS column, which must say kWh).
//
// Time: a stamp with an offset is an instant; a stamp without one is local time, of the zone
// given by the options (daylight saving by the zone's rules: of a repeated hour the first
// occurrence is taken first, then the second; an hour skipped by the clock cannot be in the
// file), or, with no zone, local standard time as written. The table is filled in local
// standard time, the clock without daylight saving: the calculation's hours are solar hours,
// and standard time is the closest to them that the data give. The standard offset is the
// zone's (its offset less its daylight saving), or with offsets and no zone the smallest
// offset in the file.
//
// Readings: intervals of 5, 15, 30 or 60 minutes (the most common step between stamps), on
// the interval's grid of local standard time. A day (local standard time) is used when every
// interval of it was read; days with missing or conflicting readings are left out and
// reported, never filled. Missing readings (a step of more than one interval, or an empty
// value) are gaps; a stamp that repeats the previous one is a duplicate, kept once when its
// value is the same and otherwise making its day unusable. Several years are pooled by
// calendar month: the month's average day is the mean over every used day of that month.

#include <array>
#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/state.h"

namespace pvo::load {

/// The unit of the value column.
enum class ValueUnit {
  FromFile,  // the heading (generic form) or the form (utility export: kWh) says
  KW,        // mean power of the interval [kW]
  KWh,       // energy of the interval [kWh]
};

/// What a time stamp of the generic form marks.
enum class StampMark { Start, End };

struct ImportOptions {
  ValueUnit units = ValueUnit::FromFile;
  StampMark stamps = StampMark::Start;
  std::string zone;  // tz database name ("America/Denver"); empty: none
};

/// The form a series was read in.
enum class SeriesForm { Generic, UtilityExport };

/// A run of missing or doubtful readings, for the report.
struct SeriesEvent {
  long line = 0;             // line of the file where it was found
  std::string where;         // local standard time of the first interval, "2023-03-12 02:00"
  long intervals = 0;        // intervals missing (gaps) or repeated (duplicates)
  bool conflicting = false;  // duplicates only: the repeated reading differs
};

/// What the series covers and what was left out.
struct Coverage {
  SeriesForm form = SeriesForm::Generic;
  ValueUnit units = ValueUnit::KWh;  // KW or KWh, as read
  int intervalMinutes = 0;           // 5, 15, 30 or 60
  long rows = 0;                     // readings read
  std::string first, last;           // local standard time of the first and last interval
  int standardOffsetMinutes = 0;     // local standard time = UTC + this
  std::string zone;                  // the zone used, or "" (offsets or local standard time)
  long gapCount = 0;                 // runs of missing readings
  long missingIntervals = 0;         // readings missing in all
  long duplicateCount = 0;           // repeated stamps
  long conflictingDuplicates = 0;    // of which with a different value
  std::vector<SeriesEvent> gaps;     // the first kMaxListedEvents
  std::vector<SeriesEvent> duplicates;
  std::array<int, 13> daysUsed{};     // [1..12] days used per calendar month, all years
  std::array<int, 13> daysLeftOut{};  // [1..12] days of the series not used (gaps, conflicts,
                                      // the partial first and last day)
  std::vector<std::string> notes;     // what the user should check (one line each)
  int years = 0;                      // calendar years touched by used days
};

inline constexpr std::size_t kMaxListedEvents = 20;
/// The largest reading read [kW or kWh]: a gigawatt for an hour, more than the largest
/// consumer's meter reports, so that no sum or square of readings leaves the doubles' range.
inline constexpr double kMaxReading = 1e6;
/// Fewest used days a calendar month needs (all years together).
inline constexpr int kMinDaysPerMonth = 28;

/// One complete day of the series: its hourly mean power [W], h = 1..24 (element 0 unused).
struct MeasuredDay {
  int year = 0, month = 0, day = 0;  // local standard time
  std::array<double, 25> powerW{};
};

/// What the series gives the calculation.
struct MeasuredLoad {
  /// [m][h], m = 1..12, h = 1..24: mean power [W] of hour h (h - 1 to h o'clock, local
  /// standard time) over the used days of month m. Row 0 and column 0 are 0.
  model::TLoad table{};
  /// "% standard deviation of load" [%]: 100 * sum_m N_m sum_h s[m][h] / sum_m N_m sum_h
  /// table[m][h], s[m][h] the root-mean-square deviation of the used days' hour-h power from
  /// table[m][h], N_m the days of month m in the calculation's year (31, 28, 31, ...); the
  /// energy-weighted mean over the year's hours of the hour's relative spread.
  double sigmaPercent = 0;
  /// [m] the same for month m alone (element 0 unused).
  std::array<double, 13> monthlySigmaPercent{};
  Coverage coverage;
  /// The days used, in time order: the series hour by hour for a simulation.
  std::vector<MeasuredDay> days;
};

/// The series laid over another year's calendar (the 8760 hours of a year without 29 February,
/// January 1 first): each hour gets the mean power [W] of the series' days with the same month
/// and day (several years averaged), or, for a day the series has not, the month's average day
/// from the table. `daysFromTable`, when given, receives how many days took the table.
std::vector<double> loadForCalendarYear(const MeasuredLoad& load, int* daysFromTable = nullptr);

/// The largest series file read: about ten years of 5-minute readings in the longest form.
inline constexpr std::size_t kMaxSeriesBytes = std::size_t{64} << 20;

/// Progress of a reading and a way to stop it, for a reading on a thread of its own.
struct ReadProgress {
  /// Called now and then, on the reading's thread, with the share done [%], 0..100.
  std::function<void(int)> report;
  /// When set (from any thread), the reading stops soon after by throwing ReadCancelled.
  const std::atomic<bool>* cancel = nullptr;
};

/// The reading was stopped through ReadProgress::cancel.
class ReadCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "reading cancelled"; }
};

/// Reads the series `text`; `path` names it in messages. Throws pvo::FileError with one line
/// "PATH: line N: cause" (or "PATH: cause" for what no one line shows, such as a month with
/// too few days) when the series is refused.
MeasuredLoad importLoadSeries(std::string_view text, const std::string& path,
                              const ImportOptions& options, const ReadProgress* progress = nullptr);

/// Reads the file `path` whole and imports it. A file that cannot be read is refused the same
/// way, and so is what is not a regular file (a directory, a device such as /dev/zero, a pipe:
/// checked before the file is opened, which would wait for a pipe's writer) and a file of more
/// than kMaxSeriesBytes ("Cannot open PATH: cause").
MeasuredLoad importLoadSeriesFile(const std::filesystem::path& path, const ImportOptions& options,
                                  const ReadProgress* progress = nullptr);

/// "kW" or "kWh".
std::string unitName(ValueUnit unit);

/// An offset from UTC as "+hh:mm" or "-hh:mm".
std::string offsetText(int minutes);

}  // namespace pvo::load
