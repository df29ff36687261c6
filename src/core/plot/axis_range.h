#pragma once
// Axis ranges chosen from data: the outward rounding of a range to round steps, and the
// Y range of a parametric-study curve.

#include <span>

namespace pvo::plot {

/// An axis range [axis unit].
struct AxisRange {
  long double Min = 0;
  long double Max = 0;
  friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

/// A range widened outward to multiples of a round step.
struct OutwardRounding {
  AxisRange Range;
  long double Step = 0;      // the round step [axis unit]
  long double Exponent = 0;  // trunc(log10 of the range's span): the step's power of ten
};

/// Widens [lo, hi] (lo < hi) outward to multiples of the step 10^trunc(log10(hi - lo)); with
/// `finerSteps` (linear axes) the step is its fifth or its half when the range is that small.
/// The minimum is the largest multiple of the step not above lo; the maximum is the step times
/// trunc((s + 0.99 hi) / s), raised by steps until it reaches hi. A value too large for a step
/// to change it stays where it is.
OutwardRounding RoundOutwardToStep(long double lo, long double hi, bool finerSteps);

/// Widens [min, max] outward to multiples of a round step s (1, 2 or 5 times a power of ten,
/// s the largest of 10^trunc(log10 range), its fifth or its half that does not exceed the
/// range). An empty range is first opened by 10 % of the magnitude on each side (to 0..1 at
/// zero); a range of 1e-10 or less is left as it is after that.
AxisRange RoundRangeOutward(AxisRange range);

/// The Y range of a study curve: from the smallest to the largest value, rounded outward;
/// when that leaves no room above the minimum, the minimum is halved. Values that are not
/// numbers are ignored.
AxisRange StudyYRange(std::span<const double> values);

/// A linear axis whose ticks fall at round values: Min and Max multiples of Step, Step 1, 2 or
/// 5 times a power of ten, Intervals = (Max - Min) / Step.
struct RoundTicks {
  long double Min = 0;
  long double Max = 1;
  long double Step = 0.2L;
  int Intervals = 5;
  int Digits = 1;  // decimals that show every tick exactly (0 for steps of 1 and more)
};

/// The narrowest round axis holding [lo, hi] with at most `maxIntervals` intervals (at least
/// 2 of them): the smallest step s of 1, 2 or 5 × 10^n with (ceil(hi/s) - floor(lo/s)) <=
/// maxIntervals. A value within a millionth of a step of a multiple counts as on it, so that
/// 0.3 stays a tick of 0.1 steps. An empty or reversed range, or one narrower than a
/// billionth of its values (a flat curve), is opened as RoundRangeOutward opens an empty one.
RoundTicks RoundTicksFor(long double lo, long double hi, int maxIntervals = 10);

/// RoundTicksFor [lo, hi] with room kept around `inside`: a side whose limit lies within
/// `margin` of the span from `inside` is widened by one step, so that a symbol drawn there is
/// not cut by the plot's frame.
RoundTicks RoundTicksAround(long double lo, long double hi, long double inside,
                            long double margin = 0.03L, int maxIntervals = 10);

}  // namespace pvo::plot
