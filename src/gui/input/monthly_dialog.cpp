#include "gui/input/monthly_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/errors.h"
#include "core/model/state.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

TMonthlyDlg::TMonthlyDlg(model::ProgramState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(scaled(8));
  grid->setVerticalSpacing(scaled(3));
  for (int i = 1; i <= 12; ++i) {
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(scaled(50));
    auto* box = new QLineEdit(this);
    box->setFixedWidth(scaled(90));
    label->setBuddy(box);
    grid->addWidget(label, i - 1, 0);
    grid->addWidget(box, i - 1, 1);
    labels_[static_cast<std::size_t>(i - 1)] = label;
    edits_[static_cast<std::size_t>(i - 1)] = box;
  }
  unitLabel_ = new QLabel(this);
  unitLabel_->setMinimumWidth(scaled(90));
  QPalette blue = unitLabel_->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  unitLabel_->setPalette(blue);
  grid->addWidget(unitLabel_, 0, 2);
  grid->setColumnStretch(3, 1);

  ok_ = new QPushButton(tr("OK"), this);
  constant_ = new QPushButton(tr("Constant"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &TMonthlyDlg::OKBtnClick);
  connect(constant_, &QPushButton::clicked, this, &TMonthlyDlg::ConstantBtnClick);
  connect(cancel_, &QPushButton::clicked, this, &TMonthlyDlg::CancelBtnClick);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(constant_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addSpacing(scaled(12));
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TMonthlyDlg::~TMonthlyDlg() = default;

TMonthlyDlg::Outcome TMonthlyDlg::run(input::MonthlyField& field) {
  CurrentEdit = field;
  outcome_ = Outcome::Cancelled;
  if (!FormActivate()) return outcome_;
  exec();
  if (outcome_ != Outcome::Cancelled) field = *CurrentEdit;
  return outcome_;
}

bool TMonthlyDlg::FormActivate() {
  outcome_ = Outcome::Cancelled;
  storeChanged_ = false;
  edit_.reset();
  if (!CurrentEdit) return false;
  try {
    edit_ = std::make_unique<input::MonthlyValuesEdit>(state_, *CurrentEdit);
  } catch (const InputError& e) {
    MsgBox(QString::fromStdString(e.what()), 0, true);
    return false;
  }

  N = edit_->rowCount();
  for (int i = 1; i <= 12; ++i) {
    const bool shown = i <= N;
    theLabel(i)->setText(QString::fromStdString(edit_->rowLabel(i)));
    theLabel(i)->setVisible(shown);
    theEdit(i)->setVisible(shown);
  }
  setWindowTitle(SetCaption.trimmed());
  unitLabel_->setText(SetUnits);

  if (const auto& texts = edit_->initialTexts()) {
    for (int i = 1; i <= N; ++i) {
      theEdit(i)->setText(QString::fromStdString((*texts)[static_cast<std::size_t>(i - 1)]));
    }
    theEdit(1)->setFocus();
    theEdit(1)->selectAll();
  } else {
    // The field's text is not a number: the boxes keep what they showed last time.
    refuseBox(1);
  }
  return true;
}

void TMonthlyDlg::refuseBox(int i) {
  // A value the row's rule refuses is explained as the field explains it; a text that is no
  // number in the input windows' own words.
  QString message = edit_ != nullptr ? QString::fromStdString(edit_->refusalMessage()) : QString();
  if (message.isEmpty()) {
    message = theEdit(i)->text().trimmed().isEmpty() ? tr("This field is empty")
                                                     : tr("Illegal characters have been entered.");
  }
  MsgBox(message, 0, true);
  theEdit(i)->setFocus();
  theEdit(i)->selectAll();
}

void TMonthlyDlg::OKBtnClick() {
  if (!edit_ || !CurrentEdit) return;
  std::array<std::string, 12> boxes;
  for (int i = 1; i <= N; ++i)
    boxes[static_cast<std::size_t>(i - 1)] = theEdit(i)->text().toStdString();
  if (const auto bad = edit_->accept(boxes, *CurrentEdit)) {
    refuseBox(*bad);
    return;
  }
  outcome_ = Outcome::Monthly;
  storeChanged_ = edit_->changed();
  edit_.reset();
  accept();
}

void TMonthlyDlg::ConstantBtnClick() {
  if (!edit_ || !CurrentEdit) return;
  if (const auto bad = edit_->makeConstant(theEdit(1)->text().toStdString(), *CurrentEdit)) {
    refuseBox(*bad);
    return;
  }
  outcome_ = Outcome::Constant;
  storeChanged_ = edit_->changed();
  edit_.reset();
  accept();
}

void TMonthlyDlg::CancelBtnClick() {
  outcome_ = Outcome::Cancelled;
  edit_.reset();
  reject();
}

}  // namespace pvo::gui
