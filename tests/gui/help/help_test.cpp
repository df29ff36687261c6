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
#include <QToolButton>
#include <set>

#include "core/help/help_topics.h"
#include "gui/app/about_box.h"
#include "gui/app/gui_fixture.h"
#include "gui/help/help_system.h"
#include "gui/help/help_window.h"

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

TEST_F(HelpTest, ManualThatNoProgramOpensIsReported) {
  OpenerRecorder failing(false);
  QFile pdf(programDir + QStringLiteral("PVORVANO_MANUAL.PDF"));
  ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  pdf.close();
  frame->Manual1->trigger();
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, QStringLiteral("Error while loading PV Orvano help file"));
}

}  // namespace
}  // namespace pvo::gui::testing
