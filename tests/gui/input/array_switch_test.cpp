// Switching the array kind: the array kinds share their stored items, so after a switch the
// system window tells the user once which rows now show a value entered for a row of another
// meaning and which values the new kind refuses, and marks those fields until they are edited.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/input/row_rules.h"
#include "gui/app/gui_fixture.h"

namespace pvo::gui::testing {
namespace {

// Rows of the utility-interface window: 8 system rows, then the array rows.
constexpr int kArea = 9, kSecond = 10, kThird = 11, kFourth = 12;

class ArraySwitchTest : public FrameTest {
 protected:
  QColor fieldColour(QWidget* field) { return field->palette().color(QPalette::Base); }
  bool marked(int r) { return input(1)->rows().row(r).Marked; }
};

TEST_F(ArraySwitchTest, FlatPlateSlopeShownAsConcentrationRatioIsToldAndMarked) {
  // Regression: the flat-plate slope silently became the two-axis concentration ratio.
  const QColor plain = fieldColour(field(1, kSecond));
  frame->ArrayKindClick(4);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].kind, 1);
  EXPECT_TRUE(boxes.requests[0].text.contains(
      QStringLiteral("Concentration Ratio = 35, entered as Array slope")))
      << boxes.requests[0].text.toStdString();
  EXPECT_TRUE(marked(kSecond));
  EXPECT_FALSE(marked(kArea));
  EXPECT_NE(fieldColour(field(1, kSecond)), plain);
  EXPECT_EQ(fieldColour(field(1, kArea)), plain);
  // Nothing stored changed, nothing is refused.
  EXPECT_DOUBLE_EQ(stored(1, kSecond), 35);
  EXPECT_TRUE(input::RefusedRows(state(), 1).empty());

  // Leaving the field untouched keeps the mark; typing into it clears it.
  clickOn(field(1, kSecond));
  clickOn(field(1, kArea));
  EXPECT_TRUE(marked(kSecond));
  clickOn(field(1, kSecond));
  field(1, kSecond)->selectAll();
  typeKeys(field(1, kSecond), QStringLiteral("1"));
  EXPECT_EQ(field(1, kSecond)->text(), QStringLiteral("1"));
  EXPECT_FALSE(marked(kSecond));
  EXPECT_EQ(fieldColour(field(1, kSecond)), plain);
  clickOn(field(1, kArea));
  EXPECT_DOUBLE_EQ(stored(1, kSecond), 1);
  EXPECT_EQ(boxes.requests.size(), 1u);

  // Told once: choosing the same kind again says nothing; a kind whose rows mean the same
  // (flat-plate to CPC) says nothing either.
  frame->ArrayKindClick(4);
  EXPECT_EQ(boxes.requests.size(), 1u);
  frame->ArrayKindClick(1);  // the concentration ratio 1 is now the slope: told
  EXPECT_EQ(boxes.requests.size(), 2u);
  frame->ArrayKindClick(2);
  EXPECT_EQ(boxes.requests.size(), 2u);
  EXPECT_FALSE(marked(kSecond));
}

TEST_F(ArraySwitchTest, RefusedRowsAreListedFocusedAndKeptUntilCorrected) {
  // A one-axis concentration ratio of 30 in the item a CPC array reads as its axis orientation
  // (1 "EW" or 2 "NS"), and a slope the CPC rule refuses.
  frame->ArrayKindClick(3);
  typeAndLeave(1, kFourth, QStringLiteral("30"), kArea);
  boxes.requests.clear();
  state().Params.set(1, 1, kSecond, 200);  // as a damaged file could leave it
  state().Modified = false;

  frame->ArrayKindClick(2);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].kind, 4);
  const QString text = boxes.requests[0].text;
  EXPECT_TRUE(text.contains(
      QStringLiteral("Array slope = 200: This parameter must be >= 0 and <= 180\n"
                     "Axis orientation (EW, NS) = 30: This parameter must be one of EW, NS")))
      << text.toStdString();
  // The choice box shows no entry and does not overwrite the value it cannot show.
  EXPECT_DOUBLE_EQ(stored(1, kFourth), 30);
  EXPECT_FALSE(state().Modified);
  EXPECT_TRUE(field(1, kSecond)->hasFocus()) << "the first refused row has the focus";
  EXPECT_EQ(field(1, kSecond)->selectedText(), QStringLiteral("200"));
  EXPECT_EQ(input::RefusedRows(state(), 1).size(), 2u);

  // Calculate refuses while any row is refused.
  boxes.requests.clear();
  frame->Calculate1Click();
  EXPECT_EQ(boxes.requests.size(), 1u);
  EXPECT_FALSE(state().ResultsValid);

  // Leaving the refused value as it is is refused again; a valid value clears it.
  boxes.requests.clear();
  clickOn(field(1, kArea));
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, QStringLiteral("This parameter must be >= 0 and <= 180"));
  EXPECT_TRUE(field(1, kSecond)->hasFocus());
  field(1, kSecond)->selectAll();
  typeKeys(field(1, kSecond), QStringLiteral("40"));
  clickOn(field(1, kArea));
  EXPECT_DOUBLE_EQ(stored(1, kSecond), 40);
  EXPECT_FALSE(marked(kSecond));
  ASSERT_EQ(input::RefusedRows(state(), 1).size(), 1u);

  // Choosing an axis orientation stores it and clears the last refusal.
  TToggle* orientation = input(1)->widgets(kFourth).ToggleCtl;
  ASSERT_NE(orientation, nullptr);
  EXPECT_TRUE(marked(kFourth));
  EXPECT_EQ(orientation->currentIndex(), -1);
  orientation->setFocus(Qt::MouseFocusReason);
  orientation->setCurrentIndex(1);
  emit orientation->activated(1);
  QApplication::processEvents();
  EXPECT_FALSE(marked(kFourth));
  EXPECT_DOUBLE_EQ(stored(1, kFourth), 2);
  EXPECT_TRUE(input::RefusedRows(state(), 1).empty());

  // A row refused from the store, not from a field being typed, is listed by Calculate.
  state().Params.set(1, 1, kSecond, 200);
  boxes.requests.clear();
  frame->Calculate1Click();
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_TRUE(boxes.requests[0].text.contains(QStringLiteral("Array slope = 200")))
      << boxes.requests[0].text.toStdString();
  EXPECT_FALSE(state().ResultsValid);
  state().Params.set(1, 1, kSecond, 40);
  frame->Calculate1Click();
  EXPECT_TRUE(state().ResultsValid);
}

TEST_F(ArraySwitchTest, MarksStayAcrossAUnitSwitchAndGoWithTheWindow) {
  frame->ArrayKindClick(3);  // slope and azimuth become axis slope and axis azimuth
  EXPECT_TRUE(marked(kSecond));
  EXPECT_TRUE(marked(kThird));
  EXPECT_FALSE(marked(kFourth));
  frame->EnglishUnits1Click();
  EXPECT_TRUE(marked(kSecond));
  // A new system window (another system kind) starts unmarked.
  frame->SystemKindClick(3);
  for (int r = 1; r <= input(1)->rowCount(); ++r) EXPECT_FALSE(marked(r)) << r;
}

}  // namespace
}  // namespace pvo::gui::testing
