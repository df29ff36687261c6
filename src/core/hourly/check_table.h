#pragma once
// The hourly check as text: the comparison table (one row per month and one for the year;
// for each of solar energy on the array, array output, direct use, sold/excess and bought:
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

struct CheckTable {
  std::vector<std::string> headings;           // one per column, the first "Month"
  std::vector<std::vector<std::string>> rows;  // "Jan" .. "Dec", then "Year"
  std::vector<std::string> notes;              // error bars, shift note, warnings
};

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

/// Every hour of one hourly run as CSV (comma-separated, CRLF, a heading line): the start of the
/// hour in local standard time ("2004-01-01T00:00" for EPW hour 1 of January 1, with the
/// record's year), global horizontal and plane-of-array irradiation [Wh/m2], array output,
/// load, direct use (the conditioned output used by the load in the same hour), export and
/// import (for systems off the grid: excess and not met) [Wh], and with a battery its charge at
/// the end of the hour [Wh]. `hours` are the run's flows for `year`'s hours, in order.
std::string HourlyResultsCsv(const std::vector<HourFlow>& hours, const EpwYear& year, bool utility,
                             bool battery);

}  // namespace pvo::hourly
