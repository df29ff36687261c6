#include "gui/plot/mod_plot_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include "core/model/bytes.h"
#include "gui/plot/plot_list_items.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {
namespace {

// A refused entry is reported in a "Parameter Input Error" box.
constexpr int kRefusalKind = 4;

using plot::kX;
using plot::kY;

QString shown(const std::string& stored) {
  return QString::fromStdString(stored);
}

}  // namespace

TModPlot::AxisControls TModPlot::makeAxis(const QString& title) {
  AxisControls c;
  c.Group = new QGroupBox(title, this);
  c.Style = new QComboBox(c.Group);
  c.Style->addItems({QStringLiteral("E"), QStringLiteral("F")});
  c.Digits = new QComboBox(c.Group);
  for (int d = 0; d < plot::kDigitChoiceCount; ++d) c.Digits->addItem(QString::number(d));
  c.MinV = new QLineEdit(c.Group);
  c.MaxV = new QLineEdit(c.Group);
  c.IntervalV = new QLineEdit(c.Group);
  c.Linear = new QRadioButton(tr("Linear"), c.Group);
  c.Log = new QRadioButton(tr("Log"), c.Group);
  c.Linear->setChecked(true);
  c.Gridlines = new QCheckBox(tr("Gridlines"), c.Group);
  c.Size = new QLineEdit(c.Group);
  c.Size->setFixedWidth(scaled(40));
  for (QLineEdit* e : {c.MinV, c.MaxV, c.IntervalV}) e->setMinimumWidth(scaled(110));

  auto* formatLabel = new QLabel(tr("Format"), c.Group);
  formatLabel->setBuddy(c.Style);
  auto* minLabel = new QLabel(tr("Minimum"), c.Group);
  minLabel->setBuddy(c.MinV);
  auto* maxLabel = new QLabel(tr("Maximum"), c.Group);
  maxLabel->setBuddy(c.MaxV);
  c.IntervalLabel = new QLabel(tr("Interval"), c.Group);
  c.IntervalLabel->setBuddy(c.IntervalV);
  auto* sizeLabel = new QLabel(tr("Axis scale font size"), c.Group);
  sizeLabel->setBuddy(c.Size);

  auto* grid = new QGridLayout(c.Group);
  auto* format = new QHBoxLayout;
  format->addWidget(c.Style);
  format->addWidget(c.Digits);
  format->addStretch(1);
  grid->addWidget(formatLabel, 0, 0);
  grid->addLayout(format, 0, 1);
  grid->addWidget(minLabel, 1, 0);
  grid->addWidget(c.MinV, 1, 1);
  grid->addWidget(maxLabel, 2, 0);
  grid->addWidget(c.MaxV, 2, 1);
  grid->addWidget(c.IntervalLabel, 3, 0);
  grid->addWidget(c.IntervalV, 3, 1);
  auto* scale = new QHBoxLayout;
  scale->addWidget(c.Linear);
  scale->addWidget(c.Log);
  scale->addStretch(1);
  scale->addWidget(c.Gridlines);
  grid->addLayout(scale, 4, 0, 1, 2);
  auto* size = new QHBoxLayout;
  size->addWidget(sizeLabel);
  size->addWidget(c.Size);
  size->addStretch(1);
  grid->addLayout(size, 5, 0, 1, 2);
  // The interval row keeps its height while hidden, so the group does not jump.
  QSizePolicy keep = c.IntervalV->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  c.IntervalV->setSizePolicy(keep);
  QSizePolicy keepLabel = c.IntervalLabel->sizePolicy();
  keepLabel.setRetainSizeWhenHidden(true);
  c.IntervalLabel->setSizePolicy(keepLabel);
  return c;
}

TModPlot::TModPlot(QWidget* parent) : QDialog(parent) {
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Modify Plot"));

  PlotLineBox = new QComboBox(this);
  PlotLineBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  PlotLineBox->setMinimumContentsLength(40);
  axes_[kX] = makeAxis(tr("X-Axis"));
  axes_[kY] = makeAxis(tr("Y-Axis"));

  LineBox = new PlotListCombo(PlotListKind::Line, plot::kLineChoiceCount, this);
  SymbolBox = new PlotListCombo(PlotListKind::Symbol, plot::kSymbolChoiceCount, this);
  ColorBox = new PlotListCombo(PlotListKind::Color, plot::kColorCount, this);
  for (QComboBox* box : {static_cast<QComboBox*>(LineBox), static_cast<QComboBox*>(SymbolBox),
                         static_cast<QComboBox*>(ColorBox)})
    box->setMinimumWidth(scaled(90));
  SmoothingBox = new QCheckBox(tr("Smoothing"), this);

  OKBtn = new QPushButton(tr("OK"), this);
  HelpBtn = new QPushButton(tr("Delete"), this);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  OKBtn->setDefault(true);

  connect(PlotLineBox, &QComboBox::activated, this, &TModPlot::PlotLineBoxClick);
  connect(axes_[kX].Style, &QComboBox::activated, this, &TModPlot::XDigitsChange);
  connect(axes_[kX].Digits, &QComboBox::activated, this, &TModPlot::XDigitsChange);
  connect(axes_[kY].Style, &QComboBox::activated, this, &TModPlot::YDigitsChange);
  connect(axes_[kY].Digits, &QComboBox::activated, this, &TModPlot::YDigitsChange);
  for (std::size_t a : {kX, kY}) {
    connect(axes_[a].Linear, &QRadioButton::clicked, this, [this, a] { scaleClicked(a, false); });
    connect(axes_[a].Log, &QRadioButton::clicked, this, [this, a] { scaleClicked(a, true); });
  }
  connect(OKBtn, &QPushButton::clicked, this, &TModPlot::OKBtnClick);
  connect(HelpBtn, &QPushButton::clicked, this, &TModPlot::DeleteClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TModPlot::CancelBtnClick);

  auto* groups = new QHBoxLayout;
  groups->addWidget(axes_[kX].Group);
  groups->addWidget(axes_[kY].Group);

  auto* curve = new QGridLayout;
  auto addList = [&](const QString& caption, QWidget* box, int column) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(box);
    curve->addWidget(label, 0, column);
    curve->addWidget(box, 1, column);
  };
  addList(tr("Line"), LineBox, 0);
  addList(tr("Symbol"), SymbolBox, 1);
  addList(tr("Color"), ColorBox, 2);
  curve->addWidget(SmoothingBox, 1, 3);
  curve->setColumnStretch(4, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(HelpBtn);
  buttons->addWidget(CancelBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PlotLineBox);
  layout->addLayout(groups);
  layout->addLayout(curve);
  layout->addSpacing(scaled(6));
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TModPlot::~TModPlot() = default;

void TModPlot::FormActivate(plot::TPlotWInfo& plot) {
  outcome_ = ModPlotResult::Cancelled;
  edit_ = std::make_unique<plot::ModPlotEdit>(plot);
  PlotLineBox->clear();
  for (const std::string& line : edit_->curveLines())
    PlotLineBox->addItem(QString::fromStdString(model::windows1252ToUtf8(line)));
  showFields();
}

QLineEdit* TModPlot::fieldOf(plot::EditField field) const {
  switch (field) {
    case plot::EditField::SizeX:
      return axes_[kX].Size;
    case plot::EditField::SizeY:
      return axes_[kY].Size;
    case plot::EditField::MinX:
      return axes_[kX].MinV;
    case plot::EditField::MaxX:
      return axes_[kX].MaxV;
    case plot::EditField::MinY:
      return axes_[kY].MinV;
    case plot::EditField::MaxY:
      return axes_[kY].MaxV;
    case plot::EditField::TextSize:
      break;
  }
  return nullptr;
}

void TModPlot::gatherFields() {
  plot::ModPlotFields& f = edit_->fields();
  for (std::size_t a : {kX, kY}) {
    const AxisControls& c = axes_[a];
    plot::AxisFields& af = f.Axis[a];
    af.StyleIndex = c.Style->currentIndex();
    af.DigitIndex = c.Digits->currentIndex();
    af.Minimum = c.MinV->text().toStdString();
    af.Maximum = c.MaxV->text().toStdString();
    af.Interval = c.IntervalV->text().toStdString();
    af.Log = c.Log->isChecked();
    af.Gridlines = c.Gridlines->isChecked();
    af.Size = c.Size->text().toStdString();
  }
  f.LineIndex = LineBox->currentIndex();
  f.SymbolIndex = SymbolBox->currentIndex();
  f.ColorIndex = ColorBox->currentIndex();
  f.Smoothing = SmoothingBox->isChecked();
}

void TModPlot::showFields() {
  const plot::ModPlotFields& f = edit_->fields();
  for (std::size_t a : {kX, kY}) {
    const AxisControls& c = axes_[a];
    const plot::AxisFields& af = f.Axis[a];
    c.Style->setCurrentIndex(af.StyleIndex);
    c.Digits->setCurrentIndex(af.DigitIndex);
    c.MinV->setText(shown(af.Minimum));
    c.MaxV->setText(shown(af.Maximum));
    c.IntervalV->setText(shown(af.Interval));
    c.IntervalLabel->setVisible(af.IntervalShown);
    c.IntervalV->setVisible(af.IntervalShown);
    c.Linear->setChecked(!af.Log);
    c.Log->setChecked(af.Log);
    c.Gridlines->setChecked(af.Gridlines);
    c.Size->setText(shown(af.Size));
  }
  LineBox->setCurrentIndex(f.LineIndex);
  SymbolBox->setCurrentIndex(f.SymbolIndex);
  ColorBox->setCurrentIndex(f.ColorIndex);
  SmoothingBox->setChecked(f.Smoothing);
  PlotLineBox->setCurrentIndex(edit_->plotNo() - 1);
}

void TModPlot::PlotLineBoxClick(int index) {
  if (!edit_) return;
  gatherFields();
  edit_->selectCurve(index + 1);
  showFields();
}

void TModPlot::XDigitsChange() {
  if (!edit_) return;
  gatherFields();
  edit_->formatChanged(kX);
  showFields();
}

void TModPlot::YDigitsChange() {
  if (!edit_) return;
  gatherFields();
  edit_->formatChanged(kY);
  showFields();
}

void TModPlot::scaleClicked(std::size_t a, bool log) {
  if (!edit_) return;
  gatherFields();
  edit_->scaleChanged(a, log);
  showFields();
}

void TModPlot::OKBtnClick() {
  if (!edit_) return;
  gatherFields();
  if (const auto refusal = edit_->accept()) {
    // The message says what the field accepts; then the refused field takes the focus with
    // its text selected, and the dialog stays open.
    MsgBox(QString::fromStdString(plot::RefusalMessage(*refusal)), kRefusalKind, true);
    if (QLineEdit* box = fieldOf(refusal->Field)) {
      box->setFocus();
      box->selectAll();
    }
    return;
  }
  // What was drawn otherwise than typed is said now, not found out the next time.
  QStringList corrections;
  for (const std::string& c : edit_->corrections()) corrections << QString::fromStdString(c);
  if (!corrections.isEmpty()) MsgBox(corrections.join(QLatin1Char(' ')), 0, false);
  outcome_ = edit_->changed() ? ModPlotResult::Changed : ModPlotResult::Unchanged;
  edit_.reset();
  accept();
}

void TModPlot::CancelBtnClick() {
  reject();
}

void TModPlot::reject() {
  if (edit_) edit_->cancel();
  edit_.reset();
  outcome_ = ModPlotResult::Cancelled;
  QDialog::reject();
}

void TModPlot::DeleteClick() {
  if (!edit_) return;
  const plot::CurveDeletion deletion = edit_->deleteSelected();
  edit_.reset();
  outcome_ = deletion == plot::CurveDeletion::DisposePlot ? ModPlotResult::PlotDisposed
                                                          : ModPlotResult::Changed;
  accept();
}

ModPlotResult ShowModPlot(QWidget* parent, plot::TPlotWInfo& plot) {
  TModPlot dialog(parent);
  dialog.FormActivate(plot);
  dialog.exec();
  return dialog.outcome();
}

}  // namespace pvo::gui
