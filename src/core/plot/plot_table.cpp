/*
 * Turns the curves of a plot into a table of texts and writes it out. PlotPoints decides the
 * columns and fills the grid. PlotPointsTsv and PlotPointsCsv both build that grid and differ only
 * in separators, quoting and encoding. PlotPointsFileName works from the title alone.
 */
#include "core/plot/plot_table.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/model/bytes.h"
#include "core/model/csv.h"

namespace pvo::plot {
namespace {

// std::to_chars without a format gives the shortest text that reads back to the same double, e.g.
// 0.1 gives "0.1".
std::string number(double v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

// Only complete (X, Y) pairs count; extra values in the longer list are left out.
std::size_t pointCount(const PlotInfoRec& c) {
  return std::min(c.XYData[kX].size(), c.XYData[kY].size());
}

// The equal counts guarantee that b has as many X values as std::equal reads. Values are compared
// exactly, with no tolerance.
bool sameX(const PlotInfoRec& a, const PlotInfoRec& b) {
  return pointCount(a) == pointCount(b) &&
         std::equal(a.XYData[kX].begin(), a.XYData[kX].begin() + pointCount(a),
                    b.XYData[kX].begin());
}

}  // namespace

PlotPointsGrid PlotPoints(const TPlotWInfo& plot) {
  PlotPointsGrid grid;
  if (plot.Curves.empty()) return grid;
  const PlotInfoRec& first = plot.Curves.front();
  // The first curve is compared with itself too, so a single curve always shares and gives two
  // columns.
  const bool shared = std::all_of(plot.Curves.begin(), plot.Curves.end(),
                                  [&](const PlotInfoRec& c) { return sameX(c, first); });
  // Columns: (curve, axis) pairs in the order they are written.
  struct Column {
    const PlotInfoRec* curve;
    std::size_t axis;
  };
  std::vector<Column> columns;
  // With a shared X, three monthly curves make 4 columns (X, Y1, Y2, Y3); without one they make 6.
  if (shared) columns.push_back({&first, kX});
  for (const PlotInfoRec& c : plot.Curves) {
    if (!shared) columns.push_back({&c, kX});
    columns.push_back({&c, kY});
  }
  std::size_t rows = 0;
  // There is one row per point of the longest curve; a shorter curve's cells below its last point
  // stay "".
  for (const PlotInfoRec& c : plot.Curves) rows = std::max(rows, pointCount(c));

  // Each column is headed by its curve's axis name: X for the shared or own X column, Y for a
  // curve's values.
  for (const Column& column : columns) grid.headings.push_back(column.curve->AxisName[column.axis]);
  grid.rows.reserve(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    std::vector<std::string>& row = grid.rows.emplace_back();
    row.reserve(columns.size());
    for (const Column& column : columns) {
      row.push_back(i < pointCount(*column.curve) ? number(column.curve->XYData[column.axis][i])
                                                  : std::string());
    }
  }
  return grid;
}

std::string PlotPointsTsv(const TPlotWInfo& plot) {
  const PlotPointsGrid grid = PlotPoints(plot);
  // Headings are empty only when the plot has no curves; the result is then "", not a lone line
  // end.
  if (grid.headings.empty()) return {};
  const auto line = [](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      if (k > 0) text += '\t';
      text += cells[k];
    }
    return text + '\n';
  };
  std::string out = line(grid.headings);
  for (const std::vector<std::string>& row : grid.rows) out += line(row);
  return out;
}

std::string PlotPointsCsv(const TPlotWInfo& plot) {
  const PlotPointsGrid grid = PlotPoints(plot);
  if (grid.headings.empty()) return {};
  std::vector<std::string> headings;
  headings.reserve(grid.headings.size());
  // Only the headings are converted, because the number cells are ASCII.
  for (const std::string& h : grid.headings) headings.push_back(model::windows1252ToUtf8(h));
  std::string out = model::CsvLine(headings);
  for (const std::vector<std::string>& row : grid.rows) out += model::CsvLine(row);
  return out;
}

std::string PlotPointsFileName(const TPlotWInfo& plot) {
  std::string name;
  for (const char c : plot.Title) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 0x80 and above are kept and become UTF-8 below; tabs and other controls become "_".
    const bool forbidden = byte < 0x20 || byte == 0x7F ||
                           std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    name += forbidden ? '_' : c;
  }
  // Only spaces are trimmed; "  Sales / Q1 " gives "Sales _ Q1.csv".
  const std::size_t first = name.find_first_not_of(' ');
  name = first == std::string::npos ? std::string()
                                    : name.substr(first, name.find_last_not_of(' ') - first + 1);
  // An empty title, or one of only spaces, gives "plot.csv".
  if (name.empty()) name = "plot";
  return model::windows1252ToUtf8(name) + ".csv";
}

}  // namespace pvo::plot
