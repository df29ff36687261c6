/*
 * Runs the commands' file dialogs. Each request first gets the folder it opens in from two shared
 * folders (the last one chosen and the design's). It is then answered by the installed responder
 * if there is one, else by a modal QFileDialog. A non-empty answer becomes the new last folder.
 * The responder and the folders are function-local statics, created on first use and shared by
 * every call.
 */
#include "gui/widgets/file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <utility>

namespace pvo::gui {
namespace {

// An empty std::function here means no responder, so runFileDialog shows the real dialog.
FileDialogResponder& fileResponder() {
  static FileDialogResponder instance;
  return instance;
}

}  // namespace

QString menuText(const QString& text) {
  // A file name shown in a menu caption: "&" would be read as an access key.
  QString escaped = text;
  // Example: "R&D.ELD" becomes "R&&D.ELD", which the menu shows as "R&D.ELD".
  escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return escaped;
}

std::string nativePath(const QString& name) {
  // QFile::encodeName gives the bytes the platform's file functions expect for this name.
  return QFile::encodeName(name).toStdString();
}

FileDialogResponder setFileDialogResponder(FileDialogResponder responder) {
  // std::exchange hands back the previous responder, so a test can put it back when it is done.
  return std::exchange(fileResponder(), std::move(responder));
}

namespace {

struct DialogFolders {
  QString last;    // folder of the last file chosen
  QString design;  // folder of the current parameter file
};

DialogFolders& folders() {
  static DialogFolders instance;
  return instance;
}

/// The standard dialog for a request.
QString runQtFileDialog(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent, request.title, request.directory, request.filter);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.initialFile.isEmpty()) dialog.selectFile(request.initialFile);
  // Cancel, or an accept with no file, returns "" and leaves *selectedFilter unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  if (request.selectedFilter != nullptr) *request.selectedFilter = dialog.selectedNameFilter();
  return dialog.selectedFiles().constFirst();
}

/// The request with the folder it opens in.
FileDialogRequest placed(const FileDialogRequest& request) {
  FileDialogRequest where = request;
  const QString& last = folders().last;
  // Example: with last "/data" existing and request directory "/epw", the dialog opens in "/data",
  // or in "/epw" when ownFolder is set. An empty or vanished last folder falls through to the
  // request's directory, and only an empty directory falls back to the design folder.
  if (!request.ownFolder && !last.isEmpty() && QFileInfo(last).isDir())
    where.directory = last;
  else if (where.directory.isEmpty())
    where.directory = folders().design;
  return where;
}

}  // namespace

void setLastFileFolder(const QString& folder) {
  folders().last = folder;
}

QString lastFileFolder() {
  return folders().last;
}

void setDesignFolder(const QString& folder) {
  folders().design = folder;
}

QString runFileDialog(QWidget* parent, const FileDialogRequest& asked) {
  // The responder gets the placed request, so a test sees the folder the dialog would open in.
  const FileDialogRequest request = placed(asked);
  QString chosen;
  if (fileResponder()) {
    chosen = fileResponder()(request);
  } else {
    chosen = runQtFileDialog(parent, request);
  }
  // Only a chosen file moves the last folder; cancelling leaves it as it was.
  if (!chosen.isEmpty()) setLastFileFolder(QFileInfo(chosen).absolutePath());
  return chosen;
}

}  // namespace pvo::gui
