// Run/Plot > Optimize... as the running program opens it: the rows ticked with the mouse, the
// search run, its plots added, the results dialog and Apply; the refusals the dialog makes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <string>

#include "core/model/plot_records.h"
#include "core/study/optimizer.h"
#include "gui/app/dialog_test_support.h"
#include "gui/app/gui_fixture.h"
#include "gui/app/study_commands.h"
#include "gui/study/optimize_dialog.h"

namespace pvo::gui {
namespace {

using pvo::gui::testing::FrameTest;
using pvo::gui::testing::whenModal;

class OptimizeDialogTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    commands = connectStudyCommands(*frame);
    const input::InputWindow& rows = input(1)->rows();
    for (int r = 1; r <= rows.rowCount(); ++r) {
      if (rows.row(r).Label.rfind("Array slope", 0) == 0) slope = r;
      if (rows.row(r).Label.rfind("Array azimuth", 0) == 0) azimuth = r;
    }
    ASSERT_NE(slope, 0);
    ASSERT_NE(azimuth, 0);
  }

  TOptimizeDlg* dialog() { return commands->optimizeDialog(); }

  /// Ticks row r's box with a mouse click and types its range into the two cells.
  void vary(int r, const QString& low, const QString& high) {
    QTableWidget* grid = dialog()->RowsGrid;
    const int line = dialog()->lineOfRow(r);
    ASSERT_GE(line, 0);
    QTableWidgetItem* label = grid->item(line, 0);
    grid->scrollToItem(label);
    // The tick box sits at the left of the cell.
    const QRect cell = grid->visualItemRect(label);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.left() + cell.height() / 2, cell.center().y()));
    EXPECT_EQ(label->checkState(), Qt::Checked);
    grid->item(line, 1)->setText(low);
    grid->item(line, 2)->setText(high);
  }

  /// Answers the results dialog, once it shows, with `button` (Apply or Close), keeping its text.
  void whenResults(bool apply) {
    auto* timer = new QTimer(frame.get());
    QObject::connect(timer, &QTimer::timeout, [this, timer, apply] {
      auto* d = qobject_cast<TOptimizeResultsDlg*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      timer->stop();
      timer->deleteLater();
      resultsText = d->Summary->text();
      (apply ? d->ApplyBtn : d->CloseBtn)->click();
    });
    timer->start(10);
  }

  /// The search of the dialog's request run in this process on the state.
  study::OptimizeOutcome inProcess(const study::OptimizeRequest& request) {
    return study::RunOptimizer(state(), input(1)->rows(), request);
  }

  StudyCommands* commands = nullptr;
  int slope = 0;
  int azimuth = 0;
  QString resultsText;
};

TEST_F(OptimizeDialogTest, ProposesRangesAroundTheDesignAndKeepsWhatTheUserLeftForTheSession) {
  QTableWidget* grid = dialog()->RowsGrid;
  const auto cell = [&](int r, int column) {
    return grid->item(dialog()->lineOfRow(r), column)->text();
  };
  // First opening: the slope over every angle up to vertical, the azimuth over every direction.
  whenModal(dialog(), [&] {
    EXPECT_EQ(cell(slope, 1).toDouble(), 0);
    EXPECT_EQ(cell(slope, 2).toDouble(), 90);
    EXPECT_EQ(cell(azimuth, 1).toDouble(), -180);
    EXPECT_EQ(cell(azimuth, 2).toDouble(), 180);
    vary(slope, QStringLiteral("20"), QStringLiteral("50"));
    dialog()->ResultBox->setCurrentIndex(2);
    dialog()->MinimizeRB->setChecked(true);
    dialog()->CancelBtn->click();
  });
  frame->Optimize1->trigger();
  QApplication::processEvents();

  // Opened again: the tick, the typed range and the result as they were left.
  whenModal(dialog(), [&] {
    EXPECT_EQ(grid->item(dialog()->lineOfRow(slope), 0)->checkState(), Qt::Checked);
    EXPECT_EQ(cell(slope, 1), QStringLiteral("20"));
    EXPECT_EQ(cell(slope, 2), QStringLiteral("50"));
    EXPECT_EQ(grid->item(dialog()->lineOfRow(azimuth), 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog()->ResultBox->currentIndex(), 2);
    EXPECT_TRUE(dialog()->MinimizeRB->isChecked());
    dialog()->CancelBtn->click();
  });
  frame->Optimize1->trigger();
  QApplication::processEvents();
}

// Escape in a range cell abandons what was typed there; the dialog stays.
TEST_F(OptimizeDialogTest, EscapeInARangeCellAbandonsTheTypedText) {
  QTableWidget* grid = dialog()->RowsGrid;
  whenModal(dialog(), [&] {
    const int line = dialog()->lineOfRow(slope);
    const QString before = grid->item(line, 1)->text();
    grid->scrollToItem(grid->item(line, 1));
    const QPoint at = grid->visualItemRect(grid->item(line, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid) << "the double click opens the cell's editor";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "33");
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(grid->item(line, 1)->text(), before);
    dialog()->CancelBtn->click();
  });
  frame->Optimize1->trigger();
  QApplication::processEvents();
}

TEST_F(OptimizeDialogTest, ApplyStoresTheBestValuesAndEachRowGetsAPlot) {
  ASSERT_NE(frame->Optimize1, nullptr);
  EXPECT_EQ(frame->Optimize1->text(), "&Optimize...");
  EXPECT_TRUE(frame->RunPlot1->actions().contains(frame->Optimize1));
  const std::size_t plots = state().PlotList.size();
  study::OptimizeRequest request;
  request.rows = {{slope, 10, 60}, {azimuth, 0, 90}};
  request.result = study::OptimizeResult::Solar;
  const study::OptimizeOutcome expected = inProcess(request);

  bool shown = false;
  whenModal(dialog(), [&] {
    shown = true;
    EXPECT_EQ(dialog()->windowTitle(), "Optimize");
    EXPECT_TRUE(dialog()->MaximizeRB->isChecked());
    EXPECT_EQ(dialog()->RowsGrid->rowCount(), input(1)->rowCount() - 1);
    vary(slope, "10", "60");
    vary(azimuth, "0", "90");
    dialog()->ResultBox->setCurrentIndex(static_cast<int>(study::OptimizeResult::Solar));
    whenResults(true);
    QTest::mouseClick(dialog()->OKBtn, Qt::LeftButton);
  });
  frame->Optimize1->trigger();
  ASSERT_TRUE(shown);
  EXPECT_FALSE(dialog()->isVisible());

  EXPECT_TRUE(resultsText.startsWith("Array slope: ")) << resultsText.toStdString();
  EXPECT_TRUE(resultsText.contains(" kW-hrs (the design: ")) << resultsText.toStdString();
  EXPECT_TRUE(resultsText.contains("Change from the design: +")) << resultsText.toStdString();
  EXPECT_EQ(state().Params.get(1, 1, slope), expected.best[0].value);
  EXPECT_EQ(state().Params.get(1, 1, azimuth), expected.best[1].value);
  EXPECT_TRUE(state().Modified);
  EXPECT_FALSE(state().ResultsValid);
  // The rows remember the ranges; the field shows the stored value.
  EXPECT_EQ(input(1)->rows().row(slope).PlotLow, 10);
  EXPECT_EQ(input(1)->rows().row(azimuth).PlotHigh, 90);
  ASSERT_EQ(state().PlotList.size(), plots + 2);
  EXPECT_EQ(state().PlotList[plots].Curves[0].AxisName[plot::kX], "Array slope [degrees]");
  EXPECT_EQ(state().PlotList[plots].Curves[0].AxisName[plot::kY], "Solar Energy [kW-hrs]");
}

TEST_F(OptimizeDialogTest, CloseKeepsTheStoredValuesBitForBit) {
  const auto slopeBefore = state().Params.raw(1, 1, slope);
  const auto azimuthBefore = state().Params.raw(1, 1, azimuth);
  whenModal(dialog(), [&] {
    vary(slope, "10", "60");
    dialog()->MinimizeRB->setChecked(true);
    whenResults(false);
    QTest::mouseClick(dialog()->OKBtn, Qt::LeftButton);
  });
  frame->Optimize1->trigger();
  EXPECT_FALSE(resultsText.isEmpty());
  EXPECT_EQ(state().Params.raw(1, 1, slope), slopeBefore);
  EXPECT_EQ(state().Params.raw(1, 1, azimuth), azimuthBefore);
}

TEST_F(OptimizeDialogTest, RefusalsKeepTheDialogOpen) {
  const std::size_t plots = state().PlotList.size();
  whenModal(dialog(), [&] {
    // Nothing ticked: a beep and a message (a beep alone shows nothing without sound).
    const int beeps = dialog()->beepCount();
    const std::size_t messages = boxes.requests.size();
    QTest::mouseClick(dialog()->OKBtn, Qt::LeftButton);
    EXPECT_EQ(dialog()->beepCount(), beeps + 1);
    ASSERT_EQ(boxes.requests.size(), messages + 1);
    EXPECT_EQ(boxes.requests.back().text, "Tick at least one row to vary.");
    EXPECT_TRUE(dialog()->isVisible());
    // A text that is no number: a beep, the message, the cell current.
    vary(slope, "1O", "60");
    QTest::mouseClick(dialog()->OKBtn, Qt::LeftButton);
    EXPECT_EQ(dialog()->beepCount(), beeps + 2);
    ASSERT_EQ(boxes.requests.size(), messages + 2);
    EXPECT_EQ(boxes.requests.back().text, "Illegal characters have been entered.");
    EXPECT_EQ(dialog()->RowsGrid->currentColumn(), 1);
    // low >= high, and a value the row's rule refuses: the message, the dialog open.
    const int line = dialog()->lineOfRow(slope);
    dialog()->RowsGrid->item(line, 1)->setText("60");
    QTest::mouseClick(dialog()->OKBtn, Qt::LeftButton);
    dialog()->RowsGrid->item(line, 1)->setText("-5");
    QTest::mouseClick(dialog()->OKBtn, Qt::LeftButton);
    EXPECT_TRUE(dialog()->isVisible());
    dialog()->CancelBtn->click();
  });
  frame->Optimize1->trigger();
  ASSERT_GE(boxes.requests.size(), 2u);
  EXPECT_TRUE(boxes.requests[boxes.requests.size() - 2].text.contains("less than the high value"));
  EXPECT_TRUE(boxes.requests.back().text.contains(">= 0"));
  EXPECT_EQ(state().PlotList.size(), plots);
}

}  // namespace
}  // namespace pvo::gui
