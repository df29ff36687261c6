#include "core/plot/axis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace pvo::plot {

namespace {

// The program's value of ln 10.
constexpr long double kLn10 = 2.3025851L;

// Longest label text an axis keeps.
constexpr std::size_t kMaxLabelChars = 255;

// A decade holds the mantissa steps 1 .. 10.
constexpr int kMaxMantissaStep = 10;

// The axis coordinate of a value: its common logarithm on a logarithmic axis. Zero and
// negative values lie infinitely far below any positive minimum.
long double axisCoordinate(const AxisScale& axis, long double value) {
  if (!axis.Log) return value;
  if (value <= 0) return -std::numeric_limits<long double>::infinity();
  return plotLog10(value);
}

}  // namespace

long double plotLog10(long double x) {
  return std::log(x) / kLn10;
}

long double roundHalfEven(long double x) {
  if (!std::isfinite(x)) return x;
  const long double down = std::floor(x);
  const long double fraction = x - down;
  if (fraction > 0.5L) return down + 1;
  if (fraction < 0.5L) return down;
  return std::fmod(down, 2.0L) == 0 ? down : down + 1;
}

AxisScale axisOf(const PlotInfoRec& curve, const TPlotWInfo& plot, std::size_t axis) {
  AxisScale scale;
  scale.MinV = curve.MinV[axis];
  scale.MaxV = curve.MaxV[axis];
  scale.Log = curve.LogLinear[axis];
  scale.MajorTicks = curve.MajorTicks[axis];
  scale.Form = curve.Form[axis];
  if (axis == kX) {
    scale.Base = plot.H0;
    scale.Span = plot.HMax - plot.H0;
  } else {
    scale.Base = plot.V0;
    scale.Span = plot.VMax - plot.V0;
  }
  return scale;
}

std::int32_t MapToScreen(const AxisScale& axis, long double value) {
  const long double lo = axisCoordinate(axis, axis.MinV);
  const long double hi = axisCoordinate(axis, axis.MaxV);
  const long double v = axisCoordinate(axis, value);
  // Multiply before dividing: the device position depends on this order in its last bit.
  const long double offset = roundHalfEven(axis.Span * (v - lo) / (hi - lo));
  if (std::isnan(offset)) return axis.Base;
  const long double position = axis.Base + offset;
  // Drawing coordinates are 16-bit on some targets: keep well inside that range.
  return static_cast<std::int32_t>(std::clamp<long double>(position, -kDeviceLimit, kDeviceLimit));
}

long double MapFromScreen(const AxisScale& axis, long double position) {
  if (axis.Span == 0) return axis.MinV;
  const long double lo = axisCoordinate(axis, axis.MinV);
  const long double hi = axisCoordinate(axis, axis.MaxV);
  const long double v = lo + (position - axis.Base) * (hi - lo) / axis.Span;
  return axis.Log ? std::exp(v * kLn10) : v;
}

long double DecadeCount(const AxisScale& axis) {
  return roundHalfEven(plotLog10(axis.MaxV) - plotLog10(axis.MinV));
}

Tick NextTick(const AxisScale& axis, long double decades, int k, long double previous) {
  const bool labelsShown = axis.Form.Style != model::DecStyle::NoShow;
  long double t = axis.MinV;
  bool decadeStep = false;  // the tick lies on a power of ten (mantissa step 1 or 10)
  if (k > 1) {
    if (!axis.Log) {
      const int intervals = std::abs(static_cast<int>(axis.MajorTicks));
      // No intervals: the axis is only its two ends.
      const long double step = intervals == 0 ? std::numeric_limits<long double>::infinity()
                                              : (axis.MaxV - axis.MinV) / intervals;
      t = previous + step;
    } else {
      long double c = std::trunc(plotLog10(previous));
      long double m = previous / std::pow(10.0L, c);
      // The logarithm of an exact power of ten comes out just below the integer: normalise
      // the mantissa into [1, 10).
      if (m < 1) {
        c = c - 1;
        m = m * 10;
      }
      if (m >= 9.9999999L) {
        c = c + 1;
        m = m / 10;
      }
      const bool decadesOnly = std::fabs(decades) > 3;
      bool stepTaken = false;
      for (int f = 1; f <= kMaxMantissaStep; ++f) {
        if (!(f > m * 1.001L)) continue;
        if (decadesOnly && f != 1 && f != kMaxMantissaStep) continue;
        m = f;
        stepTaken = true;
        decadeStep = f == 1 || f == kMaxMantissaStep;
        break;
      }
      // Without a step (a mantissa just below 10) the tick would stay at the previous value:
      // it moves up a decade. Comparing 10^c * m with the previous value instead could miss by
      // the last bit of the division above and creep along by single bits.
      t = stepTaken ? std::pow(10.0L, c) * m : previous;
      if (t == previous) t = t * 10;
    }
  }
  Tick tick;
  if (k > 1 && !(t > previous)) {
    // The step is lost in the magnitude of the values (or is not a number): without this
    // the axis would never reach its end.
    t = axis.MaxV;
    tick.Last = true;
  }
  if (t >= axis.MaxV) {
    t = axis.MaxV;
    tick.Last = true;
  }
  tick.Value = t;
  tick.Position = MapToScreen(axis, t);
  tick.ShowLabel = labelsShown && (!axis.Log || k == 1 || decadeStep);
  tick.Label = model::FormatNum(axis.Form, t);
  if (tick.Label.size() > kMaxLabelChars) tick.Label.resize(kMaxLabelChars);
  return tick;
}

std::vector<Tick> AxisTicks(const AxisScale& axis) {
  const long double decades = axis.Log ? DecadeCount(axis) : 0;
  std::vector<Tick> ticks;
  long double previous = axis.MinV;
  for (int k = 1;; ++k) {
    ticks.push_back(NextTick(axis, decades, k, previous));
    if (ticks.back().Last) break;
    previous = ticks.back().Value;
  }
  return ticks;
}

// Positions that the formula gives more than once (a count of at least |b - a|) are given
// once, so that there are never more than max(|b - a|, 1) of them.
std::vector<std::int32_t> MinorTickPositions(std::int32_t a, std::int32_t b, int count, bool log) {
  std::vector<std::int32_t> positions;
  if (count <= 0 || log) return positions;
  // 64-bit difference: the two positions may lie anywhere a 32-bit device coordinate can.
  const std::int64_t span = static_cast<std::int64_t>(b) - a;
  const std::int64_t pixels = span < 0 ? -span : span;
  if (pixels <= count) {
    // Steps of a pixel or less: the ticks land on every pixel from a (inclusive) towards b
    // (exclusive), or on a alone when the two coincide, several on each. A pixel gets one
    // line, so that a stored count of thousands draws no more lines than the axis has pixels.
    const std::int64_t distinct = std::max<std::int64_t>(pixels, 1);
    const std::int32_t direction = span < 0 ? -1 : 1;
    for (std::int64_t k = 0; k < distinct; ++k) {
      positions.push_back(a + direction * static_cast<std::int32_t>(k));
    }
    return positions;
  }
  for (int i = 1; i <= count; ++i) {
    // 64-bit product: 32767 ticks over 65200 pixels would overflow 32 bits.
    const std::int64_t offset = static_cast<std::int64_t>(i) * span / (count + 1);
    positions.push_back(a + static_cast<std::int32_t>(offset));
  }
  return positions;
}

}  // namespace pvo::plot
