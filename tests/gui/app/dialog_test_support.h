#pragma once
// Helpers for driving the dialogs offscreen: focus moves with their events delivered, message
// boxes answered and recorded.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <string>
#include <vector>

#include "gui/widgets/msg_box.h"

namespace pvo::gui::testing {

/// Gives `widget` the focus inside its (shown, active) window and delivers the focus events.
inline void focusTo(QWidget* widget) {
  widget->window()->activateWindow();
  QApplication::setActiveWindow(widget->window());
  widget->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
}

/// Records every message box and answers it from `answers` (OK once they run out).
class MessageRecorder {
 public:
  MessageRecorder() {
    previous_ = setMsgBoxResponder([this](const MsgBoxRequest& request) {
      messages.push_back(request);
      if (answers.empty()) return 1;
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  ~MessageRecorder() { setMsgBoxResponder(previous_); }
  std::vector<MsgBoxRequest> messages;
  std::deque<int> answers;

 private:
  MsgBoxResponder previous_;
};

/// Runs `action` on the dialog once its modal loop is running (it should close the dialog).
template <typename Action>
void whenModal(QDialog* dialog, Action action) {
  QTimer::singleShot(0, dialog, [dialog, action] {
    if (dialog->isVisible()) action();
  });
}

}  // namespace pvo::gui::testing
