// The input windows driven as a user drives them: typing into fields and leaving them, refused
// texts, choice boxes and their enabling rules, keyboard and label navigation, the window's
// text copy and its height snapping to whole rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "gui/app/gui_fixture.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"

namespace pvo::gui::testing {
namespace {

// Rows of the utility-interface window with a flat-plate array.
constexpr int kCity = 1, kNoct = 2, kRefEfficiency = 3, kRefTemperature = 4, kSlope = 10;
// Rows of the economics window.
constexpr int kRebates = 14, kCommercial = 19, kPeakRate = 23, kMonthStart = 27, kSellBuy = 29;

class InputFormTest : public FrameTest {
 protected:
  void pressKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
  }
  void click(QWidget* target) {
    const QPointF local(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
  }
  TToggle* toggle(int w, int r) { return input(w)->widgets(r).ToggleCtl; }
  void choose(int w, int r, int index) {
    toggle(w, r)->setFocus(Qt::MouseFocusReason);
    toggle(w, r)->setCurrentIndex(index);
    emit toggle(w, r)->activated(index);
    QApplication::processEvents();
  }
};

TEST_F(InputFormTest, TypedValueIsStoredWhenTheFieldIsLeft) {
  frame->Calculate1Click();
  ASSERT_TRUE(state().ResultsValid);
  ASSERT_FALSE(frame->resultsForm()->isHidden());
  ASSERT_FALSE(state().Modified);

  typeAndLeave(1, kNoct, QStringLiteral("47.5"));

  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_DOUBLE_EQ(stored(1, kNoct), 47.5);
  EXPECT_TRUE(state().Modified);
  EXPECT_FALSE(state().ResultsValid);
  EXPECT_TRUE(frame->resultsForm()->isHidden());
  EXPECT_TRUE(frame->econForm()->isHidden());
}

TEST_F(InputFormTest, TypingAloneStoresNothing) {
  TMyEdit* edit = field(1, kNoct);
  input(1)->BringToFront();
  edit->setFocus(Qt::MouseFocusReason);
  edit->selectAll();
  edit->insert(QStringLiteral("60"));
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(stored(1, kNoct), 45);
  EXPECT_FALSE(state().Modified);
  // The row keeps what the field shows, so the window's text copy has the typed text.
  EXPECT_EQ(edit->row().Text, "60");
}

TEST_F(InputFormTest, RefusedTextShowsItsMessageAndStoresNothing) {
  struct Case {
    int row;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {kRefEfficiency, "0", "This parameter must be >= 0.000 and <= 1.000"},
      {kRefEfficiency, "", "This field is empty"},
      {kNoct, "12 ", "Illegal characters have been entered."},
      {kNoct, "1,5", "Illegal characters have been entered."},
      {kSlope, "181", "This parameter must be >= 0 and <= 180"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    boxes.requests.clear();
    const double before = stored(1, c.row);
    typeAndLeave(1, c.row, QString::fromUtf8(c.text), c.row == kNoct ? kRefTemperature : kNoct);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(boxes.requests[0].kind, 0);
    EXPECT_TRUE(boxes.requests[0].beep);
    EXPECT_DOUBLE_EQ(stored(1, c.row), before);
    EXPECT_FALSE(state().Modified);
    TMyEdit* edit = field(1, c.row);
    EXPECT_TRUE(edit->row().HasError);
    // The field keeps the refused text, selected, and gets the focus back.
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_TRUE(edit->hasFocus());
    // Put a valid value back so that the next case starts clean.
    typeAndLeave(1, c.row, QString::number(before), c.row == kNoct ? kRefTemperature : kNoct);
    ASSERT_EQ(boxes.requests.size(), 1u);
  }
}

TEST_F(InputFormTest, AcceptedEdgesOfTheSyntaxAndTheRules) {
  typeAndLeave(1, kNoct, QStringLiteral(" 12"));
  EXPECT_DOUBLE_EQ(stored(1, kNoct), 12);
  typeAndLeave(1, kRefEfficiency, QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(stored(1, kRefEfficiency), 1);
  typeAndLeave(1, kSlope, QStringLiteral("180.4"));
  EXPECT_NEAR(stored(1, kSlope), 180.4, 1e-9);
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(InputFormTest, LeavingAnUntouchedFieldChangesNothing) {
  for (int r = 2; r <= 8; ++r) {
    field(1, r)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }
  EXPECT_FALSE(state().Modified);
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(InputFormTest, ClickingIntoAFieldAndOutKeepsItsStoredValue) {
  // Regression: in English units "Cost per unit area" shows 500 $/m² as 46 $/ft²; a click into
  // the field and out again stored 46 $/ft² over 46.45..., so back in SI it read 495 instead
  // of 500, and the file was marked changed.
  frame->EnglishUnits1Click();
  state().Modified = false;
  state().ResultsValid = true;
  input(2)->BringToFront();
  TMyEdit* cost = field(2, 1);
  // The field shows the stored value's decimals now, 46.4511 (it showed "46").
  ASSERT_EQ(cost->text(), QStringLiteral("46.4511"));
  const model::Real48 before = state().Params.raw(2, 1, 1);

  clickOn(cost);
  ASSERT_TRUE(cost->hasFocus());
  clickOn(field(2, 2));
  ASSERT_TRUE(field(2, 2)->hasFocus());
  clickOn(cost);  // and once more, leaving by the Down key
  pressKey(cost, Qt::Key_Down);
  ASSERT_FALSE(cost->hasFocus());

  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(state().Params.raw(2, 1, 1), before);
  EXPECT_FALSE(state().Modified);
  EXPECT_TRUE(state().ResultsValid);
  frame->SIUnits1Click();
  EXPECT_EQ(field(2, 1)->text(), QStringLiteral("500"));
}

TEST_F(InputFormTest, UnitNamesAreBlueInTheRowLabelsFont) {
  // Regression: the unit names were drawn black (the text colour of the rows' white
  // background) and in a larger font than the row labels.
  const TInputForm::RowWidgets& row = input(1)->widgets(kNoct);
  ASSERT_EQ(row.UnitCtl->text(), QStringLiteral("\u00B0C"));
  EXPECT_EQ(row.UnitCtl->font(), row.LabelCtl->font());
  const QImage image = row.UnitCtl->grab().toImage();
  int blue = 0, dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > 150 && c.red() < 100 && c.green() < 100) ++blue;
      if (c.blue() < 100 && c.red() < 100 && c.green() < 100) ++dark;
    }
  }
  EXPECT_GT(blue, 5) << "the unit name is drawn in blue";
  EXPECT_EQ(dark, 0) << "no black or grey text";
}

TEST_F(InputFormTest, CopyWindowStartsWithTheCaptionAsShown) {
  // Regression: after Save as the title reads "... - <file>", the copied first line did not.
  const QString path = dir.path() + QStringLiteral("/saved.PVO");
  files.answers = {path};
  frame->SaveAs1Click();
  ASSERT_TRUE(input(1)->windowTitle().endsWith(path));
  input(1)->BringToFront();
  frame->CopyWindow1Click();
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\r'));
  EXPECT_EQ(lines[0], input(1)->windowTitle());
  EXPECT_EQ(lines[0], QStringLiteral("Utility Interface System - ") + path);
}

TEST_F(InputFormTest, RebuiltShorterWindowIsFilledByItsRows) {
  // Regression: a rebuilt, shorter window left a strip of its client area to the rows of the
  // window before it. The window snaps its height to whole rows as it is built; the rows'
  // scroll area was left at the height before the snap, hanging below the window.
  const int kinds[][2] = {{3, 4}, {2, 1}, {2, 4}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(::testing::Message() << k[0] << " -> " << k[1]);
    frame->ArrayKindClick(k[0]);
    QApplication::processEvents();
    frame->ArrayKindClick(k[1]);
    QApplication::processEvents();
    TInputForm* form = input(1);
    auto* scroll = qobject_cast<QScrollArea*>(form->widget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->geometry(), form->contentsRect());
    EXPECT_EQ((form->clientSize().height() - 2) % form->Hite, 0);
    // Every row is inside the client area, and nothing below the last row is left unpainted.
    EXPECT_LE(scroll->widget()->height(), scroll->viewport()->height());
    EXPECT_TRUE(scroll->viewport()->autoFillBackground());
    EXPECT_EQ(scroll->viewport()->palette().color(scroll->viewport()->backgroundRole()),
              QColor(Qt::white));
  }
  boxes.requests.clear();
}

TEST_F(InputFormTest, PeakRateChoiceEnablesItsNumericRowsOnly) {
  // The standard file has "No": the ratio, the two hours and $Sell/$Buy are disabled; the two
  // month choices are not.
  for (int r : {24, 25, 26, kSellBuy}) EXPECT_FALSE(field(2, r)->isEnabled()) << r;
  EXPECT_TRUE(toggle(2, kMonthStart)->isEnabled());
  frame->Calculate1Click();

  choose(2, kPeakRate, 0);  // "Yes"
  for (int r : {24, 25, 26, kSellBuy}) EXPECT_TRUE(field(2, r)->isEnabled()) << r;
  EXPECT_DOUBLE_EQ(stored(2, kPeakRate), 1);
  EXPECT_TRUE(state().Modified);
  EXPECT_FALSE(state().ResultsValid);
  EXPECT_TRUE(frame->resultsForm()->isHidden());

  choose(2, kPeakRate, 1);  // "No"
  for (int r : {24, 25, 26, kSellBuy}) EXPECT_FALSE(field(2, r)->isEnabled()) << r;
  EXPECT_TRUE(toggle(2, kMonthStart)->isEnabled());
  EXPECT_DOUBLE_EQ(stored(2, kPeakRate), 2);
}

TEST_F(InputFormTest, RebateAndCommercialChoicesGovernTheirRows) {
  choose(2, kRebates, 0);
  for (int r = 15; r <= 18; ++r) EXPECT_TRUE(field(2, r)->isEnabled()) << r;
  EXPECT_FALSE(field(2, 20)->isEnabled());
  choose(2, kCommercial, 0);
  EXPECT_TRUE(field(2, 20)->isEnabled());
  EXPECT_EQ(field(2, 20)->text(), QStringLiteral("Schedule"));
}

TEST_F(InputFormTest, UpAndDownMoveBetweenTheFocusableFields) {
  input(2)->BringToFront();
  field(2, 13)->setFocus(Qt::MouseFocusReason);
  pressKey(field(2, 13), Qt::Key_Down);
  EXPECT_TRUE(toggle(2, kRebates)->hasFocus());
  // Rows 15..18 are disabled while rebates are not considered: Down skips them, and leaves the
  // choice unchanged.
  pressKey(toggle(2, kRebates), Qt::Key_Down);
  EXPECT_TRUE(toggle(2, kCommercial)->hasFocus());
  EXPECT_EQ(toggle(2, kRebates)->currentIndex(), 1);
  pressKey(toggle(2, kCommercial), Qt::Key_Up);
  EXPECT_TRUE(toggle(2, kRebates)->hasFocus());
  pressKey(toggle(2, kRebates), Qt::Key_Up);
  EXPECT_TRUE(field(2, 13)->hasFocus());
}

TEST_F(InputFormTest, FocusedRowIsHighlighted) {
  input(1)->BringToFront();
  field(1, kNoct)->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  // The colour the label is filled with.
  auto colour = [&](int r) {
    const QLabel* label = input(1)->widgets(r).LabelCtl;
    EXPECT_TRUE(label->autoFillBackground());
    return label->palette().color(label->backgroundRole());
  };
  EXPECT_EQ(colour(kNoct), QColor(Qt::yellow));
  EXPECT_EQ(colour(kRefEfficiency), QColor(Qt::white));
  field(1, kRefEfficiency)->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(colour(kNoct), QColor(Qt::white));
  EXPECT_EQ(colour(kRefEfficiency), QColor(Qt::yellow));
  EXPECT_EQ(frame->FocusedEdit.data(), field(1, kRefEfficiency));
}

TEST_F(InputFormTest, LabelClickFocusesItsFieldWithTheCaretAtTheEnd) {
  input(1)->BringToFront();
  click(input(1)->widgets(kRefTemperature).LabelCtl);
  TMyEdit* edit = field(1, kRefTemperature);
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_FALSE(edit->hasSelectedText());
  EXPECT_EQ(edit->cursorPosition(), edit->text().size());

  // A choice row's label carries the negative row number and focuses the choice box; the label
  // of a disabled field does nothing.
  input(2)->BringToFront();
  EXPECT_EQ(input(2)->widgets(kPeakRate).LabelCtl->tag, -kPeakRate);
  click(input(2)->widgets(kPeakRate).LabelCtl);
  EXPECT_TRUE(toggle(2, kPeakRate)->hasFocus());
  click(input(2)->widgets(kSellBuy).LabelCtl);
  EXPECT_TRUE(toggle(2, kPeakRate)->hasFocus());
}

TEST_F(InputFormTest, CtrlXReachesTheCopyCommandInsteadOfCuttingTheField) {
  // Ctrl+X is the program's Copy: the field must not take it as its own Cut shortcut.
  TMyEdit* edit = field(1, kNoct);
  edit->setFocus(Qt::MouseFocusReason);
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_X, Qt::ControlModifier);
  QApplication::sendEvent(edit, &override);
  EXPECT_FALSE(override.isAccepted());

  edit->selectAll();
  frame->Copy1Click();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("45.0"));
  EXPECT_EQ(edit->text(), QStringLiteral("45.0"));
}

TEST_F(InputFormTest, CopyWindowPutsTheRowsOnTheClipboardWithCarriageReturns) {
  input(1)->BringToFront();
  frame->CopyWindow1Click();
  const QString text = QApplication::clipboard()->text();
  const QStringList lines = text.split(QLatin1Char('\r'));
  ASSERT_GE(lines.size(), 4);
  EXPECT_FALSE(text.contains(QLatin1Char('\n')));
  EXPECT_EQ(lines[0], QStringLiteral("Utility Interface System"));
  EXPECT_EQ(lines[1], QStringLiteral("City\t") +
                          QString::fromStdString(model::windows1252ToUtf8(state().LocationName)) +
                          QStringLiteral("\t"));
  EXPECT_EQ(lines[2], QStringLiteral("Cell temperature at NOCT conditions\t45.0\t\u00B0C"));
  EXPECT_EQ(lines[3], QStringLiteral("Array reference efficiency\t0.120\t"));
  EXPECT_EQ(lines.size(), 12 + 1);  // caption, 11 rows, and nothing after the last CR
}

TEST_F(InputFormTest, HeightSnapsToWholeRows) {
  TInputForm* form = input(2);
  form->showNormal();
  const int hite = form->Hite;
  auto* scroll = qobject_cast<QScrollArea*>(form->widget());
  ASSERT_NE(scroll, nullptr);
  for (int wanted : {7 * hite + 11, 7 * hite + hite - 1, 3 * hite}) {
    SCOPED_TRACE(wanted);
    form->setClientSize(QSize(form->clientSize().width(), wanted));
    QApplication::processEvents();
    const int bar = scroll->horizontalScrollBar()->isVisible()
                        ? scroll->horizontalScrollBar()->sizeHint().height()
                        : 0;
    const int client = form->clientSize().height();
    EXPECT_EQ((client - bar - 2) % hite, 0);
    EXPECT_LE(client - bar - 2, wanted);
    EXPECT_GT(client - bar - 2, wanted - hite - bar - 2);
  }
}

TEST_F(InputFormTest, MonthlyAndLocationClicksReachTheFrame) {
  int locationClicks = 0;
  QObject::connect(frame.get(), &TORVANOApp::locationFieldClicked,
                   [&](TInputForm*) { ++locationClicks; });
  input(1)->BringToFront();
  click(field(1, kCity));
  EXPECT_EQ(locationClicks, 1);
  EXPECT_TRUE(field(1, kCity)->isReadOnly());
}

}  // namespace
}  // namespace pvo::gui::testing
