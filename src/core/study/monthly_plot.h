#pragma once
// The monthly plot: calculated monthly results or the location's weather data against the
// months, one curve per chosen quantity, on a Y range proposed from the data.

#include <string>
#include <vector>

#include "core/model/format.h"
#include "core/model/plot_records.h"
#include "core/model/state.h"

namespace pvo::study {

/// Where the quantities come from.
enum class MonthlySource { Results = 1, Weather = 2 };

/// One quantity of the list: its name and its unit text (which begins with a space).
struct MonthlyVariable {
  std::string text;  // "Solar", ..., "Hor. Solar", ... (UTF-8)
  std::string unit;  // " [kW-hrs]", " [%]", " [kJ/m2]", " [°C]", " [ ]" (UTF-8)
};

/// The quantities of `source`, variable number j at index j - 1: the six columns of the
/// monthly results (headed for the system kind of the last calculation) or the three weather
/// quantities, with their units in the current unit system.
std::vector<MonthlyVariable> MonthlyVariables(const model::ProgramState& state,
                                              MonthlySource source);

/// Value of variable `variable` (1-based) for month 1..12: the month's total of the last
/// calculation, or the location's monthly weather value, as stored now.
double MonthlyValue(const model::ProgramState& state, MonthlySource source, int month,
                    int variable);

/// An axis title: the quantity's name and its unit ("[kW-hrs]") joined by one blank, the
/// padding of either left out ("Solar" and " [kW-hrs]" give "Solar [kW-hrs]").
std::string AxisTitle(const std::string& name, const std::string& unit);

/// The proposed Y range of the dialog and the texts of its range fields.
struct ProposedRange {
  long double min = 9.99e20L;
  long double max = -9.99e20L;
  model::DecForm form{model::DecStyle::FixedDecimal, 0};
  std::string intervalText;  // what "Interval" shows
};

/// Rounds (min, max) outward to a step chosen from the range (on a linear axis also its fifth
/// or half), and, on a linear axis, proposes the interval (the first of 9..3 intervals that
/// divides the range into round steps, else 5) in `intervalText`; then takes the number of
/// decimals of the interval text as the format's digits when the format is fixed and the
/// step is between 1e-4 and 1e4. Nothing changes when max - min is not positive.
void ApplyNiceRange(ProposedRange& range, bool logScale);

/// The range proposed for the selected variables (1-based, in list order): extended by the
/// twelve values of every variable in the first one's unit (the others get the right axis), with
/// the format's digits set to 2 and the nice range applied after each variable. `intervalText` is
/// the text "Interval" shows before (kept on a log axis). With nothing selected the range is the
/// empty starting range.
ProposedRange ProposeRange(const model::ProgramState& state, MonthlySource source,
                           const std::vector<int>& selected, bool logScale,
                           const std::string& intervalText);

/// Characters the range fields ("Minimum", "Maximum") hold.
inline constexpr std::size_t kRangeFieldLength = 60;
/// A range limit as the range fields show it: in the labels' format, cut to the fields' length.
std::string RangeFieldText(model::DecForm form, long double value);
/// The label format a logarithmic Y axis switches to (its labels are whole steps of a decade):
/// fixed notation without decimals.
inline constexpr model::DecForm kLogAxisForm{model::DecStyle::FixedDecimal, 0};

/// What the user chose on OK.
struct MonthlyPlotRequest {
  MonthlySource source = MonthlySource::Results;
  std::vector<int> variables;  // selected variable numbers in list order
  std::string minimumText, maximumText, intervalText;
  model::DecForm form{model::DecStyle::FixedDecimal, 0};
  bool logScale = false;
  bool gridLines = false;
  bool smoothing = false;
};

/// The field OK refuses (a message that says what the field accepts, then focus, selected text
/// and a beep), or a message to show.
enum class MonthlyField { None, Minimum, Maximum, Interval };

struct MonthlyPlotOutcome {
  std::vector<plot::PlotInfoRec> curves;  // empty when refused
  MonthlyField refusedField = MonthlyField::None;
  std::string message;  // "Log of zero or negative number in point " + month, else ""
  std::string refusal;  // with a refused field: what the field accepts
  bool ok() const { return refusedField == MonthlyField::None && message.empty(); }
};

/// A monthly plot's curves of more than one unit (`units[k]` of curve k): the first curve of a
/// unit other than the first curve's becomes the second curve (the one that draws the
/// right-hand axis) with its own scale, the values of every curve in its unit rounded outward
/// to round ticks (on a logarithmic axis to decades), and the other curves in its unit share
/// that scale. Curves are renumbered (PlotNo, symbol, colour) in their new order. Nothing
/// changes when every curve has the first curve's unit.
void GiveOtherUnitTheRightAxis(std::vector<plot::PlotInfoRec>& curves,
                               std::vector<std::string> units);

/// The curves of the OK button: one per selected variable, twelve points each, the first
/// curve's Y range from "Minimum" and "Maximum", the later ones of its unit sharing it; a
/// quantity of another unit gets the right-hand axis (GiveOtherUnitTheRightAxis).
MonthlyPlotOutcome MakeMonthlyCurves(const model::ProgramState& state,
                                     const MonthlyPlotRequest& request);

}  // namespace pvo::study
