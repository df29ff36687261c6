// Help in the program: every topic used by a menu item, a dialog or an input field exists and
// every topic is reachable; F1 in fields, menus and dialogs; the help window; the manual and the
// web site opened through the document opener.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <set>

#include "core/help/help_topics.h"
#include "core/params/program_settings.h"
#include "gui/app/dialog_commands.h"
#include "gui/app/dialog_test_support.h"
#include "gui/app/gui_fixture.h"
#include "gui/app/print_commands.h"
#include "gui/app/study_commands.h"
#include "gui/help/about_box.h"
#include "gui/help/help_system.h"
#include "gui/help/help_window.h"
#include "gui/print/print_dialog.h"
#include "gui/study/optimize_dialog.h"
#include "gui/weather/chg_view_dialog.h"
#include "gui/weather/create_new_file.h"
#include "gui/weather/select_wea_dialog.h"

namespace pvo::gui::testing {
namespace {

const QString kBuiltHelp = QStringLiteral(PVORVANO_BIN_DIR "/help");
const QString kSourceHelp = QStringLiteral(PVORVANO_SOURCE_DIR "/docs/help");

/// Records the documents opened instead of opening them.
class OpenerRecorder {
 public:
  explicit OpenerRecorder(bool result = true) {
    previous_ = setDocumentOpener([this, result](const QUrl& url) {
      urls.push_back(url);
      return result;
    });
  }
  ~OpenerRecorder() { setDocumentOpener(previous_); }
  std::vector<QUrl> urls;

 private:
  DocumentOpener previous_;
};

/// The frame on a program folder that holds the built help.
class HelpTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    QDir().mkpath(programDir + QStringLiteral("help"));
    for (const QString& name : QDir(kBuiltHelp).entryList(QDir::Files))
      QFile::copy(kBuiltHelp + QLatin1Char('/') + name,
                  programDir + QStringLiteral("help/") + name);
  }
  THelpWindow* helpWindow() { return frame->help()->existingWindow(); }
  int shownTopic() { return helpWindow() != nullptr ? helpWindow()->currentTopic() : -1; }
  OpenerRecorder opened;
};

std::set<int> menuTopics(TORVANOApp& frame) {
  std::set<int> topics;
  for (QAction* menuAction : frame.menuBar()->actions())
    for (QAction* item : menuAction->menu()->actions())
      if (const int topic = TORVANOApp::helpTopic(item); topic != 0) topics.insert(topic);
  return topics;
}

std::set<int> topicsWithSources() {
  std::set<int> topics;
  for (const QString& name : QDir(kSourceHelp).entryList({QStringLiteral("*.md")}, QDir::Files))
    topics.insert(QFileInfo(name).completeBaseName().toInt());
  return topics;
}

TEST_F(HelpTest, EveryTopicInUseHasAPageAndEveryPageIsReachable) {
  std::set<int> used = menuTopics(*frame);
  ASSERT_GT(used.size(), 30u);
  for (const DialogTopic& d : THelpSystem::dialogTopics()) used.insert(d.topic);
  for (int topic : help::fieldTopics()) used.insert(topic);

  // The optimiser's item is a row of the menu table, with its own topic, which the index
  // lists with the others.
  EXPECT_TRUE(frame->RunPlot1->actions().contains(frame->Optimize1));
  EXPECT_EQ(frame->Optimize1->text(), QStringLiteral("&Optimize..."));
  EXPECT_EQ(TORVANOApp::helpTopic(frame->Optimize1), 705);

  for (int topic : used)
    EXPECT_TRUE(QFileInfo::exists(kBuiltHelp + QLatin1Char('/') +
                                  QString::fromStdString(help::topicFileName(topic))))
        << "no page for topic " << topic;
  // No topic that nothing opens.
  const std::set<int> sources = topicsWithSources();
  for (int topic : sources) EXPECT_TRUE(used.contains(topic)) << "unreachable topic " << topic;
  EXPECT_EQ(sources, used);

  // The index lists every topic, and every link of every page leads to a page that exists.
  QFile index(kBuiltHelp + QStringLiteral("/index.html"));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QString indexHtml = QString::fromUtf8(index.readAll());
  for (int topic : used)
    EXPECT_TRUE(indexHtml.contains(QStringLiteral("href=\"topic_%1.html\"").arg(topic))) << topic;
  static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\""));
  for (const QString& name : QDir(kBuiltHelp).entryList({QStringLiteral("*.html")})) {
    QFile page(kBuiltHelp + QLatin1Char('/') + name);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (auto it = link.globalMatch(html); it.hasNext();) {
      const QString target = it.next().captured(1);
      EXPECT_TRUE(QFileInfo::exists(kBuiltHelp + QLatin1Char('/') + target))
          << name.toStdString() << " links to missing " << target.toStdString();
    }
  }
}

TEST_F(HelpTest, F1InAFieldOpensItsParameterTopic) {
  struct Case {
    int w, row;
    int topic;
  };
  // System row, array row (flat-plate slope), economics row.
  const Case cases[] = {{1, 2, 1002}, {1, 8, 1008}, {1, 10, 1102}, {2, 1, 1201}, {2, 21, 1221}};
  for (const Case& c : cases) {
    TMyEdit* edit = field(c.w, c.row);
    input(c.w)->BringToFront();
    edit->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_F1);
    ASSERT_NE(helpWindow(), nullptr);
    EXPECT_TRUE(helpWindow()->isVisible());
    EXPECT_EQ(shownTopic(), c.topic) << "window " << c.w << " row " << c.row;
  }
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(HelpTest, F1InAChoiceBoxOpensItsTopic) {
  auto* toggle = input(2)->findChild<TToggle*>();
  ASSERT_NE(toggle, nullptr);
  input(2)->BringToFront();
  toggle->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(toggle, Qt::Key_F1);
  EXPECT_EQ(shownTopic(), toggle->row().HelpNo);
  EXPECT_GT(toggle->row().HelpNo, 1200);
}

TEST_F(HelpTest, F1OnAHighlightedMenuItemOpensItsTopicAndClosesTheMenu) {
  frame->File1->popup(frame->mapToGlobal(QPoint(10, 10)));
  QApplication::processEvents();
  frame->File1->setActiveAction(frame->Exit1);
  QTest::keyClick(frame->File1, Qt::Key_F1);
  EXPECT_EQ(shownTopic(), 106);
  EXPECT_FALSE(frame->File1->isVisible());
}

TEST_F(HelpTest, F1InADialogOpensTheDialogTopic) {
  TAboutBox* about = frame->aboutBox();
  about->show();
  QApplication::processEvents();
  auto* ok = about->findChild<QPushButton*>();
  ASSERT_NE(ok, nullptr);
  ok->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(ok, Qt::Key_F1);
  EXPECT_EQ(shownTopic(), 903);
  about->hide();
}

// Pins a fault: the help window opened over the frame's menu bar (clicks on File or Weather hit
// its title bar) and forgot where the user had put it.
TEST_F(HelpTest, HelpWindowOpensClearOfTheMenuBarAndWhereTheUserLeftIt) {
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  frame->HelpIndex1->trigger();
  THelpWindow* w = helpWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  const QRect bar(frame->menuBar()->mapToGlobal(QPoint(0, 0)), frame->menuBar()->size());
  EXPECT_FALSE(w->frameGeometry().intersects(bar))
      << w->frameGeometry().y() << " against the bar's bottom " << bar.bottom();

  w->resize(500, 400);
  w->move(40, 300);
  QApplication::processEvents();
  w->close();
  EXPECT_EQ(params::readProgramSettings(
                QFile::encodeName(programDir + QStringLiteral("PVORVANO.SET")).toStdString())
                .helpWindow,
            (params::ScreenRect{40, 300, 500, 400}))
      << "kept in the program's own settings file";

  startFrame();  // the next run
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  frame->HelpIndex1->trigger();
  ASSERT_NE(helpWindow(), nullptr);
  EXPECT_EQ(helpWindow()->pos(), QPoint(40, 300));
  EXPECT_EQ(helpWindow()->size(), QSize(500, 400));
}

// Pins a fault: the index listed topics by their numbers, which mean nothing to a reader.
TEST_F(HelpTest, HelpIndexListsEachGroupsTopicsByTitle) {
  QFile index(kBuiltHelp + QStringLiteral("/index.html"));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(index.readAll());
  static const QRegularExpression group(QStringLiteral("<ul>(.*?)</ul>"),
                                        QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression entry(QStringLiteral("<li><a href=\"[^\"]+\">([^<]*)</a>"));
  int groups = 0;
  for (auto g = group.globalMatch(html); g.hasNext();) {
    ++groups;
    QStringList titles;
    const QString list = g.next().captured(1);
    for (auto e = entry.globalMatch(list); e.hasNext();) titles << e.next().captured(1);
    ASSERT_GT(titles.size(), 1);
    for (qsizetype i = 1; i < titles.size(); ++i)
      EXPECT_LE(QString::compare(titles[i - 1], titles[i], Qt::CaseInsensitive), 0)
          << titles[i - 1].toStdString() << " before " << titles[i].toStdString();
  }
  EXPECT_GE(groups, 4);

  frame->HelpIndex1->trigger();
  QListWidget* list = helpWindow()->resultList();
  ASSERT_GT(list->count(), 10);
  for (int i = 1; i < list->count(); ++i)
    EXPECT_LE(
        QString::compare(list->item(i - 1)->text(), list->item(i)->text(), Qt::CaseInsensitive), 0)
        << list->item(i - 1)->text().toStdString();
}

TEST_F(HelpTest, HelpIndexSearchAndHistory) {
  frame->HelpIndex1->trigger();
  ASSERT_NE(helpWindow(), nullptr);
  THelpWindow* w = helpWindow();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->browser()->source().fileName(), QStringLiteral("index.html"));

  // Titles first, then texts; every word must match, case ignored.
  const std::vector<int> capacity = w->search(QStringLiteral("BATTERY capacity"));
  ASSERT_FALSE(capacity.empty());
  EXPECT_EQ(capacity.front(), 1009);
  const std::vector<int> metering = w->search(QStringLiteral("net metering"));
  EXPECT_NE(std::find(metering.begin(), metering.end(), 1229), metering.end());
  EXPECT_TRUE(w->search(QStringLiteral("   ")).empty());
  EXPECT_TRUE(w->search(QStringLiteral("battery xyzzy")).empty());
  w->searchEdit()->setText(QStringLiteral("battery capacity"));
  ASSERT_GT(w->resultList()->count(), 0);
  EXPECT_EQ(w->resultList()->item(0)->text(), QStringLiteral("Effective battery capacity"));

  w->showTopic(1002);
  w->showTopic(1003);
  EXPECT_TRUE(w->backButton()->isEnabled());
  QTest::mouseClick(w->backButton(), Qt::LeftButton);
  EXPECT_EQ(w->currentTopic(), 1002);
  EXPECT_TRUE(w->forwardButton()->isEnabled());
  QTest::mouseClick(w->forwardButton(), Qt::LeftButton);
  EXPECT_EQ(w->currentTopic(), 1003);
}

TEST_F(HelpTest, LinksBetweenPagesStayInTheWindowAndWebLinksGoToTheBrowser) {
  frame->help()->showTopic(1002);
  THelpWindow* w = helpWindow();
  emit w->browser()->anchorClicked(QUrl(QStringLiteral("topic_1005.html")));
  EXPECT_EQ(w->currentTopic(), 1005);
  EXPECT_TRUE(opened.urls.empty());
  const QUrl web(QStringLiteral("https://example.org/tariffs"));
  emit w->browser()->anchorClicked(web);
  EXPECT_EQ(w->currentTopic(), 1005);
  ASSERT_EQ(opened.urls.size(), 1u);
  EXPECT_EQ(opened.urls[0], web);
}

TEST_F(HelpTest, MissingManualReportsItsFullPathAndOpensNothing) {
  frame->Manual1->trigger();
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, QStringLiteral("The ") + QDir::toNativeSeparators(programDir) +
                                        QStringLiteral("PVORVANO_MANUAL.PDF file was not found."));
  EXPECT_TRUE(boxes.requests[0].beep);
  EXPECT_TRUE(opened.urls.empty());
}

TEST_F(HelpTest, ManualAndWebSiteOpenThroughTheDesktopNotAShell) {
  QFile pdf(programDir + QStringLiteral("PVORVANO_MANUAL.PDF"));
  ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  pdf.write("%PDF-1.4\n");
  pdf.close();
  frame->Manual1->trigger();
  frame->OrvanoWebSite1->trigger();
  ASSERT_EQ(opened.urls.size(), 2u);
  EXPECT_EQ(opened.urls[0],
            QUrl::fromLocalFile(programDir + QStringLiteral("PVORVANO_MANUAL.PDF")));
  EXPECT_EQ(opened.urls[1], QUrl(QString::fromLatin1(kMakerWebAddress)));
  EXPECT_TRUE(boxes.requests.empty());
}

// Pins a fault: with no PDF viewer, Help > PV Orvano Manual only said "Error while loading PV
// Orvano help file", though the manual is in the help folder as HTML. It now shows that page
// and says so; the error stays for a help folder without it.
TEST_F(HelpTest, ManualThatNoProgramOpensIsShownInTheHelpWindow) {
  OpenerRecorder failing(false);
  QFile pdf(programDir + QStringLiteral("PVORVANO_MANUAL.PDF"));
  ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  pdf.close();
  ASSERT_TRUE(QFileInfo::exists(programDir + QStringLiteral("help/manual.html")));
  frame->Manual1->trigger();
  ASSERT_EQ(failing.urls.size(), 1u);  // the PDF was offered to the desktop first
  ASSERT_NE(helpWindow(), nullptr);
  EXPECT_TRUE(helpWindow()->isVisible());
  EXPECT_EQ(helpWindow()->browser()->source().fileName(), QStringLiteral("manual.html"));
  EXPECT_TRUE(helpWindow()->browser()->toPlainText().contains(QStringLiteral("The optimiser")));
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_TRUE(boxes.requests[0].text.contains(QStringLiteral("help window")))
      << boxes.requests[0].text.toStdString();
  EXPECT_FALSE(boxes.requests[0].beep);

  helpWindow()->hide();
  ASSERT_TRUE(QFile::remove(programDir + QStringLiteral("help/manual.html")));
  frame->Manual1->trigger();
  ASSERT_EQ(boxes.requests.size(), 2u);
  EXPECT_EQ(boxes.requests[1].text, QStringLiteral("Error while loading PV Orvano help file"));
  EXPECT_FALSE(helpWindow()->isVisible());
}

/// The frame with the commands of the running program connected.
class HelpCommandsTest : public HelpTest {
 protected:
  void SetUp() override {
    HelpTest::SetUp();
    std::filesystem::copy_file(std::string(PVORVANO_BIN_DIR) + "/USA.WEA",
                               dir.path().toStdString() + "/USA.WEA");
    dialogs = connectDialogCommands(*frame);
    connectStudyCommands(*frame);
    prints = connectPrintCommands(*frame);
  }
  DialogCommands* dialogs = nullptr;
  PrintCommands* prints = nullptr;
};

/// Presses F1 where the focus is in `dialog` (its own focus widget, else the dialog); false,
/// after a failure is recorded, when the focus cannot be put there.
bool pressF1In(QDialog* dialog) {
  focusTo(dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog);
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || focus->window() != dialog) {
    ADD_FAILURE() << "the focus is not in " << dialog->metaObject()->className();
    return false;
  }
  QTest::keyClick(focus, Qt::Key_F1);
  return true;
}

/// Runs `action` once a modal dialog of class `meta` is up (polling, as the dialog may come
/// up only after other dialogs); the polling ends with `owner` at the latest.
void whenDialogUp(QObject* owner, const QMetaObject& meta, std::function<void(QDialog*)> action) {
  auto* timer = new QTimer(owner);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, &meta, action] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->metaObject()->inherits(&meta) || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action(dialog);
  });
  timer->start();
}

// Pins two faults: F1 did nothing in Change or View Weather Data, Create New Data File, Print
// and the optimiser's dialogs, and a help window opened before a modal dialog could not be used
// while the dialog was up. Each dialog, opened from its menu item, shows its topic on F1, the
// help window already open takes clicks meanwhile, and it outlives the dialog.
TEST_F(HelpCommandsTest, F1InEveryModalDialogShowsItsTopicAndTheOpenHelpWindowStaysUsable) {
  struct Case {
    const char* name;
    QAction* TORVANOApp::*item;
    const QMetaObject* dialog;
    int topic;
  };
  const Case cases[] = {
      {"Change/View Data", &TORVANOApp::ChangeViewData1, &TChgViewDlg::staticMetaObject, 602},
      {"Create New Data File", &TORVANOApp::CreateNewDataFile1, &TCreateNewFile::staticMetaObject,
       206},
      {"Print", &TORVANOApp::Print1, &TPrintDlg::staticMetaObject, 104},
      {"Optimize...", &TORVANOApp::Optimize1, &TOptimizeDlg::staticMetaObject, 705},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The help window is open on a topic, with the index behind it in its history.
    frame->help()->showIndex();
    frame->help()->showTopic(101);
    ASSERT_TRUE(helpWindow()->backButton()->isEnabled());
    bool ran = false;
    whenDialogUp(frame.get(), *c.dialog, [&](QDialog* dialog) {
      ran = true;
      // A click on Back in the help window goes through while the dialog is up.
      clickOn(helpWindow()->backButton());
      EXPECT_EQ(helpWindow()->browser()->source().fileName(), QStringLiteral("index.html"));
      // F1 where the focus is in the dialog.
      if (pressF1In(dialog)) {
        EXPECT_EQ(shownTopic(), c.topic);
      }
      EXPECT_TRUE(helpWindow()->isVisible());
      dialog->reject();
    });
    (frame.get()->*c.item)->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(ran);
    // The help window outlives the dialog and is a window of its own again.
    ASSERT_NE(helpWindow(), nullptr);
    EXPECT_TRUE(helpWindow()->isVisible());
    EXPECT_EQ(helpWindow()->parentWidget(), nullptr);
  }
}

TEST_F(HelpCommandsTest, F1OnTheOptimiserMenuItemOpensItsTopic) {
  frame->RunPlot1->popup(frame->mapToGlobal(QPoint(10, 10)));
  QApplication::processEvents();
  frame->RunPlot1->setActiveAction(frame->Optimize1);
  QTest::keyClick(frame->RunPlot1, Qt::Key_F1);
  EXPECT_EQ(shownTopic(), 705);
  EXPECT_FALSE(frame->RunPlot1->isVisible());
}

// Add New Data opens two dialogs in turn; the weather-data dialog in add-new mode shows the
// command's topic, and F1 in the file list shows it too.
TEST_F(HelpCommandsTest, F1InAddNewDataShowsItsTopicInBothDialogs) {
  whenDialogUp(frame.get(), TSelectWEAFileDlg::staticMetaObject, [&](QDialog* files) {
    if (pressF1In(files)) {
      EXPECT_EQ(shownTopic(), 603);
    }
    helpWindow()->showTopic(101);
    whenDialogUp(frame.get(), TChgViewDlg::staticMetaObject, [&](QDialog* editor) {
      if (pressF1In(editor)) {
        EXPECT_EQ(shownTopic(), 603);
      }
      editor->reject();
    });
    auto* chooser = static_cast<TSelectWEAFileDlg*>(files);
    chooser->fileList()->setCurrentRow(0);
    chooser->okButton()->click();
  });
  frame->AddNewData1->trigger();
  QApplication::processEvents();
  EXPECT_EQ(shownTopic(), 603);
  EXPECT_EQ(helpWindow()->parentWidget(), nullptr);
}

// Pins wrong texts: the weather topics said that Create New Data File makes an empty file, did
// not mention Import EPW..., and neither what OK and Archive each do nor what an empty cell
// holds; the hourly check did not state its albedo rule. Each topic now names the dialog's own
// controls and the values the program uses.
TEST_F(HelpTest, WeatherAndHourlyTopicsDescribeWhatTheProgramDoes) {
  THelpWindow* w = frame->help()->window();
  struct Case {
    int topic;
    const char* words;
  };
  const Case cases[] = {
      {206, "Cites in New Data File Add Remove copied unchanged"},
      {602, "OK Archive Cancel -999 missing weather file is not changed"},
      {603, "Import Weather File... Archive gzip PVGIS"},
      {704, "albedo 999 0.000 0.2 month"},
      {705, "Optimize Maximize Minimize Apply Close golden-section compass"},
  };
  for (const Case& c : cases) {
    const std::vector<int> found = w->search(QString::fromLatin1(c.words));
    EXPECT_NE(std::find(found.begin(), found.end(), c.topic), found.end())
        << "topic " << c.topic << " lacks some of: " << c.words;
  }
  // The manual states the same rule and has a chapter on the optimiser.
  QFile manual(kBuiltHelp + QStringLiteral("/manual.html"));
  ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(manual.readAll());
  EXPECT_TRUE(html.contains(QStringLiteral("<h1>The optimiser</h1>")));
  EXPECT_TRUE(html.contains(QStringLiteral("0.000")) && html.contains(QStringLiteral("albedo")));
}

}  // namespace
}  // namespace pvo::gui::testing
