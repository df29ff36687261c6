/*
 * Draws one plot symbol on a canvas around a centre point. The helpers return the outline of each
 * shape with half-size r: a closed polygon, or the bounding box an ellipse is drawn in. DrawSymbol
 * maps the number through EffectiveSymbolNo and takes half-size and halo from SymbolSizeAt. For
 * some filled shapes it first paints a larger white copy, then the coloured shape. Numbers 1..7
 * and 8..14 share outlines and differ only in brush.
 */
#include "core/plot/plot_symbols.h"

#include <array>

#include "core/plot/line_style.h"

namespace pvo::plot {

namespace {

constexpr Rgb kWhite{255, 255, 255};

// Symbol outlines about (x, y) with half-size r; each polygon closes on its first point.
std::array<Point, 4> square(Point c, std::int32_t r) {
  return {{{c.X - r, c.Y - r}, {c.X + r, c.Y - r}, {c.X + r, c.Y + r}, {c.X - r, c.Y + r}}};
}
std::array<Point, 3> triangleUp(Point c, std::int32_t r) {
  return {{{c.X, c.Y - r}, {c.X - r, c.Y + r}, {c.X + r, c.Y + r}}};
}
std::array<Point, 3> triangleDown(Point c, std::int32_t r) {
  return {{{c.X, c.Y + r}, {c.X - r, c.Y - r}, {c.X + r, c.Y - r}}};
}
// The two diagonals cross at the centre, so the edges form two triangles joined at their tips,
// with their vertical sides at left and right.
std::array<Point, 4> bowTie(Point c, std::int32_t r) {
  return {{{c.X - r, c.Y + r}, {c.X + r, c.Y - r}, {c.X + r, c.Y + r}, {c.X - r, c.Y - r}}};
}
// Like bowTie, but the closing edges are horizontal, so the triangles point up and down from the
// centre.
std::array<Point, 4> hourglass(Point c, std::int32_t r) {
  return {{{c.X - r, c.Y - r}, {c.X + r, c.Y + r}, {c.X - r, c.Y + r}, {c.X + r, c.Y - r}}};
}
std::array<Point, 4> diamond(Point c, std::int32_t r) {
  return {{{c.X, c.Y + r}, {c.X - r, c.Y}, {c.X, c.Y - r}, {c.X + r, c.Y}}};
}
// The box Ellipse fills; for c = (10, 10), r = 3 it is {7, 7, 13, 13}.
Rect circle(Point c, std::int32_t r) {
  return {c.X - r, c.Y - r, c.X + r, c.Y + r};
}

}  // namespace

void DrawSymbol(Canvas& canvas, Point c, int symbolNo, int colorNo, double plotScale) {
  const int n = EffectiveSymbolNo(symbolNo);
  if (n == 0) return;
  const SymbolSize size = SymbolSizeAt(plotScale);
  const std::int32_t r = size.Half;
  // With Half 3 and Halo 1 the white copy reaches 4 px out, leaving a 1 px white ring around the
  // coloured shape.
  const std::int32_t outer = size.Half + size.Halo;
  const Rgb color = PlotColor(colorNo);
  const PenSpec pen = PenOfType(1, plotScale);

  // The filled circle, square and triangles stand on a white halo so that they stay apart
  // from the line through them.
  if (n == 8 || n == 9 || n == 10 || n == 12) {
    canvas.SetPen(kWhite, pen);
    canvas.SetBrush(kWhite);
    if (n == 8) canvas.Ellipse(circle(c, outer));
    if (n == 9) canvas.Polygon(square(c, outer));
    if (n == 10) canvas.Polygon(triangleUp(c, outer));
    if (n == 12) canvas.Polygon(triangleDown(c, outer));
  }

  canvas.SetPen(color, pen);
  // Open shapes 1..7 are filled white, so the curve line does not show through them.
  canvas.SetBrush(n <= 7 ? kWhite : color);
  switch (n) {
    case 1:
    case 8:
      canvas.Ellipse(circle(c, r));
      break;
    case 2:
    case 9:
      canvas.Polygon(square(c, r));
      break;
    case 3:
    case 10:
      canvas.Polygon(triangleUp(c, r));
      break;
    case 4:
    case 11:
      canvas.Polygon(bowTie(c, r));
      break;
    case 5:
    case 12:
      canvas.Polygon(triangleDown(c, r));
      break;
    case 6:
    case 13:
      canvas.Polygon(hourglass(c, r));
      break;
    case 7:
    case 14:
      canvas.Polygon(diamond(c, r));
      if (n == 14) {
        // A white highlight along the lower right edge.
        canvas.SetPen(kWhite, pen);
        // From the bottom tip to the right tip, shifted 1 px right, so it lies beside the coloured
        // edge.
        canvas.Line({c.X + 1, c.Y + r}, {c.X + r + 1, c.Y});
      }
      break;
    // Every number outside 1..14 that gets past the zero check draws these two diagonals, and the
    // brush is not used.
    default:  // 15: cross
      canvas.Line({c.X - r, c.Y - r}, {c.X + r, c.Y + r});
      canvas.Line({c.X + r, c.Y - r}, {c.X - r, c.Y + r});
      break;
  }
}

}  // namespace pvo::plot
