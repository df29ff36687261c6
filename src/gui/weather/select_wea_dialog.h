#pragma once
// Choosing the current location: "Select Weather Data" lists the weather files of the program
// folder and the locations of the selected file, by city or by state; "Select the Weather
// File" chooses a file only. The rules live in core/weather/location_list.h.

#include <QDialog>
#include <QStringList>
#include <functional>

#include "core/weather/location_list.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pvo::gui {

class TSelectWEADialog : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectWEADialog(model::ProgramState& state, QWidget* parent = nullptr);

  QListWidget* fileList() const { return files_; }
  QListWidget* locationList() const { return locations_; }
  QRadioButton* cityButton() const { return city_; }
  QRadioButton* stateButton() const { return stateSort_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  const weather::LocationChooser& chooser() const { return chooser_; }

  /// Activation (runs when the dialog is shown): the file list, then the location list.
  void FormActivate();

 public slots:
  void FileClick(int index);
  void SortClick();
  void OKBtnClick();
  void CancelBtnClick();
  /// Cancel, Escape and the close box.
  void reject() override;

 signals:
  /// OK made another location current: the City row shows the new LocationName.
  void locationChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showFiles();
  void showLocations();
  /// Runs a step that reads a weather file, reporting a failure; the lists show what was read.
  template <typename Step>
  void reading(Step step);

  weather::LocationChooser chooser_;
  QListWidget* files_ = nullptr;
  QListWidget* locations_ = nullptr;
  QRadioButton* city_ = nullptr;
  QRadioButton* stateSort_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool filling_ = false;  // the lists are being filled: selection changes are not clicks
  bool open_ = false;     // between activation and closing
};

class TSelectWEAFileDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectWEAFileDlg(model::ProgramState& state, QWidget* parent = nullptr);

  QListWidget* fileList() const { return files_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* importButton() const { return import_; }

  /// Asks for the EPW files to import (none when the user cancels); an open dialog unless
  /// replaced.
  void setChooseEpwFiles(std::function<QStringList()> choose) { chooseEpw_ = std::move(choose); }

  /// Activation (runs when the dialog is shown): fills the file list.
  void FormActivate();

 public slots:
  /// "Import Weather File...": appends one location per chosen hourly weather file (EPW,
  /// PVGIS, NSRDB, TMY3, TMY2) to the selected weather file
  /// and says what was added; nothing is written unless every file reads.
  void ImportEpwBtnClick();
  void OKBtnClick();
  void CancelBtnClick();
  /// Cancel, Escape and the close box.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  weather::LocationChooser chooser_;
  model::ProgramState& state_;
  QListWidget* files_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* import_ = nullptr;
  std::function<QStringList()> chooseEpw_;
  bool filling_ = false;
  bool open_ = false;
};

}  // namespace pvo::gui
