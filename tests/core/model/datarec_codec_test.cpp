#include "core/model/datarec_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pvo::model {
namespace {

TEST(DataRecCodec, FieldTableCoversTheRecordWithoutGaps) {
  std::size_t next = 0;
  for (const auto& field : kDataRecLayout) {
    SCOPED_TRACE(field.name);
    EXPECT_EQ(field.offset, next);
    next = field.offset + field.size;
  }
  EXPECT_EQ(next, DataRec::kSize);
}

TEST(DataRecCodec, PlacesEachFieldAtItsOffset) {
  DataRec rec;
  rec.CityNo = 0x1234;
  rec.setName("ABC");
  rec.Latitude = Real48::fromDouble(1.0);
  rec.BaseTemp = Real48::fromDouble(-1.0);
  rec.H9[1] = Real48::fromDouble(-1.0);
  rec.T9[12] = Real48::fromDouble(0.5);
  rec.W9[0] = Real48::fromDouble(3.0);
  rec.rho[12] = Real48::fromDouble(-1008.0);

  // Expected bytes laid out by hand: everything zero except these.
  std::array<std::uint8_t, 455> expected{};
  expected[0] = 0x34;
  expected[1] = 0x12;
  expected[2] = 3;
  expected[3] = 'A';
  expected[4] = 'B';
  expected[5] = 'C';
  expected[35] = 0x81;  // Latitude 1.0
  expected[59] = 0x81;  // BaseTemp -1.0
  expected[64] = 0x80;
  expected[65 + 6] = 0x81;  // H9[1] -1.0
  expected[65 + 6 + 5] = 0x80;
  expected[143 + 72] = 0x80;  // T9[12] 0.5
  expected[221] = 0x82;       // W9[0] 3.0 = 82 00 00 00 00 40
  expected[226] = 0x40;
  expected[377 + 72] = 0x8A;  // rho[12] -1008 = 8A 00 00 00 00 FC
  expected[454] = 0xFC;

  EXPECT_EQ(encodeDataRec(rec), expected);
  EXPECT_EQ(decodeDataRec(expected), rec);
}

TEST(DataRecCodec, RoundTripKeepsEveryByte) {
  // Arbitrary bytes, including name characters past the length and junk in zero reals.
  std::array<std::uint8_t, 455> bytes{};
  std::uint32_t seed = 12345;
  for (auto& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(seed >> 16);
  }
  bytes[2] = 7;
  EXPECT_EQ(encodeDataRec(decodeDataRec(bytes)), bytes);
}

TEST(DataRecCodec, TruncatedRecordIsRefusedWithItsOffset) {
  const std::vector<std::uint8_t> one(454, 0);
  try {
    decodeDataRec(one, "CITIES.WEA");
    FAIL() << "expected ShortReadError";
  } catch (const ShortReadError& e) {
    EXPECT_EQ(e.offset(), 0u);
    EXPECT_NE(std::string(e.what()).find("CITIES.WEA"), std::string::npos);
  }

  // The second record of a file cut short names the record's first byte.
  const std::vector<std::uint8_t> file(455 + 100, 0);
  ByteReader in(file, "CITIES.WEA");
  EXPECT_NO_THROW(readDataRec(in));
  try {
    readDataRec(in);
    FAIL() << "expected ShortReadError";
  } catch (const ShortReadError& e) {
    EXPECT_EQ(e.offset(), 455u);
  }
  EXPECT_EQ(in.offset(), 455u);
}

}  // namespace
}  // namespace pvo::model
