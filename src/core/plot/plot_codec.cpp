/*
 * Converts plots to and from a fixed binary layout. Each record type has a table of fields giving
 * codec, target and byte offset, which writeRecord and readRecord walk. Fields marked as links
 * live in separate link structs: their values are derived on write (point count, pointer-set
 * flags) and read back for the block reader to act on. writePlotBlock and readPlotBlock frame the
 * records: an i32 plot count, then for each plot its window record and, only when it has curves,
 * an i32 curve count, each curve record followed by its X and then its Y values as f64, then an
 * i32 text count and the text records. Write failures throw PlotFormatError naming plot and curve;
 * read failures throw FileError with the byte offset.
 */
#include "core/plot/plot_codec.h"

#include <string>
#include <utility>

#include "core/model/errors.h"
#include "core/model/extended80.h"

namespace pvo::plot {
namespace {

using model::ByteReader;
using model::ByteWriter;
using namespace model::field;  // codecs

// ---- codecs of the plot records' compound values --------------------------------------------

struct RectCodec {
  using Value = Rect;
  // Four i32 values: Left, Top, Right, Bottom, in that order.
  static constexpr std::size_t kSize = 16;
  static constexpr const char* kType = "rect";
  static void write(ByteWriter& out, const Rect& r) {
    out.writeI32(r.Left);
    out.writeI32(r.Top);
    out.writeI32(r.Right);
    out.writeI32(r.Bottom);
  }
  static Rect read(ByteReader& in) {
    Rect r;
    r.Left = in.readI32();
    r.Top = in.readI32();
    r.Right = in.readI32();
    r.Bottom = in.readI32();
    return r;
  }
};

struct PointCodec {
  using Value = Point;
  // Two i32 values, X then Y.
  static constexpr std::size_t kSize = 8;
  static constexpr const char* kType = "point";
  static void write(ByteWriter& out, const Point& p) {
    out.writeI32(p.X);
    out.writeI32(p.Y);
  }
  static Point read(ByteReader& in) {
    Point p;
    p.X = in.readI32();
    p.Y = in.readI32();
    return p;
  }
};

/// A number format: style byte (0 E, 1 F, 2 no show, 3 auto; other bytes kept), i16 digits.
struct DecFormCodec {
  using Value = model::DecForm;
  // One style byte followed by an i16.
  static constexpr std::size_t kSize = 3;
  static constexpr const char* kType = "decform";
  static void write(ByteWriter& out, const model::DecForm& f) {
    out.writeU8(static_cast<std::uint8_t>(f.Style));
    out.writeI16(f.Digits);
  }
  static model::DecForm read(ByteReader& in) {
    model::DecForm f;
    f.Style = static_cast<model::DecStyle>(in.readU8());
    f.Digits = in.readI16();
    return f;
  }
};

using Str80 = Str<kAxisNameCapacity>;
// Str80 serves both the axis names and the plot texts, so the two capacities must agree. By the
// layout offsets each such string takes 81 bytes: AxisName at 73 holds two and ends at 235.
static_assert(kAxisNameCapacity == 80 && kPlotTextCapacity == 80, "80-character strings");

// ---- layouts --------------------------------------------------------------------------------

using CurveRow = Layout<PlotInfoRec, CurveLinks>;
// Offsets are bytes from the record start, packed: the two 4-byte pointers at 6 end at 14, where
// the PlotType byte sits, and each Ext80 takes 10 bytes (MinV at 21, MaxV at 41). NPts, XYData and
// next are links: curveLinks computes them on write, and readPlotBlock uses NPts to size the value
// columns that follow the record.
constexpr std::array kPlotInfoRecLayout = {
    CurveRow::link<I16, &CurveLinks::NPts>("NPts", 0),
    CurveRow::member<I32, &PlotInfoRec::XYDataSize>("XYDataSize", 2, "bytes"),
    CurveRow::link<Array<Pointer, 2>, &CurveLinks::XYData>("XYData", 6),
    CurveRow::member<Byte<PlotTypeInd>, &PlotInfoRec::PlotType>("PlotType", 14),
    CurveRow::member<Bool, &PlotInfoRec::DoSpline>("DoSpline", 15),
    CurveRow::member<Bool, &PlotInfoRec::DoYScale>("DoYScale", 16),
    CurveRow::member<Array<Bool, 2>, &PlotInfoRec::LogLinear>("LogLinear", 17),
    CurveRow::member<Array<Bool, 2>, &PlotInfoRec::GridLines>("GridLines", 19),
    CurveRow::member<Array<Ext80, 2>, &PlotInfoRec::MinV>("MinV", 21, "axis unit"),
    CurveRow::member<Array<Ext80, 2>, &PlotInfoRec::MaxV>("MaxV", 41, "axis unit"),
    CurveRow::member<I16, &PlotInfoRec::FirstRun>("FirstRun", 61),
    CurveRow::member<I16, &PlotInfoRec::LastRun>("LastRun", 63),
    CurveRow::member<Array<I16, 2>, &PlotInfoRec::AxisVar>("AxisVar", 65),
    CurveRow::member<Array<I16, 2>, &PlotInfoRec::MajorTicks>("MajorTicks", 69),
    CurveRow::member<Array<Str80, 2>, &PlotInfoRec::AxisName>("AxisName", 73),
    CurveRow::member<I16, &PlotInfoRec::Extra>("Extra", 235),
    CurveRow::member<I16, &PlotInfoRec::PlotNo>("PlotNo", 237),
    CurveRow::member<Array<DecFormCodec, 2>, &PlotInfoRec::Form>("Form", 239),
    CurveRow::member<Array<I16, 2>, &PlotInfoRec::MinorTicks>("MinorTicks", 245),
    CurveRow::link<Pointer, &CurveLinks::next>("next", 249),
    CurveRow::member<I16, &PlotInfoRec::LineNo>("LineNo", 253),
    CurveRow::member<I16, &PlotInfoRec::SymbolNo>("SymbolNo", 255),
    CurveRow::member<I16, &PlotInfoRec::ColorNo>("ColorNo", 257),
    CurveRow::member<Bool, &PlotInfoRec::HotWire>("HotWire", 259),
    CurveRow::member<Array<I16, 2>, &PlotInfoRec::ZeroLine>("ZeroLine", 260),
};

using TextRow = Layout<PlotTextRec, TextLinks>;
// HF and CopyHF are stored as plain pointer members of the text, not as links. next is a link, and
// on write it always comes from a default TextLinks: the block's text count, not next, tells the
// reader how many texts follow.
constexpr std::array kPlotTextRecLayout = {
    TextRow::member<Str80, &PlotTextRec::theText>("theText", 0),
    TextRow::member<RectCodec, &PlotTextRec::theRect>("theRect", 81, "px"),
    TextRow::member<RectCodec, &PlotTextRec::myCopyRect>("myCopyRect", 97, "px"),
    TextRow::member<Pointer, &PlotTextRec::HF>("HF", 113),
    TextRow::member<Pointer, &PlotTextRec::CopyHF>("CopyHF", 117),
    TextRow::member<I16, &PlotTextRec::LegendPlotNo>("LegendPlotNo", 121),
    TextRow::member<I16, &PlotTextRec::ColorNo>("ColorNo", 123),
    TextRow::member<I16, &PlotTextRec::SizeNo>("SizeNo", 125, "px"),
    TextRow::member<I16, &PlotTextRec::FontNo>("FontNo", 127),
    TextRow::member<I16, &PlotTextRec::LeftJ>("LeftJ", 129),
    TextRow::member<I16, &PlotTextRec::StyleNo>("StyleNo", 131),
    TextRow::member<Bool, &PlotTextRec::Opaque>("Opaque", 133),
    TextRow::member<Bool, &PlotTextRec::Box>("Box", 134),
    TextRow::member<Byte<OrientationType>, &PlotTextRec::Orientation>("Orientation", 135),
    TextRow::link<Pointer, &TextLinks::next>("next", 136),
    TextRow::member<I16, &PlotTextRec::Extra1>("Extra1", 140),
    TextRow::member<I16, &PlotTextRec::Extra2>("Extra2", 142),
    TextRow::member<I16, &PlotTextRec::Extra3>("Extra3", 144),
    TextRow::member<Bool, &PlotTextRec::ExtraB1>("ExtraB1", 146),
    TextRow::member<Bool, &PlotTextRec::ExtraB2>("ExtraB2", 147),
};

using PlotRow = Layout<TPlotWInfo, PlotLinks>;
// PlotText and FirstPlotInfo are the links: on write they record whether the plot has texts and
// whether it has curves, and on read FirstPlotInfo alone decides whether a curve section follows
// the record. By the offsets, the title takes 256 bytes (555 to 811).
constexpr std::array kPlotWInfoLayout = {
    PlotRow::member<Pointer, &TPlotWInfo::ClipRgn>("ClipRgn", 0),
    PlotRow::member<I32, &TPlotWInfo::originalR2>("originalR2", 4),
    PlotRow::member<RectCodec, &TPlotWInfo::oldRect>("oldRect", 8, "px"),
    PlotRow::member<I32, &TPlotWInfo::H0>("H0", 24, "px"),
    PlotRow::member<I32, &TPlotWInfo::HMax>("HMax", 28, "px"),
    PlotRow::member<I32, &TPlotWInfo::V0>("V0", 32, "px"),
    PlotRow::member<I32, &TPlotWInfo::VMax>("VMax", 36, "px"),
    PlotRow::member<RectCodec, &TPlotWInfo::PlotMinMax>("PlotMinMax", 40, "px"),
    PlotRow::member<PointCodec, &TPlotWInfo::MPt>("MPt", 56, "px"),
    PlotRow::member<Bool, &TPlotWInfo::ButtonDown>("ButtonDown", 64),
    PlotRow::member<Byte<SelectionType>, &TPlotWInfo::Selection>("Selection", 65),
    PlotRow::member<Pointer, &TPlotWInfo::SelectedText>("SelectedText", 66),
    PlotRow::member<RectCodec, &TPlotWInfo::ReSizeRect>("ReSizeRect", 70, "px"),
    PlotRow::member<RectCodec, &TPlotWInfo::XAxisRect>("XAxisRect", 86, "px"),
    PlotRow::member<RectCodec, &TPlotWInfo::Y1AxisRect>("Y1AxisRect", 102, "px"),
    PlotRow::member<RectCodec, &TPlotWInfo::Y2AxisRect>("Y2AxisRect", 118, "px"),
    PlotRow::member<RectCodec, &TPlotWInfo::PlotRect>("PlotRect", 134, "px"),
    PlotRow::member<I32, &TPlotWInfo::HoldH0>("HoldH0", 150, "px"),
    PlotRow::member<I32, &TPlotWInfo::HoldHMax>("HoldHMax", 154, "px"),
    PlotRow::member<I32, &TPlotWInfo::HoldV0>("HoldV0", 158, "px"),
    PlotRow::member<I32, &TPlotWInfo::HoldVMax>("HoldVMax", 162, "px"),
    PlotRow::member<I32, &TPlotWInfo::BorderColorNo>("BorderColorNo", 166),
    PlotRow::member<Bool, &TPlotWInfo::BorderPenThick>("BorderPenThick", 170),
    PlotRow::member<I32, &TPlotWInfo::TickWidth>("TickWidth", 171, "px"),
    PlotRow::member<I32, &TPlotWInfo::MajorTickSize>("MajorTickSize", 175, "px"),
    PlotRow::member<I32, &TPlotWInfo::MinorTickSize>("MinorTickSize", 179, "px"),
    PlotRow::member<I32, &TPlotWInfo::YScale>("YScale", 183),
    PlotRow::member<RectCodec, &TPlotWInfo::PlotClipRect>("PlotClipRect", 187, "px"),
    PlotRow::member<I32, &TPlotWInfo::LineNo>("LineNo", 203),
    PlotRow::member<I32, &TPlotWInfo::SymbolNo>("SymbolNo", 207),
    PlotRow::member<I32, &TPlotWInfo::ColorNo>("ColorNo", 211),
    PlotRow::member<Array<I32, 2>, &TPlotWInfo::ZeroLine>("ZeroLine", 215),
    PlotRow::member<Array<Pointer, 4>, &TPlotWInfo::AxisHF>("AxisHF", 223),
    PlotRow::member<Array<I32, 4>, &TPlotWInfo::AxisColorNo>("AxisColorNo", 239),
    PlotRow::member<Array<I32, 4>, &TPlotWInfo::AxisStyleNo>("AxisStyleNo", 255),
    PlotRow::member<Array<I32, 4>, &TPlotWInfo::AxisFontNo>("AxisFontNo", 271),
    PlotRow::member<I32, &TPlotWInfo::MaxYAxisWidth>("MaxYAxisWidth", 287, "px"),
    PlotRow::member<I32, &TPlotWInfo::SelectedTextNo>("SelectedTextNo", 291),
    PlotRow::member<RectCodec, &TPlotWInfo::oldPlotClipRect>("oldPlotClipRect", 295, "px"),
    PlotRow::member<RectCodec, &TPlotWInfo::PlotTextRect>("PlotTextRect", 311, "px"),
    PlotRow::member<PointCodec, &TPlotWInfo::LastClickPt>("LastClickPt", 327, "px"),
    PlotRow::member<I32, &TPlotWInfo::GridLineWidth>("GridLineWidth", 335, "px"),
    PlotRow::member<I32, &TPlotWInfo::GridLineColorNo>("GridLineColorNo", 339),
    PlotRow::member<Bool, &TPlotWInfo::processedY2Scale>("processedY2Scale", 343),
    PlotRow::member<Array<Str80, 2>, &TPlotWInfo::AxisLabel>("AxisLabel", 344),
    PlotRow::member<I32, &TPlotWInfo::oldRight>("oldRight", 506, "px"),
    PlotRow::member<I32, &TPlotWInfo::oldBottom>("oldBottom", 510, "px"),
    PlotRow::member<I32, &TPlotWInfo::CenterX>("CenterX", 514, "px"),
    PlotRow::member<I32, &TPlotWInfo::TopMargin>("TopMargin", 518, "px"),
    PlotRow::member<Array<I32, 4>, &TPlotWInfo::AxisSizeNo>("AxisSizeNo", 522, "px"),
    PlotRow::link<Pointer, &PlotLinks::PlotText>("PlotText", 538),
    PlotRow::member<Bool, &TPlotWInfo::doSpline>("doSpline", 542),
    PlotRow::member<I32, &TPlotWInfo::PlotType>("PlotType", 543),
    PlotRow::link<Pointer, &PlotLinks::FirstPlotInfo>("FirstPlotInfo", 547),
    PlotRow::member<I32, &TPlotWInfo::PlotNo>("PlotNo", 551),
    PlotRow::member<Str<kPlotTitleCapacity>, &TPlotWInfo::Title>("Title", 555),
    PlotRow::member<Array<I32, 10>, &TPlotWInfo::ExtraI>("ExtraI", 811),
    PlotRow::member<Array<Bool, 10>, &TPlotWInfo::ExtraB>("ExtraB", 851),
    PlotRow::member<Array<F64, 10>, &TPlotWInfo::ExtraR>("ExtraR", 861),
};

// Callers take the offset before reading the bad value, so the message points at its first byte,
// as in "name: byte 4: ..."; the source prefix is left out when the reader has no source name.
[[noreturn]] void refuse(const ByteReader& in, std::size_t at, const std::string& problem) {
  std::string message = in.source().empty() ? std::string() : in.source() + ": ";
  message += "byte " + std::to_string(at) + ": " + problem;
  throw pvo::FileError(in.source(), message);
}

// One-based position: ordinal(0, 3) is "1 of 3".
std::string ordinal(std::size_t i, std::size_t n) {
  return std::to_string(i + 1) + " of " + std::to_string(n);
}

}  // namespace

// These are the same tables the codec uses, exposed read-only, so any list of fields drawn from
// them matches the bytes written.
std::span<const PlotInfoRecField> plotInfoRecLayout() {
  return kPlotInfoRecLayout;
}
std::span<const PlotTextRecField> plotTextRecLayout() {
  return kPlotTextRecLayout;
}
std::span<const PlotWInfoField> plotWInfoLayout() {
  return kPlotWInfoLayout;
}

// Both columns share one stored count, so they must be the same length, and the count must not
// exceed kMaxCurvePoints before it is narrowed to the i16 NPts. Either failure throws before any
// byte of the curve record is written.
CurveLinks curveLinks(const PlotInfoRec& curve, bool hasNext) {
  const std::size_t n = curve.XYData[kX].size();
  if (curve.XYData[kY].size() != n) {
    throw PlotFormatError("the X column has " + std::to_string(n) + " values, the Y column " +
                          std::to_string(curve.XYData[kY].size()));
  }
  if (n > kMaxCurvePoints) {
    throw PlotFormatError(std::to_string(n) + " points, more than the " +
                          std::to_string(kMaxCurvePoints) + " a curve can hold");
  }
  CurveLinks links;
  links.NPts = static_cast<std::int16_t>(n);
  links.XYData = {true, true};  // a curve always owns its two columns
  links.next = hasNext;
  return links;
}

void writePlotInfoRec(ByteWriter& out, const PlotInfoRec& curve, const CurveLinks& links) {
  writeRecord(out, kPlotInfoRecLayout, curve, links, kPlotInfoRecSize);
}

void readPlotInfoRec(ByteReader& in, PlotInfoRec& curve, CurveLinks& links) {
  readRecord(in, kPlotInfoRecLayout, curve, links, kPlotInfoRecSize);
}

void writePlotTextRec(ByteWriter& out, const PlotTextRec& text) {
  writeRecord(out, kPlotTextRecLayout, text, TextLinks{}, kPlotTextRecSize);
}

void readPlotTextRec(ByteReader& in, PlotTextRec& text, TextLinks& links) {
  readRecord(in, kPlotTextRecLayout, text, links, kPlotTextRecSize);
}

void writePlotWInfo(ByteWriter& out, const TPlotWInfo& plot, const PlotLinks& links) {
  writeRecord(out, kPlotWInfoLayout, plot, links, kPlotWInfoSize);
}

void readPlotWInfo(ByteReader& in, TPlotWInfo& plot, PlotLinks& links) {
  readRecord(in, kPlotWInfoLayout, plot, links, kPlotWInfoSize);
}

// Example: one plot with two 3-point curves and one text writes the plot count, the window record
// and the i32 2, then each curve record followed by 48 bytes of values (3 X and 3 Y f64), then the
// i32 1 and the text record.
void writePlotBlock(ByteWriter& out, const std::vector<TPlotWInfo>& plots) {
  out.writeI32(static_cast<std::int32_t>(plots.size()));
  for (std::size_t p = 0; p < plots.size(); ++p) {
    const TPlotWInfo& plot = plots[p];
    writePlotWInfo(out, plot, PlotLinks{!plot.PlotText.empty(), !plot.Curves.empty()});
    // A plot without curves ends after its record, so its texts are not written either; the reader
    // likewise reads nothing more when FirstPlotInfo is clear.
    if (plot.Curves.empty()) continue;  // the record ends the plot
    out.writeI32(static_cast<std::int32_t>(plot.Curves.size()));
    for (std::size_t c = 0; c < plot.Curves.size(); ++c) {
      const PlotInfoRec& curve = plot.Curves[c];
      // Adds the plot and curve positions to the error; out already holds everything written
      // before the failing curve.
      try {
        writePlotInfoRec(out, curve, curveLinks(curve, c + 1 < plot.Curves.size()));
      } catch (const std::exception& e) {
        throw PlotFormatError("plot " + ordinal(p, plots.size()) + ", curve " +
                              ordinal(c, plot.Curves.size()) + ": " + e.what());
      }
      // The whole X column comes before the whole Y column, the order in which readPlotBlock fills
      // them.
      for (const auto& column : curve.XYData) {
        for (const double value : column) out.writeF64(value);
      }
    }
    out.writeI32(static_cast<std::int32_t>(plot.PlotText.size()));
    for (const PlotTextRec& text : plot.PlotText) writePlotTextRec(out, text);
  }
}

// Negative plot, curve and text counts are refused, and so is a curve count under 1 when the
// first-curve pointer is set, each with the offset where the count began. The stored next links of
// curves and texts are not consulted: the counts alone decide how many records are read.
std::vector<TPlotWInfo> readPlotBlock(ByteReader& in) {
  const std::size_t countAt = in.offset();
  const std::int32_t plotCount = in.readI32();
  if (plotCount < 0) refuse(in, countAt, "the number of plots is " + std::to_string(plotCount));
  const auto plots = static_cast<std::size_t>(plotCount);

  std::vector<TPlotWInfo> result;
  // Every plot needs at least its record, so a damaged count ends at the end of the data
  // rather than in a huge allocation.
  for (std::size_t p = 0; p < plots; ++p) {
    TPlotWInfo plot;
    PlotLinks links;
    readPlotWInfo(in, plot, links);
    if (links.FirstPlotInfo) {
      const std::size_t curvesAt = in.offset();
      const std::int32_t curveCount = in.readI32();
      if (curveCount < 1) {
        refuse(in, curvesAt,
               "plot " + ordinal(p, plots) + " has its first-curve pointer set but " +
                   std::to_string(curveCount) + " curves");
      }
      for (std::int32_t c = 0; c < curveCount; ++c) {
        PlotInfoRec curve;
        CurveLinks stored;
        const std::size_t curveAt = in.offset();
        readPlotInfoRec(in, curve, stored);
        if (stored.NPts < 0) {
          refuse(in, curveAt,
                 "plot " + ordinal(p, plots) + ", curve " +
                     ordinal(static_cast<std::size_t>(c), static_cast<std::size_t>(curveCount)) +
                     " has " + std::to_string(stored.NPts) + " points");
        }
        const auto n = static_cast<std::size_t>(stored.NPts);
        // Checks that 2 × 8 × n bytes remain before resizing, so a damaged NPts fails without a
        // large allocation: 100 points need 1600 bytes.
        if (in.remaining() < 2 * 8 * n) {
          throw model::ShortReadError(in.source(), in.offset(), 2 * 8 * n, in.remaining());
        }
        for (auto& column : curve.XYData) {
          column.resize(n);
          for (double& value : column) value = in.readF64();
        }
        plot.Curves.push_back(std::move(curve));
      }
      const std::size_t textsAt = in.offset();
      const std::int32_t textCount = in.readI32();
      // Zero texts is accepted; only a negative count is refused.
      if (textCount < 0) {
        refuse(in, textsAt,
               "plot " + ordinal(p, plots) + " has " + std::to_string(textCount) + " texts");
      }
      for (std::int32_t t = 0; t < textCount; ++t) {
        PlotTextRec text;
        TextLinks textLinks;
        readPlotTextRec(in, text, textLinks);
        plot.PlotText.push_back(std::move(text));
      }
    }
    // A plot whose first-curve pointer is clear is kept with no curves and no texts.
    result.push_back(std::move(plot));
  }
  return result;
}

}  // namespace pvo::plot
