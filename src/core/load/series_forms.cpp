#include "core/load/series_detail.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/load/csv_record.h"
#include "core/model/printable.h"

namespace pvo::load::detail {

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

/// A field quoted for a message, cut to 40 characters, its control bytes written out (a NUL
/// would otherwise end the message where the exception's C string ends).
std::string quoted(const std::string& field) {
  const std::string_view cut = std::string_view(field).substr(0, 40);
  return "\"" + model::printableText(cut, model::TextEncoding::Utf8) +
         (field.size() > 40 ? "..." : "") + "\"";
}

namespace {

std::string aboveTheMeter(const std::string& text) {
  return "reading " + quoted(text) + " is more than a meter reports (at most " +
         std::to_string(static_cast<long>(kMaxReading)) + " kW or kWh)";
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
    if (magnitude > 0) throw std::invalid_argument(aboveTheMeter(text));
    value = 0;
  } else if (ec != std::errc() || ptr != scaled.data() + scaled.size() || !std::isfinite(value)) {
    throw std::invalid_argument("not a number: " + quoted(text));
  }
  if (value > kMaxReading * 1000) throw std::invalid_argument(aboveTheMeter(text));
  if (negative && value != 0) {
    throw std::invalid_argument("negative reading " + quoted(text) +
                                ": the series must be the consumption, not a meter's net of "
                                "consumption and generation");
  }
  return value;
}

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

/// Whether `line` may be the utility export's heading: it names a START TIME column (a quick
/// test, so that a long series of the generic form is not split twice looking for it).
bool mayHoldTheHeading(std::string_view line) {
  constexpr std::string_view kStart = "START TIME";
  if (line.size() < kStart.size()) return false;
  for (std::size_t i = 0; i + kStart.size() <= line.size(); ++i) {
    std::size_t k = 0;
    while (k < kStart.size() && (line[i + k] & ~0x20) == (kStart[k] & ~0x20)) ++k;
    if (k == kStart.size()) return true;
  }
  return false;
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

}  // namespace

ParsedSeries parseRows(std::string_view text, const std::string& path, const ImportOptions& options,
                       const Progress& progress) {
  const std::vector<std::string_view> lines = splitLines(text);
  auto fieldsOf = [&](std::size_t k) {
    return atLine(path, static_cast<long>(k + 1), [&] { return splitCsvRecord(lines[k]); });
  };

  ParsedSeries out;
  // The utility export form: a heading line naming its columns, after any account lines.
  std::optional<UtilityColumns> utility;
  std::size_t headingLine = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    progress.at(k, 2 * lines.size());  // the scan: the first half of the step
    if (!mayHoldTheHeading(lines[k])) continue;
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
      progress.at(lines.size() + k, 2 * lines.size());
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
    progress.at(lines.size() + j, 2 * lines.size());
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

}  // namespace pvo::load::detail
