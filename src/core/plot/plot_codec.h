#pragma once
// The plot records as stored in the plot block of a parameter file: packed, little-endian,
// no alignment gaps. Integer is i32, SmallInt i16, Boolean one byte, Extended the 80-bit
// float, a rectangle four i32 (Left, Top, Right, Bottom), a point two i32 (X, Y), a
// string[n] a length byte and n characters, a number format (DecForm) its style byte and an
// i16 of digits, a pointer or handle 32 bits written 0 (nil) or 1 (set).
//
// Each record's layout is one field table (below) that the writer and the reader share:
//   PlotInfoRec, one curve   264 bytes, then its NPts X values and NPts Y values (f64 each)
//   PlotTextRec, one text    148 bytes
//   TPlotWInfo, one plot     941 bytes
//
// The plot block:
//   i32 number of plots P, then for each plot:
//     its TPlotWInfo record; when its first-curve pointer (FirstPlotInfo) is set:
//       i32 number of curves C, then each curve's record followed by its X and Y values,
//       i32 number of texts T, then each text's record.
// A plot without curves is its 941 bytes alone; its texts, if any, are not stored.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "core/model/bytes.h"
#include "core/model/field_table.h"
#include "core/model/plot_records.h"

namespace pvo::plot {

inline constexpr std::size_t kPlotInfoRecSize = 264;
inline constexpr std::size_t kPlotTextRecSize = 148;
inline constexpr std::size_t kPlotWInfoSize = 941;
/// A curve can hold at most this many points (its point count is a SmallInt).
inline constexpr std::size_t kMaxCurvePoints = 32767;

/// What a curve record stores about its links rather than its data.
struct CurveLinks {
  std::int16_t NPts = 0;                // number of points of each data column
  std::array<PointerFlag, 2> XYData{};  // data columns allocated
  PointerFlag next = false;             // another curve follows
};

/// What a text record stores about its links: texts are held in their plot's list, not
/// chained, so `next` is written nil.
struct TextLinks {
  PointerFlag next = false;
};

/// What a plot record stores about its links.
struct PlotLinks {
  PointerFlag PlotText = false;       // the plot has texts
  PointerFlag FirstPlotInfo = false;  // the plot has curves: they follow the record
};

using PlotInfoRecField = model::field::Field<PlotInfoRec, CurveLinks>;
using PlotTextRecField = model::field::Field<PlotTextRec, TextLinks>;
using PlotWInfoField = model::field::Field<TPlotWInfo, PlotLinks>;

/// The record layouts, in file order.
std::span<const PlotInfoRecField> plotInfoRecLayout();
std::span<const PlotTextRecField> plotTextRecLayout();
std::span<const PlotWInfoField> plotWInfoLayout();

/// A plot the file cannot hold: a curve whose X and Y columns differ in length or exceed
/// kMaxCurvePoints, or an axis range that is NaN. The message names the plot and the curve.
class PlotFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The links a curve record is written with; throws PlotFormatError for bad columns.
CurveLinks curveLinks(const PlotInfoRec& curve, bool hasNext);

// Single records (the fixed part only: no data values, curves or texts after them).
void writePlotInfoRec(model::ByteWriter& out, const PlotInfoRec& curve, const CurveLinks& links);
void readPlotInfoRec(model::ByteReader& in, PlotInfoRec& curve, CurveLinks& links);
void writePlotTextRec(model::ByteWriter& out, const PlotTextRec& text);
void readPlotTextRec(model::ByteReader& in, PlotTextRec& text, TextLinks& links);
void writePlotWInfo(model::ByteWriter& out, const TPlotWInfo& plot, const PlotLinks& links);
void readPlotWInfo(model::ByteReader& in, TPlotWInfo& plot, PlotLinks& links);

/// Appends the plot block for `plots`. Throws PlotFormatError (see above); what was appended
/// before the error is then incomplete.
void writePlotBlock(model::ByteWriter& out, const std::vector<TPlotWInfo>& plots);

/// Reads a plot block at the reader's position. Throws pvo::FileError naming the byte offset
/// and the cause when the block is cut short or damaged: a negative count, a plot whose
/// first-curve pointer is set but whose curve count is below 1, a negative point count, an
/// axis range no double can hold. Bytes after the block are not looked at.
std::vector<TPlotWInfo> readPlotBlock(model::ByteReader& in);

}  // namespace pvo::plot
