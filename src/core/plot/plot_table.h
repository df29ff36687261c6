#pragma once
// The numbers behind a plot: the points of its curves as a table, for the clipboard and for
// spreadsheets.

#include <string>
#include <vector>

#include "core/model/plot_records.h"

namespace pvo::plot {

/// The points of a plot's curves as a grid of texts (Windows-1252, as stored).
struct PlotPointsGrid {
  std::vector<std::string> headings;           // one per column
  std::vector<std::vector<std::string>> rows;  // one per point, a cell per column ("" if none)
};

/// The columns and rows PlotPointsTsv writes.
PlotPointsGrid PlotPoints(const TPlotWInfo& plot);

/// The points of `plot`'s curves as tab-separated text, lines ended by LF. The first line heads
/// the columns: the X axis title, then each curve's name (its Y axis title, unit included), as
/// stored (Windows-1252). One line follows per point. Curves whose X values are the first
/// curve's (the twelve months of a monthly plot) share its X column; otherwise every curve has
/// an X column of its own before its Y column, and a shorter curve leaves its cells empty.
/// Numbers are written in the shortest form that reads back to the same double.
std::string PlotPointsTsv(const TPlotWInfo& plot);

/// The same table as CSV in UTF-8 (Export Plot and Save as CSV of the points table), written
/// cell by cell: a title holding a comma, a tab, a quote or a line end stays one cell, its
/// blanks are kept, and a title a spreadsheet would run as a formula gets an apostrophe
/// (model/csv.h).
std::string PlotPointsCsv(const TPlotWInfo& plot);

/// The file name proposed for a plot's points (UTF-8): its title with the characters a file
/// name cannot hold on the desktops the program runs on (/ \ : * ? " < > | and control
/// characters) replaced by "_", blanks at either end dropped, and ".csv" added; "plot.csv" for a
/// title left empty.
std::string PlotPointsFileName(const TPlotWInfo& plot);

}  // namespace pvo::plot
