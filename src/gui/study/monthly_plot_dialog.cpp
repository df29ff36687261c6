/*
 * A modal dialog that builds monthly curves. It chooses a source (TN: 1 for results, 2 for
 * weather), one or more quantities from a multi-selection list, a Y range, an interval, a number
 * format and a scale. run calls FormActivate, which refills the list through SetupYList; each
 * selection change then calls FillFields, which takes a proposed range from study::ProposeRange
 * and shows it in the fields. Changing the format combos re-shows the stored MinV and MaxV in the
 * chosen form. Switching to log scale saves the combos in HoldLastStyle and HoldLastDigits, and
 * switching back restores them. OK sends everything to study::MakeMonthlyCurves and either refuses
 * a field or accepts with the curves that run returns.
 */
#include "gui/study/monthly_plot_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "core/model/state.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

namespace {
// A refused entry is reported in a "Parameter Input Error" box.
constexpr int kRefusalKind = 4;
}  // namespace

TPlotMonthlyDlg::TPlotMonthlyDlg(model::ProgramState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Plot Monthly Information"));

  CalcRB = new QRadioButton(tr("Calculated performance"), this);
  WeatherRB = new QRadioButton(tr("Weather data"), this);
  CalcRB->setChecked(true);
  auto* sourceRow = new QHBoxLayout;
  sourceRow->addWidget(CalcRB);
  sourceRow->addWidget(WeatherRB);
  sourceRow->addStretch(1);
  const auto sourceChosen = [this](int tn) {
    // Clicking the source that is already chosen does nothing, so the list and its selection
    // survive; a new source refills the list.
    if (TN == tn) return;
    TN = tn;
    SetupYList();
  };
  // These are clicked signals, not toggled ones, so the setChecked calls in FormActivate do not
  // refill the list a second time.
  connect(CalcRB, &QRadioButton::clicked, this, [sourceChosen] { sourceChosen(1); });
  connect(WeatherRB, &QRadioButton::clicked, this, [sourceChosen] { sourceChosen(2); });

  YAxisGroup = new QGroupBox(tr("Y-Axis Variable"), this);
  ListBox1 = new QListWidget(YAxisGroup);
  // In multi-selection mode each click toggles one item without Ctrl; every selected item becomes
  // a curve.
  ListBox1->setSelectionMode(QAbstractItemView::MultiSelection);
  ListBox1->setMinimumSize(scaled(150), scaled(120));
  // Mouse events arrive at the viewport, not the list, so that is where eventFilter records the
  // click modifiers.
  ListBox1->viewport()->installEventFilter(this);
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TPlotMonthlyDlg::FillFields);

  MinXV = new QLineEdit(YAxisGroup);
  MaxXV = new QLineEdit(YAxisGroup);
  // ProposeRange receives the interval text as it stands and returns the text to put back in the
  // field.
  IntervalVX = new QLineEdit(QStringLiteral("5"), YAxisGroup);
  for (QLineEdit* e : {MinXV, MaxXV, IntervalVX}) e->setFixedWidth(scaled(100));
  auto* minLabel = new QLabel(tr("Minimum"), YAxisGroup);
  auto* maxLabel = new QLabel(tr("Maximum"), YAxisGroup);
  IntervalX = new QLabel(tr("Interval"), YAxisGroup);
  // On a log axis the interval is hidden; the fields below it stay where they are.
  for (QWidget* w : std::initializer_list<QWidget*>{IntervalX, IntervalVX}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  minLabel->setBuddy(MinXV);
  maxLabel->setBuddy(MaxXV);
  IntervalX->setBuddy(IntervalVX);

  XStyle = new QComboBox(YAxisGroup);
  XStyle->addItems({QStringLiteral("E"), QStringLiteral("F")});
  // chosenForm reads combo index 0 ("E") back as FloatDecimal and any other index as FixedDecimal.
  XStyle->setCurrentIndex(static_cast<int>(Form.Style));
  XDigits = new QComboBox(YAxisGroup);
  // The item index equals the digit count, 0 to 9.
  for (int d = 0; d <= 9; ++d) XDigits->addItem(QString::number(d));
  auto* formatLabel = new QLabel(tr("Format"), YAxisGroup);
  formatLabel->setBuddy(XStyle);
  connect(XStyle, &QComboBox::currentIndexChanged, this, &TPlotMonthlyDlg::formatChanged);
  connect(XDigits, &QComboBox::currentIndexChanged, this, &TPlotMonthlyDlg::formatChanged);

  LinearX = new QRadioButton(tr("Linear"), YAxisGroup);
  LogX = new QRadioButton(tr("Log"), YAxisGroup);
  LinearX->setChecked(true);
  connect(LogX, &QRadioButton::toggled, this, &TPlotMonthlyDlg::scaleChanged);

  auto* fields = new QGridLayout;
  fields->addWidget(minLabel, 0, 0);
  fields->addWidget(MinXV, 0, 1);
  fields->addWidget(maxLabel, 1, 0);
  fields->addWidget(MaxXV, 1, 1);
  fields->addWidget(IntervalX, 2, 0);
  fields->addWidget(IntervalVX, 2, 1);
  fields->addWidget(formatLabel, 3, 0);
  auto* format = new QHBoxLayout;
  format->addWidget(XStyle);
  format->addWidget(XDigits);
  format->addStretch(1);
  fields->addLayout(format, 3, 1);
  auto* scale = new QHBoxLayout;
  scale->addWidget(LinearX);
  scale->addWidget(LogX);
  scale->addStretch(1);
  fields->addLayout(scale, 4, 1);
  fields->setRowStretch(5, 1);

  auto* group = new QHBoxLayout(YAxisGroup);
  group->addWidget(ListBox1, 1);
  group->addLayout(fields);

  GridLinesCB = new QCheckBox(tr("GridLines"), this);
  SmoothingBox = new QCheckBox(tr("Smoothing"), this);
  OKBtn = new QPushButton(tr("OK"), this);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  // As the default button, OK is pressed by Enter in any of the fields.
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &TPlotMonthlyDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(GridLinesCB);
  bottom->addWidget(SmoothingBox);
  bottom->addStretch(1);
  bottom->addWidget(OKBtn);
  bottom->addWidget(CancelBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sourceRow);
  layout->addWidget(YAxisGroup, 1);
  layout->addLayout(bottom);
}

std::vector<plot::PlotInfoRec> TPlotMonthlyDlg::run() {
  FormActivate();
  curves_.clear();
  // std::exchange hands the curves to the caller and leaves curves_ empty.
  if (exec() != QDialog::Accepted) curves_.clear();
  return std::exchange(curves_, {});
}

void TPlotMonthlyDlg::FormActivate() {
  curves_.clear();
  SetupYList();
  CalcRB->setChecked(TN == 1);
  WeatherRB->setChecked(TN == 2);
  // -1 means no saved format, so leaving log scale before entering it leaves the combos as they
  // are.
  HoldLastStyle = -1;
  HoldLastDigits = -111;
}

study::MonthlySource TPlotMonthlyDlg::source() const {
  return TN == 2 ? study::MonthlySource::Weather : study::MonthlySource::Results;
}

void TPlotMonthlyDlg::SetupYList() {
  {
    // With signals blocked, clearing and filling the list does not call FillFields once per
    // change; one call follows at the end.
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
    for (const study::MonthlyVariable& v : study::MonthlyVariables(state_, source())) {
      ListBox1->addItem(QString::fromStdString(v.text));
    }
    ListBox1->clearSelection();
  }
  // A Ctrl left over from an earlier press is dropped, so this FillFields call does propose a
  // range.
  clickModifiers_ = Qt::NoModifier;
  FillFields();
}

std::vector<int> TPlotMonthlyDlg::selectedVariables() const {
  std::vector<int> selected;
  for (int i = 0; i < ListBox1->count(); ++i) {
    // Quantities are numbered from 1: selected items 0 and 2 give {1, 3}.
    if (ListBox1->item(i)->isSelected()) selected.push_back(i + 1);
  }
  return selected;
}

void TPlotMonthlyDlg::FillFields() {
  // Ctrl counts whether it is held on the keyboard now or was recorded with the mouse press that
  // changed the selection. In either case the fields keep whatever the user typed.
  const Qt::KeyboardModifiers held = QApplication::keyboardModifiers() | clickModifiers_;
  if (held.testFlag(Qt::ControlModifier)) return;
  const std::vector<int> selected = selectedVariables();
  const study::ProposedRange range = study::ProposeRange(
      state_, source(), selected, LogX->isChecked(), IntervalVX->text().toStdString());
  MinV = range.min;
  MaxV = range.max;
  Form = range.form;
  IntervalVX->setText(QString::fromStdString(range.intervalText));
  // OK is enabled only while at least one quantity is selected.
  OKBtn->setEnabled(!selected.empty());
  if (selected.empty()) {
    MinXV->clear();
    MaxXV->clear();
    return;
  }
  {
    // Blocked, so that setting the combos does not run formatChanged; the range is shown once,
    // below, with Form.
    const QSignalBlocker blockStyle(XStyle);
    const QSignalBlocker blockDigits(XDigits);
    XStyle->setCurrentIndex(static_cast<int>(Form.Style));
    XDigits->setCurrentIndex(Form.Digits);
  }
  showRange(Form);
}

void TPlotMonthlyDlg::showRange(const model::DecForm& form) {
  const auto shown = [&](long double v) {
    return QString::fromStdString(study::RangeFieldText(form, v));
  };
  MinXV->setText(shown(MinV));
  MaxXV->setText(shown(MaxV));
}

model::DecForm TPlotMonthlyDlg::chosenForm() const {
  return {
      XStyle->currentIndex() == 0 ? model::DecStyle::FloatDecimal : model::DecStyle::FixedDecimal,
      static_cast<std::int16_t>(std::max(0, XDigits->currentIndex()))};
}

void TPlotMonthlyDlg::formatChanged() {
  // Nothing to show before a quantity has been chosen.
  if (selectedVariables().empty()) return;
  showRange(chosenForm());
}

void TPlotMonthlyDlg::scaleChanged() {
  // The setCurrentIndex calls below fire formatChanged, so the range fields are redrawn in the new
  // form straight away.
  if (LogX->isChecked()) {
    IntervalX->hide();
    IntervalVX->hide();
    HoldLastStyle = XStyle->currentIndex();
    HoldLastDigits = XDigits->currentIndex();
    XStyle->setCurrentIndex(static_cast<int>(study::kLogAxisForm.Style));
    XDigits->setCurrentIndex(study::kLogAxisForm.Digits);
  } else {
    IntervalX->show();
    IntervalVX->show();
    // A saved format exists only after a switch to log since the last FormActivate.
    if (HoldLastStyle >= 0) {
      XStyle->setCurrentIndex(HoldLastStyle);
      XDigits->setCurrentIndex(HoldLastDigits);
    }
  }
}

bool TPlotMonthlyDlg::eventFilter(QObject* watched, QEvent* event) {
  // The list changes its selection on the mouse press: remember the keys held with it, so
  // that a click with Ctrl keeps the range typed in the fields.
  if (watched == ListBox1->viewport()) {
    // A press records its modifiers for FillFields, and the release clears them, so later
    // keyboard-driven selection changes see only the keys held at that moment.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      clickModifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
    } else if (event->type() == QEvent::MouseButtonRelease) {
      clickModifiers_ = Qt::NoModifier;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TPlotMonthlyDlg::refuseField(QLineEdit* field, const std::string& message) {
  // The message says what the field accepts (with the beep); then the field takes the focus
  // with its text selected.
  ++beeps_;
  MsgBox(QString::fromStdString(message), kRefusalKind, true);
  field->setFocus();
  field->selectAll();
}

void TPlotMonthlyDlg::OKBtnClick() {
  // doOverlay stays false unless curves are accepted, so a refused or failed OK leaves it false.
  doOverlay = false;
  curves_.clear();
  study::MonthlyPlotRequest request;
  request.source = source();
  request.variables = selectedVariables();
  // With nothing selected, OK does nothing and the dialog stays open.
  if (request.variables.empty()) return;
  request.minimumText = MinXV->text().toStdString();
  request.maximumText = MaxXV->text().toStdString();
  request.intervalText = IntervalVX->text().toStdString();
  request.form = chosenForm();
  request.logScale = LogX->isChecked();
  request.gridLines = GridLinesCB->isChecked();
  request.smoothing = SmoothingBox->isChecked();

  study::MonthlyPlotOutcome outcome = study::MakeMonthlyCurves(state_, request);
  // A refused field keeps the dialog open and takes the focus with its text selected.
  switch (outcome.refusedField) {
    case study::MonthlyField::Minimum:
      refuseField(MinXV, outcome.refusal);
      return;
    case study::MonthlyField::Maximum:
      refuseField(MaxXV, outcome.refusal);
      return;
    case study::MonthlyField::Interval:
      refuseField(IntervalVX, outcome.refusal);
      return;
    case study::MonthlyField::None:
      break;
  }
  // Any other message is shown in a plain box, and the dialog stays open.
  if (!outcome.message.empty()) {
    MsgBox(QString::fromStdString(outcome.message), 0, true);
    return;
  }
  curves_ = std::move(outcome.curves);
  doOverlay = true;
  // Accepting ends exec with Accepted, so run returns the curves just stored.
  accept();
}

}  // namespace pvo::gui
