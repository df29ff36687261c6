/*
 * A modal dialog renames or deletes one plot and reports the choice in a TabInfoResult; it leaves
 * the plots themselves unchanged. ShowTabInfoDlg builds it for a 1-based tab number, runs it and
 * returns its result. OK first checks the new title against the plot list, and Delete first asks
 * for confirmation. Titles are held in Windows-1252 and converted to and from UTF-8 at the field.
 */
#include "gui/plot/tab_info_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "core/model/bytes.h"
#include "core/model/plot_records.h"
#include "core/model/printable.h"
#include "core/plot/new_plot.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

TTabInfoDlg::TTabInfoDlg(int tabNo, const std::vector<plot::TPlotWInfo>& plots, QWidget* parent)
    : QDialog(parent), tabNo_(tabNo), plots_(plots) {
  // tabNo is 1-based; a number outside the list makes at() throw std::out_of_range before the
  // dialog is built.
  const std::string& title = plots_.at(static_cast<std::size_t>(tabNo - 1)).Title;
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Information for Plot ") + QString::number(tabNo));

  auto* label = new QLabel(tr("Title"), this);
  TitleEdit = new QLineEdit(QString::fromStdString(model::windows1252ToUtf8(title)), this);
  // The field counts its own characters, so the limit applies to the UTF-8 text being typed.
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
  std::string title = model::utf8ToWindows1252(TitleEdit->text().toStdString());
  // An empty refusal accepts the title. Otherwise the refusal is shown and the dialog stays open,
  // with the field selected for another try.
  const std::string refusal =
      plot::PlotTitleRefusal(plots_, static_cast<std::size_t>(tabNo_ - 1), title);
  if (!refusal.empty()) {
    MsgBox(QString::fromStdString(refusal), 0, true);
    TitleEdit->setFocus();
    TitleEdit->selectAll();
    return;
  }
  // The result carries the Windows-1252 title; the caller does the renaming.
  result_ = TabInfoResult{TabInfoResult::Renamed, std::move(title)};
  accept();
}

void TTabInfoDlg::DeleteClick() {
  const std::string& title = plots_.at(static_cast<std::size_t>(tabNo_ - 1)).Title;
  const QString question =
      tr("Delete the plot \"%1\"? Its curves and texts are removed from the design.")
          .arg(QString::fromStdString(
              model::printableText(title, model::TextEncoding::Windows1252)));
  // Only a return of 1 from the confirmation deletes; any other answer leaves the dialog open with
  // no result set.
  if (MsgBox(question, 2, false) != 1) return;
  result_ = TabInfoResult{TabInfoResult::Delete, {}};
  accept();
}

TabInfoResult ShowTabInfoDlg(QWidget* parent, int tabNo,
                             const std::vector<plot::TPlotWInfo>& plots) {
  TTabInfoDlg dialog(tabNo, plots, parent);
  // The value exec returns is not used. The caller reads result(), which only OK or a confirmed
  // Delete sets here.
  dialog.exec();
  return dialog.result();
}

}  // namespace pvo::gui
