#pragma once
// File dialogs as the commands ask for them, with a responder that answers them in tests, and
// the two conversions every file command needs (a file name shown in a menu, a file name handed
// to the core).

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace pvo::gui {

/// A file dialog as a command asks for it.
struct FileDialogRequest {
  bool save = false;
  QString title;
  QString filter;          // Qt filter list, ";;"-separated
  QString defaultSuffix;   // without the dot
  QString directory;       // where to open when no file was chosen yet in this run
  bool ownFolder = false;  // `directory` is where such files belong (the shipped EPW years, the
                           // user's weather files): the last folder used does not replace it
  QString initialFile;     // file name the dialog starts with, e.g. "*.ELD"; empty: none
  bool confirmOverwrite = true;       // a save dialog asks before an existing file is replaced
  QString* selectedFilter = nullptr;  // when set: receives the filter the user chose
};

/// A text shown in a menu caption (a file name): "&" doubled so that it is not an access key.
QString menuText(const QString& text);
/// A file name as the core's file functions take it (the platform's encoding).
std::string nativePath(const QString& name);

/// Answers file dialogs in tests: returns the chosen file, or "" for Cancel. Installing an
/// empty function restores the real dialog; returns the previous responder.
using FileDialogResponder = std::function<QString(const FileDialogRequest&)>;
FileDialogResponder setFileDialogResponder(FileDialogResponder responder);

/// The folders file dialogs open in: the folder of the last file chosen in any of them, else the
/// request's directory, else the design's folder (the folder of the current parameter file).
/// The frame sets both: the design's folder whenever the current file changes, the last folder
/// from its settings at start-up.
void setLastFileFolder(const QString& folder);
QString lastFileFolder();
void setDesignFolder(const QString& folder);

/// Asks for a file name with the standard dialog over `parent` (or the test responder, which
/// sees the request with the folder it opens in); "" when cancelled. A file chosen makes its
/// folder the last folder used.
QString runFileDialog(QWidget* parent, const FileDialogRequest& request);

}  // namespace pvo::gui
