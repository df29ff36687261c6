#include "core/model/format.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace pvo::model {
namespace {

/// An exact non-negative decimal: value = 0.d1 d2 d3 ... x 10^pointPos. `digits` has no
/// leading or trailing zeros; it is empty for zero.
struct Decimal {
  std::string digits;
  int pointPos = 0;

  bool isZero() const { return digits.empty(); }
  /// The digit that multiplies 10^exponent.
  char digitAt(int exponent) const {
    const int i = pointPos - 1 - exponent;
    return (i >= 0 && i < static_cast<int>(digits.size())) ? digits[static_cast<std::size_t>(i)]
                                                           : '0';
  }
};

/// The exact decimal expansion of a finite magnitude. Every binary floating-point value has a
/// finite decimal expansion; printing it in fixed notation with one decimal per fraction bit
/// yields it without any rounding.
Decimal exactDecimal(long double magnitude) {
  Decimal d;
  if (magnitude == 0) return d;
  int exponent2 = 0;
  std::frexp(magnitude, &exponent2);
  const int fractionDigits = std::max(0, std::numeric_limits<long double>::digits - exponent2);
  // log10(2) < 0.30103: enough room for the integer digits of any exponent.
  const std::size_t integerDigits =
      static_cast<std::size_t>(std::max(exponent2, 0)) * 30103 / 100000 + 2;
  std::string buffer(integerDigits + static_cast<std::size_t>(fractionDigits) + 4, '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::fixed, fractionDigits);
  if (result.ec != std::errc{}) throw std::logic_error("exactDecimal: buffer too short");
  buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t point = buffer.find('.');
  std::string all = buffer;
  int pointPos = static_cast<int>(buffer.size());
  if (point != std::string::npos) {
    all.erase(point, 1);
    pointPos = static_cast<int>(point);
  }
  const std::size_t lead = all.find_first_not_of('0');
  all.erase(0, lead);
  pointPos -= static_cast<int>(lead);
  all.erase(all.find_last_not_of('0') + 1);
  d.digits = std::move(all);
  d.pointPos = pointPos;
  return d;
}

/// Keeps the first `keep` significant digits, rounding to nearest with halves away from zero:
/// the exact value is rounded up exactly when the first dropped digit is 5 or more.
Decimal roundToDigits(Decimal d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return d;
  if (keep < 0) return Decimal{};
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.pointPos;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  if (d.digits.empty()) d.pointPos = 0;
  return d;
}

/// The magnitude rounded to `keep` significant digits (1 to 40), as
/// roundToDigits(exactDecimal(magnitude), keep) gives it, without the exact expansion where it
/// cannot change the result. The exact expansion of a large or tiny magnitude runs to thousands
/// of digits (a thousand times the cost of a label); a correctly rounded expansion to
/// kGuardDigits more digits decides the rounding unless its extra digits are 5000... or 4999...,
/// the only tails within its own rounding error of a half.
// Exact rounding in 128-bit integers. A finite magnitude is m * 2^q with a 64-bit integer m;
// times 10^t it is the fraction num / den with num = m * 2^max(q, 0) * 10^max(t, 0) and
// den = 2^max(-q, 0) * 10^max(-t, 0). While both fit in 128 bits, its floor and its rounding
// (halves up, on the exact value) come from one division, without any decimal expansion.
__extension__ typedef unsigned __int128 Wide;

struct Scaled {
  Wide floor = 0;
  Wide rounded = 0;  // floor, plus one when the exact remainder is a half or more
};

bool mulFits(Wide& v, Wide factor) {
  return !__builtin_mul_overflow(v, factor, &v);
}

Wide powerOfTen(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

std::optional<Scaled> scaledByPowerOfTen(long double magnitude, int t) {
  constexpr int kWideTens = 38;  // 10^38 < 2^128
  int exponent2 = 0;
  const long double fraction = std::frexp(magnitude, &exponent2);  // in [0.5, 1)
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const int q = exponent2 - 64;
  if (q >= 64 || q <= -127 || t > kWideTens || t < -kWideTens) return std::nullopt;
  Wide num = m;
  Wide den = 1;
  if (q > 0) {
    if (!mulFits(num, Wide{1} << q)) return std::nullopt;
  } else if (q < 0) {
    den <<= -q;
  }
  if (t > 0 && !mulFits(num, powerOfTen(t))) return std::nullopt;
  if (t < 0 && !mulFits(den, powerOfTen(-t))) return std::nullopt;
  Scaled out;
  out.floor = num / den;
  const Wide remainder = num - out.floor * den;
  out.rounded = out.floor + (remainder >= den - remainder ? 1 : 0);
  return out;
}

std::string wideText(Wide v) {
  std::string text;
  do {
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return text;
}

/// roundToDigits(exactDecimal(magnitude), keep) for keep 1 to 19, where 128-bit integers can
/// hold the scaled value; nothing otherwise.
std::optional<Decimal> roundedByIntegers(long double magnitude, int keep) {
  if (keep < 1 || keep > 19) return std::nullopt;
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  const Wide low = powerOfTen(keep - 1);
  const Wide high = low * 10;
  // The logarithm may be a unit off near a power of ten: the floor of the scaled value says.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<Scaled> scaled = scaledByPowerOfTen(magnitude, keep - 1 - exponent);
    if (!scaled) return std::nullopt;
    if (scaled->floor >= high) {
      ++exponent;
      continue;
    }
    if (scaled->floor < low) {
      --exponent;
      continue;
    }
    Decimal d;
    d.pointPos = exponent + 1;
    if (scaled->rounded == high) {
      d.digits = "1";  // rounding carried into a new leading digit
      ++d.pointPos;
      return d;
    }
    d.digits = wideText(scaled->rounded);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
  }
  return std::nullopt;
}

Decimal roundedDecimal(long double magnitude, int keep) {
  constexpr int kGuardDigits = 20;
  if (magnitude == 0) return Decimal{};
  if (std::optional<Decimal> fast = roundedByIntegers(magnitude, keep)) return *fast;
  const int precision = keep + kGuardDigits;
  char buffer[96];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, precision - 1);
  if (result.ec != std::errc{}) return roundToDigits(exactDecimal(magnitude), keep);
  // d.ddd...e[+-]xx: the digits without the point, then the exponent.
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  std::string digits;
  digits += text[0];
  digits.append(text.substr(2, e - 2));
  const std::string_view tail = std::string_view(digits).substr(static_cast<std::size_t>(keep));
  const bool nearHalf = (tail.front() == '5' && tail.find_first_not_of('0', 1) == tail.npos) ||
                        (tail.front() == '4' && tail.find_first_not_of('9', 1) == tail.npos);
  if (nearHalf) return roundToDigits(exactDecimal(magnitude), keep);
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  exponent);
  Decimal d;
  digits.erase(digits.find_last_not_of('0') + 1);
  d.digits = std::move(digits);
  d.pointPos = exponent + 1;
  return roundToDigits(std::move(d), keep);
}

/// Plain notation of `r`, already rounded to `decimals` decimals (no sign).
std::string fixedTextOfRounded(const Decimal& r, int decimals) {
  std::string s;
  if (r.isZero() || r.pointPos <= 0) {
    s = "0";
  } else {
    for (int e = r.pointPos - 1; e >= 0; --e) s += r.digitAt(e);
  }
  if (decimals > 0) {
    s += '.';
    for (int e = -1; e >= -decimals; --e) s += r.isZero() ? '0' : r.digitAt(e);
  }
  return s;
}

/// Plain notation with `decimals` decimals (no sign).
std::string fixedText(const Decimal& exact, int decimals) {
  return fixedTextOfRounded(roundToDigits(exact, exact.pointPos + decimals), decimals);
}

/// fixedText(exactDecimal(magnitude), decimals) where 128-bit integers hold the magnitude times
/// 10^decimals; nothing otherwise.
std::optional<std::string> fixedTextByIntegers(long double magnitude, int decimals) {
  if (magnitude == 0) return std::nullopt;
  const std::optional<Scaled> scaled = scaledByPowerOfTen(magnitude, decimals);
  if (!scaled) return std::nullopt;
  Decimal r;
  if (scaled->rounded != 0) {
    r.digits = wideText(scaled->rounded);
    r.pointPos = static_cast<int>(r.digits.size()) - decimals;
    r.digits.erase(r.digits.find_last_not_of('0') + 1);
  }
  return fixedTextOfRounded(r, decimals);
}

/// Exponential notation d.ddd...E+eeee with `decimals` decimals and a four-digit exponent
/// (no sign before the mantissa).
std::string exponentialText(const Decimal& exact, int decimals) {
  const Decimal r = roundToDigits(exact, 1 + decimals);
  std::string s;
  int exponent = 0;
  if (r.isZero()) {
    s = "0." + std::string(static_cast<std::size_t>(decimals), '0');
  } else {
    exponent = r.pointPos - 1;
    s += r.digitAt(exponent);
    s += '.';
    for (int i = 1; i <= decimals; ++i) s += r.digitAt(exponent - i);
  }
  s += 'E';
  s += exponent < 0 ? '-' : '+';
  std::string e = std::to_string(std::abs(exponent));
  if (e.size() < 4) e.insert(0, 4 - e.size(), '0');
  return s + e;
}

char& separatorSetting() {
  static char separator = '.';
  return separator;
}

bool isBlank(char c) {
  return c == ' ';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool isInfinityMarker(long double x) {
  const long double magnitude = std::fabs(x);
  return magnitude == kInfinityMarker || magnitude == static_cast<long double>(1e99) ||
         std::isinf(x);
}

std::string FormatNum(DecForm form, long double x) {
  if (std::isnan(x)) return "nan";
  if (isInfinityMarker(x)) return x < 0 ? "-inf" : "inf";
  const std::string sign = x < 0 ? "-" : "";
  const long double magnitude = std::fabs(x);

  if (form.Style == DecStyle::FixedDecimal) {
    // Plain notation would be unreadably long for huge and tiny magnitudes. Below 1E-40 the
    // first digit lies certainly beyond the 35th decimal: no need to expand it exactly.
    constexpr int kFixedDigits = 12;
    if (magnitude >= std::ldexp(1.0L, 119) || (magnitude != 0 && magnitude < 1e-40L)) {
      return sign + exponentialText(roundedDecimal(magnitude, 1 + kFixedDigits), kFixedDigits);
    }
    // Capping the decimals keeps the text within 255 characters (at most 36 integer digits).
    const int decimals = std::clamp<int>(form.Digits, 0, 200);
    // From 1E-30 up the first digit lies certainly within the 35 decimals.
    if (magnitude >= 1e-30L) {
      if (std::optional<std::string> text = fixedTextByIntegers(magnitude, decimals)) {
        return sign + *text;
      }
    }
    const Decimal exact = exactDecimal(magnitude);
    if (!exact.isZero() && exact.pointPos - 1 < -35) {
      return sign + exponentialText(exact, kFixedDigits);
    }
    return sign + fixedText(exact, decimals);
  }

  const int decimals = std::clamp<int>(form.Digits, 1, 17);
  std::string s = sign + exponentialText(roundedDecimal(magnitude, 1 + decimals), decimals);
  const std::size_t p = s.find('E');
  for (int i = 0; i < 2; ++i) {
    if (s[p + 2] == '0') s.erase(p + 2, 1);
  }
  if (form.Digits == 0) s.erase(p - 2, 2);
  return s;
}

AutoForm ChooseAutoForm(long double x, int significant) {
  const auto exponentialForm = AutoForm{false, static_cast<std::int16_t>(significant - 1)};
  if (x == 0) return AutoForm{true, 2};
  const long double magnitude = std::fabs(x);
  if (!std::isfinite(magnitude) || magnitude < 1e-6L) return exponentialForm;
  // 2.3025 (not ln 10) is the program's rounding of the natural logarithm of 10.
  long long d = static_cast<long long>(std::trunc(significant - std::log(magnitude) / 2.3025L));
  if (d > significant || d < 0) {
    if (magnitude > std::pow(10.0L, significant)) {
      d = 0;
    } else if (magnitude > std::pow(10.0L, significant - 1)) {
      d = significant;
    }
  }
  if (magnitude > 1e6L) return exponentialForm;
  return AutoForm{true, static_cast<std::int16_t>(d)};
}

char localeDecimalSeparator() {
  return separatorSetting();
}
void setLocaleDecimalSeparator(char separator) {
  separatorSetting() = separator;
}

std::string FormatAuto(DecForm form, long double x, char decimalSeparator) {
  if (form.Style != DecStyle::Auto) return FormatNum(form, x);
  if (std::isnan(x)) return "nan";
  if (isInfinityMarker(x)) return x < 0 ? "-infinity" : "infinity";

  const AutoForm choice = ChooseAutoForm(x, 4);
  std::string s;
  if (choice.fixed) {
    s = FormatNum(DecForm{DecStyle::FixedDecimal, choice.digits}, x);
    if (choice.digits > 0) {
      while (!s.empty() && s.back() == '0') s.pop_back();
    }
  } else {
    s = FormatNum(DecForm{DecStyle::FloatDecimal, choice.digits}, x);
  }
  if (std::fabs(x) < 1e6L && x - std::trunc(x) < 1e-10L && choice.fixed) {
    while (s.find('.') != std::string::npos && !s.empty() && s.back() == '0') s.pop_back();
  }
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (decimalSeparator != '.') {
    if (const std::size_t point = s.find('.'); point != std::string::npos) s[point] = ',';
  }
  return s;
}

std::string FormatAuto(DecForm form, long double x) {
  return FormatAuto(form, x, localeDecimalSeparator());
}

ParsedNumber ParseNumber(std::string_view text) {
  const std::string upper = UpperStr(text);
  if (upper == "INF") return {kInfinityMarker, true};
  if (upper == "-INF") return {-kInfinityMarker, true};

  std::size_t i = 0;
  while (i < upper.size() && isBlank(upper[i])) ++i;
  std::string number;  // what from_chars reads: no blanks, no "+"
  if (i < upper.size() && (upper[i] == '+' || upper[i] == '-')) {
    if (upper[i] == '-') number += '-';
    ++i;
  }
  int mantissaDigits = 0;
  while (i < upper.size() && isDigit(upper[i])) {
    number += upper[i++];
    ++mantissaDigits;
  }
  if (i < upper.size() && upper[i] == '.') {
    number += upper[i++];
    while (i < upper.size() && isDigit(upper[i])) {
      number += upper[i++];
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return {};
  bool negativeExponent = false;
  if (i < upper.size() && upper[i] == 'E') {
    number += upper[i++];
    if (i < upper.size() && (upper[i] == '+' || upper[i] == '-')) {
      negativeExponent = upper[i] == '-';
      number += upper[i++];
    }
    int exponentDigits = 0;
    while (i < upper.size() && isDigit(upper[i])) {
      number += upper[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) return {};
  }
  if (i != upper.size()) return {};

  ParsedNumber result;
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), result.value);
  if (error == std::errc::result_out_of_range) {
    if (!negativeExponent) return {};
    result.value = 0;  // too small for the format: underflows to zero
  } else if (error != std::errc() || end != number.data() + number.size()) {
    return {};
  }
  result.ok = true;
  return result;
}

ParsedNumber ParseLocaleNumber(std::string_view text, char decimalSeparator) {
  if (decimalSeparator == '.') return ParseNumber(text);
  // FormatAuto shows the point as "," whatever the separator (step 7 of its rule); a second
  // separator of either kind is refused by ParseNumber.
  std::string withPoint(text);
  std::replace(withPoint.begin(), withPoint.end(), ',', '.');
  return ParseNumber(withPoint);
}

ParsedNumber ParseLocaleNumber(std::string_view text) {
  return ParseLocaleNumber(text, localeDecimalSeparator());
}

ParsedNumber ReadNumber(std::string_view text, int kind, long double lower, long double upper) {
  const ParsedNumber parsed = ParseNumber(text.empty() ? std::string_view(" ") : text);
  if (kind < 0 || !parsed.ok) return {};
  const long double v = parsed.value;
  bool pass = true;
  switch (kind) {
    case 1:
      pass = v > lower;
      break;
    case 2:
      pass = v >= lower;
      break;
    case 3:
    case 6:
      pass = lower <= v && v <= upper;
      break;
    case 4:
      pass = v <= upper;
      break;
    case 5:
      pass = lower < v && v < upper;
      break;
    case 7:
      pass = lower <= v && v < upper;
      break;
    default:
      break;
  }
  if (!pass) return {};
  return {v, true};
}

std::string ErrorText(int number) {
  return "Error #" + std::to_string(number);
}

std::string UpperStr(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::string TrimStr(std::string_view text, std::size_t capacity) {
  std::size_t first = 0;
  while (first < text.size() && isBlank(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && isBlank(text[last - 1])) --last;
  return std::string(text.substr(first, std::min(last - first, capacity)));
}

bool FileExistsOK(const std::string& fileName) {
  if (fileName.empty()) return false;
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (file == nullptr) return false;
  struct stat info {};
  const bool isFolder = ::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
  const bool closed = std::fclose(file) == 0;
  return closed && !isFolder;
}

double PowerOf(double base, double exponent) {
  if (base <= 0) return 0;
  return static_cast<double>(
      std::exp(static_cast<long double>(exponent) * std::log(static_cast<long double>(base))));
}

double Log10Of(double x) {
  // 2.3025851: the program's value of ln 10.
  return static_cast<double>(std::log(static_cast<long double>(x)) / 2.3025851L);
}

double ArcCosOf(double x) {
  long double v = x;
  // Keeps the square root below away from zero; the result stays within 4.5e-7 of 0 or pi.
  if (v >= 1) v = 0.9999999999999L;
  if (v <= -1) v = -0.9999999999999L;
  // 1.5708 (not pi/2) is the calculation's own constant.
  return static_cast<double>(1.5708L - std::atan(v / std::sqrt(1 - v * v)));
}

double IntPowerOf(double x, int n) {
  long double result = 1;
  if (n > 0) {
    for (int i = 0; i < n; ++i) result *= x;
  } else {
    for (int i = 0; i < -n; ++i) result /= x;
  }
  return static_cast<double>(result);
}

}  // namespace pvo::model
