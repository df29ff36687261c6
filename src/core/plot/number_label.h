#pragma once
// Layout of the number labels of the plot axes. A label text in exponential form
// ("1.00E+03") is shown as a mantissa, a small multiplication sign, "10" and a raised
// exponent; a plain text as it stands. Text extents are an input (a function the drawing
// backend supplies), so the layout, including the skipping of crowded X labels, is computed
// here without measuring or drawing anything.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/plot_records.h"

namespace pvo::plot {

/// Extent of a text in device pixels.
struct TextExtent {
  std::int32_t Width = 0;   // [px]
  std::int32_t Height = 0;  // [px]
};

/// Measures `text` in the axis font at character height `size` [screen px].
using TextMeasure = std::function<TextExtent(std::string_view text, std::int32_t size)>;

/// Where DrawTextAt puts a text: (x, y) is the anchor, h = 1 left, 2 centre, 3 right end,
/// v = 1 top, 2 middle, 3 bottom. The box is the text's extent widened by 4 pixels.
Rect TextBoxAt(std::int32_t x, std::int32_t y, TextExtent extent, int h, int v);

/// Which axis a label belongs to.
enum class LabelKind : std::uint8_t {
  X = 1,       // x the tick position, y the label's bottom
  LeftY = 2,   // x the label's right end, y its vertical centre
  RightY = 3,  // x the label's left end, y its vertical centre
};

/// One call of DrawTextAt that a label makes.
struct LabelPiece {
  std::string Text;
  std::int32_t Size = 0;  // character height [screen px]
  Point At;               // anchor
  int H = 1, V = 1;       // alignment codes of TextBoxAt
  friend bool operator==(const LabelPiece&, const LabelPiece&) = default;
};

/// What the labels of one axis of one curve remember between labels.
struct LabelState {
  Point LastLabelPoint;            // where the pen stood after the last label drawn
  std::int32_t MaxYAxisWidth = 0;  // widest left-axis label [px]
};

/// A label laid out.
struct LabelLayout {
  bool Drawn = false;              // false: skipped because it would overlap the previous one
  std::vector<LabelPiece> Pieces;  // left to right
  std::int32_t Width = 0;          // w of the label [px]; 0 for an X label skipped unmeasured
};

/// The exponential form of a label text split for display.
struct PowerOfTen {
  std::string Mantissa;  // "" for 1, "-" for -1, else the mantissa text
  bool Times = false;    // a multiplication sign follows the mantissa
  std::string Exponent;  // "3" for E+03, "-2" for E-02, "12" for E+12
};

/// Splits a text that contains "E" at the first "E".
PowerOfTen SplitPowerOfTen(std::string_view text);

/// Character height of the mantissa sign and the exponent: s - 2 up to 15, else 2s/3.
std::int32_t SmallLabelSize(std::int32_t axisSize);

/// Lays out a number label of `kind` at (x, y) with axis font size `axisSize`, and updates
/// `state`: an X label is skipped when it would start left of the end of the previous one;
/// a drawn label moves LastLabelPoint to where the pen stands after it, and a left-axis label
/// widens MaxYAxisWidth. `plotScale` is the screen-to-target factor (1 on screen).
LabelLayout DrawNumberLabel(LabelKind kind, std::int32_t x, std::int32_t y, std::string_view text,
                            std::int32_t axisSize, double plotScale, const TextMeasure& measure,
                            LabelState& state);

/// Whether a Y label at device y is drawn: when it is more than `minDistance` pixels from the
/// last Y label (10 on the left axis, 20 on the right), or always for the clipboard.
bool YLabelWanted(std::int32_t y, const LabelState& state, std::int32_t minDistance,
                  bool toClipboard);

}  // namespace pvo::plot
