#pragma once
// Screen metrics and fonts of the program's windows.
//
// The windows are designed at 96 dots per inch in an 8-point sans-serif font; on other screens
// every pixel size is scaled by the screen's logical dots per inch / 96, and the design font is
// mapped to the platform's user-interface font at the same relative size.

#include <QFont>

class QWidget;

namespace pvo::gui {

/// Logical dots per inch of the screen `w` is on (of the primary screen when `w` is null).
int screenDpi(const QWidget* w = nullptr);

/// `designPixels` at 96 dots per inch scaled to the screen: designPixels × dpi / 96, rounded.
int scaled(int designPixels, const QWidget* w = nullptr);

/// The platform's user-interface font at the size that corresponds to `designPoints` of the
/// design font (8 points there = the platform's normal size).
QFont uiFont(double designPoints = 8.0);

}  // namespace pvo::gui
