#include "gui/weather/chg_view_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/model/shown_text.h"
#include "core/weather/location_list.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

namespace {

// Grid sizes at 96 dots per inch.
constexpr int kColumnWidth = 90;
constexpr int kRowHeight = 20;
constexpr int kHeadingHeight = 38;
constexpr int kMonthColumnWidth = 50;

QString fromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// A unit as the heading shows it: its powers raised ("kJ/m^2" reads kJ/m²).
QString headingUnit(const std::string& unit) {
  return fromUtf8(model::raisedPowers(unit));
}

bool clipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText();
}

}  // namespace

/// The cell editor: every change of its text goes to the weather data at once; when editing
/// ends the cell shows the stored value again (a text that is no number leaves it unchanged, a
/// number outside the quantity's range puts back the value from before and says why). Escape
/// abandons the edit: the value from before it comes back, whatever was typed.
class WeatherCellDelegate : public QStyledItemDelegate {
 public:
  explicit WeatherCellDelegate(TChgViewDlg* dialog) : QStyledItemDelegate(dialog), dialog_(dialog) {
    // The view closes an editor with RevertModelCache only when it is abandoned (Escape); a
    // commit (Return, Tab, a click elsewhere) passes through setModelData first.
    connect(this, &QAbstractItemDelegate::closeEditor, dialog_,
            [this](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
              if (hint != QAbstractItemDelegate::RevertModelCache || editor == nullptr) return;
              dialog_->cellEditAbandoned(editor->property(kRowProperty).toInt(),
                                         editor->property(kColumnProperty).toInt());
            });
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int row = index.row(), column = index.column();
    editor->setProperty(kRowProperty, row);
    editor->setProperty(kColumnProperty, column);
    if (dialog_->edit_) dialog_->edit_->beginCellEdit(row + 1, column + 1);
    QObject::connect(
        editor, &QLineEdit::textEdited, dialog_,
        [this, row, column](const QString& t) { dialog_->cellTextEdited(row, column, t); });
    return editor;
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    dialog_->cellEditEnded(index.row(), index.column(), static_cast<QLineEdit*>(editor)->text());
  }

 private:
  static constexpr const char* kRowProperty = "weatherRow";
  static constexpr const char* kColumnProperty = "weatherColumn";
  TChgViewDlg* dialog_;
};

TChgViewDlg::TChgViewDlg(model::ProgramState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setWindowTitle(tr("Change or View Weather Data"));
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  name_ = new QLineEdit(this);
  name_->setMaxLength(static_cast<int>(weather::kLocationNameCapacity));
  latitude_ = new QLineEdit(this);
  latitude_->setMaximumWidth(scaled(70));

  grid_ = new QTableWidget(weather::kWeatherRows, weather::kWeatherColumns, this);
  grid_->setItemDelegate(new WeatherCellDelegate(this));
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setTabKeyNavigation(true);
  QFont bold = font();
  bold.setBold(true);
  QHeaderView* top = grid_->horizontalHeader();
  QHeaderView* left = grid_->verticalHeader();
  top->setFont(bold);
  left->setFont(bold);
  top->setSectionResizeMode(QHeaderView::Fixed);
  left->setSectionResizeMode(QHeaderView::Fixed);
  top->setDefaultSectionSize(scaled(kColumnWidth));
  left->setDefaultSectionSize(scaled(kRowHeight));
  top->setFixedHeight(scaled(kHeadingHeight));
  left->setFixedWidth(scaled(kMonthColumnWidth));
  left->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QStringList months;
  for (int m = 1; m <= weather::kWeatherRows; ++m) months << fromUtf8(weather::monthName(m));
  grid_->setVerticalHeaderLabels(months);
  for (int row = 0; row < weather::kWeatherRows; ++row)
    for (int column = 0; column < weather::kWeatherColumns; ++column) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid_->setItem(row, column, item);
    }
  // Exactly as large as its cells.
  const int frame = 2 * grid_->frameWidth();
  grid_->setFixedSize(
      scaled(kMonthColumnWidth) + weather::kWeatherColumns * scaled(kColumnWidth) + frame,
      scaled(kHeadingHeight) + weather::kWeatherRows * scaled(kRowHeight) + frame);
  grid_->installEventFilter(this);

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(tr("City:"), this), 0, 0);
  fields->addWidget(name_, 0, 1, 1, 2);
  fields->addWidget(new QLabel(tr("Latitude:"), this), 1, 0);
  auto* latitudeRow = new QHBoxLayout;
  latitudeRow->addWidget(latitude_);
  latitudeRow->addWidget(new QLabel(QStringLiteral("\u00B0"), this));
  latitudeRow->addStretch(1);
  fields->addLayout(latitudeRow, 1, 1);
  fields->setColumnStretch(2, 1);

  ok_ = new QPushButton(tr("OK"), this);
  copy_ = new QPushButton(tr("Copy"), this);
  paste_ = new QPushButton(tr("Paste"), this);
  archive_ = new QPushButton(tr("Archive"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  ok_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {ok_, copy_, paste_, archive_, cancel_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  ok_->setAutoDefault(true);

  notice_ = new QLabel(this);
  notice_->setWordWrap(true);
  notice_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(notice_);
  layout->addLayout(fields);
  layout->addWidget(grid_, 0, Qt::AlignHCenter);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ok_, &QPushButton::clicked, this, &TChgViewDlg::OKBtnClick);
  connect(copy_, &QPushButton::clicked, this, &TChgViewDlg::CopyBtnClick);
  connect(paste_, &QPushButton::clicked, this, &TChgViewDlg::PasteBtnClick);
  connect(archive_, &QPushButton::clicked, this, &TChgViewDlg::ArchiveBtnClick);
  connect(cancel_, &QPushButton::clicked, this, &TChgViewDlg::CancelBtnClick);
  connect(grid_, &QTableWidget::itemSelectionChanged, this, &TChgViewDlg::updateButtons);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          &TChgViewDlg::updateButtons);
}

int TChgViewDlg::runChangeView() {
  AddNew = false;
  return run();
}

int TChgViewDlg::runAddNew(const std::string& previousWDFile, std::int16_t previousCityNo) {
  AddNew = true;
  previousWDFile_ = previousWDFile;
  previousCityNo_ = previousCityNo;
  return run();
}

int TChgViewDlg::run() {
  FormActivate();
  if (!edit_->openError().empty()) {
    // Without the record count a new location has no place in the file: nothing to edit.
    MsgBox(fromUtf8(edit_->openError()), 0, true);
    edit_->cancel();
    edit_.reset();
    return Rejected;
  }
  return exec();
}

void TChgViewDlg::FormActivate() {
  setShiftDown(false);
  if (AddNew)
    edit_.emplace(state_, previousWDFile_, previousCityNo_);
  else
    edit_.emplace(state_);
  // Add-new mode says so: the shown data joins the file only by Archive.
  setWindowTitle(AddNew ? fromUtf8(edit_->addNewTitle()) : tr("Change or View Weather Data"));
  notice_->setText(fromUtf8(edit_->addNewNotice()));
  notice_->setVisible(AddNew);
  name_->setText(fromUtf8(edit_->nameText()));
  latitude_->setText(fromUtf8(edit_->latitudeFieldText()));
  QStringList headings;
  for (int c = 1; c <= weather::kWeatherColumns; ++c) {
    QString heading = fromUtf8(weather::weatherHeading(c));
    const std::string unit = edit_->unitLabel(c);
    if (!unit.empty()) heading += QLatin1Char('\n') + headingUnit(unit);
    headings << heading;
  }
  grid_->setHorizontalHeaderLabels(headings);
  refreshGrid();
  grid_->setCurrentCell(0, 0);
  grid_->setFocus();
  updateButtons();
}

void TChgViewDlg::refreshGrid() {
  if (!edit_) return;
  for (int row = 0; row < weather::kWeatherRows; ++row)
    for (int column = 0; column < weather::kWeatherColumns; ++column)
      grid_->item(row, column)->setText(fromUtf8(edit_->cell(column + 1, row + 1).text));
}

void TChgViewDlg::cellTextEdited(int row, int column, const QString& text) {
  if (edit_) edit_->editCell(row + 1, column + 1, text.toStdString());
}

void TChgViewDlg::cellEditEnded(int row, int column, const QString& text) {
  if (!edit_) return;
  const std::string refusal = edit_->endCellEdit(row + 1, column + 1, text.toStdString());
  refreshGrid();
  if (refusal.empty()) return;
  // Shown once the editor has closed: a message box that takes the focus from an editor still
  // closing would end its editing a second time. A click on OK or Archive that closed the
  // editor shows it instead of going on.
  refusal_ = {fromUtf8(refusal), row, column};
  QMetaObject::invokeMethod(
      this, [this] { showCellRefusal(); }, Qt::QueuedConnection);
}

void TChgViewDlg::cellEditAbandoned(int row, int column) {
  if (!edit_) return;
  edit_->cancelCellEdit(row + 1, column + 1);
  refreshGrid();
}

bool TChgViewDlg::showCellRefusal() {
  if (refusal_.message.isEmpty()) return false;
  const CellRefusal refusal = std::exchange(refusal_, {});
  MsgBox(refusal.message, 0, true);
  grid_->setCurrentCell(refusal.row, refusal.column);
  grid_->setFocus();
  return true;
}

weather::CellRange TChgViewDlg::selectedRange() const {
  const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
  if (ranges.isEmpty()) {
    const int row = std::max(grid_->currentRow(), 0) + 1;
    const int column = std::max(grid_->currentColumn(), 0) + 1;
    return {column, row, column, row};
  }
  const QTableWidgetSelectionRange& r = ranges.front();
  return {r.leftColumn() + 1, r.topRow() + 1, r.rightColumn() + 1, r.bottomRow() + 1};
}

void TChgViewDlg::updateButtons() {
  const weather::CellRange r = selectedRange();
  copy_->setEnabled(r.left != r.right || r.top != r.bottom);
  paste_->setEnabled(clipboardHasText());
}

void TChgViewDlg::setShiftDown(bool down) {
  shiftDown_ = down;
  // While Shift is held a click extends the range instead of starting an edit.
  grid_->setEditTriggers(down ? QAbstractItemView::NoEditTriggers
                              : QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
}

bool TChgViewDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Shift) {
      setShiftDown(event->type() == QEvent::KeyPress);
    } else if (event->type() == QEvent::KeyPress && (key->modifiers() & Qt::ControlModifier)) {
      switch (key->key()) {
        case Qt::Key_C:
          if (copy_->isEnabled()) CopyBtnClick();
          return true;
        case Qt::Key_V:
          if (paste_->isEnabled()) PasteBtnClick();
          return true;
        case Qt::Key_A:
          grid_->clearSelection();
          grid_->setRangeSelected(QTableWidgetSelectionRange(0, 0, weather::kWeatherRows - 1,
                                                             weather::kWeatherColumns - 1),
                                  true);
          return true;
        default:
          break;
      }
    }
  } else if (watched == grid_ && event->type() == QEvent::FocusOut) {
    setShiftDown(false);
  }
  return QDialog::eventFilter(watched, event);
}

void TChgViewDlg::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* focus = QApplication::focusWidget();
  if (enter && focus != nullptr && (focus == grid_ || grid_->isAncestorOf(focus))) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TChgViewDlg::CopyBtnClick() {
  if (!edit_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const weather::CellRange r = selectedRange();
  QGuiApplication::clipboard()->setText(
      fromUtf8(weather::weatherCopyText(state_.CurrentDataRec, r)));
  grid_->setCurrentCell(r.top - 1, std::min(r.left, weather::kWeatherColumns) - 1,
                        QItemSelectionModel::ClearAndSelect);
  updateButtons();
  QApplication::restoreOverrideCursor();
}

void TChgViewDlg::PasteBtnClick() {
  if (!edit_) return;
  if (!clipboardHasText()) {
    grid_->setFocus();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  const weather::WeatherPaste result = edit_->paste(text, std::max(grid_->currentRow(), 0) + 1,
                                                    std::max(grid_->currentColumn(), 0) + 1);
  refreshGrid();
  grid_->setFocus();
  QApplication::restoreOverrideCursor();
  if (result.badRow) MsgBox(fromUtf8(result.message()), 0, true);
}

void TChgViewDlg::OKBtnClick() {
  if (!edit_) return;
  if (edit_->addNew()) {
    // Nothing was added to the file: leaving puts the previous location back.
    if (MsgBox(fromUtf8(edit_->leaveAddNewQuestion()), 2, false) != 1) return;
    reject();
    return;
  }
  if (refuseImpossibleWeather()) return;
  if (!edit_->accept(name_->text().toStdString(), latitude_->text().toStdString())) {
    MsgBox(tr("The latitude must be a number of degrees (north positive, south negative)."), 0,
           true);
    latitude_->setFocus();
    latitude_->selectAll();
    return;
  }
  edit_.reset();
  emit locationChanged();
  accept();
}

bool TChgViewDlg::refuseImpossibleWeather() {
  if (showCellRefusal()) return true;
  const std::string problem =
      edit_->rangeProblem(name_->text().toStdString(), latitude_->text().toStdString());
  if (problem.empty()) return false;
  MsgBox(fromUtf8(problem), 0, true);
  return true;
}

void TChgViewDlg::ArchiveBtnClick() {
  if (!edit_) return;
  if (refuseImpossibleWeather()) return;
  if (MsgBox(fromUtf8(edit_->archiveQuestion()), 2, false) != 1) return;
  const auto result = edit_->archive(name_->text().toStdString(), latitude_->text().toStdString());
  if (result.latitudeRefused) {
    MsgBox(tr("The latitude is not a number of degrees: the archived location keeps its "
              "latitude."),
           1, true);
  }
  if (!result.written) {
    refreshGrid();
    MsgBox(fromUtf8(result.error), 0, true);
    return;
  }
  edit_.reset();
  emit locationChanged();
  accept();
}

void TChgViewDlg::CancelBtnClick() {
  reject();
}

void TChgViewDlg::reject() {
  refusal_ = {};
  if (edit_) {
    edit_->cancel();
    edit_.reset();
  }
  QDialog::reject();
}

}  // namespace pvo::gui
