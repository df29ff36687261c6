/*
 * Keeps a plot's curves, and the texts that name them, consistent after curves change.
 * KeepCurvesOnShownAxes gives the second curve the right-hand axis when its Y scale differs from
 * the first's. It then moves any later curve that matches neither shown axis onto the first
 * curve's scale. FollowAxisTitles compares the plot with a copy taken before the edit and renames,
 * adds or removes the titles that findTitle locates, and FollowLegendAfterDeletion renumbers the
 * legend entries.
 */
#include "core/plot/curve_axes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/plot/new_plot.h"

namespace pvo::plot {

namespace {

// The right-hand title as a new plot makes it: Arial, 16 px, bold, black, vertical, centred on
// an anchor 60 px right of the plot.
constexpr int kArial = 1;
constexpr int kTitleSize = 16;
constexpr int kBold = 1;
constexpr std::int32_t kRightTitleOffset = 60;

enum class Side : std::uint8_t { Left, Right };

// The first title (no legend sample) with `text` and `orientation`; vertical titles also on
// `side` of the plot's middle.
std::optional<std::size_t> findTitle(const TPlotWInfo& plot, const std::string& text,
                                     OrientationType orientation, Side side) {
  // Midpoint of the plot rectangle: with H0 100 and HMax 500 it is 300, so a vertical title whose
  // box starts at 560 counts as the right-hand title.
  const std::int32_t middle = plot.H0 + (plot.HMax - plot.H0) / 2;
  for (std::size_t i = 0; i < plot.PlotText.size(); ++i) {
    const PlotTextRec& t = plot.PlotText[i];
    // Legend entries (nonzero LegendPlotNo) are never titles, and horizontal titles match on text
    // and orientation alone, wherever they sit.
    if (t.LegendPlotNo != 0 || t.Orientation != orientation || t.theText != text) continue;
    if (orientation == OrientationType::Vert && (t.theRect.Left < middle) != (side == Side::Left))
      continue;
    return i;
  }
  return std::nullopt;
}

}  // namespace

bool SameYScale(const PlotInfoRec& a, const PlotInfoRec& b) {
  return a.MinV[kY] == b.MinV[kY] && a.MaxV[kY] == b.MaxV[kY] && a.LogLinear[kY] == b.LogLinear[kY];
}

void CopyYScale(const PlotInfoRec& from, PlotInfoRec& to) {
  to.MinV[kY] = from.MinV[kY];
  to.MaxV[kY] = from.MaxV[kY];
  to.LogLinear[kY] = from.LogLinear[kY];
  to.MajorTicks[kY] = from.MajorTicks[kY];
  to.MinorTicks[kY] = from.MinorTicks[kY];
  to.Form[kY] = from.Form[kY];
}

bool DrawsRightAxis(const TPlotWInfo& plot, std::size_t index) {
  return index == 1 && plot.Curves.size() > 1 && plot.Curves[1].DoYScale;
}

bool KeepCurvesOnShownAxes(TPlotWInfo& plot) {
  std::vector<PlotInfoRec>& c = plot.Curves;
  bool changed = false;
  // Done before the loop, so that once the second curve owns the right axis, later curves whose
  // scale matches it are left as they are.
  if (c.size() > 1 && !c[1].DoYScale && !SameYScale(c[1], c[0])) {
    c[1].DoYScale = true;
    changed = true;
  }
  // With the first curve at 0..10 and the second at 0..100, the second gets the right axis; a
  // third at 0..100 stays, and a fourth at 0..50 becomes 0..10.
  for (std::size_t i = 2; i < c.size(); ++i) {
    if (SameYScale(c[i], c[0]) || (DrawsRightAxis(plot, 1) && SameYScale(c[i], c[1]))) continue;
    CopyYScale(c[0], c[i]);
    changed = true;
  }
  return changed;
}

void FollowAxisTitles(TPlotWInfo& plot, const TPlotWInfo& before) {
  if (plot.Curves.empty() || before.Curves.empty()) return;
  const PlotInfoRec& wasFirst = before.Curves.front();
  const PlotInfoRec& first = plot.Curves.front();
  if (const auto x = findTitle(plot, wasFirst.AxisName[kX], OrientationType::Horiz, Side::Left))
    plot.PlotText[*x].theText = first.AxisName[kX];
  // Look up the right title before the left one is renamed: both may carry the same text.
  std::optional<std::size_t> right;
  if (DrawsRightAxis(before, 1))
    right = findTitle(plot, before.Curves[1].AxisName[kY], OrientationType::Vert, Side::Right);
  if (const auto y = findTitle(plot, wasFirst.AxisName[kY], OrientationType::Vert, Side::Left))
    plot.PlotText[*y].theText = first.AxisName[kY];

  if (DrawsRightAxis(plot, 1)) {
    const std::string& name = plot.Curves[1].AxisName[kY];
    if (right) {
      plot.PlotText[*right].theText = name;
    } else if (!DrawsRightAxis(before, 1)) {
      PlotTextRec title =
          MakePlotText(name, OrientationType::Vert, 0, kArial, kTitleSize, kBold, 0);
      title.theRect = {plot.HMax + kRightTitleOffset, (plot.V0 + plot.VMax) / 2, kCentreMarker,
                       kCentreMarker};
      title.myCopyRect = title.theRect;
      plot.PlotText.push_back(title);
    }
  } else if (right) {
    plot.PlotText.erase(plot.PlotText.begin() + static_cast<std::ptrdiff_t>(*right));
  }
}

void FollowLegendAfterDeletion(TPlotWInfo& plot, int plotNo) {
  std::vector<PlotTextRec>& texts = plot.PlotText;
  // Deleting curve 2 from entries 1, 2 and 3 drops 2 and renumbers 3 to 2; texts with LegendPlotNo
  // 0 keep it, since 0 is never above a 1-based number.
  std::erase_if(texts, [&](const PlotTextRec& t) { return t.LegendPlotNo == plotNo; });
  for (PlotTextRec& t : texts) {
    if (t.LegendPlotNo > plotNo) t.LegendPlotNo = static_cast<std::int16_t>(t.LegendPlotNo - 1);
  }
}

}  // namespace pvo::plot
