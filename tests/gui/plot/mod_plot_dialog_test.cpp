// "Modify Plot" driven through its controls.
#include "gui/plot/mod_plot_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "gui/app/gui_fixture.h"
#include "gui/plot/plot_dialog_support.h"
#include "gui/plot/plot_list_items.h"

namespace pvo::gui {
namespace {

using namespace pvo::gui::testing;
using plot::kX;
using plot::kY;

class ModPlotDialog : public ::testing::Test {
 protected:
  void open(int curves) {
    plot = monthlyPlot(curves);
    before = plot;
    // Opening numbers the curves 1, 2, ... in list order.
    for (std::size_t k = 0; k < before.Curves.size(); ++k)
      before.Curves[k].PlotNo = static_cast<std::int16_t>(k + 1);
    dialog.FormActivate(plot);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
  }
  const TModPlot::AxisControls& x() const { return dialog.axis(kX); }
  const TModPlot::AxisControls& y() const { return dialog.axis(kY); }

  MsgBoxRecorder boxes;
  plot::TPlotWInfo plot;
  plot::TPlotWInfo before;
  TModPlot dialog;
};

TEST_F(ModPlotDialog, OpensOnTheLastCurveWithBothAxisGroups) {
  open(2);
  EXPECT_EQ(dialog.windowTitle(), "Modify Plot");
  ASSERT_EQ(dialog.plotLineBox()->count(), 2);
  EXPECT_EQ(dialog.plotLineBox()->itemText(0), "1. Solar kWh vs. Month");
  EXPECT_EQ(dialog.plotLineBox()->itemText(1), "2. Load kWh vs. Month");
  EXPECT_EQ(dialog.plotLineBox()->currentIndex(), 1);
  EXPECT_EQ(x().Group->title(), "X-Axis");
  EXPECT_EQ(y().Group->title(), "Y-Axis");
  EXPECT_EQ(x().Style->currentText(), "F");
  EXPECT_EQ(x().Digits->currentText(), "0");
  EXPECT_EQ(x().MinV->text(), "1");
  EXPECT_EQ(x().MaxV->text(), "12");
  EXPECT_EQ(x().IntervalV->text(), "1.0");
  EXPECT_TRUE(x().Linear->isChecked());
  EXPECT_EQ(x().Size->text(), "12");
  // Curve 2: Y 0..2000 in five intervals, symbol and colour 2.
  EXPECT_EQ(y().MaxV->text(), "2000.0");
  EXPECT_EQ(y().IntervalV->text(), "400.00");
  EXPECT_EQ(dialog.lineBox()->currentIndex(), 1);
  EXPECT_EQ(dialog.symbolBox()->currentIndex(), 2);
  EXPECT_EQ(dialog.colorBox()->currentIndex(), 2);
  EXPECT_EQ(dialog.deleteButton()->text(), "Delete");
}

TEST_F(ModPlotDialog, FormatShowsAtOnceAndCancelOrEscapeRestoresTheCurves) {
  enum class Close { CancelButton, EscapeKey };
  for (Close how : {Close::CancelButton, Close::EscapeKey}) {
    SCOPED_TRACE(how == Close::CancelButton ? "Cancel" : "Escape");
    open(2);
    choose(y().Style, 0);  // "E"
    EXPECT_EQ(y().MaxV->text(), "2.0E+03");
    EXPECT_EQ(plot.Curves[1].Form[kY].Style, model::DecStyle::FloatDecimal);
    // Curve 1 selected: curve 2 gets its format back, curve 1 takes a change of its own.
    choose(dialog.plotLineBox(), 0);
    EXPECT_EQ(plot.Curves[1], before.Curves[1]);
    EXPECT_EQ(y().MaxV->text(), "1000.0");
    choose(y().Digits, 3);
    EXPECT_EQ(y().MaxV->text(), "1000.000");
    x().MaxV->setText(QStringLiteral("20"));
    dialog.symbolBox()->setCurrentIndex(9);
    if (how == Close::CancelButton)
      dialog.cancelButton()->click();
    else
      QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.outcome(), ModPlotResult::Cancelled);
    EXPECT_EQ(plot, before);
  }
}

TEST_F(ModPlotDialog, OkStoresAxesAndStyleOfTheSelectedCurve) {
  open(1);
  x().MaxV->setText(QStringLiteral("20"));
  x().IntervalV->setText(QStringLiteral("4"));
  x().Gridlines->setChecked(true);
  y().Size->setText(QStringLiteral("9"));
  dialog.lineBox()->setCurrentIndex(3);
  dialog.symbolBox()->setCurrentIndex(14);
  dialog.colorBox()->setCurrentIndex(12);
  dialog.smoothingBox()->setChecked(true);
  dialog.okButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.outcome(), ModPlotResult::Changed);
  const plot::PlotInfoRec& c = plot.Curves[0];
  EXPECT_EQ(c.MaxV[kX], 20);
  EXPECT_EQ(c.MajorTicks[kX], 5);  // round((20 - 1) / 4)
  EXPECT_TRUE(c.GridLines[kX]);
  EXPECT_EQ(plot.AxisSizeNo[2], 9);
  EXPECT_EQ(c.LineNo, 3);
  EXPECT_EQ(c.SymbolNo, 14);
  EXPECT_EQ(c.ColorNo, 12);
  EXPECT_TRUE(c.DoSpline);
}

TEST_F(ModPlotDialog, XRangeSetOnTheSecondCurveReachesTheFirst) {
  open(2);
  x().MinV->setText(QStringLiteral("2"));
  x().MaxV->setText(QStringLiteral("10"));
  dialog.okButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  for (const plot::PlotInfoRec& c : plot.Curves) {
    EXPECT_EQ(c.MinV[kX], 2);
    EXPECT_EQ(c.MaxV[kX], 10);
  }
}

TEST_F(ModPlotDialog, RefusedLimitTakesTheFocusSelectedAndKeepsTheDialogOpen) {
  open(1);
  // "Log" clicked with the mouse: the interval goes, the format lists show "F" and "0".
  clickOn(x().Log);
  EXPECT_TRUE(x().Log->isChecked());
  EXPECT_TRUE(x().IntervalV->isHidden());
  EXPECT_TRUE(x().IntervalLabel->isHidden());
  x().MinV->setText(QStringLiteral("0"));
  dialog.okButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), x().MinV);
  EXPECT_EQ(x().MinV->selectedText(), "0");
  EXPECT_TRUE(plot.Curves[0].LogLinear[kX]);
  // The refusal says what the field accepts (the beep alone showed nothing without sound).
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text,
            "The X-axis minimum must be greater than 0 on a logarithmic axis.");
  EXPECT_EQ(boxes.requests[0].caption, "Parameter Input Error");
  EXPECT_TRUE(boxes.requests[0].beep);

  // A maximum below the minimum is refused the same way; the minimum is already stored.
  x().MinV->setText(QStringLiteral("1"));
  y().MaxV->setText(QStringLiteral("-5"));
  dialog.okButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), y().MaxV);
  EXPECT_EQ(y().MaxV->selectedText(), "-5");
  ASSERT_EQ(boxes.requests.size(), 2u);
  EXPECT_EQ(boxes.requests[1].text, "The Y-axis maximum must be greater than the minimum.");

  y().MaxV->setText(QStringLiteral("1500"));
  dialog.okButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(plot.Curves[0].MaxV[kY], 1500);

  // "Linear" brings the interval back.
  open(1);
  clickOn(x().Log);
  clickOn(x().Linear);
  EXPECT_FALSE(x().IntervalV->isHidden());
}

// Regression: Cancel after a refused OK left the axis font sizes (and limits) the refused OK
// had stored.
TEST_F(ModPlotDialog, CancelAfterARefusedOkRestoresEverything) {
  open(2);
  const plot::TPlotWInfo opened = plot;  // as the dialog numbered it
  x().Size->setFocus();
  x().Size->selectAll();
  QTest::keyClicks(x().Size, "20");
  y().Size->selectAll();
  QTest::keyClicks(y().Size, "8");
  x().MaxV->selectAll();
  QTest::keyClicks(x().MaxV, "24");
  y().MaxV->selectAll();
  QTest::keyClicks(y().MaxV, "-5");
  QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  ASSERT_TRUE(dialog.isVisible());
  ASSERT_EQ(plot.AxisSizeNo[1], 20);  // stored before the refused limit
  QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.outcome(), ModPlotResult::Cancelled);
  EXPECT_EQ(plot, opened);
}

// Regression: OK with nothing changed reported a change (and the window set Modified).
TEST_F(ModPlotDialog, OkWithNothingChangedReportsNoChange) {
  open(1);
  const plot::TPlotWInfo opened = plot;
  QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.outcome(), ModPlotResult::Unchanged);
  EXPECT_EQ(plot, opened);
}

TEST_F(ModPlotDialog, DeleteRemovesTheCurveOrAsksForThePlotsDisposal) {
  open(2);
  choose(dialog.plotLineBox(), 0);
  dialog.deleteButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.outcome(), ModPlotResult::Changed);
  ASSERT_EQ(plot.Curves.size(), 1u);
  EXPECT_EQ(plot.Curves[0].AxisName[kY], "Load kWh");
  EXPECT_EQ(plot.Curves[0].PlotNo, 1);
  // The Y title and the legend name the curve that remains.
  ASSERT_EQ(plot.PlotText.size(), before.PlotText.size() - 1);
  EXPECT_EQ(plot.PlotText[1].theText, "Load kWh");
  EXPECT_EQ(plot.PlotText[2].theText, "Load kWh");
  EXPECT_EQ(plot.PlotText[2].LegendPlotNo, 1);

  // The only curve: the plot is left to the window to dispose of.
  const plot::TPlotWInfo single = plot;
  dialog.FormActivate(plot);
  dialog.show();
  dialog.deleteButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.outcome(), ModPlotResult::PlotDisposed);
  EXPECT_EQ(plot, single);
}

TEST_F(ModPlotDialog, ModalEntryPointReportsTheResult) {
  plot = monthlyPlot(1);
  onModalDialog([](QDialog* d) {
    auto* dialog = qobject_cast<TModPlot*>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->axis(kX).MaxV->setText(QStringLiteral("20"));
    dialog->okButton()->click();
  });
  EXPECT_EQ(ShowModPlot(nullptr, plot), ModPlotResult::Changed);
  EXPECT_EQ(plot.Curves[0].MaxV[kX], 20);
}

// ---- the owner-drawn lists --------------------------------------------------------------------

QImage paintItem(PlotListKind kind, int index, bool selectedFocused) {
  QImage image(60, 16, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPalette palette;
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
  QPainter painter(&image);
  PaintPlotListItem(painter, image.rect(), kind, index, selectedFocused, palette, QFont());
  return image;
}

TEST(PlotListItems, DrawWithThePlotsColoursPensAndSymbols) {
  struct Probe {
    const char* name;
    PlotListKind kind;
    int index;
    bool selected;
    QPoint at;
    QColor expected;
  };
  const QColor black(0, 0, 0), white(255, 255, 255), navy(0, 0, 128);
  const Probe probes[] = {
      // Colour swatches: the plot colour framed in white.
      {"red swatch", PlotListKind::Color, 2, false, {30, 8}, QColor(255, 0, 0)},
      {"teal swatch", PlotListKind::Color, 13, false, {30, 8}, QColor(0, 128, 128)},
      {"swatch frame", PlotListKind::Color, 2, false, {0, 0}, white},
      // Lines at mid-height (y 8) from x 5 to x 54.
      {"solid line", PlotListKind::Line, 1, false, {30, 8}, black},
      {"solid is one pixel", PlotListKind::Line, 1, false, {30, 7}, white},
      {"thick is two pixels", PlotListKind::Line, 2, false, {30, 7}, black},
      {"inset left", PlotListKind::Line, 1, false, {3, 8}, white},
      {"dash", PlotListKind::Line, 3, false, {7, 8}, black},
      {"gap", PlotListKind::Line, 3, false, {12, 8}, white},
      {"selected line is white", PlotListKind::Line, 1, true, {30, 8}, white},
      {"selected background", PlotListKind::Line, 1, true, {30, 3}, navy},
      // Symbols at the centre (30, 8), half-size 3, in black on white.
      {"filled square", PlotListKind::Symbol, 9, false, {30, 8}, black},
      {"open square inside", PlotListKind::Symbol, 2, false, {30, 8}, white},
      {"open square edge", PlotListKind::Symbol, 2, false, {27, 8}, black},
      {"symbol item is white", PlotListKind::Symbol, 9, true, {10, 8}, white},
      {"selected symbol frame", PlotListKind::Symbol, 9, true, {0, 8}, black},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    const QImage image = paintItem(p.kind, p.index, p.selected);
    EXPECT_EQ(image.pixelColor(p.at), p.expected) << image.pixelColor(p.at).name().toStdString();
  }
}

TEST(PlotListItems, ClosedBoxShowsTheChosenColour) {
  PlotListCombo box(PlotListKind::Color, 16);
  box.resize(80, 24);
  box.setCurrentIndex(1);
  const QImage image = box.grab().toImage();
  EXPECT_EQ(image.pixelColor(20, 12), QColor(0, 0, 255));
}

}  // namespace
}  // namespace pvo::gui
