#pragma once
// The hourly check as text: the comparison table (one row per month and one for the year;
// for each of solar energy on the array, array output, conditioned output, direct use,
// sold/excess and bought:
// the monthly method, the hourly simulation with the isotropic and with the Perez sky, and the
// method's ratio to each), the notes under it (for each sky the error-bar lines of the array
// output and of the sold and bought energy, the time-stamp shift, the warnings), the same as
// tab-separated text for the clipboard and the command line, and the monthly plot of the array
// output of the method against the two hourly skies.

#include <string>
#include <vector>

#include "core/hourly/hourly_check.h"
#include "core/model/plot_records.h"

namespace pvo::hourly {

/// The columns of one quantity in the comparison table.
struct ColumnGroup {
  std::string name;                   // "Array", "Self-consumption [%]"
  std::vector<std::size_t> columns;   // indexes into CheckTable::headings, in order
  std::vector<std::string> headings;  // each column's heading within the group ("method [kWh]")
};

struct CheckTable {
  std::vector<std::string> headings;           // one per column, the first "Month"
  std::vector<std::vector<std::string>> rows;  // "Jan" .. "Dec", then "Year"
  std::vector<std::string> notes;              // error bars, shift note, warnings
  std::vector<ColumnGroup> groups;             // the columns after "Month", by quantity
};

/// The check in brief: the year's error bars and shares as sentences, and the year's values
/// of the quantities that matter most in a small table.
struct CheckSummary {
  std::vector<std::string> sentences;
  std::vector<std::string> headings;           // "Year", "Method", "Isotropic", ...
  std::vector<std::vector<std::string>> rows;  // one per quantity, its name first
};

/// The summary of `check`: one sentence for each error bar quantity (array output, sold or
/// excess, bought) giving both skies' year and month-by-month differences, one for the shares;
/// a table of the year's array output, conditioned output, Sell (or Excess), Buy,
/// self-consumption and self-sufficiency by the method and the two skies, with the method's
/// difference from each sky (energies in %, shares in percentage points).
CheckSummary MakeCheckSummary(const HourlyCheck& check);

/// Energies in kWh with one decimal, ratios method / hourly with three decimals ("" when the
/// hourly value is zero: no ratio).
CheckTable MakeCheckTable(const HourlyCheck& check);

/// The table as tab-separated text: the headings, the 13 rows, then each note on a line of
/// its own after a blank line; lines end in "\n".
std::string CheckTableTsv(const CheckTable& table);

/// Three monthly curves of the array output [kWh]: the monthly method, the hourly simulation
/// with the isotropic sky and with the Perez sky (named short, so that the three legend entries
/// fit above the plot), sharing one Y range proposed from the data (not from zero, so that the
/// differences show),
/// ready for plot::MakeNewPlot(..., plot::kMonthlyPlot, ...).
std::vector<plot::PlotInfoRec> HourlyCheckCurves(const HourlyCheck& check);

/// The Y title of the hourly check's plot: the quantity the three curves share.
inline constexpr const char* kHourlyCheckYTitle = "Array output [kWh]";

/// The Y title of the average-day plot: the load and the PV output share it.
inline constexpr const char* kAverageDayYTitle = "Power [W]";

/// Gives a plot made from HourlyCheckCurves() (or AverageDayCurves(), with kAverageDayYTitle)
/// its Y title: a new plot takes the first curve's name, which here names only that curve.
void TitleHourlyCheckPlot(plot::TPlotWInfo& plot, const char* title = kHourlyCheckYTitle);

/// The average day of `month` (1..12) hour by hour, in W: the load and the PV output after
/// power conditioning with the isotropic and with the Perez sky, each the mean over the month's
/// days of the hour's energy, for a parametric plot (X the hour ending at 1..24 h, Y from 0).
/// Empty when the check kept no hours (CheckOptions::keepHours).
std::vector<plot::PlotInfoRec> AverageDayCurves(const HourlyCheck& check, int month);

/// Column 5's name, as the system results window names it: "Sell" for a utility-interface
/// system, "Excess" for battery-storage and stand-alone systems (the error-bar lines say "sold
/// energy" and "excess energy").
const char* SellName(bool utility);
/// True when the check's system sells its excess to the utility (neither battery nor stand-alone).
bool SellsToUtility(const HourlyCheck& check);

/// Every hour of one hourly run (the Perez sky's when `perez`, else the isotropic sky's; the
/// check must have kept its hours) as CSV (comma-separated, CRLF, a heading line): the start of
/// the hour in local standard time ("2004-01-01T00:00" for EPW hour 1 of January 1, with the
/// record's year), global horizontal and plane-of-array irradiation [Wh/m2], then in Wh the
/// quantities of the comparison table under the table's names: Solar, Array (before power
/// conditioning), Conditioned (after it), Load, Direct (the load met by the PV output, directly
/// or through the battery: load - Buy), Sell or Excess, Buy; with a battery the energy into it
/// (before its efficiency), out of it to the load, and its charge at the end of the hour.
std::string HourlyResultsCsv(const HourlyCheck& check, bool perez, const EpwYear& year);

}  // namespace pvo::hourly
