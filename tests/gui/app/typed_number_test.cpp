// A number still being typed in a field belongs to the design: the commands that rebuild
// windows or calculate store it first (or refuse with the field's message), and results on
// screen are never those of other inputs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "gui/app/gui_fixture.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"

namespace pvo::gui::testing {
namespace {

class TypedNumberTest : public FrameTest {
 protected:
  /// Types `text` into field (1, r) and leaves the focus there.
  TMyEdit* typeWithoutLeaving(int r, const QString& text) {
    TMyEdit* edit = field(1, r);
    input(1)->BringToFront();
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    edit->insert(text);
    return edit;
  }
  bool resultsShown() {
    return !frame->resultsForm()->isHidden() || !frame->econForm()->isHidden();
  }
};

TEST_F(TypedNumberTest, KindAndEconomicsCommandsStoreTheNumberFirst) {
  // Fault pinned: these commands rebuilt the windows from the store and dropped the number.
  struct Case {
    const char* name;
    std::function<void(TORVANOApp&)> there, back;
  };
  const Case cases[] = {
      {"system kind", [](TORVANOApp& f) { f.SystemKindClick(2); },
       [](TORVANOApp& f) { f.SystemKindClick(1); }},
      {"array kind", [](TORVANOApp& f) { f.ArrayKindClick(4); },
       [](TORVANOApp& f) { f.ArrayKindClick(1); }},
      {"economics", [](TORVANOApp& f) { f.EconomicsOff1Click(); },
       [](TORVANOApp& f) { f.EconomicsOn1Click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startFrame();
    typeWithoutLeaving(2, QStringLiteral("50"));
    c.there(*frame);
    c.back(*frame);
    EXPECT_DOUBLE_EQ(stored(1, 2), 50);
    // (The array-kind switch tells which array values changed meaning; nothing is refused.)
    for (const MsgBoxRequest& r : boxes.requests) EXPECT_NE(r.kind, 4) << r.text.toStdString();
  }
}

TEST_F(TypedNumberTest, RefusedNumberIsReportedInsteadOfSwitching) {
  typeWithoutLeaving(2, QStringLiteral("abc"));
  frame->SystemKindClick(3);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, QStringLiteral("Illegal characters have been entered."));
  EXPECT_EQ(state().WType[1], 1);
  EXPECT_EQ(field(1, 2)->text(), QStringLiteral("abc"));
}

TEST_F(TypedNumberTest, CalculateStoresTheNumberBeingTypedAndUsesItEverywhere) {
  // Fault pinned: F2 with 60 typed in Array area showed the economics of 60 m² with the
  // energy of the stored 30 m².
  frame->Calculate1Click();
  const double before = state().PerfResults[13][0].Solar / stored(1, 9);
  TMyEdit* area = typeWithoutLeaving(9, QStringLiteral("60"));
  QTest::keyClick(area, Qt::Key_F2);
  EXPECT_DOUBLE_EQ(stored(1, 9), 60);
  EXPECT_TRUE(state().ResultsValid);
  EXPECT_DOUBLE_EQ(state().PerfResults[13][0].Solar, 60 * before);
  EXPECT_FALSE(frame->resultsForm()->isHidden());
  EXPECT_FALSE(frame->econForm()->isHidden());
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(TypedNumberTest, CalculateWithARefusedNumberCalculatesNothingAndShowsNothingOld) {
  frame->Calculate1Click();
  ASSERT_TRUE(resultsShown());
  TMyEdit* area = typeWithoutLeaving(9, QStringLiteral("abc"));
  QTest::keyClick(area, Qt::Key_F2);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, QStringLiteral("Illegal characters have been entered."));
  EXPECT_FALSE(state().ResultsValid);
  EXPECT_FALSE(resultsShown());
}

TEST_F(TypedNumberTest, EveryInvalidationHidesBothResultsWindows) {
  struct Case {
    const char* name;
    std::function<void(TORVANOApp&)> command;
  };
  const Case cases[] = {
      {"system kind", [](TORVANOApp& f) { f.SystemKindClick(3); }},
      {"array kind", [](TORVANOApp& f) { f.ArrayKindClick(2); }},
      {"economics off", [](TORVANOApp& f) { f.EconomicsOff1Click(); }},
      {"units", [](TORVANOApp& f) { f.EnglishUnits1Click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startFrame();
    frame->Calculate1Click();
    ASSERT_TRUE(resultsShown());
    c.command(*frame);
    EXPECT_FALSE(state().ResultsValid);
    EXPECT_FALSE(resultsShown());
  }
}

}  // namespace
}  // namespace pvo::gui::testing
