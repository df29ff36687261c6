/*
 * Previews a measured load series with chosen reader options before the load editor stores it.
 * Each reading runs load::importLoadSeriesFile on `worker_` with a copy of the options, reporting
 * through a ReadJob that the thread fills and the GUI thread reads. A 50 ms timer copies the job's
 * percent into the progress bar, and once `done` is set it joins the thread, moves the result into
 * `measured_`, checks the spread with input::loadSpreadRefusal and fills the table. Only one
 * thread runs at a time: an option change during a reading cancels it and sets readAgain_, and the
 * poll starts the new reading when the old one ends.
 */
#include "gui/input/load_import_dialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <exception>

#include "core/input/load_editor.h"
#include "core/input/load_into_design.h"
#include "core/model/format.h"
#include "gui/widgets/file_dialog.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

namespace {

// Table columns 0..11; the measured arrays are indexed by month number 1..12.
constexpr const char* kMonthCaptions[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Rows of the profile table below the 24 hours.
constexpr int kDaysUsedRow = 24;
// The 24 hours take rows 0..23, so these three follow them and kTableRows is 27.
constexpr int kDaysLeftOutRow = 25;
constexpr int kSpreadRow = 26;
constexpr int kTableRows = 27;

QString qs(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

/// One reading of the file: what the thread gives back. The thread writes `got`, `refusal` and
/// `cancelled` before it sets `done`; the window reads them after.
struct TLoadImportDlg::ReadJob {
  // The reader polls `cancel` through progress.cancel; the progress callback writes `percent`;
  // `done` is written last and read by the poll timer.
  std::atomic<bool> cancel{false};
  std::atomic<int> percent{0};
  std::atomic<bool> done{false};
  std::optional<load::MeasuredLoad> got;
  std::string refusal;
  bool cancelled = false;
};

TLoadImportDlg::TLoadImportDlg(const model::ProgramState& state, const QString& path,
                               QWidget* parent)
    : QDialog(parent), state_(state), path_(path) {
  setWindowTitle(tr("Import Measured Load"));
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  // Only the file name is shown; the full path is in the tooltip.
  auto* file = new QLabel(tr("File: %1").arg(QFileInfo(path).fileName()), this);
  file->setToolTip(path);
  file->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* optionsBox = new QGroupBox(tr("Options"), this);
  units_ = new QComboBox(optionsBox);
  // The order must match kUnits in options(): 0 FromFile, 1 KW, 2 KWh.
  units_->addItems({tr("From the file"), tr("kW"), tr("kWh")});
  stamps_ = new QComboBox(optionsBox);
  // Index 1 maps to StampMark::End, any other to Start.
  stamps_->addItems({tr("Start"), tr("End")});
  zone_ = new QLineEdit(optionsBox);
  zone_->setPlaceholderText(tr("none"));
  zone_->setToolTip(
      tr("Time zone of stamps without an offset, a name of the time zone database such as "
         "America/Denver; empty: the stamps are local standard time"));
  zone_->setMinimumWidth(scaled(150));
  // The filter catches Return and Enter in this field; see eventFilter.
  zone_->installEventFilter(this);
  auto* unitsLabel = new QLabel(tr("&Units:"), optionsBox);
  unitsLabel->setBuddy(units_);
  auto* stampsLabel = new QLabel(tr("Time &stamps mark the"), optionsBox);
  stampsLabel->setBuddy(stamps_);
  auto* zoneLabel = new QLabel(tr("Time &zone:"), optionsBox);
  zoneLabel->setBuddy(zone_);
  auto* options = new QHBoxLayout(optionsBox);
  options->addWidget(unitsLabel);
  options->addWidget(units_);
  options->addSpacing(scaled(16));
  options->addWidget(stampsLabel);
  options->addWidget(stamps_);
  options->addWidget(new QLabel(tr("of the interval"), optionsBox));
  options->addSpacing(scaled(16));
  options->addWidget(zoneLabel);
  options->addWidget(zone_, 1);

  message_ = new QLabel(this);
  message_->setWordWrap(true);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPalette red = message_->palette();
  red.setColor(QPalette::WindowText, Qt::darkRed);
  message_->setPalette(red);
  // A line kept for the reason, so that the window does not jump when one comes or goes.
  message_->setMinimumHeight(QFontMetrics(font()).height());
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setFormat(tr("Reading the series: %p %"));
  progress_->setTextVisible(true);
  progress_->hide();
  auto* status = new QHBoxLayout;
  status->addWidget(message_, 1);
  status->addWidget(progress_, 1);
  poll_ = new QTimer(this);
  // The thread never touches widgets; the timer moves its progress into the bar on the GUI thread.
  poll_->setInterval(50);
  connect(poll_, &QTimer::timeout, this, &TLoadImportDlg::pollReading);

  // Every cell gets an item here, so showMeasured can call item(r, c)->setText without null
  // checks.
  table_ = new QTableWidget(kTableRows, 12, this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setFocusPolicy(Qt::NoFocus);
  QStringList months, rows;
  for (const char* month : kMonthCaptions) months << tr(month);
  for (int hour = 1; hour <= 24; ++hour) rows << QStringLiteral("%1 - %2").arg(hour - 1).arg(hour);
  rows << tr("days used") << tr("days left out") << tr("σ [%]");
  table_->setHorizontalHeaderLabels(months);
  table_->setVerticalHeaderLabels(rows);
  table_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + scaled(4));
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setDefaultSectionSize(
      QFontMetrics(font()).horizontalAdvance(QStringLiteral("000000")) + scaled(8));
  for (int r = 0; r < kTableRows; ++r) {
    for (int c = 0; c < 12; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(r, c, item);
    }
  }
  // The whole table in view: every month and hour without scrolling.
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With the scroll bars off, the size is the headers plus 12 columns and 27 rows plus both
  // frames, so every cell shows.
  table_->setFixedSize(
      table_->verticalHeader()->sizeHint().width() +
          12 * table_->horizontalHeader()->defaultSectionSize() + 2 * table_->frameWidth(),
      table_->horizontalHeader()->sizeHint().height() +
          kTableRows * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth());

  auto* profiles = new QLabel(tr("Average day of each month, load [W], local standard time"), this);
  spread_ = new QLabel(this);
  QFont bold = font();
  bold.setBold(true);
  spread_->setFont(bold);
  coverage_ = new QPlainTextEdit(this);
  coverage_->setReadOnly(true);
  coverage_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  coverage_->setMinimumWidth(scaled(320));

  auto* right = new QVBoxLayout;
  right->addWidget(spread_);
  right->addSpacing(scaled(6));
  right->addWidget(new QLabel(tr("What the series covers (local standard time):"), this));
  right->addWidget(coverage_, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(profiles);
  left->addWidget(table_);

  auto* results = new QHBoxLayout;
  results->addLayout(left);
  results->addSpacing(scaled(10));
  results->addLayout(right, 1);

  ok_ = new QPushButton(tr("OK"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // A zone typed but not yet read (a keyboard shortcut skipped its field's end of editing):
    // the user first sees what it gives.
    if (zone_->text().trimmed().toStdString() != readZone_) {
      reread();
      return;
    }
    // OK is disabled while reading and when the series or its spread was refused, so the default
    // button does nothing then.
    if (ok_->isEnabled()) accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(file);
  layout->addWidget(optionsBox);
  layout->addLayout(status);
  layout->addLayout(results, 1);
  layout->addSpacing(scaled(6));
  layout->addLayout(buttons);

  // Connected after the items are added, so filling the combos starts no reading.
  connect(units_, &QComboBox::currentIndexChanged, this, &TLoadImportDlg::reread);
  connect(stamps_, &QComboBox::currentIndexChanged, this, &TLoadImportDlg::reread);
  // Fires when the field loses the focus; Return never reaches it because eventFilter consumes it.
  connect(zone_, &QLineEdit::editingFinished, this, &TLoadImportDlg::zoneEdited);

  // The first reading starts before exec(), so the dialog opens with the progress bar running.
  reread();
}

TLoadImportDlg::~TLoadImportDlg() {
  // The thread holds a raw pointer into job_, so it is joined here, before the members it points
  // into are destroyed.
  if (job_) job_->cancel = true;
  if (worker_.joinable()) worker_.join();
}

void TLoadImportDlg::reject() {
  // Does not wait for the thread: the poll timer keeps running and collects the job, or the
  // destructor joins it.
  if (job_) job_->cancel = true;
  QDialog::reject();
}

load::ImportOptions TLoadImportDlg::options() const {
  load::ImportOptions o;
  constexpr load::ValueUnit kUnits[] = {load::ValueUnit::FromFile, load::ValueUnit::KW,
                                        load::ValueUnit::KWh};
  // An index of -1 (no current item) maps to FromFile.
  o.units = kUnits[std::max(0, units_->currentIndex())];
  o.stamps = stamps_->currentIndex() == 1 ? load::StampMark::End : load::StampMark::Start;
  o.zone = zone_->text().trimmed().toStdString();
  return o;
}

QString TLoadImportDlg::message() const {
  return message_->text();
}

void TLoadImportDlg::reread() {
  if (job_) {  // the reading under way is for other options
    job_->cancel = true;
    // The new reading starts in pollReading once the old thread ends; several changes during one
    // reading give a single reread, which uses the options as they are then.
    readAgain_ = true;
    return;
  }
  startReading();
}

void TLoadImportDlg::startReading() {
  const load::ImportOptions o = options();
  // Recorded when the reading starts, so a zone already being read does not start another reading.
  readZone_ = o.zone;
  job_ = std::make_unique<ReadJob>();
  // Captures the job pointer, the file path and the options by value; nothing in the thread
  // touches a widget.
  worker_ = std::thread([job = job_.get(), file = nativePath(path_), o] {
    load::ReadProgress progress;
    progress.report = [job](int percent) { job->percent = percent; };
    progress.cancel = &job->cancel;
    try {
      job->got = load::importLoadSeriesFile(file, o, &progress);
    } catch (const load::ReadCancelled&) {
      job->cancelled = true;
    } catch (const std::exception& e) {
      // The reader's one line: the file, the line and the cause.
      job->refusal = e.what();
    }
    // Set after every result field, so a reader that sees done also sees them.
    job->done = true;
  });
  message_->clear();
  message_->hide();
  progress_->setValue(0);
  progress_->show();
  // Disabled until a result arrives.
  ok_->setEnabled(false);
  poll_->start();
}

void TLoadImportDlg::pollReading() {
  // A timer tick after the job was collected does nothing.
  if (!job_) return;
  progress_->setValue(job_->percent);
  if (!job_->done) return;
  poll_->stop();
  // Returns soon, since the thread's last step was setting done.
  worker_.join();
  // Moved out, so reading() is false from here on; the job is freed at the end of this scope.
  const std::unique_ptr<ReadJob> job = std::move(job_);
  progress_->hide();
  message_->show();
  // The finished result is for old options and is dropped; the table keeps the previous result
  // until the new reading ends.
  if (readAgain_) {
    readAgain_ = false;
    startReading();
    return;
  }
  // Cancelled without a pending reread only through reject or the destructor.
  if (job->cancelled) return;  // the dialog is closing
  // After a refused reading `got` is empty, so measured_ becomes empty and the table is cleared.
  measured_ = std::move(job->got);
  std::string refusal = job->refusal;
  // A series was read, so the reader gave no refusal; the design's verdict on its spread replaces
  // it ("" when the spread can be taken).
  if (measured_) refusal = input::loadSpreadRefusal(state_, measured_->sigmaPercent);
  message_->setText(qs(refusal));
  // Example: a series whose spread the design refuses is shown in the table, but OK stays
  // disabled.
  ok_->setEnabled(measured_.has_value() && refusal.empty());
  showMeasured();
}

void TLoadImportDlg::showMeasured() {
  // Clears every cell and shows "-" for the spread.
  if (!measured_) {
    for (int r = 0; r < kTableRows; ++r)
      for (int c = 0; c < 12; ++c) table_->item(r, c)->setText(QString());
    spread_->setText(tr("% standard deviation of load: -"));
    coverage_->clear();
    return;
  }
  const load::MeasuredLoad& m = *measured_;
  for (int month = 1; month <= 12; ++month) {
    // The measured arrays are indexed by month number; table columns by month - 1.
    const auto mo = static_cast<std::size_t>(month);
    // Each month's hours with one number of decimals, so that the column reads at a glance.
    const auto texts = input::loadColumnTexts(m.table, month);
    for (int hour = 1; hour <= 24; ++hour)
      table_->item(hour - 1, month - 1)->setText(qs(texts[static_cast<std::size_t>(hour - 1)]));
    table_->item(kDaysUsedRow, month - 1)->setText(QString::number(m.coverage.daysUsed[mo]));
    table_->item(kDaysLeftOutRow, month - 1)->setText(QString::number(m.coverage.daysLeftOut[mo]));
    table_->item(kSpreadRow, month - 1)
        ->setText(qs(model::FormatNum(input::kLoadSpreadForm, m.monthlySigmaPercent[mo])));
  }
  spread_->setText(tr("% standard deviation of load: %1 %")
                       .arg(qs(model::FormatNum(input::kLoadSpreadForm, m.sigmaPercent))));
  QStringList lines;
  for (const std::string& line : input::coverageSummary(m)) lines << qs(line);
  coverage_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TLoadImportDlg::zoneEdited() {
  // A Return or focus change that leaves the zone as already read starts no new reading.
  if (zone_->text().trimmed().toStdString() != readZone_) reread();
}

bool TLoadImportDlg::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the zone's field reads the series with the zone instead of pressing OK: the user
  // sees what the zone gives before taking it.
  if (watched == zone_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Return is the main keyboard's key, Key_Enter the keypad's.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      zoneEdited();
      // Consuming the key keeps it from pressing the default OK button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pvo::gui
