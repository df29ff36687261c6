#include "gui/app/orvano_app.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMimeData>
#include <QTimer>
#include <utility>

#include "core/calc/performance.h"
#include "core/econ/economics.h"
#include "core/input/window_setup.h"
#include "core/model/errors.h"
#include "core/params/param_file.h"
#include "core/results/results_text.h"
#include "gui/app/about_box.h"
#include "gui/app/msg_box.h"
#include "gui/app/program_icon.h"
#include "gui/app/ui_metrics.h"
#include "gui/input/input_form.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"

namespace pvo::gui {

namespace {

FileDialogResponder& fileResponder() {
  static FileDialogResponder instance;
  return instance;
}

std::string nativePath(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

// A file name shown in a menu caption: "&" would be read as an access key.
QString menuText(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return escaped;
}

}  // namespace

FileDialogResponder setFileDialogResponder(FileDialogResponder responder) {
  return std::exchange(fileResponder(), std::move(responder));
}

// ---- creation ---------------------------------------------------------------------------------

TORVANOApp::TORVANOApp(const QString& programDir, QWidget* parent) : QMainWindow(parent) {
  // The program's folder, ending in a separator: it holds Defaults.PVO, the weather files and
  // the recent-file list.
  QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
  dir = QDir::cleanPath(QDir(dir).absolutePath());
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  state_.ProgramDir = nativePath(dir);

  setWindowTitle(QStringLiteral("PV Orvano"));
  setWindowIcon(programIcon());
  setFont(uiFont());
  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, &TORVANOApp::subWindowActivated);
  createMenus();

  // The recent-file list, when there is one.
  const QString listFile =
      dir + QString::fromUtf8(params::kFileNameListName.data(),
                              static_cast<int>(params::kFileNameListName.size()));
  if (QFileInfo::exists(listFile)) {
    FileNameList = params::readFileNameList(nativePath(listFile));
    FixFileNameList();
  }

  DefaultFileName = dir + QStringLiteral("Defaults.PVO");
  FileName = DefaultFileName;

  AboutBox = new TAboutBox(this);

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
}

TORVANOApp::~TORVANOApp() {
  // Input windows must not commit anything while the frame goes away.
  for (int w = 1; w <= 2; ++w) {
    if (TInputForm* form = inputForm(w)) form->prepareDestroy();
  }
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

QAction* TORVANOApp::addItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut) {
  QAction* item = menu->addAction(caption);
  if (!shortcut.isEmpty()) item->setShortcut(shortcut);
  return item;
}

void TORVANOApp::markWithoutCommand(QAction* item) {
  withoutCommand_.insert(item);
  item->setEnabled(false);
}

void TORVANOApp::enableItem(QAction* item, bool enabled) {
  item->setEnabled(enabled && hasCommand(item));
}

void TORVANOApp::connectCommand(QAction* item, std::function<void()> command) {
  withoutCommand_.remove(item);
  item->setEnabled(true);
  connect(item, &QAction::triggered, this,
          [this, command = std::move(command)] { runCommand(command); });
}

void TORVANOApp::createMenus() {
  QMenuBar* bar = menuBar();
  auto connectItem = [this](QAction* item, void (TORVANOApp::*slot)()) {
    connect(item, &QAction::triggered, this, slot);
  };

  File1 = bar->addMenu(tr("&File"));
  Open1 = addItem(File1, tr("&Open"));
  Save1 = addItem(File1, tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  SaveAs1 = addItem(File1, tr("&Save as"));
  File1->addSeparator();
  Print1 = addItem(File1, tr("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P));
  PrinterSetup1 = addItem(File1, tr("Printer Set&up"));
  File1->addSeparator();
  Exit1 = addItem(File1, tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
  connectItem(Open1, &TORVANOApp::Open1Click);
  connectItem(Save1, &TORVANOApp::Save1Click);
  connectItem(SaveAs1, &TORVANOApp::SaveAs1Click);
  connectItem(Exit1, &TORVANOApp::Exit1Click);
  markWithoutCommand(Print1);
  markWithoutCommand(PrinterSetup1);
  connect(File1, &QMenu::aboutToShow, this, [this] {
    // The recent-file items open files once something handles them.
    const bool canOpen = isSignalConnected(QMetaMethod::fromSignal(&TORVANOApp::recentFileChosen));
    for (QAction* item : std::as_const(recentItems_)) item->setEnabled(canOpen);
  });

  Edit1 = bar->addMenu(tr("&Edit"));
  Cut1 = addItem(Edit1, tr("Cu&t"));
  Copy1 = addItem(Edit1, tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_X));
  Paste1 = addItem(Edit1, tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
  Edit1->addSeparator();
  Monthly1 = addItem(Edit1, tr("&Monthly"), QKeySequence(Qt::CTRL | Qt::Key_M));
  Edit1->addSeparator();
  CopyWindow1 = addItem(Edit1, tr("Copy &Window"));
  connectItem(Cut1, &TORVANOApp::Cut1Click);
  connectItem(Copy1, &TORVANOApp::Copy1Click);
  connectItem(Paste1, &TORVANOApp::Paste1Click);
  connectItem(CopyWindow1, &TORVANOApp::CopyWindow1Click);
  markWithoutCommand(Monthly1);
  connect(Edit1, &QMenu::aboutToShow, this, &TORVANOApp::EditMenuShow);

  Preferences1 = bar->addMenu(tr("&Preferences"));
  SIUnits1 = addItem(Preferences1, tr("&SI Units"));
  EnglishUnits1 = addItem(Preferences1, tr("&English Units"));
  Preferences1->addSeparator();
  EconomicsOn1 = addItem(Preferences1, tr("Economics &On"));
  EconomicsOff1 = addItem(Preferences1, tr("Economics O&ff"));
  for (QAction* item : {SIUnits1, EnglishUnits1, EconomicsOn1, EconomicsOff1})
    item->setCheckable(true);
  connectItem(SIUnits1, &TORVANOApp::SIUnits1Click);
  connectItem(EnglishUnits1, &TORVANOApp::EnglishUnits1Click);
  connectItem(EconomicsOn1, &TORVANOApp::EconomicsOn1Click);
  connectItem(EconomicsOff1, &TORVANOApp::EconomicsOff1Click);
  connect(Preferences1, &QMenu::aboutToShow, this, &TORVANOApp::PreferencesMenuShow);

  System1 = bar->addMenu(tr("&System"));
  UtilityInterface1 = addItem(System1, tr("Utility Interface"));
  BatteryStorage1 = addItem(System1, tr("Battery Storage"));
  StandAlone1 = addItem(System1, tr("Stand-Alone"));
  System1->addSeparator();
  FlatPlateArray1 = addItem(System1, tr("Flat-Plate Array"));
  CPCArray1 = addItem(System1, tr("CPC Array"));
  OneAxisTrackingArray1 = addItem(System1, tr("1-Axis Tracking Array"));
  TwoAxisTrackingArray1 = addItem(System1, tr("2-Axis Tracking Array"));
  const std::array<QAction*, 3> kinds = {UtilityInterface1, BatteryStorage1, StandAlone1};
  for (int k = 1; k <= 3; ++k) {
    QAction* item = kinds[static_cast<std::size_t>(k - 1)];
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, k] { SystemKindClick(k); });
  }
  const std::array<QAction*, 4> arrays = {FlatPlateArray1, CPCArray1, OneAxisTrackingArray1,
                                          TwoAxisTrackingArray1};
  for (int a = 1; a <= 4; ++a) {
    QAction* item = arrays[static_cast<std::size_t>(a - 1)];
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, a] { ArrayKindClick(a); });
  }
  connect(System1, &QMenu::aboutToShow, this, &TORVANOApp::SystemMenuShow);

  Load1 = bar->addMenu(tr("&Load"));
  ChangeViewLoad1 = addItem(Load1, tr("Change/View Load"));
  Load1->addSeparator();
  OpenLoadFile1 = addItem(Load1, tr("Open Load File"));
  SaveLoadFile1 = addItem(Load1, tr("Save Load File"));
  for (QAction* item : {ChangeViewLoad1, OpenLoadFile1, SaveLoadFile1}) markWithoutCommand(item);

  Weather1 = bar->addMenu(tr("&Weather"));
  SelectDataLocation1 = addItem(Weather1, tr("&Select Data Location"));
  ChangeViewData1 = addItem(Weather1, tr("&Change/View Data"));
  Weather1->addSeparator();
  AddNewData1 = addItem(Weather1, tr("&Add New Data"));
  CreateNewDataFile1 = addItem(Weather1, tr("Create New Data File"));
  for (QAction* item : {SelectDataLocation1, ChangeViewData1, AddNewData1, CreateNewDataFile1})
    markWithoutCommand(item);
  connect(Weather1, &QMenu::aboutToShow, this, &TORVANOApp::WeatherMenuShow);

  RunPlot1 = bar->addMenu(tr("&Run/Plot"));
  Calculate1 = addItem(RunPlot1, tr("&Calculate"), QKeySequence(Qt::Key_F2));
  RunPlot1->addSeparator();
  ParametricPlot1 = addItem(RunPlot1, tr("&Parametric Plot"));
  MonthlyPlot1 = addItem(RunPlot1, tr("&Monthly Plot"));
  connectItem(Calculate1, &TORVANOApp::Calculate1Click);
  markWithoutCommand(ParametricPlot1);
  markWithoutCommand(MonthlyPlot1);
  connect(RunPlot1, &QMenu::aboutToShow, this, &TORVANOApp::RunPlotMenuShow);

  Windows1 = bar->addMenu(tr("Windows"));
  SystemParameters1 = addItem(Windows1, tr("System Parameters"));
  EconomicsParameters1 = addItem(Windows1, tr("Economics Parameters"));
  SystemPerformance1 = addItem(Windows1, tr("System Performance"));
  EconomicsPerformance1 = addItem(Windows1, tr("Economics Performance"));
  Plots1 = addItem(Windows1, tr("Plots"));
  Windows1->addSeparator();
  Tile1 = addItem(Windows1, tr("Tile"));
  Cascade1 = addItem(Windows1, tr("Cascade"));
  Windows1->addSeparator();
  connectItem(SystemParameters1, &TORVANOApp::SystemParameters1Click);
  connectItem(EconomicsParameters1, &TORVANOApp::EconomicsParameters1Click);
  connectItem(SystemPerformance1, &TORVANOApp::SystemPerformance1Click);
  connectItem(EconomicsPerformance1, &TORVANOApp::EconomicsPerformance1Click);
  connectItem(Tile1, &TORVANOApp::Tile1Click);
  connectItem(Cascade1, &TORVANOApp::Cascade1Click);
  markWithoutCommand(Plots1);
  connect(Windows1, &QMenu::aboutToShow, this, &TORVANOApp::WindowsMenuShow);

  Help1 = bar->addMenu(tr("&Help"));
  HelpIndex1 = addItem(Help1, tr("Help &Index"));
  UsingHelp1 = addItem(Help1, tr("Using Help in Windows 7"));
  Manual1 = addItem(Help1, tr("PV Orvano Manual"));
  Help1->addSeparator();
  AboutPVOrvano1 = addItem(Help1, tr("&About PV Orvano"));
  OrvanoWebSite1 = addItem(Help1, tr("Orvano Web Site"));
  connectItem(AboutPVOrvano1, &TORVANOApp::About1Click);
  for (QAction* item : {HelpIndex1, UsingHelp1, Manual1, OrvanoWebSite1}) markWithoutCommand(item);
}

// ---- start-up and SetupWindows ---------------------------------------------------------------

QString TORVANOApp::StartUpFileName(const QStringList& arguments) {
  // Joined with single blanks, so that an unquoted path with blanks arrives whole.
  return arguments.join(QLatin1Char(' '));
}

void TORVANOApp::StartUp(const QStringList& arguments) {
  FileName = StartUpFileName(arguments);
  SetupWindows(FileName);
  setSaveCaption(QStringLiteral("Save"));
}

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
  try {
    params::ReadParamFile(state_, nativePath(FileName));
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
  form->Hide();
  ChildWin[static_cast<std::size_t>(w)] = nullptr;
  delete form;
}

void TORVANOApp::placeInputForm(TInputForm* form) {
  // Left and top as the parameter file recorded them, in the coordinates of the area that
  // holds the child windows; kept inside it so that the title bar stays reachable.
  const model::WindowRecord& rec = state_.WindowPlacement[static_cast<std::size_t>(form->W)];
  form->move(std::max<int>(0, rec.left), std::max<int>(0, rec.top));
}

void TORVANOApp::fillWindowRecords() {
  // The parameter file records each input window's outer rectangle less the frame's
  // decorations: with this frame's own metrics - the distance from its outer left edge to the
  // child area (border + frame width) and from its top to the child area (caption and menu
  // bar, 2 × (border + caption height)) - left and top are the window's position inside the
  // child area, which is what a rebuilt window is placed by.
  const QPoint client = mdi_->viewport()->mapTo(this, QPoint(0, 0));
  const int borderAndFrameWidth = client.x();
  const int twiceBorderAndCaption = client.y();
  const int borderAndFrameHeight =
      std::max(0, height() - (client.y() + mdi_->viewport()->height()));

  const TGForm* active = ActiveChild.data();
  state_.ActiveInputWindow = static_cast<std::int16_t>(
      active != nullptr && (active->tag() == 1 || active->tag() == 2) ? active->tag() : 1);
  for (int w = 1; w <= 2; ++w) {
    model::WindowRecord rec;
    rec.WType = state_.WType[static_cast<std::size_t>(w)];
    const TInputForm* form = inputForm(w);
    if (rec.WType > 0 && form != nullptr) {
      rec.visible = !form->isHidden();
      const QRect outer(client + form->geometry().topLeft(), form->geometry().size());
      const int L = outer.left();
      const int T = outer.top();
      const int R = outer.left() + outer.width();
      const int B = outer.top() + outer.height();
      rec.left = static_cast<std::int16_t>(L - borderAndFrameWidth);
      rec.top = static_cast<std::int16_t>(T - twiceBorderAndCaption);
      rec.right = static_cast<std::int16_t>(R - 2 * borderAndFrameWidth);
      rec.bottom = static_cast<std::int16_t>(B - twiceBorderAndCaption - borderAndFrameHeight);
    }
    state_.WindowPlacement[static_cast<std::size_t>(w)] = rec;
  }
}

void TORVANOApp::writeParamFile(const QString& fileName) {
  fillWindowRecords();
  params::WriteParamFile(state_, nativePath(fileName));
}

void TORVANOApp::setSaveCaption(const QString& caption) {
  Save1->setText(menuText(caption));
}

// ---- recent files -----------------------------------------------------------------------------

void TORVANOApp::FixFileNameList() {
  for (QAction* item : std::as_const(recentItems_)) {
    File1->removeAction(item);
    delete item;
  }
  recentItems_.clear();
  // The separator comes with the first list and stays.
  if (File1->actions().size() == 8) File1->addSeparator();
  const bool canOpen = isSignalConnected(QMetaMethod::fromSignal(&TORVANOApp::recentFileChosen));
  for (const params::RecentFileItem& entry : params::recentFileItems(FileNameList)) {
    QAction* item = File1->addAction(menuText(QString::fromStdString(entry.caption)));
    const int position = static_cast<int>(entry.position);
    item->setData(position);
    item->setEnabled(canOpen);
    connect(item, &QAction::triggered, this, [this, position] { emit recentFileChosen(position); });
    recentItems_.append(item);
  }
}

void TORVANOApp::RecordFileName(const QString& name) {
  params::recordFileName(FileNameList, name.toStdString());
  FixFileNameList();
}

void TORVANOApp::WriteFileNameList() {
  QDir::setCurrent(QString::fromStdString(state_.ProgramDir));
  try {
    params::writeFileNameList(state_.ProgramDir + std::string(params::kFileNameListName),
                              FileNameList);
  } catch (...) {
    // The list is a convenience: failing to write it never keeps the program from ending.
  }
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
}

QString TORVANOApp::fileDialog(const FileDialogRequest& request) {
  if (fileResponder()) return fileResponder()(request);
  QFileDialog dialog(this, request.title, request.directory, request.filter);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.initialFile.isEmpty()) dialog.selectFile(request.initialFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void TORVANOApp::Open1Click() {
  runCommand([this] {
    FileDialogRequest request;
    request.title = tr("Open Orvano File");
    request.filter = tr("PV Orvano Files (*.PVO)") + QStringLiteral(";;") + tr("All Files (*.*)");
    request.defaultSuffix = QStringLiteral("PVO");
    request.directory = QFileInfo(FileName).absolutePath();
    const QString chosen = fileDialog(request);
    if (!chosen.isEmpty()) {
      SetupWindows(chosen);
      // Results of the previous parameters no longer belong to what the windows show.
      hideResults();
      setSaveCaption(QStringLiteral("Save ") + FileName);
      enableLoadMenu(state_.WType[2] != 0);
    }
    RecordFileName(FileName);
  });
}

void TORVANOApp::Save1Click() {
  runCommand([this] {
    if (FileName == DefaultFileName &&
        MsgBox(tr("Save the current parameters in the default file?"), 6, true) != 1)
      return;
    writeParamFile(FileName);
  });
}

void TORVANOApp::SaveAs1Click() {
  runCommand([this] {
    FileDialogRequest request;
    request.save = true;
    request.title = tr("Save Orvano File");
    request.filter = tr("PV Orvano Files (*.PVO)");
    request.defaultSuffix = QStringLiteral("PVO");
    request.directory = QFileInfo(FileName).absolutePath();
    const QString chosen = fileDialog(request);
    if (chosen.isEmpty()) return;
    FileName = chosen;
    if (FileName == DefaultFileName &&
        MsgBox(tr("Save the current parameters in the default file?"), 6, true) != 1)
      return;
    writeParamFile(FileName);
    setSaveCaption(QStringLiteral("Save ") + FileName);
    if (TInputForm* form = inputForm(1)) {
      const QString caption = form->windowTitle();
      const qsizetype dash = caption.indexOf(QStringLiteral(" - "));
      form->setWindowTitle((dash < 0 ? caption : caption.left(dash)) + QStringLiteral(" - ") +
                           FileName);
    }
    RecordFileName(FileName);
  });
}

bool TORVANOApp::QueryEnd() {
  if (state_.Modified) {
    const int answer = MsgBox(tr("Do you wish to save your current parameter file?"), 5, true);
    if (answer == 2) return false;
    // Yes: Save as, then the program ends whatever was done in its dialog.
    if (answer == 6) SaveAs1Click();
  }
  WriteFileNameList();
  return true;
}

void TORVANOApp::Exit1Click() {
  close();
}

void TORVANOApp::closeEvent(QCloseEvent* event) {
  // Every way of closing the frame - Exit, its close box, the window manager, the end of the
  // session - asks before unsaved parameters are lost, and keeps the recent-file list.
  if (!endConfirmed_ && !QueryEnd()) {
    event->ignore();
    return;
  }
  endConfirmed_ = true;
  for (int w = 1; w <= 2; ++w) {
    if (TInputForm* form = inputForm(w)) form->prepareDestroy();
  }
  event->accept();
}

void TORVANOApp::Cut1Click() {
  if (FocusedEdit != nullptr) FocusedEdit->cut();
}

void TORVANOApp::Copy1Click() {
  auto* active = qobject_cast<TGForm*>(mdi_->currentSubWindow());
  const int tag = active != nullptr ? active->tag() : 0;
  if (tag == 3 && resultsForm() != nullptr)
    resultsForm()->CopytoClip();
  else if (tag == 4 && econForm() != nullptr)
    econForm()->CopytoClip();
  else if (FocusedEdit != nullptr)
    FocusedEdit->copy();
}

void TORVANOApp::Paste1Click() {
  if (FocusedEdit != nullptr) FocusedEdit->paste();
}

void TORVANOApp::CopyWindow1Click() {
  auto* active = qobject_cast<TGForm*>(mdi_->currentSubWindow());
  if (active == nullptr) return;
  switch (active->tag()) {
    case 1:
    case 2:
      if (auto* form = qobject_cast<TInputForm*>(active)) form->CopyWindow();
      break;
    case 3:
      if (resultsForm() != nullptr) resultsForm()->CopyWindow();
      break;
    case 4:
      if (econForm() != nullptr) econForm()->CopyWindow();
      break;
    default:
      break;
  }
}

void TORVANOApp::hideResults() {
  if (TResults* results = resultsForm()) results->Hide();
  if (TEconOutU* econ = econForm()) econ->Hide();
}

void TORVANOApp::SIUnits1Click() {
  runCommand([this] {
    if (state_.Units == model::UnitSystemType::SI) return;
    // The conversion works on stored values: a number still being typed is stored first, so
    // that the switch does not drop it.
    if (!CommitCurrentField()) return;
    std::vector<input::InputWindow*> windows;
    for (int w = 1; w <= 2; ++w) {
      if (TInputForm* form = inputForm(w)) windows.push_back(&form->rows());
    }
    input::SwitchUnits(state_, model::UnitSystemType::SI, windows);
    for (int w = 1; w <= 2; ++w) {
      if (TInputForm* form = inputForm(w)) form->refreshFromRows();
    }
    hideResults();
    updateChecks();
  });
}

void TORVANOApp::EnglishUnits1Click() {
  runCommand([this] {
    if (state_.Units == model::UnitSystemType::Eng) return;
    // The conversion works on stored values: a number still being typed is stored first, so
    // that the switch does not drop it.
    if (!CommitCurrentField()) return;
    std::vector<input::InputWindow*> windows;
    for (int w = 1; w <= 2; ++w) {
      if (TInputForm* form = inputForm(w)) windows.push_back(&form->rows());
    }
    input::SwitchUnits(state_, model::UnitSystemType::Eng, windows);
    for (int w = 1; w <= 2; ++w) {
      if (TInputForm* form = inputForm(w)) form->refreshFromRows();
    }
    hideResults();
    updateChecks();
  });
}

void TORVANOApp::EconomicsOn1Click() {
  runCommand([this] {
    if (inputForm(2) == nullptr) {
      WNo = 2;
      state_.WType[2] = 1;
      createInputForm(2);
    }
    inputForm(2)->BringToFront();
    updateChecks();
  });
}

void TORVANOApp::EconomicsOff1Click() {
  runCommand([this] {
    if (inputForm(2) != nullptr) {
      destroyInputForm(2);
      state_.WType[2] = 0;
    }
    updateChecks();
  });
}

void TORVANOApp::SystemKindClick(int kind) {
  runCommand([this, kind] {
    if (state_.WType[1] != kind) {
      destroyInputForm(1);
      state_.WType[1] = static_cast<std::int16_t>(kind);
      WNo = 1;
      createInputForm(1);
      if (kind == 1 || kind == 3) enableLoadMenu(true);
    }
    updateChecks();
    if (TInputForm* form = inputForm(1)) form->BringToFront();
  });
}

void TORVANOApp::ArrayKindClick(int arrayKind) {
  runCommand([this, arrayKind] {
    const int previous = state_.ArrayType;
    if (state_.ArrayType != arrayKind) {
      destroyInputForm(1);
      state_.ArrayType = static_cast<std::int16_t>(arrayKind);
      WNo = 1;
      createInputForm(1);
    }
    updateChecks();
    if (TInputForm* form = inputForm(1)) {
      form->BringToFront();
      if (previous != arrayKind) form->ArrayKindChanged(previous);
    }
  });
}

void TORVANOApp::Calculate1Click() {
  runCommand([this] {
    // The field being edited is forgotten, not committed.
    FocusedEdit = nullptr;
    state_.CalcSystemType = state_.WType[1];
    TResults* results = resultsForm();
    TEconOutU* econ = econForm();
    results->Hide();
    calc::CalcPerformance(state_);
    state_.ResultsValid = true;
    results->resultsChanged();
    results->BringToFront();
    if (inputForm(2) != nullptr) {
      try {
        econ::CalcEconomics(state_);
      } catch (...) {
        econ->Hide();
        throw;
      }
      econ->setYears(results::EconPeriodYears(state_));
      econ->resultsChanged();
      econ->BringToFront();
    } else {
      econ->Hide();
    }
  });
}

void TORVANOApp::SystemParameters1Click() {
  if (TInputForm* form = inputForm(1)) form->BringToFront();
}

void TORVANOApp::EconomicsParameters1Click() {
  if (TInputForm* form = inputForm(2)) form->BringToFront();
}

void TORVANOApp::SystemPerformance1Click() {
  if (TResults* results = resultsForm()) results->BringToFront();
}

void TORVANOApp::EconomicsPerformance1Click() {
  if (TEconOutU* econ = econForm()) econ->BringToFront();
}

void TORVANOApp::Tile1Click() {
  mdi_->tileSubWindows();
}

void TORVANOApp::Cascade1Click() {
  mdi_->cascadeSubWindows();
}

void TORVANOApp::About1Click() {
  ShowAboutBox();
}

void TORVANOApp::enableLoadMenu(bool enabled) {
  Load1->menuAction()->setEnabled(enabled);
}

bool TORVANOApp::CommitCurrentField() {
  TMyEdit* edit = FocusedEdit.data();
  if (edit == nullptr) return true;
  TInputForm* form = edit->form();
  if (form->commitField(edit->ItemNo)) return true;
  form->BringToFront();
  return false;
}

// ---- menu-opening rules ----------------------------------------------------------------------

void TORVANOApp::updateChecks() {
  SIUnits1->setChecked(state_.Units == model::UnitSystemType::SI);
  EnglishUnits1->setChecked(state_.Units == model::UnitSystemType::Eng);
  EconomicsOn1->setChecked(inputForm(2) != nullptr);
  EconomicsOff1->setChecked(inputForm(2) == nullptr);
  UtilityInterface1->setChecked(state_.WType[1] == 1);
  BatteryStorage1->setChecked(state_.WType[1] == 2);
  StandAlone1->setChecked(state_.WType[1] == 3);
  FlatPlateArray1->setChecked(state_.ArrayType == 1);
  CPCArray1->setChecked(state_.ArrayType == 2);
  OneAxisTrackingArray1->setChecked(state_.ArrayType == 3);
  TwoAxisTrackingArray1->setChecked(state_.ArrayType == 4);
}

void TORVANOApp::EditMenuShow() {
  if (!everActive_) {
    for (QAction* item : Edit1->actions()) item->setEnabled(false);
    return;
  }
  CopyWindow1->setEnabled(true);
  if (TMyEdit* edit = FocusedEdit.data()) {
    const bool selection = edit->hasSelectedText();
    enableItem(Cut1, selection);
    enableItem(Copy1, selection);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    enableItem(Paste1, clip != nullptr && clip->hasText());
    enableItem(Monthly1, edit->row().CanBeMonthly);
  } else {
    for (QAction* item : {Cut1, Copy1, Paste1, Monthly1}) item->setEnabled(false);
  }
  auto* active = qobject_cast<TGForm*>(mdi_->currentSubWindow());
  if (active != nullptr && (active->tag() == 3 || active->tag() == 4)) Copy1->setEnabled(true);
}

void TORVANOApp::PreferencesMenuShow() {
  updateChecks();
}

void TORVANOApp::SystemMenuShow() {
  updateChecks();
}

bool TORVANOApp::commitBeforeMenu(QMenu* menu) {
  TMyEdit* edit = FocusedEdit.data();
  if (edit == nullptr) return true;
  if (!edit->form()->fieldInError(edit->ItemNo)) return edit->form()->commitField(edit->ItemNo);
  // The field's text is refused: the menu closes, the message is shown and the field's window
  // comes to the front with the text selected.
  QTimer::singleShot(0, this, [this, menu, field = QPointer<TMyEdit>(edit)] {
    menu->hide();
    if (field != nullptr && FocusedEdit == field) CommitCurrentField();
  });
  return false;
}

void TORVANOApp::WeatherMenuShow() {
  if (!commitBeforeMenu(Weather1)) return;
  enableItem(CreateNewDataFile1, true);
  enableItem(AddNewData1, true);
}

void TORVANOApp::RunPlotMenuShow() {
  if (!commitBeforeMenu(RunPlot1)) return;
  enableItem(ParametricPlot1, true);
  enableItem(MonthlyPlot1, state_.ResultsValid);
}

void TORVANOApp::WindowsMenuShow() {
  SystemPerformance1->setEnabled(state_.ResultsValid);
  EconomicsPerformance1->setEnabled(state_.ResultsValid);
  enableItem(Plots1, false);

  // The list of child windows below the last separator.
  for (QAction* item : std::as_const(windowListItems_)) {
    Windows1->removeAction(item);
    delete item;
  }
  windowListItems_.clear();
  int n = 0;
  for (QMdiSubWindow* window : mdi_->subWindowList()) {
    if (window->isHidden()) continue;
    ++n;
    QAction* item = Windows1->addAction(
        (n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) +
        menuText(window->windowTitle()));
    item->setCheckable(true);
    item->setChecked(window == mdi_->currentSubWindow());
    connect(item, &QAction::triggered, this, [window = QPointer<QMdiSubWindow>(window)] {
      if (auto* form = qobject_cast<TGForm*>(window.data())) form->BringToFront();
    });
    windowListItems_.append(item);
  }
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
  if (qobject_cast<TInputForm*>(form) != nullptr && ActiveChild == form)
    mdi_->activateNextSubWindow();
}

}  // namespace pvo::gui
