#include "gui/study/parametric_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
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
}

TParametricDlg::TParametricDlg(model::ProgramState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Plot"));

  ListBox1 = new QListWidget(this);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setMinimumSize(scaled(260), scaled(200));
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });

  Edit1 = new QLineEdit(this);
  Edit2 = new QLineEdit(this);
  Edit1->setFixedWidth(scaled(100));
  Edit2->setFixedWidth(scaled(100));
  auto* lowLabel = new QLabel(tr("Low value:"), this);
  auto* highLabel = new QLabel(tr("High value:"), this);
  lowLabel->setBuddy(Edit1);
  highLabel->setBuddy(Edit2);
  auto* values = new QGridLayout;
  values->addWidget(lowLabel, 0, 0);
  values->addWidget(Edit1, 0, 1);
  values->addWidget(highLabel, 1, 0);
  values->addWidget(Edit2, 1, 1);

  AnnualGroup = new QGroupBox(tr("Annual"), this);
  SFCB = new QRadioButton(tr("Solar Fraction"), AnnualGroup);
  EffCB = new QRadioButton(tr("Efficiency"), AnnualGroup);
  SellCB = new QRadioButton(tr("Electricity Sold"), AnnualGroup);
  BuyCB = new QRadioButton(tr("Electricity Bought"), AnnualGroup);
  LCFCB = new QRadioButton(tr("Life Cycle Savings"), AnnualGroup);
  SFCB->setChecked(true);
  auto* annual = new QVBoxLayout(AnnualGroup);
  for (QRadioButton* b : {SFCB, EffCB, SellCB, BuyCB, LCFCB}) annual->addWidget(b);

  SymbolsCB = new QCheckBox(tr("Symbols"), this);
  GridLinesCB = new QCheckBox(tr("GridLines"), this);
  SplineCB = new QCheckBox(tr("Spline fit"), this);
  SymbolsCB->setChecked(true);
  GridLinesCB->setChecked(true);

  OKBtn = new QPushButton(tr("OK"), this);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &TParametricDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* right = new QVBoxLayout;
  right->addLayout(values);
  right->addWidget(AnnualGroup);
  right->addWidget(SymbolsCB);
  right->addWidget(GridLinesCB);
  right->addWidget(SplineCB);
  right->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  right->addLayout(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(ListBox1, 1);
  layout->addSpacing(scaled(8));
  layout->addLayout(right);
}

std::optional<plot::PlotInfoRec> TParametricDlg::run(input::InputWindow& window,
                                                     const QString& design) {
  design_ = design;
  FormActivate(window);
  curve_.reset();
  exec();
  window_ = nullptr;
  return std::exchange(curve_, std::nullopt);
}

void TParametricDlg::FormActivate(input::InputWindow& window) {
  window_ = &window;
  curve_.reset();
  refusal_.clear();
  const QSignalBlocker block(ListBox1);
  ListBox1->clear();
  Edit1->clear();
  Edit2->clear();
  for (int r = 2; r <= window.rowCount(); ++r) {
    auto* item = new QListWidgetItem(QString::fromStdString(window.row(r).Label), ListBox1);
    item->setData(kRowRole, r);
  }
  if (ListBox1->count() > 0) {
    ListBox1->setCurrentRow(0);
    ListBox1Click();
  }
  ListBox1->setFocus();
}

int TParametricDlg::selectedRow() const {
  const QListWidgetItem* item = ListBox1->currentItem();
  return item != nullptr ? item->data(kRowRole).toInt() : 0;
}

void TParametricDlg::ListBox1Click() {
  const int r = selectedRow();
  if (window_ == nullptr || r < 2 || r > window_->rowCount()) return;
  const input::InputRow& row = window_->row(r);
  if (const auto kept = memory_.find(memoryKey(row)); kept != memory_.end()) {
    Edit1->setText(kept->second.first);
    Edit2->setText(kept->second.second);
    return;
  }
  const study::StudyRange proposed = study::ProposedStudyRange(row);
  Edit1->setText(QString::fromStdString(model::FormatNum(row.form, proposed.low)));
  Edit2->setText(QString::fromStdString(model::FormatNum(row.form, proposed.high)));
}

std::pair<QString, int> TParametricDlg::memoryKey(const input::InputRow& row) const {
  return {design_, row.ParamId * 2 + (state_.Units == model::UnitSystemType::SI ? 1 : 0)};
}

void TParametricDlg::beep() {
  ++beeps_;
  QApplication::beep();
}

void TParametricDlg::refuse(QLineEdit* edit) {
  edit->setFocus();
  edit->selectAll();
}

std::optional<double> TParametricDlg::readValue(QLineEdit* edit, const input::InputRow& row) {
  const QString text = edit->text().trimmed();
  const model::ParsedNumber number = model::ParseNumber(text.toStdString());
  if (!number.ok) {
    // The input windows' own words for a field that holds no number.
    beep();
    MsgBox(text.isEmpty() ? tr("This field is empty") : tr("Illegal characters have been entered."),
           0, false);
    refuse(edit);
    return std::nullopt;
  }
  const auto value = static_cast<double>(number.value);
  const std::string message = study::CheckStudyValue(row, value);
  if (!message.empty()) {
    MsgBox(QString::fromStdString(message), 0, true);
    refuse(edit);
    return std::nullopt;
  }
  return value;
}

study::StudyResult TParametricDlg::chosenResult() const {
  if (EffCB->isChecked()) return study::StudyResult::Efficiency;
  if (SellCB->isChecked()) return study::StudyResult::Sold;
  if (BuyCB->isChecked()) return study::StudyResult::Bought;
  if (LCFCB->isChecked()) return study::StudyResult::LifeCycleSavings;
  return study::StudyResult::SolarFraction;
}

void TParametricDlg::OKBtnClick() {
  const int r = selectedRow();
  if (window_ == nullptr || r < 2 || r > window_->rowCount()) {
    beep();
    MsgBox(tr("Choose the parameter to vary in the list."), 0, false);
    ListBox1->setFocus();
    return;
  }
  input::InputRow& row = window_->row(r);
  const std::optional<double> low = readValue(Edit1, row);
  if (!low) return;
  const std::optional<double> high = readValue(Edit2, row);
  if (!high) return;
  if (!(*low < *high)) {
    beep();
    MsgBox(tr("The low value must be less than the high value."), 0, false);
    refuse(Edit2);
    return;
  }
  row.PlotLow = *low;
  row.PlotHigh = *high;
  memory_[memoryKey(row)] = {Edit1->text().trimmed(), Edit2->text().trimmed()};

  study::StudyRequest request;
  request.row = r;
  request.low = *low;
  request.high = *high;
  request.result = chosenResult();
  request.symbols = SymbolsCB->isChecked();
  request.gridLines = GridLinesCB->isChecked();
  request.spline = SplineCB->isChecked();
  try {
    curve_ = study::RunStudy(state_, *window_, request).curve;
  } catch (const InputError& e) {
    // A point the calculation refuses: nothing is plotted; the parameter kept its value.
    refusal_ = e.what();
    MsgBox(QString::fromStdString(refusal_), 0, true);
    return;
  }
  accept();
}

}  // namespace pvo::gui
