// "Import Measured Load..." in the load editor, opened from the Load menu of a running frame:
// the file dialog, the preview and its options, what OK stores (the table and the
// "% standard deviation of load" that the system input window then shows), and the ways out
// that leave the design as it was.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <functional>
#include <string>

#include "core/calc/calc_fixture.h"
#include "core/input/load_editor.h"
#include "core/load/measured_load.h"
#include "core/load/series_fixture.h"
#include "core/model/errors.h"
#include "gui/app/dialog_commands.h"
#include "gui/app/dialog_test_support.h"
#include "gui/app/gui_fixture.h"
#include "gui/input/load_import_dialog.h"
#include "support/temp_dir.h"

namespace pvo::gui {
namespace {

using pvo::gui::testing::FrameTest;
using pvo::gui::testing::whenModal;

const std::string kExample = std::string(PVORVANO_SOURCE_DIR) + "/data/example-household-load.csv";
constexpr int kSpreadRow = 8;  // "% standard deviation of load" in the system input window

/// The reader's verdict on `path`: its result, or its one-line message.
std::string readerMessage(const std::string& path, const load::ImportOptions& options = {}) {
  try {
    load::importLoadSeriesFile(path, options);
  } catch (const FileError& e) {
    return e.what();
  }
  return {};
}

class LoadImport : public FrameTest {
 protected:
  LoadImport() { systemKind = 2; }  // battery storage: σ goes to the slot of kind 2
  void SetUp() override {
    FrameTest::SetUp();
    commands = connectDialogCommands(*frame);
  }

  /// Opens the load editor from the Load menu and runs `inEditor` in it; the editor must be
  /// closed by then, else it is cancelled and the test fails.
  void inLoadEditor(std::function<void(TLoadForm*)> inEditor) {
    TLoadForm* form = commands->loadForm();
    whenModal(form, [form, inEditor] {
      inEditor(form);
      if (form->isVisible()) {
        ADD_FAILURE() << "the load editor was left open";
        form->reject();
      }
    });
    frame->ChangeViewLoad1->trigger();
  }

  /// Clicks "Import Measured Load..." in `form`, answers the file dialog with `file` ("" =
  /// Cancel) and runs `inPreview` in the preview once it is up; the preview must be closed by
  /// then. Returns whether the preview came up.
  bool importFrom(TLoadForm* form, const QString& file,
                  std::function<void(TLoadImportDlg*)> inPreview) {
    files.answers.push_back(file);
    return testing::duringModal<TLoadImportDlg>([form] { form->importButton()->click(); },
                                                [inPreview](TLoadImportDlg* p) {
                                                  ASSERT_TRUE(readDone(p));
                                                  inPreview(p);
                                                });
  }

  /// Lets the preview's reading end and show its result.
  static bool readDone(TLoadImportDlg* p) {
    return testing::processEventsUntil([p] { return !p->reading(); });
  }

  /// Enter pressed in `target`.
  static void pressEnter(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::processEvents();
  }

  DialogCommands* commands = nullptr;
};

TEST_F(LoadImport, ExampleSeriesGoesIntoTheTableAndTheSpreadRow) {
  const load::MeasuredLoad expected = load::importLoadSeriesFile(kExample, {});
  load::ImportOptions endStamps;
  endStamps.stamps = load::StampMark::End;
  const load::MeasuredLoad endExpected = load::importLoadSeriesFile(kExample, endStamps);
  ASSERT_NE(endExpected.table, expected.table);
  load::ImportOptions atlantis;
  atlantis.zone = "Nowhere/Atlantis";
  const model::TLoad before = state().Load;
  state().ResultsValid = true;
  state().Modified = false;
  // A number typed into another row of the system window and not yet committed.
  field(1, 3)->setText(QStringLiteral("0.15"));

  inLoadEditor([&](TLoadForm* form) {
    // On "Chg. All", where OK copies that profile over every month.
    form->tabs()->setCurrentIndex(0);
    const bool up = importFrom(form, QString::fromStdString(kExample), [&](TLoadImportDlg* p) {
      EXPECT_EQ(p->windowTitle(), "Import Measured Load");
      EXPECT_EQ(p->unitsBox()->itemText(0), "From the file");
      EXPECT_EQ(p->unitsBox()->itemText(2), "kWh");
      EXPECT_EQ(p->stampsBox()->itemText(1), "End");
      ASSERT_TRUE(p->measured());
      EXPECT_EQ(p->measured()->table, expected.table);
      EXPECT_EQ(p->profileTable()->item(18, 0)->text(),  // January, 18 - 19
                QString::fromStdString(input::loadColumnTexts(expected.table, 1)[18]));
      // 34.302559398059429 % (the series' generator states it), shown with the row's decimals.
      EXPECT_EQ(p->spreadLabel()->text(), "% standard deviation of load: 34.30 %");
      EXPECT_TRUE(p->coverageText()->toPlainText().contains("readings: 8760"));
      EXPECT_TRUE(p->okButton()->isEnabled());

      // Every option reads the file again.
      p->stampsBox()->setCurrentIndex(1);
      ASSERT_TRUE(readDone(p));
      ASSERT_TRUE(p->measured());
      EXPECT_EQ(p->measured()->table, endExpected.table);
      EXPECT_EQ(p->profileTable()->item(18, 0)->text(),
                QString::fromStdString(input::loadColumnTexts(endExpected.table, 1)[18]));
      p->stampsBox()->setCurrentIndex(0);
      ASSERT_TRUE(readDone(p));
      // Enter in the zone's field reads with the zone and does not press OK.
      p->zoneEdit()->setText(QStringLiteral("Nowhere/Atlantis"));
      pressEnter(p->zoneEdit());
      ASSERT_TRUE(readDone(p));
      EXPECT_TRUE(p->isVisible());
      EXPECT_EQ(p->message().toStdString(), readerMessage(kExample, atlantis));
      EXPECT_FALSE(p->okButton()->isEnabled());
      p->zoneEdit()->clear();
      pressEnter(p->zoneEdit());
      ASSERT_TRUE(readDone(p));
      ASSERT_TRUE(p->isVisible()) << "Enter in the zone's field pressed OK";
      EXPECT_TRUE(p->message().isEmpty());
      ASSERT_TRUE(p->okButton()->isEnabled());
      p->okButton()->click();
    });
    ASSERT_TRUE(up);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].filter, "CSV files (*.csv);;All files (*)");
    // The editor shows the imported January, not the "Chg. All" profile.
    EXPECT_EQ(form->im, 1);
    EXPECT_EQ(form->EditBox(19)->text(),
              QString::fromStdString(input::loadFieldText(expected.table, 1, 19)));
    form->okButton()->click();
  });

  for (int m = 1; m <= 12; ++m)
    for (int h = 1; h <= 24; ++h) ASSERT_EQ(state().Load[m][h], expected.table[m][h]) << m << h;
  EXPECT_EQ(state().Load[0], before[0]) << "the Chg. All profile stays";
  EXPECT_EQ(stored(1, kSpreadRow), model::roundToReal48(expected.sigmaPercent));
  EXPECT_EQ(field(1, kSpreadRow)->text(), "34.3026") << "the stored spread, not rounded";
  EXPECT_EQ(field(1, 3)->text(), "0.15") << "only the spread's row is shown again";
  EXPECT_TRUE(state().Modified);
  EXPECT_FALSE(state().ResultsValid);
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(LoadImport, NothingChangesWithoutBothOks) {
  struct Case {
    const char* name;
    QString file;    // "": the file dialog is cancelled
    bool previewOk;  // OK in the preview
    bool editorOk;   // OK in the editor, else Cancel
  };
  const QString example = QString::fromStdString(kExample);
  const Case cases[] = {
      {"file dialog cancelled", QString(), false, true},
      {"preview cancelled", example, false, true},
      {"editor cancelled after the import", example, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state().Modified = false;
    const model::TLoad load = state().Load;
    const model::ParamBlock params = state().Params;
    const QString spreadText = field(1, kSpreadRow)->text();
    inLoadEditor([&](TLoadForm* form) {
      const bool up = importFrom(form, c.file, [&](TLoadImportDlg* p) {
        (c.previewOk ? p->okButton() : p->cancelButton())->click();
      });
      EXPECT_EQ(up, !c.file.isEmpty());
      if (c.previewOk) {
        ASSERT_NE(state().Load, load) << "the import did not reach the editor";
      }
      (c.editorOk ? form->okButton() : form->cancelButton())->click();
    });
    EXPECT_EQ(state().Load, load);
    EXPECT_EQ(state().Params, params);
    EXPECT_FALSE(state().Modified);
    EXPECT_EQ(field(1, kSpreadRow)->text(), spreadText);
  }
}

TEST_F(LoadImport, RefusalsShowTheirReasonAndKeepOkOff) {
  pvo::testing::TempDir folder{"pvo-load-import"};
  const std::string bad = (folder.path() / "bad.csv").string();
  std::ofstream(bad) << "timestamp,energy (kWh)\n2023-01-01T00:00,0.5\n2023-01-01T01:00,abc\n";
  // A year without a unit in its heading: refused until a unit is chosen.
  auto lines = pvo::testing::makeSeriesLines({60, true, pvo::testing::FixtureTime::Standard});
  lines[0] = "timestamp,usage";
  const std::string noUnit = (folder.path() / "no-unit.csv").string();
  std::ofstream(noUnit) << pvo::testing::joinLines(lines);
  load::ImportOptions kWh;
  kWh.units = load::ValueUnit::KWh;

  struct Case {
    const char* name;
    std::string file;
    bool monthlySpread;  // row 8 holds monthly values
    std::string message;
    int fixingUnit;  // units entry that makes the series readable; -1: none
  };
  // The monthly values come last: they stay in the design.
  const Case cases[] = {
      {"a reading that is not a number", bad, false, readerMessage(bad), -1},
      {"no unit until one is chosen", noUnit, false, readerMessage(noUnit), 2},
      {"a row holding monthly values", kExample, true,
       "row 8 (% standard deviation of load) holds monthly values", -1},
  };
  ASSERT_NE(cases[0].message.find("bad.csv: line 3: not a number"), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.message.empty()) << "the reader took the series";
    if (c.monthlySpread) {
      pvo::testing::setMonthly(state(), 5, 1, 2, kSpreadRow,
                               {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20});
    }
    state().Modified = false;
    const model::TLoad load = state().Load;
    const model::ParamBlock params = state().Params;
    inLoadEditor([&](TLoadForm* form) {
      const bool up = importFrom(form, QString::fromStdString(c.file), [&](TLoadImportDlg* p) {
        EXPECT_TRUE(p->message().toStdString().starts_with(c.message))
            << p->message().toStdString();
        EXPECT_FALSE(p->okButton()->isEnabled());
        p->okButton()->click();
        EXPECT_TRUE(p->isVisible()) << "OK closed the preview of a refused series";
        if (c.fixingUnit >= 0) {
          p->unitsBox()->setCurrentIndex(c.fixingUnit);
          ASSERT_TRUE(readDone(p));
          EXPECT_TRUE(p->message().isEmpty());
          EXPECT_TRUE(p->okButton()->isEnabled());
          EXPECT_EQ(p->measured()->table, load::importLoadSeriesFile(c.file, kWh).table);
        }
        p->cancelButton()->click();
      });
      EXPECT_TRUE(up);
      form->okButton()->click();
    });
    EXPECT_EQ(state().Load, load);
    EXPECT_EQ(state().Params, params);
    EXPECT_FALSE(state().Modified);
    EXPECT_TRUE(boxes.requests.empty()) << "the reason is shown in the preview";
  }
}

}  // namespace
// A long series is read on a thread of its own: the preview is up and live while it is read,
// shows the progress, and Cancel stops the reading and closes it, storing nothing.
TEST_F(LoadImport, LongSeriesIsReadWithProgressAndCancelStopsIt) {
  pvo::testing::TempDir folder{"pvo-load-long"};
  const std::string file = (folder.path() / "long.csv").string();
  {
    // Ten years of 5-minute readings, about 27 MB: seconds of reading.
    std::ofstream out(file, std::ios::binary);
    out << "time,kWh\n";
    const long long start = 19358LL * 1440;  // 2023-01-01
    for (long long t = start; t < start + 3652LL * 1440; t += 5) {
      out << pvo::testing::detail::dateText(t) << 'T' << pvo::testing::detail::timeText(t)
          << ",0.1\n";
    }
  }
  const model::TLoad load = state().Load;
  inLoadEditor([&](TLoadForm* form) {
    files.answers.push_back(QString::fromStdString(file));
    const bool up = testing::duringModal<TLoadImportDlg>(
        [form] { form->importButton()->click(); },
        [&](TLoadImportDlg* p) {
          ASSERT_TRUE(p->reading()) << "the series was read before the preview came up";
          EXPECT_TRUE(p->progressBar()->isVisible());
          EXPECT_FALSE(p->okButton()->isEnabled());
          // The window shows the reading going on.
          ASSERT_TRUE(testing::processEventsUntil(
              [p] { return p->progressBar()->value() > 0 || !p->reading(); }));
          EXPECT_TRUE(p->reading()) << "the reading ended before Cancel";
          QTest::mouseClick(p->cancelButton(), Qt::LeftButton);
          EXPECT_FALSE(p->isVisible());
          EXPECT_FALSE(p->measured().has_value());
        });
    EXPECT_TRUE(up);
    form->okButton()->click();
  });
  EXPECT_EQ(state().Load, load);
  EXPECT_TRUE(boxes.requests.empty());
}

}  // namespace pvo::gui
