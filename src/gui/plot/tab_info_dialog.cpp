#include "gui/plot/tab_info_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/bytes.h"
#include "core/model/plot_records.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

TTabInfoDlg::TTabInfoDlg(int tabNo, const std::string& title, QWidget* parent) : QDialog(parent) {
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Information for Plot ") + QString::number(tabNo));

  auto* label = new QLabel(tr("Title"), this);
  TitleEdit = new QLineEdit(QString::fromStdString(model::windows1252ToUtf8(title)), this);
  TitleEdit->setMaxLength(static_cast<int>(plot::kPlotTitleCapacity));
  TitleEdit->setMinimumWidth(scaled(220));
  label->setBuddy(TitleEdit);

  ok_ = new QPushButton(tr("OK"), this);
  delete_ = new QPushButton(tr("Delete"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &TTabInfoDlg::OKBtnClick);
  connect(delete_, &QPushButton::clicked, this, &TTabInfoDlg::DeleteClick);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(TitleEdit, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(delete_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addSpacing(scaled(8));
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  TitleEdit->setFocus();
}

void TTabInfoDlg::OKBtnClick() {
  // The field holds no more than a title may; renaming the plot keeps it to that in any case.
  result_ = TabInfoResult{TabInfoResult::Renamed,
                          model::utf8ToWindows1252(TitleEdit->text().toStdString())};
  accept();
}

void TTabInfoDlg::DeleteClick() {
  result_ = TabInfoResult{TabInfoResult::Delete, {}};
  accept();
}

TabInfoResult ShowTabInfoDlg(QWidget* parent, int tabNo, const std::string& title) {
  TTabInfoDlg dialog(tabNo, title, parent);
  dialog.exec();
  return dialog.result();
}

}  // namespace pvo::gui
