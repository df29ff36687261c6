/*
 * Runs the Create New Data File dialog over a NewWeatherFileBuilder. The file list decides which
 * locations show, Add copies the selected location rows into the entry list, Remove drops selected
 * entries, and OK asks for a target name and has the builder write it. Every builder step that
 * reads a file goes through reading(), which redraws the file and location lists whether or not
 * the step threw, so the widgets match the builder either way. The filling_ flag keeps those
 * redraws from feeding back into FileClick. The open_ flag marks that activate() ran, so that OK
 * and reject close the builder without closing it twice.
 */
#include "gui/weather/create_new_file.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/model/app_paths.h"
#include "core/model/bytes.h"
#include "core/weather/weather_file.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

namespace {

// A fixed-pitch system font at the size of the dialog font, shared by the three lists.
QFont listFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(uiFont().pointSizeF());
  return font;
}

// Makes a list with the given selection mode and a minimum size of `width` by 240, both passed
// through scaled().
QListWidget* makeList(QWidget* parent, QAbstractItemView::SelectionMode mode, int width) {
  auto* list = new QListWidget(parent);
  list->setFont(listFont());
  list->setSelectionMode(mode);
  list->setMinimumSize(scaled(width), scaled(240));
  return list;
}

// File names are kept as bytes in the local 8-bit encoding. decodeName turns them into display
// text, and the encodeName in OKBtnClick goes the other way.
QString fileText(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

// Location names are held in Windows-1252 and are converted to UTF-8 before becoming a QString.
QString nameText(const std::string& windows1252) {
  return QString::fromStdString(model::windows1252ToUtf8(windows1252));
}

// Row indices of the selected items, the form that the builder's add and remove take.
std::vector<int> selectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (const QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
  return rows;
}

}  // namespace

TCreateNewFile::TCreateNewFile(model::ProgramState& state, QWidget* parent)
    : QDialog(parent), builder_(state) {
  setWindowTitle(tr("Create New Data File"));
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  // Only one weather file is browsed at a time.
  files_ = makeList(this, QAbstractItemView::SingleSelection, 130);
  // Each click toggles one location or entry.
  locations_ = makeList(this, QAbstractItemView::MultiSelection, 260);
  entries_ = makeList(this, QAbstractItemView::MultiSelection, 300);
  add_ = new QPushButton(tr("Add"), this);
  remove_ = new QPushButton(tr("Remove"), this);
  ok_ = new QPushButton(tr("OK"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  // Remove starts disabled because no entry is selected yet. The itemPressed handlers below switch
  // Add and Remove between the two lists.
  remove_->setEnabled(false);
  ok_->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Filename"), this), 0, 0);
  grid->addWidget(new QLabel(tr("City Name"), this), 0, 1);
  grid->addWidget(new QLabel(tr("Cites in New Data File"), this), 0, 3);
  grid->addWidget(files_, 1, 0);
  grid->addWidget(locations_, 1, 1);
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(add_);
  middle->addWidget(remove_);
  middle->addStretch(1);
  grid->addLayout(middle, 1, 2);
  grid->addWidget(entries_, 1, 3);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);

  // The default way to ask for the target name, which setChooseSaveFile can replace. It creates
  // the user folder if needed before offering it as the start directory.
  chooseSaveFile_ = [this, &state] {
    model::ensureUserFolder(state);
    // OK asks its own question before an existing file is replaced, naming what it holds.
    return QFileDialog::getSaveFileName(
        this, tr("Save New Weather Data File"), fileText(model::userFolder(state)),
        tr("Weather file (*.wea)"), nullptr, QFileDialog::DontConfirmOverwrite);
  };

  // Only user changes of the current file reach FileClick. showFiles sets filling_ while it
  // refills, so the row it sets does not reload the locations.
  connect(files_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_) FileClick(row);
  });
  // Pressing in one list clears the selection in the other, so Add acts only on locations and
  // Remove only on entries.
  connect(locations_, &QListWidget::itemPressed, this, [this] {
    entries_->clearSelection();
    add_->setEnabled(true);
    remove_->setEnabled(false);
  });
  connect(entries_, &QListWidget::itemPressed, this, [this] {
    locations_->clearSelection();
    add_->setEnabled(false);
    remove_->setEnabled(true);
  });
  connect(add_, &QPushButton::clicked, this, &TCreateNewFile::AddBtnClick);
  connect(remove_, &QPushButton::clicked, this, &TCreateNewFile::RemoveBtnClick);
  connect(ok_, &QPushButton::clicked, this, &TCreateNewFile::OKBtnClick);
  connect(cancel_, &QPushButton::clicked, this, &TCreateNewFile::CancelBtnClick);
}

// Runs a builder step that may read a weather file. On failure the lists are still redrawn from
// what the builder holds before the error is shown, so the widgets never show stale rows.
template <typename Step>
void TCreateNewFile::reading(Step step) {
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

// Only a show the program asked for activates. A spontaneous show from the window system, such as
// restoring a minimized window, does not reload the lists.
void TCreateNewFile::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormActivate();
}

// open_ is set before activate(), so Cancel closes the builder even when activation threw.
void TCreateNewFile::FormActivate() {
  open_ = true;
  reading([this] { builder_.activate(); });
  showEntries();
  locations_->setFocus();
}

void TCreateNewFile::showFiles() {
  filling_ = true;
  files_->clear();
  for (const std::string& name : builder_.files()) files_->addItem(fileText(name));
  files_->setCurrentRow(builder_.selectedFile());
  filling_ = false;
}

void TCreateNewFile::showLocations() {
  filling_ = true;
  locations_->clear();
  for (const std::string& name : builder_.locations()) locations_->addItem(nameText(name));
  // The current location is the focused entry; nothing is selected.
  const int current = builder_.currentLocation();
  // A negative value means there is no current location, so nothing is scrolled to.
  if (current >= 0) {
    locations_->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    locations_->scrollToItem(locations_->item(current), QAbstractItemView::PositionAtCenter);
  }
  locations_->clearSelection();
  filling_ = false;
}

void TCreateNewFile::showEntries() {
  entries_->clear();
  for (const weather::NewFileEntry& entry : builder_.entries()) {
    // Each entry shows as its file name, a backslash, then the location name.
    entries_->addItem(fileText(entry.file) + QLatin1Char('\\') + nameText(entry.name));
  }
}

void TCreateNewFile::FileClick(int index) {
  reading([this, index] { builder_.clickFile(index); });
}

void TCreateNewFile::AddBtnClick() {
  entries_->clearSelection();
  remove_->setEnabled(false);
  // A result of zero with no file selected means the user never picked a file, so a hint is shown.
  // A zero result with a file selected shows nothing.
  if (builder_.add(selectedRows(locations_)) == 0 && builder_.selectedFile() < 0) {
    // No weather file, so no location to take.
    MsgBox(tr("Choose a weather file in the Filename list first."), 0, true);
  }
  locations_->clearSelection();
  showEntries();
}

void TCreateNewFile::RemoveBtnClick() {
  builder_.remove(selectedRows(entries_));
  remove_->setEnabled(false);
  showEntries();
}

void TCreateNewFile::OKBtnClick() {
  const QString name = chooseSaveFile_();
  if (name.isEmpty()) return;  // the dialog stays as it was
  // The chosen path goes back to the local 8-bit byte form that the builder and file functions
  // use.
  const std::string target = QFile::encodeName(name).toStdString();
  // The weather file in use and the files the new one copies from are never replaced.
  const std::string refusal = builder_.targetRefusal(target);
  if (!refusal.empty()) {
    MsgBox(QString::fromStdString(refusal), 0, true);
    return;
  }
  // Any other existing file is replaced only once the user knows what it holds.
  std::error_code ec;
  // An error from exists() counts as "not there", so no question is asked.
  if (std::filesystem::exists(target, ec)) {
    // held becomes -1 when the file cannot be counted as weather records, which selects the
    // "cannot be read" wording.
    int held = 0;
    try {
      held = weather::countRecords(target);
    } catch (const std::exception&) {
      held = -1;
    }
    // For example, 1 gives "1 location" and 3 gives "3 locations".
    const auto locations = [](std::size_t n) {
      return n == 1 ? tr("1 location") : tr("%1 locations").arg(n);
    };
    const QString holds = held < 0 ? tr("cannot be read as a weather file")
                                   : tr("holds ") + locations(static_cast<std::size_t>(held));
    const QString question =
        tr("%1 already exists and %2. Replace it with the new file of %3?")
            .arg(QFileInfo(name).fileName(), holds, locations(builder_.entries().size()));
    // Any answer but 1 leaves the dialog and its lists as they were.
    if (MsgBox(question, 6, true) != 1) return;
  }
  try {
    builder_.write(target);
  } catch (const std::exception& e) {
    // The new file was not written (an existing one is as it was): the lists stay for another go.
    ShowErrorReport(QString::fromStdString(e.what()));
    return;
  }
  // After a successful write the builder is closed and open_ is cleared, so reject cannot close it
  // a second time.
  builder_.close();
  open_ = false;
  accept();
}

void TCreateNewFile::CancelBtnClick() {
  reject();
}

// Closes the builder only when activation ran and OK has not closed it already.
void TCreateNewFile::reject() {
  if (open_) builder_.close();
  open_ = false;
  QDialog::reject();
}

}  // namespace pvo::gui
