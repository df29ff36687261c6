#pragma once
// The parametric study: one parameter of the system input window set to ten equally spaced
// values in turn, the whole calculation run for each, and one annual result plotted against the
// parameter as one curve.

#include <array>
#include <string>
#include <string_view>

#include "core/input/input_rows.h"
#include "core/model/plot_records.h"
#include "core/model/real48.h"
#include "core/model/state.h"
#include "core/plot/axis_range.h"

namespace pvo::study {

/// Number of parameter values a study calculates.
inline constexpr int kStudyPoints = 10;

/// The annual results a study can plot.
enum class StudyResult { SolarFraction, Efficiency, Sold, Bought, LifeCycleSavings };

/// How a result is named and shown.
struct StudyResultInfo {
  StudyResult result;
  std::string_view name;    // command-line name
  std::string_view yLabel;  // Y-axis title
  int digits;               // decimals of the Y-axis numbers
};

inline constexpr std::array<StudyResultInfo, 5> kStudyResults = {{
    {StudyResult::SolarFraction, "solar-fraction", "Solar Fraction [%]", 1},
    {StudyResult::Efficiency, "efficiency", "Efficiency [%]", 1},
    {StudyResult::Sold, "sold", "Electricity Sold [kW-hrs]", 0},
    {StudyResult::Bought, "bought", "Electricity Bought [kW-hrs]", 0},
    {StudyResult::LifeCycleSavings, "life-cycle-savings", "Life-Cycle Savings [$]", 0},
}};

constexpr const StudyResultInfo& StudyResultInfoOf(StudyResult r) {
  return kStudyResults[static_cast<std::size_t>(r)];
}

/// What the user chose.
struct StudyRequest {
  int row = 0;  // row of the system input window, 2..last (row 1 is the location)
  double low = 0;
  double high = 0;
  StudyResult result = StudyResult::SolarFraction;
  bool symbols = true;    // mark the points with symbol 1
  bool gridLines = true;  // grid lines in X and Y
  bool spline = false;    // smooth the curve
};

/// What a study produced.
struct StudyCurve {
  std::array<double, kStudyPoints> x{};
  std::array<double, kStudyPoints> y{};
  plot::AxisRange yRange;  // the plot's Y axis
  std::string label;       // the row's label, trailing blanks removed
  std::string unit;        // the row's unit text in the current unit system ("" when none)
  plot::PlotInfoRec curve;
};

/// A range of one row's values, in the row's units.
struct StudyRange {
  double low = 0;
  double high = 0;
};

/// The range proposed to vary numeric row `row` of the system window over, for a study and for
/// the optimiser alike, around the value the row shows: half to one and a half times it, kept
/// within what the row's rule accepts (0 to the row's default high value when the value is 0).
/// An angle from the horizontal (test type 13: slopes) gets 0 to 90 degrees and a signed
/// azimuth its whole range, -180 to 180: there the question is the whole range. A row that
/// shows no number (monthly values) gets its default range (PlotLow, PlotHigh). The range holds
/// the row's own value whenever the row shows one its rule accepts.
StudyRange ProposedStudyRange(const input::InputRow& row);

/// x_i = low + (high - low) / 9 * (i - 1), i = 1..10, in this order of operations.
std::array<double, kStudyPoints> StudyValues(double low, double high);

/// The check of a low or high value against the row's own rule: the rule's message, or the
/// message of a value the store cannot hold as a plain number; "" when accepted.
std::string CheckStudyValue(const input::InputRow& row, double value);

/// Restores one stored parameter value bit for bit when it goes out of scope.
class StoredValueRestorer {
 public:
  StoredValueRestorer(model::ParamBlock& params, int window, int kind, int item);
  ~StoredValueRestorer();
  StoredValueRestorer(const StoredValueRestorer&) = delete;
  StoredValueRestorer& operator=(const StoredValueRestorer&) = delete;

 private:
  model::ParamBlock& params_;
  int window_, kind_, item_;
  model::Real48 saved_;
};

/// Runs the study on the system window `window` (built for the current configuration).
/// Refusals throw pvo::InputError before anything is calculated: a row that is not a numeric
/// row of the window, a low or high value its rule refuses, low >= high. A point whose
/// performance calculation refuses its inputs throws InputError; a refused economics input
/// throws only when the study plots Life Cycle Savings. In every case the parameter keeps the
/// value it had. The calculated system kind becomes the selected one, and PerfResults and
/// EconResults hold the last point's results afterwards.
StudyCurve RunStudy(model::ProgramState& state, const input::InputWindow& window,
                    const StudyRequest& request);

/// The study's curve record from its points and the range of its Y values: both axes rounded
/// outward to ticks at round steps (plot::RoundTicksFor), labelled with the step's decimals.
plot::PlotInfoRec MakeStudyCurve(const input::InputRow& row, const std::string& unit,
                                 const StudyRequest& request,
                                 const std::array<double, kStudyPoints>& x,
                                 const std::array<double, kStudyPoints>& y,
                                 const plot::AxisRange& yRange);

}  // namespace pvo::study
