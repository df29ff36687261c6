#include "gui/plot/picture_size_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/plot/draw_plot.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {
namespace {

QSpinBox* sideEdit(int value, QWidget* parent) {
  auto* edit = new QSpinBox(parent);
  edit->setRange(plot::kMinPictureSide, plot::kMaxPictureSide);
  edit->setSuffix(QStringLiteral(" px"));
  edit->setValue(value);
  edit->setAccelerated(true);
  return edit;
}

}  // namespace

TPictureSizeDlg::TPictureSizeDlg(QSize whole, QWidget* parent) : QDialog(parent) {
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Picture Size"));

  WidthEdit = sideEdit(whole.width(), this);
  HeightEdit = sideEdit(whole.height(), this);
  auto* note = new QLabel(
      tr("The proposed size holds the whole plot (%1 x %2 pixels). A PDF page is this size "
         "at 96 pixels per inch.")
          .arg(whole.width())
          .arg(whole.height()),
      this);
  note->setWordWrap(true);

  auto* form = new QFormLayout;
  form->addRow(tr("&Width"), WidthEdit);
  form->addRow(tr("&Height"), HeightEdit);

  OKBtn = new QPushButton(tr("OK"), this);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addLayout(form);
  layout->addSpacing(scaled(8));
  layout->addLayout(buttons);
  note->setMinimumWidth(scaled(260));
  WidthEdit->setFocus();
  WidthEdit->selectAll();
}

QSize TPictureSizeDlg::pictureSize() const {
  return {WidthEdit->value(), HeightEdit->value()};
}

std::optional<QSize> AskPictureSize(QWidget* parent, QSize whole) {
  TPictureSizeDlg dialog(whole, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.pictureSize();
}

}  // namespace pvo::gui
