/*
 * Turns the plot's pen types, line numbers, colour numbers and symbol numbers into pen specs,
 * colours and sizes at a drawing scale. CurvePenType picks the pen type of a curve line and
 * PenOfType sizes that pen. PlotColor maps out-of-range colour numbers to black, and
 * EffectiveSymbolNo wraps large symbol numbers.
 */
#include "core/plot/line_style.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/plot/axis.h"

namespace pvo::plot {

namespace {

// The thick pen never grows beyond this width [target px].
constexpr std::int32_t kMaxThickWidth = 5;

// Distinct symbols (1..15; "none" is 0).
constexpr int kSymbolCount = kSymbolChoiceCount - 1;

constexpr std::array<Rgb, kColorCount> kColors{{
    {0, 0, 0},        // 0 black
    {0, 0, 255},      // 1 blue
    {255, 0, 0},      // 2 red
    {0, 128, 0},      // 3 green
    {128, 0, 128},    // 4 purple
    {128, 0, 0},      // 5 maroon
    {255, 255, 0},    // 6 yellow
    {0, 255, 0},      // 7 lime
    {128, 128, 0},    // 8 olive
    {0, 255, 255},    // 9 aqua
    {128, 128, 128},  // 10 grey
    {255, 0, 255},    // 11 fuchsia
    {0, 0, 128},      // 12 navy
    {0, 128, 128},    // 13 teal
    {192, 192, 192},  // 14 silver
    {255, 255, 0},    // 15 yellow again
}};

std::int32_t truncScale(double v) {
  return static_cast<std::int32_t>(std::trunc(v));
}

}  // namespace

PenSpec PenOfType(int penType, double plotScale) {
  // Scale 1 gives max(1, 0) = 1 px, and scale 3.2 gives 2 px.
  const std::int32_t base = std::max(1, truncScale(plotScale) - 1);
  switch (penType) {
    case 1:
      return {PenStyle::Solid, base};
    case 2:
      return {PenStyle::Dotted, base};
    case 3:
      // Scale 1 gives 2 px; scale 4 would give 8 and is held to 5.
      return {PenStyle::Solid, std::min(kMaxThickWidth, truncScale(2 * plotScale))};
    case 4:
      return {PenStyle::Dashed, base};
    case 5:
      return {PenStyle::DashDot, base};
    case 6:
      return {PenStyle::Solid, 1};
    case 7:
      return {PenStyle::DashDotDot, base};
    default:
      return {PenStyle::Unchanged, base};
  }
}

std::optional<int> CurvePenType(int lineNo) {
  switch (lineNo) {
    case 1:
      return 1;
    case 2:
      return 3;
    case 3:
      return 2;
    case 4:
      return 4;
    default:
      return std::nullopt;
  }
}

Rgb PlotColor(int colorNo) {
  if (colorNo < 0 || colorNo >= kColorCount) return kColors[0];
  return kColors[static_cast<std::size_t>(colorNo)];
}

int EffectiveSymbolNo(int symbolNo) {
  if (symbolNo <= 0) return 0;
  // 16 maps to 15 % 15 + 1 = 1, and 30 maps to 29 % 15 + 1 = 15.
  return (symbolNo - 1) % kSymbolCount + 1;
}

SymbolSize SymbolSizeAt(double plotScale) {
  // At scale 1.5, 4.5 rounds to an even 4 and 1.5 rounds to 2.
  return {static_cast<std::int32_t>(roundHalfEven(3.0L * plotScale)),
          static_cast<std::int32_t>(roundHalfEven(plotScale))};
}

}  // namespace pvo::plot
