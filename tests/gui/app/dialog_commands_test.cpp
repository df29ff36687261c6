// The dialogs as the running program opens them: from the menus, from clicks on the City row
// and on "Monthly" / "Schedule" fields, and from the recent-file items of the File menu.
#include "gui/app/dialog_commands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <filesystem>

#include "gui/app/dialog_test_support.h"
#include "gui/app/gui_fixture.h"
#include "gui/input/monthly_dialog.h"
#include "gui/results/results_form.h"
#include "gui/weather/select_wea_dialog.h"

namespace pvo::gui {
namespace {

using pvo::gui::testing::FrameTest;
using pvo::gui::testing::whenModal;

class DialogCommandsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    std::filesystem::copy_file(std::string(PVORVANO_BIN_DIR) + "/USA.WEA",
                               dir.path().toStdString() + "/USA.WEA");
    commands = connectDialogCommands(*frame);
  }
  /// The File menu's recent-file captions, newest first.
  QStringList recentCaptions() {
    QStringList captions;
    // The recent-file items carry their position in the list; the File menu's own items
    // carry none.
    for (QAction* item : frame->File1->actions())
      if (item->data().isValid()) captions << item->text();
    return captions;
  }
  /// The recent-file item at `index` (0: the newest).
  QAction* recentItem(int index) {
    int seen = 0;
    for (QAction* item : frame->File1->actions())
      if (item->data().isValid() && seen++ == index) return item;
    ADD_FAILURE() << "no recent-file item " << index;
    return frame->Open1;
  }
  DialogCommands* commands = nullptr;
};

TEST_F(DialogCommandsTest, FieldMadeMonthlyFromTheEditMenuAndBackByAClick) {
  TMyEdit* efficiency = field(1, 3);  // reference efficiency, 0.12
  efficiency->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(frame->FocusedEdit, efficiency);
  state().Modified = false;
  state().ResultsValid = true;

  TMonthlyDlg* dialog = commands->monthlyDialog();
  whenModal(dialog, [dialog] {
    EXPECT_EQ(dialog->theEdit(1)->text(), "0.120");
    dialog->theEdit(7)->setText(QStringLiteral("0.11"));
    dialog->okButton()->click();
  });
  frame->Monthly1->trigger();
  EXPECT_EQ(efficiency->text(), "Monthly");
  EXPECT_EQ(stored(1, 3), -991);
  EXPECT_EQ((*state().MonthData[1])[7].toDouble(), model::roundToReal48(0.11));
  EXPECT_TRUE(state().Modified);
  EXPECT_FALSE(state().ResultsValid);

  // A click on the field showing "Monthly" reopens it; Constant turns it back.
  whenModal(dialog, [dialog] {
    EXPECT_EQ(dialog->theEdit(7)->text(), "0.110");
    dialog->theEdit(1)->setText(QStringLiteral("0.13"));
    dialog->constantButton()->click();
  });
  emit input(1)->monthlyFieldClicked(input(1), 3);
  EXPECT_EQ(efficiency->text(), "0.13");
  EXPECT_EQ(stored(1, 3), model::roundToReal48(0.13));
  EXPECT_LE((*state().MonthData[1])[0].toDouble(), 0);
  EXPECT_FALSE(input(1)->rows().row(3).IsMonthly);
}

TEST_F(DialogCommandsTest, ScheduleFieldOpensTenYears) {
  const int row = 20;  // the commercial depreciation schedule
  ASSERT_EQ(field(2, row)->text(), "Schedule");
  TMonthlyDlg* dialog = commands->monthlyDialog();
  whenModal(dialog, [dialog] {
    EXPECT_EQ(dialog->N, 10);
    EXPECT_EQ(dialog->theLabel(10)->text(), "Year 10");
    EXPECT_EQ(dialog->theEdit(3)->text().toDouble(), 10);
    dialog->theEdit(3)->setText(QStringLiteral("25"));
    dialog->okButton()->click();
  });
  emit input(2)->monthlyFieldClicked(input(2), row);
  EXPECT_EQ(field(2, row)->text(), "Schedule");
  EXPECT_EQ(state().Schedules[2][3].toDouble(), 25);
}

TEST_F(DialogCommandsTest, ShippedScheduleOpenedAndClosedWithOkStaysAsItWas) {
  // Regression: the shipped depreciation schedule 20, 32, 19.2, 11.52, 11.52, 5.76 was shown
  // without decimals; OK without typing stored 20, 32, 19, 12, 12, 6 (101 %) and set Modified.
  // The boxes show the decimals the values need now, and OK still keeps them bit for bit.
  frame->SetupWindows(QString::fromUtf8(PVORVANO_BIN_DIR) + QStringLiteral("/Defaults.PVO"));
  frame->Calculate1Click();
  ASSERT_TRUE(state().ResultsValid);
  ASSERT_FALSE(state().Modified);
  const int row = 20;
  ASSERT_EQ(field(2, row)->text(), "Schedule");
  const model::MonthArray before = state().Schedules[2];
  ASSERT_EQ(before[3].toDouble(), model::roundToReal48(19.2));

  TMonthlyDlg* dialog = commands->monthlyDialog();
  whenModal(dialog, [dialog] {
    EXPECT_EQ(dialog->theEdit(3)->text(), "19.2");
    EXPECT_EQ(dialog->theEdit(4)->text(), "11.52");
    dialog->okButton()->click();
  });
  emit input(2)->monthlyFieldClicked(input(2), row);
  EXPECT_EQ(state().Schedules[2], before);
  EXPECT_FALSE(state().Modified);
  EXPECT_TRUE(state().ResultsValid);
  EXPECT_FALSE(frame->resultsForm()->isHidden());
}

TEST_F(DialogCommandsTest, MonthlyValueOutsideTheRowsRuleIsExplainedAndRefused) {
  // Regression: a December slope of 999 was accepted while the slope field refuses it.
  testing::MessageRecorder messages;
  const int slope = 10;
  field(1, slope)->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  TMonthlyDlg* dialog = commands->monthlyDialog();
  bool stayedOpen = false;
  whenModal(dialog, [dialog, &stayedOpen] {
    dialog->theEdit(12)->setText(QStringLiteral("999"));
    dialog->okButton()->click();
    stayedOpen = dialog->isVisible();
    EXPECT_EQ(dialog->focusWidget(), dialog->theEdit(12));
    EXPECT_EQ(dialog->theEdit(12)->selectedText(), "999");
    dialog->cancelButton()->click();
  });
  frame->Monthly1->trigger();
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "This parameter must be >= 0 and <= 180");
  EXPECT_EQ(stored(1, slope), 35);
  EXPECT_EQ(field(1, slope)->text(), "35");
  EXPECT_FALSE(state().Modified);
}

TEST_F(DialogCommandsTest, LoadEditorFromTheLoadMenu) {
  TLoadForm* load = commands->loadForm();
  whenModal(load, [load] {
    load->tabs()->setCurrentIndex(0);
    testing::focusTo(load->EditBox(12));
    load->EditBox(12)->setText(QStringLiteral("250"));
    testing::focusTo(load->okButton());
    load->okButton()->click();
  });
  frame->ChangeViewLoad1->trigger();
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(state().Load[m][12], 250) << m;
  EXPECT_EQ(state().Load[3][1], 0) << "OK on Chg. All copies the whole profile";
}

TEST_F(DialogCommandsTest, LoadFilesFromTheLoadMenu) {
  const QString file = dir.path() + QStringLiteral("/office.ELD");
  std::vector<QString> titles;
  commands->setChooseFile([&](const FileDialogRequest& r) {
    titles.push_back(r.title);
    return file;
  });
  state().Load[5][5] = 1234.5;
  frame->SaveLoadFile1->trigger();
  ASSERT_TRUE(QFile::exists(file));
  state().Load[5][5] = 0;
  frame->OpenLoadFile1->trigger();
  EXPECT_EQ(state().Load[5][5], 1234.5);
  EXPECT_EQ(titles, (std::vector<QString>{"Save Load Information", "Open Load File"}));

  // A file that cannot be opened is reported; the load stays.
  QFile::remove(file);
  frame->OpenLoadFile1->trigger();
  ASSERT_FALSE(boxes.requests.empty());
  EXPECT_EQ(boxes.requests.back().caption, "Error");
  EXPECT_TRUE(boxes.requests.back().text.contains(QStringLiteral("office.ELD")));
  EXPECT_EQ(state().Load[5][5], 1234.5);
}

TEST_F(DialogCommandsTest, CityRowClickChoosesTheLocation) {
  TSelectWEADialog* dialog = commands->selectWEADialog();
  QString chosen;
  whenModal(dialog, [&] {
    EXPECT_EQ(dialog->fileList()->currentItem()->text(), "USA.WEA");
    ASSERT_GE(dialog->locationList()->count(), 2);
    const int other = dialog->locationList()->currentRow() == 0 ? 1 : 0;
    dialog->locationList()->setCurrentRow(other);
    chosen = dialog->locationList()->item(other)->text();
    dialog->okButton()->click();
  });
  emit input(1)->locationFieldClicked(input(1));
  EXPECT_EQ(field(1, 1)->text(), chosen);
  EXPECT_EQ(QString::fromStdString(state().LocationName), chosen);

  // Cancel from the Weather menu leaves it.
  whenModal(dialog, [&] {
    dialog->locationList()->setCurrentRow(0);
    dialog->cancelButton()->click();
  });
  frame->SelectDataLocation1->trigger();
  EXPECT_EQ(field(1, 1)->text(), chosen);
}

TEST_F(DialogCommandsTest, RecentFilesTrimCaseAndMissingFiles) {
  for (int i = 1; i <= 10; ++i) frame->RecordFileName(QStringLiteral("/p/file%1.PVO").arg(i));
  QStringList captions = recentCaptions();
  ASSERT_EQ(captions.size(), 9);
  EXPECT_EQ(captions.front(), "1. /p/file10.PVO");
  EXPECT_EQ(captions.back(), "9. /p/file2.PVO");

  frame->RecordFileName(QStringLiteral("/P/FILE5.pvo"));
  captions = recentCaptions();
  EXPECT_EQ(captions.size(), 9);
  EXPECT_EQ(captions.front(), "1. /P/FILE5.pvo");
  EXPECT_EQ(captions.count(QStringLiteral("/p/file5.PVO")), 0);

  // The newest entry's file does not exist: message, entry gone, the rest renumbered.
  const QString before = frame->FileName;
  recentItem(0)->trigger();
  ASSERT_FALSE(boxes.requests.empty());
  EXPECT_EQ(boxes.requests.back().text, "/P/FILE5.pvo no longer exists.");
  EXPECT_EQ(boxes.requests.back().caption, "Error");
  captions = recentCaptions();
  EXPECT_EQ(captions.size(), 8);
  EXPECT_EQ(captions.front(), "1. /p/file10.PVO");
  EXPECT_EQ(frame->FileName, before);
}

TEST_F(DialogCommandsTest, MissingRecentFileIsNamedOnOneLine) {
  // A line of the list file may hold a carriage return and a terminal sequence; the menu item
  // and the message once showed them as they were.
  frame->FileNameList = {"/p/a\rb\x1B[2J.PVO"};
  frame->FixFileNameList();
  EXPECT_EQ(recentCaptions(), QStringList{"1. /p/a\\x0Db\\x1B[2J.PVO"});
  recentItem(0)->trigger();
  ASSERT_FALSE(boxes.requests.empty());
  EXPECT_EQ(boxes.requests.back().text, "/p/a\\x0Db\\x1B[2J.PVO no longer exists.");
  EXPECT_TRUE(frame->FileNameList.empty());
}

TEST_F(DialogCommandsTest, RecentFileThatExistsIsOpened) {
  const QString copy = dir.path() + QStringLiteral("/Copy & Co.PVO");
  ASSERT_TRUE(QFile::copy(frame->DefaultFileName, copy));
  frame->RecordFileName(copy);
  frame->RecordFileName(frame->DefaultFileName);
  state().ResultsValid = true;
  recentItem(1)->trigger();  // "2. " + copy
  EXPECT_EQ(frame->FileName, copy);
  EXPECT_EQ(frame->Save1->text(), QStringLiteral("Save ") + dir.path() + "/Copy && Co.PVO");
  EXPECT_FALSE(state().ResultsValid);
  EXPECT_EQ(recentCaptions().front(), QStringLiteral("1. ") + frame->DefaultFileName)
      << "opening a recent file does not move it";
}

}  // namespace
}  // namespace pvo::gui
