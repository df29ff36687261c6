// The monthly-values dialog driven through its boxes and buttons.
#include "gui/input/monthly_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/model/state.h"
#include "gui/app/dialog_test_support.h"

namespace pvo::gui {
namespace {

using input::MonthlyField;
using namespace pvo::gui::testing;

class MonthlyDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    state.WType[1] = 1;
    state.WType[2] = 1;
    dialog.SetCaption = QStringLiteral("Array efficiency   ");
    dialog.SetUnits = QStringLiteral("[%]");
  }
  MonthlyField plainField(int item, double value, const char* text) {
    state.Params.set(1, 1, item, value);
    return MonthlyField{1, item, 8, 2, false, 0, text};
  }
  /// Opens the dialog on `field` as the input window does (activation without the modal loop).
  bool open(const MonthlyField& field) {
    dialog.CurrentEdit = field;
    const bool opened = dialog.FormActivate();
    if (opened) dialog.show();
    return opened;
  }

  model::ProgramState state;
  TMonthlyDlg dialog{state};
};

TEST_F(MonthlyDialog, FieldMadeMonthlyAndBackToConstantWithSlotReuse) {
  MonthlyField first = plainField(3, 2.5, "2.50");
  ASSERT_TRUE(open(first));
  EXPECT_EQ(dialog.windowTitle(), "Array efficiency");
  EXPECT_EQ(dialog.unitLabel()->text(), "[%]");
  EXPECT_EQ(dialog.N, 12);
  EXPECT_EQ(dialog.theLabel(1)->text(), "Jan");
  EXPECT_EQ(dialog.theLabel(12)->text(), "Dec");
  EXPECT_FALSE(dialog.theEdit(12)->isHidden());
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(dialog.theEdit(i)->text(), "2.50") << i;
  dialog.theEdit(6)->setText(QStringLiteral("3.75"));
  dialog.okButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.outcome(), TMonthlyDlg::Outcome::Monthly);
  first = *dialog.CurrentEdit;
  EXPECT_EQ(first.Text, "Monthly");
  EXPECT_EQ(first.EXNo, 1);
  EXPECT_EQ(state.Params.get(1, 1, 3), -991);
  EXPECT_EQ((*state.MonthData[1])[0].toDouble(), 1103);
  EXPECT_EQ((*state.MonthData[1])[6].toDouble(), 3.75);

  MonthlyField second = plainField(4, 1, "1.00");
  ASSERT_TRUE(open(second));
  dialog.okButton()->click();
  second = *dialog.CurrentEdit;
  EXPECT_EQ(second.EXNo, 2);

  // Reopened, the first field shows its months; Constant with 3 in January frees slot 1.
  ASSERT_TRUE(open(first));
  EXPECT_EQ(dialog.theEdit(6)->text(), "3.75");
  dialog.theEdit(1)->setText(QStringLiteral("3"));
  dialog.constantButton()->click();
  EXPECT_EQ(dialog.outcome(), TMonthlyDlg::Outcome::Constant);
  first = *dialog.CurrentEdit;
  EXPECT_EQ(first.Text, "3");
  EXPECT_EQ(first.EXNo, 0);
  EXPECT_EQ(state.Params.get(1, 1, 3), 3);
  EXPECT_EQ((*state.MonthData[1])[0].toDouble(), -1);

  MonthlyField third = plainField(5, 7, "7.00");
  ASSERT_TRUE(open(third));
  dialog.okButton()->click();
  EXPECT_EQ(dialog.CurrentEdit->EXNo, 1);
  EXPECT_EQ(state.Params.get(1, 1, 5), -991);
}

TEST_F(MonthlyDialog, ScheduleRowShowsTenYears) {
  state.Params.set(2, 1, 29, 0);
  MonthlyField field{2, 29, input::kScheduleTestType, 1, false, 0, "0.0"};
  ASSERT_TRUE(open(field));
  EXPECT_EQ(dialog.N, 10);
  EXPECT_EQ(dialog.theLabel(1)->text(), "Year 1");
  EXPECT_EQ(dialog.theLabel(10)->text(), "Year 10");
  EXPECT_TRUE(dialog.theEdit(11)->isHidden());
  EXPECT_TRUE(dialog.theLabel(12)->isHidden());
  dialog.theEdit(1)->setText(QStringLiteral("20"));
  dialog.okButton()->click();
  EXPECT_EQ(dialog.CurrentEdit->Text, "Schedule");
  EXPECT_EQ(state.Params.get(2, 1, 29), -1008);
  EXPECT_EQ(state.Schedules[2][1].toDouble(), 20);

  // A month field afterwards shows all twelve rows again.
  MonthlyField month = plainField(3, 1, "1.00");
  ASSERT_TRUE(open(month));
  EXPECT_FALSE(dialog.theEdit(12)->isHidden());
  EXPECT_EQ(dialog.theLabel(1)->text(), "Jan");
}

TEST_F(MonthlyDialog, LettersInABoxKeepTheDialogOpenOnThatBox) {
  MessageRecorder recorder;
  MonthlyField field = plainField(3, 2.5, "2.50");
  ASSERT_TRUE(open(field));
  dialog.theEdit(4)->setText(QStringLiteral("four"));
  dialog.okButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  // Said, not only beeped: a machine without sound shows nothing else.
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].text, "Illegal characters have been entered.");
  EXPECT_EQ(dialog.focusWidget(), dialog.theEdit(4));
  EXPECT_EQ(dialog.theEdit(4)->selectedText(), "four");
  EXPECT_EQ(state.Params.get(1, 1, 3), 2.5);

  dialog.theEdit(1)->setText(QStringLiteral("x"));
  dialog.constantButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.focusWidget(), dialog.theEdit(1));
  dialog.cancelButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.outcome(), TMonthlyDlg::Outcome::Cancelled);
}

TEST_F(MonthlyDialog, ModalRunWithCancelLeavesThePlainFieldPlain) {
  MonthlyField field = plainField(3, 2.5, "2.50");
  whenModal(&dialog, [this] { dialog.cancelButton()->click(); });
  EXPECT_EQ(dialog.run(field), TMonthlyDlg::Outcome::Cancelled);
  EXPECT_EQ(field.EXNo, 0);
  EXPECT_EQ(field.Text, "2.50");
  EXPECT_EQ(state.Params.get(1, 1, 3), 2.5);

  whenModal(&dialog, [this] { dialog.okButton()->click(); });
  EXPECT_EQ(dialog.run(field), TMonthlyDlg::Outcome::Monthly);
  EXPECT_EQ(field.Text, "Monthly");
  EXPECT_EQ(field.EXNo, 1) << "the slot left free by Cancel is taken";
}

TEST_F(MonthlyDialog, NoFreeSlotIsToldAndTheDialogDoesNotOpen) {
  for (int k = 1; k <= 18; ++k) {
    state.MonthData[static_cast<std::size_t>(k)].emplace();
    (*state.MonthData[static_cast<std::size_t>(k)])[0] = model::Real48::fromDouble(2100 + k);
  }
  MessageRecorder recorder;
  MonthlyField field = plainField(3, 2.5, "2.50");
  EXPECT_EQ(dialog.run(field), TMonthlyDlg::Outcome::Cancelled);
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].caption, "Error");
  EXPECT_TRUE(recorder.messages[0].text.contains("constant"));
  EXPECT_EQ(field.Text, "2.50");
  EXPECT_EQ(state.Params.get(1, 1, 3), 2.5);
}

}  // namespace
}  // namespace pvo::gui
