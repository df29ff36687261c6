#pragma once
// The 48-bit real of every stored parameter, monthly array and weather value.
//
// Layout (little-endian, 6 bytes):
//   byte 0      biased exponent e (bias 129); e = 0 means the value is 0 whatever the rest holds
//   bytes 1..5  39 fraction bits f, least significant byte first; bit 7 of byte 5 is the sign
//   value = (-1)^s * (1 + f / 2^39) * 2^(e - 129)
//
// Every finite value of this format is exactly a double, so in memory we decode to double and
// encode with round-to-nearest of the 40-bit significand (halves away from zero).

#include <array>
#include <cstdint>
#include <stdexcept>

namespace pvo::model {

/// Thrown when a value's rounded magnitude reaches 2^127 (or is not finite).
class Real48Overflow : public std::overflow_error {
 public:
  explicit Real48Overflow(double value);
  double value() const { return value_; }

 private:
  double value_;
};

/// Six bytes exactly as stored in files. Kept as bytes so that values the program never
/// touches (unused parameter slots, carried arrays) are written back unchanged.
struct Real48 {
  std::array<std::uint8_t, 6> bytes{};

  Real48() = default;
  /// Encodes, rounding to nearest; values below 2^-128 become 0. Throws Real48Overflow.
  static Real48 fromDouble(double v);
  double toDouble() const;

  friend bool operator==(const Real48&, const Real48&) = default;
};

/// Rounds a double through the six-byte format (what storing and re-reading a value does).
inline double roundToReal48(double v) { return Real48::fromDouble(v).toDouble(); }

/// Thirteen six-byte reals, index 0..12; 1..12 are January..December, 0 is a header
/// (an owner code in a monthly slot, unused in weather records).
using MonthArray = std::array<Real48, 13>;

}  // namespace pvo::model
