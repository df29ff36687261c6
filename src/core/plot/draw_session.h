#pragma once
// The state of one plot drawing shared by its steps (axes, curves, texts): the plot, the
// canvas, the drawing context, the current colour number and the font in use. Internal to the
// plot engine.

#include <optional>
#include <string_view>

#include "core/model/plot_records.h"
#include "core/plot/axis.h"
#include "core/plot/canvas.h"
#include "core/plot/draw_plot.h"

namespace pvo::plot {

/// A length in target pixels: round half to even, as every scaled size of the plot.
inline std::int32_t roundPx(double v) {
  return static_cast<std::int32_t>(roundHalfEven(v));
}

struct DrawSession {
  TPlotWInfo& plot;
  Canvas& canvas;
  DrawContext& context;
  /// Colour number of the pen resets: black when a curve's drawing starts, the curve's colour
  /// once its line is drawn, a symbol's colour after the symbol.
  int currentColor = 0;
  /// The font last handed to the canvas (SetFont is called only when it changes).
  std::optional<FontSpec> font;

  bool printing() const { return context.Target == DrawTarget::Printer; }
  bool toClipboard() const { return context.Target == DrawTarget::Clipboard; }

  /// Widens PlotMinMax to include (x, y); the printed page keeps the screen's box.
  void FillPlotMinMax(std::int32_t x, std::int32_t y);
  /// Pen type 0..7 (line_style.h) in colour number `colorNo` at the drawing's scale.
  void SetLinePen(int penType, int colorNo);
  /// Selects `wanted` for the following texts and measurements.
  void SelectFont(const FontSpec& wanted);
  /// Draws `text` (UTF-8) in the selected font at (x, y) with the alignment codes of
  /// TextBoxAt (h: 1 left, 2 centre, 3 right; v: 1 top, 2 middle, 3 bottom) and widens
  /// PlotMinMax by its box. Returns the box.
  Rect DrawTextAt(std::int32_t x, std::int32_t y, std::string_view text, int h, int v);
  /// The clip of the target outside the plot rectangle: the target's clip region, none for
  /// the clipboard (or when the target gave no region).
  std::optional<Rect> TargetClip() const;
  /// A screen point on the printed page (only meaningful while printing).
  Point ScreenToPage(Point p) const;
};

}  // namespace pvo::plot
