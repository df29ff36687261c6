// The hourly check's table text, its tab-separated form and its plot curves, from a check
// filled by hand (the table does not depend on how the numbers were simulated).
#include "core/hourly/check_table.h"
#include "core/plot/new_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace pvo::hourly {
namespace {

// Every value distinct, so that a cell taken from the wrong month, sky or quantity shows.
HourlyCheck sampleCheck() {
  HourlyCheck c;
  for (std::size_t i = 0; i <= 12; ++i) {
    const double base = i == 0 ? 10000 : 100.0 * static_cast<double>(i);
    auto fill = [&](Energy& e, double k) {
      e.solarKWh = k * (base + 0.01);
      e.arrayKWh = k * (base + 0.02);
      e.directKWh = k * (base + 0.03);
      e.sellKWh = k * (base + 0.04);
      e.buyKWh = k * (base + 0.05);
      e.conditionedKWh = k * (base + 0.06);
      e.loadKWh = 999;
    };
    fill(c.method[i], 1.0);
    fill(c.isotropic[i], 0.8);
    fill(c.perez[i], 0.5);
  }
  c.method[7].sellKWh = 12.5;
  c.isotropic[7].sellKWh = 0;  // no ratio
  c.isotropicBar.line = "array output: monthly method within -1.0 % .. +3.0 %";
  c.perezBar.line = "array output: monthly method within -2.0 % .. +4.0 %";
  c.isotropicSellBar.line = "sold energy: monthly method within -5.0 % .. +16.1 %";
  c.perezSellBar.line = "sold energy: monthly method within -6.0 % .. +17.0 %";
  c.isotropicBuyBar.line = "bought energy: monthly method within -1.5 % .. +2.5 %";
  c.perezBuyBar.line = "bought energy: monthly method within -2.5 % .. +3.5 %";
  c.shiftNote = "months 1, 4 shifted by +1 h";
  c.warnings = {"the EPW's latitude differs"};
  return c;
}

TEST(CheckTable, HeadingsRowsAndCellsFollowTheQuantitiesAndSkies) {
  const CheckTable t = MakeCheckTable(sampleCheck());
  ASSERT_EQ(t.headings.size(), 37U);
  EXPECT_EQ(t.headings[0], "Month");
  EXPECT_EQ(t.headings[1], "Solar method [kWh]");
  EXPECT_EQ(t.headings[2], "Solar hourly isotropic [kWh]");
  EXPECT_EQ(t.headings[3], "Solar hourly Perez [kWh]");
  EXPECT_EQ(t.headings[4], "Solar method/isotropic");
  EXPECT_EQ(t.headings[5], "Solar method/Perez");
  EXPECT_EQ(t.headings[11], "Conditioned method [kWh]");
  EXPECT_EQ(t.headings[16], "Direct method [kWh]");
  EXPECT_EQ(t.headings[21], "Sell method [kWh]");
  EXPECT_EQ(t.headings[26], "Buy method [kWh]");
  ASSERT_EQ(t.rows.size(), 13U);
  for (const auto& row : t.rows) EXPECT_EQ(row.size(), t.headings.size());
  EXPECT_EQ(t.rows[0][0], "Jan");
  EXPECT_EQ(t.rows[11][0], "Dec");
  EXPECT_EQ(t.rows[12][0], "Year");
  // March, Array: 300.02 kWh by the method, 0.8x and 0.5x by the hourly skies.
  const std::vector<std::string> marchArray(t.rows[2].begin() + 6, t.rows[2].begin() + 11);
  EXPECT_EQ(marchArray, (std::vector<std::string>{"300.0", "240.0", "150.0", "1.250", "2.000"}));
  // The year row holds the year's totals.
  EXPECT_EQ(t.rows[12][1], "10000.0");
  EXPECT_EQ(t.rows[12][27], "8000.0");
  // The output after power conditioning, of which self-consumption is the share not sold.
  EXPECT_EQ(t.rows[2][11], "300.1");
  // July, Sell: nothing sold in the isotropic hours, so no ratio to it.
  EXPECT_EQ(t.rows[6][21], "12.5");
  EXPECT_EQ(t.rows[6][22], "0.0");
  EXPECT_EQ(t.rows[6][24], "");
  // Each closing line names its quantity: the array output, then what carries money.
  EXPECT_EQ(t.notes, (std::vector<std::string>{
                         "Isotropic sky, array output: monthly method within -1.0 % .. +3.0 %",
                         "Perez sky, array output: monthly method within -2.0 % .. +4.0 %",
                         "Isotropic sky, sold energy: monthly method within -5.0 % .. +16.1 %",
                         "Perez sky, sold energy: monthly method within -6.0 % .. +17.0 %",
                         "Isotropic sky, bought energy: monthly method within -1.5 % .. +2.5 %",
                         "Perez sky, bought energy: monthly method within -2.5 % .. +3.5 %",
                         "Time stamps: months 1, 4 shifted by +1 h",
                         "Warning: the EPW's latitude differs"}));
}

// Off the utility the excess is not sold: the table's column says "Excess" as the error-bar
// lines say "excess energy" (it read "Sell" beside "excess energy").
TEST(CheckTable, TheExcessColumnIsNamedAsItsErrorBarLine) {
  struct Case {
    bool battery, standAlone;
    const char* heading;
  };
  for (const Case c :
       {Case{false, false, "Sell method [kWh]"}, Case{true, false, "Excess method [kWh]"},
        Case{false, true, "Excess method [kWh]"}}) {
    SCOPED_TRACE(c.heading);
    HourlyCheck check = sampleCheck();
    check.battery = c.battery;
    check.standAlone = c.standAlone;
    const CheckTable t = MakeCheckTable(check);
    EXPECT_EQ(t.headings[21], c.heading);
    EXPECT_EQ(std::count_if(t.headings.begin(), t.headings.end(),
                            [&c](const std::string& h) {
                              return h.find(c.battery || c.standAlone ? "Sell" : "Excess") !=
                                     std::string::npos;
                            }),
              0);
  }
}

// The check in brief: the error bars and shares of the year as sentences that name both skies,
// and the year's values beside the method's difference from each sky.
TEST(CheckTable, TheSummaryStatesTheYearsErrorBarsAndSharesInSentencesAndATable) {
  HourlyCheck c = sampleCheck();
  c.isotropicBar = {"array output", -1.0, 3.0, 2.5, true, "x"};
  c.perezBar = {"array output", -2.0, 4.0, -0.25, true, "x"};
  c.isotropicSellBar = {"sold energy", -5.0, 16.1, 4.0, false, "x"};
  c.perezSellBar = {"sold energy", -6.0, 17.0, 5.0, false, "x"};
  c.isotropicBuyBar.line = "bought energy: no month in which both sides have some: no error bar";
  c.isotropicBuyBar.quantity = c.perezBuyBar.quantity = "bought energy";
  c.method[0].loadKWh = c.isotropic[0].loadKWh = c.perez[0].loadKWh = 20000;
  const CheckSummary s = MakeCheckSummary(c);
  ASSERT_EQ(s.sentences.size(), 4U);
  EXPECT_EQ(s.sentences[0],
            "Array output: the method differs from the hourly simulation by +2.5 % (isotropic "
            "sky) and -0.2 % (Perez sky) over the year, by -1.0 % .. +3.0 % and -2.0 % .. "
            "+4.0 % month by month.");
  EXPECT_NE(s.sentences[1].find("month by month (not the method's alone: the weather data "
                                "differ)."),
            std::string::npos)
      << s.sentences[1];
  EXPECT_EQ(s.sentences[2],
            "Bought energy: no error bar, some months have none of it on one side.");
  // Self-sufficiency 1 - Buy/Load: 1 - 10000.05/20000 by the method.
  EXPECT_NE(s.sentences[3].find("covers 50.0 % of the load by the method, 60.0 % and 75.0 %"),
            std::string::npos)
      << s.sentences[3];
  ASSERT_EQ(s.headings.size(), 6U);
  ASSERT_EQ(s.rows.size(), 6U);
  EXPECT_EQ(s.rows[0], (std::vector<std::string>{"Array [kWh]", "10000.0", "8000.0", "5000.0",
                                                 "+25.0 %", "+100.0 %"}));
  EXPECT_EQ(s.rows[2][0], "Sell [kWh]");
  EXPECT_EQ(s.rows[5], (std::vector<std::string>{"Self-sufficiency [%]", "50.0", "60.0", "75.0",
                                                 "-10.0 pt", "-25.0 pt"}));
}

TEST(CheckTable, TsvHasOneLinePerRowTabsBetweenCellsAndTheNotesAfterABlankLine) {
  const CheckTable t = MakeCheckTable(sampleCheck());
  std::istringstream in(CheckTableTsv(t));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 1 + 13 + 1 + t.notes.size());
  for (std::size_t i = 0; i < 14; ++i) {
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 36) << "line " << i;
  }
  EXPECT_EQ(lines[0].substr(0, 25), "Month\tSolar method [kWh]\t");
  EXPECT_EQ(lines[13].substr(0, 13), "Year\t10000.0\t");
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(lines[15], t.notes[0]);
  EXPECT_EQ(lines.back(), t.notes.back());

  HourlyCheck quiet = sampleCheck();
  for (ErrorBar* bar : {&quiet.isotropicBar, &quiet.perezBar, &quiet.isotropicSellBar,
                        &quiet.perezSellBar, &quiet.isotropicBuyBar, &quiet.perezBuyBar})
    bar->line.clear();
  quiet.shiftNote.clear();
  quiet.warnings.clear();
  const std::string tsv = CheckTableTsv(MakeCheckTable(quiet));
  EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 14) << "no blank line without notes";
}

TEST(CheckTable, CurvesPlotTheArrayOutputOfTheThreeColumnsOnOneRange) {
  const HourlyCheck c = sampleCheck();
  const std::vector<plot::PlotInfoRec> curves = HourlyCheckCurves(c);
  ASSERT_EQ(curves.size(), 3U);
  const EnergyTable* tables[] = {&c.method, &c.isotropic, &c.perez};
  for (std::size_t k = 0; k < 3; ++k) {
    const plot::PlotInfoRec& p = curves[k];
    EXPECT_EQ(p.PlotNo, static_cast<int>(k + 1));
    ASSERT_EQ(p.XYData[plot::kY].size(), 12U);
    for (std::size_t m = 1; m <= 12; ++m) {
      EXPECT_EQ(p.XYData[plot::kX][m - 1], static_cast<double>(m));
      EXPECT_EQ(p.XYData[plot::kY][m - 1], (*tables[k])[m].arrayKWh);
      EXPECT_GE(p.XYData[plot::kY][m - 1], p.MinV[plot::kY]);
      EXPECT_LE(p.XYData[plot::kY][m - 1], p.MaxV[plot::kY]);
    }
    EXPECT_EQ(p.MinV, curves[0].MinV);
    EXPECT_EQ(p.MaxV, curves[0].MaxV);
    EXPECT_GT(p.MajorTicks[plot::kY], 0);
  }
  EXPECT_EQ(curves[0].AxisName[plot::kY], "Array, method [kWh]");
  EXPECT_EQ(curves[1].AxisName[plot::kY], "Array, isotropic [kWh]");
  EXPECT_EQ(curves[2].AxisName[plot::kY], "Array, Perez [kWh]");
}

// A new plot takes its Y title from the first curve, which names the method's curve only; the
// check's plot names the quantity instead, and its legend keeps one entry per curve.
TEST(CheckTable, PlotIsTitledWithTheQuantityAndKeepsTheLegend) {
  std::vector<plot::TPlotWInfo> plots;
  plot::TPlotWInfo& p = plot::MakeNewPlot(
      plots, plot::kMonthlyPlot, HourlyCheckCurves(sampleCheck()),
      [](const std::string& text) { return static_cast<std::int32_t>(7 * text.size()); });
  TitleHourlyCheckPlot(p);
  std::vector<std::string> vertical, legend;
  for (const plot::PlotTextRec& t : p.PlotText) {
    if (t.LegendPlotNo != 0)
      legend.push_back(t.theText);
    else if (t.Orientation == plot::OrientationType::Vert)
      vertical.push_back(t.theText);
  }
  EXPECT_EQ(vertical, std::vector<std::string>{kHourlyCheckYTitle});
  EXPECT_EQ(legend, (std::vector<std::string>{"Array, method [kWh]", "Array, isotropic [kWh]",
                                              "Array, Perez [kWh]"}));
}

}  // namespace
}  // namespace pvo::hourly
