// "Specify Text Characteristics" driven through its controls.
#include "gui/plot/text_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "gui/app/gui_fixture.h"
#include "gui/plot/plot_dialog_support.h"
#include "gui/plot/plot_list_items.h"

namespace pvo::gui {
namespace {

using namespace pvo::gui::testing;

class TextDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Text 1 is the X title (horizontal, Arial 16 bold); make it a little unusual.
    plot::PlotTextRec& t = plot.PlotText[0];
    t.theText =
        "Temp \xB0"
        "C";
    t.ColorNo = 4;
    t.StyleNo = 2;  // italic
    t.Opaque = true;
    t.Box = true;
    before = plot;
  }
  void open(int textNo) {
    dialog.FormActivate(plot, textNo);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
  }

  MsgBoxRecorder boxes;
  plot::TPlotWInfo plot = monthlyPlot(2);
  plot::TPlotWInfo before;
  TTextDlg dialog;
};

TEST_F(TextDialog, OpensShowingTheTextWithTheFocusOnIt) {
  open(1);
  EXPECT_EQ(dialog.windowTitle(), "Specify Text Characteristics");
  EXPECT_EQ(dialog.textEdit()->text(), QString::fromUtf8("Temp \u00B0C"));
  EXPECT_EQ(dialog.sizeEdit()->text(), "16");
  EXPECT_EQ(dialog.fontBox()->currentText(), "Arial");
  EXPECT_EQ(dialog.colorBox()->currentIndex(), 4);
  EXPECT_FALSE(dialog.boldBox()->isChecked());
  EXPECT_TRUE(dialog.italicBox()->isChecked());
  EXPECT_TRUE(dialog.opaqueBox()->isChecked());
  EXPECT_TRUE(dialog.frameBox()->isChecked());
  EXPECT_TRUE(dialog.frameBox()->isHidden());
  EXPECT_TRUE(dialog.horizontalButton()->isChecked());
  EXPECT_EQ(dialog.orientationGroup()->title(), "Orientation");
  EXPECT_EQ(QApplication::focusWidget(), dialog.textEdit());

  // The Y title is vertical.
  open(2);
  EXPECT_TRUE(dialog.verticalButton()->isChecked());
}

TEST_F(TextDialog, CancelKeepsTheTextAndOkStoresEveryControl) {
  open(1);
  dialog.textEdit()->setText(QString::fromUtf8("Ambient \u00B0F"));
  dialog.sizeEdit()->setText(QStringLiteral("20"));
  dialog.fontBox()->setCurrentIndex(2);
  dialog.colorBox()->setCurrentIndex(11);
  dialog.verticalButton()->setChecked(true);
  dialog.boldBox()->setChecked(true);
  dialog.italicBox()->setChecked(false);
  dialog.underlineBox()->setChecked(true);
  dialog.opaqueBox()->setChecked(false);
  dialog.cancelButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.outcome(), TextDlgResult::Cancelled);
  EXPECT_EQ(plot, before);

  open(1);
  dialog.textEdit()->setText(QString::fromUtf8("Ambient \u00B0F"));
  dialog.sizeEdit()->setText(QStringLiteral("20"));
  dialog.fontBox()->setCurrentIndex(2);
  dialog.colorBox()->setCurrentIndex(11);
  dialog.verticalButton()->setChecked(true);
  dialog.boldBox()->setChecked(true);
  dialog.italicBox()->setChecked(false);
  dialog.underlineBox()->setChecked(true);
  dialog.opaqueBox()->setChecked(false);
  dialog.okButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.outcome(), TextDlgResult::Changed);
  const plot::PlotTextRec& t = plot.PlotText[0];
  EXPECT_EQ(t.theText,
            "Ambient \xB0"
            "F");
  EXPECT_EQ(t.SizeNo, 20);
  EXPECT_EQ(t.FontNo, 2);
  EXPECT_EQ(t.ColorNo, 11);
  EXPECT_EQ(t.Orientation, plot::OrientationType::Vert);
  EXPECT_EQ(t.StyleNo, 5);  // bold + underline
  EXPECT_FALSE(t.Opaque);
  EXPECT_TRUE(t.Box);
  // Nothing else of the plot changed.
  plot::TPlotWInfo expected = before;
  expected.PlotText[0] = t;
  EXPECT_EQ(plot, expected);
}

TEST_F(TextDialog, SizeOutsideSixToNinetyNineIsRefusedWithTheFieldSelected) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {{"5", false}, {"100", false}, {"12.5", false}, {"abc", false},
                        {"", false},  {"6", true},    {"99", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    plot = before;
    open(1);
    dialog.textEdit()->setText(QStringLiteral("changed"));
    dialog.sizeEdit()->setText(QString::fromLatin1(c.typed));
    dialog.okButton()->click();
    if (c.accepted) {
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(plot.PlotText[0].SizeNo, QString::fromLatin1(c.typed).toInt());
      continue;
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(plot, before);
    EXPECT_EQ(QApplication::focusWidget(), dialog.sizeEdit());
    EXPECT_EQ(dialog.sizeEdit()->selectedText(), dialog.sizeEdit()->text());
    // The refusal says what the size accepts (the beep alone showed nothing without sound).
    ASSERT_FALSE(boxes.requests.empty());
    EXPECT_EQ(boxes.requests.back().text, "The size must be a whole number from 6 to 99.");
    EXPECT_TRUE(boxes.requests.back().beep);
    // Corrected, the same dialog accepts.
    dialog.sizeEdit()->setText(QStringLiteral("30"));
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(plot.PlotText[0].SizeNo, 30);
    EXPECT_EQ(plot.PlotText[0].theText, "changed");
  }
}

// Regression: OK with nothing changed reported a change (and the window set Modified).
TEST_F(TextDialog, OkWithNothingChangedReportsNoChange) {
  open(2);
  QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.outcome(), TextDlgResult::Unchanged);
  EXPECT_EQ(plot, before);
}

TEST_F(TextDialog, DeleteRemovesTheTextAndClosesWithOk) {
  ASSERT_EQ(plot.PlotText.size(), 4u);  // X and Y titles, two legend entries
  open(3);
  dialog.deleteButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.outcome(), TextDlgResult::Deleted);
  ASSERT_EQ(plot.PlotText.size(), 3u);
  EXPECT_EQ(plot.PlotText[2], before.PlotText[3]);
}

TEST_F(TextDialog, ModalEntryPointReportsTheResult) {
  onModalDialog([](QDialog* d) {
    auto* dialog = qobject_cast<TTextDlg*>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->sizeEdit()->setText(QStringLiteral("8"));
    dialog->okButton()->click();
  });
  EXPECT_EQ(ShowTextDlg(nullptr, plot, 2), TextDlgResult::Changed);
  EXPECT_EQ(plot.PlotText[1].SizeNo, 8);
}

}  // namespace
}  // namespace pvo::gui
