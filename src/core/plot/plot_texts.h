#pragma once
// Fonts of the plot and its free texts: axis titles, legend entries with their line and
// symbol sample, and texts the user placed.

#include <string>

#include "core/model/plot_records.h"
#include "core/plot/canvas.h"
#include "core/plot/draw_session.h"

namespace pvo::plot {

/// The font of font number `fontNo` (1 Arial, 2 Times, 3 the default fixed-pitch face,
/// 4 Symbol, others the default face) with character height `size` [screen px] (scaled by
/// `plotScale` and rounded when `printing`), style bit sum `styleNo` (1 bold, 2 italic,
/// 4 underline; 8 the Symbol face, regular) and text colour number `colorNo`.
FontSpec PlotFont(int fontNo, int size, OrientationType orientation, int colorNo, int styleNo,
                  double plotScale, bool printing);

/// Character height [screen px] of the font legend entries are measured in: 12 points at 96
/// pixels per inch.
inline constexpr std::int32_t kLegendMeasureHeight = 16;
/// Width [px] of a legend text in the window font (Arial 12 points, regular), as MakeNewPlot
/// lays out the legend. `text` is Windows-1252 as stored.
int LegendTextWidth(Canvas& canvas, const std::string& text);

/// Draws one text of the plot: centres it on its anchor when Right or Bottom is 999, then
/// records its box in Right and Bottom; an opaque text first fills the part of its box over
/// the plot rectangle white, so it stays readable over curves and grid lines; a horizontal
/// legend entry gets the line and symbol sample of its curve left of it.
void DrawPlotText(DrawSession& session, PlotTextRec& text);

/// Draws every text of the plot in list order. While printing, each box is mapped to the page
/// for the drawing and restored afterwards.
void DrawPlotTexts(DrawSession& session);

}  // namespace pvo::plot
