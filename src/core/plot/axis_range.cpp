#include "core/plot/axis_range.h"

#include <cmath>

#include "core/plot/axis.h"

namespace pvo::plot {

namespace {

// Ranges at or below this are too small to round.
constexpr long double kSmallestRange = 1e-10L;

}  // namespace

OutwardRounding RoundOutwardToStep(long double lo, long double hi, bool finerSteps) {
  const long double span = hi - lo;
  const long double exponent = std::trunc(plotLog10(span));
  long double s = std::pow(10.0L, exponent);
  if (finerSteps) {
    if (s / 5 > span) {
      s = s / 5;
    } else if (s / 2 > span) {
      s = s / 2;
    }
  }

  long double mn = s * std::trunc(lo / s);
  while (mn > lo) {
    const long double next = mn - s;
    // A step below the resolution of the value would never get below it.
    if (next == mn) {
      mn = lo;
      break;
    }
    mn = next;
  }

  long double mx = s * std::trunc((0.99L * hi + s) / s);
  while (mx < hi) {
    const long double next = mx + s;
    if (next == mx) {
      mx = hi;
      break;
    }
    mx = next;
  }
  return {{mn, mx}, s, exponent};
}

AxisRange RoundRangeOutward(AxisRange range) {
  long double lo = range.Min;
  long double hi = range.Max;
  if (hi - lo == 0) {
    // Opened by the magnitude, so that a negative value also gets min < max.
    hi = hi + 0.1L * std::fabs(hi);
    lo = lo - 0.1L * std::fabs(lo);
    if (hi - lo == 0) hi = 1;
  }
  const long double span = hi - lo;
  if (span <= kSmallestRange) return {lo, hi};

  return RoundOutwardToStep(lo, hi, true).Range;
}

AxisRange StudyYRange(std::span<const double> values) {
  AxisRange r{1e20L, -1e20L};
  for (const double v : values) {
    if (std::isnan(v)) continue;
    if (v < r.Min) r.Min = v;
    if (v > r.Max) r.Max = v;
  }
  r = RoundRangeOutward(r);
  if (!(r.Max > r.Min)) r.Min = r.Min / 2;
  return r;
}

}  // namespace pvo::plot
