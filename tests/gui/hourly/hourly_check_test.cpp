// Run/Plot > Hourly Check... as the running program does it: on the default design with the
// shipped EPW of its location, the window shows the core's table, copies it as tab-separated
// text and adds the monthly plot; a bad EPW file is reported and shows nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/hourly/check_table.h"
#include "core/hourly/epw_index.h"
#include "core/hourly/hourly_check.h"
#include "core/load/measured_load.h"
#include "core/model/csv.h"
#include "core/params/param_file.h"
#include "gui/app/dialog_test_support.h"
#include "gui/app/gui_fixture.h"
#include "gui/app/hourly_commands.h"
#include "gui/hourly/hourly_check_form.h"
#include "gui/input/load_import_dialog.h"
#include "gui/plot/plot_form.h"

namespace pvo::gui {
namespace {

namespace fs = std::filesystem;

// The shipped default design (Defaults.PVO of the build) in a fresh program folder whose epw/
// is the shipped one.
class HourlyCheckTest : public testing::FrameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    programDir = dir.path() + QLatin1Char('/');
    const QString bin = QStringLiteral(PVORVANO_BIN_DIR) + QLatin1Char('/');
    ASSERT_TRUE(QFile::copy(bin + QStringLiteral("Defaults.PVO"),
                            programDir + QStringLiteral("Defaults.PVO")));
    ASSERT_TRUE(QFile::link(bin + QStringLiteral("epw"), programDir + QStringLiteral("epw")));
    startFrame();
    commands = connectHourlyCommands(*frame);
    shippedEpw = hourly::findLocationEpw(PVORVANO_BIN_DIR, state());
    ASSERT_NE(shippedEpw, "") << state().LocationName;
  }

  HourlyCommands* commands = nullptr;
  std::string shippedEpw;
};

TEST_F(HourlyCheckTest, TheMenuItemFollowsMonthlyPlotAndHasItsHelpTopic) {
  const QList<QAction*> items = frame->RunPlot1->actions();
  const qsizetype monthly = items.indexOf(frame->MonthlyPlot1);
  ASSERT_GE(monthly, 0);
  ASSERT_LT(monthly + 1, items.size());
  EXPECT_EQ(items[monthly + 1], frame->HourlyCheck1);
  EXPECT_EQ(frame->HourlyCheck1->text(), QStringLiteral("&Hourly Check..."));
  EXPECT_EQ(TORVANOApp::helpTopic(frame->HourlyCheck1), 704);
  EXPECT_TRUE(frame->hasCommand(frame->HourlyCheck1));
}

// An installed program keeps the user's default file in the user folder; the EPW years stay
// with the shipped data, and the proposal comes from there.
TEST_F(HourlyCheckTest, TheProposalComesFromTheDataFolderWhereverTheDefaultFileIs) {
  QTemporaryDir userDir;
  ASSERT_TRUE(userDir.isValid());
  frame->DefaultFileName = userDir.path() + QStringLiteral("/Defaults.PVO");
  frame->FileName = frame->DefaultFileName;
  files.answers = {QString()};  // Cancel
  frame->HourlyCheck1->trigger();
  QApplication::processEvents();
  ASSERT_EQ(files.requests.size(), 1U);
  EXPECT_EQ(files.requests[0].directory, programDir + QStringLiteral("epw"));
  EXPECT_EQ(files.requests[0].initialFile,
            QString::fromStdString(fs::path(shippedEpw).filename().string()));
}

TEST_F(HourlyCheckTest, ChecksTheDefaultDesignShowsTheCoresTableCopiesItAndAddsThePlot) {
  const std::string location = state().LocationName;
  EXPECT_NE(location.find("Denver"), std::string::npos) << location;
  const std::size_t plotsBefore = state().PlotList.size();
  files.answers = {QString::fromStdString(shippedEpw)};
  frame->HourlyCheck1->trigger();
  QApplication::processEvents();

  // The file dialog proposed the location's shipped EPW, in the program's epw folder.
  ASSERT_EQ(files.requests.size(), 1U);
  const FileDialogRequest& request = files.requests[0];
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.initialFile, QString::fromStdString(fs::path(shippedEpw).filename().string()));
  EXPECT_EQ(request.directory, programDir + QStringLiteral("epw"));
  EXPECT_TRUE(request.filter.contains(QStringLiteral("*.epw.gz")));
  EXPECT_TRUE(boxes.requests.empty()) << boxes.requests.front().text.toStdString();

  // The window shows what the core gives for the same design and file.
  const hourly::HourlyCheck check =
      hourly::RunHourlyCheck(state(), hourly::readEpwYear(shippedEpw));
  const hourly::CheckTable want = hourly::MakeCheckTable(check);
  THourlyCheckForm* form = commands->form();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(frame->mdiArea()->activeSubWindow(), form);
  // The full table by quantity: each group's tab shows the month and the group's columns.
  ASSERT_EQ(form->groups()->count(), static_cast<int>(want.groups.size()));
  std::size_t shown = 1;  // the month
  for (int g = 0; g < form->groups()->count(); ++g) {
    const hourly::ColumnGroup& group = want.groups[static_cast<std::size_t>(g)];
    SCOPED_TRACE(group.name);
    EXPECT_EQ(form->groups()->tabText(g).toStdString(), group.name);
    QTableWidget* grid = form->grid(g);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), static_cast<int>(want.rows.size()));
    ASSERT_EQ(grid->columnCount(), static_cast<int>(group.columns.size()) + 1);
    for (int c = 0; c < grid->columnCount(); ++c) {
      const std::size_t column = c == 0 ? 0 : group.columns[static_cast<std::size_t>(c - 1)];
      const std::string heading = grid->horizontalHeaderItem(c)->text().toStdString();
      EXPECT_EQ(c == 0 ? heading : group.name + " " + heading, want.headings[column]);
      for (int r = 0; r < grid->rowCount(); ++r) {
        EXPECT_EQ(grid->item(r, c)->text().toStdString(),
                  want.rows[static_cast<std::size_t>(r)][column])
            << "row " << r << " column " << c;
      }
    }
    shown += group.columns.size();
  }
  EXPECT_EQ(shown, want.headings.size()) << "every column of the table is in a group";
  ASSERT_FALSE(want.notes.empty());
  EXPECT_TRUE(
      form->notes()->text().contains(QString::fromStdString(want.notes[0]).toHtmlEscaped()));

  // The Copy button and Edit > Copy put the table on the clipboard as tab-separated text.
  const QString tsv = QString::fromStdString(hourly::CheckTableTsv(want));
  QApplication::clipboard()->clear();
  testing::clickOn(form->copyButton());
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), tsv.toStdString());
  QApplication::clipboard()->clear();
  frame->Copy1->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), tsv.toStdString());

  // One monthly plot of the array output: the method and the two hourly skies.
  ASSERT_EQ(state().PlotList.size(), plotsBefore + 1);
  const std::vector<plot::PlotInfoRec> curves = hourly::HourlyCheckCurves(check);
  const plot::TPlotWInfo& added = state().PlotList.back();
  ASSERT_EQ(added.Curves.size(), curves.size());
  for (std::size_t k = 0; k < curves.size(); ++k) {
    EXPECT_EQ(added.Curves[k].XYData, curves[k].XYData) << "curve " << k;
    EXPECT_EQ(added.Curves[k].AxisName, curves[k].AxisName) << "curve " << k;
  }
  const bool titled = std::any_of(added.PlotText.begin(), added.PlotText.end(), [](const auto& t) {
    return t.theText == hourly::kHourlyCheckYTitle;
  });
  EXPECT_TRUE(titled) << "the Y axis is not titled with the quantity";
  ASSERT_NE(frame->plotForm(), nullptr);
  EXPECT_TRUE(frame->plotForm()->hasPlots());
}

// The window opened on a table of 32 columns that needed sideways scrolling even at 1600 px,
// with self-consumption and self-sufficiency never in view, and the sky of Save Hourly
// Results chosen under "Files of type". It opens on the check in brief (sentences and the
// year's table, the shares among them) beside a chart of the method against both skies; the
// full table follows by quantity, each group's grid fitting the window; the sky has its own
// control and the file dialog asks for the file only.
TEST_F(HourlyCheckTest, TheWindowOpensOnASummaryAndAChartAndGroupsTheTableByQuantity) {
  files.answers = {QString::fromStdString(shippedEpw)};
  frame->HourlyCheck1->trigger();
  QApplication::processEvents();
  THourlyCheckForm* form = commands->form();
  ASSERT_NE(form, nullptr);
  const hourly::CheckSummary want =
      hourly::MakeCheckSummary(hourly::RunHourlyCheck(state(), hourly::readEpwYear(shippedEpw)));
  ASSERT_FALSE(want.sentences.empty());
  for (const std::string& sentence : want.sentences) {
    EXPECT_TRUE(
        form->summaryText()->text().contains(QString::fromStdString(sentence).toHtmlEscaped()))
        << sentence;
  }
  QTableWidget* brief = form->summaryGrid();
  ASSERT_EQ(brief->rowCount(), static_cast<int>(want.rows.size()));
  bool shares = false;
  for (int r = 0; r < brief->rowCount(); ++r) {
    shares = shares || brief->item(r, 0)->text().startsWith(QStringLiteral("Self-consumption"));
    for (int c = 0; c < brief->columnCount(); ++c)
      EXPECT_EQ(brief->item(r, c)->text().toStdString(),
                want.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
  }
  EXPECT_TRUE(shares);
  ASSERT_NE(form->chart()->pixmap().isNull(), true);
  EXPECT_GT(form->chart()->pixmap().width(), 300);

  // At the window's own size the summary comes first, the grids need no sideways scrolling.
  form->showNormal();
  QApplication::processEvents();
  EXPECT_LT(form->summaryGrid()->mapTo(form, QPoint()).y(),
            form->groups()->mapTo(form, QPoint()).y());
  for (int g = 0; g < form->groups()->count(); ++g) {
    form->groups()->setCurrentIndex(g);
    QApplication::processEvents();
    QTableWidget* grid = form->grid(g);
    int width = 0;
    for (int c = 0; c < grid->columnCount(); ++c) width += grid->horizontalHeader()->sectionSize(c);
    EXPECT_LE(width, grid->viewport()->width()) << form->groups()->tabText(g).toStdString();
  }
  int summaryWidth = 0;
  for (int c = 0; c < brief->columnCount(); ++c)
    summaryWidth += brief->horizontalHeader()->sectionSize(c);
  EXPECT_LE(summaryWidth, brief->viewport()->width());

  // The sky of Save Hourly Results is its own control; the dialog only asks for the file.
  files.requests.clear();
  files.answers = {QString()};
  form->hoursSky()->setCurrentIndex(1);
  testing::clickOn(form->saveHoursButton());
  QApplication::processEvents();
  ASSERT_EQ(files.requests.size(), 1U);
  EXPECT_FALSE(files.requests[0].filter.contains(QStringLiteral("sky")));
  EXPECT_TRUE(files.requests[0].title.contains(QStringLiteral("Perez")));
}

TEST_F(HourlyCheckTest, ABadEpwFileIsReportedAndShowsNoWindowAndNoPlot) {
  const QString bad = programDir + QStringLiteral("bad.epw");
  {
    std::ofstream out(bad.toStdString());
    out << "LOCATION,Nowhere,,USA,x,0,40,-105,-7,1600\nnot an EPW\n";
  }
  const std::size_t plotsBefore = state().PlotList.size();
  files.answers = {bad};
  frame->HourlyCheck1->trigger();
  QApplication::processEvents();
  ASSERT_EQ(boxes.requests.size(), 1U);
  EXPECT_TRUE(boxes.requests[0].text.contains(QStringLiteral("bad.epw")))
      << boxes.requests[0].text.toStdString();
  EXPECT_EQ(commands->form(), nullptr);
  EXPECT_EQ(state().PlotList.size(), plotsBefore);

  // Cancel in the file dialog: nothing at all.
  boxes.requests.clear();
  frame->HourlyCheck1->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(commands->form(), nullptr);
}

// An edited January in the location's weather data showed as the method's error without a
// word, and the error bar named no quantity. The window shows every note of the
// core: the bars of the array output, the sold and the bought energy for each sky, marked as
// not the method's alone, and the warning that names the month.
TEST_F(HourlyCheckTest, AnEditedMonthIsNamedAndEveryErrorBarNamesItsQuantity) {
  model::DataRec& rec = state().CurrentDataRec;
  rec.H9[1] = model::Real48::fromDouble(rec.H9[1].toDouble() * 1.3);  // still possible
  files.answers = {QString::fromStdString(shippedEpw)};
  frame->HourlyCheck1->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(boxes.requests.empty()) << boxes.requests.front().text.toStdString();
  THourlyCheckForm* form = commands->form();
  ASSERT_NE(form, nullptr);
  const QString notes = form->notes()->text();
  for (const char* sky : {"Isotropic sky, ", "Perez sky, "}) {
    for (const char* quantity : {"array output: ", "sold energy: ", "bought energy: "}) {
      SCOPED_TRACE(std::string(sky) + quantity);
      EXPECT_TRUE(notes.contains(QString::fromLatin1(sky) + QString::fromLatin1(quantity) +
                                 QStringLiteral("monthly method within ")))
          << notes.toStdString();
    }
  }
  EXPECT_EQ(
      notes.count(QStringLiteral("; not the method's alone: the weather data differs in Jan")), 6)
      << notes.toStdString();
  EXPECT_TRUE(notes.contains(QStringLiteral(" in Jan (radiation +"))) << notes.toStdString();
}

TEST_F(HourlyCheckTest, TheNumberBeingTypedIsStoredBeforeTheCheck) {
  const input::InputWindow& rows = input(1)->rows();
  int slope = 0;
  for (int r = 1; r <= rows.rowCount(); ++r)
    if (rows.row(r).Label.rfind("Array slope", 0) == 0) slope = r;
  ASSERT_NE(slope, 0);
  TMyEdit* edit = field(1, slope);
  input(1)->BringToFront();
  edit->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  edit->selectAll();
  edit->insert(QStringLiteral("52"));
  ASSERT_NE(stored(1, slope), 52);
  files.answers = {QString()};  // Cancel: the field is committed all the same
  frame->HourlyCheck1->trigger();
  QApplication::processEvents();
  EXPECT_EQ(stored(1, slope), 52);
  ASSERT_EQ(files.requests.size(), 1U);
}

TEST_F(HourlyCheckTest, TheWindowSaysWhenTheDesignNoLongerMatchesItsTable) {
  // Fault pinned: after a change of the design (an optimiser Apply, a typed value, another
  // file) the window kept showing the old design's table with nothing to mark it.
  files.answers = {QString::fromStdString(shippedEpw)};
  frame->HourlyCheck1->trigger();
  QApplication::processEvents();
  THourlyCheckForm* form = commands->form();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->outOfDate());
  const QString caption = form->windowTitle();

  // Calculate changes nothing of the design.
  frame->Calculate1Click();
  EXPECT_FALSE(form->outOfDate());

  typeAndLeave(1, 2, QStringLiteral("47"));
  EXPECT_TRUE(form->outOfDate());
  EXPECT_EQ(form->windowTitle(), caption + QStringLiteral(" (out of date)"));
  EXPECT_FALSE(form->staleNotice()->isHidden());
  form->CopytoClip();
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Out of date:")));

  // The same check again belongs to the design as it now is.
  files.answers = {QString::fromStdString(shippedEpw)};
  frame->HourlyCheck1->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(form->outOfDate());
  EXPECT_EQ(form->windowTitle(), caption);
  EXPECT_TRUE(form->staleNotice()->isHidden());

  // Save CSV... writes the table as the clipboard gets it, as CSV.
  const QString csvFile = dir.path() + QStringLiteral("/check.csv");
  files.answers = {csvFile};
  form->saveButton()->click();
  QFile saved(csvFile);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray csv = saved.readAll();
  EXPECT_EQ(csv.toStdString(), model::TsvToCsv(form->tableText().toStdString()));
  EXPECT_TRUE(csv.contains("\r\nJan,")) << csv.left(200).toStdString();

  // Another file is another design.
  files.answers = {frame->DefaultFileName};
  boxes.answers = {7};
  frame->Open1Click();
  EXPECT_TRUE(form->outOfDate());
}

TEST_F(HourlyCheckTest, HourlyResultsAMeasuredLoadAndTheAverageDayFromTheWindow) {
  files.answers = {QString::fromStdString(shippedEpw)};
  frame->HourlyCheck1->trigger();
  QApplication::processEvents();
  THourlyCheckForm* form = commands->form();
  ASSERT_NE(form, nullptr);
  hourly::CheckOptions keep;
  keep.keepHours = true;
  const hourly::EpwYear year = hourly::readEpwYear(shippedEpw);
  const hourly::HourlyCheck check = hourly::RunHourlyCheck(state(), year, keep);

  // Save Hourly Results...: the run of the sky chosen beside the button (it was chosen as the
  // file dialog's "file type").
  const QString hours = dir.path() + QStringLiteral("/hours.csv");
  files.answers = {hours};
  form->hoursSky()->setCurrentIndex(1);
  testing::clickOn(form->saveHoursButton());
  QApplication::processEvents();
  ASSERT_TRUE(boxes.requests.empty()) << boxes.requests.front().text.toStdString();
  QFile saved(hours);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().toStdString(), hourly::HourlyResultsCsv(check, true, year));

  // Plot Average Day: the chosen month's load and PV output, hour by hour.
  const std::size_t plots = state().PlotList.size();
  form->setAverageDayMonth(7);
  testing::clickOn(form->averageDayButton());
  QApplication::processEvents();
  ASSERT_EQ(state().PlotList.size(), plots + 1);
  const std::vector<plot::PlotInfoRec> day = hourly::AverageDayCurves(check, 7);
  ASSERT_EQ(day.size(), 3u);
  ASSERT_EQ(state().PlotList.back().Curves.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(state().PlotList.back().Curves[k].XYData, day[k].XYData) << k;
  }
  const auto& texts = state().PlotList.back().PlotText;
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const auto& t) { return t.theText == hourly::kAverageDayYTitle; }));

  // Measured Load...: the series previewed as the load editor's import does; a refused one
  // keeps OK off and the window's check as it was, Cancel too; OK checks the same weather
  // year again with the series (here read as kWh, chosen in the preview) on both sides.
  const QString bad = dir.path() + QStringLiteral("/bad.csv");
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("timestamp,power (kW)\n2022-01-01T00:00,x\n");
  }
  const QString before = form->tableText();
  const auto inPreview = [&](const QString& file, const std::function<void(TLoadImportDlg*)>& act) {
    files.answers = {file};
    const bool up = testing::duringModal<TLoadImportDlg>(
        [form] { testing::clickOn(form->measuredLoadButton()); },
        [&act](TLoadImportDlg* p) {
          ASSERT_TRUE(testing::processEventsUntil([p] { return !p->reading(); }));
          act(p);
        });
    QApplication::processEvents();
    return up;
  };
  EXPECT_TRUE(inPreview(bad, [](TLoadImportDlg* p) {
    EXPECT_FALSE(p->okButton()->isEnabled());
    EXPECT_TRUE(p->message().contains(QStringLiteral("bad.csv")));
    p->reject();
  }));
  EXPECT_EQ(form->tableText(), before);

  const std::string series = std::string(PVORVANO_SOURCE_DIR) + "/data/example-household-load.csv";
  EXPECT_TRUE(inPreview(QString::fromStdString(series), [](TLoadImportDlg* p) { p->reject(); }));
  EXPECT_EQ(form->tableText(), before);
  EXPECT_TRUE(inPreview(QString::fromStdString(series), [](TLoadImportDlg* p) {
    p->unitsBox()->setCurrentIndex(2);  // kWh, as the heading says
    ASSERT_TRUE(testing::processEventsUntil([p] { return !p->reading(); }));
    ASSERT_TRUE(p->okButton()->isEnabled()) << p->message().toStdString();
    p->okButton()->click();
  }));
  ASSERT_TRUE(boxes.requests.empty()) << boxes.requests.front().text.toStdString();
  pvo::load::ImportOptions kWh;
  kWh.units = pvo::load::ValueUnit::KWh;
  const hourly::CheckLoad load =
      hourly::checkLoadOf(load::importLoadSeriesFile(series, kWh), series);
  hourly::CheckOptions measured;
  measured.load = &load;
  const hourly::CheckTable want =
      hourly::MakeCheckTable(hourly::RunHourlyCheck(state(), year, measured));
  EXPECT_EQ(form->table().rows, want.rows);
  EXPECT_EQ(form->table().notes, want.notes);
  EXPECT_TRUE(form->notes()->text().contains(QStringLiteral("measured series")));
}

}  // namespace
}  // namespace pvo::gui
