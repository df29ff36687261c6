#include "core/input/load_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>

#include "core/model/atomic_file.h"
#include "core/model/errors.h"
#include "core/model/file_read.h"

namespace pvo::input {

namespace {

constexpr std::array<const char*, 13> kRowLabels = {"All", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool isLineEnd(char c) {
  return c == '\r' || c == '\n';
}
bool isBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

/// Rough decimal order of magnitude of a syntactically valid unsigned number: > 0 for values
/// of 10 and above, <= 0 below. Only used to tell overflow from underflow.
long long decimalMagnitude(std::string_view number) {
  std::size_t i = 0;
  long long intDigits = 0, leadingFractionZeros = 0;
  bool seenNonZero = false;
  while (i < number.size() && isDigit(number[i])) {
    if (number[i] != '0') seenNonZero = true;
    if (seenNonZero) ++intDigits;
    ++i;
  }
  if (i < number.size() && number[i] == '.') {
    ++i;
    while (!seenNonZero && i < number.size() && number[i] == '0') ++leadingFractionZeros, ++i;
    while (i < number.size() && isDigit(number[i])) ++i;
  }
  long long exponent = 0;
  if (i < number.size()) {
    ++i;  // the "E"
    const bool negative = number[i] == '-';
    if (number[i] == '+' || number[i] == '-') ++i;
    for (; i < number.size(); ++i)
      exponent = std::min<long long>(exponent * 10 + (number[i] - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  return (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent;
}

/// A decimal number as the whole of `token`: optional sign, digits with an optional point and
/// fraction (at least one digit in all), optional exponent "E"/"e" with optional sign and at
/// least one digit. Values that overflow a double are not numbers either.
std::optional<double> parseDecimal(std::string_view token) {
  std::size_t i = 0;
  const std::size_t n = token.size();
  bool negative = false;
  if (i < n && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  while (i < n && isDigit(token[i])) ++i, ++digits;
  if (i < n && token[i] == '.') {
    ++i;
    while (i < n && isDigit(token[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < n && (token[i] == 'E' || token[i] == 'e')) {
    ++i;
    if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && isDigit(token[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;

  // from_chars takes no leading "+" and is independent of the C locale.
  double value = 0;
  const char* first = token.data() + mantissaStart;
  const char* last = token.data() + n;
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too small for a double reads as 0; too large is no usable load.
    if (decimalMagnitude(token.substr(mantissaStart)) > 0) return std::nullopt;
    value = 0;
  } else if (ec != std::errc() || ptr != last) {
    return std::nullopt;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

/// A cursor over the load text.
class LoadTextReader {
 public:
  explicit LoadTextReader(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }

  /// Consumes the label: everything up to and including the first tab, blank or comma.
  /// False when the text ends first.
  bool skipLabel() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '\t' || c == ' ' || c == ',') return true;
    }
    return false;
  }

  enum class Outcome { Value, Bad, End };

  /// Reads the next number. On a bad number the position is left where the next row should
  /// start: at the bad text itself when a line end came before it (the row was short and the
  /// bad text is the next row's label), otherwise after the end of the current line.
  Outcome readNumber(double& value) {
    bool crossedLineEnd = false;
    while (pos_ < text_.size() && (isBlankOrTab(text_[pos_]) || isLineEnd(text_[pos_]))) {
      crossedLineEnd = crossedLineEnd || isLineEnd(text_[pos_]);
      ++pos_;
    }
    if (pos_ >= text_.size()) return Outcome::End;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !isBlankOrTab(text_[pos_]) && !isLineEnd(text_[pos_])) ++pos_;
    if (const auto parsed = parseDecimal(text_.substr(start, pos_ - start))) {
      value = *parsed;
      return Outcome::Value;
    }
    if (crossedLineEnd) {
      pos_ = start;
    } else {
      skipRestOfLine();
    }
    return Outcome::Bad;
  }

  /// Moves past the end of the current line (LF, CR LF or a lone CR).
  void skipRestOfLine() {
    while (pos_ < text_.size() && !isLineEnd(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string formatLoadValue(double value) {
  // A non-finite value can only come from a damaged parameter file; it is written as 0 so that
  // the file stays readable.
  if (!std::isfinite(value)) value = 0;
  char mantissa[40];
  // "%.14E" gives d.ddddddddddddddE+xx (at least two exponent digits); the field wants four.
  std::snprintf(mantissa, sizeof mantissa, "%.14E", std::abs(value));
  const char* e = std::strchr(mantissa, 'E');
  const int exponent = std::atoi(e + 1);
  char field[40];
  std::snprintf(field, sizeof field, "%c%.*sE%c%04d", std::signbit(value) && value != 0 ? '-' : ' ',
                static_cast<int>(e - mantissa), mantissa, exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return field;
}

std::string loadFileText(const model::TLoad& load) {
  std::string text;
  text.reserve(13 * (4 + 24 * (kLoadValueWidth + 1) + 2));
  for (std::size_t k = 0; k < load.size(); ++k) {
    text += kRowLabels[k];
    for (int h = 1; h <= 24; ++h) {
      text += '\t';
      text += formatLoadValue(load[k][h]);
    }
    text += "\r\n";
  }
  return text;
}

void writeLoadFile(const std::filesystem::path& path, const model::TLoad& load) {
  const std::string text = loadFileText(load);
  model::writeFileAtomically(path, text);
}

LoadReadResult readLoadText(std::string_view text, model::TLoad& load) {
  LoadReadResult result;
  LoadTextReader reader(text);
  for (std::size_t k = 0; k < load.size(); ++k) {
    if (!reader.skipLabel()) return result;
    bool complete = true;
    for (int h = 1; h <= 24; ++h) {
      double value = 0;
      const auto outcome = reader.readNumber(value);
      if (outcome == LoadTextReader::Outcome::End) return result;
      if (outcome == LoadTextReader::Outcome::Bad) {
        ++result.badNumbers;
        complete = false;
        break;
      }
      load[k][h] = value;
    }
    if (complete) {
      ++result.rowsRead;
      reader.skipRestOfLine();
    }
  }
  return result;
}

LoadReadResult readLoadFile(const std::filesystem::path& path, model::TLoad& load) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    throw FileError(path.string(), "Cannot open " + path.string() + ": " + std::strerror(EISDIR));
  }
  // A load is 288 numbers: a text of megabytes is no load file, and a device or a pipe that
  // never ends must not be read into memory without end.
  constexpr std::size_t kMaxLoadFileBytes = std::size_t{16} << 20;
  const std::string text = model::readFileBounded(
      path.string(), kMaxLoadFileBytes, "open",
      "Cannot read " + path.string() + ": the file is larger than " +
          std::to_string(kMaxLoadFileBytes >> 20) + " MB, far more than a load takes");
  model::TLoad copy = load;
  const LoadReadResult result = readLoadText(text, copy);
  load = copy;
  return result;
}

}  // namespace pvo::input
