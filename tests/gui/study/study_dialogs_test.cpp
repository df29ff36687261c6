// The Run/Plot menu's Parametric Plot and Monthly Plot as the running program opens them: the
// dialogs driven with real keys and clicks, the plots they add, the refusals they make.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>

#include "core/model/format.h"
#include "core/study/parametric_study.h"
#include "gui/app/dialog_test_support.h"
#include "gui/app/gui_fixture.h"
#include "gui/app/study_commands.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"
#include "gui/study/monthly_plot_dialog.h"
#include "gui/study/parametric_dialog.h"

namespace pvo::gui {
namespace {

using pvo::gui::testing::FrameTest;
using pvo::gui::testing::whenModal;

class StudyDialogsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    commands = connectStudyCommands(*frame);
    const input::InputWindow& rows = input(1)->rows();
    for (int r = 1; r <= rows.rowCount(); ++r) {
      if (rows.row(r).Label.rfind("Array slope", 0) == 0) slope = r;
    }
    ASSERT_NE(slope, 0);
  }

  TParametricDlg* parametric() { return commands->parametricDialog(); }
  TPlotMonthlyDlg* monthly() { return commands->monthlyPlotDialog(); }

  /// Selects the slope in the list and types `low` and `high` into the two edits, key by key,
  /// moving from one edit to the next with Tab; then presses Enter (the OK button).
  void typeRange(const QString& low, const QString& high) {
    TParametricDlg* d = parametric();
    for (int i = 0; i < d->ListBox1->count(); ++i) {
      if (d->ListBox1->item(i)->data(Qt::UserRole).toInt() == slope) d->ListBox1->setCurrentRow(i);
    }
    pvo::gui::testing::focusTo(d->Edit1);
    d->Edit1->selectAll();
    QTest::keyClicks(d->Edit1, low);
    QTest::keyClick(d->Edit1, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    EXPECT_EQ(next, d->Edit2);
    d->Edit2->selectAll();
    QTest::keyClicks(d->Edit2, high);
    QTest::keyClick(d->Edit2, Qt::Key_Return);
  }

  /// Clicks list item `index` of the monthly-plot dialog, with `keys` held.
  void clickItem(int index, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QListWidget* list = monthly()->ListBox1;
    const QRect r = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, r.center());
  }

  StudyCommands* commands = nullptr;
  int slope = 0;
};

TEST_F(StudyDialogsTest, ParametricPlotOfTheSlopeAddsAPlotAndRestoresTheSlope) {
  const auto before = state().Params.raw(1, 1, slope).bytes;
  const std::size_t plots = state().PlotList.size();
  bool shown = false;
  whenModal(parametric(), [&] {
    shown = true;
    EXPECT_EQ(parametric()->windowTitle(), "Plot");
    EXPECT_TRUE(parametric()->SFCB->isChecked());
    // The first item is the row after City.
    EXPECT_EQ(parametric()->ListBox1->currentRow(), 0);
    EXPECT_EQ(parametric()->ListBox1->count(), input(1)->rowCount() - 1);
    parametric()->EffCB->setChecked(true);
    typeRange("30", "48");
  });
  frame->ParametricPlot1->trigger();
  ASSERT_TRUE(shown);
  EXPECT_FALSE(parametric()->isVisible());

  ASSERT_EQ(state().PlotList.size(), plots + 1);
  const auto& curves = state().PlotList.back().Curves;
  ASSERT_EQ(curves.size(), 1u);
  const auto& x = curves[0].XYData[0];
  ASSERT_GE(x.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(x[i], 30 + 2.0 * static_cast<double>(i));
  EXPECT_EQ(curves[0].AxisName[1], "Efficiency [%]");
  EXPECT_EQ(state().Params.raw(1, 1, slope).bytes, before);
  // The row remembers the range, and the study's results are not the design's.
  EXPECT_EQ(input(1)->rows().row(slope).PlotLow, 30);
  EXPECT_EQ(input(1)->rows().row(slope).PlotHigh, 48);
  EXPECT_FALSE(state().ResultsValid);

  // Next time the slope is selected, the edits show its range in the row's format.
  whenModal(parametric(), [&] {
    TParametricDlg* d = parametric();
    for (int i = 0; i < d->ListBox1->count(); ++i) {
      if (d->ListBox1->item(i)->data(Qt::UserRole).toInt() == slope) d->ListBox1->setCurrentRow(i);
    }
    const auto& row = input(1)->rows().row(slope);
    EXPECT_EQ(d->Edit1->text().toStdString(), model::FormatNum(row.form, 30));
    EXPECT_EQ(d->Edit2->text().toStdString(), model::FormatNum(row.form, 48));
    d->CancelBtn->click();
  });
  frame->ParametricPlot1->trigger();
  EXPECT_EQ(state().PlotList.size(), plots + 1);
}

// The dialog proposed ranges unrelated to the design (cell temperature at NOCT 0.1 .. 0.5 °C,
// array area 0.10 .. 0.90 m²) and forgot the last range when the file was opened again. It
// proposes the optimiser's range around the design's value, and keeps each row's last range
// for the design while the program runs.
TEST_F(StudyDialogsTest, ParametricRangesAreProposedAroundTheDesignAndKeptAcrossReopening) {
  int noct = 0;
  int area = 0;
  const input::InputWindow& rows = input(1)->rows();
  for (int r = 1; r <= rows.rowCount(); ++r) {
    if (rows.row(r).Label.rfind("Cell temperature at NOCT", 0) == 0) noct = r;
    if (rows.row(r).Label.rfind("Array area", 0) == 0) area = r;
  }
  ASSERT_NE(noct, 0);
  ASSERT_NE(area, 0);
  const auto select = [this](int row) {
    TParametricDlg* d = parametric();
    for (int i = 0; i < d->ListBox1->count(); ++i) {
      if (d->ListBox1->item(i)->data(Qt::UserRole).toInt() == row) {
        d->ListBox1->scrollToItem(d->ListBox1->item(i));
        QTest::mouseClick(d->ListBox1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          d->ListBox1->visualItemRect(d->ListBox1->item(i)).center());
      }
    }
    EXPECT_EQ(d->selectedRow(), row);
  };
  const auto shows = [this](int row) {
    const input::InputRow& r = input(1)->rows().row(row);
    const study::StudyRange proposed = study::ProposedStudyRange(r);
    const double value = std::stod(r.Text);
    EXPECT_LE(proposed.low, value);
    EXPECT_GE(proposed.high, value);
    EXPECT_GT(proposed.high - proposed.low, 0.5 * value);  // around the value, not 0.1 .. 0.5
    EXPECT_EQ(parametric()->Edit1->text().toStdString(), model::FormatNum(r.form, proposed.low));
    EXPECT_EQ(parametric()->Edit2->text().toStdString(), model::FormatNum(r.form, proposed.high));
  };
  bool shown = false;
  whenModal(parametric(), [&] {
    shown = true;
    select(noct);
    shows(noct);
    select(area);
    shows(area);
    // A study over the area from 12 to 30.
    TParametricDlg* d = parametric();
    d->Edit1->setText(QStringLiteral("12"));
    d->Edit2->setText(QStringLiteral("30"));
    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
  });
  frame->ParametricPlot1->trigger();
  ASSERT_TRUE(shown);

  // The same file opened again: the area keeps its range, the other rows their proposal.
  files.answers = {frame->FileName};
  boxes.answers = {7};  // No: nothing to save
  frame->Open1Click();
  shown = false;
  whenModal(parametric(), [&] {
    shown = true;
    select(area);
    EXPECT_EQ(parametric()->Edit1->text(), QStringLiteral("12"));
    EXPECT_EQ(parametric()->Edit2->text(), QStringLiteral("30"));
    select(noct);
    shows(noct);
    parametric()->CancelBtn->click();
  });
  frame->ParametricPlot1->trigger();
  ASSERT_TRUE(shown);
}

TEST_F(StudyDialogsTest, AStudyLeavesTheDesignsResultsAsTheyWereAndCancelTouchesNothing) {
  // Fault pinned: after a study, and after Cancel, both results windows were hidden, their
  // Windows items greyed and Monthly Plot disabled until the next Calculate.
  frame->Calculate1Click();
  ASSERT_TRUE(state().ResultsValid);
  const double yearSolar = state().PerfResults[13][0].Solar;
  const double yearBuy = state().PerfResults[13][0].Buy;
  const auto economics = state().EconResults.LifeCycleSavings;
  frame->econForm()->Hide();  // what the user closed stays closed
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    whenModal(parametric(), [&] {
      if (ok)
        typeRange("30", "48");
      else
        parametric()->CancelBtn->click();
    });
    frame->ParametricPlot1->trigger();
    EXPECT_TRUE(state().ResultsValid);
    EXPECT_EQ(state().PerfResults[13][0].Solar, yearSolar);
    EXPECT_EQ(state().PerfResults[13][0].Buy, yearBuy);
    EXPECT_EQ(state().EconResults.LifeCycleSavings, economics);
    EXPECT_TRUE(frame->resultsForm()->isVisible());
    EXPECT_FALSE(frame->econForm()->isVisible());
    emit frame->RunPlot1->aboutToShow();
    EXPECT_TRUE(frame->MonthlyPlot1->isEnabled());
  }
}

TEST_F(StudyDialogsTest, ParametricRefusals) {
  struct Case {
    const char *low, *high;
    bool message;      // the row's rule explains the refusal
    bool onHighField;  // the refused field is Edit2
  };
  // Every refusal says what is allowed (a beep alone shows nothing on a machine without sound).
  for (const Case c :
       {Case{"40", "40", true, true}, Case{"48", "30", true, true}, Case{"4o", "48", true, false},
        Case{"-10", "48", true, false}, Case{"10", "200", true, true}}) {
    SCOPED_TRACE(std::string(c.low) + " " + c.high);
    const std::size_t plots = state().PlotList.size();
    const std::size_t messages = boxes.requests.size();
    const int beeps = parametric()->beepCount();
    whenModal(parametric(), [&] {
      typeRange(c.low, c.high);
      TParametricDlg* d = parametric();
      EXPECT_TRUE(d->isVisible());
      QLineEdit* refused = c.onHighField ? d->Edit2 : d->Edit1;
      EXPECT_EQ(QApplication::focusWidget(), refused);
      EXPECT_EQ(refused->selectedText(), refused->text());
      if (c.message) {
        ASSERT_EQ(boxes.requests.size(), messages + 1);
        const QString text = boxes.requests.back().text;
        EXPECT_TRUE(text.startsWith("This parameter must be") ||
                    text == "The low value must be less than the high value." ||
                    text == "Illegal characters have been entered.")
            << text.toStdString();
        EXPECT_TRUE(boxes.requests.back().beep || d->beepCount() == beeps + 1);
      } else {
        EXPECT_EQ(boxes.requests.size(), messages);
        EXPECT_EQ(d->beepCount(), beeps + 1);
      }
      d->CancelBtn->click();
    });
    frame->ParametricPlot1->trigger();
    EXPECT_EQ(state().PlotList.size(), plots);
  }
}

TEST_F(StudyDialogsTest, MonthlyPlotOfTwoQuantitiesMakesTwoCurves) {
  frame->Calculate1->trigger();
  ASSERT_TRUE(state().ResultsValid);
  const std::size_t plots = state().PlotList.size();
  whenModal(monthly(), [&] {
    TPlotMonthlyDlg* d = monthly();
    QApplication::setActiveWindow(d);
    EXPECT_EQ(d->windowTitle(), "Plot Monthly Information");
    EXPECT_EQ(d->ListBox1->count(), 6);
    EXPECT_FALSE(d->OKBtn->isEnabled());
    clickItem(4);  // Sell
    clickItem(5);  // Buy
    EXPECT_TRUE(d->OKBtn->isEnabled());
    EXPECT_FALSE(d->MinXV->text().isEmpty());
    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
  });
  frame->MonthlyPlot1->trigger();
  ASSERT_EQ(state().PlotList.size(), plots + 1);
  const auto& curves = state().PlotList.back().Curves;
  ASSERT_EQ(curves.size(), 2u);
  // The name and its unit one blank apart (the heading's padding made two).
  EXPECT_EQ(curves[0].AxisName[1], "Sell [kW-hrs]");
  EXPECT_EQ(curves[1].AxisName[1], "Buy [kW-hrs]");
  EXPECT_EQ(curves[1].MinV[1], curves[0].MinV[1]);
  EXPECT_EQ(curves[1].MaxV[1], curves[0].MaxV[1]);
  EXPECT_EQ(curves[1].XYData[1][6], state().PerfResults[7][0].Buy);
}

TEST_F(StudyDialogsTest, MonthlyPlotLogAxisWithAZeroMonthNamesTheMonth) {
  frame->Calculate1->trigger();
  state().PerfResults[7][0].Buy = 0;  // nothing bought in July
  const std::size_t plots = state().PlotList.size();
  const std::size_t messages = boxes.requests.size();
  whenModal(monthly(), [&] {
    TPlotMonthlyDlg* d = monthly();
    QApplication::setActiveWindow(d);
    QTest::mouseClick(d->LogX, Qt::LeftButton);
    EXPECT_TRUE(d->IntervalVX->isHidden());
    clickItem(5);  // Buy
    d->MinXV->setFocus();
    d->MinXV->selectAll();
    QTest::keyClicks(d->MinXV, "1");
    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(boxes.requests.size(), messages + 1);
    EXPECT_EQ(boxes.requests.back().text, "Log of zero or negative number in point 7");

    // A minimum of 0 on a log axis is refused on its field, with a message that says what it
    // accepts (a beep alone showed nothing on a machine without sound).
    d->MinXV->selectAll();
    QTest::keyClicks(d->MinXV, "0");
    const int beeps = d->beepCount();
    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    EXPECT_EQ(d->beepCount(), beeps + 1);
    EXPECT_EQ(QApplication::focusWidget(), d->MinXV);
    EXPECT_EQ(d->MinXV->selectedText(), "0");
    ASSERT_EQ(boxes.requests.size(), messages + 2);
    EXPECT_EQ(boxes.requests.back().text,
              "On a logarithmic scale the minimum must be greater than 0.");
    EXPECT_TRUE(boxes.requests.back().beep);
    QTest::mouseClick(d->LinearX, Qt::LeftButton);
    d->CancelBtn->click();
  });
  frame->MonthlyPlot1->trigger();
  EXPECT_EQ(state().PlotList.size(), plots);
}

TEST_F(StudyDialogsTest, MonthlyPlotFormatAndTypedRangeAreKept) {
  frame->Calculate1->trigger();
  whenModal(monthly(), [&] {
    TPlotMonthlyDlg* d = monthly();
    QApplication::setActiveWindow(d);
    clickItem(2);  // Load
    // Log and back to Linear gives back the format chosen before.
    d->XStyle->setCurrentIndex(0);
    d->XDigits->setCurrentIndex(3);
    QTest::mouseClick(d->LogX, Qt::LeftButton);
    EXPECT_EQ(d->XStyle->currentText(), "F");
    EXPECT_EQ(d->XDigits->currentText(), "0");
    EXPECT_TRUE(d->IntervalX->isHidden());
    QTest::mouseClick(d->LinearX, Qt::LeftButton);
    EXPECT_EQ(d->XStyle->currentText(), "E");
    EXPECT_EQ(d->XDigits->currentText(), "3");
    EXPECT_FALSE(d->IntervalVX->isHidden());

    // A click with Ctrl held keeps the range typed; a plain click proposes a new one.
    d->MinXV->setFocus();
    d->MinXV->selectAll();
    QTest::keyClicks(d->MinXV, "123");
    clickItem(0, Qt::ControlModifier);  // Solar as well
    EXPECT_EQ(d->MinXV->text(), "123");
    clickItem(0);  // Solar off again
    EXPECT_NE(d->MinXV->text(), "123");
    d->CancelBtn->click();
  });
  frame->MonthlyPlot1->trigger();
}

}  // namespace
}  // namespace pvo::gui
