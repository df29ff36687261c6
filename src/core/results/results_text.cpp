/*
 * Builds the text of every cell of the performance and economics results grids from ProgramState,
 * and joins rectangles of cells into copied text or tab-separated tables. PerfCell and EconCell
 * map a tab, row and column to text, and return "" outside the grid. Every copy, whole-window and
 * TSV function passes a lambda over one of them to joinCells. They differ only in the line end,
 * whether the last line is ended, and whether a leading "_" is dropped. The cash-flow year count N
 * is clamped to what the table holds before it places the Total row, so row counts and cell bounds
 * agree.
 */
#include "core/results/results_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace pvo::results {

namespace {

using model::DecForm;
using model::DecStyle;
using model::ProgramState;

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

using CellFn = std::function<std::string(int row, int col)>;

// Joins the cells of a rectangle: `lineEnd` between rows (and after the last row when
// `endLastLine`), TAB between cells, each cell's first "|" replaced by a blank, and a leading
// "_" dropped when `dropUnderscore`.
std::string joinCells(const CellFn& cell, GridSelection sel, int columnCount,
                      std::string_view lineEnd, bool endLastLine, bool dropUnderscore) {
  // Only the right edge is clipped, so a selection reaching past the grid adds no trailing empty
  // cells. Rows beyond the grid still call `cell`, which returns "" there.
  sel.right = std::min(sel.right, columnCount - 1);
  std::string text;
  for (int row = sel.top; row <= sel.bottom; ++row) {
    // A separator goes before each row after the first, so rows 0..2 give "a\r\nb\r\nc" unless
    // `endLastLine` adds a final one.
    if (row != sel.top) text += lineEnd;
    for (int col = sel.left; col <= sel.right; ++col) {
      if (col != sel.left) text += '\t';
      std::string s = cell(row, col);
      // Only the first bar is replaced: "Solar|[kW-hrs]" becomes "Solar [kW-hrs]".
      if (auto bar = s.find('|'); bar != std::string::npos) s[bar] = ' ';
      if (dropUnderscore && !s.empty() && s.front() == '_') s.erase(0, 1);
      text += s;
    }
  }
  // An empty selection (top > bottom) yields "" with no line end, even when `endLastLine` is set.
  if (endLastLine && sel.top <= sel.bottom) text += lineEnd;
  return text;
}

// Column c (1..kPerfColumnCount-1) is kPerfVariables[c-1]. Its heading follows the calculated
// system type and the unit system.
std::string perfHeading(const ProgramState& state, int col) {
  if (col == 0) return std::string(kPerfLabelHeading);
  if (col < 1 || col >= kPerfColumnCount) return "";
  return PerfHeadingCell(kPerfVariables[static_cast<std::size_t>(col - 1)], state.CalcSystemType,
                         state.Units);
}

// An out-of-range column gives 0 instead of indexing past kPerfVariables.
double perfField(const model::PerfResultRec& rec, int col) {
  if (col < 1 || col >= kPerfColumnCount) return 0;
  return kPerfVariables[static_cast<std::size_t>(col - 1)].Value(rec);
}

// The cash flow's columns: the year and the values.
constexpr int kCashFlowColumnCount = 1 + static_cast<int>(kCashFlowColumns.size());

// The largest N whose totals row (N + 1) fits the cash-flow table.
constexpr int kMaxYears = static_cast<int>(std::tuple_size_v<model::CashFlowTable>) - 2;

// Years 50 become kMaxYears, and -3 becomes 0.
int clampYears(int years) {
  return std::clamp(years, 0, kMaxYears);
}

}  // namespace

std::string_view MonthName(int m) {
  // Tab 0 is handled by PerfTabName before this, so "" here only marks a number outside 1..12.
  if (m < 1 || m > 12) return "";
  return kMonthNames[static_cast<std::size_t>(m - 1)];
}

std::pair<std::string, std::string> SplitHeading(std::string_view cellText) {
  // Only the first bar splits: "a|b|c" gives {"a", "b|c"}.
  auto bar = cellText.find('|');
  if (bar == std::string_view::npos) return {std::string(cellText), std::string()};
  return {std::string(cellText.substr(0, bar)), std::string(cellText.substr(bar + 1))};
}

// ---- performance results ---------------------------------------------------------------------

std::string_view PerfTabName(int tab) {
  return tab == 0 ? "Summary" : MonthName(tab);
}

int PerfRowCount(int tab) {
  // 14 = heading + 12 months + the year; 26 = heading + 24 hours + Total. Any nonzero tab gets 26.
  return tab == 0 ? 14 : 26;
}

DecForm PerfColumnForm(int col) {
  // The label column and out-of-range columns fall back to fixed with 1 decimal.
  if (col < 1 || col >= kPerfColumnCount) return DecForm{DecStyle::FixedDecimal, 1};
  return kPerfVariables[static_cast<std::size_t>(col - 1)].form;
}

int PerfColumnWidth(int col) {
  if (col == 0) return kPerfLayout.labelColumnWidth;
  if (col < 1 || col >= kPerfColumnCount) return 0;
  return kPerfVariables[static_cast<std::size_t>(col - 1)].columnWidth;
}

std::string PerfCell(const ProgramState& state, int tab, int row, int col) {
  if (tab < 0 || tab >= kPerfTabCount || row < 0 || row >= PerfRowCount(tab) || col < 0 ||
      col >= kPerfColumnCount) {
    return "";
  }
  if (row == 0) return perfHeading(state, col);
  if (tab == 0) {
    // Summary row r (1..12) is month r, read from PerfResults[r][0]. Row 13 " Yr" reads
    // PerfResults[13][0].
    if (col == 0) return row == 13 ? " Yr" : std::string(MonthName(row));
    return model::FormatNum(PerfColumnForm(col), perfField(state.PerfResults[row][0], col));
  }
  // Month tab: rows 1..24 are the hours of the average day, row 25 the month's totals (hour 0).
  const int hour = row == 25 ? 0 : row;
  // Month-tab row r labels the hour r-1..r and reads PerfResults[tab][r]: row 1 is "0 - 1", row 24
  // is "23 - 24". Row 25 reads index 0.
  if (col == 0) {
    if (row == 25) return "Total";
    return std::to_string(row - 1) + " - " + std::to_string(row);
  }
  return model::FormatNum(PerfColumnForm(col), perfField(state.PerfResults[tab][hour], col));
}

std::string PerfCopytoClip(const ProgramState& state, int tab, GridSelection selection) {
  // CR LF between rows with none after the last. A leading "_" is kept because performance cells
  // have no sub-headings.
  return joinCells([&](int r, int c) { return PerfCell(state, tab, r, c); }, selection,
                   kPerfColumnCount, "\r\n", false, false);
}

std::string PerfCopyWindow(const ProgramState& state, int tab) {
  // GridSelection is {left, top, right, bottom}, so this covers every row and column of the tab.
  return PerfCopytoClip(state, tab, {0, 0, kPerfColumnCount - 1, PerfRowCount(tab) - 1});
}

// ---- economic results ------------------------------------------------------------------------

std::string_view EconTabName(int tab) {
  return tab == 0 ? "Summary" : "Cash Flow";
}

int EconColumnCount(int tab) {
  return tab == 0 ? 2 : kCashFlowColumnCount;
}

int EconRowCount(int tab, int years) {
  // The Summary ignores `years`. The Cash Flow has heading, years 0..N and Total, so N = 20 gives
  // 23 rows.
  return tab == 0 ? kEconSummaryRows : clampYears(years) + 3;
}

DecForm EconValueForm() {
  return kEconValueForm;
}

GridLayout EconLayout(int tab) {
  return tab == 0 ? kEconSummaryLayout : kCashFlowLayout;
}

int EconColumnWidth(int tab, int col) {
  if (col == 0) return EconLayout(tab).labelColumnWidth;
  // On the Summary only column 1 has a width. Any other column there, or one beyond the cash-flow
  // columns, gets width 0.
  if (tab == 0) return col == 1 ? kEconSummaryValueWidth : 0;
  if (col < 1 || col > static_cast<int>(kCashFlowColumns.size())) return 0;
  return kCashFlowColumns[static_cast<std::size_t>(col - 1)].columnWidth;
}

int EconPeriodYears(const ProgramState& state) {
  // nearbyint rounds in the current rounding mode, which by default sends halves to even (2.5
  // gives 2). Clamping while still a double keeps the int cast in range.
  const double n = std::nearbyint(state.Params.get(2, 1, 3));
  return static_cast<int>(std::clamp(n, 0.0, static_cast<double>(kMaxYears)));
}

std::string EconCell(const ProgramState& state, int tab, int years, int row, int col) {
  if (tab == 0) {
    if (row < 0 || row >= kEconSummaryRows || col < 0 || col > 1) return "";
    const EconSummaryRow& r = kEconSummary[static_cast<std::size_t>(row)];
    if (col == 0) return std::string(r.caption);
    // A row without a member pointer shows its fixed text, such as a "_" sub-heading.
    if (r.value == nullptr) return std::string(r.text);
    // The row's member pointer selects which EconResults field this row shows.
    return model::FormatNum(kEconValueForm, state.EconResults.*r.value);
  }
  if (tab != 1) return "";
  // Clamping here as well keeps the row bound and the Total row in step with EconRowCount for any
  // `years`.
  years = clampYears(years);
  if (row < 0 || row >= years + 3 || col < 0 || col >= kCashFlowColumnCount) return "";
  if (row == 0) {
    if (col == 0) return std::string(kCashFlowLabelHeading);
    return CashFlowHeadingCell(kCashFlowColumns[static_cast<std::size_t>(col - 1)]);
  }
  // Rows 1..N+1 are the years 0..N; row N+2 the totals held in CashFlow[N+1].
  const int year = row - 1;
  // With N = 10, rows 1..11 are years 0..10 (CashFlow[0..10]) and row 12 "Total" reads
  // CashFlow[11]. kMaxYears = size - 2 keeps index N + 1 inside the table.
  if (col == 0) return row == years + 2 ? "Total" : std::to_string(year);
  return model::FormatNum(
      kEconValueForm,
      state.CashFlow[static_cast<std::size_t>(year)][static_cast<std::size_t>(col - 1)]);
}

std::string EconCopytoClip(const ProgramState& state, int tab, int years, GridSelection selection) {
  return joinCells([&](int r, int c) { return EconCell(state, tab, years, r, c); }, selection,
                   EconColumnCount(tab), "\r\n", false, true);
}

std::string EconCopyWindow(const ProgramState& state, int tab, int years) {
  return EconCopytoClip(state, tab, years,
                        {0, 0, EconColumnCount(tab) - 1, EconRowCount(tab, clampYears(years)) - 1});
}

// ---- tab-separated tables --------------------------------------------------------------------

std::string MonthlyTableTsv(const ProgramState& state) {
  // LF after every line, the last included. The Summary tab's own rectangle is used.
  return joinCells([&](int r, int c) { return PerfCell(state, 0, r, c); },
                   {0, 0, kPerfColumnCount - 1, PerfRowCount(0) - 1}, kPerfColumnCount, "\n", true,
                   false);
}

std::string HourlyTableTsv(const ProgramState& state, int month) {
  // Only month tabs 1..12 are accepted; tab 0 would be the Summary.
  if (month < 1 || month > 12) return "";
  return joinCells([&](int r, int c) { return PerfCell(state, month, r, c); },
                   {0, 0, kPerfColumnCount - 1, PerfRowCount(month) - 1}, kPerfColumnCount, "\n",
                   true, false);
}

std::string EconSummaryTsv(const ProgramState& state) {
  // `years` is 0 because the Summary ignores it. There are two columns, and "_" sub-heading marks
  // are dropped.
  return joinCells([&](int r, int c) { return EconCell(state, 0, 0, r, c); },
                   {0, 0, 1, kEconSummaryRows - 1}, 2, "\n", true, true);
}

std::string CashFlowTsv(const ProgramState& state, int years) {
  // Clamped first so that bottom row years + 2 is exactly the Total row.
  years = clampYears(years);
  return joinCells([&](int r, int c) { return EconCell(state, 1, years, r, c); },
                   {0, 0, kCashFlowColumnCount - 1, years + 2}, kCashFlowColumnCount, "\n", true,
                   true);
}

}  // namespace pvo::results
