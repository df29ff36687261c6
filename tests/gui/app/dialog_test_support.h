#pragma once
// Helpers for driving the dialogs offscreen: focus moves with their events delivered, message
// boxes answered and recorded.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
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

/// Runs the event loop until `done()` holds (a dialog's work on a thread of its own shown in
/// the window); false when it still does not after a minute, a safety net against a hang.
inline bool processEventsUntil(const std::function<bool()>& done) {
  for (int k = 0; k < 12000 && !done(); ++k) {
    QApplication::processEvents();
    if (!done()) QThread::msleep(5);
  }
  return done();
}

/// Runs `action` on the dialog once its modal loop is running (it should close the dialog).
template <typename Action>
void whenModal(QDialog* dialog, Action action) {
  QTimer::singleShot(0, dialog, [dialog, action] {
    if (dialog->isVisible()) action();
  });
}

/// Runs `open`, which shows a modal dialog of type T and returns once it is closed, and runs
/// `inDialog` on that dialog as soon as it is up; a dialog `inDialog` leaves open is reported
/// and rejected. Returns whether the dialog came up.
template <typename T>
bool duringModal(const std::function<void()>& open, const std::function<void(T*)>& inDialog) {
  bool up = false;
  QObject scope;  // ends the polling when `open` returns
  auto* poll = new QTimer(&scope);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    poll->stop();
    up = true;
    inDialog(dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog was left open";
      dialog->reject();
    }
  });
  poll->start();
  open();
  return up;
}

}  // namespace pvo::gui::testing
