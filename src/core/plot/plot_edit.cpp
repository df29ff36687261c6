#include "core/plot/plot_edit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "core/model/format.h"
#include "core/plot/axis.h"
#include "core/plot/curve_axes.h"
#include "core/plot/text_edit.h"

namespace pvo::plot {

namespace {

// Number of items of the Line, Symbol and Color lists.

// Tick intervals taken when the "Interval" text gives no usable width.
constexpr std::int16_t kDefaultMajorTicks = 5;
// Widths below this are taken as no width at all.
constexpr long double kSmallestInterval = 1e-8L;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

int styleIndexOf(model::DecStyle style) {
  switch (style) {
    case model::DecStyle::FloatDecimal:
      return 0;
    case model::DecStyle::FixedDecimal:
      return 1;
    default:
      return -1;  // the list offers only "E" and "F"
  }
}

// The format chosen in the lists; a list with nothing chosen keeps that part of `form`.
model::DecForm formFromLists(model::DecForm form, int styleIndex, int digitIndex) {
  if (styleIndex == 0) form.Style = model::DecStyle::FloatDecimal;
  if (styleIndex == 1) form.Style = model::DecStyle::FixedDecimal;
  if (digitIndex >= 0 && digitIndex < kDigitChoiceCount)
    form.Digits = static_cast<std::int16_t>(digitIndex);
  return form;
}

// A list index stored into a curve field; an index outside the list keeps the stored number
// (the list could not show it, e.g. the dashed line 4).
void storeListIndex(std::int16_t& field, int index, int items) {
  if (index >= 0 && index < items) field = static_cast<std::int16_t>(index);
}

// One axis limit read from its field. The maximum must lie above `minimum`, compared as the
// values are stored (two texts that differ only beyond double precision give an empty range).
// A text left as shown stands for `shownValue`, the exact value it was formatted from.
std::optional<RefusalReason> readLimit(const std::string& text, bool isMaximum, double minimum,
                                       bool log, double& value, const std::string& shownText,
                                       double shownValue) {
  if (text == shownText) {
    value = shownValue;
  } else {
    const model::ParsedNumber read = model::ReadNumber(text, isMaximum ? 1 : 0, minimum, 0);
    if (!read.ok) {
      return model::ParseNumber(text).ok ? RefusalReason::NotAboveMinimum
                                         : RefusalReason::NotANumber;
    }
    if (std::fabs(read.value) > DBL_MAX) return RefusalReason::NotANumber;
    value = static_cast<double>(read.value);
  }
  if (isMaximum && !(value > minimum)) return RefusalReason::NotAboveMinimum;
  if (log && value <= 0) return RefusalReason::NotPositiveOnLog;
  return std::nullopt;
}

std::string shortNumber(long double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10Lg", v);
  return buf;
}

// Major intervals of an axis from the width of one interval typed in "Interval":
// round(range / width), halves to even; 5 when the text is not a number or the width is
// below 1e-8. A width wider than the range gives one interval (no tick count of zero, which
// the tick generator would divide by), and a count beyond the stored 16-bit range gives 5.
// Where the count does not give the width typed, `note` says what is drawn instead.
std::int16_t majorTicksFrom(const std::string& intervalText, double minV, double maxV,
                            const std::string& axis, std::string& note) {
  const long double range = static_cast<long double>(maxV) - static_cast<long double>(minV);
  const auto drawn = [&](std::int16_t count, const std::string& why) {
    note = "The " + axis + " interval " + why + ": " +
           (count == 1 ? std::string("one interval") : std::to_string(count) + " intervals") +
           " of " + shortNumber(range / count) + " are drawn.";
    if (count == 1) note.replace(note.size() - 11, 11, " is drawn.");
    return count;
  };
  const model::ParsedNumber width = model::ParseNumber(intervalText);
  if (!width.ok || std::fabs(width.value) < kSmallestInterval) {
    return drawn(kDefaultMajorTicks, "\"" + intervalText + "\" is no width");
  }
  const long double count = roundHalfEven(range / width.value);
  if (!std::isfinite(count) || std::fabs(count) > std::numeric_limits<std::int16_t>::max()) {
    return drawn(kDefaultMajorTicks, shortNumber(width.value) + " gives too many intervals");
  }
  const std::string between =
      shortNumber(width.value) + " and the range " + shortNumber(minV) + " to " + shortNumber(maxV);
  if (count == 0)
    return drawn(1, shortNumber(width.value) + " is wider than the range " + shortNumber(minV) +
                        " to " + shortNumber(maxV));
  const auto ticks = static_cast<std::int16_t>(count);
  // A width that divides the range (to the precision of a typed decimal) is drawn as typed.
  if (std::fabs(count * width.value - range) > 1e-9L * std::fabs(range)) {
    return drawn(ticks, between + " give no whole number of intervals");
  }
  return ticks;
}

std::string axisName(EditField field) {
  switch (field) {
    case EditField::MinX:
    case EditField::MaxX:
    case EditField::SizeX:
      return "X-axis";
    default:
      return "Y-axis";
  }
}

}  // namespace

std::string RefusalMessage(const FieldRefusal& refusal) {
  const EditField f = refusal.Field;
  if (f == EditField::TextSize) {
    return "The size must be a whole number from " + std::to_string(kMinTextSize) + " to " +
           std::to_string(kMaxTextSize) + ".";
  }
  const std::string axis = axisName(f);
  if (f == EditField::SizeX || f == EditField::SizeY) {
    return "The " + axis + " scale font size must be a whole number from " +
           std::to_string(kMinAxisSize) + " to " + std::to_string(kMaxAxisSize) + ".";
  }
  const bool isMaximum = f == EditField::MaxX || f == EditField::MaxY;
  const std::string limit = "The " + axis + (isMaximum ? " maximum" : " minimum");
  switch (refusal.Reason) {
    case RefusalReason::NotAboveMinimum:
      return limit + " must be greater than the minimum.";
    case RefusalReason::NotPositiveOnLog:
      return limit + " must be greater than 0 on a logarithmic axis.";
    default:
      return limit + " must be a number.";
  }
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  std::size_t i = 0;
  std::size_t end = text.size();
  while (i < end && isBlank(text[i])) ++i;
  while (end > i && isBlank(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == end) return std::nullopt;
  long long value = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

ModPlotEdit::ModPlotEdit(TPlotWInfo& plot) : plot_(plot) {
  if (plot_.Curves.empty()) throw std::invalid_argument("ModPlotEdit: the plot has no curve");
  renumber();
  plotNo_ = static_cast<int>(plot_.Curves.size());

  const PlotInfoRec& curve = selected();
  fields_.Axis[kX].Size = std::to_string(plot_.AxisSizeNo[1]);
  fields_.Axis[kY].Size = std::to_string(plot_.AxisSizeNo[2]);
  for (std::size_t a : {kX, kY}) {
    AxisFields& f = fields_.Axis[a];
    f.Gridlines = curve.GridLines[a];
    f.Log = curve.LogLinear[a];
    f.IntervalShown = !f.Log;  // a log axis has no interval to edit
    showAxis(curve, a);
  }
  showSelected();
  opened_ = plot_;
}

void ModPlotEdit::renumber() {
  lines_.clear();
  for (std::size_t k = 0; k < plot_.Curves.size(); ++k) {
    PlotInfoRec& curve = plot_.Curves[k];
    curve.PlotNo = static_cast<std::int16_t>(k + 1);
    lines_.push_back(std::to_string(k + 1) + ". " + curve.AxisName[kY] + " vs. " +
                     curve.AxisName[kX]);
  }
}

std::string LimitText(model::DecForm form, double value) {
  // The axis format's digits, more where they would show another value than the stored one
  // (a limit of 36.52 on an axis labelled without decimals reads 36.52, not 37).
  for (int digits = std::max<int>(form.Digits, 0); digits <= kMaxLimitDigits; ++digits) {
    model::DecForm wider = form;
    wider.Digits = static_cast<std::int16_t>(digits);
    const std::string text = model::FormatNum(wider, value);
    const model::ParsedNumber back = model::ParseNumber(text);
    if (back.ok && std::fabs(static_cast<double>(back.value) - value) <=
                       1e-12 * std::max(1.0, std::fabs(value)))
      return text;
  }
  model::DecForm widest = form;
  widest.Digits = kMaxLimitDigits;
  return model::FormatNum(widest, value);
}

void ModPlotEdit::showLimits(const PlotInfoRec& curve, std::size_t axis) {
  fields_.Axis[axis].Minimum = LimitText(curve.Form[axis], curve.MinV[axis]);
  fields_.Axis[axis].Maximum = LimitText(curve.Form[axis], curve.MaxV[axis]);
  ShownAxis& shown = shown_[axis];
  shown.Minimum = fields_.Axis[axis].Minimum;
  shown.Maximum = fields_.Axis[axis].Maximum;
  shown.MinV = curve.MinV[axis];
  shown.MaxV = curve.MaxV[axis];
}

void ModPlotEdit::showAxis(const PlotInfoRec& curve, std::size_t axis) {
  AxisFields& f = fields_.Axis[axis];
  showLimits(curve, axis);
  // The interval is the width of one major interval, one digit finer than the labels.
  const long double range =
      static_cast<long double>(curve.MaxV[axis]) - static_cast<long double>(curve.MinV[axis]);
  const int ticks = curve.MajorTicks[axis];
  const long double interval = ticks > 0 ? range / ticks : range;
  model::DecForm finer = curve.Form[axis];
  finer.Digits = static_cast<std::int16_t>(finer.Digits + 1);
  f.Interval = model::FormatNum(finer, interval);
  shown_[axis].Interval = f.Interval;
  shown_[axis].MajorTicks = curve.MajorTicks[axis];
  f.StyleIndex = styleIndexOf(curve.Form[axis].Style);
  f.DigitIndex = listIndexOf(curve.Form[axis].Digits, kDigitChoiceCount);
}

void ModPlotEdit::showSelected() {
  backupPlotInfo_ = selected();
  const PlotInfoRec& curve = selected();
  fields_.LineIndex = listIndexOf(curve.LineNo, kLineChoiceCount);
  fields_.SymbolIndex = listIndexOf(curve.SymbolNo, kSymbolChoiceCount);
  fields_.ColorIndex = listIndexOf(curve.ColorNo, kColorCount);
  fields_.Smoothing = curve.DoSpline;
  showAxis(curve, kY);
}

void ModPlotEdit::selectCurve(int plotNo) {
  if (plotNo < 1 || plotNo > static_cast<int>(plot_.Curves.size())) return;
  selected() = backupPlotInfo_;
  plotNo_ = plotNo;
  showSelected();
}

void ModPlotEdit::formatChanged(std::size_t axis) {
  PlotInfoRec& curve = selected();
  const AxisFields& f = fields_.Axis[axis];
  curve.Form[axis] = formFromLists(curve.Form[axis], f.StyleIndex, f.DigitIndex);
  showLimits(curve, axis);
}

void ModPlotEdit::scaleChanged(std::size_t axis, bool log) {
  AxisFields& f = fields_.Axis[axis];
  f.Log = log;
  f.IntervalShown = !log;
  if (log) {
    f.StyleIndex = 1;  // "F"
    f.DigitIndex = 0;
  }
}

std::optional<FieldRefusal> ModPlotEdit::accept() {
  // The axis font sizes: whole numbers, checked before anything is stored.
  std::array<int, 2> sizes{};
  for (std::size_t a : {kX, kY}) {
    const EditField field = a == kX ? EditField::SizeX : EditField::SizeY;
    const std::optional<int> size = ParseWholeNumber(fields_.Axis[a].Size);
    if (!size) return FieldRefusal{field, RefusalReason::NotAnInteger};
    if (*size < kMinAxisSize || *size > kMaxAxisSize) {
      return FieldRefusal{field, RefusalReason::SizeOutOfRange};
    }
    sizes[a] = *size;
  }
  const TPlotWInfo before = plot_;
  corrections_.clear();
  plot_.AxisSizeNo[1] = sizes[kX];
  plot_.AxisSizeNo[2] = sizes[kY];

  // The first curve draws the axes, unless the second curve (with its own scale) is edited.
  const std::size_t targetIndex = plotNo_ == 2 ? 1 : 0;
  PlotInfoRec& target = plot_.Curves[targetIndex];
  for (std::size_t a : {kX, kY}) {
    target.GridLines[a] = fields_.Axis[a].Gridlines;
    target.LogLinear[a] = fields_.Axis[a].Log;
  }

  // The limits one by one, each stored the moment it is accepted.
  std::optional<FieldRefusal> refusal;
  for (std::size_t a : {kX, kY}) {
    const AxisFields& f = fields_.Axis[a];
    const ShownAxis& shown = shown_[a];
    double value = 0;
    if (auto reason = readLimit(f.Minimum, false, 0, f.Log, value, shown.Minimum, shown.MinV)) {
      refusal = FieldRefusal{a == kX ? EditField::MinX : EditField::MinY, *reason};
      break;
    }
    target.MinV[a] = value;
    if (auto reason =
            readLimit(f.Maximum, true, target.MinV[a], f.Log, value, shown.Maximum, shown.MaxV)) {
      refusal = FieldRefusal{a == kX ? EditField::MaxX : EditField::MaxY, *reason};
      break;
    }
    target.MaxV[a] = value;
  }

  for (std::size_t a : {kX, kY}) {
    const ShownAxis& shown = shown_[a];
    // An interval left as shown over the range it was shown for keeps its count: the text is
    // rounded and would give another count when read back.
    if (fields_.Axis[a].Interval == shown.Interval && target.MinV[a] == shown.MinV &&
        target.MaxV[a] == shown.MaxV) {
      target.MajorTicks[a] = shown.MajorTicks;
    } else {
      std::string note;
      target.MajorTicks[a] = majorTicksFrom(fields_.Axis[a].Interval, target.MinV[a],
                                            target.MaxV[a], a == kX ? "X-axis" : "Y-axis", note);
      // A log axis has no interval to edit: nothing of it is shown, nothing to say.
      if (!note.empty() && !fields_.Axis[a].Log) corrections_.push_back(note);
    }
  }
  for (std::size_t a : {kX, kY}) {
    target.Form[a] =
        formFromLists(target.Form[a], fields_.Axis[a].StyleIndex, fields_.Axis[a].DigitIndex);
  }

  PlotInfoRec& curve = selected();
  storeListIndex(curve.LineNo, fields_.LineIndex, kLineChoiceCount);
  storeListIndex(curve.SymbolNo, fields_.SymbolIndex, kSymbolChoiceCount);
  storeListIndex(curve.ColorNo, fields_.ColorIndex, kColorCount);
  curve.DoSpline = fields_.Smoothing;

  if (plotNo_ == 2) {
    // The first curve draws the X axis: it takes the X settings made on the second.
    PlotInfoRec& first = plot_.Curves[0];
    first.Form[kX] = target.Form[kX];
    first.MajorTicks[kX] = target.MajorTicks[kX];
    first.MinV[kX] = target.MinV[kX];
    first.MaxV[kX] = target.MaxV[kX];
    first.GridLines[kX] = target.GridLines[kX];
    first.LogLinear[kX] = target.LogLinear[kX];
  }

  // The curves drawn on the axis the target draws follow its new scale.
  if (targetIndex == 0 || DrawsRightAxis(before, targetIndex)) {
    for (std::size_t i = 1; i < plot_.Curves.size(); ++i) {
      if (i == targetIndex || DrawsRightAxis(before, i)) continue;
      if (SameYScale(before.Curves[i], before.Curves[targetIndex]))
        CopyYScale(plot_.Curves[targetIndex], plot_.Curves[i]);
    }
  }
  KeepCurvesOnShownAxes(plot_);
  FollowAxisTitles(plot_, before);
  return refusal;
}

void ModPlotEdit::cancel() {
  plot_.Curves = opened_.Curves;
  plot_.PlotText = opened_.PlotText;
  plot_.AxisSizeNo = opened_.AxisSizeNo;
}

bool ModPlotEdit::changed() const {
  return plot_.Curves != opened_.Curves || plot_.PlotText != opened_.PlotText ||
         plot_.AxisSizeNo != opened_.AxisSizeNo;
}

CurveDeletion ModPlotEdit::deleteSelected() {
  if (plot_.Curves.size() == 1) return CurveDeletion::DisposePlot;
  const TPlotWInfo before = plot_;
  plot_.Curves.erase(plot_.Curves.begin() + (plotNo_ - 1));
  renumber();
  FollowLegendAfterDeletion(plot_, plotNo_);
  KeepCurvesOnShownAxes(plot_);
  FollowAxisTitles(plot_, before);
  plotNo_ = std::min(plotNo_, static_cast<int>(plot_.Curves.size()));
  return CurveDeletion::Removed;
}

}  // namespace pvo::plot
