// The frame's file commands: Open, Save, Save as, Exit, the recent-file list, and the window
// records that a save writes.

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMetaMethod>
#include <optional>
#include <span>
#include <utility>

#include "core/model/app_paths.h"
#include "core/model/atomic_file.h"
#include "core/params/param_file.h"
#include "core/results/calculate.h"
#include "core/results/results_csv.h"
#include "gui/app/orvano_app.h"
#include "gui/help/help_system.h"
#include "gui/input/input_form.h"
#include "gui/plot/picture_size_dialog.h"
#include "gui/plot/plot_form.h"
#include "gui/widgets/msg_box.h"
#include "render/plot_picture.h"

namespace pvo::gui {

QString TORVANOApp::fileDialog(const FileDialogRequest& request) {
  return runFileDialog(this, request);
}

// ---- start-up ---------------------------------------------------------------------------------

QString TORVANOApp::StartUpFileName(const QStringList& arguments) {
  // Joined with single blanks, so that an unquoted path with blanks arrives whole.
  return arguments.join(QLatin1Char(' '));
}

void TORVANOApp::StartUp(const QStringList& arguments) {
  FileName = StartUpFileName(arguments);
  SetupWindows(FileName);
  showFileName();
}

void TORVANOApp::showFileName() {
  // The frame's title and File > Save name the file that Save writes, whichever way it became
  // the current one (start-up, Open, a recent file, Save as).
  setSaveCaption(QStringLiteral("Save ") + FileName);
  // File dialogs open in the design's folder until the user has chosen a file elsewhere.
  setDesignFolder(QFileInfo(FileName).absolutePath());
  // "[*]" is where the desktop shows that the design has unsaved changes (setWindowModified).
  setWindowTitle(QStringLiteral("PV Orvano - ") + FileName + QStringLiteral("[*]"));
  syncModifiedMark();
}

void TORVANOApp::syncModifiedMark() {
  if (isWindowModified() != state_.Modified) setWindowModified(state_.Modified);
}

bool TORVANOApp::eventFilter(QObject* watched, QEvent* event) {
  // The design is changed from many places (fields, dialogs, plots, studies) that each set the
  // state's Modified flag; the title follows it before the program handles the next event, so
  // that it is right whenever the user can look at it.
  syncModifiedMark();
  return QMainWindow::eventFilter(watched, event);
}

void TORVANOApp::OpenParamFile(const QString& fileName) {
  SetupWindows(fileName);
  // Results of the previous parameters no longer belong to what the windows show.
  hideResults();
  showFileName();
  // What the windows show now is the file as it stands on disk: the unsaved work of the
  // previous design was saved or given up at the question before.
  state_.Modified = false;
  syncModifiedMark();
}

bool TORVANOApp::SaveChangesFirst() {
  if (!state_.Modified) return true;
  const int answer = MsgBox(tr("Do you wish to save your current parameter file?"), 5, true);
  if (answer == 2) return false;
  // Yes: saved as File > Save saves; a save that is cancelled or fails keeps the current
  // design, so that the changes are not lost.
  return answer != 6 || SaveCurrentFile();
}

// ---- the window records and the parameter file ------------------------------------------------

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
  if (File1->actions().size() == fileItemCount_) File1->addSeparator();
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
    model::ensureUserFolder(state_);
    params::writeFileNameList(model::userFilePath(state_, params::kFileNameListName), FileNameList);
  } catch (...) {
    // The list is a convenience: failing to write it never keeps the program from ending.
  }
}

QString TORVANOApp::settingsFile() const {
  return QFile::decodeName(
      QByteArray::fromStdString(model::userFilePath(state_, params::kProgramSettingsName)));
}

void TORVANOApp::WriteSettings() {
  try {
    model::ensureUserFolder(state_);
    params::writeProgramSettings(QFile::encodeName(settingsFile()).toStdString(), Settings);
  } catch (...) {
    // Settings are a convenience: failing to write them never stops what the user is doing.
  }
}

// ---- File menu --------------------------------------------------------------------------------

void TORVANOApp::Open1Click() {
  runCommand([this] {
    FileDialogRequest request;
    request.title = tr("Open Orvano File");
    request.filter = tr("PV Orvano Files (*.PVO)") + QStringLiteral(";;") + tr("All Files (*.*)");
    request.defaultSuffix = QStringLiteral("PVO");
    request.directory = QFileInfo(FileName).absolutePath();
    const QString chosen = fileDialog(request);
    // Opening another file replaces the design: unsaved work is offered for saving first, as
    // at Exit, and Cancel keeps it.
    if (!chosen.isEmpty() && SaveChangesFirst()) OpenParamFile(chosen);
    RecordFileName(FileName);
  });
}

void TORVANOApp::Save1Click() {
  SaveCurrentFile();
}

void TORVANOApp::SaveAs1Click() {
  SaveUnderNewName();
}

bool TORVANOApp::SaveCurrentFile() {
  if (FileName.isEmpty()) return SaveUnderNewName();
  bool written = false;
  runCommand([this, &written] {
    if (FileName == DefaultFileName) {
      if (MsgBox(tr("Save the current parameters in the default file?"), 6, true) != 1) return;
      // An installed program cannot write its shipped default file: the user's default file
      // goes to the user folder, and start-up reads it from there from then on.
      if (!model::ensureUserFolder(state_))
        throw FileError(model::userFolder(state_),
                        "Cannot create folder " + model::userFolder(state_));
      DefaultFileName = QFile::decodeName(
          QByteArray::fromStdString(model::userFilePath(state_, model::kDataMarkerName)));
      FileName = DefaultFileName;
    }
    writeParamFile(FileName);
    written = true;
    showFileName();
  });
  return written;
}

bool TORVANOApp::SaveUnderNewName() {
  bool written = false;
  runCommand([this, &written] {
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
    written = true;
    showFileName();
    if (TInputForm* form = inputForm(1)) {
      const QString caption = form->windowTitle();
      const qsizetype dash = caption.indexOf(QStringLiteral(" - "));
      form->setWindowTitle((dash < 0 ? caption : caption.left(dash)) + QStringLiteral(" - ") +
                           FileName);
    }
    RecordFileName(FileName);
  });
  return written;
}

void TORVANOApp::ExportResults1Click() {
  runCommand([this] {
    if (!state_.ResultsValid) {
      MsgBox(tr("There are no results of the current design to export: calculate first (F2)."), 1,
             false);
      return;
    }
    const QString oneFile = tr("CSV, all tables in one file (*.csv)");
    const QString perTable = tr("CSV, one file per table (*.csv)");
    QString filter = oneFile;
    FileDialogRequest request;
    request.save = true;
    request.title = tr("Export Results");
    request.filter = oneFile + QStringLiteral(";;") + perTable;
    request.defaultSuffix = QStringLiteral("csv");
    request.directory = QFileInfo(FileName).absolutePath();
    request.initialFile = QFileInfo(FileName).completeBaseName() + QStringLiteral(".csv");
    request.selectedFilter = &filter;
    const QString chosen = fileDialog(request);
    if (chosen.isEmpty()) return;
    const std::vector<results::CsvTable> tables =
        results::ResultsCsvTables(state_, true, results::EconomicsOn(state_));
    if (filter != perTable) {
      model::writeFileAtomically(nativePath(chosen), results::ResultsCsvSections(tables));
      return;
    }
    // One file per table beside the chosen name; files that exist are replaced only once the
    // user agrees, and each is written whole or not at all.
    std::vector<std::string> names;
    int existing = 0;
    for (const results::CsvTable& t : tables) {
      names.push_back(results::CsvTableFileName(nativePath(chosen), t));
      if (QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(names.back())))) ++existing;
    }
    if (existing > 0 &&
        MsgBox(tr("%1 of the %2 files exist already and will be replaced. Continue?")
                   .arg(existing)
                   .arg(names.size()),
               6, true) != 1)
      return;
    for (std::size_t i = 0; i < tables.size(); ++i)
      model::writeFileAtomically(names[i], tables[i].csv);
  });
}

void TORVANOApp::ExportPlot1Click() {
  TPlotForm* plots = plotForm();
  if (plots == nullptr || plots->MPtr() == nullptr) return;
  const QString png = tr("PNG image (*.png)");
  const QString svg = tr("SVG drawing (*.svg)");
  const QString pdf = tr("PDF document (*.pdf)");
  const QString csv = tr("CSV table of the curves' points (*.csv)");
  QString filter;
  FileDialogRequest request;
  request.save = true;
  request.title = tr("Export Plot");
  request.filter = QStringList{png, svg, pdf, csv}.join(QStringLiteral(";;"));
  request.defaultSuffix = QStringLiteral("png");
  request.directory = QFileInfo(FileName).absolutePath();
  request.selectedFilter = &filter;
  QString chosen = fileDialog(request);
  if (chosen.isEmpty()) return;
  // A name without one of the four extensions takes the one of the kind chosen.
  const QString suffix = QFileInfo(chosen).suffix().toLower();
  if (suffix != "png" && suffix != "svg" && suffix != "pdf" && suffix != "csv") {
    chosen += filter == svg ? ".svg" : filter == pdf ? ".pdf" : filter == csv ? ".csv" : ".png";
  }
  // A picture is offered at the size that holds the whole plot; the user may choose another.
  QSize size;
  if (QFileInfo(chosen).suffix().toLower() != "csv") {
    const std::optional<QSize> asked = AskPictureSize(this, render::WholePlotSize(*plots->MPtr()));
    if (!asked) return;
    size = *asked;
  }
  runCommand([&] { plots->ExportPlot(nativePath(chosen), size); });
}

bool TORVANOApp::QueryEnd() {
  // A save that is cancelled or fails keeps the program running.
  if (!SaveChangesFirst()) return false;
  WriteFileNameList();
  Settings.helpWindow = Help->rememberedPlace();
  Settings.lastFolder = QFile::encodeName(lastFileFolder()).toStdString();
  WriteSettings();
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

}  // namespace pvo::gui
