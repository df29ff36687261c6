// The two results windows after a real calculation: what Copy Window and Copy put on the
// clipboard, the tabs, the drawn texts that differ from the copied ones, and the size limit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QTabBar>

#include "core/results/results_text.h"
#include "gui/app/gui_fixture.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"

namespace pvo::gui::testing {
namespace {

QStringList clipboardLines() {
  return QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
}

QString cell(const model::ProgramState& s, int tab, int row, int col) {
  return QString::fromStdString(results::PerfCell(s, tab, row, col));
}

class ResultsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    frame->Calculate1Click();
    ASSERT_TRUE(boxes.requests.empty());
  }
  TResults* perf() { return frame->resultsForm(); }
  TEconOutU* econ() { return frame->econForm(); }
};

TEST_F(ResultsTest, CalculateShowsBothWindowsTheEconomicOneOnTop) {
  EXPECT_TRUE(state().ResultsValid);
  EXPECT_EQ(state().CalcSystemType, 1);
  EXPECT_FALSE(perf()->isHidden());
  EXPECT_FALSE(econ()->isHidden());
  EXPECT_TRUE(perf()->IsVisible);
  EXPECT_EQ(frame->mdiArea()->currentSubWindow(), econ());
}

TEST_F(ResultsTest, CopyWindowOfTheSummaryTab) {
  perf()->BringToFront();
  frame->CopyWindow1Click();
  const QStringList lines = clipboardLines();
  ASSERT_EQ(lines.size(), 14);
  EXPECT_EQ(lines[0], QStringLiteral(" \tSolar [kW-hrs]\tEfficiency [%]\tLoad [kW-hrs]\tf [%]\t"
                                     "Sell [kW-hrs]\tBuy [kW-hrs]"));
  // 31 days of a constant 1 kW load in January: 744 kWh, written with one decimal.
  const QStringList jan = lines[1].split(QLatin1Char('\t'));
  ASSERT_EQ(jan.size(), 7);
  EXPECT_EQ(jan[0], QStringLiteral("Jan"));
  EXPECT_EQ(jan[3], QStringLiteral("744.0"));
  EXPECT_TRUE(lines[13].startsWith(QStringLiteral(" Yr\t")));
  EXPECT_EQ(lines[13].split(QLatin1Char('\t'))[3], QStringLiteral("8760.0"));
  EXPECT_FALSE(QApplication::clipboard()->text().endsWith(QStringLiteral("\r\n")));
  // The whole tab stays selected.
  const ResultsGrid::Rect r = perf()->grid()->selectionRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 6);
  EXPECT_EQ(r.bottom, 13);
}

TEST_F(ResultsTest, MonthTabCopiesTotalButShowsTheMonthName) {
  perf()->BringToFront();
  perf()->tabBar()->setCurrentIndex(2);  // Feb
  EXPECT_EQ(perf()->grid()->gridModel()->rowCount(), 26);
  frame->CopyWindow1Click();
  const QStringList lines = clipboardLines();
  ASSERT_EQ(lines.size(), 26);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0 - 1\t")));
  EXPECT_TRUE(lines[24].startsWith(QStringLiteral("23 - 24\t")));
  EXPECT_TRUE(lines[25].startsWith(QStringLiteral("Total\t")));
  // 28 days × 24 h × 1 kW.
  EXPECT_EQ(lines[25].split(QLatin1Char('\t'))[3], QStringLiteral("672.0"));
  const CellLook totalLabel = perf()->grid()->gridModel()->look(25, 0);
  EXPECT_EQ(totalLabel.line1, QStringLiteral("Feb"));
  EXPECT_FALSE(totalLabel.bold);
  EXPECT_TRUE(perf()->grid()->gridModel()->look(24, 0).bold);

  perf()->tabBar()->setCurrentIndex(0);
  EXPECT_EQ(perf()->grid()->gridModel()->rowCount(), 14);
}

TEST_F(ResultsTest, CopyTakesTheSelectedCellsOnly) {
  perf()->BringToFront();
  perf()->grid()->selectRect({3, 1, 3, 1});
  frame->Copy1Click();
  EXPECT_EQ(QApplication::clipboard()->text(), cell(state(), 0, 1, 3));
  perf()->grid()->selectRect({0, 0, 1, 1});
  frame->Copy1Click();
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral(" \tSolar [kW-hrs]\r\nJan\t") + cell(state(), 0, 1, 1));
}

TEST_F(ResultsTest, EconomicSummaryAndCashFlowCopies) {
  econ()->BringToFront();
  frame->CopyWindow1Click();
  QStringList lines = clipboardLines();
  ASSERT_EQ(lines.size(), 27);
  EXPECT_EQ(lines[0], QStringLiteral("ECONOMICS SUMMARY\t$   "));
  EXPECT_EQ(lines[17], QStringLiteral("Expenses\t "));
  EXPECT_EQ(lines[22], QStringLiteral("Credits\t "));
  EXPECT_TRUE(lines[26].startsWith(QStringLiteral("     Tax Credit\t")));

  econ()->tabBar()->setCurrentIndex(1);
  EXPECT_EQ(econ()->years(), 20);
  EXPECT_EQ(econ()->grid()->gridModel()->rowCount(), 23);
  frame->CopyWindow1Click();
  lines = clipboardLines();
  ASSERT_EQ(lines.size(), 23);
  EXPECT_EQ(lines[0], QStringLiteral("Year\tMaint & Ins [$]\tProp Tax [$]\tEnergy Cost [$]\t"
                                     "Tax Savings [$]\tNet Savings [$]\tPres Worth [$]"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0\t")));
  EXPECT_TRUE(lines[21].startsWith(QStringLiteral("20\t")));
  EXPECT_TRUE(lines[22].startsWith(QStringLiteral("Total\t")));

  // Back on the Summary every row is there again.
  econ()->tabBar()->setCurrentIndex(0);
  EXPECT_EQ(econ()->grid()->gridModel()->rowCount(), 27);
}

TEST_F(ResultsTest, CashFlowFollowsTheNextCalculationsPeriod) {
  econ()->tabBar()->setCurrentIndex(1);
  typeAndLeave(2, 3, QStringLiteral("10"));  // period of economic analysis
  frame->Calculate1Click();
  EXPECT_EQ(econ()->years(), 10);
  EXPECT_EQ(econ()->grid()->gridModel()->rowCount(), 13);
}

TEST_F(ResultsTest, ExcessHeadingAfterABatteryCalculation) {
  EXPECT_EQ(cell(state(), 0, 0, 5), QStringLiteral("Sell|[kW-hrs]"));
  frame->SystemKindClick(2);
  frame->Calculate1Click();
  EXPECT_EQ(state().CalcSystemType, 2);
  const CellLook heading = perf()->grid()->gridModel()->look(0, 5);
  EXPECT_EQ(heading.line1, QStringLiteral("Excess"));
  EXPECT_EQ(heading.line2, QStringLiteral("[kW-hrs]"));
}

TEST_F(ResultsTest, EconomicsOffHidesTheEconomicResults) {
  frame->EconomicsOff1Click();
  frame->Calculate1Click();
  EXPECT_FALSE(perf()->isHidden());
  EXPECT_TRUE(econ()->isHidden());
}

TEST_F(ResultsTest, PerformanceWindowNeverGrowsPastItsGrid) {
  perf()->showNormal();
  perf()->resize(3000, 3000);
  QApplication::processEvents();
  const int rowsHeight = perf()->grid()->contentHeight();
  EXPECT_LT(perf()->height(), rowsHeight + 200);
  EXPECT_LT(perf()->width(), perf()->grid()->contentWidth() + 100);
  // Maximised, no limit applies.
  perf()->showMaximized();
  QApplication::processEvents();
  EXPECT_EQ(perf()->size(), frame->mdiArea()->viewport()->size());
}

TEST_F(ResultsTest, ClosingAResultsWindowMinimisesIt) {
  perf()->BringToFront();
  perf()->close();
  QApplication::processEvents();
  EXPECT_TRUE(perf()->isMinimized());
  EXPECT_EQ(frame->ChildWin[3].data(), perf());
  frame->SystemPerformance1Click();
  EXPECT_FALSE(perf()->isMinimized());
}

}  // namespace
}  // namespace pvo::gui::testing
