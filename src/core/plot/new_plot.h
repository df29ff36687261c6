#pragma once
// A new plot as the plot window creates it from a list of curves: the window information of a
// fresh plot and its default texts (axis titles and, for more than one curve, legend entries).

#include <functional>
#include <string>
#include <vector>

#include "core/model/plot_records.h"

namespace pvo::plot {

/// Kind of plot given to MakeNewPlot.
inline constexpr int kMonthlyPlot = 1;
inline constexpr int kParametricPlot = 2;

/// A new text: the text cut to 80 characters, box (200, 150, 999, 999), opaque, no frame.
/// The caller sets its anchor.
PlotTextRec MakePlotText(const std::string& text, OrientationType orientation, int legendPlotNo,
                         int fontNo, int sizeNo, int styleNo, int colorNo);

/// Width [screen px] of a legend text in the window font (12 points, regular); only the
/// window can measure it.
using LegendWidthFn = std::function<int(const std::string&)>;

/// The title of a new plot: "Plot " and the number of plots plus 1, or the next number up
/// that no plot of `plots` is titled with.
std::string NewPlotTitle(const std::vector<TPlotWInfo>& plots);

/// Why plot `index` (0-based) of `plots` may not take the title `title` (Windows-1252, as
/// stored): another plot already has it, blanks at either end aside (the tabs, the Print
/// dialog's list and the file could not tell the two apart). The message names the title and
/// the plot that has it; "" when the title may be used.
std::string PlotTitleRefusal(const std::vector<TPlotWInfo>& plots, std::size_t index,
                             const std::string& title);

/// Appends a new plot to `plots` holding `curves` (at least one), titled by NewPlotTitle, with the
/// plot window's defaults for a plot of kind `plotType` (kMonthlyPlot or kParametricPlot): plot
/// rectangle (100, 50)..(600, 400), axis fonts Arial 12, ticks 4 and 3 px, grid colour 9, and the
/// default texts: the first curve's X and Y titles, the second curve's Y title when it has its own
/// axis, and, when there is more than one curve, one legend entry per curve laid out with
/// `legendWidth` (required then). Returns the new plot.
TPlotWInfo& MakeNewPlot(std::vector<TPlotWInfo>& plots, int plotType,
                        std::vector<PlotInfoRec> curves, const LegendWidthFn& legendWidth = {});

}  // namespace pvo::plot
