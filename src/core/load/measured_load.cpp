#include "core/load/measured_load.h"

#include <date/date.h>
#include <date/tz.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "core/load/csv_record.h"
#include "core/model/errors.h"

namespace pvo::load {

namespace {

using Minutes = std::chrono::minutes;
using SysMinutes = date::sys_time<Minutes>;
using LocalMinutes = date::local_time<Minutes>;

/// Days of the months of the calculation's year (no leap year): the weight of a month's hours.
constexpr std::array<int, 13> kDaysInMonth = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<int, 4> kIntervals = {5, 15, 30, 60};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A refusal: "PATH: line N: cause".
[[noreturn]] void refuse(const std::string& path, long line, const std::string& cause) {
  throw FileError(path, path + ": line " + std::to_string(line) + ": " + cause);
}
[[noreturn]] void refuse(const std::string& path, const std::string& cause) {
  throw FileError(path, path + ": " + cause);
}

std::string trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

/// A field quoted for a message, cut to 40 characters.
std::string quoted(const std::string& field) {
  return "\"" + (field.size() > 40 ? field.substr(0, 40) + "..." : field) + "\"";
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

/// The digits at s[pos, pos + n) as a number, or nothing.
std::optional<int> digitsAt(std::string_view s, std::size_t pos, std::size_t n) {
  if (pos + n > s.size()) return std::nullopt;
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (!isDigit(s[i])) return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

/// A reading's value, a decimal number scaled by 1000 (kW to W, kWh to Wh) in the decimal
/// notation before it is rounded to a double, so that "0.3" kWh is exactly 300 Wh. Empty
/// text: nothing (a missing reading). Throws std::invalid_argument for anything else that is
/// not a finite number.
std::optional<double> parseThousandths(const std::string& text) {
  const std::string t = trimmed(text);
  if (t.empty()) return std::nullopt;
  std::size_t i = 0;
  const std::size_t n = t.size();
  bool negative = false;
  if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
  std::string mantissa;
  std::size_t digits = 0;
  while (i < n && isDigit(t[i])) mantissa += t[i++], ++digits;
  if (i < n && t[i] == '.') {
    mantissa += t[i++];
    while (i < n && isDigit(t[i])) mantissa += t[i++], ++digits;
  }
  if (digits == 0) throw std::invalid_argument("not a number: " + quoted(text));
  long long exponent = 0;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
    std::size_t expDigits = 0;
    while (i < n && isDigit(t[i])) {
      exponent = std::min<long long>(exponent * 10 + (t[i++] - '0'), 100000);
      ++expDigits;
    }
    if (expDigits == 0) throw std::invalid_argument("not a number: " + quoted(text));
    if (expNegative) exponent = -exponent;
  }
  if (i != n) throw std::invalid_argument("not a number: " + quoted(text));
  const std::string scaled = mantissa + "e" + std::to_string(exponent + 3);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(scaled.data(), scaled.data() + scaled.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too large, or too small for a double (read as 0): the decimal order of magnitude tells.
    const std::size_t firstNonZero = mantissa.find_first_not_of("0.");
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const long long magnitude =
        firstNonZero == std::string::npos
            ? -1
            : (firstNonZero < point ? static_cast<long long>(point - firstNonZero)
                                    : -static_cast<long long>(firstNonZero - point - 1)) +
                  exponent + 3;
    if (magnitude > 0) throw std::invalid_argument("number too large: " + quoted(text));
    value = 0;
  } else if (ec != std::errc() || ptr != scaled.data() + scaled.size() || !std::isfinite(value)) {
    throw std::invalid_argument("not a number: " + quoted(text));
  }
  if (negative && value != 0) {
    throw std::invalid_argument("negative reading " + quoted(text) +
                                ": the series must be the consumption, not a meter's net of "
                                "consumption and generation");
  }
  return value;
}

/// "YYYY-MM-DD" at the start of `s`; throws with the cause.
date::local_days parseDate(std::string_view s, const std::string& field) {
  const auto y = digitsAt(s, 0, 4), m = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
  if (!y || !m || !d || s[4] != '-' || s[7] != '-') {
    throw std::invalid_argument("not a date YYYY-MM-DD: " + quoted(field));
  }
  const date::year_month_day ymd{date::year{*y}, date::month{static_cast<unsigned>(*m)},
                                 date::day{static_cast<unsigned>(*d)}};
  if (!ymd.ok()) throw std::invalid_argument("no such date: " + quoted(field));
  return date::local_days{ymd};
}

/// "hh:mm" or "hh:mm:ss" (seconds 00), 00:00 to 24:00, as minutes of the day; the rest of `s`
/// from `pos` must be empty or start with an offset, whose position is returned in `end`.
int parseTimeOfDay(std::string_view s, std::size_t pos, std::size_t& end,
                   const std::string& field) {
  const auto h = digitsAt(s, pos, 2), m = digitsAt(s, pos + 3, 2);
  if (!h || !m || s[pos + 2] != ':') {
    throw std::invalid_argument("not a time hh:mm: " + quoted(field));
  }
  end = pos + 5;
  if (end < s.size() && s[end] == ':') {
    const auto sec = digitsAt(s, end + 1, 2);
    if (!sec) throw std::invalid_argument("not a time hh:mm:ss: " + quoted(field));
    if (*sec != 0) {
      throw std::invalid_argument("seconds in " + quoted(field) +
                                  ": intervals start on whole minutes");
    }
    end += 3;
  }
  if (*m > 59 || *h > 24 || (*h == 24 && *m != 0)) {
    throw std::invalid_argument("no such time: " + quoted(field));
  }
  return *h * 60 + *m;
}

/// A time stamp as written.
struct Stamp {
  LocalMinutes local{};              // the date and time written
  std::optional<int> offsetMinutes;  // the offset written (UTC = local - offset)
};

/// The offset at s[pos...]: "Z", "+hh", "+hhmm" or "+hh:mm" (or "-"); nothing when empty.
std::optional<int> parseOffset(std::string_view s, std::size_t pos, const std::string& field) {
  if (pos >= s.size()) return std::nullopt;
  const std::string_view rest = s.substr(pos);
  if (rest == "Z" || rest == "z") return 0;
  if (rest[0] == '+' || rest[0] == '-') {
    const int sign = rest[0] == '-' ? -1 : 1;
    const auto h = digitsAt(rest, 1, 2);
    std::optional<int> m = 0;
    if (rest.size() == 6 && rest[3] == ':') {
      m = digitsAt(rest, 4, 2);
    } else if (rest.size() == 5) {
      m = digitsAt(rest, 3, 2);
    } else if (rest.size() != 3) {
      m = std::nullopt;
    }
    if (h && m && *h <= 18 && *m <= 59) return sign * (*h * 60 + *m);
  }
  throw std::invalid_argument("not a time stamp (the offset): " + quoted(field));
}

/// "YYYY-MM-DDThh:mm[:ss][offset]" or with a blank for the "T".
Stamp parseStamp(const std::string& field) {
  const std::string s = trimmed(field);
  if (s.size() < 16 || (s[10] != 'T' && s[10] != ' ')) {
    throw std::invalid_argument("not a time stamp YYYY-MM-DDThh:mm: " + quoted(field));
  }
  Stamp stamp;
  std::size_t end = 0;
  const int minute = parseTimeOfDay(s, 11, end, field);
  stamp.local = parseDate(s, field) + Minutes{minute};
  stamp.offsetMinutes = parseOffset(s, end, field);
  return stamp;
}

/// A date field and a time field.
Stamp parseDateAndTime(const std::string& dateField, const std::string& timeField) {
  const std::string d = trimmed(dateField), t = trimmed(timeField);
  if (d.size() != 10) throw std::invalid_argument("not a date YYYY-MM-DD: " + quoted(dateField));
  Stamp stamp;
  std::size_t end = 0;
  const int minute = parseTimeOfDay(t, 0, end, timeField);
  stamp.local = parseDate(d, dateField) + Minutes{minute};
  stamp.offsetMinutes = parseOffset(t, end, timeField);
  return stamp;
}

bool looksLikeDateOnly(const std::string& field) {
  const std::string s = trimmed(field);
  return s.size() == 10 && digitsAt(s, 0, 4) && s[4] == '-';
}

std::string localText(LocalMinutes t) {
  return date::format("%F %R", t);
}

/// One reading as read.
struct Reading {
  long line = 0;
  Stamp stamp;                  // start of the interval (generic form: as written, start or end)
  std::optional<double> value;  // W (kW series) or Wh (kWh series); nothing: missing
  int endMinuteCheck = -1;      // utility form: the interval's length from its end time [min]
};

/// The lines of `text`: LF or CR LF ends, a byte order mark skipped.
std::vector<std::string_view> splitLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool blankRecord(const std::vector<std::string>& fields) {
  return std::all_of(fields.begin(), fields.end(),
                     [](const std::string& f) { return trimmed(f).empty(); });
}

/// The unit a heading names: "kWh" before "kW", case ignored.
std::optional<ValueUnit> headingUnit(const std::string& heading) {
  std::string h = upper(heading);
  if (h.find("KWH") != std::string::npos) return ValueUnit::KWh;
  if (h.find("KW") != std::string::npos) return ValueUnit::KW;
  return std::nullopt;
}

/// Columns of the utility export form, found in its heading line.
struct UtilityColumns {
  std::size_t date = 0, start = 0, end = 0, usage = 0;
  std::optional<std::size_t> units;
};

std::optional<UtilityColumns> utilityHeading(const std::vector<std::string>& fields) {
  std::optional<std::size_t> date, start, end, usage, units;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string f = upper(trimmed(fields[i]));
    if (f == "DATE") date = i;
    if (f == "START TIME") start = i;
    if (f == "END TIME") end = i;
    if (!usage && (f.rfind("USAGE", 0) == 0 || f.rfind("IMPORT", 0) == 0)) usage = i;
    if (f == "UNITS" || f == "UNIT") units = i;
  }
  if (!date || !start || !end || !usage) return std::nullopt;
  return UtilityColumns{*date, *start, *end, *usage, units};
}

/// Refusal helper: runs `f`, turning std::invalid_argument into a refusal at `line`.
template <typename F>
auto atLine(const std::string& path, long line, F f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::invalid_argument& e) {
    refuse(path, line, e.what());
  }
}

/// Reads the rows of the file into readings and settles the unit.
struct ParsedSeries {
  SeriesForm form = SeriesForm::Generic;
  ValueUnit units = ValueUnit::KWh;
  std::vector<Reading> readings;
  std::optional<int> utilityInterval;  // the utility form's interval from END - START [min]
};

ValueUnit settleUnit(const std::string& path, long line, std::optional<ValueUnit> fromFile,
                     ValueUnit option, const std::string& what) {
  if (option == ValueUnit::FromFile) {
    if (!fromFile) {
      refuse(path, line,
             what +
                 " names neither kW nor kWh: give the unit (kW for mean power, kWh for "
                 "energy of the interval)");
    }
    return *fromFile;
  }
  if (fromFile && *fromFile != option) {
    refuse(path, line, what + " says " + unitName(*fromFile) + ", the option " + unitName(option));
  }
  return option;
}

ParsedSeries parseRows(std::string_view text, const std::string& path,
                       const ImportOptions& options) {
  const std::vector<std::string_view> lines = splitLines(text);
  auto fieldsOf = [&](std::size_t k) {
    return atLine(path, static_cast<long>(k + 1), [&] { return splitCsvRecord(lines[k]); });
  };

  ParsedSeries out;
  // The utility export form: a heading line naming its columns, after any account lines.
  std::optional<UtilityColumns> utility;
  std::size_t headingLine = 0;
  for (std::size_t k = 0; k < lines.size() && k < 100; ++k) {
    std::vector<std::string> f;
    try {
      f = splitCsvRecord(lines[k]);
    } catch (const std::invalid_argument&) {
      continue;  // an account line with a stray quote is not the heading
    }
    if ((utility = utilityHeading(f))) {
      headingLine = k;
      break;
    }
  }

  if (utility) {
    out.form = SeriesForm::UtilityExport;
    const std::string usageHeading = trimmed(splitCsvRecord(lines[headingLine])[utility->usage]);
    out.units = settleUnit(path, static_cast<long>(headingLine + 1),
                           headingUnit(usageHeading).value_or(ValueUnit::KWh), options.units,
                           "the usage column");
    if (out.units != ValueUnit::KWh) {
      refuse(path, static_cast<long>(headingLine + 1),
             "the utility export form gives the usage in kWh, not kW");
    }
    const std::size_t needed = std::max({utility->date, utility->start, utility->end,
                                         utility->usage, utility->units.value_or(0)}) +
                               1;
    for (std::size_t k = headingLine + 1; k < lines.size(); ++k) {
      const long line = static_cast<long>(k + 1);
      const std::vector<std::string> f = fieldsOf(k);
      if (blankRecord(f)) continue;
      if (f.size() < needed) {
        refuse(path, line,
               std::to_string(f.size()) + " fields, the heading has " + std::to_string(needed));
      }
      Reading r;
      r.line = line;
      atLine(path, line, [&] {
        r.stamp = parseDateAndTime(f[utility->date], f[utility->start]);
        if (r.stamp.offsetMinutes) throw std::invalid_argument("offset in the start time");
        std::size_t end = 0;
        const std::string endField = trimmed(f[utility->end]);
        const int endMinute = parseTimeOfDay(endField, 0, end, f[utility->end]);
        if (end != endField.size())
          throw std::invalid_argument("not a time hh:mm: " + quoted(endField));
        const int startMinute =
            static_cast<int>((r.stamp.local - date::floor<date::days>(r.stamp.local)).count());
        int length = endMinute - startMinute;
        if (length <= 0) length += 1440;  // the interval ends after midnight
        r.endMinuteCheck = length;
        if (utility->units) {
          const std::string u = upper(trimmed(f[*utility->units]));
          if (u != "KWH")
            throw std::invalid_argument("unit " + quoted(f[*utility->units]) + ", not kWh");
        }
        r.value = parseThousandths(f[utility->usage]);
        return 0;
      });
      out.readings.push_back(std::move(r));
    }
    return out;
  }

  // The generic form: the first line that is not blank is the heading.
  std::size_t k = 0;
  while (k < lines.size() && trimmed(lines[k]).empty()) ++k;
  if (k == lines.size()) refuse(path, "no readings: the file is empty");
  const std::vector<std::string> heading = fieldsOf(k);
  if (heading.size() < 2) {
    refuse(path, static_cast<long>(k + 1),
           "the heading has one column; a time stamp and a value column are needed");
  }
  // The first row decides whether date and time are one column or two.
  std::size_t first = k + 1;
  while (first < lines.size() && blankRecord(fieldsOf(first))) ++first;
  if (first == lines.size())
    refuse(path, static_cast<long>(k + 1), "no readings after the heading");
  const std::vector<std::string> firstRow = fieldsOf(first);
  const bool separateTime = looksLikeDateOnly(firstRow[0]) && heading.size() >= 3;
  const std::size_t valueColumn = separateTime ? 2 : 1;
  out.units =
      settleUnit(path, static_cast<long>(k + 1), headingUnit(heading[valueColumn]), options.units,
                 "the heading of the value column " + quoted(heading[valueColumn]));
  for (std::size_t j = first; j < lines.size(); ++j) {
    const long line = static_cast<long>(j + 1);
    const std::vector<std::string> f = fieldsOf(j);
    if (blankRecord(f)) continue;
    if (f.size() <= valueColumn) {
      refuse(path, line,
             std::to_string(f.size()) + (f.size() == 1 ? " field" : " fields") +
                 ", the value is in column " + std::to_string(valueColumn + 1));
    }
    Reading r;
    r.line = line;
    atLine(path, line, [&] {
      r.stamp = separateTime ? parseDateAndTime(f[0], f[1]) : parseStamp(f[0]);
      r.value = parseThousandths(f[valueColumn]);
      return 0;
    });
    out.readings.push_back(std::move(r));
  }
  return out;
}

/// Instants of the readings (UTC, or local standard time as written when the series has
/// neither offsets nor a zone) and the standard offset at each.
struct Timeline {
  std::vector<SysMinutes> instants;
  std::vector<int> standardOffset;  // [min] local standard time = instant + this
};

/// The zone's standard offset at `instant` [min]: its offset in the nearest period before it
/// without daylight saving. (Over the system's tz database, `save` only tells whether daylight
/// saving is on, not by how much.)
int standardOffsetAt(const date::time_zone& zone, SysMinutes instant) {
  date::sys_info info = zone.get_info(instant);
  for (int k = 0; k < 8 && info.save != Minutes{0}; ++k) {
    info = zone.get_info(info.begin - std::chrono::seconds{1});
  }
  const auto offset = std::chrono::duration_cast<Minutes>(info.offset).count();
  // A zone that never leaves daylight saving in the periods looked at: an hour less.
  return static_cast<int>(info.save != Minutes{0} ? offset - 60 : offset);
}

Timeline resolveTimes(const std::vector<Reading>& readings, const std::string& path,
                      const ImportOptions& options) {
  const date::time_zone* zone = nullptr;
  if (!options.zone.empty()) {
    try {
      zone = date::locate_zone(options.zone);
    } catch (const std::exception&) {
      throw FileError(path, path + ": unknown time zone " + quoted(options.zone) +
                                " (a name of the tz database, such as America/Denver)");
    }
  }
  const bool withOffsets = readings.front().stamp.offsetMinutes.has_value();
  Timeline t;
  t.instants.reserve(readings.size());
  int smallestOffset = std::numeric_limits<int>::max();
  std::optional<SysMinutes> previous;
  for (const Reading& r : readings) {
    if (r.stamp.offsetMinutes.has_value() != withOffsets) {
      refuse(path, r.line,
             withOffsets ? "time stamp without an offset among stamps with offsets"
                         : "time stamp with an offset among stamps without");
    }
    SysMinutes instant;
    if (withOffsets) {
      instant = SysMinutes{r.stamp.local.time_since_epoch() - Minutes{*r.stamp.offsetMinutes}};
      smallestOffset = std::min(smallestOffset, *r.stamp.offsetMinutes);
    } else if (zone) {
      const date::local_info info = zone->get_info(r.stamp.local);
      if (info.result == date::local_info::nonexistent) {
        refuse(path, r.line,
               localText(r.stamp.local) + " does not exist in " + options.zone +
                   " (the clock skips it); are the stamps standard time? then give no zone");
      }
      const auto at = [&](const date::sys_info& i) {
        return SysMinutes{r.stamp.local.time_since_epoch() -
                          std::chrono::duration_cast<Minutes>(i.offset)};
      };
      instant = at(info.first);
      // A repeated hour: its first occurrence first, then the second, so that time goes on.
      if (info.result == date::local_info::ambiguous && previous && instant <= *previous) {
        instant = at(info.second);
      }
    } else {
      instant = SysMinutes{r.stamp.local.time_since_epoch()};
    }
    t.instants.push_back(instant);
    previous = instant;
  }
  t.standardOffset.resize(t.instants.size(), 0);
  for (std::size_t i = 0; i < t.instants.size(); ++i) {
    if (zone) {
      t.standardOffset[i] = standardOffsetAt(*zone, t.instants[i]);
    } else if (withOffsets) {
      t.standardOffset[i] = smallestOffset;
    }
  }
  return t;
}

/// The interval: the most common step between consecutive stamps.
int seriesInterval(const std::vector<Reading>& readings, const Timeline& t,
                   const std::string& path) {
  std::map<long long, std::pair<long, long>> steps;  // step -> (count, first line)
  for (std::size_t i = 1; i < t.instants.size(); ++i) {
    const long long step = (t.instants[i] - t.instants[i - 1]).count();
    if (step <= 0) continue;
    auto [it, added] = steps.try_emplace(step, 0, readings[i].line);
    ++it->second.first;
  }
  if (steps.empty()) {
    refuse(path, readings.front().line, "fewer than two readings at different times");
  }
  auto best = steps.begin();
  for (auto it = steps.begin(); it != steps.end(); ++it) {
    if (it->second.first > best->second.first) best = it;
  }
  const long long step = best->first;
  if (std::find(kIntervals.begin(), kIntervals.end(), step) == kIntervals.end()) {
    refuse(path, best->second.second,
           "the readings are " + std::to_string(step) +
               " minutes apart (the most common step); intervals of 5, 15, 30 or 60 minutes "
               "are read");
  }
  return static_cast<int>(step);
}

/// Neumaier's compensated summation: the sum of a month's days (up to a few hundred values)
/// carries no rounding error of its own worth mentioning, so that a month of equal readings
/// averages to that reading exactly.
class CompensatedSum {
 public:
  void add(double x) {
    const double t = sum_ + x;
    compensation_ += std::abs(sum_) >= std::abs(x) ? (sum_ - t) + x : (x - t) + sum_;
    sum_ = t;
  }
  double value() const { return sum_ + compensation_; }

 private:
  double sum_ = 0;
  double compensation_ = 0;
};

/// One local standard day of readings.
struct Day {
  std::vector<double> slots;  // W or Wh per interval; NaN: not read
  bool conflict = false;
};

}  // namespace

std::string offsetText(int minutes) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%02d:%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                std::abs(minutes) % 60);
  return buf;
}

std::string unitName(ValueUnit unit) {
  return unit == ValueUnit::KW ? "kW" : "kWh";
}

MeasuredLoad importLoadSeries(std::string_view text, const std::string& path,
                              const ImportOptions& options) {
  ParsedSeries parsed = parseRows(text, path, options);
  if (parsed.readings.empty()) refuse(path, "no readings");
  std::vector<Reading>& readings = parsed.readings;

  Timeline timeline = resolveTimes(readings, path, options);
  int interval = 0;
  if (parsed.form == SeriesForm::UtilityExport) {
    // END TIME is the interval's last minute (00:14) or its end (00:15).
    for (const Reading& r : readings) {
      int length = r.endMinuteCheck;
      if (std::find(kIntervals.begin(), kIntervals.end(), length + 1) != kIntervals.end()) ++length;
      if (std::find(kIntervals.begin(), kIntervals.end(), length) == kIntervals.end()) {
        refuse(path, r.line,
               "an interval of " + std::to_string(r.endMinuteCheck) +
                   " minutes from start to end time; intervals of 5, 15, 30 or 60 minutes are "
                   "read");
      }
      if (interval != 0 && length != interval) {
        refuse(path, r.line,
               "an interval of " + std::to_string(length) + " minutes among intervals of " +
                   std::to_string(interval));
      }
      interval = length;
    }
  } else {
    interval = seriesInterval(readings, timeline, path);
    if (options.stamps == StampMark::End) {
      for (auto& instant : timeline.instants) instant -= Minutes{interval};
    }
  }

  MeasuredLoad result;
  Coverage& c = result.coverage;
  c.form = parsed.form;
  c.units = parsed.units;
  c.intervalMinutes = interval;
  c.rows = static_cast<long>(readings.size());
  c.zone = options.zone;
  c.standardOffsetMinutes = timeline.standardOffset.front();

  const int slotsPerDay = 1440 / interval;
  std::map<long, Day> days;  // local standard days since 1970-01-01
  auto localStandard = [&](std::size_t i) {
    return LocalMinutes{timeline.instants[i].time_since_epoch() +
                        Minutes{timeline.standardOffset[i]}};
  };
  auto slotOf = [&](LocalMinutes t) -> std::pair<Day&, std::size_t> {
    const date::local_days d = date::floor<date::days>(t);
    Day& day = days[static_cast<long>(d.time_since_epoch().count())];
    if (day.slots.empty()) day.slots.assign(static_cast<std::size_t>(slotsPerDay), kNaN);
    return {day, static_cast<std::size_t>((t - d).count() / interval)};
  };
  auto addGap = [&](long line, LocalMinutes from, long count) {
    ++c.gapCount;
    c.missingIntervals += count;
    if (c.gaps.size() < kMaxListedEvents) c.gaps.push_back({line, localText(from), count, false});
  };

  std::optional<std::string> hourSkipped, hourRepeated;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const Reading& r = readings[i];
    const LocalMinutes t = localStandard(i);
    if (t.time_since_epoch().count() % interval != 0) {
      refuse(path, r.line,
             "the interval starting " + localText(t) + " (local standard time) is not on the " +
                 std::to_string(interval) + "-minute grid");
    }
    if (i > 0) {
      const long long step = (timeline.instants[i] - timeline.instants[i - 1]).count();
      if (step < 0) {
        refuse(path, r.line,
               "time goes back from " + localText(localStandard(i - 1)) + " (line " +
                   std::to_string(readings[i - 1].line) + ") to " + localText(t) +
                   " (local standard time)" +
                   (!r.stamp.offsetMinutes && options.zone.empty()
                        ? "; clock time with daylight saving? then give the time zone"
                        : ""));
      }
      if (step > 0 && step % interval != 0) {
        refuse(path, r.line,
               "a step of " + std::to_string(step) + " minutes from line " +
                   std::to_string(readings[i - 1].line) + " is not a whole number of " +
                   std::to_string(interval) + "-minute intervals");
      }
      if (step > interval) {
        addGap(r.line, localStandard(i - 1) + Minutes{interval},
               static_cast<long>(step / interval - 1));
        if (step - interval == 60 && !hourSkipped)
          hourSkipped = localText(localStandard(i - 1) + Minutes{interval});
      }
      if (step == 0) {
        auto [day, slot] = slotOf(t);
        const double before = day.slots[slot];
        const bool same = (std::isnan(before) && !r.value) || (r.value && before == *r.value);
        ++c.duplicateCount;
        if (interval == 60 && !hourRepeated) hourRepeated = localText(t);
        if (!same) {
          ++c.conflictingDuplicates;
          day.conflict = true;
        }
        if (c.duplicates.size() < kMaxListedEvents) {
          c.duplicates.push_back({r.line, localText(t), 1, !same});
        }
        continue;
      }
    }
    auto [day, slot] = slotOf(t);
    if (r.value) {
      day.slots[slot] = *r.value;
    } else {
      addGap(r.line, t, 1);  // an empty value: a missing reading
    }
  }
  // Clock time read as standard time: the spring change leaves an hour out, the autumn change
  // repeats one (with shorter intervals time goes back there, which is refused above). The
  // table would then be an hour late all summer.
  if (hourSkipped && hourRepeated && !readings.front().stamp.offsetMinutes &&
      options.zone.empty()) {
    c.notes.push_back("an hour is missing at " + *hourSkipped + " and one repeated at " +
                      *hourRepeated +
                      ": are the stamps clock time with daylight saving? then give the time "
                      "zone, or the summer's hours are read an hour late");
  }
  c.first = localText(localStandard(0));
  c.last = localText(localStandard(readings.size() - 1));

  // The used days, by calendar month, as hourly mean power [W].
  std::array<std::vector<std::array<double, 25>>, 13> monthDays;
  std::set<int> years;
  const int perHour = 60 / interval;
  for (const auto& [dayNumber, day] : days) {
    const date::year_month_day ymd{date::local_days{date::days{dayNumber}}};
    const auto m = static_cast<std::size_t>(static_cast<unsigned>(ymd.month()));
    const bool complete = !day.conflict && std::none_of(day.slots.begin(), day.slots.end(),
                                                        [](double v) { return std::isnan(v); });
    if (!complete) {
      ++c.daysLeftOut[m];
      continue;
    }
    std::array<double, 25> power{};
    for (int h = 1; h <= 24; ++h) {
      CompensatedSum sum;
      for (int k = 0; k < perHour; ++k) {
        sum.add(day.slots[static_cast<std::size_t>((h - 1) * perHour + k)]);
      }
      // kWh: the hour's energy in Wh is its mean power in W; kW: the mean of the readings.
      power[static_cast<std::size_t>(h)] =
          parsed.units == ValueUnit::KWh ? sum.value() : sum.value() / perHour;
    }
    monthDays[m].push_back(power);
    result.days.push_back({static_cast<int>(ymd.year()), static_cast<int>(m),
                           static_cast<int>(static_cast<unsigned>(ymd.day())), power});
    ++c.daysUsed[m];
    years.insert(static_cast<int>(ymd.year()));
  }
  c.years = static_cast<int>(years.size());

  std::string short_;
  for (int m = 1; m <= 12; ++m) {
    if (c.daysUsed[static_cast<std::size_t>(m)] < kMinDaysPerMonth) {
      if (!short_.empty()) short_ += ", ";
      short_ += date::format("%b", date::month{static_cast<unsigned>(m)}) + " " +
                std::to_string(c.daysUsed[static_cast<std::size_t>(m)]);
    }
  }
  if (!short_.empty()) {
    refuse(path, "fewer than " + std::to_string(kMinDaysPerMonth) +
                     " complete days in a month (days used: " + short_ +
                     "); a year or more of readings is needed");
  }

  double spreadSum = 0, meanSum = 0;
  for (std::size_t m = 1; m <= 12; ++m) {
    const auto& list = monthDays[m];
    const double n = static_cast<double>(list.size());
    double monthSpread = 0, monthMean = 0;
    for (std::size_t h = 1; h <= 24; ++h) {
      CompensatedSum sum;
      for (const auto& p : list) sum.add(p[h]);
      const double mean = sum.value() / n;
      CompensatedSum squares;
      for (const auto& p : list) squares.add((p[h] - mean) * (p[h] - mean));
      const double spread = std::sqrt(squares.value() / n);
      result.table[m][h] = mean;
      monthSpread += spread;
      monthMean += mean;
    }
    result.monthlySigmaPercent[m] = monthMean > 0 ? 100 * monthSpread / monthMean : 0;
    spreadSum += kDaysInMonth[m] * monthSpread;
    meanSum += kDaysInMonth[m] * monthMean;
  }
  if (!(meanSum > 0)) refuse(path, "the readings are all zero: no consumption to describe");
  result.sigmaPercent = 100 * spreadSum / meanSum;
  return result;
}

std::vector<double> loadForCalendarYear(const MeasuredLoad& load, int* daysFromTable) {
  // Sums and counts by month and day of the month.
  std::array<std::array<std::array<double, 25>, 32>, 13> sums{};
  std::array<std::array<int, 32>, 13> counts{};
  for (const MeasuredDay& d : load.days) {
    const auto m = static_cast<std::size_t>(d.month);
    const auto dd = static_cast<std::size_t>(d.day);
    for (std::size_t h = 1; h <= 24; ++h) sums[m][dd][h] += d.powerW[h];
    ++counts[m][dd];
  }
  std::vector<double> hours;
  hours.reserve(8760);
  int fromTable = 0;
  for (std::size_t m = 1; m <= 12; ++m) {
    for (std::size_t dd = 1; dd <= static_cast<std::size_t>(kDaysInMonth[m]); ++dd) {
      const int n = counts[m][dd];
      if (n == 0) ++fromTable;
      for (std::size_t h = 1; h <= 24; ++h) {
        hours.push_back(n > 0 ? sums[m][dd][h] / n : load.table[m][h]);
      }
    }
  }
  if (daysFromTable != nullptr) *daysFromTable = fromTable;
  return hours;
}

MeasuredLoad importLoadSeriesFile(const std::filesystem::path& path, const ImportOptions& options) {
  const std::string name = path.string();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    throw FileError(name, "Cannot open " + name + ": " + std::strerror(EISDIR));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(name, "Cannot open " + name + ": " + std::strerror(errno));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileError(name, "Cannot read " + name + ": " + std::strerror(errno));
  return importLoadSeries(text, name, options);
}

}  // namespace pvo::load
