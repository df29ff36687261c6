#include "gui/app/orvano_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QStatusBar>

#include "core/model/app_paths.h"
#include "core/model/errors.h"
#include "core/params/param_file.h"
#include "gui/help/about_box.h"
#include "gui/help/help_system.h"
#include "gui/input/input_form.h"
#include "gui/plot/plot_form.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/program_icon.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

// ---- creation ---------------------------------------------------------------------------------

TORVANOApp::TORVANOApp(const QString& programDir, QWidget* parent) : QMainWindow(parent) {
  // The program's folder holds Defaults.PVO, the weather files and the help, and in a build
  // folder the recent-file list too; an installed program reads them from its share folder
  // and writes to the user's data folder (core/model/app_paths.h).
  QString exeDir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
  exeDir = QDir::cleanPath(QDir(exeDir).absolutePath());
  model::applyAppPaths(
      state_, model::resolveAppPaths(
                  nativePath(exeDir),
                  nativePath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))));
  const QString dir = QFile::decodeName(QByteArray::fromStdString(state_.ProgramDir));

  setWindowTitle(QStringLiteral("PV Orvano"));
  setWindowIcon(programIcon());
  setFont(uiFont());
  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, &TORVANOApp::subWindowActivated);
  createMenus();
  qApp->installEventFilter(this);

  // The recent-file list, when there is one.
  const QString listFile = QFile::decodeName(
      QByteArray::fromStdString(model::userFilePath(state_, params::kFileNameListName)));
  if (QFileInfo::exists(listFile)) {
    FileNameList = params::readFileNameList(nativePath(listFile));
    FixFileNameList();
  }

  // The user's own default file, once saved, wins over the shipped one.
  DefaultFileName = QFile::decodeName(
      QByteArray::fromStdString(model::programFilePath(state_, model::kDataMarkerName)));
  FileName = DefaultFileName;

  AboutBox = new TAboutBox(this);
  Help = new THelpSystem(dir, this, this);
  Settings = params::readProgramSettings(QFile::encodeName(settingsFile()).toStdString());
  Help->setRememberedPlace(Settings.helpWindow);
  setLastFileFolder(QFile::decodeName(QByteArray::fromStdString(Settings.lastFolder)));
  Help->setPlaceKeeper([this](const params::ScreenRect& place) {
    Settings.helpWindow = place;
    WriteSettings();
  });

  // The results windows exist for the whole run; they are shown by Calculate.
  WNo = 3;
  auto* results = new TResults(state_);
  mdi_->addSubWindow(results);
  results->move(scaled(30, this), scaled(30, this));
  results->Hide();
  ChildWin[3] = results;
  connect(results, &TGForm::closedByUser, this, &TORVANOApp::childClosed);
  WNo = 4;
  auto* econ = new TEconOutU(state_);
  mdi_->addSubWindow(econ);
  econ->move(results->geometry().right() + scaled(30, this), scaled(30, this));
  econ->Hide();
  ChildWin[4] = econ;
  connect(econ, &TGForm::closedByUser, this, &TORVANOApp::childClosed);

  // The plot window exists for the whole run, hidden until it holds a plot.
  WNo = 6;
  auto* plots = new TPlotForm(state_);
  mdi_->addSubWindow(plots);
  plots->move(scaled(60, this), scaled(60, this));
  plots->Hide();
  ChildWin[6] = plots;
  connect(plots, &TGForm::closedByUser, this, &TORVANOApp::childClosed);
}

TORVANOApp::~TORVANOApp() {
  // The title's mark follows the state only while the frame and its state exist.
  qApp->removeEventFilter(this);
  // Input windows must not commit anything while the frame goes away.
  for (int w = 1; w <= 2; ++w) {
    if (TInputForm* form = inputForm(w)) form->prepareDestroy();
  }
}

TGForm* TORVANOApp::childWindow(int number) const {
  if (number < 0 || number >= static_cast<int>(ChildWin.size())) return nullptr;
  return ChildWin[static_cast<std::size_t>(number)].data();
}

void TORVANOApp::raiseActiveChild() {
  if (ActiveChild) ActiveChild->BringToFront();
}

TInputForm* TORVANOApp::inputForm(int w) const {
  return qobject_cast<TInputForm*>(ChildWin[static_cast<std::size_t>(w)].data());
}
TResults* TORVANOApp::resultsForm() const {
  return qobject_cast<TResults*>(ChildWin[3].data());
}
TEconOutU* TORVANOApp::econForm() const {
  return qobject_cast<TEconOutU*>(ChildWin[4].data());
}
TPlotForm* TORVANOApp::plotForm() const {
  return qobject_cast<TPlotForm*>(ChildWin[6].data());
}

// ---- SetupWindows and the input windows
// ---------------------------------------------------------------

void TORVANOApp::ShowAboutBox() {
  AboutBox->exec();
}

void TORVANOApp::ShowLastInputForm() {
  TInputForm* form = LastInputForm != nullptr ? LastInputForm.data() : inputForm(1);
  if (form != nullptr) form->BringToFront();
}

void TORVANOApp::SetupWindows(const QString& aFileName) {
  // While the windows are rebuilt, fields that lose the focus store nothing.
  struct SettingUpScope {
    model::ProgramState& state;
    explicit SettingUpScope(model::ProgramState& s) : state(s) { state.SettingUp = true; }
    ~SettingUpScope() { state.SettingUp = false; }
  } settingUp(state_);

  const QString previous = FileName;
  FileName = aFileName.isEmpty() ? DefaultFileName : aFileName;
  params::ReadReport report;
  try {
    report = params::ReadParamFile(state_, nativePath(FileName));
  } catch (...) {
    // The file was refused before anything changed: the current file stays the current one.
    FileName = previous;
    throw;
  }
  for (int i = 1; i <= 2; ++i) {
    WNo = i;
    destroyInputForm(i);
    if (state_.WType[static_cast<std::size_t>(i)] > 0) createInputForm(i);
  }
  if (TInputForm* form = inputForm(1)) form->setLocationText(state_.LocationName);
  updateChecks();
  // The plots saved with the file replace those of the previous file.
  if (TPlotForm* plots = plotForm()) plots->PlotsReplaced();
  showPlotNotice(QString::fromStdString(report.plotsLeftOut));
}

void TORVANOApp::showPlotNotice(const QString& notice) {
  // A damaged plot block does not keep the file from opening; the user is told on the status
  // line that its plots were left out. The line is made only when there is something to say.
  auto* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (notice.isEmpty()) {
    if (bar != nullptr) bar->clearMessage();
    return;
  }
  statusBar()->showMessage(notice);
}

TInputForm* TORVANOApp::createInputForm(int w) {
  auto* form = new TInputForm(state_, w);
  connect(form, &TInputForm::resultsInvalidated, this, &TORVANOApp::hideResults);
  connect(form, &TInputForm::currentFieldChanged, this, [this](TMyEdit* edit) {
    FocusedEdit = edit;
    if (edit != nullptr) emit inputFieldFocused(edit);
  });
  connect(form, &TInputForm::locationFieldClicked, this, &TORVANOApp::locationFieldClicked);
  connect(form, &TInputForm::monthlyFieldClicked, this, &TORVANOApp::monthlyFieldClicked);
  connect(form, &TGForm::closedByUser, this, &TORVANOApp::childClosed);
  // A new window shows inputs the results on screen were not calculated from.
  invalidateResults();
  mdi_->addSubWindow(form);
  placeInputForm(form);
  ChildWin[static_cast<std::size_t>(w)] = form;
  // A new child window is the one activated last (the frame activates it once it is shown).
  LastInputForm = form;
  if (w == 1) form->setLocationText(state_.LocationName);
  form->Show();
  emit inputFormCreated(form);
  return form;
}

void TORVANOApp::destroyInputForm(int w) {
  TInputForm* form = inputForm(w);
  if (form == nullptr) return;
  form->prepareDestroy();
  invalidateResults();
  form->Hide();
  ChildWin[static_cast<std::size_t>(w)] = nullptr;
  delete form;
}

void TORVANOApp::placeInputForm(TInputForm* form) {
  // Left and top as the parameter file recorded them, in the coordinates of the area that
  // holds the child windows, kept inside it so that the title bar stays reachable. A window
  // the file records no rectangle for (it was off when the file was saved, or the file comes
  // from elsewhere), or one whose title bar would lie outside the area, is cascaded instead:
  // each input window one title bar below and right of the one before.
  const model::WindowRecord& rec = state_.WindowPlacement[static_cast<std::size_t>(form->W)];
  QSize area = mdi_->viewport()->size();
  if (!mdi_->isVisible() || area.isEmpty()) area = size();
  const int reach = scaled(40, this);
  const bool recorded = rec.WType > 0 && rec.right > rec.left && rec.bottom > rec.top;
  const bool reachable =
      rec.left < area.width() - reach && rec.top < area.height() - reach && rec.right > reach;
  if (recorded && reachable) {
    form->move(std::max<int>(0, rec.left), std::max<int>(0, rec.top));
    return;
  }
  const int step = scaled(30, this);
  form->move((form->W - 1) * step, (form->W - 1) * step);
}

// ---- commands ---------------------------------------------------------------------------------

void TORVANOApp::runCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const FileError& e) {
    ShowErrorReport(QString::fromStdString(e.what()));
  } catch (const InputError& e) {
    MsgBox(QString::fromStdString(e.what()), 4, true);
  } catch (const std::exception& e) {
    ShowErrorReport(QString::fromStdString(e.what()));
  }
  syncModifiedMark();
}

// ---- child windows ----------------------------------------------------------------------------

void TORVANOApp::subWindowActivated(QMdiSubWindow* window) {
  if (window == nullptr) return;  // the frame itself lost the activation
  auto* form = qobject_cast<TGForm*>(window);
  if (form == nullptr) return;
  if (activeInput_ != nullptr && activeInput_ != form) activeInput_->FormDeactivate();
  everActive_ = true;
  ActiveChild = form;
  if (auto* input = qobject_cast<TInputForm*>(form)) {
    LastInputForm = input;
    activeInput_ = input;
    input->FormActivate();
    FocusedEdit = input->focusedEdit();
  } else {
    activeInput_ = nullptr;
  }
}

void TORVANOApp::childClosed(TGForm* form) {
  if ((qobject_cast<TInputForm*>(form) != nullptr || form->tag() == 6) && ActiveChild == form)
    mdi_->activateNextSubWindow();
}

}  // namespace pvo::gui
