#include "gui/plot/tab_info_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/app/ui_metrics.h"

namespace pvo::gui {

TTabInfoDlg::TTabInfoDlg(QWidget* parent) : QDialog(parent) {
  setFont(uiFont());
  auto* label = new QLabel(tr("Title"), this);
  TitleEdit = new QLineEdit(this);
  TitleEdit->setMinimumWidth(scaled(220, this));
  label->setBuddy(TitleEdit);
  OKBtn = new QPushButton(tr("OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  DeleteBtn = new QPushButton(tr("Delete"), this);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { done(kDelete); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(DeleteBtn);
  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0);
  layout->addWidget(TitleEdit, 0, 1);
  layout->addLayout(buttons, 1, 0, 1, 2);
}

}  // namespace pvo::gui
