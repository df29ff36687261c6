#include "core/plot/draw_plot.h"

namespace pvo::plot {

// Provisional: the plot rectangle and its frame only; the full drawing replaces this.
void DisplayPlot(TPlotWInfo& plot, Canvas& canvas, DrawContext& /*context*/) {
  plot.PlotClipRect = {plot.H0, plot.VMax, plot.HMax, plot.V0};
  plot.PlotMinMax = plot.PlotClipRect;
  plot.ReSizeRect = {plot.HMax - 10, plot.V0 - 10, plot.HMax + 10, plot.V0 + 10};
  canvas.FillRect(plot.PlotClipRect, Rgb{255, 255, 255});
  canvas.SetPen(Rgb{}, PenSpec{});
  const Point a{plot.H0, plot.V0}, b{plot.HMax, plot.V0}, c{plot.HMax, plot.VMax},
      d{plot.H0, plot.VMax};
  canvas.Line(a, b);
  canvas.Line(b, c);
  canvas.Line(a, d);
  canvas.Line(d, c);
}

}  // namespace pvo::plot
