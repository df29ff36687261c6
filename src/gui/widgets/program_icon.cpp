/*
 * Draws the program icon with QPainter at run time. Each of five sizes is the same 64-unit drawing
 * scaled down.
 */
#include "gui/widgets/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pvo::gui {

namespace {

QPixmap drawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The coordinates below are on a 64 × 64 grid. At size 16 the scale is 0.25, so the sun's centre
  // (46, 16) lands at (11.5, 4).
  p.scale(size / 64.0, size / 64.0);

  // Sun in the upper right corner.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 196, 0));
  p.drawEllipse(QPointF(46, 16), 12, 12);

  // Panel: a parallelogram of cells seen from the front, slightly tilted.
  QPainterPath panel;
  panel.moveTo(6, 58);
  panel.lineTo(18, 30);
  panel.lineTo(50, 30);
  panel.lineTo(38, 58);
  panel.closeSubpath();
  p.setBrush(QColor(20, 60, 150));
  p.setPen(QPen(QColor(10, 30, 80), 2));
  p.drawPath(panel);
  p.setPen(QPen(QColor(170, 200, 255), 1.2));
  // i = 1..3 gives t = 0.25, 0.5, 0.75. Three lines parallel to the top and bottom edges and three
  // parallel to the slanted edges divide the panel into 4 × 4 cells.
  for (int i = 1; i < 4; ++i) {
    const double t = i / 4.0;
    p.drawLine(QPointF(6 + 12 * t + 0, 58 - 28 * t), QPointF(38 + 12 * t, 58 - 28 * t));
    p.drawLine(QPointF(6 + 32 * t, 58), QPointF(18 + 32 * t, 30));
  }
  return pixmap;
}

}  // namespace

QIcon programIcon() {
  QIcon icon;
  // One pixmap per size lets QIcon pick the closest one for each use.
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(drawIcon(size));
  return icon;
}

}  // namespace pvo::gui
