#include "core/model/bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pvo::model {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteWriter, LaysOutLittleEndianBytes) {
  Bytes out;
  ByteWriter w(out);
  w.writeI16(-2);
  w.writeI16(0x1234);
  w.writeI32(0x12345678);
  w.writeI32(-1);
  w.writeF64(1.0);
  w.writeF64(-2.5);  // 0xC004000000000000
  w.writeU8(0xAB);
  const Bytes expected = {0xFE, 0xFF, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF,
                          0xFF, 0xFF, 0,    0,    0,    0,    0,    0,    0xF0, 0x3F,
                          0,    0,    0,    0,    0,    0,    0x04, 0xC0, 0xAB};
  EXPECT_EQ(out, expected);

  ByteReader r(out);
  EXPECT_EQ(r.readI16(), -2);
  EXPECT_EQ(r.readI16(), 0x1234);
  EXPECT_EQ(r.readI32(), 0x12345678);
  EXPECT_EQ(r.readI32(), -1);
  EXPECT_EQ(r.readF64(), 1.0);
  EXPECT_EQ(r.readF64(), -2.5);
  EXPECT_EQ(r.readU8(), 0xAB);
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteWriter, CountedStringsArePaddedAndCut) {
  Bytes out;
  ByteWriter w(out);
  w.writeStr15("AB");
  w.writeStr15("0123456789ABCDEFGHIJ");  // 20 characters: cut to 15
  ASSERT_EQ(out.size(), 32u);
  const Bytes first = {2, 'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), first);
  EXPECT_EQ(out[16], 15);
  EXPECT_EQ(out[31], 'E');

  ByteReader r(out);
  EXPECT_EQ(r.readStr15(), "AB");
  EXPECT_EQ(r.readStr15(), "0123456789ABCDE");
}

TEST(ByteReader, LengthByteBeyondCapacityIsReadAsCapacity) {
  Bytes data(16, 'x');
  data[0] = 200;
  ByteReader r(data);
  EXPECT_EQ(r.readStr15(), std::string(15, 'x'));
}

TEST(ByteReader, Real48AndMonthArrayKeepEveryByte) {
  Bytes out;
  ByteWriter w(out);
  MonthArray a;
  for (int i = 0; i < 13; ++i) a[i] = Real48::fromDouble(-0.5 * i);
  a[0].bytes = {0, 0xDE, 0xAD, 0xBE, 0xEF, 0x01};  // a zero with junk fraction bytes
  w.writeMonthArray(a);
  ASSERT_EQ(out.size(), 78u);
  EXPECT_EQ(out[1], 0xDE);
  EXPECT_EQ(out[6 * 2], 0x81);  // -1.0 = 81 00 00 00 00 80
  EXPECT_EQ(out[6 * 2 + 5], 0x80);
  ByteReader r(out);
  EXPECT_EQ(r.readMonthArray(), a);
}

TEST(ByteReader, ShortReadThrowsWithOffsetAndKeepsPosition) {
  const Bytes data = {1, 2, 3, 4, 5};
  ByteReader r(data, "sample.PVO");
  r.skip(3);
  try {
    r.readI32();
    FAIL() << "expected ShortReadError";
  } catch (const ShortReadError& e) {
    EXPECT_EQ(e.offset(), 3u);
    EXPECT_EQ(e.path(), "sample.PVO");
    const std::string message = e.what();
    EXPECT_NE(message.find("sample.PVO"), std::string::npos) << message;
    EXPECT_NE(message.find("byte 3"), std::string::npos) << message;
  }
  EXPECT_EQ(r.offset(), 3u);
  EXPECT_EQ(r.readI16(), 0x0504);
  EXPECT_THROW(r.readU8(), ShortReadError);
  EXPECT_THROW(r.seek(6), ShortReadError);
  EXPECT_NO_THROW(r.seek(5));
}

TEST(ByteReader, EveryReadKindChecksBounds) {
  const Bytes data(5, 0);
  ByteReader r(data);
  EXPECT_THROW(r.readF64(), ShortReadError);
  EXPECT_THROW(r.readReal48(), ShortReadError);
  EXPECT_THROW(r.readMonthArray(), ShortReadError);
  EXPECT_THROW(r.readStr15(), ShortReadError);
  EXPECT_THROW(r.readBytes(6), ShortReadError);
  EXPECT_THROW(r.skip(6), ShortReadError);
  EXPECT_EQ(r.offset(), 0u);
}

}  // namespace
}  // namespace pvo::model

namespace pvo::model {
namespace {

TEST(Windows1252, ConvertsBothWays) {
  const std::string stored =
      "\x80\xB0"
      "C \xE9\x9D";
  const std::string shown =
      "\xE2\x82\xAC\xC2\xB0"
      "C \xC3\xA9\xC2\x9D";  // euro, degree, e-acute
  EXPECT_EQ(windows1252ToUtf8(stored), shown);
  EXPECT_EQ(utf8ToWindows1252(shown), stored);
  EXPECT_EQ(utf8ToWindows1252("\xE6\x97\xA5"), "?");  // not in the code page
  EXPECT_EQ(utf8ToWindows1252("a\xC3"), "a?");        // cut in the middle of a character
  EXPECT_EQ(utf8ToWindows1252("\xFF"
                              "b"),
            "?b");  // not UTF-8 at all
}

}  // namespace
}  // namespace pvo::model
