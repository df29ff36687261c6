/*
 * Holds two modal dialogs, each built over a chooser made from the program state. TSelectWEADialog
 * shows the weather files and the locations of the selected file, sorted by city or state. On OK
 * it has its chooser accept the chosen location, then emits locationChanged. TSelectWEAFileDlg
 * lists only the weather files, can append locations from hourly weather files to the selected
 * file, and on OK has its chooser accept that file. Both activate their chooser when the program
 * shows them, redraw their lists with filling_ set so the redraw does not count as a click, and on
 * Cancel tell the chooser to cancel only while open_ is set.
 */
#include "gui/weather/select_wea_dialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/model/app_paths.h"
#include "core/model/bytes.h"
#include "core/model/errors.h"
#include "core/model/messages.h"
#include "core/weather/epw_append.h"
#include "core/weather/weather_file.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

namespace {

/// The lists use a fixed-pitch font, so that names padded with blanks line up.
QFont listFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(uiFont().pointSizeF());
  return font;
}

// A single-selection file list with a minimum size of 150 by 220 before scaling.
QListWidget* makeFileList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setFont(listFont());
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setMinimumSize(scaled(150), scaled(220));
  return list;
}

/// Shows the weather file names and selects entry `selected`.
void fillFileWidget(QListWidget* list, const std::vector<std::string>& files, int selected) {
  list->clear();
  for (const std::string& name : files)
    list->addItem(QFile::decodeName(QByteArray::fromStdString(name)));
  // A negative `selected` leaves no current row and nothing is scrolled to.
  list->setCurrentRow(selected);
  if (selected >= 0) list->scrollToItem(list->item(selected));
}

// Adds a centred row of OK and Cancel to `layout`, with OK as the default button. The Cancel
// button comes back through `cancel` and OK is the return value.
QPushButton* addButtons(QDialog* dialog, QBoxLayout* layout, QPushButton*& cancel) {
  auto* ok = new QPushButton(QObject::tr("OK"), dialog);
  cancel = new QPushButton(QObject::tr("Cancel"), dialog);
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  return ok;
}

}  // namespace

// ---- Select Weather Data ----------------------------------------------------------------------

TSelectWEADialog::TSelectWEADialog(model::ProgramState& state, QWidget* parent)
    : QDialog(parent), chooser_(state) {
  setWindowTitle(tr("Select Weather Data"));
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  files_ = makeFileList(this);
  locations_ = new QListWidget(this);
  locations_->setFont(listFont());
  locations_->setSelectionMode(QAbstractItemView::SingleSelection);
  locations_->setMinimumSize(scaled(300), scaled(220));

  // City is checked at the start. Either radio button runs SortClick, which reads which one is
  // checked.
  city_ = new QRadioButton(tr("City"), this);
  stateSort_ = new QRadioButton(tr("State"), this);
  city_->setChecked(true);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Filename"), this), 0, 0);
  auto* sortRow = new QHBoxLayout;
  sortRow->addWidget(new QLabel(tr("Sort by: "), this));
  sortRow->addWidget(city_);
  sortRow->addWidget(stateSort_);
  sortRow->addStretch(1);
  grid->addLayout(sortRow, 0, 1);
  grid->addWidget(files_, 1, 0);
  grid->addWidget(locations_, 1, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  ok_ = addButtons(this, layout, cancel_);

  // filling_ keeps list refills from counting as user clicks. A file change reloads the locations,
  // while a location change only records the choice in the chooser.
  connect(files_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_) FileClick(row);
  });
  connect(locations_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_) chooser_.selectLocation(row);
  });
  // Double-clicking a location is OK.
  connect(locations_, &QListWidget::itemDoubleClicked, this, [this] { OKBtnClick(); });
  connect(city_, &QRadioButton::clicked, this, &TSelectWEADialog::SortClick);
  connect(stateSort_, &QRadioButton::clicked, this, &TSelectWEADialog::SortClick);
  connect(ok_, &QPushButton::clicked, this, &TSelectWEADialog::OKBtnClick);
  connect(cancel_, &QPushButton::clicked, this, &TSelectWEADialog::CancelBtnClick);
  resize(scaled(560), scaled(440));
}

template <typename Step>
void TSelectWEADialog::reading(Step step) {
  // As in the other dialog, both lists are redrawn from the chooser whether or not the step threw,
  // and only then is the error shown.
  try {
    step();
  } catch (const std::exception& e) {
    showFiles();
    showLocations();
    ShowErrorReport(QString::fromStdString(e.what()));
    return;
  }
  showFiles();
  showLocations();
}

void TSelectWEADialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show the program asked for activates the chooser, not a spontaneous one from the window
  // system.
  if (!event->spontaneous()) FormActivate();
}

void TSelectWEADialog::FormActivate() {
  // open_ is set before activate(), so Cancel reaches the chooser even when activation threw.
  open_ = true;
  reading([this] { chooser_.activate(); });
  locations_->setFocus();
}

void TSelectWEADialog::showFiles() {
  filling_ = true;
  fillFileWidget(files_, chooser_.files(), chooser_.selectedFile());
  filling_ = false;
}

void TSelectWEADialog::showLocations() {
  filling_ = true;
  locations_->clear();
  for (const weather::LocationEntry& entry : chooser_.entries()) {
    // Each item keeps its record number under Qt::UserRole. Its text is converted from
    // Windows-1252.
    auto* item = new QListWidgetItem(QString::fromStdString(model::windows1252ToUtf8(entry.text)));
    item->setData(Qt::UserRole, entry.recordNo);
    locations_->addItem(item);
  }
  const int selected = chooser_.selectedLocation();
  locations_->setCurrentRow(selected);
  // With no selected location, current row -1 and a cleared selection leave nothing highlighted.
  if (selected >= 0) {
    locations_->scrollToItem(locations_->item(selected), QAbstractItemView::PositionAtCenter);
  } else {
    locations_->clearSelection();
  }
  filling_ = false;
}

void TSelectWEADialog::FileClick(int index) {
  reading([this, index] { chooser_.clickFile(index); });
}

void TSelectWEADialog::SortClick() {
  // Reads which radio button is checked rather than which one was clicked. The chooser re-sorts,
  // and reading() redraws both lists from it.
  const auto sort =
      stateSort_->isChecked() ? weather::LocationSort::State : weather::LocationSort::City;
  reading([this, sort] { chooser_.setSort(sort); });
}

void TSelectWEADialog::OKBtnClick() {
  try {
    // acceptLocation returns false when nothing is chosen and may throw when the location fails to
    // load. open_ stays set in both cases, so a later Cancel still cancels the chooser.
    if (!chooser_.acceptLocation()) {
      // Nothing chosen (possible after changing the order): nothing changes.
      MsgBox(tr("Please select a location from the list."), 1, true);
      return;
    }
  } catch (const std::exception& e) {
    // The location could not be loaded; the previous one stays current.
    ShowErrorReport(QString::fromStdString(e.what()));
    return;
  }
  // Cleared before accept, so the chooser is not cancelled after it has accepted.
  open_ = false;
  emit locationChanged();
  accept();
}

void TSelectWEADialog::CancelBtnClick() {
  reject();
}

void TSelectWEADialog::reject() {
  // The chooser is cancelled only while the dialog is open and nothing has been accepted.
  if (open_) chooser_.cancel();
  open_ = false;
  QDialog::reject();
}

// ---- Select the Weather File ------------------------------------------------------------------

TSelectWEAFileDlg::TSelectWEAFileDlg(model::ProgramState& state, QWidget* parent)
    : QDialog(parent), chooser_(state), state_(state) {
  setWindowTitle(tr("Select the Weather File"));
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  files_ = makeFileList(this);
  import_ = new QPushButton(tr("Import Weather File..."), this);
  // Turning off autoDefault stops Return from pressing Import while that button has focus, so OK
  // stays the default.
  import_->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Filename"), this));
  layout->addWidget(files_, 1);
  layout->addWidget(import_, 0, Qt::AlignHCenter);
  ok_ = addButtons(this, layout, cancel_);
  // The default picker for the hourly files to import; it lets the user choose several files at
  // once.
  chooseEpw_ = [this] {
    return QFileDialog::getOpenFileNames(
        this, tr("Import Weather Files"), QString(),
        tr("Hourly weather files (*.epw *.epw.gz *.csv *.json *.tm2 *.gz "
           "*.EPW *.CSV *.JSON *.TM2);;All files (*)"));
  };
  connect(import_, &QPushButton::clicked, this, &TSelectWEAFileDlg::ImportEpwBtnClick);

  connect(files_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Selecting a row only records it in the chooser, because this dialog has no second list to
    // refill.
    if (!filling_) chooser_.selectFile(row);
  });
  connect(files_, &QListWidget::itemDoubleClicked, this, [this] { OKBtnClick(); });
  connect(ok_, &QPushButton::clicked, this, &TSelectWEAFileDlg::OKBtnClick);
  connect(cancel_, &QPushButton::clicked, this, &TSelectWEAFileDlg::CancelBtnClick);
}

void TSelectWEAFileDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormActivate();
}

void TSelectWEAFileDlg::FormActivate() {
  open_ = true;
  // The chooser rebuilds its file list each time the dialog is shown. The widget is filled with
  // filling_ set, so setting the current row does not call selectFile.
  chooser_.fillFileList();
  filling_ = true;
  fillFileWidget(files_, chooser_.files(), chooser_.selectedFile());
  filling_ = false;
  files_->setFocus();
}

void TSelectWEAFileDlg::ImportEpwBtnClick() {
  // Import needs a selected weather file to add to.
  const int selected = chooser_.selectedFile();
  if (selected < 0) {
    // No weather file to add to.
    MsgBox(tr("Choose the weather file the EPW locations are added to first."), 0, true);
    return;
  }
  const QStringList chosen = chooseEpw_();
  // An empty choice, such as a cancelled picker, does nothing.
  if (chosen.isEmpty()) return;
  std::vector<std::string> inputs;
  // Names go to the local 8-bit byte form that the core functions take.
  for (const QString& name : chosen) inputs.push_back(QFile::encodeName(name).toStdString());
  const std::string file = chooser_.files()[static_cast<std::size_t>(selected)];
  const QString shownFile = QFile::decodeName(QByteArray::fromStdString(file));
  try {
    // A shipped weather file grows in the user's copy of it.
    // A station the file holds already is added again only when the user says so.
    const auto askAgain = [&file](const weather::HeldStation& held) {
      return MsgBox(QString::fromStdString(weather::addAgainQuestion(held, file)), 7, false) ==
             static_cast<int>(model::MsgResult::Yes);
    };
    // Appends to the editable path for this weather file name and returns the locations added,
    // each with its record number. They are then listed one per line as number and name.
    const auto added = weather::appendEpwFiles(
        model::editableFilePath(state_, weather::weatherFileName(file)), inputs, askAgain);
    // An empty result is reported on its own instead of as an empty list.
    if (added.empty()) {
      MsgBox(tr("Nothing was added to %1.").arg(shownFile), 1, false);
      return;
    }
    QString text = tr("Added to %1:").arg(shownFile);
    for (const weather::AppendedLocation& loc : added)
      text += QStringLiteral("\n%1  %2")
                  .arg(loc.recordNo)
                  .arg(QString::fromStdString(model::windows1252ToUtf8(loc.record.name())));
    MsgBox(text, 1, false);
  } catch (const std::exception& e) {
    // Any exception from appending is shown as an error report, and the dialog stays open.
    ShowErrorReport(QString::fromStdString(e.what()));
  }
}

void TSelectWEAFileDlg::OKBtnClick() {
  // acceptFile returns false when there is no file to choose. The dialog then stays open with
  // open_ still set.
  if (!chooser_.acceptFile()) {
    // No weather file to choose: nothing changes.
    MsgBox(tr("There is no weather file to choose."), 0, true);
    return;
  }
  open_ = false;
  accept();
}

void TSelectWEAFileDlg::CancelBtnClick() {
  reject();
}

void TSelectWEAFileDlg::reject() {
  // The chooser is cancelled only if OK has not accepted a file.
  if (open_) chooser_.cancel();
  open_ = false;
  QDialog::reject();
}

}  // namespace pvo::gui
