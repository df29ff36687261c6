#pragma once
// Which axis each curve of a plot is drawn against, and the texts that name the curves.
//
// A plot shows at most two Y axes: the left one, drawn by the first curve, and the right one,
// drawn by the second curve when it has its own scale (DoYScale). Every other curve is mapped
// with its own limits but draws no axis, so its limits must be those of an axis the plot
// shows. The axis titles (the first curve's X and Y titles, the second curve's Y title on the
// right) and the legend entries (LegendPlotNo) name curves; when curves are edited or deleted
// they must keep naming the curves that draw those axes and samples.

#include "core/model/plot_records.h"

namespace pvo::plot {

/// Whether two curves map their Y values alike: the same Y limits and the same scale kind.
bool SameYScale(const PlotInfoRec& a, const PlotInfoRec& b);

/// Copies the Y scale of `from` (limits, scale kind, intervals and number format) into `to`.
void CopyYScale(const PlotInfoRec& from, PlotInfoRec& to);

/// Whether curve `index` (0-based) of `plot` draws the right-hand axis.
bool DrawsRightAxis(const TPlotWInfo& plot, std::size_t index);

/// Puts every curve on an axis the plot shows: a second curve whose Y scale differs from the
/// first curve's gets the right-hand axis; any later curve whose Y scale matches neither shown
/// axis takes the left axis's scale. Returns whether a curve changed.
bool KeepCurvesOnShownAxes(TPlotWInfo& plot);

/// After the curves of `plot` were edited or deleted (`before` is the plot as it was): the X
/// and left Y titles that named the former first curve name the first curve now, the right
/// title that named the former second curve with its own axis names the curve that draws the
/// right axis now, is made when a curve newly draws it (beside the plot, centred on its
/// anchor like the plot's own titles) and goes when no curve draws it. A title the user has
/// renamed is left alone. Titles are found by their text and place: vertical titles left of
/// the plot's middle belong to the left axis, right of it to the right axis.
void FollowAxisTitles(TPlotWInfo& plot, const TPlotWInfo& before);

/// Curve `plotNo` (1-based) was deleted: its legend entry goes, and the entries of the curves
/// after it take their new numbers.
void FollowLegendAfterDeletion(TPlotWInfo& plot, int plotNo);

}  // namespace pvo::plot
