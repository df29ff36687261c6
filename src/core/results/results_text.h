#pragma once
// Text of the two results windows: the system performance grid (PerfResults, one Summary tab and
// one tab per month) and the economics grid (EconResults summary and the yearly cash flow).
//
// Everything a results window shows, copies or prints comes from here; the window itself only
// draws these texts. The same texts, tab-separated with LF line ends, are the command-line tool's
// tsv output.
//
// Grid coordinates: rows and columns are 0-based; row 0 is the heading row. A heading cell holds
// its two lines separated by "|" ("Solar|[kW-hrs]"): the window draws the part before "|" on the
// first line and the part after it on the second (see SplitHeading). Copied text replaces the
// first "|" with one blank.

#include <string>
#include <string_view>
#include <utility>

#include "core/model/format.h"
#include "core/model/state.h"
#include "core/results/result_variables.h"

namespace pvo::results {

/// A rectangle of selected cells, all bounds inclusive (a single cell has left == right and
/// top == bottom).
struct GridSelection {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

/// The message number shown when copied text cannot be built (the copy functions below throw
/// std::bad_alloc then; the window shows pvo::model::ErrorText(kCopyFailedMessage) and copies
/// nothing).
inline constexpr int kCopyFailedMessage = 404;

/// Month abbreviation "Jan".."Dec" for m = 1..12.
std::string_view MonthName(int m);

/// The two lines of a heading cell: the part before the first "|" and the part after it
/// (empty when the text has no "|").
std::pair<std::string, std::string> SplitHeading(std::string_view cellText);

// ---- System performance results -----------------------------------------------------------
//
// Tabs: 0 "Summary" (rows 1..12 the months, row 13 " Yr" the year), 1..12 one month of the
// average day (rows 1..24 the hours "0 - 1".."23 - 24", row 25 "Total" = the month's totals).
// Columns: 0 label, then the quantities of kPerfVariables: Solar, Efficiency, Load, f, Sell (or
// Excess), Buy.

inline constexpr int kPerfTabCount = 13;
inline constexpr int kPerfColumnCount = 1 + static_cast<int>(kPerfVariables.size());

/// Caption of tab `tab` (0..12): "Summary", "Jan", ..., "Dec".
std::string_view PerfTabName(int tab);

/// Rows of tab `tab`, the heading included: 14 on the Summary tab, 26 on a month tab.
int PerfRowCount(int tab);

/// Display format of column `col` (1..6): fixed with 1 decimal, Efficiency (column 2) with 2.
model::DecForm PerfColumnForm(int col);

/// Width of column `col` (0..6) [design pixels]; row heights are in kPerfLayout.
int PerfColumnWidth(int col);

/// Text of one cell of tab `tab` as the window copies and prints it. Column 5's heading reads
/// "Sell|[kW-hrs]" after a calculation of a utility-interface system (CalcSystemType 1) and
/// "Excess|[kW-hrs]" otherwise. Cells outside the grid give "".
///
/// Drawing differs from this text in one cell only: column 0 of row 25 of a month tab is drawn
/// as the month's name (MonthName(tab)), in regular weight, although it copies and prints as
/// "Total". Row 0 and column 0 are drawn bold and on the button-face colour, the values
/// centred.
std::string PerfCell(const model::ProgramState& state, int tab, int row, int col);

/// Copy of a selection of tab `tab`: rows joined by CR LF (none after the last), cells by TAB,
/// each cell's first "|" replaced by a blank. A selection reaching beyond the last column is
/// clipped to it.
std::string PerfCopytoClip(const model::ProgramState& state, int tab, GridSelection selection);

/// Copy of the whole tab `tab` (all its rows, columns 0..6), as PerfCopytoClip.
std::string PerfCopyWindow(const model::ProgramState& state, int tab);

// ---- Economic results ------------------------------------------------------------------------
//
// Tabs: 0 "Summary" (2 columns, 27 rows: the EconResults fields by caption), 1 "Cash Flow"
// (7 columns, years + 3 rows: heading, years 0..N, "Total").
// A Summary text beginning with "_" is a sub-heading: drawn without the "_", underlined; the
// copied text drops the "_".

inline constexpr int kEconTabCount = 2;
inline constexpr int kEconSummaryRows = static_cast<int>(kEconSummary.size());

/// Caption of tab `tab`: "Summary" or "Cash Flow".
std::string_view EconTabName(int tab);

/// Columns of tab `tab`: 2 on the Summary, 7 on the Cash Flow.
int EconColumnCount(int tab);

/// Rows of tab `tab`, heading included: 27 on the Summary; years + 3 on the Cash Flow (years
/// limited to 0..39, the periods the cash-flow table holds).
int EconRowCount(int tab, int years);

/// Display format of every economic value: fixed with 2 decimals (kEconValueForm).
model::DecForm EconValueForm();

/// Label column width and row heights of tab `tab`: kEconSummaryLayout or kCashFlowLayout.
GridLayout EconLayout(int tab);

/// Width of column `col` of tab `tab` [design pixels].
int EconColumnWidth(int tab, int col);

/// The period of economic analysis N [years] as the economics uses it: item 3 of the economics
/// slot rounded to the nearest integer (halves to even), limited to 0..39 so that the cash-flow
/// totals row (N + 1) stays inside the table.
int EconPeriodYears(const model::ProgramState& state);

/// Text of one cell of tab `tab`; `years` is N of the last economic calculation (it places the
/// "Total" row of the Cash Flow at row N + 2). Cells outside the grid give "".
std::string EconCell(const model::ProgramState& state, int tab, int years, int row, int col);

/// Copy of a selection, as PerfCopytoClip, with a leading "_" of a cell removed.
std::string EconCopytoClip(const model::ProgramState& state, int tab, int years,
                           GridSelection selection);

/// Copy of the whole tab `tab` (all rows and columns of the tab).
std::string EconCopyWindow(const model::ProgramState& state, int tab, int years);

// ---- Tab-separated tables for the command-line tool -----------------------------------------
// The grids above as text: one line per row, LF after every line (the last included), cells
// separated by TAB, headings on one line ("Solar [kW-hrs]").

/// The Summary tab of the performance results: heading, twelve months and the year.
std::string MonthlyTableTsv(const model::ProgramState& state);

/// Month m's hourly table (m = 1..12): heading, hours "0 - 1".."23 - 24", "Total".
std::string HourlyTableTsv(const model::ProgramState& state, int month);

/// The economics summary (27 lines).
std::string EconSummaryTsv(const model::ProgramState& state);

/// The cash flow with N = `years`: heading, years 0..N, "Total".
std::string CashFlowTsv(const model::ProgramState& state, int years);

}  // namespace pvo::results
