#pragma once
// Number formatting and parsing, and small string, file and mathematical helpers.
//
// Every number the program shows, copies or prints passes through FormatNum or FormatAuto.
// Rounding is always to the nearest, halves away from zero, decided on the exact decimal value
// of the argument (so 2.5 -> "3", 0.125 with 2 decimals -> "0.13", while the double nearest to
// 2.675 lies below 2.675 and gives "2.67").
//
// The magnitude 1e99 marks an infinite value: a value is taken as the marker when its magnitude
// equals 1e99 in extended precision or equals the double nearest to 1e99 (so the marker
// survives being stored in a double). A true IEEE infinity prints like the marker; NaN prints
// as "nan".

#include <cstdint>
#include <string>
#include <string_view>

namespace pvo::model {

enum class DecStyle : std::uint8_t {
  FloatDecimal = 0,  // exponential notation
  FixedDecimal = 1,  // fixed notation
  NoShow = 2,
  Auto = 3,  // four significant digits, fixed or exponential (FormatAuto)
};

/// The display format of a number.
struct DecForm {
  DecStyle Style = DecStyle::FixedDecimal;
  std::int16_t Digits = 0;  // number of decimals
  friend bool operator==(const DecForm&, const DecForm&) = default;
};

/// The infinity marker value.
inline constexpr long double kInfinityMarker = 1e99L;
/// True when |x| is the infinity marker (see above) or an IEEE infinity.
bool isInfinityMarker(long double x);

/// Formats x:
/// - FixedDecimal: plain notation with exactly Digits decimals (a negative Digits counts as 0),
///   "-" whenever x < 0 even if the rounded digits are all zero ("-0.00"). Magnitudes of 2^119
///   and more, and non-zero magnitudes below 1e-35, use the exponential form with 12 decimals
///   and a four-digit exponent instead ("1.000000000000E+0036").
/// - any other style: one digit, ".", max(Digits, 1) decimals (at most 17), "E", the exponent
///   sign and at least two exponent digits ("1.235E+04", "1.200E-04", "1.0E+123"); with
///   Digits = 0 the point and the single decimal are dropped after rounding ("1E+03" for 1940).
/// - |x| = 1e99: "inf" or "-inf".
std::string FormatNum(DecForm form, long double x);

/// The notation FormatAuto picks for a value.
struct AutoForm {
  bool fixed;           // true: fixed notation; false: exponential
  std::int16_t digits;  // decimals
};

/// Chooses fixed or exponential notation and the number of decimals that show x with
/// `significant` significant digits (FormatAuto uses 4).
AutoForm ChooseAutoForm(long double x, int significant);

/// The decimal separator of the user's locale as the GUI reports it at start-up; "." until
/// set. Only FormatAuto and ParseLocaleNumber read it.
char localeDecimalSeparator();
void setLocaleDecimalSeparator(char separator);

/// FormatNum unless the style is Auto. With Auto: four significant digits, trailing zeros of
/// the decimals removed, "infinity"/"-infinity" for the marker, and the first "." replaced by
/// "," when `decimalSeparator` is not ".".
/// Examples: 0 -> "0", 123.456 -> "123.5", 0.05 -> "0.05", 1234.5 -> "1235",
/// 2500000 -> "2.500E+06", 0.0000005 -> "5.000E-07".
std::string FormatAuto(DecForm form, long double x, char decimalSeparator);
/// FormatAuto with the separator from localeDecimalSeparator().
std::string FormatAuto(DecForm form, long double x);

/// A number read from a text.
struct ParsedNumber {
  long double value = 0;  // meaningless when !ok
  bool ok = false;
};

/// Reads a typed number: "INF" / "-INF" in any letter case give +-1e99; otherwise optional
/// leading blanks, an optional sign, digits with an optional "." and decimals (at least one
/// digit in all), an optional exponent "E" or "e" with optional sign and digits. Nothing may
/// follow, not even a blank. "." is the only decimal separator whatever the locale.
/// A number beyond the range of long double is not ok.
ParsedNumber ParseNumber(std::string_view text);

/// Reads a number typed in a field that shows its value with FormatAuto, so that the field
/// accepts every text it shows: ParseNumber, except that where FormatAuto writes "," for the
/// point (`decimalSeparator` not "."), a "," is read as the decimal point too. "." is always
/// accepted; one decimal separator at most ("1,234.5" is not a number).
ParsedNumber ParseLocaleNumber(std::string_view text, char decimalSeparator);
/// ParseLocaleNumber with the separator from localeDecimalSeparator(), as FormatAuto(form, x).
ParsedNumber ParseLocaleNumber(std::string_view text);

/// The test of a typed number used by the dialogs: parses `text` (an empty text is not a
/// number) and tests the value v by `kind`: 1: v > L; 2: v >= L; 3 and 6: L <= v <= U;
/// 4: v <= U; 5: L < v < U; 7: L <= v < U; 0 and any other non-negative kind: no test.
/// A negative kind always fails. The value is v when ok, else 0. (The focus, selection and
/// beep on failure belong to the window layer.)
ParsedNumber ReadNumber(std::string_view text, int kind, long double lower, long double upper);

/// The program's string-table text for a number. The table holds no entries, so this is
/// "Error #" followed by the number.
std::string ErrorText(int number);

/// Replaces "a".."z" by capitals; every other byte is kept.
std::string UpperStr(std::string_view text);
/// Removes leading, then trailing blanks, and cuts the result to `capacity` characters.
std::string TrimStr(std::string_view text, std::size_t capacity);
/// True when the name is not empty and names a file (not a folder) that can be opened for
/// reading and closed without error.
bool FileExistsOK(const std::string& fileName);

/// e^(exponent * ln base) for base > 0, else 0.
double PowerOf(double base, double exponent);
/// ln x / 2.3025851.
double Log10Of(double x);
/// Arc cosine [radians] as the calculation defines it: x clamped to +-0.9999999999999, then
/// 1.5708 - arctan(x / sqrt(1 - x^2)).
double ArcCosOf(double x);
/// x^n by repeated multiplication (n > 0) or division (n < 0); 1 for n = 0.
double IntPowerOf(double x, int n);

}  // namespace pvo::model
