#pragma once
// The frame's commands that open the monthly-values dialog, the load editor and load files, the
// location dialogs and the recent files. The dialogs are created once, with the frame, and
// reused; this object connects them to the frame's menu items and to the input windows' clicks
// on the City row and on fields showing "Monthly" or "Schedule".

#include <QObject>
#include <QString>

#include "gui/input/load_form.h"

namespace pvo::gui {

class TInputForm;
class TMonthlyDlg;
class TORVANOApp;
class TSelectWEADialog;
class TSelectWEAFileDlg;
class TChgViewDlg;
class TCreateNewFile;

class DialogCommands : public QObject {
  Q_OBJECT

 public:
  /// Creates the dialogs and connects them to `app` (which owns this object).
  explicit DialogCommands(TORVANOApp& app);

  TMonthlyDlg* monthlyDialog() const { return monthly_; }
  TLoadForm* loadForm() const { return load_; }
  TSelectWEADialog* selectWEADialog() const { return selectWEA_; }
  /// The weather-file dialog, for Weather > Add New Data (with the weather editor).
  TSelectWEAFileDlg* selectWEAFileDialog() const { return selectWEAFile_; }
  /// The weather-data dialog (Change/View Data, Add New Data).
  TChgViewDlg* chgViewDialog() const { return chgView_; }
  /// The dialog that assembles a new weather file.
  TCreateNewFile* createNewFileDialog() const { return createNewFile_; }

  /// How the Load menu asks for file names (a real file dialog unless replaced, e.g. by tests).
  void setChooseFile(ChooseFile chooseFile) { chooseFile_ = std::move(chooseFile); }

  /// Edit > Monthly: the monthly-values dialog for the frame's current field.
  void Monthly1Click();
  /// The monthly-values dialog for numeric row `row` of `form`; afterwards the field shows
  /// "Monthly", "Schedule" or its constant, with its text selected.
  void EditMonthly(TInputForm* form, int row);
  /// Load > Change/View Load.
  void ChangeViewLoad1Click();
  /// Load > Open Load File.
  void OpenLoadFile1Click();
  /// Load > Save Load File.
  void SaveLoadFile1Click();
  /// Weather > Select Data Location, and a click on the City row: on OK the City row shows the
  /// new location.
  void SelectDataLocation1Click();
  /// Weather > Change/View Data: the weather-data dialog over the current location.
  void ChangeViewData1Click();
  /// Weather > Add New Data: the weather-file dialog, then on OK the weather-data dialog in
  /// add-new mode; cancelling either leaves the previous file and location current.
  void AddNewData1Click();
  /// Weather > Create New Data File.
  void CreateNewDataFile1Click();
  /// A recent-file item: opens the file at `position` of the list, or, when it no longer
  /// exists, says so and removes it from the list.
  void OpenFileItem(int position);

 private:
  TORVANOApp& app_;
  TMonthlyDlg* monthly_ = nullptr;
  TLoadForm* load_ = nullptr;
  TSelectWEADialog* selectWEA_ = nullptr;
  TSelectWEAFileDlg* selectWEAFile_ = nullptr;
  TChgViewDlg* chgView_ = nullptr;
  TCreateNewFile* createNewFile_ = nullptr;
  ChooseFile chooseFile_;
};

/// Creates the dialog commands for `app` (once, right after the frame is created).
DialogCommands* connectDialogCommands(TORVANOApp& app);

}  // namespace pvo::gui
