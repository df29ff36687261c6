#include "gui/widgets/msg_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

#include "core/model/messages.h"
#include "core/model/printable.h"

namespace pvo::gui {

namespace {

MsgBoxResponder& responder() {
  static MsgBoxResponder instance;
  return instance;
}

QMessageBox::ButtonRole roleOf(model::MsgResult button) {
  switch (button) {
    case model::MsgResult::OK:
      return QMessageBox::AcceptRole;
    case model::MsgResult::Cancel:
      return QMessageBox::RejectRole;
    case model::MsgResult::Yes:
      return QMessageBox::YesRole;
    case model::MsgResult::No:
      return QMessageBox::NoRole;
  }
  return QMessageBox::AcceptRole;
}

}  // namespace

MsgBoxResponder setMsgBoxResponder(MsgBoxResponder newResponder) {
  return std::exchange(responder(), std::move(newResponder));
}

int MsgBox(const QString& text, int kind, bool beep) {
  const model::MsgBoxKind& info = model::msgBoxKind(kind);
  const QString caption =
      QString::fromUtf8(info.caption.data(), static_cast<int>(info.caption.size()));
  // Control characters show as \xNN whatever the text quotes; only the program's own line
  // breaks (a list of rows) stay (quoted file text has its line ends escaped where it is quoted).
  const QString shown = QString::fromStdString(model::printableMessage(text.toStdString()));
  if (responder()) return responder()(MsgBoxRequest{shown, kind, beep, caption});

  if (beep) QApplication::beep();
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(caption);
  box.setTextFormat(Qt::PlainText);
  box.setText(shown);
  box.setIcon(QMessageBox::NoIcon);
  std::vector<std::pair<QAbstractButton*, model::MsgResult>> buttons;
  for (const model::MsgResult button : info.buttons()) {
    const std::string_view label = model::msgButtonLabel(button);
    QPushButton* b = box.addButton(QString::fromUtf8(label.data(), static_cast<int>(label.size())),
                                   roleOf(button));
    buttons.emplace_back(b, button);
    if (button == info.closeResult) box.setEscapeButton(b);
  }
  if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front().first));
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const auto& [button, result] : buttons) {
    if (button == clicked) return static_cast<int>(result);
  }
  return static_cast<int>(info.closeResult);
}

void ShowErrorReport(const QString& text) {
  // The report of an error is one line: file names and causes it quotes keep no line end.
  MsgBox(
      QString::fromStdString(model::printableText(text.toStdString(), model::TextEncoding::Utf8)),
      0, true);
}

}  // namespace pvo::gui
