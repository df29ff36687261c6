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

/// Widens [min, max] outward to multiples of a round step s (1, 2 or 5 times a power of ten,
/// s the largest of 10^trunc(log10 range), its fifth or its half that does not exceed the
/// range). An empty range is first opened by 10 % of the magnitude on each side (to 0..1 at
/// zero); a range of 1e-10 or less is left as it is after that.
AxisRange RoundRangeOutward(AxisRange range);

/// The Y range of a study curve: from the smallest to the largest value, rounded outward;
/// when that leaves no room above the minimum, the minimum is halved. Values that are not
/// numbers are ignored.
AxisRange StudyYRange(std::span<const double> values);

}  // namespace pvo::plot
