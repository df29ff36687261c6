// The two results windows after a real calculation: what Copy Window and Copy put on the
// clipboard, the tabs, the drawn texts that differ from the copied ones, and the size limit.
#include <gtest/gtest.h>

#include <array>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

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

/// Centre of cell (row, col) in the grid's viewport.
QPoint cellCentre(const ResultsGrid* grid, int row, int col) {
  return grid->visualRect(grid->model()->index(row, col)).center();
}

/// Clicks the left button where the user would: on whatever widget of the grid lies under
/// `viewportPos` (a point of the grid's viewport).
void clickGridAt(ResultsGrid* grid, QPoint viewportPos, Qt::KeyboardModifiers modifiers = {}) {
  const QPoint inGrid = grid->viewport()->mapTo(grid, viewportPos);
  QWidget* target = grid->childAt(inGrid);
  ASSERT_NE(target, nullptr);
  QTest::mouseClick(target, Qt::LeftButton, modifiers, target->mapFrom(grid, inGrid));
}

/// Turns the mouse wheel by `delta` eighths of a degree (negative: towards the user, the rows
/// move up) over whatever widget of the grid lies under `viewportPos`.
void wheelAt(ResultsGrid* grid, QPoint viewportPos, int delta) {
  const QPoint inGrid = grid->viewport()->mapTo(grid, viewportPos);
  QWidget* target = grid->childAt(inGrid);
  ASSERT_NE(target, nullptr);
  const QPointF local = target->mapFrom(grid, inGrid);
  QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &wheel);
}

/// Clicks tab `tab` of a results window's tab row.
void clickTab(ResultsWindow* window, int tab) {
  QTabBar* tabs = window->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
  ASSERT_EQ(window->currentTab(), tab);
}

/// The pixels of the top `height` pixels of the grid's viewport as the screen shows them.
QImage topOfGrid(ResultsGrid* grid, int height) {
  const QRect area = grid->viewport()->geometry();
  return grid->grab(QRect(area.left(), area.top(), area.width(), height)).toImage();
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
  // Nothing was selected, and nothing is.
  EXPECT_FALSE(perf()->grid()->selectionModel()->hasSelection());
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

// Copy Window used to select the whole tab in order to copy it, and the user's selection was
// lost.
TEST_F(ResultsTest, CopyWindowLeavesTheUsersSelectionAsItWas) {
  struct Case {
    ResultsWindow* window;
    int tab;
    int lines;
  };
  for (const Case& c : {Case{perf(), 0, 14}, Case{perf(), 3, 26}, Case{econ(), 1, 23}}) {
    SCOPED_TRACE(::testing::Message() << c.window->windowTitle().toStdString() << " " << c.tab);
    c.window->BringToFront();
    clickTab(c.window, c.tab);
    ResultsGrid* grid = c.window->grid();
    // The user selects a block with the mouse: a click, then a shift-click.
    clickGridAt(grid, cellCentre(grid, 2, 1));
    clickGridAt(grid, cellCentre(grid, 4, 3), Qt::ShiftModifier);
    const ResultsGrid::Rect before = grid->selectionRect();
    ASSERT_EQ((std::array{before.left, before.top, before.right, before.bottom}),
              (std::array{1, 2, 3, 4}));
    const QModelIndex current = grid->currentIndex();

    frame->CopyWindow1Click();
    EXPECT_EQ(clipboardLines().size(), c.lines);
    const ResultsGrid::Rect after = grid->selectionRect();
    EXPECT_EQ((std::array{after.left, after.top, after.right, after.bottom}),
              (std::array{1, 2, 3, 4}));
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 9);
    EXPECT_EQ(grid->currentIndex(), current);

    // Copy still copies that selection.
    frame->Copy1Click();
    EXPECT_EQ(clipboardLines().size(), 3);
  }
}

// Switching tabs used to keep the scroll position of the tab before: back on the Summary after
// scrolling down the cash flow, the summary's first rows were out of sight.
TEST_F(ResultsTest, EveryTabIsShownFromItsFirstRow) {
  struct Case {
    ResultsWindow* window;
    int scrolledTab;
    int nextTab;
  };
  for (const Case& c :
       {Case{econ(), 1, 0}, Case{econ(), 0, 1}, Case{perf(), 5, 0}, Case{perf(), 5, 6}}) {
    SCOPED_TRACE(::testing::Message() << c.window->windowTitle().toStdString() << " "
                                      << c.scrolledTab << " -> " << c.nextTab);
    c.window->showNormal();
    c.window->BringToFront();
    clickTab(c.window, c.scrolledTab);
    // Small enough that every tab scrolls both ways.
    c.window->resize(260, 220);
    QApplication::processEvents();
    ResultsGrid* grid = c.window->grid();
    clickGridAt(grid, cellCentre(grid, 2, 0));
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    ASSERT_GT(grid->horizontalScrollBar()->value(), 0);

    clickTab(c.window, c.nextTab);
    QApplication::processEvents();
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid->rowAt(grid->rowHeight(0) + 1), 1);  // row 1 right below the heading
  }
}

// The heading row used to scroll away with the rows.
TEST_F(ResultsTest, HeadingsStayInSightWhileTheRowsScroll) {
  struct Case {
    ResultsWindow* window;
    int tab;
    const char* heading;  // copy of the heading cell of column 1
  };
  for (const Case& c : {Case{perf(), 4, "Solar [kW-hrs]"}, Case{econ(), 1, "Maint & Ins [$]"},
                        Case{econ(), 0, "$   "}}) {
    SCOPED_TRACE(c.heading);
    c.window->showNormal();
    c.window->BringToFront();
    c.window->resize(400, 260);
    QApplication::processEvents();
    clickTab(c.window, c.tab);
    ResultsGrid* grid = c.window->grid();
    const int headingHeight = grid->rowHeight(0);
    const QImage before = topOfGrid(grid, headingHeight);

    // Down to the last row with the keyboard, one row at a time.
    grid->setFocus(Qt::MouseFocusReason);
    clickGridAt(grid, cellCentre(grid, 1, 1));
    const int lastRow = grid->model()->rowCount() - 1;
    for (int row = 2; row <= lastRow; ++row) QTest::keyClick(grid, Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(grid->currentIndex().row(), lastRow);
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    EXPECT_EQ(topOfGrid(grid, headingHeight), before);

    // Back up again: the current row is never hidden under the heading.
    for (int row = lastRow - 1; row >= 1; --row) {
      QTest::keyClick(grid, Qt::Key_Up);
      const QRect current = grid->visualRect(grid->currentIndex());
      if (current.top() < headingHeight || current.bottom() >= grid->viewport()->height()) {
        ADD_FAILURE() << "row " << row << " out of sight: " << current.top() << ".."
                      << current.bottom();
        break;
      }
    }
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);

    // The wheel turned over the heading scrolls the rows, not the heading.
    wheelAt(grid, QPoint(grid->columnViewportPosition(1) + 5, headingHeight / 2), -120);
    QApplication::processEvents();
    EXPECT_GT(grid->verticalScrollBar()->value(), 0);
    EXPECT_EQ(topOfGrid(grid, headingHeight), before);

    // The heading in sight is the one the mouse selects.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Home);  // back to column 0, still on the last row
    QApplication::processEvents();
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    ASSERT_EQ(grid->horizontalScrollBar()->value(), 0);
    clickGridAt(grid, QPoint(grid->columnViewportPosition(1) + 5, headingHeight / 2));
    frame->Copy1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(c.heading));
  }
}

}  // namespace
}  // namespace pvo::gui::testing
