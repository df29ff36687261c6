#pragma once
// The frame window: menus, the area that holds the child windows, the program state, and the
// commands of the menus.
//
// Child windows by number: 1 system input, 2 economics input, 3 system performance results,
// 4 economic results, 6 plots, 7 the hourly check. Input windows are rebuilt when a file is
// opened and when the system kind, the array kind or economics changes; every other window lives
// for the run.
//
// The class is implemented in several files: orvano_app.cpp (creation, the child windows,
// SetupWindows), frame_menus.cpp (the menu table and the menu-opening rules),
// file_commands.cpp (File menu, recent files), edit_commands.cpp (Edit, units, Windows) and
// calc_commands.cpp (economics, system and array kinds, Calculate); the Run/Plot studies, the
// hourly check and printing have command objects of their own (study_commands, hourly_commands,
// print_commands). Commands act on the active child window through the operations of TGForm;
// calculations run in the core. The windows and dialogs the frame creates reach it only through
// FrameServices, which it implements.

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <array>
#include <functional>
#include <vector>

#include "core/model/state.h"
#include "core/params/program_settings.h"
#include "core/params/recent_files.h"
#include "gui/widgets/file_dialog.h"
#include "gui/widgets/frame_services.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace pvo::gui {

class TAboutBox;
class TEconOutU;
class TGForm;
class THelpSystem;
class TInputForm;
class TMyEdit;
class TPlotForm;
class TResults;

class TORVANOApp : public QMainWindow, public FrameServices {
  Q_OBJECT

 public:
  /// `programDir` is the folder of the program's files (Defaults.PVO, weather files, the
  /// recent-file list); empty: the folder of the executable.
  explicit TORVANOApp(const QString& programDir = QString(), QWidget* parent = nullptr);
  ~TORVANOApp() override;

  model::ProgramState& state() override { return state_; }

  /// Asks for a file name with the standard dialog (or the test responder); "" when cancelled.
  QString fileDialog(const FileDialogRequest& request);
  /// Runs a menu command, reporting what it throws: file errors with the general error report,
  /// refused inputs with a message box.
  void runCommand(const std::function<void()>& command);
  /// Sets the caption of File > Save ("Save" or "Save " + file name; "&" shown as such).
  void setSaveCaption(const QString& caption);
  const model::ProgramState& state() const { return state_; }

  // ---- start-up ----------------------------------------------------------------------------
  /// The start-up file name from the command-line arguments (without the program name): all
  /// arguments joined by single blanks, or "" when there are none.
  static QString StartUpFileName(const QStringList& arguments);
  /// Reads the start-up file and builds the input windows (the file named by the arguments,
  /// else Defaults.PVO); the title and the Save item name the file. Throws when the file cannot be
  /// read.
  void StartUp(const QStringList& arguments);
  /// Shows the About box modally.
  void ShowAboutBox();
  /// Shows the input window activated last.
  void ShowLastInputForm();

  /// Makes `aFileName` (or the default file when it is empty) the current file, reads it,
  /// rebuilds input windows 1 and 2 and shows the file's plots in the plot window (hidden when
  /// there are none; a status-bar notice when the file's plots could not be read). Throws when
  /// the file cannot be read; the current file and the windows then stay as they were.
  void SetupWindows(const QString& aFileName);

  // ---- plots ---------------------------------------------------------------------------------
  /// Makes a new plot of kind `plotType` (plot::kMonthlyPlot or plot::kParametricPlot) from
  /// `curves` (at least one), adds it as the last tab of the plot window, makes it the plot
  /// shown and brings the plot window to the front.
  void AddPlot(int plotType, std::vector<plot::PlotInfoRec> curves);

  // ---- program state of the frame ----------------------------------------------------------
  QString FileName;                           // the current parameter file
  QString DefaultFileName;                    // ProgramDir + "Defaults.PVO"
  params::FileNameList FileNameList;          // recent files, oldest first
  int WNo = 0;                                // number of the child window being created
  std::array<QPointer<TGForm>, 10> ChildWin;  // [1..9] by window number
  QPointer<TMyEdit> FocusedEdit;              // the numeric field that had the focus last
  QPointer<TGForm> ActiveChild;               // the child window activated last
  QPointer<TInputForm> LastInputForm;         // the input window activated last

  TInputForm* inputForm(int w) const;
  TResults* resultsForm() const;
  TEconOutU* econForm() const;
  TPlotForm* plotForm() const;
  QMdiArea* mdiArea() const { return mdi_; }
  TAboutBox* aboutBox() const { return AboutBox; }
  /// Help: the help window, F1, the manual and the web site.
  THelpSystem* help() const { return Help; }

  // ---- menus ---------------------------------------------------------------------------------
  QMenu *File1, *Edit1, *Preferences1, *System1, *Load1, *Weather1, *RunPlot1, *Windows1, *Help1;
  QAction *Open1, *Save1, *SaveAs1, *ExportResults1, *ExportPlot1, *Print1, *PrintPreview1,
      *PrinterSetup1, *Exit1;
  QAction *Cut1, *Copy1, *Paste1, *Monthly1, *CopyWindow1;
  QAction *SIUnits1, *EnglishUnits1, *EconomicsOn1, *EconomicsOff1;
  QAction *UtilityInterface1, *BatteryStorage1, *StandAlone1;
  QAction *FlatPlateArray1, *CPCArray1, *OneAxisTrackingArray1, *TwoAxisTrackingArray1;
  QAction *ChangeViewLoad1, *OpenLoadFile1, *SaveLoadFile1;
  QAction *SelectDataLocation1, *ChangeViewData1, *AddNewData1, *CreateNewDataFile1;
  QAction *Calculate1, *ParametricPlot1, *MonthlyPlot1, *HourlyCheck1, *Optimize1;
  QAction *SystemParameters1, *EconomicsParameters1, *SystemPerformance1, *EconomicsPerformance1,
      *Plots1, *Tile1, *Cascade1;
  QAction *HelpIndex1, *Manual1, *AboutPVOrvano1, *OrvanoWebSite1;

  /// Connects a menu item whose command another part of the program provides: the item runs
  /// `command` and from now on follows the menu's enabling rules (until then it stays
  /// disabled). Errors thrown by the command are reported like those of every other command.
  void connectCommand(QAction* item, std::function<void()> command);
  /// Whether the item has a command (built in, or connected by connectCommand).
  bool hasCommand(QAction* item) const { return !withoutCommand_.contains(item); }
  /// The help topic number of a menu item (0: none).
  static int helpTopic(const QAction* item);
  /// The help topic of the menu command running now (0: none): a dialog without a topic of its
  /// own (a file dialog, a message box, the page set-up) shows the topic of its command.
  int commandTopic() const override { return commandTopic_; }

  // ---- the rest of what the frame offers its windows ----------------------------------------
  QString currentFile() const override { return FileName; }
  TGForm* childWindow(int number) const override;
  void raiseActiveChild() override;

  /// Rebuilds the recent-file items at the end of the File menu from FileNameList.
  void FixFileNameList();
  /// Records a file opened or saved in the recent-file list.
  void RecordFileName(const QString& name);
  /// Writes the recent-file list to the program folder; errors are ignored.
  void WriteFileNameList();
  /// The program's settings (the help window's place, the last folder used) and their file in
  /// the user folder; writing ignores errors, as for the recent-file list.
  params::ProgramSettings Settings;
  QString settingsFile() const;
  void WriteSettings();

  /// Commits the text of FocusedEdit as if it lost the focus. Returns false (after its message)
  /// when the text is in error; the field's window is then brought to the front.
  bool CommitCurrentField();

  /// Hides both results windows (a stored parameter changed).
  void hideResults();
  /// Calculates the design again after something else (a study) overwrote the result tables,
  /// so that the results are the design's again; each results window is shown only when
  /// `showResults` / `showEcon` says so.
  void RecalculateDesign(bool showResults, bool showEcon);
  /// Results no longer belong to the inputs (a window was rebuilt, a kind changed): clears
  /// ResultsValid and hides both results windows.
  void invalidateResults();

  /// Asks whether to save unsaved changes (the Exit question): Yes saves as File > Save, No
  /// gives them up. False when the user cancelled or the save did not happen: the design must
  /// then stay as it is.
  bool SaveChangesFirst();
  /// Makes `fileName` the current file (Open and the recent files): reads it, rebuilds the
  /// windows, hides the results and names the file in the title and File > Save. Throws when
  /// the file cannot be read; everything then stays as it was.
  void OpenParamFile(const QString& fileName);
  /// Names the current file in the frame's title and in File > Save.
  void showFileName();
  /// The title's unsaved-changes mark follows the state's Modified flag.
  void syncModifiedMark();

  /// File > Save: writes the current file (asking first when it is the default file, and for
  /// a name when there is none). True when the file was written.
  bool SaveCurrentFile();
  /// File > Save as: asks for a name and writes the file there. True when it was written.
  bool SaveUnderNewName();

  /// The Exit question and the recent-file list; false when the user cancelled (the program
  /// keeps running). Used by Exit and by every other way the frame is closed.
  bool QueryEnd();

  /// Which Edit items may run now (worked out when the menu opens and when a command runs).
  struct EditRules {
    bool cut = false, copy = false, paste = false, monthly = false, copyWindow = false;
  };
  EditRules editRules() const;

 public slots:
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  /// File > Export Results...: the results tables as CSV, in one file or one file per table.
  void ExportResults1Click();
  /// File > Export Plot...: the plot shown in the plot window as PNG, SVG, PDF or CSV.
  void ExportPlot1Click();
  void Exit1Click();
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void CopyWindow1Click();
  void SIUnits1Click();
  void EnglishUnits1Click();
  void EconomicsOn1Click();
  void EconomicsOff1Click();
  void SystemKindClick(int kind);
  void ArrayKindClick(int arrayKind);
  void Calculate1Click();
  void SystemParameters1Click();
  void EconomicsParameters1Click();
  void SystemPerformance1Click();
  void EconomicsPerformance1Click();
  void Plots1Click();
  void Tile1Click();
  void Cascade1Click();
  void About1Click();
  void HelpIndex1Click();
  void Manual1Click();
  void OrvanoWebSite1Click();

 signals:
  /// The City row of the system window was clicked (the location dialog opens from here).
  void locationFieldClicked(pvo::gui::TInputForm* form);
  /// A field showing "Monthly" or "Schedule" was clicked.
  void monthlyFieldClicked(pvo::gui::TInputForm* form, int row);
  /// A numeric field received the focus (its label and unit name the monthly dialog).
  void inputFieldFocused(pvo::gui::TMyEdit* edit);
  /// Input window w was built (start-up, Open, kind and economics commands).
  void inputFormCreated(pvo::gui::TInputForm* form);
  /// A recent-file item was chosen; `position` is its entry's position in FileNameList.
  void recentFileChosen(int position);
  /// The results windows were hidden: the design may have changed, and windows that show
  /// results of their own check whether these still belong to it.
  void resultsHidden();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createMenus();
  void showPlotNotice(const QString& notice);
  void markWithoutCommand(QAction* item);
  void enableItem(QAction* item, bool enabled);

  TInputForm* createInputForm(int w);
  void destroyInputForm(int w);
  void placeInputForm(TInputForm* form);
  void fillWindowRecords();
  void writeParamFile(const QString& fileName);
  void updateChecks();
  void subWindowActivated(QMdiSubWindow* window);
  TGForm* activeChild() const;
  void switchUnits(model::UnitSystemType units);
  void childClosed(TGForm* form);

  void EditMenuShow();
  void EditMenuHide();
  void PreferencesMenuShow();
  void SystemMenuShow();
  void WeatherMenuShow();
  void RunPlotMenuShow();
  void WindowsMenuShow();
  bool commitBeforeMenu(QMenu* menu);

  model::ProgramState state_;
  QMdiArea* mdi_ = nullptr;
  TAboutBox* AboutBox = nullptr;
  THelpSystem* Help = nullptr;
  QPointer<TInputForm> activeInput_;  // the input window shown active (for deactivation)
  QSet<QAction*> withoutCommand_;
  QList<QAction*> windowListItems_;
  QList<QAction*> recentItems_;
  int fileItemCount_ = 0;  // the File menu's own items and separators, before the recent files
  bool everActive_ = false;
  bool endConfirmed_ = false;
  int commandTopic_ = 0;
};

}  // namespace pvo::gui
