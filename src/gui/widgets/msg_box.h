#pragma once
// The program's one message box, and the general error report for failed file operations.
//
// Tests answer message boxes through a responder instead of a modal dialog: while a responder
// is installed, MsgBox hands it the request and returns its answer without showing anything.

#include <QString>
#include <functional>

namespace pvo::gui {

/// One message-box request as the program makes it.
struct MsgBoxRequest {
  QString text;
  int kind = 0;  // 0..7
  bool beep = false;
  QString caption;  // the caption of `kind`
};

using MsgBoxResponder = std::function<int(const MsgBoxRequest&)>;

/// Installs a responder (an empty function restores the real dialog); returns the previous one.
MsgBoxResponder setMsgBoxResponder(MsgBoxResponder responder);

/// Shows `text` in a modal box whose caption and buttons are those of `kind` (no icon), on one
/// line: control characters of the text (a line end quoted from a file) show as \xNN. Sounds
/// the system beep first when `beep` is set. Returns the code of the button pressed: OK 1,
/// Cancel 2, Yes 6, No 7. Closing the box by its close box answers Cancel when the kind has a
/// Cancel button, else the only button, else No.
int MsgBox(const QString& text, int kind, bool beep);

/// The general error report for a failed file operation: the error's text under the caption
/// "Error" with an OK button.
void ShowErrorReport(const QString& text);

}  // namespace pvo::gui
