// The plot window's tab dialog: rename, delete or leave a plot.
#include "gui/plot/tab_info_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/plot/plot_dialog_support.h"

namespace pvo::gui {
namespace {

using namespace pvo::gui::testing;

TEST(TabInfoDialog, ShowsTabNumberAndTitleStoredInWindows1252) {
  TTabInfoDlg dialog(2,
                     "Temp \xB0"
                     "C",
                     nullptr);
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTabInfoDlg dialog(1, "Plot 1", nullptr);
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
  const TabInfoResult result = ShowTabInfoDlg(nullptr, 3, "Plot 3");
  EXPECT_EQ(result.kind, TabInfoResult::Renamed);
  EXPECT_EQ(result.title, "Summer");
}

}  // namespace
}  // namespace pvo::gui
