// The load editor driven through its tabs, fields and buttons; the Load menu's file commands.
#include "gui/input/load_form.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <fstream>

#include "core/input/load_file.h"
#include "core/model/errors.h"
#include "core/model/format.h"
#include "gui/app/dialog_test_support.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo::gui {
namespace {

using namespace pvo::gui::testing;
using model::TLoad;

// Gives each cell a value that names it, m * 100 + h: row 3, hour 2 holds 302, and row 0 (the
// "Chg. All" tab) holds just the hour, so hour 7 there is 7. Index 0 of each row is left as the {}
// initialisation leaves it.
TLoad monthNumberedLoad() {
  TLoad load{};
  for (int m = 0; m <= 12; ++m)
    for (int h = 1; h <= 24; ++h) load[m][h] = m * 100 + h;
  return load;
}

class LoadEditor : public ::testing::Test {
 protected:
  // The load is filled before the form is shown so the fields open with the numbered values.
  // ResultsValid starts true so tests can see an edit clear it. processEvents lets the show finish
  // before focus is moved.
  void SetUp() override {
    state.Load = monthNumberedLoad();
    state.ResultsValid = true;
    form.show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // A test that leaves the dialog open is closed through Cancel, which puts the load back.
    if (form.isVisible()) form.cancelButton()->click();
  }
  /// Types `text` into hour field `hour` and leaves the field, as the user does.
  void type(int hour, const QString& text) {
    // The field stores its text when it loses the focus, so moving the focus to OK afterwards is
    // what commits the value.
    focusTo(form.EditBox(hour));
    form.EditBox(hour)->setText(text);
    focusTo(form.okButton());
  }

  MessageRecorder boxes;
  model::ProgramState state;
  // The form holds state, and members are built in declaration order, so state must stay declared
  // above form.
  TLoadForm form{state};
};

// January is tab 1, so im is 1. Hour 1 shows 101 and hour 24 shows 124, and each box's tag equals
// its hour.
TEST_F(LoadEditor, OpensOnJanuaryWithTheLabelledHours) {
  EXPECT_EQ(form.windowTitle(), "LoadForm");
  EXPECT_EQ(form.tabs()->count(), 13);
  EXPECT_EQ(form.tabs()->tabText(0), "Chg. All");
  EXPECT_EQ(form.tabs()->tabText(12), "Dec");
  EXPECT_EQ(form.im, 1);
  EXPECT_EQ(form.EditBox(1)->text(), "101");
  EXPECT_EQ(form.EditBox(24)->text(), "124");
  EXPECT_EQ(form.EditBox(7)->tag(), 7);
}

// On tab 0, hour 7 shows the row-0 value 7. Leaving it with 500 writes 500 into rows 0 to 12,
// fires resultsInvalidated once and sets Modified.
TEST_F(LoadEditor, ChangeAllValueReachesEveryMonth) {
  int invalidated = 0;
  QObject::connect(&form, &TLoadForm::resultsInvalidated, [&] { ++invalidated; });
  form.tabs()->setCurrentIndex(0);
  EXPECT_EQ(form.im, 0);
  EXPECT_EQ(form.EditBox(7)->text(), "7");
  type(7, QStringLiteral("500"));  // hour "6 - 7"
  EXPECT_EQ(invalidated, 1);
  EXPECT_FALSE(state.ResultsValid);
  EXPECT_TRUE(state.Modified) << "the load is saved with the parameters";
  form.tabs()->setCurrentIndex(7);  // "Jul"
  EXPECT_EQ(form.EditBox(7)->text(), "500");
  for (int m = 0; m <= 12; ++m) EXPECT_EQ(state.Load[m][7], 500) << m;
}

// An edit on a month tab changes only that month: Load[4][2] keeps 402 after January and March
// were edited.
TEST_F(LoadEditor, OkOnChangeAllOverwritesEveryMonthOnAMonthTabOnlyThatMonth) {
  type(2, QStringLiteral("222"));  // January
  form.tabs()->setCurrentIndex(3);
  type(2, QStringLiteral("333"));  // March
  form.okButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(state.Load[1][2], 222);
  EXPECT_EQ(state.Load[3][2], 333);
  EXPECT_EQ(state.Load[4][2], 402);

  // Edit January again, then OK on "Chg. All": January becomes the "Chg. All" profile.
  form.show();
  QApplication::processEvents();
  // Once the form is reopened, the earlier OK has kept tab 3 selected.
  EXPECT_EQ(form.im, 3) << "the tab used last stays selected";
  form.tabs()->setCurrentIndex(1);
  type(5, QStringLiteral("999"));
  form.tabs()->setCurrentIndex(0);
  // OK on tab 0 copies row 0 over months 1 to 12. This overwrites January's 999 and every earlier
  // month edit, so each Load[m][h] becomes h.
  form.okButton()->click();
  for (int m = 1; m <= 12; ++m)
    for (int h = 1; h <= 24; ++h) ASSERT_EQ(state.Load[m][h], h) << m << "," << h;
}

// The Chg. All edit spread 11 to every month and December got -4. Cancel returns the load to its
// state when the form opened and clears Modified.
TEST_F(LoadEditor, CancelRestoresEveryValue) {
  form.tabs()->setCurrentIndex(0);
  type(1, QStringLiteral("11"));
  form.tabs()->setCurrentIndex(12);
  type(24, QStringLiteral("-4"));
  EXPECT_TRUE(state.Modified);
  form.cancelButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(state.Load, monthNumberedLoad());
  EXPECT_FALSE(state.Modified) << "nothing is left to save";
}

// Escape abandons what was typed, as in every grid of the program: here it is the dialog's
// Cancel, and no keystroke stays in the load (fields are stored as they are left).
TEST_F(LoadEditor, EscapeAbandonsTheTypedValues) {
  // Modified starts false so the check at the end shows that Escape also undoes the flag that the
  // stored 222 set.
  state.Modified = false;
  type(2, QStringLiteral("222"));  // left: stored for now
  QLineEdit* edit = form.EditBox(3);
  focusTo(edit);
  edit->selectAll();
  QTest::keyClicks(edit, "777");
  // "777" was never left, so it was never stored. Escape closes the dialog as Cancel does, and the
  // 222 stored earlier is undone too.
  QTest::keyClick(edit, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(state.Load, monthNumberedLoad());
  EXPECT_FALSE(state.Modified);
}

TEST_F(LoadEditor, UnchangedFieldDoesNotTouchTheResults) {
  int invalidated = 0;
  QObject::connect(&form, &TLoadForm::resultsInvalidated, [&] { ++invalidated; });
  // The text is typed back unchanged, so no signal fires and the results stay valid.
  type(3, form.EditBox(3)->text());
  EXPECT_EQ(invalidated, 0);
  EXPECT_TRUE(state.ResultsValid);
}

TEST_F(LoadEditor, RefusedTextKeepsTheFocusAndOkWaits) {
  // "9 kW" is refused. A message is shown, the focus stays in the field with the text selected,
  // and Load[1][9] keeps 109.
  type(9, QStringLiteral("9 kW"));
  ASSERT_GE(boxes.messages.size(), 1u);
  EXPECT_EQ(boxes.messages[0].text, "Illegal characters have been entered.");
  EXPECT_EQ(form.focusWidget(), form.EditBox(9));
  EXPECT_EQ(form.EditBox(9)->selectedText(), "9 kW");
  EXPECT_EQ(state.Load[1][9], 109);
  EXPECT_FALSE(state.ResultsValid) << "a changed text clears the results even when refused";
  // Leaving the refused field again does not let the text through.
  focusTo(form.okButton());
  EXPECT_EQ(form.focusWidget(), form.EditBox(9));
  EXPECT_EQ(state.Load[1][9], 109);
  const std::size_t said = boxes.messages.size();
  // OK keeps the dialog open while the field holds refused text, and it shows a further message.
  form.okButton()->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_GT(boxes.messages.size(), said) << "OK refused without a word";
  // Corrected, OK closes.
  form.EditBox(9)->setText(QStringLiteral("90"));
  form.okButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(state.Load[1][9], 90);
}

TEST_F(LoadEditor, OkWhileAFieldStillHasTheFocusCommitsIt) {
  focusTo(form.EditBox(4));
  form.EditBox(4)->setText(QStringLiteral("44"));
  // OKBtnClick is called directly while hour 4 still has the focus, and it stores 44 before
  // closing.
  form.OKBtnClick();  // Enter pressed in the field
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(state.Load[1][4], 44);
}

TEST_F(LoadEditor, TabChangeKeepsTheFocusedHour) {
  focusTo(form.EditBox(15));
  form.EditBox(15)->setText(QStringLiteral("1.5e3"));
  // Changing the tab first commits the focused field, reading "1.5e3" as 1500 into January. It
  // then fills the fields with month 2, so hour 15 shows 215, still focused and with nothing
  // selected.
  form.tabs()->setCurrentIndex(2);
  EXPECT_EQ(state.Load[1][15], 1500);
  EXPECT_EQ(form.focusWidget(), form.EditBox(15));
  EXPECT_EQ(form.EditBox(15)->text(), "215");
  EXPECT_TRUE(form.EditBox(15)->selectedText().isEmpty());
}

// ---- a locale whose decimal separator is a comma ----------------------------------------------

class CommaLocaleLoadEditor : public LoadEditor {
 protected:
  void SetUp() override {
    // The separator is changed before the base SetUp shows the form, so the fields are formatted
    // with a comma. TearDown restores it only after the base class has cancelled the form.
    previous_ = model::localeDecimalSeparator();
    model::setLocaleDecimalSeparator(',');  // what start-up takes from such a locale
    LoadEditor::SetUp();
  }
  void TearDown() override {
    LoadEditor::TearDown();
    model::setLocaleDecimalSeparator(previous_);
  }
  // Sends a key press and its release straight to the target and then processes events, so the
  // line edit handles the key as real typing.
  void press(QWidget* target, int key, const QString& text = QString()) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();
  }

 private:
  char previous_ = '.';
};

TEST_F(CommaLocaleLoadEditor, EditingOneDigitOfTheShownTextIsStored) {
  // The field shows "123,5"; changing its last digit was refused as not a number (beep, focus
  // kept), so a value shown with the locale's comma could not be edited at all.
  state.Load[1][3] = 123.456;
  // 123.456 is shown with one decimal and the comma, as "123,5". FillFields refreshes the fields
  // after the load was set directly.
  form.FillFields();
  TLoadEdit* edit = form.EditBox(3);
  ASSERT_EQ(edit->text(), "123,5");
  focusTo(edit);
  press(edit, Qt::Key_End);
  press(edit, Qt::Key_Backspace);
  press(edit, Qt::Key_6, QStringLiteral("6"));
  ASSERT_EQ(edit->text(), "123,6");
  // Tab leaves the field with "123,6". The focus reaching hour 4 shows the text was accepted, and
  // 123.6 is stored.
  press(edit, Qt::Key_Tab);
  EXPECT_EQ(form.focusWidget(), form.EditBox(4)) << "the text was refused";
  EXPECT_DOUBLE_EQ(state.Load[1][3], 123.6);

  // A point is still a decimal point; OK closes with both values stored.
  focusTo(form.EditBox(4));
  // Even under the comma locale, "0.75" is read with a point as the decimal separator.
  form.EditBox(4)->setText(QStringLiteral("0.75"));
  form.okButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_DOUBLE_EQ(state.Load[1][4], 0.75);
}

// ---- the Load menu's file commands ------------------------------------------------------------

class LoadFiles : public ::testing::Test {
 protected:
  MessageRecorder boxes;
  pvo::testing::TempDir folder{"pvo-gui-loadfiles"};
  model::ProgramState state;
  std::vector<FileDialogRequest> requests;
  // Returns a file chooser that records each dialog request and answers with file. requests.back()
  // therefore tells which dialog was asked last.
  ChooseFile choose(const std::filesystem::path& file) {
    return [this, file](const FileDialogRequest& r) {
      requests.push_back(r);
      return QString::fromStdString(file.string());
    };
  }
};

TEST_F(LoadFiles, DialogsHaveTheirTitlesAndFilters) {
  // The open and save requests share the filter and the ELD suffix and differ only in title and
  // save flag.
  const FileDialogRequest open = openLoadFileRequest();
  const FileDialogRequest save = saveLoadFileRequest();
  EXPECT_EQ(open.title, "Open Load File");
  EXPECT_EQ(save.title, "Save Load Information");
  EXPECT_FALSE(open.save);
  EXPECT_TRUE(save.save);
  for (const FileDialogRequest& r : {open, save}) {
    EXPECT_EQ(r.filter, "PV Orvano Load Files (*.ELD);;Text Files (*.TXT);;All Files (*)");
    EXPECT_EQ(r.defaultSuffix, "ELD");
  }
}

TEST_F(LoadFiles, WrittenAndReadBack) {
  state.Load = monthNumberedLoad();
  // -0.125 is exact in binary, so it can survive the text round trip and compare equal.
  state.Load[6][13] = -0.125;
  const auto file = folder.path() / "house.ELD";
  ASSERT_TRUE(SaveLoadFile(state, choose(file)));
  EXPECT_EQ(requests.back().title, "Save Load Information");
  // The file starts with the row "All" and Load[0][1] = 0 * 100 + 1, written in exponent form.
  EXPECT_EQ(pvo::testing::slurp(file).substr(0, 28), "All\t 1.00000000000000E+0000\t");

  model::ProgramState other;
  other.ResultsValid = true;
  // A fresh state opens the file. Opening marks it modified and clears its results, and every cell
  // matches the saved one.
  ASSERT_TRUE(OpenLoadFile(other, choose(file)));
  EXPECT_TRUE(other.Modified);
  EXPECT_FALSE(other.ResultsValid);
  EXPECT_EQ(requests.back().title, "Open Load File");
  for (int m = 0; m <= 12; ++m)
    for (int h = 1; h <= 24; ++h) ASSERT_EQ(other.Load[m][h], state.Load[m][h]) << m << "," << h;
}

TEST_F(LoadFiles, BlanksInsteadOfTabsAndAFileCutShort) {
  // A file from another program: blanks between values, only the first three rows.
  const auto file = folder.path() / "short.TXT";
  {
    std::ofstream out(file, std::ios::binary);
    // Only rows 0 to 2 are written, with values (k + 1) * 1000 + h: row 0, hour 1 is 1001 and row
    // 2, hour 24 is 3024.
    for (int k = 0; k < 3; ++k) {
      out << "Row" << k;
      for (int h = 1; h <= 24; ++h) out << "  " << (k + 1) * 1000 + h;
      out << "\r\n";
    }
  }
  state.Load = monthNumberedLoad();
  ASSERT_TRUE(OpenLoadFile(state, choose(file)));
  EXPECT_EQ(state.Load[0][1], 1001);
  EXPECT_EQ(state.Load[2][24], 3024);
  // Rows missing from the file keep the numbered load, so row 3, hour 1 keeps 301. Blank
  // separators and CRLF endings raise no message.
  EXPECT_EQ(state.Load[3][1], 301) << "rows not in the file keep their values";
  EXPECT_EQ(state.Load[12][24], 1224);
  EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(LoadFiles, ValuesThatAreNoNumbersAreToldNotOnlyBeeped) {
  const auto file = folder.path() / "bad.ELD";
  {
    std::ofstream out(file, std::ios::binary);
    for (int k = 0; k < 13; ++k) {
      out << "Row" << k;
      // Only row 2, hour 5 holds "5x". The open still succeeds, one message names the file and the
      // line count, and that cell keeps 205.
      for (int h = 1; h <= 24; ++h) out << '\t' << (k == 2 && h == 5 ? "5x" : "7");
      out << "\r\n";
    }
  }
  state.Load = monthNumberedLoad();
  ASSERT_TRUE(OpenLoadFile(state, choose(file)));
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_TRUE(boxes.messages[0].text.startsWith("bad.ELD: 1 line(s) held a value"))
      << boxes.messages[0].text.toStdString();
  EXPECT_EQ(state.Load[2][5], 205);
}

TEST_F(LoadFiles, CancelledDialogsAndUnopenableFiles) {
  state.Load = monthNumberedLoad();
  // An empty answer is a cancelled dialog, so both commands return false.
  const ChooseFile cancel = [](const FileDialogRequest&) { return QString(); };
  EXPECT_FALSE(OpenLoadFile(state, cancel));
  EXPECT_FALSE(SaveLoadFile(state, cancel));
  // A missing file or a folder that does not exist throws FileError, and the failed open leaves
  // Load unchanged.
  EXPECT_THROW(OpenLoadFile(state, choose(folder.path() / "gone.ELD")), FileError);
  EXPECT_EQ(state.Load, monthNumberedLoad());
  EXPECT_THROW(SaveLoadFile(state, choose(folder.path() / "no" / "x.ELD")), FileError);
}

}  // namespace
}  // namespace pvo::gui
