#include "core/model/extended80.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace pvo::model {
namespace {

constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;
constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

Extended80Bytes pack(bool negative, std::uint16_t exponent, std::uint64_t significand) {
  Extended80Bytes out{};
  for (std::size_t i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  const auto top = static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0));
  out[8] = static_cast<std::uint8_t>(top & 0xFF);
  out[9] = static_cast<std::uint8_t>(top >> 8);
  return out;
}

}  // namespace

Extended80Bytes encodeExtended80(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);

  if (biased == 0x7FF) {
    if (fraction != 0) throw Extended80Error("NaN cannot be stored as an extended value");
    return pack(negative, kExponentMask, kIntegerBit);  // infinity
  }
  if (biased == 0) {
    if (fraction == 0) return pack(negative, 0, 0);  // signed zero
    // A subnormal double: value = fraction * 2^-1074; normalise so that bit 63 is set.
    const int leading = 63 - std::countl_zero(fraction);
    const std::uint64_t significand = fraction << (63 - leading);
    const int exponent = leading - 1074;
    return pack(negative, static_cast<std::uint16_t>(exponent + kExtendedBias), significand);
  }
  const std::uint64_t significand = kIntegerBit | (fraction << 11);
  return pack(negative, static_cast<std::uint16_t>(biased - kDoubleBias + kExtendedBias),
              significand);
}

double decodeExtended80(std::span<const std::uint8_t, kExtended80Size> bytes) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i)
    significand = (significand << 8) | bytes[static_cast<std::size_t>(i)];
  const auto top = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
  const bool negative = (top & 0x8000) != 0;
  const int exponent = top & kExponentMask;
  const double sign = negative ? -1.0 : 1.0;

  if (exponent == kExponentMask) {
    if (significand == kIntegerBit) return sign * INFINITY;
    throw Extended80Error("the stored extended value is not a number");
  }
  // Exponent 0 holds zero and the extended denormals (below 2^-16382), which are zero as
  // doubles.
  if (exponent == 0) return sign * 0.0;
  if ((significand & kIntegerBit) == 0) {
    throw Extended80Error("the stored extended value has no integer bit (an unnormal)");
  }

  const int e = exponent - kExtendedBias;  // value = significand * 2^(e - 63)
  if (e > kDoubleBias) {
    throw Extended80Error("the stored extended value is beyond the range of a double");
  }
  // Round to the double's quantum 2^q: 53 significant bits for normal results, the fixed
  // quantum 2^-1074 of subnormal ones.
  const int q = std::max(e, 1 - kDoubleBias) - 52;
  const int shift = q - (e - 63);  // 11 for normal results, more below 2^-1022
  std::uint64_t rounded = 0;
  if (shift < 64) {
    rounded = significand >> shift;
    const std::uint64_t remainder = significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (remainder > half || (remainder == half && (rounded & 1) != 0)) ++rounded;
  } else if (shift == 64) {
    rounded = significand > kIntegerBit ? 1 : 0;  // exactly half of 2^q rounds to even, 0
  }
  // rounded <= 2^53, so the scaling is exact; only 2^53 * 2^971 = 2^1024 overflows.
  const double magnitude = std::ldexp(static_cast<double>(rounded), q);
  if (std::isinf(magnitude)) {
    throw Extended80Error("the stored extended value is beyond the range of a double");
  }
  return sign * magnitude;
}

}  // namespace pvo::model
