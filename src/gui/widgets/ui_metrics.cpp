/*
 * Scales the 96-dpi design to the running screen and the 8-point design font to the platform font.
 */
#include "gui/widgets/ui_metrics.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace pvo::gui {

int screenDpi(const QWidget* w) {
  if (w != nullptr) return w->logicalDpiY();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no screen, 96 is used, so scaled() then returns its input.
  return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

int scaled(int designPixels, const QWidget* w) {
  // Example: 10 design pixels at 144 dpi give 10 × 144 / 96 = 15.
  return static_cast<int>(std::lround(designPixels * screenDpi(w) / 96.0));
}

QFont uiFont(double designPoints) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // A pixel-sized font reports -1 points, so 9 points is taken instead.
  const double base = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
  font.setPointSizeF(base * designPoints / 8.0);
  return font;
}

}  // namespace pvo::gui
