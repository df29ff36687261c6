// The points of a plot as a table: shared X column for curves on the same X values, a column
// pair per curve otherwise, and numbers that read back to the same doubles.
#include "core/plot/plot_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace pvo::plot {
namespace {

PlotInfoRec curve(const std::string& xName, const std::string& yName, std::vector<double> x,
                  std::vector<double> y) {
  PlotInfoRec c;
  c.AxisName = {xName, yName};
  c.XYData = {std::move(x), std::move(y)};
  return c;
}

TEST(PlotPointsTsv, CurvesOnTheSameMonthsShareTheXColumn) {
  TPlotWInfo p;
  p.Curves.push_back(curve("Month", "Sell  [kW-hrs]", {1, 2, 3}, {120.5, 98, 0.1}));
  p.Curves.push_back(curve("Month", "Buy  [kW-hrs]", {1, 2, 3}, {10, 20, 30}));
  EXPECT_EQ(PlotPointsTsv(p),
            "Month\tSell  [kW-hrs]\tBuy  [kW-hrs]\n"
            "1\t120.5\t10\n"
            "2\t98\t20\n"
            "3\t0.1\t30\n");
}

TEST(PlotPointsTsv, CurvesOnDifferentXValuesHaveAColumnPairEachAndShortOnesLeaveCellsEmpty) {
  TPlotWInfo p;
  p.Curves.push_back(curve("Slope [degrees]", "Solar Fraction", {0, 45, 90}, {30, 40, 20}));
  p.Curves.push_back(curve("Area [m^2]", "Efficiency", {10, 20}, {0.12, 0.11}));
  EXPECT_EQ(PlotPointsTsv(p),
            "Slope [degrees]\tSolar Fraction\tArea [m^2]\tEfficiency\n"
            "0\t30\t10\t0.12\n"
            "45\t40\t20\t0.11\n"
            "90\t20\t\t\n");
}

TEST(PlotPointsTsv, NumbersReadBackToTheSameDoubles) {
  const std::vector<double> ys{15.555555555555555, 1.0 / 3.0, 1e-300, -2.5e17};
  TPlotWInfo p;
  p.Curves.push_back(curve("x", "y", {1, 2, 3, 4}, ys));
  const std::string tsv = PlotPointsTsv(p);
  std::size_t at = tsv.find('\n') + 1;
  for (const double y : ys) {
    at = tsv.find('\t', at) + 1;
    const std::size_t end = tsv.find('\n', at);
    EXPECT_EQ(std::strtod(tsv.substr(at, end - at).c_str(), nullptr), y);
    at = end + 1;
  }
  EXPECT_EQ(PlotPointsTsv(TPlotWInfo{}), "");
}

}  // namespace
}  // namespace pvo::plot
