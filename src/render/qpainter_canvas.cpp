#include "render/qpainter_canvas.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QString>

namespace pvo::render {
namespace {

QColor colorOf(plot::Rgb c) {
  return QColor(c.R, c.G, c.B);
}

/// A rectangle whose right and bottom edges are exclusive, as Qt's inclusive QRect.
QRect rectOf(plot::Rect r) {
  return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

QPolygon polygonOf(std::span<const plot::Point> points) {
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const plot::Point& p : points) polygon.append(QPoint(p.X, p.Y));
  return polygon;
}

Qt::PenStyle qtStyleOf(plot::PenStyle style, Qt::PenStyle current) {
  switch (style) {
    case plot::PenStyle::Unchanged:
      return current;
    case plot::PenStyle::Solid:
      return Qt::SolidLine;
    case plot::PenStyle::Dotted:
      return Qt::DotLine;
    case plot::PenStyle::Dashed:
      return Qt::DashLine;
    case plot::PenStyle::DashDot:
      return Qt::DashDotLine;
    case plot::PenStyle::DashDotDot:
      return Qt::DashDotDotLine;
  }
  return current;
}

QString qtext(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QFont FontOf(const plot::FontSpec& spec) {
  QFont font;
  if (spec.FixedPitch) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  } else if (spec.Face == "Arial") {
    font.setFamilies({"Arial", "Liberation Sans", "Arimo", "DejaVu Sans"});
  } else if (spec.Face == "Times") {
    font.setFamilies({"Times New Roman", "Times", "Liberation Serif", "Tinos", "DejaVu Serif"});
  } else if (spec.Face == "Symbol") {
    font.setFamilies({"Symbol", "Standard Symbols PS", "DejaVu Sans"});
  } else if (!spec.Face.empty()) {
    font.setFamily(QString::fromStdString(spec.Face));
  } else {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  }
  font.setPixelSize(std::max(1, spec.Height));
  font.setBold(spec.Bold);
  font.setItalic(spec.Italic);
  font.setUnderline(spec.Underline);
  return font;
}

QPainterCanvas::QPainterCanvas(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  pen_ = QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  painter_.setPen(pen_);
  painter_.setBrush(Qt::NoBrush);
  font_ = FontOf(fontSpec_);
  painter_.setFont(font_);
}

void QPainterCanvas::SetPen(plot::Rgb color, plot::PenSpec pen) {
  pen_.setColor(colorOf(color));
  pen_.setWidth(std::max(1, pen.Width));
  pen_.setStyle(qtStyleOf(pen.Style, pen_.style()));
  painter_.setPen(pen_);
}

void QPainterCanvas::SetBrush(std::optional<plot::Rgb> fill) {
  painter_.setBrush(fill ? QBrush(colorOf(*fill)) : QBrush(Qt::NoBrush));
}

void QPainterCanvas::Line(plot::Point from, plot::Point to) {
  painter_.drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
}

void QPainterCanvas::Polyline(std::span<const plot::Point> points) {
  painter_.drawPolyline(polygonOf(points));
}

void QPainterCanvas::Polygon(std::span<const plot::Point> points) {
  painter_.drawPolygon(polygonOf(points));
}

void QPainterCanvas::Ellipse(plot::Rect box) {
  painter_.drawEllipse(rectOf(box));
}

void QPainterCanvas::FillRect(plot::Rect box, plot::Rgb color) {
  painter_.fillRect(QRect(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top),
                    colorOf(color));
}

void QPainterCanvas::SetFont(const plot::FontSpec& font) {
  if (font == fontSpec_) return;
  fontSpec_ = font;
  font_ = FontOf(font);
  painter_.setFont(font_);
}

plot::TextExtent QPainterCanvas::MeasureText(std::string_view text) {
  const QFontMetrics metrics(font_, painter_.device());
  return {metrics.horizontalAdvance(qtext(text)), metrics.height()};
}

void QPainterCanvas::Text(plot::Point anchor, std::string_view text) {
  const QFontMetrics metrics(font_, painter_.device());
  painter_.save();
  painter_.setPen(QPen(colorOf(fontSpec_.Color)));
  painter_.translate(anchor.X, anchor.Y);
  if (fontSpec_.Vertical) painter_.rotate(-90);
  painter_.drawText(QPoint(0, metrics.ascent()), qtext(text));
  painter_.restore();
}

void QPainterCanvas::SetClip(std::optional<plot::Rect> clip) {
  if (clip) {
    painter_.setClipRect(
        QRect(clip->Left, clip->Top, clip->Right - clip->Left, clip->Bottom - clip->Top));
  } else {
    painter_.setClipping(false);
  }
}

}  // namespace pvo::render
