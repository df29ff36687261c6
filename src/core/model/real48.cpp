#include "core/model/real48.h"

#include <cmath>
#include <string>

namespace pvo::model {

Real48Overflow::Real48Overflow(double value)
    : std::overflow_error("Floating point overflow: " + std::to_string(value) +
                          " does not fit the six-byte real format"),
      value_(value) {}

Real48 Real48::fromDouble(double v) {
  if (!std::isfinite(v)) throw Real48Overflow(v);
  Real48 r;
  if (v == 0.0) return r;
  const bool negative = v < 0.0;
  int exp2 = 0;
  const double m = std::frexp(std::fabs(v), &exp2);  // |v| = m * 2^exp2, m in [0.5, 1)
  // 40-bit significand 1.f scaled to an integer in [2^39, 2^40]; exact in a double.
  double significand = std::round(std::ldexp(m, 40));  // std::round: halves away from zero
  int e = exp2 + 128;                                  // |v| = (2m) * 2^(exp2-1), bias 129
  if (significand >= 1099511627776.0) {                // rounded up to 2^40
    significand = 549755813888.0;                      // 2^39
    ++e;
  }
  if (e <= 0) return r;  // below 2^-128: underflows to zero
  if (e > 255) throw Real48Overflow(v);
  const auto fraction = static_cast<std::uint64_t>(significand) - (std::uint64_t{1} << 39);
  r.bytes[0] = static_cast<std::uint8_t>(e);
  for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  if (negative) r.bytes[5] |= 0x80;
  return r;
}

double Real48::toDouble() const {
  const int e = bytes[0];
  if (e == 0) return 0.0;
  std::uint64_t fraction = 0;
  for (int i = 4; i >= 0; --i) {
    const std::uint8_t b = (i == 4) ? (bytes[5] & 0x7F) : bytes[1 + i];
    fraction = (fraction << 8) | b;
  }
  const double magnitude =
      std::ldexp(static_cast<double>((std::uint64_t{1} << 39) | fraction), e - 129 - 39);
  return (bytes[5] & 0x80) ? -magnitude : magnitude;
}

}  // namespace pvo::model
