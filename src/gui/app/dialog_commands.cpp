/*
 * Creates the frame's dialogs once, all working on the frame's one program state, and wires them
 * to menu items and to clicks in the input windows. Each command runs a dialog, then brings the
 * input window and results back in line: it refreshes the City row or a numeric row, and hides
 * results when the state no longer marks them valid. The constructor needs the frame's menu
 * actions to exist already. It ends by rebuilding the recent-file items, which are enabled only
 * once their signal has a receiver.
 */
#include "gui/app/dialog_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/input/load_into_design.h"
#include "core/model/app_paths.h"
#include "core/model/errors.h"
#include "core/model/format.h"
#include "core/params/recent_files.h"
#include "gui/app/orvano_app.h"
#include "gui/input/input_form.h"
#include "gui/input/monthly_dialog.h"
#include "gui/weather/chg_view_dialog.h"
#include "gui/weather/create_new_file.h"
#include "gui/weather/select_wea_dialog.h"
#include "gui/widgets/msg_box.h"

namespace pvo::gui {

// Parented to the frame, so Qt deletes this object with it; each dialog is parented to the frame
// as well.
DialogCommands::DialogCommands(TORVANOApp& app) : QObject(&app), app_(app) {
  model::ProgramState& state = app_.state();
  monthly_ = new TMonthlyDlg(state, &app_);
  load_ = new TLoadForm(state, &app_);
  selectWEA_ = new TSelectWEADialog(state, &app_);
  selectWEAFile_ = new TSelectWEAFileDlg(state, &app_);
  chgView_ = new TChgViewDlg(state, &app_);
  createNewFile_ = new TCreateNewFile(state, &app_);
  // Names for new weather files come from a save dialog that starts in the user folder, so the
  // folder is created before the dialog opens.
  createNewFile_->setChooseSaveFile([this] {
    FileDialogRequest request;
    request.save = true;
    request.title = tr("Save New Weather Data File");
    request.filter = tr("Weather file (*.wea)");
    request.defaultSuffix = QStringLiteral("WEA");
    // The dialog's OK asks before an existing file is replaced, saying what it holds.
    request.confirmOverwrite = false;
    // New weather files go to the user's folder, where the weather dialogs list them.
    model::ensureUserFolder(app_.state());
    request.ownFolder = true;
    request.directory =
        QFile::decodeName(QByteArray::fromStdString(model::userFolder(app_.state())));
    return app_.fileDialog(request);
  });
  // The Load commands pick files through the frame's file dialog unless setChooseFile replaces
  // this.
  chooseFile_ = [this](const FileDialogRequest& request) { return app_.fileDialog(request); };

  connect(load_, &TLoadForm::resultsInvalidated, &app_, &TORVANOApp::hideResults);
  // A change of the load spread touches only that one row of the system window, so only the row is
  // reloaded, not the whole form.
  connect(load_, &TLoadForm::spreadChanged, this, [this] {
    if (TInputForm* form = app_.inputForm(1)) form->reloadRow(input::kLoadSpreadRow);
  });
  // Both location dialogs share this. Results are hidden only when the state has cleared
  // ResultsValid, so a dialog that leaves them valid leaves them on screen.
  const auto showLocation = [this] {
    if (TInputForm* form = app_.inputForm(1)) form->setLocationText(app_.state().LocationName);
    if (!app_.state().ResultsValid) app_.hideResults();
  };
  connect(selectWEA_, &TSelectWEADialog::locationChanged, this, showLocation);
  connect(chgView_, &TChgViewDlg::locationChanged, this, showLocation);

  app_.connectCommand(app_.Monthly1, [this] { Monthly1Click(); });
  app_.connectCommand(app_.ChangeViewLoad1, [this] { ChangeViewLoad1Click(); });
  app_.connectCommand(app_.OpenLoadFile1, [this] { OpenLoadFile1Click(); });
  app_.connectCommand(app_.SaveLoadFile1, [this] { SaveLoadFile1Click(); });
  app_.connectCommand(app_.SelectDataLocation1, [this] { SelectDataLocation1Click(); });
  app_.connectCommand(app_.ChangeViewData1, [this] { ChangeViewData1Click(); });
  app_.connectCommand(app_.AddNewData1, [this] { AddNewData1Click(); });
  app_.connectCommand(app_.CreateNewDataFile1, [this] { CreateNewDataFile1Click(); });
  // A click on the City row acts as the menu command; the window it came from is not used.
  connect(&app_, &TORVANOApp::locationFieldClicked, this,
          [this](TInputForm*) { SelectDataLocation1Click(); });
  connect(&app_, &TORVANOApp::monthlyFieldClicked, this,
          [this](TInputForm* form, int row) { EditMonthly(form, row); });
  // This has to be connected before FixFileNameList below, which enables the recent items only
  // when recentFileChosen has a receiver.
  connect(&app_, &TORVANOApp::recentFileChosen, this, &DialogCommands::OpenFileItem);
  // The recent-file items read at start-up can now be chosen.
  app_.FixFileNameList();
}

void DialogCommands::Monthly1Click() {
  TMyEdit* edit = app_.FocusedEdit.data();
  // Nothing happens without a focused field, or when the current edit rules refuse monthly values.
  if (edit == nullptr || !app_.editRules().monthly) return;
  EditMonthly(edit->form(), edit->ItemNo);
}

void DialogCommands::EditMonthly(TInputForm* form, int row) {
  // Rows are numbered from 1; a row outside the form is ignored.
  if (form == nullptr || row < 1 || row > form->rowCount()) return;
  input::InputRow& info = form->rows().row(row);
  TMyEdit* edit = form->widgets(row).EditCtl;
  // Only numeric rows that may hold monthly values (or already do) have them.
  if (info.Kind != input::RowKind::Numeric || edit == nullptr ||
      !(info.CanBeMonthly || info.IsMonthly))
    return;

  // The dialog works on a copy of the row's settings plus the field's current text, so a Cancel
  // leaves the row untouched.
  input::MonthlyField field{form->W,
                            row,
                            info.TestType,
                            info.FWidth,
                            info.IsMonthly,
                            info.EXNo,
                            edit->text().toStdString()};
  monthly_->SetCaption = QString::fromStdString(info.Label);
  monthly_->SetUnits = QString::fromStdString(info.Unit);
  if (monthly_->run(field) == TMonthlyDlg::Outcome::Cancelled) return;

  // On OK the dialog's result replaces the row's values and clears its error mark; the form is
  // then redrawn from its rows.
  info.IsMonthly = field.IsMonthly;
  info.EXNo = field.EXNo;
  info.Text = field.Text;
  info.HasError = false;
  info.Marked = false;  // edited through the dialog
  form->refreshFromRows();
  // Results are hidden only when the dialog reports that the stored values changed; an OK without
  // a change keeps them.
  if (monthly_->storeChanged()) app_.hideResults();
  edit->setFocus();
  edit->selectAll();
}

void DialogCommands::ChangeViewLoad1Click() {
  load_->exec();
}

void DialogCommands::OpenLoadFile1Click() {
  // Results are hidden only when a load file was actually opened and it cleared ResultsValid.
  if (OpenLoadFile(app_.state(), chooseFile_) && !app_.state().ResultsValid) app_.hideResults();
}

void DialogCommands::SaveLoadFile1Click() {
  SaveLoadFile(app_.state(), chooseFile_);
}

void DialogCommands::SelectDataLocation1Click() {
  selectWEA_->exec();
}

void DialogCommands::ChangeViewData1Click() {
  chgView_->runChangeView();
}

void DialogCommands::AddNewData1Click() {
  model::ProgramState& state = app_.state();
  // The weather-file dialog makes the chosen file WDFile at once; the location current before
  // is what a Cancel of the weather-data dialog brings back.
  const std::string previousWDFile = state.WDFile;
  const std::int16_t previousCityNo = state.CurrentCityNo;
  if (selectWEAFile_->exec() != QDialog::Accepted) return;
  chgView_->runAddNew(previousWDFile, previousCityNo);
}

void DialogCommands::CreateNewDataFile1Click() {
  createNewFile_->exec();
}

void DialogCommands::OpenFileItem(int position) {
  // A position outside the list gives no entry, and nothing happens.
  const auto entry = params::fileNameAt(app_.FileNameList, static_cast<std::size_t>(position));
  if (!entry) return;
  const QString name = QString::fromStdString(*entry);
  if (!model::FileExistsOK(QFile::encodeName(name).toStdString())) {
    // The current file stays the current one: Save keeps writing where its caption says.
    MsgBox(QString::fromStdString(params::noLongerExistsMessage(*entry)), 0, true);
    // After the removal the menu is rebuilt, so that the item positions match the list again.
    params::removeFileNameAt(app_.FileNameList, static_cast<std::size_t>(position));
    app_.FixFileNameList();
    return;
  }
  // Unsaved work is offered for saving before anything changes; Cancel, or a failed save, leaves
  // the current design open.
  if (!app_.SaveChangesFirst()) return;
  app_.runCommand([&] {
    const QString folder = QFileInfo(name).absolutePath();
    // The file's folder becomes the current folder before the file is opened; if it cannot,
    // FileError is thrown and the file is not opened.
    if (!QDir::setCurrent(folder)) {
      throw FileError(folder.toStdString(), "Cannot change to the folder " + folder.toStdString());
    }
    app_.OpenParamFile(name);
  });
}

// The frame owns the returned object as its Qt parent.
DialogCommands* connectDialogCommands(TORVANOApp& app) {
  return new DialogCommands(app);
}

}  // namespace pvo::gui
