// Texts of the results windows: cell contents, copied selections and whole tabs, and the
// tab-separated tables of the command-line tool, for small hand-made result tables.

#include "core/results/results_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pvo::results {
namespace {

using model::ProgramState;

// Cuts text at every occurrence of sep, so a separator at the end leaves an empty last piece and
// empty text gives one empty piece: "a\nb\n" split at "\n" gives {"a", "b", ""}. When find returns
// npos, substr takes the rest of the text.
std::vector<std::string> split(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    auto pos = text.find(sep, start);
    parts.push_back(text.substr(start, pos - start));
    if (pos == std::string::npos) return parts;
    start = pos + sep.size();
  }
}

// A utility-interface year with distinct values in every place the window reads.
ProgramState perfFixture(int calcSystemType) {
  ProgramState s;
  s.CalcSystemType = static_cast<std::int16_t>(calcSystemType);
  // Month 13 is the year, and hour 0 holds each month's totals, as the tests below read them: the
  // summary reads hour 0 and a month tab shows hour 0 in its Total row.
  for (int m = 1; m <= 13; ++m) {
    for (int h = 0; h <= 24; ++h) {
      auto& r = s.PerfResults[m][h];
      // January at hour 0 is 100.04, shown as "100.0"; April at hour 1 is 401.04, shown as
      // "401.0".
      r.Solar = m * 100 + h + 0.04;  // 1 decimal: rounds down
      r.Efficiency = 12.375;         // exact in binary; 2 decimals, half away from zero: 12.38
      // April at hour 3 is 40 + 0.75 = 40.75, shown as "40.8"; the year at hour 0 is 130.0.
      r.Load = m * 10 + h * 0.25;    // x.75 at 1 decimal rounds up
      // February gives 52.25, shown as "52.3"; the year (m = 13) gives 63.25, shown as "63.3".
      r.f = 50.25 + m;               // exact half: 51.3 for January
      r.Sell = -0.04;                // "-0.0": the sign of the unrounded value
      r.Buy = 1e99;                  // the infinity marker
    }
  }
  // Set after the loop so that the loop does not overwrite them. 9999.99 at one decimal carries
  // into a fifth digit: "10000.0".
  s.PerfResults[3][0].Solar = 777.77;    // March's month total
  s.PerfResults[13][0].Solar = 9999.99;  // the year
  return s;
}

// Column 5's heading is "Sell" only for CalcSystemType 1; every other kind, 0 included, gives
// "Excess". The summary tab (0) and a month tab (7) give the same heading, which keeps the "|"
// between name and unit.
TEST(PerfResultsText, HeadingsFollowTheCalculatedSystemKind) {
  struct Case {
    int calcSystemType;
    const char* column5;
  };
  for (const Case& c : {Case{1, "Sell|[kW-hrs]"}, Case{2, "Excess|[kW-hrs]"},
                        Case{3, "Excess|[kW-hrs]"}, Case{0, "Excess|[kW-hrs]"}}) {
    SCOPED_TRACE(c.calcSystemType);
    ProgramState s = perfFixture(c.calcSystemType);
    EXPECT_EQ(PerfCell(s, 0, 0, 5), c.column5);
    EXPECT_EQ(PerfCell(s, 7, 0, 5), c.column5);
  }
}

// PerfCell takes (state, tab, row, column). Tab 0 is the summary: row 0 is the headings, rows 1 to
// 12 the months, row 13 the year. Columns 1 to 6 are Solar, Efficiency, Load, f, Sell/Excess and
// Buy.
TEST(PerfResultsText, SummaryAndMonthCells) {
  ProgramState s = perfFixture(1);
  EXPECT_EQ(PerfCell(s, 0, 0, 0), " ");
  EXPECT_EQ(PerfCell(s, 0, 1, 0), "Jan");
  EXPECT_EQ(PerfCell(s, 0, 12, 0), "Dec");
  EXPECT_EQ(PerfCell(s, 0, 13, 0), " Yr");
  EXPECT_EQ(PerfCell(s, 0, 3, 1), "777.8");     // month total of March, hour 0
  EXPECT_EQ(PerfCell(s, 0, 13, 1), "10000.0");  // the year row reads month 13
  EXPECT_EQ(PerfCell(s, 0, 2, 2), "12.38");     // Efficiency has 2 decimals
  EXPECT_EQ(PerfCell(s, 0, 2, 4), "52.3");
  EXPECT_EQ(PerfCell(s, 0, 2, 5), "-0.0");
  EXPECT_EQ(PerfCell(s, 0, 2, 6), "inf");
  // Month tab: hour labels, hour h + 1 in row h + 1, totals (hour 0) in row 25.
  EXPECT_EQ(PerfCell(s, 4, 1, 0), "0 - 1");
  EXPECT_EQ(PerfCell(s, 4, 24, 0), "23 - 24");
  EXPECT_EQ(PerfCell(s, 4, 25, 0), "Total");
  EXPECT_EQ(PerfCell(s, 4, 1, 1), "401.0");   // PerfResults[4][1]
  EXPECT_EQ(PerfCell(s, 4, 24, 1), "424.0");  // PerfResults[4][24]
  EXPECT_EQ(PerfCell(s, 3, 25, 1), "777.8");  // PerfResults[3][0]
  EXPECT_EQ(PerfCell(s, 4, 3, 3), "40.8");    // 40.75 -> 40.8, half away from zero
  // Outside the grid.
  EXPECT_EQ(PerfCell(s, 0, 14, 0), "");
  EXPECT_EQ(PerfCell(s, 0, 1, 7), "");
  EXPECT_EQ(PerfCell(s, 13, 1, 1), "");
}

TEST(PerfResultsText, CopyWholeSummaryTab) {
  ProgramState s = perfFixture(2);
  // Fixture kind 2, so column 5 is headed "Excess".
  const std::string text = PerfCopyWindow(s, 0);
  ASSERT_NE(text.back(), '\n');
  const auto lines = split(text, "\r\n");
  // The heading, twelve months and the year: 14 lines, with CR LF between lines and none after the
  // last.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0],
            " \tSolar [kW-hrs]\tEfficiency [%]\tLoad [kW-hrs]\tf [%]\tExcess [kW-hrs]\tBuy "
            "[kW-hrs]");
  EXPECT_EQ(lines[1], "Jan\t100.0\t12.38\t10.0\t51.3\t-0.0\tinf");
  EXPECT_EQ(lines[13], " Yr\t10000.0\t12.38\t130.0\t63.3\t-0.0\tinf");
  // The heading line has 7 fields too, because its corner cell is a blank.
  for (const auto& line : lines) EXPECT_EQ(split(line, "\t").size(), 7u) << line;
  // No bare LF or CR anywhere but in the CR LF pairs.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
}

TEST(PerfResultsText, CopyMonthTabEndsWithTotal) {
  ProgramState s = perfFixture(1);
  // Tab 12 (December): the heading, 24 hour lines and the Total line make 26.
  const auto lines = split(PerfCopyWindow(s, 12), "\r\n");
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[1].substr(0, 6), "0 - 1\t");
  EXPECT_EQ(lines[25].substr(0, 6), "Total\t");
}

// A selection is given as {left column, top row, right column, bottom row}: {5, 1, 6, 2} takes
// columns 5 and 6 of January and February.
TEST(PerfResultsText, CopySelections) {
  ProgramState s = perfFixture(1);
  // One cell: its text alone, no separator; the heading's "|" becomes a blank.
  EXPECT_EQ(PerfCopytoClip(s, 0, {1, 0, 1, 0}), "Solar [kW-hrs]");
  EXPECT_EQ(PerfCopytoClip(s, 0, {0, 5, 0, 5}), "May");
  // A 2 x 2 block.
  EXPECT_EQ(PerfCopytoClip(s, 0, {5, 1, 6, 2}), "-0.0\tinf\r\n-0.0\tinf");
  // A selection reaching beyond the last column is clipped to it.
  EXPECT_EQ(PerfCopytoClip(s, 0, {6, 0, 9, 1}), "Buy [kW-hrs]\r\ninf");
}

ProgramState econFixture() {
  ProgramState s;
  auto& e = s.EconResults;
  e.FirstYearCostNoPV = 1234.567;
  e.FirstYearCostPV = 1000;
  e.FirstYearSoldValue = 0.125;
  e.Investment = 25000;
  e.DownPaymentNet = 5000;
  e.MortgagePayment = 1800.125;
  e.ResaleValue = 2500;
  e.AnnualizedPayment = -12.5;
  e.LifeCycleSavings = -3456.789;
  e.LCCElectricity = 11;
  e.LCCEquipment = 22;
  e.LCCTotal = 33;
  e.DownPayment = 44;
  e.PWMortgage = 55;
  e.PWMaintIns = 66;
  e.PWPropertyTax = 77;
  e.PWInterest = 88;
  e.PWDepreciation = 99;
  e.TaxCredit = 111;
  for (int y = 0; y <= 40; ++y) {
    for (int c = 0; c < 6; ++c) s.CashFlow[y][c] = y * 10 + c + 0.5;
  }
  return s;
}

// EconCell takes (state, tab, years, row, column). On the summary tab, blank rows give " ", a
// section heading gives an empty value, and the "_" before "Expenses" and "Credits" stays in the
// cell text.
TEST(EconResultsText, SummaryCells) {
  ProgramState s = econFixture();
  struct Case {
    int row;
    const char* caption;
    const char* value;
  };
  const Case cases[] = {
      {0, "ECONOMICS SUMMARY", "$   "},
      {1, "First Year Electrical Cost (w/o PV)", "1234.57"},
      {3, "First Year Value of Electricity Sold", "0.13"},
      {4, "Initial Investment", "25000.00"},
      {7, "Resale Value", "2500.00"},
      {8, "Annualized Payment", "-12.50"},
      {9, "Life Cycle Savings", "-3456.79"},
      {10, " ", " "},
      {11, "Breakdown of Life Cycle Costs", ""},
      {16, "Breakdown of Equipment Costs", " "},
      {17, "_Expenses", " "},
      {22, "_Credits", " "},
      {25, "     Resale", "2500.00"},
      {26, "     Tax Credit", "111.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(EconCell(s, 0, 0, c.row, 0), c.caption);
    EXPECT_EQ(EconCell(s, 0, 0, c.row, 1), c.value);
  }
  // The summary has rows 0 to 26, so row 27 is empty.
  EXPECT_EQ(EconCell(s, 0, 0, 27, 0), "");
}

TEST(EconResultsText, CopyWholeSummary) {
  ProgramState s = econFixture();
  const std::string text = EconCopyWindow(s, 0, 20);
  const auto lines = split(text, "\r\n");
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[0], "ECONOMICS SUMMARY\t$   ");
  EXPECT_EQ(lines[11], "Breakdown of Life Cycle Costs\t");
  EXPECT_EQ(lines[17], "Expenses\t ");  // line 18: the "_" is dropped
  EXPECT_EQ(lines[22], "Credits\t ");   // line 23
  EXPECT_EQ(lines[26], "     Tax Credit\t111.00");
}

// The cash-flow tab has a heading, years 0 to N in rows 1 to N + 1, and the totals in row N + 2.
// For N = 20 the totals read CashFlow[21][0] = 210.5.
TEST(EconResultsText, CashFlowRowsFollowThePeriod) {
  ProgramState s = econFixture();
  for (int years : {0, 1, 20, 39}) {
    SCOPED_TRACE(years);
    EXPECT_EQ(EconRowCount(1, years), years + 3);
    EXPECT_EQ(EconCell(s, 1, years, years + 1, 0), std::to_string(years));
    EXPECT_EQ(EconCell(s, 1, years, years + 2, 0), "Total");
    // The totals row is CashFlow[N + 1].
    EXPECT_EQ(EconCell(s, 1, years, years + 2, 1),
              model::FormatNum(EconValueForm(), (years + 1) * 10 + 0.5));
    EXPECT_EQ(EconCell(s, 1, years, years + 3, 0), "");
  }
  // The summary's 27 rows do not depend on the period.
  EXPECT_EQ(EconRowCount(0, 20), 27);
  EXPECT_EQ(EconColumnCount(0), 2);
  EXPECT_EQ(EconColumnCount(1), 7);
}

TEST(EconResultsText, CopyCashFlow) {
  ProgramState s = econFixture();
  const auto lines = split(EconCopyWindow(s, 1, 20), "\r\n");
  // The heading, years 0 to 20 and the Total line make 23.
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0],
            "Year\tMaint & Ins [$]\tProp Tax [$]\tEnergy Cost [$]\tTax Savings [$]\tNet Savings "
            "[$]\tPres Worth [$]");
  EXPECT_EQ(lines[1], "0\t0.50\t1.50\t2.50\t3.50\t4.50\t5.50");
  EXPECT_EQ(lines[21], "20\t200.50\t201.50\t202.50\t203.50\t204.50\t205.50");
  EXPECT_EQ(lines[22], "Total\t210.50\t211.50\t212.50\t213.50\t214.50\t215.50");
  // Before any economic calculation: N = 0 gives heading, year 0 and the totals.
  ProgramState fresh;
  EXPECT_EQ(EconCopyWindow(fresh, 1, 0),
            "Year\tMaint & Ins [$]\tProp Tax [$]\tEnergy Cost [$]\tTax Savings [$]\tNet Savings "
            "[$]\tPres Worth [$]\r\n0\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00\r\nTotal\t0.00\t0.00\t0."
            "00\t0.00\t0.00\t0.00");
}

// The stored period is read from slot (2, 1, 3), rounded to the nearest whole year with halves
// going to the even year (20.5 gives 20, 21.5 gives 22), then kept within 0 to 39.
TEST(EconResultsText, PeriodFromTheStore) {
  struct Case {
    double stored;
    int years;
  };
  for (const Case& c :
       {Case{20, 20}, Case{20.5, 20}, Case{21.5, 22}, Case{0.4, 0}, Case{-3, 0}, Case{45, 39}}) {
    SCOPED_TRACE(c.stored);
    ProgramState s;
    s.Params.set(2, 1, 3, c.stored);
    EXPECT_EQ(EconPeriodYears(s), c.years);
  }
}

// The command-line tables end every line, the last one included, with a bare LF. Each split
// therefore has one empty piece more than the table has lines: 26 + 1 for an hourly table, 27 + 1
// for the summary, and 5 + 1 for a two-year cash flow.
TEST(ResultsTsv, TablesEndEveryLineWithLf) {
  ProgramState s = perfFixture(1);
  const std::string monthly = MonthlyTableTsv(s);
  EXPECT_EQ(monthly.find('\r'), std::string::npos);
  auto lines = split(monthly, "\n");
  ASSERT_EQ(lines.size(), 15u);  // 14 lines and the empty rest after the last LF
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(lines[0].substr(0, 16), " \tSolar [kW-hrs]");
  EXPECT_EQ(split(HourlyTableTsv(s, 6), "\n").size(), 27u);
  // Month 0 has no hourly table and gives an empty text.
  EXPECT_EQ(HourlyTableTsv(s, 0), "");

  ProgramState e = econFixture();
  lines = split(EconSummaryTsv(e), "\n");
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[17], "Expenses\t ");
  lines = split(CashFlowTsv(e, 2), "\n");
  ASSERT_EQ(lines.size(), 6u);
  // With N = 2 the totals read CashFlow[3]: 30.5 to 35.5.
  EXPECT_EQ(lines[4], "Total\t30.50\t31.50\t32.50\t33.50\t34.50\t35.50");
}

// SplitHeading cuts at "|"; a heading without one keeps all its text as the name and has an empty
// unit.
TEST(ResultsText, SplitHeadingAndNames) {
  EXPECT_EQ(SplitHeading("Solar|[kW-hrs]"),
            std::make_pair(std::string("Solar"), std::string("[kW-hrs]")));
  EXPECT_EQ(SplitHeading("Year"), std::make_pair(std::string("Year"), std::string()));
  EXPECT_EQ(PerfTabName(0), "Summary");
  EXPECT_EQ(PerfTabName(12), "Dec");
  EXPECT_EQ(EconTabName(1), "Cash Flow");
  EXPECT_EQ(PerfRowCount(0), 14);
  EXPECT_EQ(PerfRowCount(5), 26);
}

}  // namespace
}  // namespace pvo::results
