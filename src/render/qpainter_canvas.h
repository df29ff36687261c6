#pragma once
// The plot engine's canvas on a QPainter: the same drawing on the window, on an image for the
// clipboard or a PNG file, on an SVG generator and on a PDF page or a printer.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/plot/canvas.h"

class QPainter;

namespace pvo::render {

/// The Qt font of a plot font. The Windows faces the plot files name are looked for first,
/// then metric-compatible free faces, then the system's default face of the same kind.
QFont FontOf(const plot::FontSpec& font);

/// The character cell of a plot font [px]: its height is Ascent + Descent, the baseline lies
/// Ascent below the top.
struct TextCell {
  int Ascent = 0;
  int Descent = 0;
};

/// `text` without the characters XML 1.0 does not allow in a document (control characters
/// other than tab, line feed and carriage return; U+FFFE, U+FFFF; unpaired surrogates), for
/// texts written into an SVG drawing, which must stay well-formed XML whatever a plot's texts
/// hold.
QString WithoutXmlForbidden(const QString& text);

/// The cell of `font`: the design ascent and descent of "Arial" and "Times" at the font's
/// height, rounded to pixels, whatever face stands in for them; the face's own (`metrics`)
/// for every other face.
TextCell CellOf(const plot::FontSpec& font, const QFontMetrics& metrics);

/// Draws on a QPainter that stays active for the canvas's lifetime. Lines are drawn without
/// antialiasing (one pixel wide on screen, as the plot's tick marks and frame need), text with
/// antialiasing.
class QPainterCanvas final : public plot::Canvas {
 public:
  explicit QPainterCanvas(QPainter& painter);

  void SetPen(plot::Rgb color, plot::PenSpec pen) override;
  void SetBrush(std::optional<plot::Rgb> fill) override;
  void Line(plot::Point from, plot::Point to) override;
  void Polyline(std::span<const plot::Point> points) override;
  void Polygon(std::span<const plot::Point> points) override;
  void Ellipse(plot::Rect box) override;
  void FillRect(plot::Rect box, plot::Rgb color) override;
  void SetFont(const plot::FontSpec& font) override;
  plot::TextExtent MeasureText(std::string_view text) override;
  void Text(plot::Point anchor, std::string_view text) override;
  void SetClip(std::optional<plot::Rect> clip) override;

 private:
  QPainter& painter_;
  QPen pen_;
  plot::FontSpec fontSpec_;
  QFont font_;
  TextCell cell_;
  // Text widths measured, by font and text: an axis measures the same pieces ("10", the
  // exponents) for every label, and shaping a text costs tens of microseconds.
  std::string fontKey_;
  std::unordered_map<std::string, int> widths_;
  int widthOf(std::string_view text);
};

/// A canvas on an image the size of a plot window's client area, which draws and measures as
/// that window does. The print run draws each plot on it before printing it, so that a plot that
/// was never shown gets the text boxes and extents the window would give it.
class WindowImageCanvas {
 public:
  WindowImageCanvas(int width, int height);
  plot::Canvas& canvas() { return canvas_; }

 private:
  QImage image_;
  QPainter painter_;
  QPainterCanvas canvas_;
};

}  // namespace pvo::render
