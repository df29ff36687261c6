#pragma once
// The optimiser: the values of one to three numeric rows of the system input window, each
// within its own range, that give the largest (or smallest) annual result, found by a coarse
// grid over the box and a bounded local search from the best grid points. Every evaluation
// runs the whole Calculate on a copy of the program state, so the state searched is never
// changed; evaluations run in parallel on standard threads with the same answer for any
// number of threads.

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/input/input_rows.h"
#include "core/model/plot_records.h"
#include "core/model/state.h"

namespace pvo::study {

/// The annual results the optimiser can maximise or minimise.
enum class OptimizeResult { SolarFraction, Efficiency, Sold, Bought, LifeCycleSavings, Solar };

/// How a result is named and shown.
struct OptimizeResultInfo {
  OptimizeResult result;
  std::string_view name;     // command-line name
  std::string_view caption;  // the dialog's text
  std::string_view yLabel;   // Y-axis title of a curve
  int digits;                // decimals of the Y-axis numbers
  std::string_view unit;     // unit of the value, as the results windows name it
};

inline constexpr std::array<OptimizeResultInfo, 6> kOptimizeResults = {{
    {OptimizeResult::SolarFraction, "solar-fraction", "Solar Fraction", "Solar Fraction [%]", 1,
     "%"},
    {OptimizeResult::Efficiency, "efficiency", "Efficiency", "Efficiency [%]", 1, "%"},
    {OptimizeResult::Sold, "sold", "Electricity Sold", "Electricity Sold [kW-hrs]", 0, "kW-hrs"},
    {OptimizeResult::Bought, "bought", "Electricity Bought", "Electricity Bought [kW-hrs]", 0,
     "kW-hrs"},
    {OptimizeResult::LifeCycleSavings, "life-cycle-savings", "Life Cycle Savings",
     "Life-Cycle Savings [$]", 0, "$"},
    {OptimizeResult::Solar, "solar", "Solar Energy", "Solar Energy [kW-hrs]", 0, "kW-hrs"},
}};

constexpr const OptimizeResultInfo& OptimizeResultInfoOf(OptimizeResult r) {
  return kOptimizeResults[static_cast<std::size_t>(r)];
}

/// The most rows one search varies.
inline constexpr int kMaxOptimizeRows = 3;

/// Search tolerance of a varied row, in the row's own unit.
inline constexpr double kOptimizeRowTolerance = 0.01;

/// Search tolerance of the objective, relative to its value.
inline constexpr double kOptimizeRelativeTolerance = 1e-6;

/// One varied row and its range (in the current unit system).
struct OptimizeRange {
  int row = 0;  // row of the system input window, 2..last
  double low = 0;
  double high = 0;
};

/// What the user asks.
struct OptimizeRequest {
  std::vector<OptimizeRange> rows;  // 1 to kMaxOptimizeRows distinct rows
  OptimizeResult result = OptimizeResult::SolarFraction;
  bool maximize = true;
  int threads = 0;  // evaluation threads; 0: one per hardware thread
  /// Set from any thread to stop the search between two rounds of evaluations.
  const std::atomic<bool>* cancel = nullptr;
  /// Called on the searching thread after every round with the evaluations so far.
  std::function<void(int evaluations)> progress;
};

/// The best value of one varied row.
struct OptimizedRow {
  int row = 0;
  std::string label;  // the row's label, trailing blanks removed
  std::string unit;   // the row's unit text in the current unit system ("" when none)
  double value = 0;   // as the store holds it (rounded through the six-byte format)
};

/// What a search found.
struct OptimizeOutcome {
  std::vector<OptimizedRow> best;  // in the order of the request
  double value = 0;                // the objective at the best values
  double current = 0;              // the objective at the stored values
  int evaluations = 0;             // calculations run, the one at the stored values included
  double seconds = 0;              // wall-clock time of the search
  bool cancelled = false;          // stopped by `cancel`; best and value are then meaningless
};

/// The objective along one varied row with the other rows at their best values.
struct OptimizeCurve {
  int row = 0;
  std::vector<double> x;  // row values from low to high
  std::vector<double> y;  // objective there
  plot::PlotInfoRec curve;
  /// The best point alone, marked with a filled symbol on the curve's axes; its legend entry
  /// names the best value and the result there ("Best: 34.12 degrees, 36.52 %").
  plot::PlotInfoRec best;
};

/// Points of a curve through the optimum.
inline constexpr int kOptimizeCurvePoints = 21;

/// Where a best value lies in the range searched.
enum class RangeEdge { Inside, Low, High };

/// Low or High when `value` lies within the search's resolution (kOptimizeRowTolerance) of that
/// end of `range`: the optimum may then lie beyond the range.
RangeEdge OptimumEdge(const OptimizeRange& range, double value);

/// The annual result `r` of the last calculation in `state`.
double OptimizeResultValue(const model::ProgramState& state, OptimizeResult r);

/// What a search found, as the results dialog shows it: each varied row's best value with its
/// unit (two decimals more than its field shows: the search resolves 0.01 of the row's unit)
/// beside the value the design holds; the result at the best values and at the design's own,
/// with its unit; the change from the design's, as a difference and as a percentage of the
/// design's value (a difference of a result in % is in percentage points); and the number of
/// calculations and the time. A best value on an end of its range (OptimumEdge) is followed by
/// a line that says so and suggests widening the range on that side, or, where the end is the
/// limit the row's rule accepts, that the row goes no further. Lines end with LF.
std::string OptimizeSummary(const input::InputWindow& window, const OptimizeRequest& request,
                            const OptimizeOutcome& outcome);

/// The range the optimiser proposes for numeric row `row` of the system window: the study's
/// proposal (ProposedStudyRange), the one rule for both.
OptimizeRange ProposedOptimizeRange(const input::InputRow& row);

/// Checks a request against the system window `window` (built for the state's current
/// configuration) and throws pvo::InputError when it is refused: no rows or more than three,
/// a row given twice, a row that is not a numeric row of the window, a row holding monthly
/// values, a low or high value its rule refuses, low >= high.
void CheckOptimizeRequest(const input::InputWindow& window, const OptimizeRequest& request);

/// Runs the search on copies of `state`. Refusals of the request throw InputError before
/// anything is calculated; an input the calculation refuses at some point (performance, or
/// economics when the result is Life Cycle Savings) throws InputError naming the point.
OptimizeOutcome RunOptimizer(const model::ProgramState& state, const input::InputWindow& window,
                             const OptimizeRequest& request);

/// One curve per varied row through the best values, kOptimizeCurvePoints values from the
/// row's low to its high, each as a curve record for a new parametric plot, with a second record
/// that marks the best point.
std::vector<OptimizeCurve> OptimumCurves(const model::ProgramState& state,
                                         const input::InputWindow& window,
                                         const OptimizeRequest& request,
                                         const OptimizeOutcome& outcome);

/// Stores the best values in the rows of `state` (what "Apply" and --save do).
void ApplyOptimum(model::ProgramState& state, const input::InputWindow& window,
                  const OptimizeOutcome& outcome);

}  // namespace pvo::study
