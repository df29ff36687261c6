/*
 * Checks the binary codec for plots. Each record's writer must produce a byte image built by hand
 * at fixed little-endian offsets, and its reader must rebuild the record from that image. The
 * whole plot block is then checked: plot count, plot records, each plot's curves with their X and
 * Y values, and its texts. Further tests cover round trips, refusal of truncated or damaged input
 * as FileError, and refusal of plots the format cannot hold as PlotFormatError. Image supplies the
 * expected bytes, and expectTableCoversRecord checks that each layout table tiles its record.
 */
#include "core/plot/plot_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/model/errors.h"
#include "core/plot/sample_plots.h"

namespace pvo::plot {
namespace {

using Bytes = std::vector<std::uint8_t>;
using model::ByteReader;
using model::ByteWriter;

/// A record laid out by hand: zero bytes with values put at their offsets.
class Image {
 public:
  // Starts all zero, so any field a test leaves unset must be written as zero. at() throws on an
  // offset past the record instead of growing the buffer.
  explicit Image(std::size_t size) : b_(size, 0) {}
  void u8(std::size_t at, std::uint8_t v) { b_.at(at) = v; }
  // The value goes through uint64 so that negatives sign-extend, and put keeps only the low two
  // bytes: -2 becomes FE FF and -32768 becomes 00 80.
  void i16(std::size_t at, std::int32_t v) { put(at, static_cast<std::uint64_t>(v), 2); }
  void i32(std::size_t at, std::int64_t v) { put(at, static_cast<std::uint64_t>(v), 4); }
  // Copies the double's bit pattern unchanged and writes it low byte first, like the integers.
  void f64(std::size_t at, double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    put(at, u, 8);
  }
  void bytes(std::size_t at, std::initializer_list<std::uint8_t> v) {
    for (const std::uint8_t x : v) b_.at(at++) = x;
  }
  // A length byte followed by the characters. The offsets in these tests show each string field's
  // full width, e.g. "Month" at 73 and "Solar" at 154 are 81 bytes apart.
  void str(std::size_t at, const std::string& s) {
    b_.at(at) = static_cast<std::uint8_t>(s.size());
    for (const char c : s) b_.at(++at) = static_cast<std::uint8_t>(c);
  }
  // Four 32-bit values in the order left, top, right, bottom, 16 bytes in all.
  void rect(std::size_t at, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t bottom) {
    i32(at, l), i32(at + 4, t), i32(at + 8, r), i32(at + 12, bottom);
  }
  const Bytes& data() const { return b_; }

 private:
  // Writes the n lowest bytes of v, least significant first.
  void put(std::size_t at, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b_.at(at + static_cast<std::size_t>(i)) = (v >> (8 * i)) & 0xFF;
  }
  Bytes b_;
};

// 80-bit patterns by hand: significand with its leading 1 in bit 63, then sign | exponent.
constexpr std::initializer_list<std::uint8_t> kExtOne = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
constexpr std::initializer_list<std::uint8_t> kExtMinusOne = {0, 0, 0,    0,    0,
                                                              0, 0, 0x80, 0xFF, 0xBF};
constexpr std::initializer_list<std::uint8_t> kExt1e20 = {0,    0,    0x62, 0xAC, 0xC5,
                                                          0xEB, 0x78, 0xAD, 0x41, 0x40};
constexpr std::initializer_list<std::uint8_t> kExtThree = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40};

// Each field must start exactly where the previous one ended, and the last must end at the record
// size. A gap, an overlap or a missing tail therefore fails, e.g. a 2-byte field at 0 forces the
// next one to 2.
template <class Table>
void expectTableCoversRecord(const Table& table, std::size_t size) {
  std::size_t next = 0;
  for (const auto& field : table) {
    SCOPED_TRACE(field.name);
    EXPECT_EQ(field.offset, next);
    next = field.offset + field.size;
  }
  EXPECT_EQ(next, size);
}

TEST(PlotCodec, FieldTablesCoverTheRecordsWithoutGaps) {
  expectTableCoversRecord(plotInfoRecLayout(), kPlotInfoRecSize);
  expectTableCoversRecord(plotTextRecLayout(), kPlotTextRecSize);
  expectTableCoversRecord(plotWInfoLayout(), kPlotWInfoSize);
}

// Every field gets a distinct value, so a swapped, shifted or mis-sized field changes the bytes.
TEST(PlotCodec, CurveRecordPlacesEveryFieldAtItsOffset) {
  PlotInfoRec c;
  // Four different bytes, so a wrong byte order is visible.
  c.XYDataSize = 0x01020304;
  c.XYData = {std::vector<double>{1, 2, 3}, std::vector<double>{4, 5, 6}};
  c.PlotType = PlotTypeInd::Bars;
  c.DoSpline = true;
  c.DoYScale = true;
  c.LogLinear = {false, true};
  c.GridLines = {true, false};
  c.MinV = {1.0, 1e20};
  c.MaxV = {-1.0, 3.0};
  c.FirstRun = 0x1112;
  c.LastRun = 0x1314;
  c.AxisVar = {0x0102, -2};
  c.MajorTicks = {5, 7};
  c.AxisName = {"Month", "Solar"};
  c.Extra = -3;
  c.PlotNo = 2;
  c.Form = {model::DecForm{model::DecStyle::FloatDecimal, 2},
            model::DecForm{model::DecStyle::NoShow, -1}};
  c.MinorTicks = {4, 9};
  c.LineNo = 3;
  c.SymbolNo = 15;
  c.ColorNo = 12;
  c.HotWire = true;
  c.ZeroLine = {0x2122, -32768};

  // NPts comes from the length of the XYData columns, not from a field of its own.
  Image e(kPlotInfoRecSize);
  e.i16(0, 3);  // NPts
  e.i32(2, 0x01020304);
  // The column pointers are stored as 1 when a column is present.
  e.i32(6, 1), e.i32(10, 1);  // both columns set
  e.u8(14, 3);                // Bars
  e.u8(15, 1), e.u8(16, 1);
  e.u8(17, 0), e.u8(18, 1);  // LogLinear
  e.u8(19, 1), e.u8(20, 0);  // GridLines
  // The axis limits MinV[X], MinV[Y], MaxV[X] and MaxV[Y] occupy ten bytes each at 21, 31, 41 and
  // 51.
  e.bytes(21, kExtOne), e.bytes(31, kExt1e20);
  e.bytes(41, kExtMinusOne), e.bytes(51, kExtThree);
  e.i16(61, 0x1112), e.i16(63, 0x1314);
  e.i16(65, 0x0102), e.i16(67, -2);
  e.i16(69, 5), e.i16(71, 7);
  e.str(73, "Month"), e.str(154, "Solar");
  e.i16(235, -3), e.i16(237, 2);
  // Each Form is a style byte followed by a 16-bit digit count.
  e.u8(239, 0), e.i16(240, 2);   // E, 2 digits
  e.u8(242, 2), e.i16(243, -1);  // no show
  e.i16(245, 4), e.i16(247, 9);
  // The link to the next curve is 1 here because curveLinks is called with true.
  e.i32(249, 1);  // next
  e.i16(253, 3), e.i16(255, 15), e.i16(257, 12);
  e.u8(259, 1);
  e.i16(260, 0x2122), e.i16(262, -32768);

  Bytes out;
  ByteWriter w(out);
  writePlotInfoRec(w, c, curveLinks(c, true));
  EXPECT_EQ(out, e.data());

  ByteReader in(e.data());
  PlotInfoRec back;
  CurveLinks links;
  readPlotInfoRec(in, back, links);
  // The reader must consume exactly one record and nothing of the data behind it.
  EXPECT_EQ(in.offset(), kPlotInfoRecSize);
  EXPECT_EQ(links.NPts, 3);
  EXPECT_TRUE(links.next);
  // XYData is not stored in the record, so it is copied over before the whole records are
  // compared.
  back.XYData = c.XYData;  // the data follow the record
  EXPECT_EQ(back, c);
}

// The text record is 148 bytes: an 81-byte string, two rectangles, two pointer fields, six 16-bit
// numbers, three bytes, the next pointer, three 16-bit extras and two Boolean bytes.
TEST(PlotCodec, TextRecordPlacesEveryFieldAtItsOffset) {
  PlotTextRec t;
  t.theText = "Annual energy kWh";
  t.theRect = {200, 150, 999, 999};
  t.myCopyRect = {-1, 2, -3, 4};
  t.HF = true;
  t.LegendPlotNo = 2;
  t.ColorNo = 9;
  t.SizeNo = 16;
  t.FontNo = 4;
  t.LeftJ = -7;
  t.StyleNo = 5;
  t.Opaque = true;
  t.Box = true;
  t.Orientation = OrientationType::Vert;
  t.Extra1 = 0x0A0B;
  t.Extra2 = -2;
  t.Extra3 = 300;
  t.ExtraB2 = true;

  Image e(kPlotTextRecSize);
  e.str(0, "Annual energy kWh");
  e.rect(81, 200, 150, 999, 999);
  e.rect(97, -1, 2, -3, 4);
  e.i32(113, 1), e.i32(117, 0);  // HF set, CopyHF nil
  e.i16(121, 2), e.i16(123, 9), e.i16(125, 16), e.i16(127, 4), e.i16(129, -7), e.i16(131, 5);
  e.u8(133, 1), e.u8(134, 1), e.u8(135, 1);
  e.i32(136, 0);  // next: texts are not chained
  e.i16(140, 0x0A0B), e.i16(142, -2), e.i16(144, 300);
  e.u8(146, 0), e.u8(147, 1);

  Bytes out;
  ByteWriter w(out);
  writePlotTextRec(w, t);
  EXPECT_EQ(out, e.data());

  ByteReader in(e.data());
  PlotTextRec back;
  TextLinks links;
  readPlotTextRec(in, back, links);
  EXPECT_EQ(back, t);
}

// The plot record is 941 bytes, with every scalar field checked at its own offset.
TEST(PlotCodec, PlotRecordPlacesEveryFieldAtItsOffset) {
  TPlotWInfo p;
  Image e(kPlotWInfoSize);
  // Every number is its own offset plus a constant, so a field read or written at the wrong
  // place shows up as a wrong value.
  const auto v = [](std::size_t offset) { return static_cast<std::int32_t>(70000 + offset); };
  // Sets the field and the image together, so the two cannot drift apart.
  const auto setI32 = [&](std::int32_t& field, std::size_t at) {
    field = v(at);
    e.i32(at, v(at));
  };
  const auto setRect = [&](Rect& field, std::size_t at) {
    // The four corners differ in sign and by one, so swapped corners show as wrong values.
    field = {v(at), -v(at), v(at) + 1, -v(at) - 1};
    e.rect(at, v(at), -v(at), v(at) + 1, -v(at) - 1);
  };
  // ClipRgn is a pointer field, stored as 1 when set.
  p.ClipRgn = true, e.i32(0, 1);
  setI32(p.originalR2, 4);
  setRect(p.oldRect, 8);
  setI32(p.H0, 24), setI32(p.HMax, 28), setI32(p.V0, 32), setI32(p.VMax, 36);
  setRect(p.PlotMinMax, 40);
  p.MPt = {-5, 6}, e.i32(56, -5), e.i32(60, 6);
  p.ButtonDown = true, e.u8(64, 1);
  p.Selection = SelectionType::XAxis, e.u8(65, 3);
  p.SelectedText = true, e.i32(66, 1);
  setRect(p.ReSizeRect, 70);
  setRect(p.XAxisRect, 86), setRect(p.Y1AxisRect, 102), setRect(p.Y2AxisRect, 118);
  setRect(p.PlotRect, 134);
  setI32(p.HoldH0, 150), setI32(p.HoldHMax, 154), setI32(p.HoldV0, 158), setI32(p.HoldVMax, 162);
  setI32(p.BorderColorNo, 166);
  p.BorderPenThick = true, e.u8(170, 1);
  setI32(p.TickWidth, 171), setI32(p.MajorTickSize, 175), setI32(p.MinorTickSize, 179);
  setI32(p.YScale, 183);
  setRect(p.PlotClipRect, 187);
  setI32(p.LineNo, 203), setI32(p.SymbolNo, 207), setI32(p.ColorNo, 211);
  setI32(p.ZeroLine[0], 215), setI32(p.ZeroLine[1], 219);
  // Four pointer fields at 223, 227, 231 and 235. Only the set ones, the second and fourth, are
  // written as 1.
  p.AxisHF = {false, true, false, true}, e.i32(227, 1), e.i32(235, 1);
  for (std::size_t i = 0; i < 4; ++i) {
    setI32(p.AxisColorNo[i], 239 + 4 * i);
    setI32(p.AxisStyleNo[i], 255 + 4 * i);
    setI32(p.AxisFontNo[i], 271 + 4 * i);
    // AxisSizeNo sits at 522, away from the other three per-axis arrays at 239, 255 and 271.
    setI32(p.AxisSizeNo[i], 522 + 4 * i);
  }
  setI32(p.MaxYAxisWidth, 287), setI32(p.SelectedTextNo, 291);
  setRect(p.oldPlotClipRect, 295), setRect(p.PlotTextRect, 311);
  p.LastClickPt = {7, -8}, e.i32(327, 7), e.i32(331, -8);
  setI32(p.GridLineWidth, 335), setI32(p.GridLineColorNo, 339);
  p.processedY2Scale = true, e.u8(343, 1);
  p.AxisLabel = {"X label", "Y label"}, e.str(344, "X label"), e.str(425, "Y label");
  setI32(p.oldRight, 506), setI32(p.oldBottom, 510), setI32(p.CenterX, 514);
  setI32(p.TopMargin, 518);
  // The written PlotText pointer follows whether the plot has texts, so one default text is added
  // to make it 1.
  e.i32(538, 1);  // PlotText: the plot has a text
  p.PlotText.emplace_back();
  p.doSpline = true, e.u8(542, 1);
  setI32(p.PlotType, 543);
  e.i32(547, 1);  // FirstPlotInfo: the plot has a curve
  p.Curves.emplace_back();
  setI32(p.PlotNo, 551);
  // A title of 255 characters fills 555..810, leaving ExtraI to start at 811.
  p.Title = std::string(255, 'T'), e.str(555, std::string(255, 'T'));
  for (std::size_t i = 0; i < 10; ++i) {
    setI32(p.ExtraI[i], 811 + 4 * i);
    p.ExtraB[i] = i % 3 == 0, e.u8(851 + i, i % 3 == 0);
    // ExtraI ends at 851, ExtraB at 861 and ExtraR at 941, the full record size.
    p.ExtraR[i] = -0.5 * static_cast<double>(i), e.f64(861 + 8 * i, -0.5 * static_cast<double>(i));
  }

  Bytes out;
  ByteWriter w(out);
  // Both links are derived from whether the containers are empty, as writePlotBlock needs them to
  // be.
  writePlotWInfo(w, p, PlotLinks{!p.PlotText.empty(), !p.Curves.empty()});
  EXPECT_EQ(out, e.data());

  ByteReader in(e.data());
  TPlotWInfo back;
  PlotLinks links;
  readPlotWInfo(in, back, links);
  EXPECT_TRUE(links.PlotText);
  EXPECT_TRUE(links.FirstPlotInfo);
  // Curves and texts follow the record in a block, so they are copied before comparing.
  back.Curves = p.Curves;  // what follows the record
  back.PlotText = p.PlotText;
  EXPECT_EQ(back, p);
}

// Reading treats any non-zero pointer, even a negative one, as set, and any non-zero Boolean byte
// as true. Writing stores each such value as exactly 1. The next pointer read as set is still
// written as 0, as the expected image shows.
TEST(PlotCodec, StoredAddressesReadAsSetAndAreWrittenAsOne) {
  // A file from a run that stored real addresses: any non-zero pointer is "set".
  Image e(kPlotTextRecSize);
  e.i32(113, 0x0234ABCD);  // HF
  e.i32(117, -16);         // CopyHF
  e.i32(136, 0x00400000);  // next
  e.u8(133, 0x7F);         // a Boolean byte other than 1
  ByteReader in(e.data());
  PlotTextRec t;
  TextLinks links;
  readPlotTextRec(in, t, links);
  EXPECT_TRUE(t.HF);
  EXPECT_TRUE(t.CopyHF);
  EXPECT_TRUE(t.Opaque);
  EXPECT_TRUE(links.next);

  Bytes out;
  ByteWriter w(out);
  writePlotTextRec(w, t);
  Image expected(kPlotTextRecSize);
  expected.i32(113, 1), expected.i32(117, 1), expected.u8(133, 1);
  EXPECT_EQ(out, expected.data());
}

// ---- the plot block ---------------------------------------------------------------------------

Bytes encodeBlock(const std::vector<TPlotWInfo>& plots) {
  Bytes out;
  ByteWriter w(out);
  writePlotBlock(w, plots);
  return out;
}

std::int32_t i32At(const Bytes& b, std::size_t at) {
  std::uint32_t u = 0;
  // Assembles the four bytes from the highest down, so the first byte is least significant.
  for (int i = 3; i >= 0; --i) u = (u << 8) | b.at(at + static_cast<std::size_t>(i));
  return static_cast<std::int32_t>(u);
}

// Plot 1 has a text but no curve, so only its record is stored and its text is lost on reading.
// Plot 2's two curves and one text follow both plot records.
TEST(PlotBlock, LaysOutPlotsCurvesDataAndTexts) {
  std::vector<TPlotWInfo> plots(2);
  plots[0].Title = "Plot 1";
  plots[0].PlotText.push_back(testdata::sampleText("lost", 1, 2, OrientationType::Horiz, 0, 12));
  plots[1].Title = "Plot 2";
  PlotInfoRec a;
  a.XYData = {std::vector<double>{1, 2}, std::vector<double>{-3, 4.5}};
  PlotInfoRec b;
  b.XYData = {std::vector<double>{7}, std::vector<double>{8}};
  plots[1].Curves = {a, b};
  plots[1].PlotText.push_back(testdata::sampleText("kept", 1, 2, OrientationType::Horiz, 0, 12));

  const Bytes block = encodeBlock(plots);
  // Plot 1 has no curve: its record alone, its text is not stored.
  const std::size_t plot2 = 4 + 941;
  const std::size_t curves = plot2 + 941;
  const std::size_t curveA = curves + 4;
  // Each curve record is 264 bytes, followed by its X and then its Y doubles: curve a with 2
  // points adds 32 bytes, curve b with 1 point adds 16.
  const std::size_t curveB = curveA + 264 + 2 * 2 * 8;
  const std::size_t texts = curveB + 264 + 2 * 8;
  ASSERT_EQ(block.size(), texts + 4 + 148);
  EXPECT_EQ(i32At(block, 0), 2);
  EXPECT_EQ(i32At(block, 4 + 538), 1);       // plot 1 PlotText set ...
  EXPECT_EQ(i32At(block, 4 + 547), 0);       // ... but no curve, so nothing follows
  EXPECT_EQ(i32At(block, plot2 + 547), 1);   // plot 2 FirstPlotInfo
  EXPECT_EQ(i32At(block, curves), 2);        // two curves
  EXPECT_EQ(block[curveA], 2);               // NPts of curve a
  EXPECT_EQ(i32At(block, curveA + 249), 1);  // next: curve b follows
  EXPECT_EQ(i32At(block, curveB + 249), 0);  // the last curve
  EXPECT_EQ(i32At(block, curveA + 6), 1);    // XYData[1]
  EXPECT_EQ(i32At(block, curveA + 10), 1);   // XYData[2]
  double y2 = 0;
  // The X values 1 and 2 come before the Y values -3 and 4.5, so the fourth double is 4.5.
  std::memcpy(&y2, &block[curveA + 264 + 3 * 8], 8);  // X values first, then Y values
  EXPECT_EQ(y2, 4.5);
  EXPECT_EQ(i32At(block, texts), 1);
  // The first character after the text's length byte.
  EXPECT_EQ(block[texts + 4 + 1], 'k');

  ByteReader in(block);
  const std::vector<TPlotWInfo> back = readPlotBlock(in);
  EXPECT_EQ(in.offset(), block.size());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_TRUE(back[0].PlotText.empty());
  EXPECT_EQ(back[1], plots[1]);
}

TEST(PlotBlock, SamplePlotsRoundTrip) {
  const auto plots = testdata::twoSamplePlots();
  const Bytes block = encodeBlock(plots);
  ByteReader in(block);
  EXPECT_EQ(readPlotBlock(in), plots);
  // An empty block is only the zero plot count.
  EXPECT_EQ(encodeBlock({}), (Bytes{0, 0, 0, 0}));
}

TEST(PlotBlock, EveryCutIsRefusedWithAFileError) {
  const Bytes block = encodeBlock(testdata::twoSamplePlots());
  // Every prefix shorter than the whole block, including the empty one, must be refused. None may
  // read past its end or be accepted.
  for (std::size_t length = 0; length < block.size(); ++length) {
    const Bytes cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
    ByteReader in(cut, "CUT.PVO");
    EXPECT_THROW(readPlotBlock(in), pvo::FileError) << length;
  }
}

// Each case overwrites bytes of a valid one-plot, one-curve block and expects a FileError whose
// message contains the given words.
TEST(PlotBlock, DamagedCountsAndValuesAreRefused) {
  std::vector<TPlotWInfo> one(1);
  PlotInfoRec curve;
  curve.XYData = {std::vector<double>{1}, std::vector<double>{2}};
  one[0].Curves = {curve};
  const Bytes good = encodeBlock(one);
  const std::size_t curves = 4 + 941;
  const std::size_t curveRec = curves + 4;
  // A single point adds 16 bytes of data after the curve record, so the text count starts there.
  const std::size_t texts = curveRec + 264 + 16;
  struct Case {
    const char* what;
    std::size_t at;
    Bytes bytes;
    const char* message;
  };
  const Case cases[] = {
      {"negative plot count", 0, {0xFF, 0xFF, 0xFF, 0xFF}, "byte 0: the number of plots is -1"},
      {"no curves behind a set pointer", curves, {0, 0, 0, 0}, "first-curve pointer set but 0"},
      {"negative curve count", curves, {0xFE, 0xFF, 0xFF, 0xFF}, "but -2 curves"},
      {"negative point count", curveRec, {0xFF, 0xFF}, "curve 1 of 1 has -1 points"},
      {"more points than data", curveRec, {0x10, 0}, "unexpected end of data"},
      {"NaN axis minimum", curveRec + 21, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}, "not a number"},
      {"axis maximum beyond a double",
       curveRec + 41,
       {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F},
       "beyond the range"},
      {"negative text count", texts, {0xFF, 0xFF, 0xFF, 0xFF}, "has -1 texts"},
      {"text count beyond the data", texts, {1, 0, 0, 0}, "unexpected end of data"},
      {"huge plot count", 0, {0xFF, 0xFF, 0xFF, 0x7F}, "unexpected end of data"},
  };
  // std::copy overwrites in place, so the block's length stays that of the valid one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = good;
    std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(c.at));
    ByteReader in(b);
    try {
      readPlotBlock(in);
      ADD_FAILURE() << "accepted";
    } catch (const pvo::FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The writer refuses curves the format cannot store. Its message names the plot and curve by
// 1-based position and count, as in "plot 2 of 2, curve 1 of 1".
TEST(PlotBlock, PlotsTheFileCannotHoldAreRefused) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
    double minX;
    const char* message;
  };
  // NPts is a 16-bit field, so 32768 points are refused while 32767 are written and read back
  // below.
  const Case cases[] = {
      {"columns of different lengths", {1, 2}, {1}, 0, "the X column has 2 values, the Y column 1"},
      {"too many points", std::vector<double>(32768, 1.0), std::vector<double>(32768, 2.0), 0,
       "32768 points, more than the 32767"},
      {"NaN axis minimum", {1}, {1}, NAN, "NaN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TPlotWInfo> plots = testdata::twoSamplePlots();
    PlotInfoRec& curve = plots[1].Curves[0];
    curve.XYData = {c.x, c.y};
    curve.MinV[kX] = c.minX;
    try {
      encodeBlock(plots);
      ADD_FAILURE() << "written";
    } catch (const PlotFormatError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.find("plot 2 of 2, curve 1 of 1: "), 0u) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
  // The largest curve the file can hold is written.
  std::vector<TPlotWInfo> plots(1);
  PlotInfoRec big;
  big.XYData = {std::vector<double>(32767, 1.0), std::vector<double>(32767, 2.0)};
  plots[0].Curves = {big};
  const Bytes block = encodeBlock(plots);
  ByteReader in(block);
  EXPECT_EQ(readPlotBlock(in), plots);
}

}  // namespace
}  // namespace pvo::plot
