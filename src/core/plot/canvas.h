#pragma once
// The drawing surface of the plot engine. One drawing routine (draw_plot.h) serves every
// target: the plot window, the picture copied to the clipboard, PNG, SVG and PDF files and the
// printer page. Each target implements this interface (the rendering library does so on
// QPainter); the core's tests record the calls with fixed text metrics.
//
// Coordinates are device pixels of the target with y growing downwards. Texts are UTF-8.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/model/plot_records.h"
#include "core/plot/line_style.h"
#include "core/plot/number_label.h"

namespace pvo::plot {

/// A font as the plot asks for it.
struct FontSpec {
  /// "Arial", "Times", "Symbol", or empty for the system's default face.
  std::string Face;
  bool FixedPitch = false;   // the system's default fixed-pitch face (font number 3)
  std::int32_t Height = 12;  // character height [target px]
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Vertical = false;  // rotated 90 degrees, reading upwards
  Rgb Color;              // text colour
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

/// The operations the plot engine draws with.
class Canvas {
 public:
  virtual ~Canvas() = default;

  /// Pen of lines and outlines. PenStyle::Unchanged keeps the dash pattern in use.
  virtual void SetPen(Rgb color, PenSpec pen) = 0;
  /// Fill of polygons and ellipses; nullopt leaves them hollow.
  virtual void SetBrush(std::optional<Rgb> fill) = 0;

  virtual void Line(Point from, Point to) = 0;
  /// Joins consecutive points with the pen.
  virtual void Polyline(std::span<const Point> points) = 0;
  /// A closed polygon outlined with the pen and filled with the brush.
  virtual void Polygon(std::span<const Point> points) = 0;
  /// The ellipse inscribed in `box`, outlined with the pen and filled with the brush.
  virtual void Ellipse(Rect box) = 0;
  /// Fills `box` (right and bottom edges exclusive) with `color`, without outline.
  virtual void FillRect(Rect box, Rgb color) = 0;

  /// Font of the following Text and MeasureText calls.
  virtual void SetFont(const FontSpec& font) = 0;
  /// Extent of `text` in the current font, unrotated: Width along the reading direction,
  /// Height the character cell.
  virtual TextExtent MeasureText(std::string_view text) = 0;
  /// Draws `text` in the current font and colour with a transparent background. `anchor` is
  /// the top-left corner of the text in its own reading frame: for a vertical font the text
  /// is rotated 90 degrees counter-clockwise about it, so it reads upwards from there and its
  /// cell lies right of the anchor.
  virtual void Text(Point anchor, std::string_view text) = 0;

  /// Clips the following drawing to `clip`; nullopt removes the clip.
  virtual void SetClip(std::optional<Rect> clip) = 0;
};

}  // namespace pvo::plot
