#include "core/plot/axis_range.h"

#include <algorithm>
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

RoundTicks RoundTicksFor(long double lo, long double hi, int maxIntervals) {
  // Values that differ only in their last bits (a flat curve) are one value: the axis opens
  // around it as around an empty range.
  if (hi > lo && hi - lo <= 1e-9L * std::max(std::fabs(lo), std::fabs(hi))) lo = hi;
  if (!(hi > lo)) {
    const AxisRange opened = RoundRangeOutward({lo, hi});
    lo = opened.Min;
    hi = opened.Max;
  }
  if (maxIntervals < 2) maxIntervals = 2;
  const long double span = hi - lo;
  RoundTicks t;
  if (!(span > kSmallestRange) || !std::isfinite(span)) {
    t.Min = lo;
    t.Max = hi;
    t.Step = span;
    t.Intervals = 1;
    return t;
  }
  long double decade = std::pow(10.0L, std::floor(std::log10(span / maxIntervals)));
  for (int tries = 0; tries < 8; ++tries, decade *= 10) {
    for (const long double m : {1.0L, 2.0L, 5.0L}) {
      const long double s = m * decade;
      // A limit a millionth of a step from a multiple is on it (decimal values in binary).
      const long double first = std::floor(lo / s + 1e-6L);
      const long double last = std::ceil(hi / s - 1e-6L);
      const long double n = last - first;
      if (n < 1 || n > maxIntervals) continue;
      t.Min = first * s;
      t.Max = last * s;
      t.Step = s;
      t.Intervals = static_cast<int>(n);
      t.Digits = s >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(s) - 1e-9L));
      return t;
    }
  }
  t.Min = lo;
  t.Max = hi;
  t.Step = span / maxIntervals;
  t.Intervals = maxIntervals;
  return t;
}

RoundTicks RoundTicksAround(long double lo, long double hi, long double inside, long double margin,
                            int maxIntervals) {
  RoundTicks t = RoundTicksFor(lo, hi, maxIntervals);
  const long double room = margin * (t.Max - t.Min);
  if (inside - t.Min < room) {
    t.Min -= t.Step;
    ++t.Intervals;
  }
  if (t.Max - inside < room) {
    t.Max += t.Step;
    ++t.Intervals;
  }
  return t;
}

}  // namespace pvo::plot
