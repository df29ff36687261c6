// The real message box: its caption, buttons and icon by kind, and the code each answer
// returns, answered from inside its own modal loop.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "gui/widgets/msg_box.h"

namespace pvo::gui {
namespace {

/// Runs `answer` on the message box as soon as it is shown.
void whenShown(std::function<void(QMessageBox*)> answer) {
  QTimer::singleShot(0, [answer = std::move(answer)] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    answer(box);
  });
}

QStringList buttonTexts(QMessageBox* box) {
  QStringList texts;
  for (QAbstractButton* b : box->buttons()) texts << b->text();
  texts.sort();
  return texts;
}

void clickButton(QMessageBox* box, const QString& text) {
  for (QAbstractButton* b : box->buttons()) {
    if (b->text() == text) {
      b->click();
      return;
    }
  }
  ADD_FAILURE() << "no button " << text.toStdString();
  box->reject();
}

/// The real dialog for the scope of a test: the test program answers unexpected boxes with a
/// failure, which these tests must not meet.
class RealMsgBox {
 public:
  RealMsgBox() : previous_(setMsgBoxResponder({})) {}
  ~RealMsgBox() { setMsgBoxResponder(previous_); }
  RealMsgBox(const RealMsgBox&) = delete;
  RealMsgBox& operator=(const RealMsgBox&) = delete;

 private:
  MsgBoxResponder previous_;
};

TEST(MsgBox, KindsShowTheirCaptionAndButtonsAndReturnTheButtonsCode) {
  const RealMsgBox real;
  struct Case {
    int kind;
    const char* caption;
    QStringList buttons;  // sorted
    const char* press;
    int code;
  };
  const Case cases[] = {
      {0, "Error", {"OK"}, "OK", 1},
      {2, "Warning", {"Cancel", "OK"}, "Cancel", 2},
      {3, "Error", {"No", "Yes"}, "Yes", 6},
      {4, "Parameter Input Error", {"OK"}, "OK", 1},
      {5, "Save File Confirmation", {"Cancel", "No", "Yes"}, "No", 7},
      {6, "Save File Confirmation", {"Cancel", "OK"}, "OK", 1},
      {7, "Import Data Confirmation", {"No", "Yes"}, "No", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    whenShown([&c](QMessageBox* box) {
      EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.caption));
      EXPECT_EQ(box->text(), QStringLiteral("The text <b>as is</b>"));
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
      EXPECT_EQ(buttonTexts(box), c.buttons);
      clickButton(box, QString::fromUtf8(c.press));
    });
    EXPECT_EQ(MsgBox(QStringLiteral("The text <b>as is</b>"), c.kind, false), c.code);
  }
}

TEST(MsgBox, EscapeAnswersCancelWhereThereIsOneElseTheOnlyButton) {
  const RealMsgBox real;
  const std::pair<int, int> cases[] = {{5, 2}, {6, 2}, {0, 1}, {1, 1}};
  for (const auto& [kind, code] : cases) {
    SCOPED_TRACE(kind);
    whenShown([](QMessageBox* box) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(box, &escape);
    });
    EXPECT_EQ(MsgBox(QStringLiteral("?"), kind, false), code);
  }
}

TEST(MsgBox, TextIsShownOnOneLine) {
  const RealMsgBox real;
  // An error quoting a name with a line end and a terminal sequence showed two lines.
  whenShown([](QMessageBox* box) {
    EXPECT_EQ(box->text(), QStringLiteral("Cannot open /p/A\\x0AB\\x1B[2J.PVO: gone"));
    clickButton(box, QStringLiteral("OK"));
  });
  ShowErrorReport(QStringLiteral("Cannot open /p/A\nB\x1B[2J.PVO: gone"));
}

TEST(MsgBox, ResponderAnswersWithoutADialog) {
  MsgBoxRequest seen;
  const MsgBoxResponder previous = setMsgBoxResponder([&](const MsgBoxRequest& r) {
    seen = r;
    return 6;
  });
  EXPECT_EQ(MsgBox(QStringLiteral("Save?"), 5, true), 6);
  EXPECT_EQ(seen.caption, QStringLiteral("Save File Confirmation"));
  EXPECT_TRUE(seen.beep);
  ShowErrorReport(QStringLiteral("disk full"));
  EXPECT_EQ(seen.caption, QStringLiteral("Error"));
  EXPECT_EQ(seen.text, QStringLiteral("disk full"));
  setMsgBoxResponder(previous);
}

}  // namespace
}  // namespace pvo::gui
