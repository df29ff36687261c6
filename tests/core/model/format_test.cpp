#include "core/model/format.h"
#include "core/model/shown_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/model/real48.h"

namespace pvo::model {
namespace {

constexpr DecForm fixed(int digits) {
  return {DecStyle::FixedDecimal, std::int16_t(digits)};
}
constexpr DecForm floating(int digits) {
  return {DecStyle::FloatDecimal, std::int16_t(digits)};
}
constexpr DecForm kAuto{DecStyle::Auto, 0};

TEST(FormatNum, RoundsHalvesAwayFromZeroOnTheExactValue) {
  struct Case {
    DecForm form;
    long double x;
    const char* text;
  };
  const Case cases[] = {
      {fixed(2), 3.14159, "3.14"},
      {fixed(2), -0.004, "-0.00"},  // the sign of the unrounded value
      {fixed(0), 2.5, "3"},
      {fixed(0), -2.5, "-3"},
      {fixed(0), 0.5, "1"},
      {fixed(0), 0.49999999999999994, "0"},
      {fixed(2), 0.125, "0.13"},       // exactly half: away from zero, not to even
      {fixed(2), 2.675, "2.67"},       // the double nearest 2.675 lies just below it
      {fixed(2), 999.995, "1000.00"},  // the double nearest 999.995 lies just above it
      {fixed(3), 0.0, "0.000"},
      {fixed(0), 0.0, "0"},
      {fixed(4), 0.00001, "0.0000"},
      {fixed(2), 123456789.0, "123456789.00"},
      {fixed(-3), 7.6, "8"},
      {fixed(2), 1e36, "1.000000000000E+0036"},  // at or above 2^119: exponential
      {fixed(2), -1e-36, "-1.000000000000E-0036"},
      {fixed(1), 1e99, "inf"},
      {floating(3), 12345.678, "1.235E+04"},
      {floating(3), 0.00012, "1.200E-04"},
      {floating(3), -1e99, "-inf"},
      {floating(0), 1940, "1E+03"},  // the dropped decimal does not round the digit
      {floating(0), 1960, "2E+03"},
      {floating(4), 1234.56, "1.2346E+03"},
      {floating(3), 9.9996, "1.000E+01"},  // rounding carries into the exponent
      {floating(2), 1e123, "1.00E+123"},
      {floating(2), 1e-123, "1.00E-123"},
      {floating(2), 1e1234L, "1.00E+1234"},
      {floating(2), 1e4000L, "1.00E+4000"},  // thousands of integer digits
      {floating(3), -1.18973149535723176502e+4932L, "-1.190E+4932"},
      {floating(2), 3.6451995318824746025e-4951L, "3.65E-4951"},  // the least subnormal
      {floating(3), 12345, "1.235E+04"},                          // an exact tie: rounded up
      {floating(2), 0.125, "1.25E-01"},
      {floating(2), 0.0, "0.00E+00"},
      {floating(1), -0.5, "-5.0E-01"},
      {floating(20), 1.0 / 3.0, "3.33333333333333315E-01"},  // at most 17 decimals
      {{DecStyle::NoShow, 2}, 150, "1.50E+02"},
      {{DecStyle::Auto, 2}, 150, "1.50E+02"},  // FormatNum treats Auto as exponential
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x=" << static_cast<double>(c.x) << " digits="
                                    << c.form.Digits << " style=" << int(c.form.Style));
    EXPECT_EQ(FormatNum(c.form, c.x), c.text);
  }
}

// The exponential form as it was written first: the exact decimal expansion of the value
// (every binary fraction has one), cut to 1 + decimals significant digits, the first dropped
// digit 5 or more rounding up. FormatNum reaches the same digits without the full expansion.
/// The whole decimal expansion of a magnitude in plain notation: one decimal per fraction bit
/// of the 64-bit significand leaves nothing to round.
std::string exactPlain(long double magnitude) {
  int exponent2 = 0;
  std::frexp(magnitude, &exponent2);
  const int decimalsExact = std::max(0, 64 - exponent2);
  std::string text(static_cast<std::size_t>(std::max(exponent2, 0)) / 3 + 70 + decimalsExact, '\0');
  const int size = std::snprintf(text.data(), text.size(), "%.*Lf", decimalsExact, magnitude);
  text.resize(static_cast<std::size_t>(size));
  return text;
}

std::string exponentialByExactExpansion(long double x, int decimals) {
  const long double magnitude = std::fabs(x);
  if (magnitude == 0) return "0." + std::string(decimals, '0') + "E+00";
  const std::string text = exactPlain(magnitude);
  const std::size_t point = std::min(text.find('.'), text.size());
  std::string digits = text.substr(0, point) + text.substr(std::min(point + 1, text.size()));
  int pointPos = static_cast<int>(point);
  const std::size_t lead = digits.find_first_not_of('0');
  digits.erase(0, lead);
  pointPos -= static_cast<int>(lead);
  const std::size_t keep = static_cast<std::size_t>(1 + decimals);
  if (digits.size() > keep) {
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int i = static_cast<int>(keep) - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[i--] = '0';
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++pointPos;
      } else {
        ++digits[static_cast<std::size_t>(i)];
      }
    }
  }
  digits.resize(keep, '0');
  const int exponent = pointPos - 1;
  std::string e = std::to_string(std::abs(exponent));
  if (e.size() < 2) e.insert(0, 2 - e.size(), '0');
  return std::string(x < 0 ? "-" : "") + digits[0] + "." + digits.substr(1) + "E" +
         (exponent < 0 ? "-" : "+") + e;
}

/// `count` random magnitudes with binary exponents from `lowExponent2` to `highExponent2`.
void addRandomMagnitudes(std::vector<long double>& values, std::mt19937_64& random, int count,
                         int lowExponent2, int highExponent2) {
  const auto span = static_cast<std::uint64_t>(highExponent2 - lowExponent2 + 1);
  for (int i = 0; i < count; ++i) {
    const int exponent2 = static_cast<int>(random() % span) + lowExponent2;
    const long double mantissa = 0.5L + static_cast<long double>(random() >> 11) * 0x1p-54L;
    values.push_back(std::ldexp(mantissa, exponent2));
  }
}

// Plain notation as it was written first: the exact expansion cut after `decimals` decimals,
// the first dropped digit 5 or more rounding up.
std::string fixedByExactExpansion(long double x, int decimals) {
  const std::string text = exactPlain(std::fabs(x));
  const std::size_t point = std::min(text.find('.'), text.size());
  std::string fraction = point < text.size() ? text.substr(point + 1) : std::string();
  fraction.resize(static_cast<std::size_t>(decimals) + 1, '0');
  std::string kept = text.substr(0, point) + fraction.substr(0, static_cast<std::size_t>(decimals));
  if (fraction[static_cast<std::size_t>(decimals)] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[i--] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[static_cast<std::size_t>(i)];
    }
  }
  const std::size_t integerDigits = kept.size() - static_cast<std::size_t>(decimals);
  std::string out = std::string(x < 0 ? "-" : "") + kept.substr(0, integerDigits);
  if (decimals > 0) out += "." + kept.substr(integerDigits);
  return out;
}

TEST(FormatNum, FixedDigitsAreThoseOfTheExactExpansion) {
  // Plain notation covers 1E-35 up to 2^119; values over that range, and the neighbours of
  // decimal halves.
  std::vector<long double> values;
  std::mt19937_64 random(11);
  addRandomMagnitudes(values, random, 2000, -100, 109);
  for (int decimals = 0; decimals <= 20; ++decimals) {
    for (long double whole : {0.0L, 7.0L, 123456.0L, 9999999999.0L}) {
      const long double half = whole + 0.5L * std::pow(10.0L, -decimals);
      for (long double v : {std::nextafter(half, 0.0L), half, std::nextafter(half, 1e30L)}) {
        values.push_back(v);
      }
    }
  }
  for (long double x : values) {
    for (int decimals : {0, 2, 5, 17, 30}) {
      SCOPED_TRACE(testing::Message() << static_cast<double>(x) << " decimals=" << decimals);
      ASSERT_EQ(FormatNum(fixed(decimals), x), fixedByExactExpansion(x, decimals));
      ASSERT_EQ(FormatNum(fixed(decimals), -x), fixedByExactExpansion(-x, decimals));
    }
  }
}

TEST(FormatNum, ExponentialDigitsAreThoseOfTheExactExpansion) {
  // Values over the whole range of the type, and the neighbours of decimal halves, where the
  // rounding is decided beyond the value's first twenty digits.
  std::vector<long double> values;
  std::mt19937_64 random(7);
  addRandomMagnitudes(values, random, 1000, -16000, 15999);
  // The magnitudes labels and tables mostly hold, where 128-bit integers do the rounding.
  addRandomMagnitudes(values, random, 2000, -130, 129);
  for (int k = -40; k <= 40; ++k) {
    const long double power = std::pow(10.0L, k);
    for (long double v : {std::nextafter(power, 0.0L), power, std::nextafter(power, 1e30L)}) {
      values.push_back(v);
    }
  }
  for (int keep = 1; keep <= 18; ++keep) {
    for (int exponent : {-4000, -300, -20, 0, 7, 25, 300, 4000}) {
      const long double half = (std::pow(10.0L, keep) + 0.5L) * std::pow(10.0L, exponent - keep);
      for (long double v : {std::nextafter(half, 0.0L), half, std::nextafter(half, 1e4932L)}) {
        values.push_back(v);
      }
    }
  }
  for (long double x : values) {
    for (int decimals : {1, 3, 12, 17}) {
      SCOPED_TRACE(testing::Message() << static_cast<double>(x) << " decimals=" << decimals);
      ASSERT_EQ(FormatNum(floating(decimals), x), exponentialByExactExpansion(x, decimals));
    }
  }
}

// Pins a fault: a field showed its value rounded to its own decimals, so a stored 0.9 read "1"
// and a slope of 35.07 read "35".
TEST(FormatFieldValue, ShowsTheDecimalsAStoredValueNeeds) {
  const auto six = [](double v) { return static_cast<long double>(roundToReal48(v)); };
  struct Case {
    DecForm form;
    long double x;
    const char* text;
  } cases[] = {
      {fixed(0), six(0.9), "0.9"},  // the six-byte real's 0.9000000000014 shows as 0.9
      {fixed(0), six(35.07), "35.07"},
      {fixed(0), six(0.94), "0.94"},
      {fixed(2), six(0.9), "0.90"},  // fits the field's decimals: shown with all of them
      {fixed(0), six(35), "35"},
      {fixed(1), six(-2.25), "-2.25"},
      {fixed(2), 2.675, "2.675"},               // at the field's decimals it would read 2.67
      {fixed(0), six(1234567.891), "1234568"},  // six significant digits at most
      {fixed(1), 76.999964L, "77.0"},           // 25 °C through the factor 0.555556
      {fixed(2), 30 / 0.0929L, "322.928"},      // 30 m² in ft²
      {fixed(3), 1.0e-7L, "0.0000001"},
      {fixed(0), 0.0L, "0"},
      {fixed(0), kInfinityMarker, "inf"},
      {fixed(2), 2.0e20L, "200000000000000000000.00"},
      {floating(3), 0.9L, "9.000E-01"},
      {fixed(-1), six(0.5), "0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatNum(fixed(17), c.x));
    EXPECT_EQ(FormatFieldValue(c.form, c.x), c.text);
  }
}

TEST(FormatAuto, FourSignificantDigits) {
  struct Case {
    long double x;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {123.456, "123.5"},
      {-123.456, "-123.5"},
      {0.05, "0.05"},
      {0.1, "0.1"},
      {12.5, "12.5"},
      {10, "10"},
      {100, "100"},
      {1000, "1000"},
      {1234.5, "1235"},
      {999.9, "1000"},  // ln x / 2.3025 (not ln 10) leaves no decimal here
      {1e6, "1000000"},
      {2500000, "2.500E+06"},
      {0.0000005, "5.000E-07"},
      {0.00001, "0.00001"},
      {1e99, "infinity"},
      {-1e99, "-infinity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    EXPECT_EQ(FormatAuto(kAuto, c.x, '.'), c.text);
  }
}

TEST(FormatAuto, OtherStylesAreFormatNum) {
  EXPECT_EQ(FormatAuto(fixed(2), 123.456, ','), "123.46");
  EXPECT_EQ(FormatAuto(floating(0), 1940, '.'), "1E+03");
}

TEST(FormatAuto, CommaLocaleReplacesTheFirstPoint) {
  EXPECT_EQ(FormatAuto(kAuto, 123.456, ','), "123,5");
  EXPECT_EQ(FormatAuto(kAuto, 2500000, ','), "2,500E+06");
  EXPECT_EQ(FormatAuto(kAuto, 1234.5, ','), "1235");

  // The overload without a separator follows the process setting.
  EXPECT_EQ(FormatAuto(kAuto, 123.456), "123.5");
  setLocaleDecimalSeparator(',');
  EXPECT_EQ(FormatAuto(kAuto, 123.456), "123,5");
  setLocaleDecimalSeparator('.');
}

TEST(ChooseAutoForm, PicksNotationAndDecimals) {
  struct Case {
    long double x;
    bool fixed;
    int digits;
  };
  const Case cases[] = {
      {0, true, 2},      {1e-7, false, 3}, {-1e-7, false, 3}, {123.456, true, 1},
      {0.05, true, 5},   {5000, true, 0},  {99999, true, 0},  {1000, true, 0},
      {2.5e6, false, 3}, {1e6, true, 0},   {1.5, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    const AutoForm form = ChooseAutoForm(c.x, 4);
    EXPECT_EQ(form.fixed, c.fixed);
    EXPECT_EQ(form.digits, c.digits);
  }
}

TEST(ParseNumber, AcceptsTheTypedNumberSyntaxOnly) {
  struct Case {
    const char* text;
    bool ok;
    long double value;
  };
  const Case cases[] = {
      {"12", true, 12},     {"   12", true, 12},    {"-1.5e3", true, -1500},
      {"+4", true, 4},      {"1E-2", true, 0.01L},  {"1e+05", true, 1e5},
      {".5", true, 0.5},    {"5.", true, 5},        {"inf", true, 1e99L},
      {"Inf", true, 1e99L}, {"-iNF", true, -1e99L}, {"1e-99999", true, 0},  // underflows to zero
      {"12 ", false, 0},    {"12a", false, 0},      {"1,5", false, 0},
      {"1e", false, 0},     {"1e+", false, 0},      {".", false, 0},
      {"", false, 0},       {" ", false, 0},        {"e5", false, 0},
      {"--1", false, 0},    {"+inf", false, 0},     {" inf", false, 0},
      {"0x10", false, 0},   {"1 2", false, 0},      {"1e99999", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedNumber n = ParseNumber(c.text);
    EXPECT_EQ(n.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(n.value, c.value);
    }
  }
}

TEST(ParseLocaleNumber, CommaIsTheDecimalPointWhereFormatAutoWritesOne) {
  struct Case {
    const char* text;
    char separator;
    bool ok;
    const char* asTypedWithPoint;  // the same number written with "."
  };
  const Case cases[] = {
      {"123,5", ',', true, "123.5"},
      {"123.5", ',', true, "123.5"},  // "." stays one
      {"2,500E+06", ',', true, "2.500E+06"},
      {" -0,05", ',', true, " -0.05"},
      {",5", ',', true, ".5"},
      {"1,", ',', true, "1."},
      {"-inf", ',', true, "-inf"},
      {"1,2,3", ',', false, ""},  // one separator at most
      {"1,234.5", ',', false, ""},
      {",", ',', false, ""},
      {"1 234,5", ',', false, ""},
      {"123,5 ", ',', false, ""},
      {"123,5", '.', false, ""},
      {"123.5", '.', true, "123.5"},   // point locale
      {"123,5", '\0', true, "123.5"},  // a separator beyond Latin-1: FormatAuto shows ","
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" with separator " << int(c.separator));
    const ParsedNumber n = ParseLocaleNumber(c.text, c.separator);
    EXPECT_EQ(n.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(n.value, ParseNumber(c.asTypedWithPoint).value);
    }
  }
}

TEST(ParseLocaleNumber, EveryFiniteTextFormatAutoShowsReadsBack) {
  // A field that shows a value must take its own text back, whatever the locale.
  const long double values[] = {0,     123.456, -0.05,  1234.5, 2500000, 0.0000005,
                                -7.25, 1e6,     999999, 0.1,    -3e-7,   1.7e38};
  for (const char separator : {'.', ','}) {
    for (const long double x : values) {
      const std::string text = FormatAuto(kAuto, x, separator);
      SCOPED_TRACE(text);
      const ParsedNumber n = ParseLocaleNumber(text, separator);
      ASSERT_TRUE(n.ok);
      EXPECT_EQ(n.value, ParseNumber(FormatAuto(kAuto, x, '.')).value);
    }
  }
  // The overload without a separator follows the process setting, as FormatAuto does.
  EXPECT_FALSE(ParseLocaleNumber("123,5").ok);
  setLocaleDecimalSeparator(',');
  EXPECT_EQ(ParseLocaleNumber(FormatAuto(kAuto, 123.456)).value, 123.5L);
  setLocaleDecimalSeparator('.');
}

TEST(ReadNumber, TestsTheValueByKind) {
  struct Case {
    const char* text;
    int kind;
    long double lower, upper;
    bool ok;
  };
  const Case cases[] = {
      {"0", 5, 0, 1, false},    {"1", 5, 0, 1, false},    {"0.5", 5, 0, 1, true},
      {"5", -1, 0, 10, false},  {"2", 1, 2, 0, false},    {"2.1", 1, 2, 0, true},
      {"2", 2, 2, 0, true},     {"1.9", 2, 2, 0, false},  {"2", 3, 1, 2, true},
      {"2.01", 3, 1, 2, false}, {"0.99", 6, 1, 2, false}, {"3", 4, 0, 3, true},
      {"3.5", 4, 0, 3, false},  {"0", 7, 0, 1, true},     {"1", 7, 0, 1, false},
      {"-1e30", 0, 0, 0, true}, {"7", 9, 0, 1, true},     {"abc", 0, 0, 0, false},
      {"", 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" kind " << c.kind);
    const ParsedNumber n = ReadNumber(c.text, c.kind, c.lower, c.upper);
    EXPECT_EQ(n.ok, c.ok);
    EXPECT_EQ(n.value, c.ok ? ParseNumber(c.text).value : 0);
  }
}

TEST(TextHelpers, UpperTrimAndErrorText) {
  EXPECT_EQ(UpperStr("abc XYZ 1\xC3\xA9"), "ABC XYZ 1\xC3\xA9");  // only a..z change
  EXPECT_EQ(TrimStr("  ab c  ", 255), "ab c");
  EXPECT_EQ(TrimStr("   abcdef ", 3), "abc");
  EXPECT_EQ(TrimStr("\tx ", 10), "\tx");  // only blanks are trimmed
  EXPECT_EQ(TrimStr("    ", 10), "");
  EXPECT_EQ(ErrorText(404), "Error #404");
}

TEST(TextHelpers, FileExistsOK) {
  const auto dir = std::filesystem::temp_directory_path();
  const auto file = dir / ("pvo-exists-" + std::to_string(::getpid()));
  std::ofstream(file) << "x";
  EXPECT_TRUE(FileExistsOK(file.string()));
  EXPECT_FALSE(FileExistsOK(""));
  EXPECT_FALSE(FileExistsOK(dir.string()));  // a folder is not a file
  std::filesystem::remove(file);
  EXPECT_FALSE(FileExistsOK(file.string()));
}

TEST(MathHelpers, UseTheProgramsConstants) {
  EXPECT_NEAR(PowerOf(2, 10), 1024, 1e-12);
  EXPECT_NEAR(PowerOf(10, -2), 0.01, 1e-17);
  EXPECT_EQ(PowerOf(0, 2), 0);
  EXPECT_EQ(PowerOf(-8, 1.0 / 3.0), 0);

  // ln 100 / 2.3025851 = 2 * 2.302585093 / 2.3025851 = 1.99999999392
  EXPECT_NEAR(Log10Of(100), 1.99999999392, 1e-11);

  // 1.5708 - arctan(x / sqrt(1 - x^2)); acos(0.5) would be 1.0471976
  EXPECT_NEAR(ArcCosOf(0), 1.5708, 1e-15);
  EXPECT_NEAR(ArcCosOf(0.5), 1.5708 - 0.5235987756, 1e-10);
  // Clamped at +-0.9999999999999: 1.5708 - (pi/2 - 4.472e-7) = 4.1205e-6, never NaN.
  EXPECT_NEAR(ArcCosOf(1), 4.1205e-6, 1e-9);
  EXPECT_EQ(ArcCosOf(3), ArcCosOf(1));
  EXPECT_NEAR(ArcCosOf(-1), 3.14159588, 1e-8);  // 1.5708 + pi/2 - 4.472e-7

  EXPECT_EQ(IntPowerOf(2, 10), 1024);
  EXPECT_EQ(IntPowerOf(2, -2), 0.25);
  EXPECT_EQ(IntPowerOf(0, 0), 1);
  EXPECT_EQ(IntPowerOf(-3, 3), -27);
}

}  // namespace
}  // namespace pvo::model
