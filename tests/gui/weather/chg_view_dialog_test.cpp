// The weather-data dialog and the create-new-file dialog driven through their controls, keys
// and buttons, and the Weather menu's commands that open them.
#include "gui/weather/chg_view_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "core/weather/synthetic_epw.h"
#include "core/weather/weather_file.h"
#include "gui/app/dialog_commands.h"
#include "gui/app/dialog_test_support.h"
#include "gui/app/gui_fixture.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"
#include "gui/weather/create_new_file.h"
#include "gui/weather/select_wea_dialog.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo::gui {
namespace {

using namespace pvo::gui::testing;
using model::DataRec;
using model::Real48;
using pvo::testing::epwLines;
using pvo::testing::Hour;
using pvo::testing::joinLines;

// Builds a location with the given name and monthly radiation h. Every location gets latitude
// 40.25, temperature 50, humidity 0.005 and reflectance 0.2. The monthly arrays are filled at
// indices 1 to 12, so month m is element m.
DataRec place(const std::string& name, double h) {
  DataRec rec;
  rec.setName(name);
  rec.Latitude = Real48::fromDouble(40.25);
  for (std::size_t m = 1; m <= 12; ++m) {
    rec.H9[m] = Real48::fromDouble(h);
    rec.T9[m] = Real48::fromDouble(50);
    rec.W9[m] = Real48::fromDouble(0.005);
    rec.rho[m] = Real48::fromDouble(0.2);
  }
  return rec;
}

// Each test gets a temporary folder with two weather files: EAST.WEA holds two locations and
// WEST.WEA holds three. It also gets a program state pointed at EAST.WEA location 2, the
// change/view dialog bound to that state, and a recorder that captures the message boxes the
// dialogs show.
class WeatherDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    weather::createWeatherFile(folder.path() / "EAST.WEA",
                               {place("PORTVILLE XY", 1000), place("ALBANY NY", 1100)});
    weather::createWeatherFile(
        folder.path() / "WEST.WEA",
        {place("SEASIDE OR", 1200), place("DUNES NV", 1300), place("RIDGE NV", 1400)});
    // The trailing slash matters: the archive warning is expected to read ProgramDir followed
    // directly by "EAST.WEA".
    state.ProgramDir = folder.path().string() + "/";
    state.WType[1] = 1;
    state.Units = model::UnitSystemType::Eng;
    state.WDFile = "EAST.WEA";
    // Location numbers are 1-based here. City 2 of EAST.WEA is ALBANY NY, which the create-file
    // dialog is expected to show as list row 1.
    state.CurrentCityNo = 2;
    // LoadLocation gets the same file and number as WDFile and CurrentCityNo, so the record
    // matches them. The tests then expect the dialog to open on ALBANY NY with radiation 1100.
    weather::LoadLocation(state, "EAST.WEA", 2);
    state.LocationName = "ALBANY NY";
  }
  /// Starts editing a cell with a real key press, types `text` and commits it with Return.
  void typeIntoCell(int row, int column, const QString& text) {
    QTableWidget* grid = dialog.grid();
    focusTo(grid);
    grid->setCurrentCell(row, column);
    // The first character goes to the grid itself, which starts the cell editor with that
    // character in it. The rest is typed into the editor that then holds focus, so "61.5" arrives
    // as "6" and then "1.5".
    QTest::keyClicks(grid, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid) << "typing starts the cell editor";
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor closes once the key is handled
    QApplication::processEvents();  // then a refusal of its value is shown
  }

  // Member order is load-bearing. The folder must exist before SetUp writes into it, and state is
  // declared before dialog because dialog is constructed from it.
  pvo::testing::TempDir folder{"pvo-gui-chg"};
  model::ProgramState state;
  TChgViewDlg dialog{state};
  MessageRecorder boxes;
};

// Edits in the grid are written into state.CurrentDataRec as they are committed. Cancel must put
// back the whole record and the Modified flag as they were when the dialog opened.
TEST_F(WeatherDialogs, ShowsEditsByKeyAndCancelRestores) {
  const DataRec before = state.CurrentDataRec;
  whenModal(&dialog, [&] {
    EXPECT_EQ(dialog.windowTitle(), "Change or View Weather Data");
    EXPECT_EQ(dialog.nameEdit()->text(), "ALBANY NY");
    // place() stored 40.25 and the edit shows one decimal, so it reads "40.3".
    EXPECT_EQ(dialog.latitudeEdit()->text(), "40.3");
    EXPECT_EQ(dialog.grid()->horizontalHeaderItem(0)->text(),
              QString::fromUtf8("Solar Rad.\n[Btu/ft\u00B2]"));
    EXPECT_EQ(dialog.grid()->horizontalHeaderItem(3)->text(), "Reflect.");
    EXPECT_EQ(dialog.grid()->verticalHeaderItem(11)->text(), "Dec");
    EXPECT_EQ(dialog.grid()->item(0, 0)->text(), "1100");
    // Humidity 0.005 is shown with four decimals while temperature shows one ("50.0"), so each
    // column keeps its own display format.
    EXPECT_EQ(dialog.grid()->item(0, 2)->text(), "0.0050");

    typeIntoCell(2, 1, "61.5");
    // Grid rows count months from 0 while T9 counts from 1, so grid row 2 is March, stored in
    // T9[3].
    EXPECT_EQ(state.CurrentDataRec.T9[3], Real48::fromDouble(61.5));
    EXPECT_EQ(dialog.grid()->item(2, 1)->text(), "61.5");
    typeIntoCell(4, 0, "12x");  // "12" is taken as typed, "12x" is ignored
    EXPECT_EQ(state.CurrentDataRec.H9[5], Real48::fromDouble(12));
    EXPECT_EQ(dialog.grid()->item(4, 0)->text(), "12");
    EXPECT_TRUE(state.Modified);
    dialog.cancelButton()->click();
  });
  // whenModal only arms the action. runChangeView opens the dialog and the action runs inside its
  // modal loop, so the arming has to come first.
  EXPECT_EQ(dialog.runChangeView(), QDialog::Rejected);
  EXPECT_EQ(state.CurrentDataRec, before);
  EXPECT_FALSE(state.Modified);
}

// Pins a fault: Escape in a cell showed the old value again while the typed one stayed in the
// data, and OK stored it.
TEST_F(WeatherDialogs, EscapeInACellAbandonsTheTypedValue) {
  // Modified is cleared first so the later check shows that abandoning the edit leaves no trace of
  // it.
  state.Modified = false;
  const DataRec before = state.CurrentDataRec;
  whenModal(&dialog, [&] {
    QTableWidget* grid = dialog.grid();
    focusTo(grid);
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));  // February's temperature
    // The single click makes February's temperature (row 1, column 1) the current cell, and the
    // double click then opens its editor.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid) << "the double click opens the cell editor";
    // Ctrl+A selects the editor's "50.0" so the typed "25" replaces it instead of being appended.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "25");
    EXPECT_EQ(state.CurrentDataRec.T9[2], Real48::fromDouble(25)) << "typing is used at once";
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible()) << "Escape ends the edit, not the dialog";
    // The grid shows place()'s 50 again with one decimal, and both the record and Modified are
    // back to their state before the edit.
    EXPECT_EQ(grid->item(1, 1)->text(), "50.0");
    EXPECT_EQ(state.CurrentDataRec, before);
    EXPECT_FALSE(state.Modified);
    dialog.okButton()->click();
  });
  EXPECT_EQ(dialog.runChangeView(), QDialog::Accepted);
  EXPECT_EQ(state.CurrentDataRec.T9[2], before.T9[2]);
}

TEST_F(WeatherDialogs, CopyAndPasteByKeysAndABadPasteNamesItsCell) {
  whenModal(&dialog, [&] {
    QTableWidget* grid = dialog.grid();
    focusTo(grid);
    grid->setCurrentCell(0, 0);
    EXPECT_FALSE(dialog.copyButton()->isEnabled());
    // Shift+Down and then Shift+Right grow the selection from January's radiation to a 2×2 block
    // covering January and February radiation and temperature. That selection enables Copy.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(dialog.copyButton()->isEnabled());
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Copied cells are separated by a tab within a row and by CRLF between rows, with no CRLF
    // after the last row.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1100\t50.0\r\n1100\t50.0");
    EXPECT_FALSE(dialog.copyButton()->isEnabled()) << "the selection collapsed";

    // Pasted at row 5 column 2 (June humidity), the 2×2 block reaches row 6 column 3. So "oops"
    // falls on July's reflectance, which the message names, and that one bad cell cancels the
    // whole paste.
    QGuiApplication::clipboard()->setText("7\t8\r\n9\toops\r\n");
    EXPECT_TRUE(dialog.pasteButton()->isEnabled());
    grid->setCurrentCell(5, 2);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text,
              "Nothing was pasted: \"oops\" for \"Reflect.\" in July is not a number.");
    EXPECT_EQ(boxes.messages[0].caption, "Error");
    EXPECT_EQ(grid->item(5, 2)->text(), "0.0050") << "nothing pasted";

    // A single column of two values pasted at January's reflectance fills January and February.
    // The reflectance column shows two decimals, so 0.4 reads "0.40", and after OK rho[2] holds
    // it.
    QGuiApplication::clipboard()->setText("0.3\r\n0.4");
    grid->setCurrentCell(0, 3);
    dialog.pasteButton()->click();
    EXPECT_EQ(grid->item(1, 3)->text(), "0.40");
    dialog.okButton()->click();
  });
  EXPECT_EQ(dialog.runChangeView(), QDialog::Accepted);
  EXPECT_EQ(state.CurrentDataRec.rho[2], Real48::fromDouble(0.4));
}

// A latitude typed with the letter O is refused on OK, leaving the dialog open with that text
// selected. After valid entries, Archive writes location 2 back into EAST.WEA, emits
// locationChanged once and updates the location name in state.
TEST_F(WeatherDialogs, OkRefusesABadLatitudeAndArchiveWritesTheRecord) {
  int changed = 0;
  QObject::connect(&dialog, &TChgViewDlg::locationChanged, [&] { ++changed; });
  const auto before = pvo::testing::readBytes(folder.path() / "EAST.WEA");
  whenModal(&dialog, [&] {
    dialog.latitudeEdit()->setText("4O.5");
    dialog.okButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.latitudeEdit()->selectedText(), "4O.5");
    dialog.latitudeEdit()->setText("41.5");
    dialog.nameEdit()->setText("ALBANY EAST NY");
    typeIntoCell(0, 0, "999");
    dialog.archiveButton()->click();
  });
  EXPECT_EQ(dialog.runChangeView(), QDialog::Accepted);
  // Two boxes in all: the latitude refusal, then the warning asked before the file is rewritten.
  ASSERT_EQ(boxes.messages.size(), 2u);
  // The refused latitude is said, not only beeped.
  EXPECT_EQ(boxes.messages[0].text.toStdString(),
            "The latitude must be a number of degrees (north positive, south negative).");
  EXPECT_EQ(boxes.messages[1].caption, "Warning");
  EXPECT_EQ(boxes.messages[1].text.toStdString(),
            "You are about to permanently modify weather file " + state.ProgramDir +
                "EAST.WEA.  Continue?");
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(state.LocationName, "ALBANY EAST NY");
  // readRecord takes the same 1-based location number, so record 2 is ALBANY NY's entry rewritten
  // under its new name.
  const DataRec written = weather::readRecord(folder.path() / "EAST.WEA", 2);
  EXPECT_EQ(written.name(), "ALBANY EAST NY");
  EXPECT_EQ(written.Latitude, Real48::fromDouble(41.5));
  EXPECT_EQ(written.H9[1], Real48::fromDouble(999));
  const auto after = pvo::testing::readBytes(folder.path() / "EAST.WEA");
  // Archiving location 2 must leave the first 455 bytes of the file as they were.
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 455, after.begin()));
}

// Pasting or typing 20000 as an April temperature was taken, and Calculate then gave April's
// results as zeros without a word. Typed, pasted or left for OK, an impossible value is refused
// with a message that names the month and the quantity; the cell keeps its value.
TEST_F(WeatherDialogs, ImpossibleWeatherIsRefusedWithAMessageOnEditPasteOkAndArchive) {
  // April's temperature is T9[4], shown in grid row 3.
  const Real48 april = state.CurrentDataRec.T9[4];
  whenModal(&dialog, [&] {
    QTableWidget* grid = dialog.grid();
    // The refusal gives the allowed range in °F because the fixture uses English units. The cell
    // keeps both its old text and the current-cell position.
    typeIntoCell(3, 1, "20000");
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].caption, "Error");
    EXPECT_EQ(boxes.messages[0].text.toStdString(),
              "The weather data of \"ALBANY NY\" has no valid \"Temp.\" for April (20000.0 "
              "\u00B0F); it must lie between -130.0 and 140.0 \u00B0F.");
    EXPECT_EQ(grid->item(3, 1)->text(), "50.0") << "the value from before the edit";
    EXPECT_EQ(state.CurrentDataRec.T9[4], april);
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(grid->currentColumn(), 1);

    // An emptied cell is no value, and is kept.
    focusTo(grid);
    // Typing "1" and then Backspace leaves the editor empty. Return then commits no value and
    // shows no message. June's reflectance (row 5, column 3) reads -999.00, which is also what
    // rho[6] holds after OK.
    grid->setCurrentCell(5, 3);
    QTest::keyClicks(grid, "1");
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(grid->item(5, 3)->text(), "-999.00");

    // Pasted at row 6 (July) column 2, the second line lands on August's humidity, where -0.01 is
    // refused and August is named. July's humidity keeps 0.0050, so no part of the block is
    // applied.
    QGuiApplication::clipboard()->setText("0.004\t0.2\r\n-0.01\t0.3");
    grid->setCurrentCell(6, 2);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_NE(boxes.messages[1].text.indexOf("\"Humidity\" for August (-0.0100 lb/lb)"), -1)
        << boxes.messages[1].text.toStdString();
    EXPECT_EQ(grid->item(6, 2)->text(), "0.0050") << "nothing pasted";

    // Moved to 85° N, January's radiation is more than reaches the top of the atmosphere.
    dialog.latitudeEdit()->setText("85");
    dialog.okButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.messages.size(), 3u);
    EXPECT_NE(boxes.messages[2].text.indexOf("\"Solar Rad.\" for January (1100 Btu/ft\u00B2)"), -1)
        << boxes.messages[2].text.toStdString();
    dialog.archiveButton()->click();
    ASSERT_EQ(boxes.messages.size(), 4u) << "refused before the question";
    EXPECT_EQ(boxes.messages[3].text, boxes.messages[2].text);
    // Typing the shown "40.3" back leaves the stored latitude at 40.25, as the final check
    // expects.
    dialog.latitudeEdit()->setText("40.3");
    dialog.okButton()->click();
  });
  EXPECT_EQ(dialog.runChangeView(), QDialog::Accepted);
  EXPECT_EQ(state.CurrentDataRec.T9[4], april);
  EXPECT_EQ(state.CurrentDataRec.rho[6], Real48::fromDouble(-999));
  EXPECT_EQ(state.CurrentDataRec.Latitude, Real48::fromDouble(40.25));
}

// Locations from two files go into a new file in the order they are added. A first, empty
// save-file choice leaves the dialog open.
TEST_F(WeatherDialogs, CreateNewFileFromThreeLocationsOfTwoFiles) {
  TCreateNewFile create(state);
  const std::string target = (folder.path() / "MINE.WEA").string();
  int asked = 0;
  // The first call returns an empty name, which the first OK treats as no choice. The second call
  // returns MINE.WEA in the folder.
  create.setChooseSaveFile(
      [&] { return ++asked == 1 ? QString() : QString::fromStdString(target); });
  whenModal(&create, [&] {
    EXPECT_EQ(create.windowTitle(), "Create New Data File");
    EXPECT_EQ(create.locationList()->currentRow(), 1) << "the current location";
    EXPECT_TRUE(create.locationList()->selectedItems().isEmpty());
    create.fileList()->setCurrentRow(1);  // WEST.WEA
    ASSERT_EQ(create.locationList()->count(), 3);
    clickOn(create.locationList()->viewport());  // toggles SEASIDE OR
    // Items are selected one by one, so SEASIDE OR and RIDGE NV (item 2) are added from WEST.WEA
    // while DUNES NV (item 1) is not.
    create.locationList()->item(2)->setSelected(true);
    create.addButton()->click();
    create.fileList()->setCurrentRow(0);  // EAST.WEA
    create.locationList()->item(0)->setSelected(true);
    create.addButton()->click();
    QStringList entries;
    for (int i = 0; i < create.entryList()->count(); ++i)
      entries << create.entryList()->item(i)->text();
    EXPECT_EQ(entries, (QStringList{"WEST.WEA\\SEASIDE OR", "WEST.WEA\\RIDGE NV",
                                    "EAST.WEA\\PORTVILLE XY"}));
    create.okButton()->click();  // save dialog cancelled: nothing happens
    EXPECT_TRUE(create.isVisible());
    create.okButton()->click();
  });
  EXPECT_EQ(create.exec(), QDialog::Accepted);
  const auto east = pvo::testing::readBytes(folder.path() / "EAST.WEA");
  const auto west = pvo::testing::readBytes(folder.path() / "WEST.WEA");
  // The expected file is built from source byte ranges in entry order: WEST.WEA's first 455 bytes,
  // WEST.WEA from byte 910 to its end, then EAST.WEA's first 455 bytes.
  pvo::testing::Bytes expected(west.begin(), west.begin() + 455);
  expected.insert(expected.end(), west.begin() + 910, west.end());
  expected.insert(expected.end(), east.begin(), east.begin() + 455);
  EXPECT_EQ(pvo::testing::readBytes(target), expected);
  EXPECT_EQ(state.WDFile, "EAST.WEA") << "browsing does not change the current file";
  EXPECT_EQ(state.CurrentCityNo, 2);
}

// Each OK takes the next of four targets. The file in use and the file the chosen location comes
// from are refused with errors. The existing OTHER.WEA is replaced only after a question, answered
// Cancel the first time and OK the second.
TEST_F(WeatherDialogs, CreateNewFileKeepsTheFileInUseAndAsksBeforeReplacingAnother) {
  // Fault pinned: the new file could be saved over the weather file in use (or over one of
  // its own sources), and any existing file was replaced without saying what it held.
  weather::createWeatherFile(folder.path() / "OTHER.WEA",
                             {place("A", 1), place("B", 2), place("C", 3)});
  const auto east = pvo::testing::readBytes(folder.path() / "EAST.WEA");
  const auto west = pvo::testing::readBytes(folder.path() / "WEST.WEA");
  const auto other = pvo::testing::readBytes(folder.path() / "OTHER.WEA");
  TCreateNewFile create(state);
  // One name is popped per OK: EAST.WEA is WDFile, WEST.WEA is the source of the added location,
  // and OTHER.WEA is asked about twice.
  std::deque<std::string> targets = {"EAST.WEA", "WEST.WEA", "OTHER.WEA", "OTHER.WEA"};
  create.setChooseSaveFile([&] {
    const std::string name = targets.front();
    targets.pop_front();
    return QString::fromStdString((folder.path() / name).string());
  });
  boxes.answers = {1, 1, 2, 1};  // the two refusals, Cancel, then OK
  whenModal(&create, [&] {
    create.fileList()->setCurrentRow(2);  // WEST.WEA
    create.locationList()->item(0)->setSelected(true);
    create.addButton()->click();
    // Each of the first three OKs ends in a refusal or a cancelled question, so the dialog must
    // still be open after each.
    for (int i = 0; i < 3; ++i) {
      create.okButton()->click();
      EXPECT_TRUE(create.isVisible()) << i;
    }
    create.okButton()->click();
  });
  EXPECT_EQ(create.exec(), QDialog::Accepted);
  ASSERT_EQ(boxes.messages.size(), 4u);
  EXPECT_EQ(boxes.messages[0].caption, "Error");
  EXPECT_TRUE(boxes.messages[0].text.startsWith("EAST.WEA is the weather file in use"))
      << boxes.messages[0].text.toStdString();
  EXPECT_TRUE(boxes.messages[1].text.contains("holds locations chosen for the new file"))
      << boxes.messages[1].text.toStdString();
  for (std::size_t i : {2u, 3u}) {
    EXPECT_EQ(boxes.messages[i].text,
              "OTHER.WEA already exists and holds 3 locations. Replace it with the new file of "
              "1 location?");
    EXPECT_EQ(boxes.messages[i].kind, 6);
  }
  // The refused targets are unchanged byte for byte, while OTHER.WEA now holds the single chosen
  // location.
  EXPECT_EQ(pvo::testing::readBytes(folder.path() / "EAST.WEA"), east);
  EXPECT_EQ(pvo::testing::readBytes(folder.path() / "WEST.WEA"), west);
  EXPECT_NE(pvo::testing::readBytes(folder.path() / "OTHER.WEA"), other);
  EXPECT_EQ(weather::countRecords(folder.path() / "OTHER.WEA"), 1);
}

// An import of several EPW files writes either all of them or nothing. Importing a station the
// file already holds asks first and names the location that holds it.
TEST_F(WeatherDialogs, ImportEpwAppendsEveryFileOrNothing) {
  const auto writeEpw = [&](const std::string& name, const std::vector<std::string>& lines) {
    const auto path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << joinLines(lines);
    return QString::fromStdString(path.string());
  };
  // The generated year has 10 °C every hour and 500 Wh of global radiation only in hours 10
  // through 15. The same values come out on every call.
  const auto steady = [](int, int, int h) {
    Hour v;
    v.dryBulbC = 10;
    v.globalWh = (h >= 10 && h <= 15) ? 500 : 0;
    return v;
  };
  const QString good = writeEpw("good.epw", epwLines(steady));
  auto cut = epwLines(steady);
  // Keeping only the first 5000 lines leaves the year incomplete, so cut.epw fails to import.
  cut.resize(5000);
  const QString truncated = writeEpw("cut.epw", cut);

  TSelectWEAFileDlg files(state);
  QStringList answer;
  files.setChooseEpwFiles([&] { return answer; });
  const auto before = pvo::testing::readBytes(folder.path() / "WEST.WEA");
  whenModal(&files, [&] {
    files.fileList()->setCurrentRow(1);  // WEST.WEA
    answer = {good, truncated};
    // good.epw is listed first, yet the failure of cut.epw leaves WEST.WEA unchanged, and the
    // error names cut.epw.
    files.importButton()->click();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].caption, "Error");
    EXPECT_TRUE(boxes.messages[0].text.contains("cut.epw")) << boxes.messages[0].text.toStdString();
    EXPECT_EQ(pvo::testing::readBytes(folder.path() / "WEST.WEA"), before) << "nothing written";

    answer = {good};
    files.importButton()->click();
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[1].caption, "Information");
    // WEST.WEA held three locations, so the imported one becomes location 4.
    EXPECT_TRUE(boxes.messages[1].text.startsWith("Added to WEST.WEA:\n4  "))
        << boxes.messages[1].text.toStdString();

    // The same station again: asked, naming the location that holds it (a fault pinned: it
    // was added a second time under the name with the station).
    const std::string held = weather::readAllRecords(folder.path() / "WEST.WEA")[3].name();
    const QString question =
        QString::fromStdString("The station of good.epw is already location 4 \"" + held +
                               "\" of WEST.WEA. Add it "
                               "again?");
    // Answering No gives the question and then a second box saying nothing was added, four boxes
    // so far. The file keeps 4 locations.
    boxes.answers = {7};  // No
    files.importButton()->click();
    ASSERT_EQ(boxes.messages.size(), 4u);
    EXPECT_EQ(boxes.messages[2].text, question);
    EXPECT_EQ(boxes.messages[2].kind, 7);
    EXPECT_EQ(boxes.messages[3].text, "Nothing was added to WEST.WEA.");
    EXPECT_EQ(weather::countRecords(folder.path() / "WEST.WEA"), 4);
    // Answering Yes adds the same station again, as location 5.
    boxes.answers = {6};  // Yes
    files.importButton()->click();
    ASSERT_EQ(boxes.messages.size(), 6u);
    EXPECT_EQ(boxes.messages[4].text, question);
    EXPECT_TRUE(boxes.messages[5].text.startsWith("Added to WEST.WEA:\n5  "))
        << boxes.messages[5].text.toStdString();
    files.cancelButton()->click();
  });
  files.exec();
  EXPECT_EQ(weather::countRecords(folder.path() / "WEST.WEA"), 5);
  EXPECT_EQ(state.WDFile, "EAST.WEA");
}

// The button reads every hourly format, not EPW alone: a PVGIS typical year (CSV, no place
// name) becomes a location named by its coordinates.
TEST_F(WeatherDialogs, ImportWeatherFileReadsEveryFormat) {
  // A gzipped PVGIS CSV and a gzipped TMY2 file come in through the same button. Both are reported
  // in one box, one location per line in the order chosen.
  TSelectWEAFileDlg files(state);
  EXPECT_EQ(files.importButton()->text(), "Import Weather File...");
  const QString pvgis = QString::fromStdString(std::string(PVORVANO_TEST_DATA) +
                                               "/weather/pvgis_tmy_45.000_8.000_2005_2023.csv.gz");
  const QString tmy2 =
      QString::fromStdString(std::string(PVORVANO_TEST_DATA) + "/weather/tmy2_12839.tm2.gz");
  files.setChooseEpwFiles([&] { return QStringList{pvgis, tmy2}; });
  whenModal(&files, [&] {
    files.fileList()->setCurrentRow(1);  // WEST.WEA
    files.importButton()->click();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text.toStdString(),
              "Added to WEST.WEA:\n4  45.000 N 8.000 E (PVGIS)\n5  Miami FL");
    files.cancelButton()->click();
  });
  files.exec();
  EXPECT_EQ(weather::countRecords(folder.path() / "WEST.WEA"), 5);
}

/// Runs `action` once `dialog` is shown in its modal loop, even when another dialog's loop runs
/// first (the editor opens only after the weather-file dialog closed).
template <typename Action>
void whenShown(QDialog* dialog, Action action) {
  // The timer is a child of the dialog, so it is destroyed with it if the action never runs. It
  // polls every 5 ms until the dialog is visible.
  auto* timer = new QTimer(dialog);
  QObject::connect(timer, &QTimer::timeout, dialog, [dialog, action, timer] {
    if (!dialog->isVisible()) return;
    // Stopping before the action keeps the timer from firing again while the action runs.
    // deleteLater is used because the code is still inside the timer's own timeout signal.
    timer->stop();
    timer->deleteLater();
    action();
  });
  timer->start(5);
}

/// The Weather menu's commands in the running program.
class WeatherMenu : public FrameTest {
 protected:
  // Each menu test gets USA.WEA copied from the build directory and A.WEA with one location in the
  // fixture's folder. connectDialogCommands returns the object whose dialogs the tests drive.
  void SetUp() override {
    FrameTest::SetUp();
    std::filesystem::copy_file(std::string(PVORVANO_BIN_DIR) + "/USA.WEA",
                               dir.path().toStdString() + "/USA.WEA");
    weather::createWeatherFile(dir.path().toStdString() + "/A.WEA", {place("ONLY ONE", 900)});
    commands = connectDialogCommands(*frame);
  }
  DialogCommands* commands = nullptr;
};

// Add New Data chooses a file and then opens the editor on a new location one past the file's
// last. Cancel returns the previous file, number and data, while Archive appends the location and
// makes it current.
TEST_F(WeatherMenu, AddNewDataAppendsToTheChosenFileAndCancelKeepsTheLocation) {
  const std::string wdFile = state().WDFile;
  const auto cityNo = state().CurrentCityNo;
  const DataRec current = state().CurrentDataRec;
  TSelectWEAFileDlg* files = commands->selectWEAFileDialog();
  TChgViewDlg* editor = commands->chgViewDialog();

  // Cancel in the editor: the previous file, number and data stay current.
  whenModal(files, [&] {
    files->fileList()->setCurrentRow(0);  // A.WEA
    files->okButton()->click();
  });
  whenShown(editor, [&] {
    EXPECT_EQ(state().WDFile, "A.WEA");
    // A.WEA holds one location, so the new one is number 2.
    EXPECT_EQ(state().CurrentCityNo, 2);
    editor->cancelButton()->click();
  });
  frame->AddNewData1->trigger();
  EXPECT_EQ(state().WDFile, wdFile);
  EXPECT_EQ(state().CurrentCityNo, cityNo);
  EXPECT_EQ(state().CurrentDataRec, current);

  whenModal(files, [&] {
    files->fileList()->setCurrentRow(0);
    files->okButton()->click();
  });
  whenShown(editor, [&] {
    editor->nameEdit()->setText("NEW SITE");
    editor->archiveButton()->click();
  });
  frame->AddNewData1->trigger();
  // Archive appended the new location, so A.WEA now holds two and the design's city field shows
  // the new name.
  EXPECT_EQ(weather::countRecords(dir.path().toStdString() + "/A.WEA"), 2);
  EXPECT_EQ(state().WDFile, "A.WEA");
  EXPECT_EQ(state().CurrentCityNo, 2);
  EXPECT_EQ(field(1, 1)->text(), "NEW SITE");

  // Change/View Data opens on the new location.
  whenShown(editor, [&] {
    EXPECT_EQ(editor->nameEdit()->text(), "NEW SITE");
    editor->cancelButton()->click();
  });
  frame->ChangeViewData1->trigger();
}

// In both cases the test calculates first. OK after an unchanged editor keeps results valid and
// their windows visible, while a changed cell invalidates them and hides both the results and
// economics windows.
TEST_F(WeatherMenu, ChangedWeatherHidesTheResultsCalculatedFromTheOldData) {
  // Fault pinned: after a weather OK the results windows still showed the old numbers.
  TChgViewDlg* editor = commands->chgViewDialog();
  for (const bool change : {false, true}) {
    SCOPED_TRACE(change ? "a cell changed" : "nothing changed");
    frame->Calculate1Click();
    ASSERT_TRUE(frame->resultsForm()->isVisible());
    whenShown(editor, [&] {
      if (change) {
        // "2" typed on the grid opens April's temperature cell, then "1.5" and Return commit 21.5.
        editor->grid()->setCurrentCell(3, 1);
        QTest::keyClicks(editor->grid(), "2");
        QWidget* cell = QApplication::focusWidget();
        QTest::keyClicks(cell, "1.5");
        QTest::keyClick(cell, Qt::Key_Return);
        QApplication::processEvents();
      }
      editor->okButton()->click();
    });
    frame->ChangeViewData1->trigger();
    EXPECT_EQ(state().ResultsValid, !change);
    EXPECT_EQ(frame->resultsForm()->isVisible(), !change);
    EXPECT_EQ(frame->econForm()->isVisible(), !change);
  }
}

// In Add New Data mode, OK without Archive asks first. Cancel keeps the dialog open, while OK
// leaves with the previous file, location, data and city name, and nothing is written to A.WEA.
TEST_F(WeatherMenu, AddNewDataSaysSoAndOkWithoutArchiveKeepsThePreviousLocation) {
  // Fault pinned: OK without Archive left the design on A.WEA record 2, which the file does
  // not hold.
  const std::string wdFile = state().WDFile;
  const auto cityNo = state().CurrentCityNo;
  const DataRec current = state().CurrentDataRec;
  const QString city = field(1, 1)->text();
  TSelectWEAFileDlg* files = commands->selectWEAFileDialog();
  TChgViewDlg* editor = commands->chgViewDialog();
  whenModal(files, [&] {
    files->fileList()->setCurrentRow(0);  // A.WEA
    files->okButton()->click();
  });
  boxes.answers = {2, 1};  // Cancel stays, OK leaves
  whenShown(editor, [&] {
    EXPECT_EQ(editor->windowTitle(), "Add New Weather Data");
    EXPECT_TRUE(editor->noticeLabel()->isVisible());
    // The notice names the new location's number and file, 2 of A.WEA.
    EXPECT_TRUE(editor->noticeLabel()->text().startsWith("New location 2 of A.WEA"));
    editor->nameEdit()->setText("RENAMED");
    editor->okButton()->click();
    // The first answer is Cancel, so the dialog stays open for the second OK.
    EXPECT_TRUE(editor->isVisible());
    editor->okButton()->click();
  });
  frame->AddNewData1->trigger();
  // Each OK asked before leaving; the first request's text is the question checked here.
  ASSERT_EQ(boxes.requests.size(), 2u);
  EXPECT_EQ(boxes.requests[0].text.toStdString(),
            "The new location is not in A.WEA until Archive writes it. Leave without adding "
            "it?");
  EXPECT_EQ(state().WDFile, wdFile);
  EXPECT_EQ(state().CurrentCityNo, cityNo);
  EXPECT_EQ(state().CurrentDataRec, current);
  EXPECT_EQ(field(1, 1)->text(), city);
  EXPECT_EQ(weather::countRecords(dir.path().toStdString() + "/A.WEA"), 1);

  // View/change mode keeps its own title and no notice.
  whenShown(editor, [&] {
    EXPECT_EQ(editor->windowTitle(), "Change or View Weather Data");
    EXPECT_FALSE(editor->noticeLabel()->isVisible());
    editor->cancelButton()->click();
  });
  frame->ChangeViewData1->trigger();
}

}  // namespace
}  // namespace pvo::gui
