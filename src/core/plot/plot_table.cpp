#include "core/plot/plot_table.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <vector>

namespace pvo::plot {
namespace {

std::string number(double v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

std::size_t pointCount(const PlotInfoRec& c) {
  return std::min(c.XYData[kX].size(), c.XYData[kY].size());
}

bool sameX(const PlotInfoRec& a, const PlotInfoRec& b) {
  return pointCount(a) == pointCount(b) &&
         std::equal(a.XYData[kX].begin(), a.XYData[kX].begin() + pointCount(a),
                    b.XYData[kX].begin());
}

}  // namespace

std::string PlotPointsTsv(const TPlotWInfo& plot) {
  if (plot.Curves.empty()) return {};
  const PlotInfoRec& first = plot.Curves.front();
  const bool shared = std::all_of(plot.Curves.begin(), plot.Curves.end(),
                                  [&](const PlotInfoRec& c) { return sameX(c, first); });
  // Columns: (curve, axis) pairs in the order they are written.
  struct Column {
    const PlotInfoRec* curve;
    std::size_t axis;
  };
  std::vector<Column> columns;
  if (shared) columns.push_back({&first, kX});
  for (const PlotInfoRec& c : plot.Curves) {
    if (!shared) columns.push_back({&c, kX});
    columns.push_back({&c, kY});
  }
  std::size_t rows = 0;
  for (const PlotInfoRec& c : plot.Curves) rows = std::max(rows, pointCount(c));

  std::string out;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (k > 0) out += '\t';
    out += columns[k].curve->AxisName[columns[k].axis];
  }
  out += '\n';
  for (std::size_t i = 0; i < rows; ++i) {
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (k > 0) out += '\t';
      if (i < pointCount(*columns[k].curve)) {
        out += number(columns[k].curve->XYData[columns[k].axis][i]);
      }
    }
    out += '\n';
  }
  return out;
}

}  // namespace pvo::plot
