#include "core/model/extended80.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/model/bytes.h"
#include "core/model/errors.h"

namespace pvo::model {
namespace {

using Bytes = Extended80Bytes;

/// Ten bytes from a 64-bit significand and the 16-bit sign-and-exponent word.
Bytes ext(std::uint64_t significand, std::uint16_t signExponent) {
  Bytes b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  b[8] = static_cast<std::uint8_t>(signExponent & 0xFF);
  b[9] = static_cast<std::uint8_t>(signExponent >> 8);
  return b;
}

// Expected patterns by hand: exponent word = sign bit | (binary exponent + 16383), significand
// = the value's binary digits with the leading 1 in bit 63.
TEST(Extended80, EncodesKnownBytesAndReadsThemBack) {
  struct Case {
    const char* what;
    double value;
    Bytes bytes;
  };
  const Case cases[] = {
      {"0", 0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"-0", -0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {"1", 1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {"-1", -1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}},
      {"0.5", 0.5, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
      {"3", 3.0, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40}},
      // 1e20 = 0xAD78EBC5AC62 x 2^19 (binary exponent 66)
      {"1e20", 1e20, {0, 0, 0x62, 0xAC, 0xC5, 0xEB, 0x78, 0xAD, 0x41, 0x40}},
      // smallest normal double 2^-1022: exponent 16383 - 1022 = 0x3C01
      {"smallest normal", std::numeric_limits<double>::min(), ext(0x8000000000000000, 0x3C01)},
      // largest double (2 - 2^-52) x 2^1023: 53 one bits, exponent 0x43FE
      {"largest normal", std::numeric_limits<double>::max(), ext(0xFFFFFFFFFFFFF800, 0x43FE)},
      // smallest subnormal double 2^-1074, normalised: exponent 16383 - 1074 = 0x3BCD
      {"smallest subnormal", std::numeric_limits<double>::denorm_min(),
       ext(0x8000000000000000, 0x3BCD)},
      {"3 x 2^-1074", 3 * std::numeric_limits<double>::denorm_min(),
       ext(0xC000000000000000, 0x3BCE)},
      {"infinity", INFINITY, ext(0x8000000000000000, 0x7FFF)},
      {"-infinity", -INFINITY, ext(0x8000000000000000, 0xFFFF)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(encodeExtended80(c.value), c.bytes);
    const double back = decodeExtended80(c.bytes);
    EXPECT_EQ(back, c.value);
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
  }
}

TEST(Extended80, NaNIsRefusedBothWays) {
  EXPECT_THROW(encodeExtended80(std::numeric_limits<double>::quiet_NaN()), Extended80Error);
  EXPECT_THROW(encodeExtended80(-std::numeric_limits<double>::signaling_NaN()), Extended80Error);
  EXPECT_THROW(decodeExtended80(ext(0xC000000000000000, 0x7FFF)), Extended80Error);
  EXPECT_THROW(decodeExtended80(ext(0x8000000000000001, 0xFFFF)), Extended80Error);
}

TEST(Extended80, ReadingRoundsTheSignificandToNearestEven) {
  // At exponent 0 a double keeps the top 53 of the 64 significand bits: one unit of the
  // double is 0x800 in the stored significand.
  struct Case {
    const char* what;
    Bytes bytes;
    double expected;
  };
  const double ulp = std::ldexp(1.0, -52);
  const Case cases[] = {
      {"below half a unit", ext(0x80000000000003FF, 0x3FFF), 1.0},
      {"half a unit, even below", ext(0x8000000000000400, 0x3FFF), 1.0},
      {"above half a unit", ext(0x8000000000000401, 0x3FFF), 1.0 + ulp},
      {"half a unit, odd below", ext(0x8000000000000C00, 0x3FFF), 1.0 + 2 * ulp},
      {"negative, half, odd below", ext(0x8000000000000C00, 0xBFFF), -(1.0 + 2 * ulp)},
      {"carry into the exponent", ext(0xFFFFFFFFFFFFFC00, 0x3FFF), 2.0},
      // Below 2^-1022 the quantum is fixed at 2^-1074.
      {"half the smallest subnormal", ext(0x8000000000000000, 0x3BCC), 0.0},
      {"just above half of it", ext(0x8000000000000001, 0x3BCC),
       std::numeric_limits<double>::denorm_min()},
      {"1.5 x the smallest subnormal", ext(0xC000000000000000, 0x3BCD),
       2 * std::numeric_limits<double>::denorm_min()},
      {"far below a double", ext(0x8000000000000000, 0x0001), 0.0},
      {"an extended denormal", ext(0x0000000000000001, 0x0000), 0.0},
      {"negative, far below", ext(0x8000000000000000, 0x8001), -0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double back = decodeExtended80(c.bytes);
    EXPECT_EQ(back, c.expected);
    EXPECT_EQ(std::signbit(back), std::signbit(c.expected));
  }
}

TEST(Extended80, ValuesNoDoubleCanHoldAreRefused) {
  EXPECT_THROW(decodeExtended80(ext(0x8000000000000000, 0x43FF)), Extended80Error);  // 2^1024
  EXPECT_THROW(decodeExtended80(ext(0x8000000000000000, 0xFFFE)), Extended80Error);
  // Rounds up past the largest double.
  EXPECT_THROW(decodeExtended80(ext(0xFFFFFFFFFFFFFC00, 0x43FE)), Extended80Error);
  EXPECT_EQ(decodeExtended80(ext(0xFFFFFFFFFFFFFBFF, 0x43FE)), std::numeric_limits<double>::max());
  // An exponent other than 0 without the integer bit is not a number pattern (an unnormal).
  EXPECT_THROW(decodeExtended80(ext(0x4000000000000000, 0x3FFF)), Extended80Error);
  EXPECT_THROW(decodeExtended80(ext(0x0000000000000000, 0x7FFF)), Extended80Error);
}

TEST(Extended80, ByteReaderNamesTheOffsetOfARefusedValue) {
  std::vector<std::uint8_t> data = {0xAA, 0xBB};
  const Bytes one = encodeExtended80(1.0);
  const Bytes nan = ext(0xC000000000000000, 0x7FFF);
  data.insert(data.end(), one.begin(), one.end());
  data.insert(data.end(), nan.begin(), nan.end());

  ByteReader in(data, "PLOTS.PVO");
  in.skip(2);
  EXPECT_EQ(in.readExtended80(), 1.0);
  try {
    in.readExtended80();
    FAIL() << "read a NaN";
  } catch (const pvo::FileError& e) {
    EXPECT_EQ(e.path(), "PLOTS.PVO");
    EXPECT_EQ(std::string(e.what()).find("PLOTS.PVO: byte 12: "), 0u) << e.what();
  }
  EXPECT_EQ(in.offset(), 12u);
  in.skip(9);
  EXPECT_THROW(in.readExtended80(), ShortReadError);

  std::vector<std::uint8_t> out;
  ByteWriter writer(out);
  writer.writeExtended80(-1.0);
  EXPECT_THROW(writer.writeExtended80(NAN), Extended80Error);
  EXPECT_EQ(out, std::vector<std::uint8_t>({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}));
}

}  // namespace
}  // namespace pvo::model
