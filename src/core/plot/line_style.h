#pragma once
// The plot's pens, colours and symbol sizes as numbers: which pen a curve line uses, how wide
// each pen is at a given drawing scale, the colour table and the symbol size. The drawing
// backend turns these into its own pens and brushes.

#include <cstdint>
#include <optional>

namespace pvo::plot {

/// The dash pattern of a pen.
enum class PenStyle : std::uint8_t { Unchanged, Solid, Dotted, Dashed, DashDot, DashDotDot };

/// A pen: pattern and width [target px].
struct PenSpec {
  PenStyle Style = PenStyle::Solid;
  std::int32_t Width = 1;  // [target px]
  friend bool operator==(const PenSpec&, const PenSpec&) = default;
};

/// The pen of pen type 0..7 at `plotScale` (1 on screen): every pen is
/// max(1, trunc(scale) - 1) wide, except the thick pen 3 (min(5, trunc(2 scale))) and the grid
/// pen 6 (1). Type 0 keeps the dash pattern in use; other types outside 0..7 do so too.
PenSpec PenOfType(int penType, double plotScale);

/// The pen type of a curve's line number: 1 solid (1), 2 thick (3), 3 dotted (2), 4 dashed (4).
/// Any other number keeps the pen in use (nullopt); line number 0 draws no line at all.
std::optional<int> CurvePenType(int lineNo);

/// A colour as red, green, blue.
struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// Colour number 0..15 of the plot's table; any other number is black.
Rgb PlotColor(int colorNo);

/// The symbol a symbol number draws: numbers above 15 wrap by 15 (16 is 1, 30 is 15); zero
/// and negative numbers draw nothing (0).
int EffectiveSymbolNo(int symbolNo);

/// Half-size of a symbol, round(3 scale), and the white halo margin of the filled ones,
/// round(scale) [target px].
struct SymbolSize {
  std::int32_t Half = 3;
  std::int32_t Halo = 1;
};
SymbolSize SymbolSizeAt(double plotScale);

}  // namespace pvo::plot
