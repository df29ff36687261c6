#include "render/qpainter_canvas.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace pvo::render {
namespace {

QColor colorOf(plot::Rgb c) {
  return QColor(c.R, c.G, c.B);
}

/// The area of a plot rectangle (right and bottom edges exclusive) as a QRect; a rectangle
/// whose right or bottom edge does not lie beyond its left or top edge is empty.
QRect areaOf(plot::Rect r) {
  return QRect(r.Left, r.Top, std::max(0, r.Right - r.Left), std::max(0, r.Bottom - r.Top));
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

// The largest character height drawn [px]: beyond the largest picture, and far enough from
// the integer limits that the cell's ascent plus descent cannot overflow. A stored size beyond
// it (a damaged file) is drawn at this height.
constexpr int kMaxFontHeight = 10000;

int drawnHeight(const plot::FontSpec& font) {
  return std::clamp(font.Height, 1, kMaxFontHeight);
}

QString qtext(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QFont FontOf(const plot::FontSpec& wanted) {
  QFont font;
  if (wanted.FixedPitch) {
    font.setFamilies(
        {"Courier New", "Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono"});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
  } else if (wanted.Face == "Arial") {
    font.setFamilies({"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
  } else if (wanted.Face == "Times") {
    font.setFamilies(
        {"Times New Roman", "Times", "Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif"});
    font.setStyleHint(QFont::Serif);
  } else if (wanted.Face == "Symbol") {
    font.setFamilies({"Symbol", "Standard Symbols PS", "DejaVu Sans"});
  } else if (!wanted.Face.empty()) {
    font.setFamily(QString::fromStdString(wanted.Face));
  } else {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  }
  font.setPixelSize(drawnHeight(wanted));
  font.setBold(wanted.Bold);
  font.setItalic(wanted.Italic);
  font.setUnderline(wanted.Underline);
  return font;
}

QString WithoutXmlForbidden(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const char16_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      kept += c;
      kept += text[++i];
      continue;
    }
    if (c.isSurrogate()) continue;
    if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) continue;
    if (u == 0xFFFE || u == 0xFFFF) continue;
    kept += c;
  }
  return kept;
}

TextCell CellOf(const plot::FontSpec& wanted, const QFontMetrics& metrics) {
  // Ascent and descent per em of the faces the plots name, from their font headers (units per
  // em 2048): the plot's layout (label offsets, centring on anchors, legend rows) was made with
  // them. The free faces that stand in for them match their widths but not their line heights
  // (up to 30 % taller), so these faces keep their own cell whatever face draws them.
  struct Design {
    const char* face;
    double ascent, descent;  // [em]
  };
  static constexpr Design kDesigns[] = {{"Arial", 1854.0 / 2048, 434.0 / 2048},
                                        {"Times", 1825.0 / 2048, 443.0 / 2048}};
  if (!wanted.FixedPitch) {
    for (const Design& d : kDesigns) {
      if (wanted.Face == d.face) {
        const double em = drawnHeight(wanted);
        return {static_cast<int>(std::lround(d.ascent * em)),
                static_cast<int>(std::lround(d.descent * em))};
      }
    }
  }
  return {metrics.ascent(), metrics.descent()};
}

QPainterCanvas::QPainterCanvas(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  pen_ = QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  painter_.setPen(pen_);
  painter_.setBrush(Qt::NoBrush);
  font_ = FontOf(fontSpec_);
  painter_.setFont(font_);
  cell_ = CellOf(fontSpec_, QFontMetrics(font_, painter_.device()));
}

void QPainterCanvas::SetPen(plot::Rgb color, plot::PenSpec pen) {
  pen_.setColor(colorOf(color));
  pen_.setWidth(std::max(1, pen.Width));
  pen_.setStyle(qtStyleOf(pen.Style, pen_.style()));
  // Wide pens have round ends and joins, so that a thick curve drawn segment by segment shows
  // no notches at its bends; a one-pixel line has flat ends and so stops before its end point.
  pen_.setCapStyle(pen_.width() > 1 ? Qt::RoundCap : Qt::FlatCap);
  pen_.setJoinStyle(pen_.width() > 1 ? Qt::RoundJoin : Qt::MiterJoin);
  painter_.setPen(pen_);
}

void QPainterCanvas::SetBrush(std::optional<plot::Rgb> fill) {
  painter_.setBrush(fill ? QBrush(colorOf(*fill)) : QBrush(Qt::NoBrush));
}

void QPainterCanvas::Line(plot::Point from, plot::Point to) {
  // A one-pixel line covers its start point but not its end point, so that a tick mark drawn
  // from the frame outwards starts on the frame and is exactly its length long. The raster
  // leaves out the pixel of the larger coordinate instead, whatever the direction; a horizontal
  // or vertical line drawn towards smaller coordinates is therefore moved by one pixel along
  // itself, which gives exactly the pixels from..to without to. Slanted lines (segments of
  // curves) are left as drawn: their end pixels meet those of the next segment anyway.
  if (pen_.width() <= 1 && (from.X == to.X) != (from.Y == to.Y)) {
    if (from.Y == to.Y && to.X < from.X) {
      ++from.X;
      ++to.X;
    } else if (from.X == to.X && to.Y < from.Y) {
      ++from.Y;
      ++to.Y;
    }
  }
  painter_.drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
}

void QPainterCanvas::Polyline(std::span<const plot::Point> points) {
  painter_.drawPolyline(polygonOf(points));
}

void QPainterCanvas::Polygon(std::span<const plot::Point> points) {
  painter_.drawPolygon(polygonOf(points));
}

void QPainterCanvas::Ellipse(plot::Rect box) {
  // An outlined shape covers its geometric rectangle plus the pixel right of and below it, so
  // the ellipse is made one pixel narrower and lower than the box: it then covers the pixels
  // Left .. Right - 1 and Top .. Bottom - 1, like every other rectangle of the plot.
  const int width = box.Right - box.Left - 1;
  const int height = box.Bottom - box.Top - 1;
  if (width < 0 || height < 0) return;
  painter_.drawEllipse(QRect(box.Left, box.Top, width, height));
}

void QPainterCanvas::FillRect(plot::Rect box, plot::Rgb color) {
  const QRect area = areaOf(box);
  if (!area.isEmpty()) painter_.fillRect(area, colorOf(color));
}

void QPainterCanvas::SetFont(const plot::FontSpec& font) {
  if (font == fontSpec_) return;
  fontSpec_ = font;
  font_ = FontOf(font);
  painter_.setFont(font_);
  cell_ = CellOf(font, QFontMetrics(font_, painter_.device()));
  fontKey_ = font_.key().toStdString();
}

int QPainterCanvas::widthOf(std::string_view text) {
  constexpr std::size_t kMostWidths = 4096;
  std::string key = fontKey_;
  key += '\n';
  key.append(text);
  if (const auto found = widths_.find(key); found != widths_.end()) return found->second;
  if (widths_.size() >= kMostWidths) widths_.clear();
  const int width = QFontMetrics(font_, painter_.device()).horizontalAdvance(qtext(text));
  widths_.emplace(std::move(key), width);
  return width;
}

plot::TextExtent QPainterCanvas::MeasureText(std::string_view text) {
  return {widthOf(text), cell_.Ascent + cell_.Descent};
}

void QPainterCanvas::Text(plot::Point anchor, std::string_view text) {
  // A text wholly outside an image or a page shows nothing: it is not laid out at all. (Labels
  // of a damaged file's plot tens of thousands of pixels tall would otherwise cost seconds.)
  // Drawings (SVG, pictures) keep every text, as their size does not bound what they show.
  const QPaintEngine* device = painter_.paintEngine();
  if (device != nullptr &&
      (device->type() == QPaintEngine::Raster || device->type() == QPaintEngine::Pdf) &&
      painter_.device() != nullptr) {
    QTransform local;
    local.translate(anchor.X, anchor.Y);
    if (fontSpec_.Vertical) local.rotate(-90);
    const QRect box =
        (local * painter_.combinedTransform())
            .mapRect(QRect(0, 0, widthOf(text) + 1, cell_.Ascent + cell_.Descent + 1));
    const QRect page(0, 0, painter_.device()->width(), painter_.device()->height());
    if (!page.isEmpty() && !box.intersects(page)) return;
  }
  painter_.save();
  painter_.setPen(QPen(colorOf(fontSpec_.Color)));
  painter_.translate(anchor.X, anchor.Y);
  if (fontSpec_.Vertical) painter_.rotate(-90);
  // An SVG drawing is an XML document: characters XML forbids would make it unreadable. They
  // draw nothing on the other targets either.
  const QPaintEngine* engine = painter_.paintEngine();
  const bool svg = engine != nullptr && engine->type() == QPaintEngine::SVG;
  painter_.drawText(QPoint(0, cell_.Ascent), svg ? WithoutXmlForbidden(qtext(text)) : qtext(text));
  painter_.restore();
}

void QPainterCanvas::SetClip(std::optional<plot::Rect> clip) {
  if (clip) {
    // An empty clip rectangle lets nothing through (it is not "no clip").
    painter_.setClipRect(areaOf(*clip));
  } else {
    painter_.setClipping(false);
  }
}

WindowImageCanvas::WindowImageCanvas(int width, int height)
    : image_(QSize(width, height), QImage::Format_RGB32), painter_(&image_), canvas_(painter_) {}

}  // namespace pvo::render
