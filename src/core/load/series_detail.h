#pragma once
// The parts of the measured-load reader, one file each: the two CSV forms (series_forms.cpp),
// the time stamps and zones (series_times.cpp), the interval and what the series covers day by
// day (series_coverage.cpp); measured_load.cpp makes the table of them. Internal to the reader.

#include <date/date.h>
#include <date/tz.h>

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/load/measured_load.h"
#include "core/load/zone_rules.h"
#include "core/model/errors.h"

namespace pvo::load::detail {

using Minutes = std::chrono::minutes;
using SysMinutes = date::sys_time<Minutes>;
using LocalMinutes = date::local_time<Minutes>;

constexpr std::array<int, 4> kIntervals = {5, 15, 30, 60};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A refusal: "PATH: line N: cause".
[[noreturn]] void refuse(const std::string& path, long line, const std::string& cause);
[[noreturn]] void refuse(const std::string& path, const std::string& cause);

std::string trimmed(std::string_view s);
std::string upper(std::string s);
/// A field quoted for a message, cut to 40 characters.
std::string quoted(const std::string& field);

/// Refusal helper: runs `f`, turning std::invalid_argument into a refusal at `line`.
template <typename F>
auto atLine(const std::string& path, long line, F f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::invalid_argument& e) {
    refuse(path, line, e.what());
  }
}

/// The reader's progress over its steps: each step covers a part of the 0..100 % and reports
/// the share of its items done, now and then, and stops the reading when asked to.
class Progress {
 public:
  explicit Progress(const ReadProgress* p) : p_(p) {}
  /// The next step covers [from, to] %.
  void step(int from, int to) {
    from_ = from;
    to_ = to;
    at(0, 1, true);
  }
  /// Item k of n of the current step.
  void at(std::size_t k, std::size_t n, bool now = false) const {
    if (p_ == nullptr || (!now && (k & 4095) != 0)) return;
    if (p_->cancel != nullptr && p_->cancel->load(std::memory_order_relaxed)) throw ReadCancelled();
    if (p_->report) {
      p_->report(from_ +
                 static_cast<int>(static_cast<double>(to_ - from_) * static_cast<double>(k) /
                                  static_cast<double>(n == 0 ? 1 : n)));
    }
  }

 private:
  const ReadProgress* p_;
  int from_ = 0, to_ = 100;
};

// Time stamps (series_times.cpp).

bool isDigit(char c);
/// The digits at s[pos, pos + n) as a number, or nothing.
std::optional<int> digitsAt(std::string_view s, std::size_t pos, std::size_t n);

/// A time stamp as written.
struct Stamp {
  LocalMinutes local{};              // the date and time written
  std::optional<int> offsetMinutes;  // the offset written (UTC = local - offset)
};

/// "hh:mm" or "hh:mm:ss" (seconds 00), 00:00 to 24:00, as minutes of the day; the rest of `s`
/// from `pos` must be empty or start with an offset, whose position is returned in `end`.
int parseTimeOfDay(std::string_view s, std::size_t pos, std::size_t& end, const std::string& field);
/// "YYYY-MM-DDThh:mm[:ss][offset]" or with a blank for the "T".
Stamp parseStamp(const std::string& field);
/// A date field and a time field.
Stamp parseDateAndTime(const std::string& dateField, const std::string& timeField);
bool looksLikeDateOnly(const std::string& field);
std::string localText(LocalMinutes t);

// The CSV forms (series_forms.cpp).

/// One reading as read.
struct Reading {
  long line = 0;
  Stamp stamp;                  // start of the interval (generic form: as written, start or end)
  std::optional<double> value;  // W (kW series) or Wh (kWh series); nothing: missing
  int endMinuteCheck = -1;      // utility form: the interval's length from its end time [min]
};

/// Reads the rows of the file into readings and settles the unit.
struct ParsedSeries {
  SeriesForm form = SeriesForm::Generic;
  ValueUnit units = ValueUnit::KWh;
  std::vector<Reading> readings;
  std::optional<int> utilityInterval;  // the utility form's interval from END - START [min]
};

ParsedSeries parseRows(std::string_view text, const std::string& path, const ImportOptions& options,
                       const Progress& progress);

// Zones (series_times.cpp).

/// Instants of the readings (UTC, or local standard time as written when the series has
/// neither offsets nor a zone) and the standard offset at each.
struct Timeline {
  std::vector<SysMinutes> instants;
  std::vector<int> standardOffset;  // [min] local standard time = instant + this
};

/// The zone's standard offset at `instant` [min]: the offset closest to solar time over the year,
/// that of the nearest period at or before the instant without daylight saving, or that of a
/// daylight-saving period next to it that sets the clock back.
int standardOffsetAt(const ZoneRules& zone, SysMinutes instant);

Timeline resolveTimes(const std::vector<Reading>& readings, const std::string& path,
                      const ImportOptions& options, const Progress& progress);

// Coverage (series_coverage.cpp).

/// One local standard day of readings.
struct Day {
  std::vector<double> slots;  // W or Wh per interval; NaN: not read
  bool conflict = false;
};

/// The interval, the readings laid on local standard days (by days since 1970-01-01) and what
/// the series covers: fills `c` but for the days used and left out, which the table counts.
std::map<long, Day> coverDays(const ParsedSeries& parsed, Timeline& timeline,
                              const std::string& path, const ImportOptions& options, Coverage& c,
                              const Progress& progress);

}  // namespace pvo::load::detail
