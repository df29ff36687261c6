#include "core/plot/axis_labels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pvo::plot {

namespace {

// Ticks closer than this part of the axis range are taken as one.
constexpr long double kSameTickFraction = 1e-6L;
// Longest label text an axis keeps (as the tick generator).
constexpr std::size_t kMaxLabelChars = 255;
// Round steps are 1, 2 or 5 times a power of ten, chosen to give at least this many steps.
constexpr long double kFewestSteps = 3;

std::string labelOf(model::DecForm form, long double value) {
  std::string text = model::FormatNum(form, value);
  if (text.size() > kMaxLabelChars) text.resize(kMaxLabelChars);
  return text;
}

// Whether labelled neighbours with different values show different texts in `form`. With
// `labelled`, the ticks' own labels are already in `form` and are compared as they are.
bool labelsDiffer(const std::vector<Tick>& ticks, model::DecForm form, long double range,
                  bool labelled = false) {
  const long double same = std::fabs(range) * kSameTickFraction;
  const Tick* previous = nullptr;
  std::string previousText;
  for (const Tick& tick : ticks) {
    if (!tick.ShowLabel) continue;
    std::string text = labelled ? tick.Label : labelOf(form, tick.Value);
    if (previous != nullptr && text == previousText &&
        std::fabs(tick.Value - previous->Value) > same) {
      return false;
    }
    previous = &tick;
    previousText = std::move(text);
  }
  return true;
}

// The ticks of a logarithmic axis at round steps: the minimum, every multiple of the step
// between, and the maximum, each labelled when it lies on a multiple (the minimum always).
std::vector<Tick> roundStepLogTicks(const AxisScale& axis) {
  const long double lo = std::min(axis.MinV, axis.MaxV);
  const long double hi = std::max(axis.MinV, axis.MaxV);
  const long double range = hi - lo;
  long double step = std::pow(10.0L, std::floor(std::log10(range)));
  if (range / step < kFewestSteps) step /= 2;
  if (range / step < kFewestSteps) step /= 2.5L;  // 1 -> 0.5 -> 0.2
  const bool labelsShown = axis.Form.Style != model::DecStyle::NoShow;
  const long double same = range * kSameTickFraction;
  std::vector<Tick> ticks;
  const auto add = [&](long double value, bool label) {
    Tick t;
    t.Value = value;
    t.Position = MapToScreen(axis, value);
    t.ShowLabel = labelsShown && label;
    t.Label = labelOf(axis.Form, value);
    ticks.push_back(std::move(t));
  };
  add(axis.MinV, true);
  // Multiples of the step strictly inside the range, from the minimum's side.
  const long double first = std::floor(lo / step) + 1;
  const long double last = std::ceil(hi / step) - 1;
  for (long double k = first; k <= last; ++k) {
    const long double v = axis.MinV <= axis.MaxV ? k * step : (first + last - k) * step;
    if (std::fabs(v - axis.MinV) <= same || std::fabs(v - axis.MaxV) <= same) continue;
    add(v, true);
  }
  const long double ratio = axis.MaxV / step;
  add(axis.MaxV, std::fabs(ratio - std::round(ratio)) <= kSameTickFraction);
  ticks.back().Last = true;
  return ticks;
}

}  // namespace

namespace {

model::DecForm readableForm(const std::vector<Tick>& ticks, model::DecForm form, long double range,
                            bool labelled) {
  if (form.Style == model::DecStyle::NoShow || labelsDiffer(ticks, form, range, labelled)) {
    return form;
  }
  for (int digits = std::max<int>(form.Digits, 0) + 1; digits <= kMaxWidenedDigits; ++digits) {
    model::DecForm wider = form;
    wider.Digits = static_cast<std::int16_t>(digits);
    if (labelsDiffer(ticks, wider, range)) return wider;
  }
  return form;
}

}  // namespace

model::DecForm ReadableForm(const std::vector<Tick>& ticks, model::DecForm form,
                            long double range) {
  return readableForm(ticks, form, range, false);
}

std::vector<Tick> ReadableTicks(const AxisScale& axis) {
  std::vector<Tick> ticks = AxisTicks(axis);
  if (axis.Log && axis.Form.Style != model::DecStyle::NoShow && axis.MinV > 0 && axis.MaxV > 0 &&
      std::isfinite(axis.MaxV - axis.MinV) && axis.MaxV != axis.MinV) {
    const auto labels =
        std::count_if(ticks.begin(), ticks.end(), [](const Tick& t) { return t.ShowLabel; });
    if (labels < 2) ticks = roundStepLogTicks(axis);
  }
  // Both tick generators label every tick in the axis's own form.
  const model::DecForm form = readableForm(ticks, axis.Form, axis.MaxV - axis.MinV, true);
  if (form != axis.Form) {
    for (Tick& t : ticks) t.Label = labelOf(form, t.Value);
  }
  return ticks;
}

}  // namespace pvo::plot
