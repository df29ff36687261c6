#include "gui/plot/text_dialog.h"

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
#include <QVBoxLayout>

#include "core/model/bytes.h"
#include "core/plot/plot_edit.h"
#include "gui/plot/plot_list_items.h"
#include "gui/widgets/msg_box.h"
#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {
namespace {

// A refused entry is reported in a "Parameter Input Error" box.
constexpr int kRefusalKind = 4;

}  // namespace

TTextDlg::TTextDlg(QWidget* parent) : QDialog(parent) {
  setModal(true);
  setFont(uiFont());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Specify Text Characteristics"));

  TextEdit = new QLineEdit(tr("New Text"), this);
  TextEdit->setMaxLength(static_cast<int>(plot::kPlotTextCapacity));
  TextEdit->setMinimumWidth(scaled(320));

  SFontBox = new QComboBox(this);
  for (std::string_view name : plot::kTextFontNames)
    SFontBox->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  SizeV = new QLineEdit(QStringLiteral("10"), this);
  SizeV->setFixedWidth(scaled(50));
  ColorBox = new PlotListCombo(PlotListKind::Color, plot::kColorCount, this);
  ColorBox->setMinimumWidth(scaled(80));

  auto* fontLabel = new QLabel(tr("Font"), this);
  fontLabel->setBuddy(SFontBox);
  auto* sizeLabel = new QLabel(tr("Size"), this);
  sizeLabel->setBuddy(SizeV);
  auto* colorLabel = new QLabel(tr("Color"), this);
  colorLabel->setBuddy(ColorBox);

  Orientation = new QGroupBox(tr("Orientation"), this);
  HorizontalB = new QRadioButton(tr("Horizontal"), Orientation);
  VerticalB = new QRadioButton(tr("Vertical"), Orientation);
  HorizontalB->setChecked(true);
  auto* orientationLayout = new QVBoxLayout(Orientation);
  orientationLayout->addWidget(HorizontalB);
  orientationLayout->addWidget(VerticalB);

  OpaqueBox = new QCheckBox(tr("Opaque background"), this);
  FrameBox = new QCheckBox(tr("Frame text"), this);
  FrameBox->hide();  // kept in the text, never offered
  BoldBox = new QCheckBox(tr("Bold"), this);
  ItalicBox = new QCheckBox(tr("Italic"), this);
  UnderlineBox = new QCheckBox(tr("Underline"), this);

  ok_ = new QPushButton(tr("OK"), this);
  Delete = new QPushButton(tr("Delete"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &TTextDlg::OKBtnClick);
  connect(Delete, &QPushButton::clicked, this, &TTextDlg::DeleteClick);
  connect(cancel_, &QPushButton::clicked, this, &TTextDlg::CancelBtnClick);

  auto* fields = new QGridLayout;
  fields->addWidget(fontLabel, 0, 0);
  fields->addWidget(SFontBox, 1, 0);
  fields->addWidget(sizeLabel, 0, 1);
  fields->addWidget(SizeV, 1, 1);
  fields->addWidget(colorLabel, 0, 2);
  fields->addWidget(ColorBox, 1, 2);
  fields->setColumnStretch(0, 1);

  auto* styles = new QVBoxLayout;
  styles->addWidget(BoldBox);
  styles->addWidget(ItalicBox);
  styles->addWidget(UnderlineBox);
  styles->addStretch(1);
  auto* options = new QVBoxLayout;
  options->addWidget(OpaqueBox);
  options->addWidget(FrameBox);
  options->addStretch(1);
  auto* middle = new QHBoxLayout;
  middle->addWidget(Orientation);
  middle->addLayout(styles);
  middle->addLayout(options);
  middle->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(Delete);
  buttons->addWidget(cancel_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TextEdit);
  layout->addLayout(fields);
  layout->addLayout(middle);
  layout->addSpacing(scaled(6));
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TTextDlg::~TTextDlg() = default;

void TTextDlg::FormActivate(plot::TPlotWInfo& plot, int textNo) {
  outcome_ = TextDlgResult::Cancelled;
  edit_ = std::make_unique<plot::TextEdit>(plot, textNo);
  const plot::TextFields& f = edit_->fields();
  TextEdit->setText(QString::fromStdString(model::windows1252ToUtf8(f.Text)));
  ColorBox->setCurrentIndex(f.ColorIndex);
  SizeV->setText(QString::fromStdString(f.Size));
  SFontBox->setCurrentIndex(f.FontIndex);
  BoldBox->setChecked(f.Bold);
  ItalicBox->setChecked(f.Italic);
  UnderlineBox->setChecked(f.Underline);
  OpaqueBox->setChecked(f.Opaque);
  FrameBox->setChecked(f.Frame);
  HorizontalB->setChecked(f.Horizontal);
  VerticalB->setChecked(!f.Horizontal);
  TextEdit->setFocus();
  TextEdit->selectAll();
}

void TTextDlg::OKBtnClick() {
  if (!edit_) return;
  plot::TextFields& f = edit_->fields();
  f.Text = model::utf8ToWindows1252(TextEdit->text().toStdString());
  f.ColorIndex = ColorBox->currentIndex();
  f.Size = SizeV->text().toStdString();
  f.FontIndex = SFontBox->currentIndex();
  f.Bold = BoldBox->isChecked();
  f.Italic = ItalicBox->isChecked();
  f.Underline = UnderlineBox->isChecked();
  f.Opaque = OpaqueBox->isChecked();
  f.Frame = FrameBox->isChecked();
  f.Horizontal = HorizontalB->isChecked();
  if (const auto refusal = edit_->accept()) {
    // The only field OK can refuse is the size: the message says what it accepts, then the
    // size takes the focus with its text selected.
    MsgBox(QString::fromStdString(plot::RefusalMessage(*refusal)), kRefusalKind, true);
    SizeV->setFocus();
    SizeV->selectAll();
    return;
  }
  outcome_ = edit_->changed() ? TextDlgResult::Changed : TextDlgResult::Unchanged;
  edit_.reset();
  accept();
}

void TTextDlg::DeleteClick() {
  if (!edit_) return;
  edit_->deleteText();
  edit_.reset();
  outcome_ = TextDlgResult::Deleted;
  accept();
}

void TTextDlg::CancelBtnClick() {
  edit_.reset();
  outcome_ = TextDlgResult::Cancelled;
  reject();
}

TextDlgResult ShowTextDlg(QWidget* parent, plot::TPlotWInfo& plot, int textNo) {
  TTextDlg dialog(parent);
  dialog.FormActivate(plot, textNo);
  dialog.exec();
  return dialog.outcome();
}

}  // namespace pvo::gui
