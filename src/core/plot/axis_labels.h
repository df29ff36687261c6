#pragma once
// The ticks an axis is drawn with: those of the tick generator (axis.h), made readable where
// they would not be. Two rules, both of which leave an axis whose labels can be read as the
// generator makes it:
//
// - Neighbouring labels that show the same text although their ticks differ get as many more
//   decimals (for the whole axis) as it takes for them to differ. The axis keeps its range
//   and intervals, and the stored number format is not changed: the widening is worked out
//   at each drawing.
// - A logarithmic axis on which the generator labels no tick but the first (a range within
//   one decade, or one that reaches no power of ten) is ticked, labelled and gridded at round
//   steps instead: the multiples of 1, 2 or 5 times a power of ten that give three to ten
//   steps over the range, each mapped logarithmically.

#include <vector>

#include "core/plot/axis.h"

namespace pvo::plot {

/// Most decimals a label is widened to.
inline constexpr int kMaxWidenedDigits = 15;

/// The ticks of `axis` as drawn (see above).
std::vector<Tick> ReadableTicks(const AxisScale& axis);

/// The decimals the labels of `ticks` need for labelled neighbours with different values to
/// show different texts, from `form`'s own up to kMaxWidenedDigits; `form`'s own when they
/// differ already, when no number of decimals up to the limit separates them, or when the
/// format hides numbers. Ticks closer than a millionth of the axis range are one tick (the
/// last step of a linear axis can end a rounding error below the maximum).
model::DecForm ReadableForm(const std::vector<Tick>& ticks, model::DecForm form, long double range);

}  // namespace pvo::plot
