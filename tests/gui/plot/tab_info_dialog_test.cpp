// The plot window's tab dialog: rename, delete or leave a plot.
#include "gui/plot/tab_info_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/app/dialog_test_support.h"
#include "gui/plot/plot_dialog_support.h"

namespace pvo::gui {
namespace {

using namespace pvo::gui::testing;

std::vector<plot::TPlotWInfo> titled(std::initializer_list<const char*> titles) {
  std::vector<plot::TPlotWInfo> plots;
  for (const char* title : titles) {
    plots.emplace_back();
    plots.back().Title = title;
  }
  return plots;
}

TEST(TabInfoDialog, ShowsTabNumberAndTitleStoredInWindows1252) {
  const auto plots = titled({"Plot 1",
                             "Temp \xB0"
                             "C"});
  TTabInfoDlg dialog(2, plots, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Information for Plot 2");
  EXPECT_EQ(dialog.titleEdit()->text(), QString::fromUtf8("Temp \u00B0C"));
  const auto* label = qobject_cast<QLabel*>(dialog.findChild<QLabel*>());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Title");
  EXPECT_EQ(dialog.okButton()->text(), "OK");
  EXPECT_EQ(dialog.deleteButton()->text(), "Delete");
  EXPECT_EQ(dialog.cancelButton()->text(), "Cancel");
}

TEST(TabInfoDialog, EachButtonEndsWithItsResult) {
  struct Case {
    const char* name;
    QString typed;
    QPushButton* (TTabInfoDlg::*button)() const;
    TabInfoResult::Kind kind;
    std::string title;
  };
  const Case cases[] = {
      {"rename", QString::fromUtf8("Sommer \u00E9t\u00E9"), &TTabInfoDlg::okButton,
       TabInfoResult::Renamed, "Sommer \xE9t\xE9"},
      {"empty title", QString(), &TTabInfoDlg::okButton, TabInfoResult::Renamed, ""},
      {"delete", QStringLiteral("ignored"), &TTabInfoDlg::deleteButton, TabInfoResult::Delete, ""},
      {"cancel", QStringLiteral("ignored"), &TTabInfoDlg::cancelButton, TabInfoResult::Cancelled,
       ""},
  };
  const auto plots = titled({"Plot 1"});
  MessageRecorder questions;  // Delete asks first; OK goes on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTabInfoDlg dialog(1, plots, nullptr);
    dialog.show();
    dialog.titleEdit()->setText(c.typed);
    (dialog.*c.button)()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result().kind, c.kind);
    EXPECT_EQ(dialog.result().title, c.title);
  }
}

TEST(TabInfoDialog, ModalEntryPointReturnsTheRename) {
  onModalDialog([](QDialog* d) {
    auto* dialog = qobject_cast<TTabInfoDlg*>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->titleEdit()->setText(QStringLiteral("Summer"));
    dialog->okButton()->click();
  });
  const auto plots = titled({"Plot 1", "Plot 2", "Plot 3"});
  const TabInfoResult result = ShowTabInfoDlg(nullptr, 3, plots);
  EXPECT_EQ(result.kind, TabInfoResult::Renamed);
  EXPECT_EQ(result.title, "Summer");
}

// Pins two faults: a title another plot had was taken (two "Plot 1" in the Print dialog's
// list), and Delete removed the plot without a question.
TEST(TabInfoDialog, RefusesATitleInUseAndAsksBeforeDeleting) {
  const auto plots = titled({"Plot 1", "Summer", "Plot 3"});
  MessageRecorder boxes;
  TTabInfoDlg dialog(3, plots, nullptr);
  dialog.show();
  dialog.titleEdit()->setText(QStringLiteral(" Summer "));
  dialog.okButton()->click();
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(boxes.messages[0].text,
            "The title \"Summer\" is already that of plot 2: two plots of one title cannot be "
            "told apart. Choose another title.");
  EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for another title";
  EXPECT_EQ(dialog.result().kind, TabInfoResult::Cancelled);
  dialog.titleEdit()->setText(QStringLiteral("Plot 3"));  // its own title again
  dialog.okButton()->click();
  EXPECT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(dialog.result().kind, TabInfoResult::Renamed);

  TTabInfoDlg asked(2, plots, nullptr);
  asked.show();
  boxes.answers = {2};  // Cancel: the plot stays
  asked.deleteButton()->click();
  ASSERT_EQ(boxes.messages.size(), 2u);
  EXPECT_EQ(boxes.messages[1].text,
            "Delete the plot \"Summer\"? Its curves and texts are removed from the design.");
  EXPECT_EQ(boxes.messages[1].kind, 2);
  EXPECT_TRUE(asked.isVisible());
  EXPECT_EQ(asked.result().kind, TabInfoResult::Cancelled);
  boxes.answers = {1};
  asked.deleteButton()->click();
  EXPECT_FALSE(asked.isVisible());
  EXPECT_EQ(asked.result().kind, TabInfoResult::Delete);
}

}  // namespace
}  // namespace pvo::gui
