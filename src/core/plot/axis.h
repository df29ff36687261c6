#pragma once
// The arithmetic of a plot axis: the mapping between axis values and device coordinates, and
// the tick generator with its label texts. Pure functions; drawing happens elsewhere.
//
// All of it works in extended precision (long double), as the axis limits are stored. Common
// logarithms are ln x / 2.3025851 throughout; the guards of the tick generator (9.9999999,
// the factor 1.001) absorb the small error of that constant. "round" is to the nearest
// integer with halves to even.

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/format.h"
#include "core/model/plot_records.h"

namespace pvo::plot {

/// The plot engine's common logarithm: ln x / 2.3025851 (x <= 0 gives -inf or NaN).
long double plotLog10(long double x);

/// Nearest integer, halves to even.
long double roundHalfEven(long double x);

/// Device coordinates never leave +-kDeviceLimit after mapping.
inline constexpr std::int32_t kDeviceLimit = 32600;

/// One axis of one curve as the mapping and the tick generator see it.
struct AxisScale {
  long double MinV = 0;         // axis minimum [axis unit]
  long double MaxV = 1;         // axis maximum [axis unit]
  bool Log = false;             // logarithmic axis
  std::int16_t MajorTicks = 1;  // major intervals of a linear axis (sign ignored)
  model::DecForm Form{};        // number format of the labels
  std::int32_t Base = 0;        // device coordinate of MinV [px]
  std::int32_t Span = 0;        // device coordinate of MaxV minus Base [px]; < 0 on a Y axis
};

/// The scale of axis kX or kY of `curve` drawn in `plot` (X: H0 to HMax; Y: V0 to VMax).
AxisScale axisOf(const PlotInfoRec& curve, const TPlotWInfo& plot, std::size_t axis);

/// Device coordinate of `value`: Base + round(Span * (v - MinV) / (MaxV - MinV)) with the
/// common logarithms of v, MinV and MaxV on a logarithmic axis, clamped to +-32600.
/// A value of zero or less on a logarithmic axis lies infinitely far below the minimum and
/// lands on the clamp; a value the formula cannot place (an empty range) maps to Base.
std::int32_t MapToScreen(const AxisScale& axis, long double value);

/// The axis value at device coordinate `position`: the inverse of MapToScreen without its
/// rounding (an empty device span gives MinV).
long double MapFromScreen(const AxisScale& axis, long double position);

/// Decade count of a logarithmic axis: round(log10 MaxV - log10 MinV).
long double DecadeCount(const AxisScale& axis);

/// One tick of an axis.
struct Tick {
  long double Value = 0;      // [axis unit]
  std::int32_t Position = 0;  // MapToScreen(Value) [px]
  bool Last = false;          // the axis ends with this tick
  bool ShowLabel = false;     // the tick carries a number label
  std::string Label;          // FormatNum of Value with the axis format, at most 255 characters
};

/// The k-th tick (k = 1, 2, ...) of the axis, given the previous tick value (ignored for k = 1)
/// and the decade count D of a logarithmic axis.
///
/// Linear: the minimum, then repeated additions of (MaxV - MinV) / |MajorTicks|; a value at or
/// above MaxV becomes MaxV and ends the axis. Every tick is labelled unless the format hides
/// numbers.
/// Logarithmic: from the minimum to the next mantissa step 1, 2, ... 9 of each decade, or to
/// the next decade only when |D| > 3; labels on the first tick and at powers of ten.
/// A step that does not move past the previous tick (a range too small for the magnitude of
/// its values to be resolved, or a non-number) ends the axis at MaxV.
Tick NextTick(const AxisScale& axis, long double decades, int k, long double previous);

/// All ticks of the axis from the minimum to the last.
std::vector<Tick> AxisTicks(const AxisScale& axis);

/// Device positions of the `count` minor ticks between the major positions a and b:
/// a + (i (b - a)) / (count + 1) for i = 1 .. count, in integer arithmetic. None on a
/// logarithmic axis or for a count of zero or less.
std::vector<std::int32_t> MinorTickPositions(std::int32_t a, std::int32_t b, int count, bool log);

}  // namespace pvo::plot
