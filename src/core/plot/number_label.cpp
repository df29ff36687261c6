/*
 * Lays out axis number labels as lists of text pieces, using a caller-supplied measuring function
 * instead of drawing. DrawNumberLabel keeps a plain text as one piece. It splits an exponential
 * text with SplitPowerOfTen into mantissa, sign, "10" and exponent, the sign and exponent sized by
 * SmallLabelSize. LabelState carries the last label's position from call to call on one axis, so
 * labels must be laid out in drawing order; YLabelWanted reads the same state.
 */
#include "core/plot/number_label.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/plot/axis.h"

namespace pvo::plot {

namespace {

// DrawTextAt widens every text by this margin [px].
constexpr std::int32_t kTextMargin = 4;

}  // namespace

// Example: extent 30 by 12, h = 2, v = 3 at (100, 200) gives width 34 and the box (83, 188)..(117,
// 200).
Rect TextBoxAt(std::int32_t x, std::int32_t y, TextExtent extent, int h, int v) {
  const std::int32_t w = extent.Width + kTextMargin;
  const std::int32_t ht = extent.Height;
  Rect box;
  box.Left = h == 1 ? x : h == 2 ? x - w / 2 : x - w;
  box.Top = v == 1 ? y : v == 2 ? y - ht / 2 : y - ht;
  box.Right = box.Left + w;
  box.Bottom = box.Top + ht;
  return box;
}

// "1.00E+03" gives mantissa "1.00", a sign and exponent "3"; "-1E-02" gives "-", no sign, and
// "-2". Only one leading zero is dropped, and a text without E gives the whole text as mantissa
// and an empty exponent.
PowerOfTen SplitPowerOfTen(std::string_view text) {
  PowerOfTen p;
  const std::size_t e = text.find('E');
  std::string_view mantissa = text.substr(0, e);
  std::string_view exponent = e == std::string_view::npos ? "" : text.substr(e + 1);
  if (mantissa == "1") {
    p.Mantissa.clear();
  } else if (mantissa == "-1") {
    p.Mantissa = "-";
  } else {
    p.Mantissa = std::string(mantissa);
    p.Times = true;
  }
  if (exponent.starts_with("+0")) {
    p.Exponent = std::string(exponent.substr(2));
  } else if (exponent.starts_with("-0")) {
    p.Exponent = "-" + std::string(exponent.substr(2));
  } else if (exponent.starts_with("+")) {
    p.Exponent = std::string(exponent.substr(1));
  } else {
    p.Exponent = std::string(exponent);
  }
  return p;
}

// Axis size 12 gives 10, 15 gives 13, 16 gives 10 and 18 gives 12.
std::int32_t SmallLabelSize(std::int32_t axisSize) {
  return axisSize <= 15 ? axisSize - 2 : 2 * axisSize / 3;
}

LabelLayout DrawNumberLabel(LabelKind kind, std::int32_t x, std::int32_t y, std::string_view text,
                            std::int32_t axisSize, double plotScale, const TextMeasure& measure,
                            LabelState& state) {
  LabelLayout out;
  const int v = kind == LabelKind::X ? 3 : 2;
  // An X label left of where the previous one ends is never drawn, whatever its width: it is
  // skipped before it is measured, so that thousands of ticks on a few pixels cost little.
  if (kind == LabelKind::X && state.LastLabelPoint.X > 0 && x < state.LastLabelPoint.X) {
    return out;
  }

  // A plain label is one piece: an X label is centred on x with its bottom at y, a left Y label
  // ends at x, and a right Y label starts at x. LastLabelPoint becomes x plus the width.
  if (text.find('E') == std::string_view::npos) {
    const std::int32_t w = measure(text, axisSize).Width;
    out.Width = w;
    if (kind == LabelKind::X) {
      // The previous label ends right of this label's centre.
      if (state.LastLabelPoint.X > 0 && x < state.LastLabelPoint.X) return out;
      out.Pieces.push_back({std::string(text), axisSize, {x, y}, 2, 3});
    } else if (kind == LabelKind::LeftY) {
      out.Pieces.push_back({std::string(text), axisSize, {x, y}, 3, 2});
      state.MaxYAxisWidth = std::max(state.MaxYAxisWidth, w);
    } else {
      out.Pieces.push_back({std::string(text), axisSize, {x, y}, 1, 2});
    }
    out.Drawn = true;
    state.LastLabelPoint = {x + w, y};
    return out;
  }

  const PowerOfTen p = SplitPowerOfTen(text);
  const std::int32_t small = SmallLabelSize(axisSize);
  const std::int32_t wm = p.Mantissa.empty() ? 0 : measure(p.Mantissa, axisSize).Width;
  const std::int32_t we = measure(p.Exponent, axisSize).Width;
  const TextExtent ten = measure("10", axisSize);
  const std::int32_t w10 = ten.Width;
  const std::int32_t h10 = ten.Height;
  const std::int32_t wx = p.Times ? measure("x", axisSize).Width : 0;
  // The width sums the parts measured at the full axis size, though the sign and the exponent are
  // drawn at the smaller size.
  const std::int32_t w = wm + w10 + we + wx;
  out.Width = w;

  std::int32_t x0 = x;
  if (kind == LabelKind::X) {
    x0 = x - w / 2;
    // Skipped when the gap from the previous end to this label's left end is under half its width:
    // w = 40 at x = 200 starts at 180, and a previous end at 170 leaves 10, under 20.
    if (state.LastLabelPoint.X > 0 && x0 - state.LastLabelPoint.X < w / 2) return out;
  } else if (kind == LabelKind::LeftY) {
    x0 = x - w;
  }

  std::int32_t cx = x0;
  if (!p.Mantissa.empty()) {
    out.Pieces.push_back({p.Mantissa, axisSize, {cx, y}, 1, v});
    cx += wm;
  }
  if (p.Times) {
    const std::int32_t h10Small = measure("10", small).Height;
    out.Pieces.push_back({"x", small, {cx, y - h10Small / 10}, 1, v});
    cx += measure("x", small).Width;
  }
  out.Pieces.push_back({"10", axisSize, {cx, y}, 1, v});
  // At y minus 3/8 of the "10" height plus plotScale rounded: height 16 and scale 1 put the
  // exponent at y - 5.
  const Point exponentAt{cx + w10,
                         y - (3 * h10) / 8 + static_cast<std::int32_t>(roundHalfEven(plotScale))};
  out.Pieces.push_back({p.Exponent, small, exponentAt, 1, v});
  if (kind == LabelKind::LeftY) state.MaxYAxisWidth = std::max(state.MaxYAxisWidth, w);
  out.Drawn = true;
  // LastLabelPoint ends at the exponent's anchor, its left end, not at the label's right end.
  state.LastLabelPoint = exponentAt;
  return out;
}

// The distance must exceed minDistance strictly: with the last Y at 100 and a distance of 10, y =
// 110 is refused and 111 accepted.
bool YLabelWanted(std::int32_t y, const LabelState& state, std::int32_t minDistance,
                  bool toClipboard) {
  return toClipboard || std::abs(y - state.LastLabelPoint.Y) > minDistance;
}

}  // namespace pvo::plot
