#include "gui/widgets/file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <utility>

namespace pvo::gui {
namespace {

FileDialogResponder& fileResponder() {
  static FileDialogResponder instance;
  return instance;
}

}  // namespace

QString menuText(const QString& text) {
  // A file name shown in a menu caption: "&" would be read as an access key.
  QString escaped = text;
  escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return escaped;
}

std::string nativePath(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

FileDialogResponder setFileDialogResponder(FileDialogResponder responder) {
  return std::exchange(fileResponder(), std::move(responder));
}

QString runFileDialog(QWidget* parent, const FileDialogRequest& request) {
  if (fileResponder()) return fileResponder()(request);
  QFileDialog dialog(parent, request.title, request.directory, request.filter);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.initialFile.isEmpty()) dialog.selectFile(request.initialFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  if (request.selectedFilter != nullptr) *request.selectedFilter = dialog.selectedNameFilter();
  return dialog.selectedFiles().constFirst();
}

}  // namespace pvo::gui
