// The optimiser on the calculation fixture's state, checked against plain grids of whole
// calculations: the optimum it finds, bounds, minimising and maximising, the unchanged state,
// the same answer on any number of threads, the refusals and the curves through the optimum.
#include "core/study/optimizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/input/input_rows.h"
#include "core/input/window_setup.h"
#include "core/model/errors.h"
#include "core/model/state.h"
#include "core/params/param_file.h"
#include "core/results/calculate.h"

namespace {

using pvo::input::InputWindow;
using pvo::model::ProgramState;
using pvo::study::OptimizeOutcome;
using pvo::study::OptimizeRequest;
using pvo::study::OptimizeResult;

OptimizeRequest ask(std::vector<pvo::study::OptimizeRange> rows, OptimizeResult result,
                    bool maximize) {
  OptimizeRequest r;
  r.rows = std::move(rows);
  r.result = result;
  r.maximize = maximize;
  return r;
}

int rowLabelled(const InputWindow& w, const std::string& label) {
  for (int r = 1; r <= w.rowCount(); ++r) {
    if (w.row(r).Label.rfind(label, 0) == 0) return r;
  }
  ADD_FAILURE() << "no row " << label;
  return 0;
}

struct OptimizerFixture : ::testing::Test {
  ProgramState state = pvo::testing::makeState(1, 1);
  InputWindow window = pvo::input::BuildInputWindow(state, 1);
  int slope = rowLabelled(window, "Array slope");
  int azimuth = rowLabelled(window, "Array azimuth");
  int area = rowLabelled(window, "Array area");

  /// The result of one plain Calculate of the state with `values` stored in their rows.
  double plain(const std::vector<std::pair<int, double>>& values, OptimizeResult r) const {
    ProgramState s = state;
    for (const auto& [row, v] : values) s.Params.set(1, window.T, row, v);
    pvo::results::Calculate(s, pvo::results::EconomicsRun::Always);
    return pvo::study::OptimizeResultValue(s, r);
  }

  OptimizeOutcome run(const OptimizeRequest& request) const {
    return pvo::study::RunOptimizer(state, window, request);
  }
};

/// Whether `a` is at least as good as `b` within the search's relative tolerance.
bool atLeastAsGood(double a, double b, bool maximize) {
  const double slack = pvo::study::kOptimizeRelativeTolerance * std::fabs(b);
  return maximize ? a >= b - slack : a <= b + slack;
}

TEST_F(OptimizerFixture, OneRowFindsTheOptimumOfAFineGrid) {
  struct Case {
    const char* name;
    int row;
    double low, high;
    OptimizeResult result;
    bool maximize;
  };
  const Case cases[] = {
      {"slope, solar energy, max", slope, 0, 90, OptimizeResult::Solar, true},
      {"slope, bought, min", slope, 0, 90, OptimizeResult::Bought, false},
      {"slope, life-cycle savings, max", slope, 5, 85, OptimizeResult::LifeCycleSavings, true},
      {"slope, solar fraction, max", slope, 10, 70, OptimizeResult::SolarFraction, true},
  };
  constexpr double step = 0.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OptimizeOutcome out = run(ask({{c.row, c.low, c.high}}, c.result, c.maximize));
    double gridX = c.low;
    double gridBest = plain({{c.row, c.low}}, c.result);
    for (double x = c.low + step; x <= c.high; x += step) {
      const double y = plain({{c.row, x}}, c.result);
      if (c.maximize ? y > gridBest : y < gridBest) gridBest = y, gridX = x;
    }
    ASSERT_EQ(out.best.size(), 1u);
    EXPECT_GT(gridX, c.low);  // the case has an inner optimum
    EXPECT_LT(gridX, c.high);
    EXPECT_NEAR(out.best[0].value, gridX, step);
    EXPECT_TRUE(atLeastAsGood(out.value, gridBest, c.maximize)) << out.value << " " << gridBest;
    // The reported objective is the calculation at the reported value.
    EXPECT_EQ(out.value, plain({{c.row, out.best[0].value}}, c.result));
    EXPECT_EQ(out.current, plain({}, c.result));
    EXPECT_EQ(out.best[0].label, "Array slope");
    EXPECT_EQ(out.best[0].unit, "degrees");
    EXPECT_FALSE(out.cancelled);
    EXPECT_LT(out.evaluations, 120);
  }
}

TEST_F(OptimizerFixture, AResultMonotoneInTheRowSitsOnTheBound) {
  // The solar energy on the array grows with its area.
  const OptimizeOutcome up = run(ask({{area, 5, 50}}, OptimizeResult::Solar, true));
  EXPECT_EQ(up.best[0].value, 50);
  const OptimizeOutcome down = run(ask({{area, 5, 50}}, OptimizeResult::Solar, false));
  EXPECT_EQ(down.best[0].value, 5);
  EXPECT_LT(down.value, up.value);
}

// A best value on an end of its range was reported like any other (azimuth -180..-30 gave
// -30.00, area 45.0000 m², the top of its range, without a word), and the best point was
// drawn on the plot's frame, half of its symbol cut. The results say where the optimum may
// lie and suggest widening the range, unless the row's rule ends there; the curve's axes keep
// the best point inside, on ticks at round steps.
TEST_F(OptimizerFixture, ABestValueOnAnEndOfItsRangeIsSaidAndDrawnInside) {
  using pvo::study::OptimumEdge;
  using pvo::study::RangeEdge;
  struct EdgeCase {
    double low, high, value;
    RangeEdge edge;
  };
  for (const EdgeCase& c : {EdgeCase{5, 50, 50, RangeEdge::High},
                            {5, 50, 49.995, RangeEdge::High},
                            {5, 50, 49.98, RangeEdge::Inside},
                            {-180, -30, -180, RangeEdge::Low},
                            {-180, -30, -100, RangeEdge::Inside},
                            {0.8, 0.81, 0.81, RangeEdge::High},
                            {0.8, 0.81, 0.805, RangeEdge::Inside}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(OptimumEdge({0, c.low, c.high}, c.value), c.edge);
  }

  const OptimizeRequest request = ask({{area, 5, 45}}, OptimizeResult::Solar, true);
  const OptimizeOutcome up = run(request);
  ASSERT_EQ(up.best[0].value, 45);
  const std::string text = pvo::study::OptimizeSummary(window, request, up);
  EXPECT_NE(text.find("\n  On the top of the range searched (45.00"), std::string::npos) << text;
  EXPECT_NE(text.find("the best may lie above it. Widen the range on that side and search "
                      "again.\n"),
            std::string::npos)
      << text;
  const OptimizeRequest inside = ask({{slope, 0, 90}}, OptimizeResult::Solar, true);
  EXPECT_EQ(pvo::study::OptimizeSummary(window, inside, run(inside)).find("On the "),
            std::string::npos);
  // The end of the slope's rule (0 to 180 degrees): no wider range to try.
  OptimizeOutcome steep;
  steep.best = {{slope, "Array slope", "degrees", 180}};
  const std::string over = pvo::study::OptimizeSummary(
      window, ask({{slope, 30, 180}}, OptimizeResult::Solar, false), steep);
  EXPECT_NE(over.find("On the top of the range searched (180.00 degrees): the row accepts no "
                      "value above it"),
            std::string::npos)
      << over;

  const auto curves = pvo::study::OptimumCurves(state, window, request, up);
  ASSERT_EQ(curves.size(), 1u);
  const pvo::plot::PlotInfoRec& p = curves[0].curve;
  for (const std::size_t axis : {pvo::plot::kX, pvo::plot::kY}) {
    SCOPED_TRACE(axis);
    const double best = curves[0].best.XYData[axis][0];
    const double span = p.MaxV[axis] - p.MinV[axis];
    EXPECT_GE(best - p.MinV[axis], 0.03 * span);
    EXPECT_GE(p.MaxV[axis] - best, 0.03 * span);
    // Ticks at a round step: 1, 2 or 5 times a power of ten.
    const double step = span / p.MajorTicks[axis];
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                std::fabs(mantissa - 5) < 1e-9)
        << step;
    EXPECT_NEAR(std::remainder(p.MinV[axis], step), 0, 1e-9 * step);
  }
  EXPECT_EQ(p.MinV[pvo::plot::kX], 5);
  EXPECT_EQ(p.MaxV[pvo::plot::kX], 50);
}

TEST_F(OptimizerFixture, TwoRowsFindTheOptimumOfATwoDimensionalGrid) {
  struct Case {
    const char* name;
    std::array<int, 2> rows;
    std::array<double, 2> low, high, step;
    OptimizeResult result;
    bool maximize;
  };
  const Case cases[] = {
      {"slope x azimuth, solar energy, max",
       {slope, azimuth},
       {0, 0},
       {90, 60},
       {1.5, 1.5},
       OptimizeResult::Solar,
       true},
      {"slope x area, bought, min",
       {slope, area},
       {0, 5},
       {90, 40},
       {1.5, 1},
       OptimizeResult::Bought,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OptimizeOutcome out =
        run(ask({{c.rows[0], c.low[0], c.high[0]}, {c.rows[1], c.low[1], c.high[1]}}, c.result,
                c.maximize));
    double gridBest = 0;
    std::array<double, 2> gridAt{};
    bool first = true;
    for (double x = c.low[0]; x <= c.high[0]; x += c.step[0]) {
      for (double y = c.low[1]; y <= c.high[1]; y += c.step[1]) {
        const double v = plain({{c.rows[0], x}, {c.rows[1], y}}, c.result);
        if (first || (c.maximize ? v > gridBest : v < gridBest)) gridBest = v, gridAt = {x, y};
        first = false;
      }
    }
    ASSERT_EQ(out.best.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_NEAR(out.best[k].value, gridAt[k], c.step[k]) << "row " << k;
      EXPECT_EQ(out.best[k].row, c.rows[k]);
    }
    EXPECT_TRUE(atLeastAsGood(out.value, gridBest, c.maximize)) << out.value << " " << gridBest;
    EXPECT_EQ(out.value,
              plain({{c.rows[0], out.best[0].value}, {c.rows[1], out.best[1].value}}, c.result));
  }
}

TEST_F(OptimizerFixture, OneThreadAndSeveralGiveTheSameAnswer) {
  const std::vector<std::vector<pvo::study::OptimizeRange>> searches = {
      {{slope, 0, 90}},
      {{slope, 0, 90}, {azimuth, 0, 180}},
      {{slope, 0, 90}, {azimuth, 0, 60}, {area, 5, 40}},
  };
  for (const auto& rows : searches) {
    SCOPED_TRACE(rows.size());
    OptimizeRequest one = ask(rows, OptimizeResult::LifeCycleSavings, true);
    one.threads = 1;
    OptimizeRequest many = one;
    many.threads = 4;
    const OptimizeOutcome a = run(one);
    const OptimizeOutcome b = run(many);
    ASSERT_EQ(a.best.size(), b.best.size());
    for (std::size_t k = 0; k < a.best.size(); ++k) EXPECT_EQ(a.best[k].value, b.best[k].value);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.current, b.current);
    EXPECT_EQ(a.evaluations, b.evaluations);
  }
}

TEST_F(OptimizerFixture, SharedRadiationStepsGiveTheValueOfAPlainCalculationToTheBit) {
  // Each thread's copy keeps its radiation steps from one evaluation to the next: reused when
  // only the area varies, computed again with the slope. The value found, and the value at the
  // stored rows, must be what a calculation of their own gives, for one thread and for two.
  const std::vector<std::vector<pvo::study::OptimizeRange>> searches = {
      {{area, 5, 40}},
      {{area, 5, 40}, {slope, 0, 90}},
  };
  for (const auto& rows : searches) {
    for (const int threads : {1, 2}) {
      SCOPED_TRACE(std::to_string(rows.size()) + " rows, " + std::to_string(threads) + " threads");
      OptimizeRequest request = ask(rows, OptimizeResult::Bought, false);
      request.threads = threads;
      const OptimizeOutcome out = run(request);
      std::vector<std::pair<int, double>> best;
      for (const auto& b : out.best) best.emplace_back(b.row, b.value);
      EXPECT_EQ(out.value, plain(best, OptimizeResult::Bought));
      EXPECT_EQ(out.current, plain({}, OptimizeResult::Bought));
    }
  }
}

TEST_F(OptimizerFixture, TheStateSearchedKeepsItsValuesBitForBit) {
  state.Params.set(1, window.T, slope, 37.123);
  state.Params.set(1, window.T, azimuth, 11.7);
  const ProgramState before = state;
  run(ask({{slope, 0, 90}, {azimuth, 0, 180}}, OptimizeResult::Solar, true));
  EXPECT_EQ(state.Params.raw(1, window.T, slope), before.Params.raw(1, window.T, slope));
  EXPECT_EQ(state.Params.raw(1, window.T, azimuth), before.Params.raw(1, window.T, azimuth));
  EXPECT_EQ(state.PerfResults[13][0].Solar, before.PerfResults[13][0].Solar);
  EXPECT_EQ(state.ResultsValid, before.ResultsValid);
}

TEST(OptimizerRefusal, ARefusedCalculationInTheMiddleEndsTheSearchAndChangesNothing) {
  // A concentrator's ratio may be stored as 0 (its rule asks only >= 0) but the calculation
  // refuses it: the grid's first point is refused while the stored values calculate.
  ProgramState state = pvo::testing::makeState(1, 2);
  const InputWindow window = pvo::input::BuildInputWindow(state, 1);
  const int ratio = rowLabelled(window, "Concentration ratio");
  const int slope = rowLabelled(window, "Array slope");
  const ProgramState before = state;
  for (const int threads : {1, 3}) {
    OptimizeRequest request = ask({{slope, 10, 60}, {ratio, 0, 4}}, OptimizeResult::Solar, true);
    request.threads = threads;
    try {
      pvo::study::RunOptimizer(state, window, request);
      ADD_FAILURE() << "no refusal";
    } catch (const pvo::InputError& e) {
      EXPECT_NE(std::string(e.what()).find("At Array slope = 10, Concentration ratio = 0: "),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(state.Params.raw(1, window.T, ratio), before.Params.raw(1, window.T, ratio));
    EXPECT_EQ(state.Params.raw(1, window.T, slope), before.Params.raw(1, window.T, slope));
  }
}

TEST_F(OptimizerFixture, RefusalsComeBeforeAnyCalculation) {
  const int choice = [&] {
    for (int r = 2; r <= window.rowCount(); ++r) {
      if (window.row(r).Kind == pvo::input::RowKind::Choice) return r;
    }
    return 0;
  }();
  struct Case {
    const char* name;
    std::vector<pvo::study::OptimizeRange> rows;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no row", {}, "No row to vary."},
      {"four rows",
       {{slope, 0, 90}, {azimuth, 0, 90}, {area, 5, 40}, {2, 1, 2}},
       "At most 3 rows can be varied."},
      {"row twice", {{slope, 0, 90}, {slope, 10, 20}}, "is given twice"},
      {"row 1", {{1, 0, 1}}, "is not a parameter row"},
      {"past the last row", {{window.rowCount() + 1, 0, 1}}, "is not a parameter row"},
      {"low = high", {{slope, 40, 40}}, "the low value must be less than the high value"},
      {"low > high", {{slope, 50, 40}}, "the low value must be less than the high value"},
      {"below the rule", {{slope, -5, 40}}, "This parameter must be >= 0"},
      {"above the rule", {{azimuth, 0, 200}}, "<= 180"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(
        {
          try {
            run(ask(c.rows, OptimizeResult::Solar, true));
          } catch (const pvo::InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            throw;
          }
        },
        pvo::InputError);
  }
  if (choice > 0) {
    EXPECT_THROW(run(ask({{choice, 1, 2}}, OptimizeResult::Solar, true)), pvo::InputError);
  }
  // A row holding monthly values: its one value would change nothing.
  pvo::testing::setMonthly(state, 3, 1, window.T, slope,
                           {50, 45, 40, 35, 30, 25, 25, 30, 35, 40, 45, 50});
  window = pvo::input::BuildInputWindow(state, 1);
  EXPECT_THROW(run(ask({{slope, 10, 60}}, OptimizeResult::Solar, true)), pvo::InputError);
}

TEST_F(OptimizerFixture, CancelStopsTheSearch) {
  std::atomic<bool> cancel{true};
  int reports = 0;
  OptimizeRequest request = ask({{slope, 0, 90}, {azimuth, 0, 180}}, OptimizeResult::Solar, true);
  request.cancel = &cancel;
  request.progress = [&](int) { ++reports; };
  const OptimizeOutcome out = run(request);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(out.evaluations, 1 + 11 * 11);  // the stored values and the grid
}

TEST_F(OptimizerFixture, CurvesRunThroughTheOptimumAlongEachRow) {
  const OptimizeRequest request =
      ask({{slope, 0, 90}, {azimuth, 0, 60}}, OptimizeResult::Solar, true);
  const OptimizeOutcome out = run(request);
  const auto curves = pvo::study::OptimumCurves(state, window, request, out);
  ASSERT_EQ(curves.size(), 2u);
  const auto& c = curves[0];
  EXPECT_EQ(c.row, slope);
  ASSERT_EQ(c.x.size(), static_cast<std::size_t>(pvo::study::kOptimizeCurvePoints));
  EXPECT_EQ(c.x.front(), 0);
  EXPECT_EQ(c.x.back(), 90);
  EXPECT_EQ(c.x[10], 45);
  for (const std::size_t i : {0u, 7u, 20u}) {
    EXPECT_EQ(c.y[i],
              plain({{slope, c.x[i]}, {azimuth, out.best[1].value}}, OptimizeResult::Solar));
  }
  for (const double y : c.y) EXPECT_LE(y, out.value);
  EXPECT_EQ(curves[1].x.back(), 60);
  EXPECT_EQ(c.curve.AxisName[pvo::plot::kX], "Array slope [degrees]");
  EXPECT_EQ(c.curve.AxisName[pvo::plot::kY], "Solar Energy [kW-hrs]");
  EXPECT_EQ(c.curve.XYData[pvo::plot::kY], c.y);
  EXPECT_EQ(c.curve.LastRun, pvo::study::kOptimizeCurvePoints);
  EXPECT_EQ(c.curve.MinV[pvo::plot::kX], 0);
  EXPECT_EQ(c.curve.MaxV[pvo::plot::kX], 90);
  // The best point, marked on the same axes and named with its values.
  EXPECT_EQ(c.best.XYData[pvo::plot::kX], std::vector<double>{out.best[0].value});
  EXPECT_EQ(c.best.XYData[pvo::plot::kY], std::vector<double>{out.value});
  EXPECT_EQ(c.best.LineNo, 0);
  EXPECT_GT(c.best.SymbolNo, 0);
  EXPECT_FALSE(c.best.DoYScale);
  EXPECT_EQ(c.best.PlotNo, 2);
  EXPECT_EQ(c.best.MinV, c.curve.MinV);
  EXPECT_EQ(c.best.MaxV, c.curve.MaxV);
  EXPECT_LE(c.curve.MaxV[pvo::plot::kY], out.value > 0 ? 2 * out.value : 0);
  EXPECT_GE(c.curve.MaxV[pvo::plot::kY], out.value);
  const std::string name = c.best.AxisName[pvo::plot::kY];
  EXPECT_EQ(name.rfind("Best: ", 0), 0u) << name;
  EXPECT_NE(name.find(" degrees, "), std::string::npos) << name;
  EXPECT_NE(name.find(" kW-hrs"), std::string::npos) << name;
}

TEST_F(OptimizerFixture, ApplyStoresTheBestValuesAsAnEdit) {
  const OptimizeOutcome out = run(ask({{slope, 0, 90}}, OptimizeResult::Solar, true));
  state.ResultsValid = true;
  pvo::study::ApplyOptimum(state, window, out);
  EXPECT_EQ(state.Params.get(1, window.T, slope), out.best[0].value);
  EXPECT_TRUE(state.Modified);
  EXPECT_FALSE(state.ResultsValid);
}

TEST_F(OptimizerFixture, SummaryGivesUnitsTheDesignsValuesAndTheChange) {
  int slope = 0;
  for (int r = 1; r <= window.rowCount(); ++r) {
    if (window.row(r).Label.rfind("Array slope", 0) == 0) slope = r;
  }
  ASSERT_NE(slope, 0);
  OptimizeRequest request;
  request.result = OptimizeResult::SolarFraction;
  OptimizeOutcome outcome;
  // Both the best value and the design's are written as stored, not rounded to the field's
  // decimals (the slope field shows none: 34.17 read "34").
  outcome.best = {{slope, "Array slope", "degrees", 34.1234}};
  outcome.value = 36.5234;
  outcome.current = 35.1;
  outcome.evaluations = 37;
  outcome.seconds = 0.4121;
  state.Params.set(1, window.T, slope, 34.17);
  pvo::input::RefreshRowText(state, window, slope);
  EXPECT_EQ(pvo::study::OptimizeSummary(window, request, outcome),
            "Array slope: 34.1234 degrees (the design: 34.17 degrees)\n"
            "\n"
            "Solar Fraction: 36.523 % (the design: 35.100 %)\n"
            "Change from the design: +1.423 percentage points (+4.06 %)\n"
            "37 calculations in 0.412 s");
  // A result in its own unit, lower than the design's.
  request.result = OptimizeResult::Bought;
  outcome.value = 950;
  outcome.current = 1000;
  const std::string bought = pvo::study::OptimizeSummary(window, request, outcome);
  EXPECT_NE(bought.find("Electricity Bought: 950.00 kW-hrs (the design: 1000.00 kW-hrs)"),
            std::string::npos)
      << bought;
  EXPECT_NE(bought.find("Change from the design: -50.00 kW-hrs (-5.00 %)"), std::string::npos)
      << bought;  // A change too small for the digits is no change, not "-0.00".
  outcome.value = 1000 - 1e-7;
  const std::string same = pvo::study::OptimizeSummary(window, request, outcome);
  EXPECT_NE(same.find("Change from the design: 0.00 kW-hrs (0.00 %)"), std::string::npos) << same;
}

// The proposed ranges of every numeric row of the shipped default design, for each system kind
// and array kind: each holds the row's own value and is a range the optimiser accepts.
TEST(OptimizerProposal, RangesHoldTheDesignsValueForEveryRowOfTheDefaultFile) {
  const std::string defaults = std::string(PVORVANO_BIN_DIR) + "/Defaults.PVO";
  int rows = 0;
  for (int system = 1; system <= 3; ++system) {
    for (int array = 1; array <= 4; ++array) {
      ProgramState state;
      pvo::params::ReadParamFile(state, defaults);
      state.WType[1] = static_cast<std::int16_t>(system);
      state.ArrayType = static_cast<std::int16_t>(array);
      pvo::input::SetupInputSlots(state);
      const InputWindow window = pvo::input::BuildInputWindow(state, 1);
      for (int r = 2; r <= window.rowCount(); ++r) {
        const pvo::input::InputRow& row = window.row(r);
        if (row.Kind != pvo::input::RowKind::Numeric || row.IsMonthly) continue;
        SCOPED_TRACE(std::to_string(system) + "/" + std::to_string(array) + " " + row.Label);
        const auto value = pvo::input::ParseFieldNumber(row.Text);
        ASSERT_TRUE(value.has_value()) << row.Text;
        const pvo::study::OptimizeRange range = pvo::study::ProposedOptimizeRange(row);
        EXPECT_EQ(range.row, r);
        EXPECT_LE(range.low, *value);
        EXPECT_GE(range.high, *value);
        OptimizeRequest request;
        request.rows = {range};
        EXPECT_NO_THROW(pvo::study::CheckOptimizeRequest(window, request));
        ++rows;
      }
    }
  }
  EXPECT_GT(rows, 100);
}

TEST(OptimizerProposal, AnglesTakeTheWholeRangeOtherRowsHalfToOneAndAHalfTimesWithinTheRule) {
  struct Case {
    int testType;
    const char* text;
    double low, high;
  };
  const Case cases[] = {
      {13, "30", 0, 90},                                     // a slope: horizontal to vertical
      {13, "120", 0, 120},                                   // beyond vertical, still held
      {pvo::input::kSignedAzimuthTestType, "0", -180, 180},  // every direction, south included
      {6, "30", 15, 45},                                     // an area
      {7, "45", 22.5, 67.5},                                 // a NOCT
      {1, "0.98", 0.49, 1},                                  // an efficiency stays within 0..1
      {8, "0", 0, 90},                                       // 0: up to the study's high value
      {3, "2", 2, 3},                                        // kept within 2..25
      {7, "-2", -2, 90},  // refused by its rule: the study range, widened to hold it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.testType) + " " + c.text);
    pvo::input::InputRow row;
    row.RowNo = 4;
    row.TestType = c.testType;
    row.Text = c.text;
    row.PlotLow = 10;
    row.PlotHigh = 90;
    const pvo::study::OptimizeRange range = pvo::study::ProposedOptimizeRange(row);
    EXPECT_DOUBLE_EQ(range.low, c.low);
    EXPECT_DOUBLE_EQ(range.high, c.high);
  }
  // Monthly values: the study's default range.
  pvo::input::InputRow monthly;
  monthly.Text = "Monthly";
  monthly.PlotLow = 10;
  monthly.PlotHigh = 90;
  EXPECT_EQ(pvo::study::ProposedOptimizeRange(monthly).low, 10);
}

}  // namespace
