#include "gui/study/optimize_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "core/input/input_rows.h"
#include "core/model/errors.h"
#include "core/model/format.h"
#include "core/model/state.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

namespace {

constexpr int kRowRole = Qt::UserRole;

// A row's remembered line: its parameter and the unit system its numbers are written in.
int memoryKey(const model::ProgramState& state, const input::InputRow& row) {
  return row.ParamId * 2 + (state.Units == model::UnitSystemType::SI ? 1 : 0);
}

}  // namespace

TOptimizeDlg::TOptimizeDlg(model::ProgramState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Optimize"));

  RowsGrid = new QTableWidget(0, 3, this);
  RowsGrid->setHorizontalHeaderLabels({tr("Vary (at most 3)"), tr("Low value"), tr("High value")});
  RowsGrid->verticalHeader()->hide();
  RowsGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  RowsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  RowsGrid->setMinimumSize(scaled(460), scaled(240));

  ResultBox = new QComboBox(this);
  for (const study::OptimizeResultInfo& info : study::kOptimizeResults) {
    ResultBox->addItem(tr(std::string(info.caption).c_str()));
  }
  auto* resultLabel = new QLabel(tr("Annual result:"), this);
  resultLabel->setBuddy(ResultBox);
  MaximizeRB = new QRadioButton(tr("Maximize"), this);
  MinimizeRB = new QRadioButton(tr("Minimize"), this);
  MaximizeRB->setChecked(true);

  OKBtn = new QPushButton(tr("OK"), this);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &TOptimizeDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* choice = new QHBoxLayout;
  choice->addWidget(resultLabel);
  choice->addWidget(ResultBox, 1);
  choice->addWidget(MaximizeRB);
  choice->addWidget(MinimizeRB);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RowsGrid, 1);
  layout->addLayout(choice);
  layout->addLayout(buttons);
}

std::optional<OptimizeRun> TOptimizeDlg::run(input::InputWindow& window) {
  FormActivate(window);
  exec();
  remember();
  window_ = nullptr;
  return std::exchange(run_, std::nullopt);
}

void TOptimizeDlg::FormActivate(input::InputWindow& window) {
  window_ = &window;
  run_.reset();
  RowsGrid->setRowCount(0);
  for (int r = 2; r <= window.rowCount(); ++r) {
    const input::InputRow& row = window.row(r);
    const int line = RowsGrid->rowCount();
    RowsGrid->insertRow(line);
    auto* label = new QTableWidgetItem(QString::fromStdString(row.Label).trimmed());
    label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    label->setData(kRowRole, r);
    LineMemory shown;
    if (const auto kept = memory_.find(memoryKey(state_, row)); kept != memory_.end()) {
      shown = kept->second;
    } else {
      const study::OptimizeRange proposed = study::ProposedOptimizeRange(row);
      shown.low = QString::fromStdString(model::FormatNum(row.form, proposed.low));
      shown.high = QString::fromStdString(model::FormatNum(row.form, proposed.high));
    }
    label->setCheckState(shown.ticked ? Qt::Checked : Qt::Unchecked);
    RowsGrid->setItem(line, 0, label);
    RowsGrid->setItem(line, 1, new QTableWidgetItem(shown.low));
    RowsGrid->setItem(line, 2, new QTableWidgetItem(shown.high));
  }
  RowsGrid->setCurrentCell(0, 0);
  RowsGrid->setFocus();
}

void TOptimizeDlg::remember() {
  if (window_ == nullptr) return;
  for (int line = 0; line < RowsGrid->rowCount(); ++line) {
    const int r = RowsGrid->item(line, 0)->data(kRowRole).toInt();
    memory_[memoryKey(state_, window_->row(r))] = {
        RowsGrid->item(line, 0)->checkState() == Qt::Checked, RowsGrid->item(line, 1)->text(),
        RowsGrid->item(line, 2)->text()};
  }
}

int TOptimizeDlg::lineOfRow(int r) const {
  for (int line = 0; line < RowsGrid->rowCount(); ++line) {
    if (RowsGrid->item(line, 0)->data(kRowRole).toInt() == r) return line;
  }
  return -1;
}

void TOptimizeDlg::beep() {
  ++beeps_;
  QApplication::beep();
}

std::optional<double> TOptimizeDlg::readCell(int line, int column) {
  const QTableWidgetItem* item = RowsGrid->item(line, column);
  const model::ParsedNumber number =
      model::ParseNumber(item != nullptr ? item->text().trimmed().toStdString() : "");
  if (!number.ok) {
    beep();
    // The input windows' own words for a field that holds no number.
    const bool empty = item == nullptr || item->text().trimmed().isEmpty();
    MsgBox(empty ? tr("This field is empty") : tr("Illegal characters have been entered."), 0,
           false);
    RowsGrid->setCurrentCell(line, column);
    RowsGrid->setFocus();
    return std::nullopt;
  }
  return static_cast<double>(number.value);
}

void TOptimizeDlg::OKBtnClick() {
  if (window_ == nullptr) return;
  study::OptimizeRequest request;
  request.result = static_cast<study::OptimizeResult>(ResultBox->currentIndex());
  request.maximize = MaximizeRB->isChecked();
  for (int line = 0; line < RowsGrid->rowCount(); ++line) {
    if (RowsGrid->item(line, 0)->checkState() != Qt::Checked) continue;
    const std::optional<double> low = readCell(line, 1);
    if (!low) return;
    const std::optional<double> high = readCell(line, 2);
    if (!high) return;
    request.rows.push_back({RowsGrid->item(line, 0)->data(kRowRole).toInt(), *low, *high});
  }
  if (request.rows.empty()) {
    beep();
    MsgBox(tr("Tick at least one row to vary."), 0, false);
    RowsGrid->setFocus();
    return;
  }
  try {
    study::CheckOptimizeRequest(*window_, request);
  } catch (const InputError& e) {
    MsgBox(QString::fromStdString(e.what()), 0, true);
    return;
  }
  // The rows remember the ranges, as the parametric study's do.
  for (const study::OptimizeRange& r : request.rows) {
    window_->row(r.row).PlotLow = r.low;
    window_->row(r.row).PlotHigh = r.high;
  }
  if (search(request)) accept();
}

bool TOptimizeDlg::search(const study::OptimizeRequest& asked) {
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
  std::atomic<int> evaluations{0};
  study::OptimizeRequest request = asked;
  request.threads = threads_;
  request.cancel = &cancel;
  request.progress = [&evaluations](int n) { evaluations = n; };
  std::optional<study::OptimizeOutcome> outcome;
  std::string refusal;
  std::exception_ptr failure;
  // The dialog is modal, so nothing else changes the state while the worker reads it.
  std::thread worker([&] {
    try {
      outcome = study::RunOptimizer(state_, *window_, request);
    } catch (const InputError& e) {
      refusal = e.what();
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
  });
  QProgressDialog progress(tr("Searching..."), tr("Cancel"), 0, 0, this);
  progress.setWindowTitle(tr("Optimize"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  setEnabled(false);
  while (!finished) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    progress.setLabelText(tr("Searching... %1 calculations").arg(evaluations.load()));
    progress.setValue(0);
    if (progress.wasCanceled()) cancel = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  worker.join();
  progress.reset();
  setEnabled(true);
  if (failure) std::rethrow_exception(failure);
  if (!refusal.empty()) {
    MsgBox(QString::fromStdString(refusal), 0, true);
    return false;
  }
  if (!outcome || outcome->cancelled) return false;
  run_ = OptimizeRun{asked, std::move(*outcome)};
  return true;
}

TOptimizeResultsDlg::TOptimizeResultsDlg(const input::InputWindow& window, const OptimizeRun& run,
                                         QWidget* parent)
    : QDialog(parent) {
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Optimum"));
  Summary = new QLabel(summaryText(window, run), this);
  Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ApplyBtn = new QPushButton(tr("Apply"), this);
  CloseBtn = new QPushButton(tr("Close"), this);
  CloseBtn->setDefault(true);
  connect(ApplyBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ApplyBtn);
  buttons->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Summary);
  layout->addLayout(buttons);
}

QString TOptimizeResultsDlg::summaryText(const input::InputWindow& window, const OptimizeRun& run) {
  return QString::fromStdString(study::OptimizeSummary(window, run.request, run.outcome));
}

}  // namespace pvo::gui
