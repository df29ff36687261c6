#pragma once
// "Create New Data File": browse the weather files of the program folder, pick locations, collect
// them in a list, and on OK write them, copied unchanged and in list order, to a new weather
// file. The rules live in core/weather/new_weather_file.h.

#include <QDialog>
#include <functional>

#include "core/weather/new_weather_file.h"

class QListWidget;
class QPushButton;

namespace pvo::gui {

class TCreateNewFile : public QDialog {
  Q_OBJECT

 public:
  explicit TCreateNewFile(model::ProgramState& state, QWidget* parent = nullptr);

  /// Asks for the new file's name ("" when the user cancels); a save dialog unless replaced.
  void setChooseSaveFile(std::function<QString()> choose) { chooseSaveFile_ = std::move(choose); }

  QListWidget* fileList() const { return files_; }
  QListWidget* locationList() const { return locations_; }
  QListWidget* entryList() const { return entries_; }
  QPushButton* addButton() const { return add_; }
  QPushButton* removeButton() const { return remove_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  const weather::NewWeatherFileBuilder& builder() const { return builder_; }

  /// Activation (runs when the dialog is shown): the file list and the locations of WDFile.
  void FormActivate();

 public slots:
  void FileClick(int index);
  void AddBtnClick();
  void RemoveBtnClick();
  void OKBtnClick();
  void CancelBtnClick();
  /// Cancel, Escape and the close box.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showFiles();
  void showLocations();
  void showEntries();
  template <typename Step>
  void reading(Step step);

  weather::NewWeatherFileBuilder builder_;
  std::function<QString()> chooseSaveFile_;
  QListWidget* files_ = nullptr;
  QListWidget* locations_ = nullptr;
  QListWidget* entries_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool filling_ = false;
  bool open_ = false;
};

}  // namespace pvo::gui
