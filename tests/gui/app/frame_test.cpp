// The frame window driven through its commands: start-up, files, the exit question, units,
// system, array and economics commands, the menu rules and the window records of saved files.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QTest>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>

#include "core/model/errors.h"
#include "core/params/param_file.h"
#include "gui/app/dialog_commands.h"
#include "gui/app/gui_fixture.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"

namespace pvo::gui::testing {
namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The four cases cover no argument, which must give an empty string rather than a blank, and a
// path a shell split at its blank. For example, "/data/My" and "Files/a.PVO" are joined with one
// space to "/data/My Files/a.PVO", the file that exists on disk.
TEST(StartUpFileName, JoinsTheArgumentsWithSingleBlanks) {
  struct Case {
    QStringList arguments;
    QString expected;
  };
  const Case cases[] = {
      {{}, QString()},
      {{QStringLiteral("/data/a.PVO")}, QStringLiteral("/data/a.PVO")},
      {{QStringLiteral("/data/My"), QStringLiteral("Files/a.PVO")},
       QStringLiteral("/data/My Files/a.PVO")},
      {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, QStringLiteral("a b c")},
  };
  // Each failure is labelled with the expected string, so the log shows which case broke.
  for (const Case& c : cases)
    EXPECT_EQ(TORVANOApp::StartUpFileName(c.arguments), c.expected) << c.expected.toStdString();
}

// StartUp receives the two halves of a path that contains a blank, joins them and opens the real
// file.
TEST(StartUp, PathWithABlankSplitAcrossTwoArguments) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("My Files")));
  const QString file = dir.path() + QStringLiteral("/My Files/sys.PVO");
  // The file written here is expected, further down, to open as the battery storage system with no
  // second input window.
  writeStandardFile(file.toStdString(), 2, 0);
  MsgBoxRecorder boxes;
  // The frame is built on the temporary folder, so no program-folder file outside the test is read
  // or written.
  TORVANOApp frame(dir.path());
  frame.StartUp({dir.path() + QStringLiteral("/My"), QStringLiteral("Files/sys.PVO")});
  EXPECT_EQ(frame.FileName, file);
  ASSERT_NE(frame.inputForm(1), nullptr);
  EXPECT_EQ(frame.inputForm(1)->windowTitle(), QStringLiteral("Battery Storage System"));
  EXPECT_EQ(frame.inputForm(2), nullptr);
  // SettingUp has to be false once start-up is done; otherwise later typing would not reach the
  // store.
  EXPECT_FALSE(frame.state().SettingUp);
}

// The two names are a file that does not exist and a file that exists but is far too short to
// parse. Both must raise FileError, and neither may build a window.
TEST(StartUp, UnreadableFileIsRefusedWithItsNameAndBuildsNothing) {
  QTemporaryDir dir;
  const QString shortFile = dir.path() + QStringLiteral("/short.PVO");
  {
    QFile f(shortFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only four bytes are written, so reading stops early instead of failing to open.
    f.write("5.80", 4);
  }
  for (const QString& name : {dir.path() + QStringLiteral("/missing.PVO"), shortFile}) {
    SCOPED_TRACE(name.toStdString());
    TORVANOApp frame(dir.path());
    // A StartUp call that returns normally means the file was accepted, and that is reported as a
    // failure.
    try {
      frame.StartUp({name});
      ADD_FAILURE() << "the start-up file was accepted";
    } catch (const FileError& e) {
      // The message must name the file by its bare name, without the folder, so the user can tell
      // which file was refused.
      EXPECT_NE(std::string(e.what()).find(QFileInfo(name).fileName().toStdString()),
                std::string::npos)
          << e.what();
    }
    // Because the exception left StartUp, no input window may exist, and SettingUp must still have
    // been cleared on that path.
    EXPECT_EQ(frame.inputForm(1), nullptr);
    EXPECT_FALSE(frame.state().SettingUp);
  }
}

// This fixture adds the path of the recent-file list to the frame fixture.
class AppTest : public FrameTest {
 protected:
  // programDir already ends in a separator: it is joined to the file name directly, just as the
  // default file's name is built.
  QString listFile() const { return programDir + QStringLiteral("PVORVANO.FNL"); }
};

// A frame started with no file argument opens the default file in the program folder. It shows two
// input windows and keeps two hidden result windows.
TEST_F(AppTest, StartsWithTheDefaultFile) {
  EXPECT_EQ(frame->DefaultFileName, programDir + QStringLiteral("Defaults.PVO"));
  EXPECT_EQ(frame->FileName, frame->DefaultFileName);
  // "[*]" is the placeholder Qt replaces with the unsaved-changes mark, so the title carries it
  // even when nothing is modified.
  EXPECT_EQ(frame->windowTitle(),
            QStringLiteral("PV Orvano - ") + frame->DefaultFileName + QStringLiteral("[*]"));
  EXPECT_EQ(frame->Save1->text(), QStringLiteral("Save ") + frame->DefaultFileName);
  ASSERT_NE(input(1), nullptr);
  ASSERT_NE(input(2), nullptr);
  EXPECT_EQ(input(1)->windowTitle(), QStringLiteral("Utility Interface System"));
  EXPECT_EQ(input(2)->windowTitle(), QStringLiteral("Economics Parameters"));
  EXPECT_EQ(input(1)->rowCount(), 11);
  EXPECT_EQ(input(2)->rowCount(), 29);
  // The location name is stored as Windows-1252 bytes, so the field is compared with the UTF-8
  // conversion.
  EXPECT_EQ(field(1, 1)->text(),
            QString::fromStdString(model::windows1252ToUtf8(state().LocationName)));
  // The result windows with tags 3 and 4 already exist at start-up, but they stay hidden until a
  // calculation.
  EXPECT_EQ(frame->ChildWin[3]->tag(), 3);
  EXPECT_EQ(frame->ChildWin[4]->tag(), 4);
  EXPECT_TRUE(frame->ChildWin[3]->isHidden());
  EXPECT_FALSE(state().Modified);
  EXPECT_TRUE(frame->UtilityInterface1->isChecked());
  EXPECT_TRUE(frame->FlatPlateArray1->isChecked());
  // The check marks of the Preferences menu are set only when it is about to show, so the signal
  // is emitted before they are read.
  emit frame->Preferences1->aboutToShow();
  EXPECT_TRUE(frame->SIUnits1->isChecked());
  EXPECT_TRUE(frame->EconomicsOn1->isChecked());
  EXPECT_FALSE(frame->EconomicsOff1->isChecked());
}

// An empty shortcut string means the item has no key. Copy on Ctrl+X is the program's own copy
// key, which a later test drives.
TEST_F(AppTest, MenuCaptionsAndShortcuts) {
  struct Case {
    QAction* item;
    const char* caption;
    const char* shortcut;
  };
  // The table mixes items from each menu so that one mistake anywhere shows up.
  const Case cases[] = {
      {frame->Open1, "&Open", ""},
      {frame->SaveAs1, "&Save as", ""},
      {frame->Print1, "&Print", "Ctrl+P"},
      {frame->Exit1, "E&xit", "Ctrl+Q"},
      {frame->Cut1, "Cu&t", ""},
      {frame->Copy1, "&Copy", "Ctrl+X"},
      {frame->Paste1, "&Paste", "Ctrl+V"},
      {frame->Monthly1, "&Monthly", "Ctrl+M"},
      {frame->CopyWindow1, "Copy &Window", ""},
      {frame->EconomicsOff1, "Economics O&ff", ""},
      {frame->OneAxisTrackingArray1, "1-Axis Tracking Array", ""},
      {frame->Calculate1, "&Calculate", "F2"},
      {frame->HelpIndex1, "Help &Index", ""},
      {frame->Manual1, "PV Orvano Manual", ""},
      {frame->AboutPVOrvano1, "&About PV Orvano", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.item->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(c.item->shortcut().toString(), QString::fromUtf8(c.shortcut)) << c.caption;
  }
  // Save is checked apart from the rest because its caption names the current file and so cannot
  // be a fixed string.
  EXPECT_EQ(frame->Save1->shortcut().toString(), QStringLiteral("Ctrl+S"));
  // Commands of other parts of the program are present but disabled until connected.
  for (QAction* item : {frame->Print1, frame->Monthly1, frame->SelectDataLocation1,
                        frame->ChangeViewLoad1, frame->ParametricPlot1})
    EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
}

// Each item maps to a help topic number. 0 is the answer for items such as Save as and Tile that
// have none.
TEST_F(AppTest, MenuItemsCarryTheirHelpTopics) {
  const std::pair<QAction*, int> cases[] = {
      {frame->Open1, 101},         {frame->Print1, 104},
      {frame->Copy1, 202},         {frame->CopyWindow1, 205},
      {frame->EconomicsOff1, 304}, {frame->UtilityInterface1, 409},
      {frame->StandAlone1, 402},   {frame->TwoAxisTrackingArray1, 408},
      {frame->SaveLoadFile1, 504}, {frame->CreateNewDataFile1, 206},
      {frame->Calculate1, 701},    {frame->MonthlyPlot1, 703},
      {frame->SaveAs1, 0},         {frame->Tile1, 0},
  };
  for (const auto& [item, topic] : cases)
    EXPECT_EQ(TORVANOApp::helpTopic(item), topic) << item->text().toStdString();
}

// typeAndLeave types the value and moves the focus out, so the field stores it before the
// parameters are copied.
TEST_F(AppTest, SaveAsThenOpenRestoresTheParameters) {
  typeAndLeave(1, 2, QStringLiteral("50"));
  const model::ParamBlock saved = state().Params;
  const QString path = dir.path() + QStringLiteral("/saved.PVO");
  // Each file-dialog request takes the next queued answer in place of a real dialog.
  files.answers = {path};
  frame->SaveAs1Click();
  // Saving under a new name shows no message box at all.
  ASSERT_TRUE(boxes.requests.empty());
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].title, QStringLiteral("Save Orvano File"));
  EXPECT_EQ(files.requests[0].filter, QStringLiteral("PV Orvano Files (*.PVO)"));
  EXPECT_EQ(files.requests[0].defaultSuffix, QStringLiteral("PVO"));
  EXPECT_TRUE(QFileInfo::exists(path));
  EXPECT_FALSE(state().Modified);
  EXPECT_EQ(frame->FileName, path);
  EXPECT_EQ(frame->Save1->text(), QStringLiteral("Save ") + path);
  EXPECT_EQ(input(1)->windowTitle(), QStringLiteral("Utility Interface System - ") + path);
  ASSERT_FALSE(frame->FileNameList.empty());
  // The newest name is appended at the back of FileNameList, even though the menu lists the newest
  // first.
  EXPECT_EQ(QString::fromStdString(frame->FileNameList.back()), path);

  // Both the typed 60 and Economics Off must vanish when the saved file is opened again.
  typeAndLeave(1, 2, QStringLiteral("60"));
  frame->EconomicsOff1Click();
  files.answers = {path};
  boxes.answers = {7};  // No: the typed 60 is given up
  frame->Open1Click();
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text,
            QStringLiteral("Do you wish to save your current parameter file?"));
  EXPECT_EQ(files.requests.back().title, QStringLiteral("Open Orvano File"));
  EXPECT_EQ(files.requests.back().filter,
            QStringLiteral("PV Orvano Files (*.PVO);;All Files (*.*)"));
  // The parameter block must equal the one saved, which means the 60 and the economics switch were
  // both discarded.
  EXPECT_TRUE(state().Params == saved);
  EXPECT_EQ(field(1, 2)->text(), QStringLiteral("50.0"));
  // The economics window returns because the saved file had economics on.
  ASSERT_NE(input(2), nullptr);
  EXPECT_EQ(input(1)->windowTitle(), QStringLiteral("Utility Interface System"));
  EXPECT_EQ(frame->Save1->text(), QStringLiteral("Save ") + path);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("PV Orvano - ") + path + QStringLiteral("[*]"));
  // The windows show the file as it is on disk.
  EXPECT_FALSE(state().Modified);
}

// The save question must appear both for File > Open and for a recent-file item. Each answer must
// lead to its own outcome.
TEST_F(AppTest, OpeningAnotherFileAsksBeforeUnsavedWorkIsLost) {
  // Fault pinned: Open replaced a changed design without a word, where Exit asked.
  const QString other = dir.path() + QStringLiteral("/other.PVO");
  const QString mine = dir.path() + QStringLiteral("/mine.PVO");
  writeStandardFile(other.toStdString(), 2, 0);
  struct Case {
    const char* name;
    std::deque<int> answers;
    bool opened;
    bool saved;
  };
  // The answer codes follow the comments elsewhere in this file: 2 is Cancel, 7 is No and 6 is
  // Yes.
  const Case cases[] = {
      {"Cancel keeps the design", {2}, false, false},
      {"No gives it up", {7}, true, false},
      {"Yes saves it first", {6}, true, true},
  };
  for (const bool recent : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (recent ? ", recent file" : ", File > Open"));
      // The file is removed first, so its existence afterwards shows whether Yes wrote it.
      QFile::remove(mine);
      // A fresh frame for each case keeps one case's choice from leaking into the next.
      startFrame();
      // A name that is not the default file lets Yes save without the separate default-file
      // question.
      frame->FileName = mine;
      typeAndLeave(1, 2, QStringLiteral("50"));
      ASSERT_TRUE(state().Modified);
      boxes.requests.clear();
      boxes.answers = c.answers;
      if (recent) {
        // The recent-file signal is handled only once the dialog commands are connected to the
        // frame.
        connectDialogCommands(*frame);
        frame->RecordFileName(other);
        // The newest entry sits at the back of FileNameList, so its index is size minus one.
        const auto position = static_cast<int>(frame->FileNameList.size()) - 1;
        emit frame->recentFileChosen(position);
      } else {
        files.answers = {other};
        frame->Open1Click();
      }
      ASSERT_EQ(boxes.requests.size(), 1u);
      EXPECT_EQ(boxes.requests[0].text,
                QStringLiteral("Do you wish to save your current parameter file?"));
      EXPECT_EQ(boxes.requests[0].kind, 5);
      EXPECT_EQ(frame->FileName, c.opened ? other : mine);
      // The other file builds the battery storage window, so that title shows whether it was
      // really opened.
      EXPECT_EQ(input(1)->windowTitle() == QStringLiteral("Battery Storage System"), c.opened);
      EXPECT_EQ(QFileInfo::exists(mine), c.saved);
      // Modified stays set only in the Cancel case, where the edited design is kept.
      EXPECT_EQ(state().Modified, !c.opened);
      if (!c.opened) {
        EXPECT_DOUBLE_EQ(stored(1, 2), 50);
      }
    }
  }
  // Nothing unsaved: no question.
  startFrame();
  boxes.requests.clear();
  files.answers = {other};
  frame->Open1Click();
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(frame->FileName, other);
}

// Export is enabled only once results exist. It can write all tables to one file or write each
// table to its own file.
TEST_F(AppTest, ExportResultsWritesTheTablesInOneFileOrOneFilePerTable) {
  // Until a calculation there is nothing to export.
  emit frame->File1->aboutToShow();
  EXPECT_FALSE(frame->ExportResults1->isEnabled());
  frame->Calculate1Click();
  emit frame->File1->aboutToShow();
  EXPECT_TRUE(frame->ExportResults1->isEnabled());

  QString answer;
  QString filter;
  FileDialogRequest asked;
  // The responder records each request and returns the chosen file. When a filter has been set, it
  // also writes that filter back as the selected one. The previous responder is put back at the
  // end.
  const FileDialogResponder previous = setFileDialogResponder([&](const FileDialogRequest& r) {
    asked = r;
    if (r.selectedFilter != nullptr && !filter.isEmpty()) *r.selectedFilter = filter;
    return answer;
  });
  // filter is still empty here, so the dialog's default choice of a single file applies.
  const QString one = dir.path() + QStringLiteral("/all.csv");
  answer = one;
  frame->ExportResults1Click();
  EXPECT_EQ(asked.title, QStringLiteral("Export Results"));
  EXPECT_TRUE(asked.save);
  QByteArray text = fileBytes(one);
  // The single file uses CRLF line ends, and each table starts with a caption line.
  EXPECT_TRUE(text.startsWith("Monthly results\r\n")) << text.left(40).toStdString();
  EXPECT_TRUE(text.contains("\r\n\"Hourly results, Dec\"\r\n"));
  EXPECT_TRUE(text.contains("\r\nCash flow\r\n"));

  // One file per table: the files that exist are replaced only after a question.
  filter = QStringLiteral("CSV, one file per table (*.csv)");
  // The per-table names are built from this base: "each.csv" gives files such as
  // "each-monthly.csv" and "each-cash-flow.csv".
  answer = dir.path() + QStringLiteral("/each.csv");
  frame->ExportResults1Click();
  // None of the per-table files exist yet, so no replace question is asked.
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_TRUE(fileBytes(dir.path() + QStringLiteral("/each-monthly.csv")).startsWith(","));
  EXPECT_FALSE(fileBytes(dir.path() + QStringLiteral("/each-hourly-07-jul.csv")).isEmpty());
  EXPECT_FALSE(fileBytes(dir.path() + QStringLiteral("/each-cash-flow.csv")).isEmpty());
  // Cancel is queued, and one of the 15 files is removed, so the question must count 14 files that
  // already exist.
  boxes.answers = {2};
  QFile::remove(dir.path() + QStringLiteral("/each-monthly.csv"));
  frame->ExportResults1Click();
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text,
            QStringLiteral("14 of the 15 files exist already and will be replaced. Continue?"));
  // After Cancel nothing is written, which is why the removed file is still missing.
  EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/each-monthly.csv")));
  setFileDialogResponder(previous);
}

// Pins a fault: the title never showed that the design had unsaved changes.
TEST_F(AppTest, TitleMarksUnsavedChangesUntilSaveOrOpen) {
  // The frame has to be shown and exposed so that the key events below reach the field.
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  EXPECT_FALSE(frame->isWindowModified());
  // A typed value, left with a real key press.
  TMyEdit* edit = field(1, 2);
  input(1)->BringToFront();
  edit->setFocus(Qt::MouseFocusReason);
  edit->selectAll();
  QTest::keyClicks(edit, "51");
  // Tab leaves the field through a real key press, and that commits the value.
  QTest::keyClick(edit, Qt::Key_Tab);
  ASSERT_TRUE(state().Modified);
  // The title mark must be set at once, with no event loop pass in between.
  EXPECT_TRUE(frame->isWindowModified()) << "marked before the next event is handled";

  const QString path = dir.path() + QStringLiteral("/marked.PVO");
  files.answers = {path};
  frame->SaveAs1Click();
  EXPECT_FALSE(frame->isWindowModified());
  typeAndLeave(1, 2, QStringLiteral("52"));
  EXPECT_TRUE(frame->isWindowModified());
  frame->Save1Click();
  EXPECT_FALSE(frame->isWindowModified());

  typeAndLeave(1, 2, QStringLiteral("53"));
  EXPECT_TRUE(frame->isWindowModified());
  files.answers = {path};
  // No discards the typed 53, and the clean file that is opened clears the mark.
  boxes.answers = {7};  // No: the typed 53 is given up
  frame->Open1Click();
  EXPECT_FALSE(state().Modified);
  EXPECT_FALSE(frame->isWindowModified());
}

// Start-up with a file, the default start-up and Save as must each put the current file's name in
// the title and in the Save item.
TEST_F(AppTest, TitleAndSaveNameTheCurrentFileEveryWay) {
  // Fault pinned: after start-up with a file, or after Open, the frame's title named no file.
  const QString named = dir.path() + QStringLiteral("/named & co.PVO");
  writeStandardFile(named.toStdString(), 1, 1);
  // A new frame replaces the fixture's frame, so the named file is opened at start-up.
  frame = std::make_unique<TORVANOApp>(programDir);
  frame->StartUp({named});
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("PV Orvano - ") + named + QStringLiteral("[*]"));
  // In a Qt menu caption a single & marks a shortcut letter, so the Save item shows the name in
  // menuText's form. The title, by contrast, shows the name unchanged.
  EXPECT_EQ(frame->Save1->text(), QStringLiteral("Save ") + menuText(named));
  startFrame();
  EXPECT_EQ(frame->windowTitle(),
            QStringLiteral("PV Orvano - ") + frame->DefaultFileName + QStringLiteral("[*]"));
  EXPECT_EQ(frame->Save1->text(), QStringLiteral("Save ") + frame->DefaultFileName);
  const QString saved = dir.path() + QStringLiteral("/saved.PVO");
  files.answers = {saved};
  frame->SaveAs1Click();
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("PV Orvano - ") + saved + QStringLiteral("[*]"));
}

// The field is still being edited when the windows are rebuilt. Neither a valid value nor an
// invalid one may reach the store, and neither may raise a message.
TEST_F(AppTest, RebuildingTheWindowsStoresNothingFromTheFieldBeingEdited) {
  // A valid number (SettingUp keeps it out of the store) and a refused text (the window being
  // destroyed shows no message for it).
  for (const QString& typed : {QStringLiteral("77"), QStringLiteral("abc")}) {
    SCOPED_TRACE(typed.toStdString());
    const model::ParamBlock before = state().Params;
    TMyEdit* noct = field(1, 2);
    noct->setFocus(Qt::MouseFocusReason);
    noct->selectAll();
    // insert changes the text without the focus leaving the field, so nothing has been committed
    // yet.
    noct->insert(typed);
    // Opening the default file again destroys and rebuilds the input windows while the edit is
    // still pending.
    files.answers = {frame->DefaultFileName};
    frame->Open1Click();
    EXPECT_TRUE(boxes.requests.empty());
    EXPECT_TRUE(state().Params == before);
    EXPECT_FALSE(state().Modified);
    // The field shows the file's value, 45.0, and not the text typed before the rebuild.
    EXPECT_EQ(field(1, 2)->text(), QStringLiteral("45.0"));
  }
}

// A file that cannot be parsed is reported by name. The current file and its windows stay exactly
// as they were.
TEST_F(AppTest, FailedOpenKeepsTheCurrentFileAndWindows) {
  const QString bad = dir.path() + QStringLiteral("/bad.PVO");
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One hundred 'x' bytes exist and can be opened, but they do not parse as a parameter file.
    f.write(QByteArray(100, 'x'));
  }
  TInputForm* before = input(1);
  files.answers = {bad};
  frame->Open1Click();
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].caption, QStringLiteral("Error"));
  EXPECT_TRUE(boxes.requests[0].text.contains(QStringLiteral("bad.PVO")));
  EXPECT_EQ(frame->FileName, frame->DefaultFileName);
  // The same window object is still in place, which proves no rebuild started.
  EXPECT_EQ(input(1), before);
  EXPECT_EQ(frame->Save1->text(), QStringLiteral("Save ") + frame->DefaultFileName);
  EXPECT_FALSE(state().SettingUp);
  // Fields still store what is typed into them.
  typeAndLeave(1, 2, QStringLiteral("51"));
  EXPECT_DOUBLE_EQ(stored(1, 2), 51);
}

// Writing the default file needs a confirmation both through Save and through Save as onto its
// name.
TEST_F(AppTest, SavingOverTheDefaultFileAsksFirst) {
  typeAndLeave(1, 2, QStringLiteral("50"));
  const QByteArray original = fileBytes(frame->DefaultFileName);

  // Answer 2 cancels, so the file on disk must stay byte for byte the same and the changes stay
  // unsaved.
  boxes.answers = {2};  // Cancel
  frame->Save1Click();
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text,
            QStringLiteral("Save the current parameters in the default file?"));
  EXPECT_EQ(boxes.requests[0].kind, 6);
  EXPECT_TRUE(boxes.requests[0].beep);
  EXPECT_EQ(fileBytes(frame->DefaultFileName), original);
  EXPECT_TRUE(state().Modified);

  // Save as onto the default file's name asks the same; Cancel leaves it unwritten.
  files.answers = {frame->DefaultFileName};
  boxes.answers = {2};
  frame->SaveAs1Click();
  // A second request shows that Save as asked the same default-file question.
  EXPECT_EQ(boxes.requests.size(), 2u);
  EXPECT_EQ(frame->FileName, frame->DefaultFileName);
  EXPECT_EQ(fileBytes(frame->DefaultFileName), original);

  // Answer 1 confirms, and only then is the default file rewritten and Modified cleared.
  boxes.answers = {1};  // OK
  frame->Save1Click();
  EXPECT_NE(fileBytes(frame->DefaultFileName), original);
  EXPECT_FALSE(state().Modified);
}

// Window positions and the active input window are written to the file and put back on Open.
TEST_F(AppTest, WindowPositionsTravelThroughTheFile) {
  input(1)->move(120, 70);
  input(2)->move(600, 40);
  // Bringing window 2 to the front makes it the active one, which the file records as
  // ActiveInputWindow 2.
  input(2)->BringToFront();
  const QString path = dir.path() + QStringLiteral("/placed.PVO");
  files.answers = {path};
  frame->SaveAs1Click();

  // The saved file is read into a separate state, so the check does not depend on the frame.
  model::ProgramState read;
  params::ReadParamFile(read, path.toStdString());
  EXPECT_EQ(read.ActiveInputWindow, 2);
  EXPECT_EQ(read.WindowPlacement[1].left, 120);
  EXPECT_EQ(read.WindowPlacement[1].top, 70);
  EXPECT_TRUE(read.WindowPlacement[1].visible);
  EXPECT_EQ(read.WindowPlacement[2].left, 600);
  EXPECT_EQ(read.WindowPlacement[2].top, 40);

  // Window 1 is moved away first, so its restored position can only have come from the file.
  input(1)->move(0, 0);
  files.answers = {path};
  frame->Open1Click();
  EXPECT_EQ(input(1)->pos(), QPoint(120, 70));
  EXPECT_EQ(input(2)->pos(), QPoint(600, 40));
}

// Windows that have no placement on file, or whose placement lies outside the area, are cascaded
// instead of being stacked on the same spot.
TEST_F(AppTest, WindowsWithoutAReachablePlacementAreCascaded) {
  // Fault pinned: a window the file records no rectangle for, or one outside the area, opened
  // at the same spot as the other and hid it.
  frame->EconomicsOff1Click();
  const QString path = dir.path() + QStringLiteral("/noecon.PVO");
  // Save as and Open each take one answer from the queue, in that order.
  files.answers = {path, path};
  frame->SaveAs1Click();
  frame->Open1Click();
  // Turning economics on creates window 2 with no recorded placement, so it must land to the right
  // of window 1.
  frame->EconomicsOn1Click();
  EXPECT_NE(input(2)->pos(), input(1)->pos());
  EXPECT_GT(input(2)->pos().x(), input(1)->pos().x());

  model::ProgramState far;
  params::ReadParamFile(far, path.toStdString());
  // The file is edited so that economics is on, window 1 lies far outside the area and window 2
  // has a placement inside it.
  far.WType[2] = 1;
  far.WindowPlacement[1] = {1, true, 30000, 20000, 30400, 20300};
  // As the assertions show, the third and fourth values are the left and top the window gets, here
  // 20 and 20.
  far.WindowPlacement[2] = {1, true, 20, 20, 400, 300};
  params::WriteParamFile(far, path.toStdString());
  files.answers = {path};
  frame->Open1Click();
  // The unreachable window 1 starts the cascade at the origin, while window 2 keeps its recorded
  // spot.
  EXPECT_EQ(input(1)->pos(), QPoint(0, 0));
  EXPECT_EQ(input(2)->pos(), QPoint(20, 20));
}

// Exit and the close box must ask the same save question. Each answer decides whether the run
// ends.
TEST_F(AppTest, EndingAModifiedRunAsksToSave) {
  struct Case {
    const char* name;
    bool byCloseBox;
    std::deque<int> answers;  // message boxes
    bool ends;
  };
  const Case cases[] = {
      {"Exit, Cancel", false, {2}, false},
      {"close box, Cancel", true, {2}, false},
      {"Exit, No", false, {7}, true},
      {"close box, No", true, {7}, true},
      // Yes saves as File > Save does: here the current file is the default file, so the
      // default-file question follows. Fault pinned: Yes used to open an empty Save as, and
      // cancelling it ended the program with the changes lost.
      {"Exit, Yes, default-file question cancelled", false, {6, 2}, false},
      {"Exit, Yes, default file written", false, {6, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list file is removed, so its existence afterwards shows that the run ended.
    QFile::remove(listFile());
    startFrame();
    typeAndLeave(1, 2, QStringLiteral("50"));
    boxes.requests.clear();
    boxes.answers = c.answers;
    files.requests.clear();
    // An empty answer would cancel any file dialog that opened, but the test expects none to be
    // requested.
    files.answers = {QString()};
    if (c.byCloseBox)
      frame->close();
    else
      frame->Exit1Click();
    // Closing may finish in queued events, so they are run before visibility is checked.
    QApplication::processEvents();
    ASSERT_GE(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text,
              QStringLiteral("Do you wish to save your current parameter file?"));
    EXPECT_EQ(boxes.requests[0].caption, QStringLiteral("Save File Confirmation"));
    EXPECT_EQ(boxes.requests[0].kind, 5);
    EXPECT_TRUE(boxes.requests[0].beep);
    EXPECT_TRUE(files.requests.empty()) << "a file dialog was opened";
    // The frame is hidden exactly in the cases where the run ended.
    EXPECT_EQ(frame->isVisible(), !c.ends);
    // The recent-file list is written whenever the run ends, however it is ended.
    EXPECT_EQ(QFileInfo::exists(listFile()), c.ends);
  }
}

// Yes writes a named design to its own path without any dialog. If that write fails, the program
// stays open with the changes kept.
TEST_F(AppTest, EndingWithYesWritesTheNamedFileAndAFailedSaveKeepsRunning) {
  // A design with a name of its own is written there, without a file dialog.
  const QString named = dir.path() + QStringLiteral("/named.PVO");
  frame->FileName = named;
  typeAndLeave(1, 2, QStringLiteral("50"));
  boxes.answers = {6};
  frame->Exit1Click();
  QApplication::processEvents();
  EXPECT_TRUE(files.requests.empty());
  EXPECT_FALSE(frame->isVisible());
  EXPECT_TRUE(QFileInfo::exists(named));

  // A save that fails (its folder does not exist) keeps the program running.
  startFrame();
  // The folder does not exist, so the save fails and the exit must be abandoned.
  frame->FileName = dir.path() + QStringLiteral("/no such folder/x.PVO");
  typeAndLeave(1, 2, QStringLiteral("50"));
  boxes.requests.clear();
  boxes.answers = {6};
  frame->Exit1Click();
  QApplication::processEvents();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(state().Modified);
}

// When nothing changed, closing asks no question, yet it still writes the recent-file list.
TEST_F(AppTest, EndingAnUnchangedRunAsksNothing) {
  frame->close();
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_FALSE(frame->isVisible());
  EXPECT_TRUE(QFileInfo::exists(listFile()));
}

// The stored values are the SI ones. Switching to English units and back must bring them back
// within a relative 1e-9.
TEST_F(AppTest, UnitSwitchThereAndBackReproducesTheValues) {
  frame->Calculate1Click();
  const double area = stored(1, 9);
  const double cost = stored(2, 1);

  frame->EnglishUnits1Click();
  EXPECT_EQ(state().Units, model::UnitSystemType::Eng);
  EXPECT_TRUE(state().Modified);
  EXPECT_FALSE(state().ResultsValid);
  EXPECT_TRUE(frame->resultsForm()->isHidden());
  // 45 °C is shown as 113.0 °F, since 45 × 1.8 + 32 = 113.
  EXPECT_EQ(field(1, 2)->text(), QStringLiteral("113.0"));
  EXPECT_EQ(input(1)->widgets(2).UnitCtl->text(), QStringLiteral("\u00B0F"));
  EXPECT_EQ(input(2)->widgets(1).UnitCtl->text(), QStringLiteral("$/ft^2"));
  EXPECT_DOUBLE_EQ(stored(1, 0), 1);

  frame->SIUnits1Click();
  EXPECT_EQ(field(1, 2)->text(), QStringLiteral("45.0"));
  EXPECT_EQ(input(1)->widgets(2).UnitCtl->text(), QStringLiteral("\u00B0C"));
  EXPECT_NEAR(stored(1, 2), 45, 45 * 1e-9);
  EXPECT_NEAR(stored(1, 9), area, area * 1e-9);
  EXPECT_NEAR(stored(2, 1), cost, cost * 1e-9);
}

// An uncommitted field value is committed before the units switch and then converted with the
// rest.
TEST_F(AppTest, UnitSwitchKeepsANumberStillBeingTyped) {
  TMyEdit* noct = field(1, 2);
  noct->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  noct->selectAll();
  noct->insert(QStringLiteral("50"));
  frame->EnglishUnits1Click();
  // The typed 50 °C is converted as 50 / 0.555556 + 32 ≈ 121.99993, and the field rounds that to
  // 122.0.
  EXPECT_NEAR(stored(1, 2), 50 / 0.555556 + 32, 1e-6);
  EXPECT_EQ(noct->text(), QStringLiteral("122.0"));

  // A refused text stops the switch with its message.
  noct->setFocus(Qt::MouseFocusReason);
  noct->selectAll();
  noct->insert(QStringLiteral("x"));
  frame->SIUnits1Click();
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(state().Units, model::UnitSystemType::Eng);
}

// Choosing the units already in use marks nothing as modified.
TEST_F(AppTest, SwitchingToTheCurrentUnitsChangesNothing) {
  frame->SIUnits1Click();
  EXPECT_FALSE(state().Modified);
}

// Each system kind keeps its own parameter values. Switching away and back shows what was typed
// for that kind.
TEST_F(AppTest, SystemKindsKeepTheirOwnValues) {
  typeAndLeave(1, 2, QStringLiteral("50"));
  frame->SystemKindClick(2);
  TInputForm* battery = input(1);
  EXPECT_EQ(battery->windowTitle(), QStringLiteral("Battery Storage System"));
  EXPECT_EQ(battery->rowCount(), 13);
  // The battery window shows its own 45.0, not the 50 typed in the utility window.
  EXPECT_EQ(field(1, 2)->text(), QStringLiteral("45.0"));
  EXPECT_TRUE(frame->BatteryStorage1->isChecked());
  EXPECT_FALSE(frame->UtilityInterface1->isChecked());

  // Choosing the current kind again keeps the same window object.
  frame->SystemKindClick(2);  // the same kind again: no new window
  EXPECT_EQ(input(1), battery);

  // Returning to kind 1 shows the 50 that was typed there before.
  frame->SystemKindClick(1);
  EXPECT_EQ(field(1, 2)->text(), QStringLiteral("50.0"));
  frame->SystemKindClick(3);
  EXPECT_EQ(input(1)->windowTitle(), QStringLiteral("Stand-Alone System"));
  EXPECT_EQ(input(1)->rowCount(), 11);
}

// Array kinds share row items: the row that holds the slope for CPC holds the concentration ratio
// for two-axis, and it keeps the same value.
TEST_F(AppTest, ArrayKindsShareTheirItems) {
  frame->ArrayKindClick(2);  // CPC
  EXPECT_EQ(input(1)->rowCount(), 14);
  EXPECT_TRUE(frame->CPCArray1->isChecked());
  typeAndLeave(1, 10, QStringLiteral("30"));  // array slope
  frame->ArrayKindClick(4);                   // two-axis
  EXPECT_EQ(input(1)->rowCount(), 10);
  EXPECT_EQ(input(1)->widgets(10).LabelCtl->text(), QStringLiteral("Concentration Ratio"));
  // The typed slope of 30 now shows as the concentration ratio, which is the same stored item.
  EXPECT_EQ(field(1, 10)->text(), QStringLiteral("30"));
  EXPECT_EQ(state().WType[1], 1);
}

// Economics Off destroys window 2. Economics On rebuilds it from the stored values and makes it
// the active window.
TEST_F(AppTest, EconomicsOffAndOnRebuildsTheWindowFromTheStore) {
  typeAndLeave(2, 2, QStringLiteral("1500"));
  frame->EconomicsOff1Click();
  EXPECT_EQ(input(2), nullptr);
  EXPECT_EQ(state().WType[2], 0);
  EXPECT_TRUE(frame->EconomicsOff1->isChecked());
  frame->EconomicsOn1Click();
  ASSERT_NE(input(2), nullptr);
  EXPECT_EQ(state().WType[2], 1);
  EXPECT_EQ(field(2, 2)->text(), QStringLiteral("1500.0"));
  EXPECT_EQ(frame->mdiArea()->currentSubWindow(), input(2));
}

// The Load menu must stay enabled through economics changes, a save and reopen, and every system
// kind, including choosing the same kind twice.
TEST_F(AppTest, LoadMenuIsThereWheneverTheLoadIsUsed) {
  // Every system kind calculates with the load. Fault pinned: Economics Off, Save and Open
  // of the same file left the Load menu disabled, and no command enabled it again.
  frame->EconomicsOff1Click();
  const QString path = dir.path() + QStringLiteral("/noecon.PVO");
  files.answers = {path, path};
  frame->SaveAs1Click();
  frame->Open1Click();
  EXPECT_TRUE(frame->Load1->menuAction()->isEnabled());
  for (const int kind : {2, 2, 3, 1}) {
    frame->SystemKindClick(kind);
    EXPECT_TRUE(frame->Load1->menuAction()->isEnabled()) << "kind " << kind;
  }
  frame->EconomicsOn1Click();
  EXPECT_TRUE(frame->Load1->menuAction()->isEnabled());
}

// Opening the Run menu commits the field being edited. A refused text brings a message and leaves
// the store and the focus unchanged.
TEST_F(AppTest, OpeningTheRunMenuCommitsTheFieldBeingEdited) {
  TMyEdit* edit = field(1, 2);
  edit->setFocus(Qt::MouseFocusReason);
  edit->selectAll();
  edit->insert(QStringLiteral("52"));
  emit frame->RunPlot1->aboutToShow();
  EXPECT_DOUBLE_EQ(stored(1, 2), 52);
  EXPECT_TRUE(boxes.requests.empty());

  edit->selectAll();
  edit->insert(QStringLiteral("abc"));
  emit frame->RunPlot1->aboutToShow();
  // The message for the refused text arrives through the event loop, so events are run before it
  // is counted.
  QApplication::processEvents();
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, QStringLiteral("Illegal characters have been entered."));
  EXPECT_DOUBLE_EQ(stored(1, 2), 52);
  EXPECT_TRUE(edit->hasFocus());
}

// The Edit menu works out its states from the focused field, its selection, whether a monthly
// command is connected and whether a results window is active.
TEST_F(AppTest, EditMenuRules) {
  TMyEdit* noct = field(1, 2);
  noct->setFocus(Qt::MouseFocusReason);
  noct->selectAll();
  emit frame->Edit1->aboutToShow();
  EXPECT_TRUE(frame->Cut1->isEnabled());
  EXPECT_TRUE(frame->Copy1->isEnabled());
  // Monthly stays disabled until a command is connected to it, even though this field takes
  // monthly values.
  EXPECT_FALSE(frame->Monthly1->isEnabled());  // no monthly dialog connected

  int monthlyRuns = 0;
  frame->connectCommand(frame->Monthly1, [&] { ++monthlyRuns; });
  emit frame->Edit1->aboutToShow();
  EXPECT_TRUE(frame->Monthly1->isEnabled());
  frame->Monthly1->trigger();
  EXPECT_EQ(monthlyRuns, 1);

  // The array-area field takes no monthly values, and with nothing selected Cut and Copy have
  // nothing to act on.
  TMyEdit* area = field(1, 9);  // the array area takes no monthly values
  area->setFocus(Qt::MouseFocusReason);
  area->deselect();
  emit frame->Edit1->aboutToShow();
  EXPECT_FALSE(frame->Monthly1->isEnabled());
  EXPECT_FALSE(frame->Cut1->isEnabled());
  EXPECT_FALSE(frame->Copy1->isEnabled());

  // With a results window active Copy is on, whatever the field.
  frame->Calculate1Click();
  frame->resultsForm()->BringToFront();
  emit frame->Edit1->aboutToShow();
  EXPECT_TRUE(frame->Copy1->isEnabled());
}

// The states are worked out again whenever a shortcut fires, so a state left over from the last
// time the menu opened cannot decide what a key does.
TEST_F(AppTest, EditShortcutsWorkTheRulesOutWhenTheyFire) {
  // Fault pinned: the items' states were worked out only when the Edit menu opened, so the
  // shortcuts acted on whatever the last opening had found.
  int monthlyRuns = 0;
  frame->connectCommand(frame->Monthly1, [&] {
    // The command checks editRules at the moment it runs, so it counts only the calls the current
    // rules allow.
    if (frame->editRules().monthly) ++monthlyRuns;
  });
  TMyEdit* area = field(1, 9);  // no selection, no monthly values
  area->setFocus(Qt::MouseFocusReason);
  area->deselect();
  // Opening and closing the menu on the area field leaves states that would block every item. The
  // keys below must not rely on those states.
  emit frame->Edit1->aboutToShow();
  emit frame->Edit1->aboutToHide();

  // Ctrl+X in a field with selected text copies it (the program's copy key) and cuts nothing.
  TMyEdit* noct = field(1, 2);
  noct->setFocus(Qt::MouseFocusReason);
  noct->selectAll();
  const QString text = noct->text();
  QApplication::clipboard()->clear();
  // Ctrl+X copies the selection without cutting it, so the field text is unchanged and the
  // clipboard holds it.
  QTest::keyClick(noct, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(noct->text(), text);
  EXPECT_EQ(QApplication::clipboard()->text(), text);

  // Ctrl+M on a field that takes monthly values.
  QTest::keyClick(noct, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(monthlyRuns, 1);
  // ... and not on one that does not, though the last Ctrl+M was allowed.
  area->setFocus(Qt::MouseFocusReason);
  // The area field takes no monthly values, so this Ctrl+M is not counted even though the previous
  // one was allowed.
  QTest::keyClick(area, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(monthlyRuns, 1);

  // Ctrl+X and Ctrl+C on a results grid copy its selection.
  frame->Calculate1Click();
  frame->resultsForm()->BringToFront();
  frame->resultsForm()->grid()->selectAll();
  QApplication::processEvents();
  // Both keys copy the grid selection, and the copied text is tab-separated.
  for (const Qt::Key key : {Qt::Key_X, Qt::Key_C}) {
    QApplication::clipboard()->clear();
    QTest::keyClick(frame->resultsForm()->grid(), key, Qt::ControlModifier);
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty()) << "key " << key;
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QLatin1Char('\t')));
  }
}

// Closing an input window only hides it and clears IsVisible. The System Parameters command shows
// the same object again and makes it active.
TEST_F(AppTest, ClosedInputWindowIsHiddenNotDestroyed) {
  TInputForm* form = input(1);
  form->BringToFront();
  form->close();
  QApplication::processEvents();
  EXPECT_TRUE(form->isHidden());
  EXPECT_FALSE(form->IsVisible);
  EXPECT_EQ(input(1), form);
  frame->SystemParameters1Click();
  EXPECT_FALSE(form->isHidden());
  EXPECT_EQ(frame->mdiArea()->currentSubWindow(), form);
}

// The result windows in the Windows menu are enabled only after a valid calculation. Plots stays
// disabled even then.
TEST_F(AppTest, WindowsMenuEnablesResultsOnlyWhenValid) {
  emit frame->Windows1->aboutToShow();
  EXPECT_FALSE(frame->SystemPerformance1->isEnabled());
  EXPECT_FALSE(frame->EconomicsPerformance1->isEnabled());
  frame->Calculate1Click();
  emit frame->Windows1->aboutToShow();
  EXPECT_TRUE(frame->SystemPerformance1->isEnabled());
  EXPECT_TRUE(frame->EconomicsPerformance1->isEnabled());
  EXPECT_FALSE(frame->Plots1->isEnabled());
}

// A value the field accepts can still be refused by the calculation, which then names the row and
// shows no results.
TEST_F(AppTest, CalculationRefusingAnInputSaysWhyAndShowsNoResults) {
  // Switching to two-axis brings one message saying that row 10 holds the value entered as the
  // array slope.
  frame->ArrayKindClick(4);  // two-axis: row 10 is the concentration ratio
  // The switch says that row 10 now shows the flat-plate slope.
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_TRUE(boxes.requests[0].text.contains(QStringLiteral("entered as Array slope")));
  boxes.requests.clear();
  // 0 is inside the field's 0 to 180 range, so typing it raises no message, but the calculation
  // then refuses it as a concentration ratio.
  typeAndLeave(1, 10, QStringLiteral("0"));  // the field accepts 0..180
  ASSERT_TRUE(boxes.requests.empty());
  frame->Calculate1Click();
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].caption, QStringLiteral("Parameter Input Error"));
  EXPECT_TRUE(boxes.requests[0].text.contains(QStringLiteral("Concentration Ratio")));
  EXPECT_FALSE(state().ResultsValid);
  EXPECT_TRUE(frame->resultsForm()->isHidden());
}

}  // namespace
}  // namespace pvo::gui::testing
