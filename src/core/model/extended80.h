#pragma once
// The 80-bit extended-precision float of the plot records (axis ranges of a curve).
//
// Layout (little-endian, 10 bytes):
//   bytes 0..7  64-bit significand with an explicit integer bit (bit 63); a normal value has
//               it set: value = significand / 2^63 * 2^(e - 16383)
//   bytes 8..9  bit 15 the sign, bits 0..14 the biased exponent e (bias 16383);
//               e = 0: zero (and the format's denormals, all far below a double's range);
//               e = 0x7FFF: infinity (significand 2^63) or NaN
//
// In memory the program holds these values as doubles. Every double is exactly an extended
// value, so writing is exact; reading rounds the 64-bit significand to the double's 53 bits
// (to nearest, ties to even, with gradual underflow), which is exact for every value this
// program wrote.

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace pvo::model {

/// A value the conversion cannot carry: NaN (either way), a stored value whose magnitude lies
/// beyond the largest double, or a stored bit pattern that is no number (an exponent other
/// than 0 with the integer bit clear).
class Extended80Error : public std::domain_error {
 public:
  using std::domain_error::domain_error;
};

inline constexpr std::size_t kExtended80Size = 10;
using Extended80Bytes = std::array<std::uint8_t, kExtended80Size>;

/// The ten bytes of `value`; infinities are kept, NaN throws Extended80Error.
Extended80Bytes encodeExtended80(double value);
/// The double nearest to the stored value; throws Extended80Error (see above).
double decodeExtended80(std::span<const std::uint8_t, kExtended80Size> bytes);

}  // namespace pvo::model
