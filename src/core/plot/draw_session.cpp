/*
 * Holds the helpers that the steps of one plot drawing share: pen and font selection on the
 * canvas, text output that grows the plot's bounding box, the clip used outside the plot rectangle
 * and the mapping from screen to printed page.
 */
#include "core/plot/draw_session.h"

#include <algorithm>
#include <cmath>

#include "core/plot/line_style.h"
#include "core/plot/number_label.h"

namespace pvo::plot {

void DrawSession::FillPlotMinMax(std::int32_t x, std::int32_t y) {
  if (printing()) return;
  Rect& r = plot.PlotMinMax;
  r.Left = std::min(r.Left, x);
  r.Top = std::min(r.Top, y);
  r.Right = std::max(r.Right, x);
  r.Bottom = std::max(r.Bottom, y);
}

void DrawSession::SetLinePen(int penType, int colorNo) {
  canvas.SetPen(PlotColor(colorNo), PenOfType(penType, context.PlotScale));
}

void DrawSession::SelectFont(const FontSpec& wanted) {
  // Comparing with the last font handed over skips repeated SetFont calls when successive texts
  // use the same font.
  if (font && *font == wanted) return;
  canvas.SetFont(wanted);
  font = wanted;
}

Rect DrawSession::DrawTextAt(std::int32_t x, std::int32_t y, std::string_view text, int h, int v) {
  const Rect box = TextBoxAt(x, y, canvas.MeasureText(text), h, v);
  canvas.Text({box.Left, box.Top}, text);
  FillPlotMinMax(box.Left, box.Top);
  FillPlotMinMax(box.Right, box.Bottom);
  return box;
}

std::optional<Rect> DrawSession::TargetClip() const {
  const Rect& r = context.ClipRgn;
  // An empty region would hide everything drawn after the curves: treat it as no clip.
  if (toClipboard() || r.Right <= r.Left || r.Bottom <= r.Top) return std::nullopt;
  return r;
}

Point DrawSession::ScreenToPage(Point p) const {
  const double s = context.PlotScale;
  // Offset from the box's top-left corner, scaled and truncated toward zero: with Left 20, X 120
  // and scale 1.5 the page x is 150 plus the left margin and CenterX.
  const auto x = static_cast<std::int32_t>(std::trunc((p.X - plot.PlotMinMax.Left) * s));
  const auto y = static_cast<std::int32_t>(std::trunc((p.Y - plot.PlotMinMax.Top) * s));
  return {x + context.Page.LeftMargin + plot.CenterX, y + plot.TopMargin};
}

}  // namespace pvo::plot
