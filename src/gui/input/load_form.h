#pragma once
// The load editor: the hourly load of an average day, one profile per month plus the
// "Chg. All" profile that is typed once for every month. A tab strip chooses the profile; 24
// fields in two columns ("0 - 1" .. "11 - 12" and "12 - 13" .. "23 - 24") show it. A field
// commits its text when it loses the focus. OK on the "Chg. All" tab makes every month equal to
// that profile; Cancel restores the table as it was when the editor opened.
//
// "Import Measured Load..." reads a measured consumption series (CSV) through a preview
// (TLoadImportDlg); its OK puts the twelve monthly profiles into the table and the series'
// "% standard deviation of load" into the system input window's row. Cancel of the editor takes
// both back.
//
// Also the Load menu's file commands: the open and save dialogs and reading and writing the
// chosen load file.

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <array>
#include <functional>

#include "core/input/load_editor.h"
#include "core/model/state.h"
#include "gui/widgets/file_dialog.h"

class QPushButton;
class QTabBar;

namespace pvo::gui {

class TLoadForm;

/// An hour field; its tag is the hour 1..24.
class TLoadEdit : public QLineEdit {
  Q_OBJECT

 public:
  TLoadEdit(TLoadForm* form, int hour, QWidget* parent);
  int tag() const { return hour_; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TLoadForm* form_;
  int hour_;
};

class TLoadForm : public QDialog {
  Q_OBJECT

 public:
  explicit TLoadForm(model::ProgramState& state, QWidget* parent = nullptr);

  /// Table as it was at activation; Cancel restores it.
  model::TLoad BackupLoad{};
  /// Tab on show: 0 "Chg. All", 1..12 the months.
  int im = 1;
  /// Text of the field that last received the focus, as it was then.
  QString HoldText;

  TLoadEdit* EditBox(int hour) const { return edits_[static_cast<std::size_t>(hour - 1)]; }
  QTabBar* tabs() const { return tabs_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* importButton() const { return import_; }

  /// Activation: BackupLoad = Load, im = the selected tab, the fields filled. Runs when the
  /// editor is shown.
  void FormActivate();
  /// Shows the profile of tab `im` in the fields.
  void FillFields();
  /// The hour field losing the focus: stores a changed number, refuses (beep, text selected,
  /// focus kept) a changed text that is not a number. Returns false when refused.
  bool CommitField(int hour);

 public slots:
  void TabChange(int index);
  void OKBtnClick();
  void CancelBtnClick();
  /// "Import Measured Load...": the file dialog, then the preview; its OK stores the table and
  /// the spread (input::storeMeasuredLoad) and the fields show the imported profiles.
  void ImportBtnClick();
  /// Cancel, Escape and the close box.
  void reject() override;

 signals:
  /// A field's text changed: the results no longer belong to the load.
  void resultsInvalidated();
  /// The "% standard deviation of load" of the parameters changed (an import stored it, or
  /// Cancel took it back): the system input window shows it again.
  void spreadChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class TLoadEdit;
  void fieldFocused(int hour);
  /// The hour field that has the focus, 0 when none.
  int focusedHour() const;

  model::ProgramState& state_;
  std::array<TLoadEdit*, 24> edits_{};
  QTabBar* tabs_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* import_ = nullptr;
  QString importFolder_;  // folder of the series imported last; empty: the current folder
  input::LoadEditorBackup backup_;
  bool active_ = false;  // between activation and closing: fields commit
  int refusedHour_ = 0;  // field whose text was refused last, 0 when none
};

/// The file dialogs of the Load menu.
FileDialogRequest openLoadFileRequest(const QString& directory = QString());
FileDialogRequest saveLoadFileRequest(const QString& directory = QString());

/// Chooses a file name through a dialog request ("" when cancelled).
using ChooseFile = std::function<QString(const FileDialogRequest&)>;

/// "Open Load File": asks for a file and reads it into the load (input::openLoadFile); each
/// unreadable number costs a beep. A file that cannot be opened leaves the load unchanged and
/// throws pvo::FileError.
/// Returns whether a file was read.
bool OpenLoadFile(model::ProgramState& state, const ChooseFile& chooseFile);
/// "Save Load File": asks for a file and writes the load to it; throws pvo::FileError when the
/// file cannot be written (an existing file is then left as it was). Returns whether it saved.
bool SaveLoadFile(const model::ProgramState& state, const ChooseFile& chooseFile);

}  // namespace pvo::gui
