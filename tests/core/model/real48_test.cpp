#include "core/model/real48.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pvo::model {
namespace {

using Bytes = std::array<std::uint8_t, 6>;

TEST(Real48, EncodesKnownBytes) {
  struct Case {
    double value;
    Bytes bytes;
  };
  const Case cases[] = {
      {1.0, {0x81, 0, 0, 0, 0, 0}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {-1008.0, {0x8A, 0, 0, 0, 0, 0xFC}},
      {-991.0, {0x8A, 0, 0, 0, 0xC0, 0xF7}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {3.0, {0x82, 0, 0, 0, 0, 0x40}},
      {0.0, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Real48::fromDouble(c.value).bytes, c.bytes);
    Real48 r;
    r.bytes = c.bytes;
    EXPECT_EQ(r.toDouble(), c.value);
  }
}

TEST(Real48, ZeroExponentMeansZeroWhateverTheFraction) {
  Real48 r;
  r.bytes = {0, 0xFF, 0x12, 0x34, 0x56, 0xFF};
  EXPECT_EQ(r.toDouble(), 0.0);
}

TEST(Real48, RoundsSignificandToNearestHalvesAwayFromZero) {
  const double ulp = std::ldexp(1.0, -39);  // one unit of the fraction at exponent 0
  // Exactly half a unit above 1 rounds up (away from zero), a little less rounds down.
  EXPECT_EQ(roundToReal48(1.0 + ulp / 2), 1.0 + ulp);
  EXPECT_EQ(roundToReal48(-(1.0 + ulp / 2)), -(1.0 + ulp));
  EXPECT_EQ(roundToReal48(1.0 + ulp * 0.49), 1.0);
  // A carry out of the significand moves to the next exponent.
  EXPECT_EQ(roundToReal48(2.0 - ulp / 4), 2.0);
  EXPECT_EQ(Real48::fromDouble(2.0 - ulp / 4).bytes, (Bytes{0x82, 0, 0, 0, 0, 0}));
  // 0.1 keeps about 12 significant digits.
  EXPECT_NEAR(roundToReal48(0.1), 0.1, 1e-12);
  EXPECT_NE(roundToReal48(0.1), 0.1);
}

TEST(Real48, UnderflowsToZeroAndOverflowThrows) {
  EXPECT_EQ(roundToReal48(std::ldexp(1.0, -128)), std::ldexp(1.0, -128));  // smallest
  EXPECT_EQ(Real48::fromDouble(std::ldexp(1.0, -129)).bytes, Bytes{});
  EXPECT_EQ(Real48::fromDouble(-1e-300).bytes, Bytes{});
  const double largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
  EXPECT_EQ(roundToReal48(largest), largest);
  EXPECT_THROW(Real48::fromDouble(std::ldexp(1.0, 127)), Real48Overflow);
  EXPECT_THROW(Real48::fromDouble(1e39), Real48Overflow);
  EXPECT_THROW(Real48::fromDouble(-1e39), Real48Overflow);
  // Rounds up to 2^127, which no longer fits.
  EXPECT_THROW(Real48::fromDouble(std::ldexp(2.0 - std::ldexp(1.0, -45), 126)), Real48Overflow);
  EXPECT_THROW(Real48::fromDouble(NAN), Real48Overflow);
  EXPECT_THROW(Real48::fromDouble(INFINITY), Real48Overflow);
}

}  // namespace
}  // namespace pvo::model
