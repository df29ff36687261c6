#pragma once
// Shared set-up of the program's window tests: a parameter file with a complete, plausible
// system (utility interface with economics, a shipped location, a constant load) written into a
// fresh program folder, a frame started on it, and message boxes and file dialogs answered
// without modal loops.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWindow>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/model/state.h"
#include "gui/app/orvano_app.h"
#include "gui/app/standard_file.h"
#include "gui/input/input_form.h"
#include "gui/widgets/msg_box.h"

namespace pvo::gui::testing {

/// Answers message boxes from a queue (OK when the queue is empty) and keeps every request.
class MsgBoxRecorder {
 public:
  MsgBoxRecorder() {
    previous_ = setMsgBoxResponder([this](const MsgBoxRequest& r) {
      requests.push_back(r);
      if (answers.empty()) return 1;
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  ~MsgBoxRecorder() { setMsgBoxResponder(previous_); }
  MsgBoxRecorder(const MsgBoxRecorder&) = delete;
  MsgBoxRecorder& operator=(const MsgBoxRecorder&) = delete;

  std::vector<MsgBoxRequest> requests;
  std::deque<int> answers;

 private:
  MsgBoxResponder previous_;
};

/// Answers file dialogs with queued names ("" = Cancel) and keeps every request.
class FileDialogRecorder {
 public:
  FileDialogRecorder() {
    previous_ = setFileDialogResponder([this](const FileDialogRequest& r) {
      requests.push_back(r);
      if (!filters.empty() && r.selectedFilter != nullptr) {
        *r.selectedFilter = filters.front();
        filters.pop_front();
      }
      if (answers.empty()) return QString();
      const QString a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  ~FileDialogRecorder() { setFileDialogResponder(previous_); }
  FileDialogRecorder(const FileDialogRecorder&) = delete;
  FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

  std::vector<FileDialogRequest> requests;
  std::deque<QString> answers;
  std::deque<QString> filters;  // the file types chosen, for dialogs that report theirs

 private:
  FileDialogResponder previous_;
};

/// A left-button click at (3, 3) of `target`, delivered to its top-level window as the window
/// system delivers it: the window finds the widget under the pointer, gives it the focus when
/// it takes the focus on click, then the widget sees the press and the release.
inline void clickOn(QWidget* target) {
  QWidget* top = target->window();
  QWindow* window = top->windowHandle();
  const QPointF inTop = target->mapTo(top, QPointF(3, 3));
  const QPointF global = target->mapToGlobal(QPointF(3, 3));
  QMouseEvent press(QEvent::MouseButtonPress, inTop, inTop, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(window, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, inTop, inTop, global, Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window, &release);
  QApplication::processEvents();
}

/// Types `text` into `target` key by key (press and release of each character).
inline void typeKeys(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
  }
  QApplication::processEvents();
}

/// A program folder with the standard parameter file as Defaults.PVO and a frame started on
/// it, shown and active so that the fields take the focus.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    programDir = dir.path() + QLatin1Char('/');
    writeStandardFile((programDir + QStringLiteral("Defaults.PVO")).toStdString(), systemKind,
                      economics);
    startFrame();
  }
  /// Starts a fresh frame on the program folder (replacing the one running), shown and active.
  void startFrame() {
    frame = std::make_unique<TORVANOApp>(programDir);
    frame->resize(1400, 900);
    frame->StartUp({});
    frame->show();
    QApplication::setActiveWindow(frame.get());
    QApplication::processEvents();
  }
  void TearDown() override {
    frame.reset();
    QApplication::processEvents();
  }

  model::ProgramState& state() { return frame->state(); }
  TInputForm* input(int w) { return frame->inputForm(w); }
  /// Row r's field of input window w.
  TMyEdit* field(int w, int r) { return input(w)->widgets(r).EditCtl; }
  double stored(int w, int r) { return state().Params.get(w, state().slotKind(w), r); }
  /// Types `text` into field (w, r) and moves the focus to another field of the window, so
  /// that the field commits its text.
  void typeAndLeave(int w, int r, const QString& text, int nextRow = 0) {
    TMyEdit* edit = field(w, r);
    input(w)->BringToFront();
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    edit->insert(text);
    const int to = nextRow != 0 ? nextRow : (r == 2 ? 3 : 2);
    field(w, to)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }

  int systemKind = 1;
  int economics = 1;
  QTemporaryDir dir;
  QString programDir;
  MsgBoxRecorder boxes;
  FileDialogRecorder files;
  std::unique_ptr<TORVANOApp> frame;
};

}  // namespace pvo::gui::testing
