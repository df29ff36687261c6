/*
 * Builds the record of a new plot window and checks plot titles. MakeNewPlot fills a fresh
 * TPlotWInfo with fixed geometry and style defaults and takes the curves. It titles the plot
 * through NewPlotTitle and, for a nonzero plot type, adds the axis titles (makeDefaultTexts) and
 * then the legend entries (makeLegendTexts), each built by MakePlotText. Both text helpers read
 * the curves and the plot edges, so they run only after those are set. PlotTitleRefusal compares a
 * proposed title with the other plots' titles after trimming spaces.
 */
#include "core/plot/new_plot.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/model/printable.h"

namespace pvo::plot {
namespace {

// Axis titles: Arial, 16 px, bold, black; legend entries: Arial, 14 px, regular, black.
constexpr int kArial = 1;
constexpr int kTitleSize = 16;
constexpr int kLegendSize = 14;
constexpr int kBold = 1;

// Needs at least one curve (front()) and the plot edges already set. With MakeNewPlot's edges the
// X title is anchored at (350, 437), 37 px past V0, and the Y title at (50, 225); max holds the Y
// title at x = 5 or more when H0 is under 55.
void makeDefaultTexts(TPlotWInfo& p) {
  const PlotInfoRec& first = p.Curves.front();
  PlotTextRec x =
      MakePlotText(first.AxisName[kX], OrientationType::Horiz, 0, kArial, kTitleSize, kBold, 0);
  x.theRect = {(p.H0 + p.HMax) / 2, p.V0 + 37, kCentreMarker, kCentreMarker};
  p.PlotText.push_back(x);
  PlotTextRec y =
      MakePlotText(first.AxisName[kY], OrientationType::Vert, 0, kArial, kTitleSize, kBold, 0);
  y.theRect = {std::max(p.H0 - 50, 5), (p.V0 + p.VMax) / 2, kCentreMarker, kCentreMarker};
  p.PlotText.push_back(y);
  // A second Y title is made only when the second curve has its own Y scale; it is anchored 60 px
  // right of HMax, at x = 660 with the defaults.
  if (p.Curves.size() > 1 && p.Curves[1].DoYScale) {
    PlotTextRec y2 = MakePlotText(p.Curves[1].AxisName[kY], OrientationType::Vert, 0, kArial,
                                  kTitleSize, kBold, 0);
    y2.theRect = {p.HMax + 60, (p.V0 + p.VMax) / 2, kCentreMarker, kCentreMarker};
    p.PlotText.push_back(y2);
  }
}

// A single curve gets no legend, so the width function is demanded only when a legend is made.
// Entries run left to right with Top at VMax - 20 (30 with the defaults), each 16 px high and
// starting 25 px after the previous one's end: with PlotClipRect.Left 100 and widths 40 and 60,
// the boxes span 125..165 and 190..250.
void makeLegendTexts(TPlotWInfo& p, const LegendWidthFn& legendWidth) {
  if (p.Curves.size() < 2) return;
  if (!legendWidth) throw std::invalid_argument("MakeNewPlot: legend widths cannot be measured");
  std::int32_t offset = 0;
  for (const PlotInfoRec& c : p.Curves) {
    PlotTextRec t =
        MakePlotText(c.AxisName[kY], OrientationType::Horiz, c.PlotNo, kArial, kLegendSize, 0, 0);
    const std::int32_t w = legendWidth(t.theText);
    t.theRect.Left = p.PlotClipRect.Left + offset + 25;
    t.theRect.Top = p.VMax - 20;
    t.theRect.Right = t.theRect.Left + w;
    t.theRect.Bottom = t.theRect.Top + 16;
    p.PlotText.push_back(t);
    offset += w + 25;
  }
}

}  // namespace

// The loop ends: only plots.size() titles exist, so one of the next plots.size() + 1 numbers is
// free. With titles "Plot 1" and "Plot 3", n starts at 3, finds it taken and returns "Plot 4".
std::string NewPlotTitle(const std::vector<TPlotWInfo>& plots) {
  // Counting from the number of plots keeps the familiar numbering; after a deletion that
  // number may still be in use, and two tabs of one name cannot be told apart.
  for (std::size_t n = plots.size() + 1;; ++n) {
    std::string title = "Plot " + std::to_string(n);
    const bool used = std::any_of(plots.begin(), plots.end(),
                                  [&](const TPlotWInfo& p) { return p.Title == title; });
    if (!used) return title;
  }
}

// Plot `index` is skipped, so a plot may keep its own title. Only spaces are trimmed, and an
// all-space title trims to empty, so it clashes with an empty or blank one. The first clash found
// is reported, with the plot numbered from 1.
std::string PlotTitleRefusal(const std::vector<TPlotWInfo>& plots, std::size_t index,
                             const std::string& title) {
  const auto bare = [](std::string_view t) {
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
  };
  for (std::size_t i = 0; i < plots.size(); ++i) {
    if (i == index || bare(plots[i].Title) != bare(title)) continue;
    return "The title \"" + model::printableText(bare(title), model::TextEncoding::Windows1252) +
           "\" is already that of plot " + std::to_string(i + 1) +
           ": two plots of one title cannot be told apart. Choose another title.";
  }
  return "";
}

PlotTextRec MakePlotText(const std::string& text, OrientationType orientation, int legendPlotNo,
                         int fontNo, int sizeNo, int styleNo, int colorNo) {
  PlotTextRec t;
  t.theText = text.substr(0, kPlotTextCapacity);
  t.theRect = {200, 150, kCentreMarker, kCentreMarker};
  t.myCopyRect = t.theRect;
  t.LegendPlotNo = static_cast<std::int16_t>(legendPlotNo);
  t.ColorNo = static_cast<std::int16_t>(colorNo);
  t.SizeNo = static_cast<std::int16_t>(sizeNo);
  t.FontNo = static_cast<std::int16_t>(fontNo);
  t.StyleNo = static_cast<std::int16_t>(styleNo);
  t.Orientation = orientation;
  t.LeftJ = 0;
  t.Opaque = true;
  t.Box = false;
  return t;
}

// Throws before anything is appended when curves is empty, and plots is left unchanged if the
// legend step throws, because the plot is pushed last. Plot type 0 gets no texts. The returned
// reference points into plots.
TPlotWInfo& MakeNewPlot(std::vector<TPlotWInfo>& plots, int plotType,
                        std::vector<PlotInfoRec> curves, const LegendWidthFn& legendWidth) {
  if (curves.empty()) throw std::invalid_argument("MakeNewPlot: a plot needs a curve");
  TPlotWInfo p;
  p.Title = NewPlotTitle(plots);
  p.PlotType = plotType;
  p.H0 = 100;
  p.HMax = 600;
  p.VMax = 50;
  p.V0 = 400;
  // Left, Top, Right, Bottom: VMax is the top edge and V0 the bottom, giving (100, 50)..(600,
  // 400).
  p.PlotClipRect = {p.H0, p.VMax, p.HMax, p.V0};
  p.ReSizeRect = {590, 390, 610, 410};
  p.AxisColorNo = {0, 0, 0, 0};
  p.AxisStyleNo = {0, 0, 0, 0};
  p.AxisFontNo = {kArial, kArial, kArial, kArial};
  p.AxisSizeNo = {12, 12, 12, 12};
  p.BorderPenThick = false;
  p.BorderColorNo = 0;
  p.TickWidth = 1;
  p.MajorTickSize = 4;
  p.MinorTickSize = 3;
  p.GridLineWidth = 0;
  p.GridLineColorNo = 9;
  p.Curves = std::move(curves);
  if (plotType != 0) {
    makeDefaultTexts(p);
    makeLegendTexts(p, legendWidth);
  }
  plots.push_back(std::move(p));
  return plots.back();
}

}  // namespace pvo::plot
