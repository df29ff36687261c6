#include "gui/print/print_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "core/print/printouts.h"
#include "core/results/calculate.h"
#include "gui/input/input_form.h"
#include "gui/plot/plot_form.h"
#include "gui/results/econ_out_form.h"
#include "gui/results/results_form.h"
#include "gui/widgets/frame_services.h"
#include "gui/widgets/msg_box.h"
#include "render/print_device.h"
#include "render/qpainter_canvas.h"

namespace pvo::gui {
namespace {

TPrintDlg::PrinterChooser& printerChooser() {
  static TPrintDlg::PrinterChooser chooser;
  return chooser;
}

bool choosePrinter(QPrinter& printer, QWidget* parent) {
  if (printerChooser()) return printerChooser()(printer);
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// ---- progress window ----------------------------------------------------------------------

TPrintProgressDlg::TPrintProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Printing in progress..."), this));
  AbortBtn = new QPushButton(tr("Abort"), this);
  layout->addWidget(AbortBtn, 0, Qt::AlignHCenter);
  connect(AbortBtn, &QPushButton::clicked, this, [this] {
    QApplication::beep();
    aborted_ = true;
  });
}

bool TPrintProgressDlg::Aborted() {
  QApplication::processEvents();
  return aborted_;
}

void TPrintProgressDlg::keyPressEvent(QKeyEvent* event) {
  aborted_ = true;
  event->accept();
}

void TPrintProgressDlg::showEvent(QShowEvent* event) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QDialog::showEvent(event);
}

void TPrintProgressDlg::hideEvent(QHideEvent* event) {
  QApplication::restoreOverrideCursor();
  QDialog::hideEvent(event);
}

// ---- print dialog ---------------------------------------------------------------------------

TPrintDlg::PrinterChooser TPrintDlg::setPrinterChooser(PrinterChooser chooser) {
  return std::exchange(printerChooser(), std::move(chooser));
}

TPrintDlg::TPrintDlg(FrameServices& frame, QPrinter& printer, QWidget* parent)
    : QDialog(parent), frame_(frame), printer_(printer) {
  setWindowTitle(tr("Print"));
  auto* grid = new QGridLayout(this);
  const auto box = [this](const QString& caption, int tag) {
    auto* b = new QCheckBox(caption, this);
    b->setProperty("tag", tag);
    return b;
  };
  SysPar = box(tr("System Parameters"), 1);
  EconPar = box(tr("Economics Parameters"), 2);
  Solution = box(tr("Monthly Performance"), 3);
  HourlyBox = box(tr("Hourly  Performance"), 4);
  EconBox = box(tr("Economic Output"), 5);
  CashFlowBox = box(tr("Cash Flow"), 6);
  WeatherBox = box(tr("Weather Data"), 7);
  PageBreaks = box(tr("Page breaks"), 0);
  PageBreaks->hide();
  MonthBox = new QComboBox(this);
  MonthBox->addItems(
      {"All ", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
  PlotBox = new QListWidget(this);
  grid->addWidget(SysPar, 0, 0);
  grid->addWidget(EconPar, 1, 0);
  grid->addWidget(Solution, 2, 0);
  grid->addWidget(HourlyBox, 3, 0);
  grid->addWidget(MonthBox, 3, 1);
  grid->addWidget(EconBox, 4, 0);
  grid->addWidget(CashFlowBox, 5, 0);
  grid->addWidget(WeatherBox, 6, 0);
  grid->addWidget(PlotBox, 0, 2, 7, 1);
  OKBtn = new QPushButton(tr("Print"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  PreviewBtn = new QPushButton(tr("Preview..."), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(PreviewBtn);
  buttons->addWidget(CancelBtn);
  PagesLbl = new QLabel(this);
  buttons->insertWidget(0, PagesLbl);
  grid->addLayout(buttons, 7, 0, 1, 3);
  pageCountTimer_ = new QTimer(this);
  pageCountTimer_->setSingleShot(true);
  connect(pageCountTimer_, &QTimer::timeout, this, &TPrintDlg::updatePageCount);
  for (QCheckBox* b : {SysPar, EconPar, Solution, EconBox, WeatherBox, HourlyBox, CashFlowBox})
    connect(b, &QCheckBox::toggled, this, &TPrintDlg::schedulePageCount);
  connect(MonthBox, &QComboBox::currentIndexChanged, this, &TPrintDlg::schedulePageCount);
  connect(PlotBox, &QListWidget::itemChanged, this, &TPrintDlg::schedulePageCount);
  connect(OKBtn, &QPushButton::clicked, this, &TPrintDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TPrintDlg::CancelBtnClick);
  connect(PreviewBtn, &QPushButton::clicked, this, &TPrintDlg::PreviewBtnClick);
  progress_ = new TPrintProgressDlg(this);
}

void TPrintDlg::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
  QPushButton* byDefault = previewDefault_ ? PreviewBtn : OKBtn;
  byDefault->setDefault(true);
  byDefault->setFocus();
}

void TPrintDlg::FormActivate() {
  MonthBox->setCurrentIndex(0);
  for (QCheckBox* b : {SysPar, EconPar, Solution, EconBox, WeatherBox, HourlyBox, CashFlowBox}) {
    b->setChecked(false);
  }
  const TInputForm* system =
      qobject_cast<const TInputForm*>(frame_.childWindow(kSystemInputWindow));
  const bool systemShown = system != nullptr && system->IsVisible;
  SysPar->setEnabled(systemShown);
  SysPar->setChecked(systemShown);
  const TInputForm* economics =
      qobject_cast<const TInputForm*>(frame_.childWindow(kEconomicsInputWindow));
  EconPar->setEnabled(economics != nullptr);
  EconPar->setChecked(economics != nullptr && economics->IsVisible);

  const bool valid = frame_.state().ResultsValid;
  // The economics boxes print the economic results only when the last calculation made them.
  const bool econValid = valid && results::EconomicsOn(frame_.state());
  MonthBox->setEnabled(valid);
  Solution->setEnabled(valid);
  HourlyBox->setEnabled(valid);
  EconBox->setEnabled(econValid);
  CashFlowBox->setEnabled(econValid);
  if (valid) {
    const TResults* results = qobject_cast<const TResults*>(frame_.childWindow(kResultsWindow));
    const bool hourly = results != nullptr && results->currentTab() > 0;
    (hourly ? HourlyBox : Solution)->setChecked(true);
  }
  if (econValid) {
    const TEconOutU* econ =
        qobject_cast<const TEconOutU*>(frame_.childWindow(kEconomicResultsWindow));
    const bool cashFlow = econ != nullptr && econ->currentTab() == 1;
    (cashFlow ? CashFlowBox : EconBox)->setChecked(true);
  }

  PlotBox->clear();
  const TPlotForm* plots = qobject_cast<const TPlotForm*>(frame_.childWindow(kPlotWindow));
  if (plots != nullptr && plots->PlotTabControl != nullptr && plots->PlotTabControl->count() > 0) {
    for (int i = 0; i < plots->PlotTabControl->count(); ++i) {
      auto* item = new QListWidgetItem(plots->PlotTabControl->tabText(i), PlotBox);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    PlotBox->setEnabled(true);
    PlotBox->show();
  } else {
    PlotBox->hide();
  }
  WeatherBox->setEnabled(true);
}

void TPrintDlg::schedulePageCount() {
  pageCountTimer_->start(0);
}

void TPrintDlg::updatePageCount() {
  // The print run lets events through: a change made meanwhile is counted afterwards.
  if (counting_ || Printing) {
    schedulePageCount();
    return;
  }
  pageCountTimer_->stop();
  if (!isVisible()) return;  // counted again when the dialog shows
  counting_ = true;
  QTemporaryDir scratch;
  QPrinter counter(QPrinter::HighResolution);
  counter.setOutputFormat(QPrinter::PdfFormat);
  counter.setOutputFileName(scratch.filePath(QStringLiteral("pages.pdf")));
  counter.setResolution(printer_.resolution());
  counter.setPageLayout(printer_.pageLayout());
  counter.setFullPage(printer_.fullPage());
  const print::PrintOutcome outcome = printTo(counter, choice(), [] { return false; });
  counting_ = false;
  if (!outcome.opened) {
    PagesLbl->clear();
  } else {
    PagesLbl->setText(outcome.pages == 1 ? tr("1 page") : tr("%1 pages").arg(outcome.pages));
  }
}

print::PrintChoice TPrintDlg::choice() const {
  print::PrintChoice c;
  const auto ticked = [](const QCheckBox* b) { return b->isEnabled() && b->isChecked(); };
  c.SysPar = ticked(SysPar);
  c.EconPar = ticked(EconPar);
  c.Solution = ticked(Solution);
  c.EconBox = ticked(EconBox);
  c.WeatherBox = ticked(WeatherBox);
  c.HourlyBox = ticked(HourlyBox);
  c.CashFlowBox = ticked(CashFlowBox);
  c.Month = MonthBox->currentIndex();
  if (!PlotBox->isHidden()) {
    for (int i = 0; i < PlotBox->count(); ++i) {
      if (PlotBox->item(i)->checkState() == Qt::Checked) c.Plots.push_back(i + 1);
    }
  }
  return c;
}

int TPrintDlg::runPreview() {
  // File > Print Preview...: the same dialog, with Preview as the button Enter presses.
  previewDefault_ = true;
  const int result = exec();
  previewDefault_ = false;
  return result;
}

void TPrintDlg::PreviewBtnClick() {
  if (Printing) return;
  if (counting_) {
    QTimer::singleShot(0, this, &TPrintDlg::PreviewBtnClick);
    return;
  }
  const print::PrintChoice chosen = choice();
  QPrintPreviewDialog preview(&printer_, this);
  preview.setWindowTitle(tr("Print Preview"));
  std::string message;
  // The preview draws its pages with the print run itself, and prints them with it when the
  // user prints from the preview.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* printer) {
    Printing = true;
    const print::PrintOutcome outcome = printTo(*printer, chosen, [] { return false; });
    Printing = false;
    if (!outcome.message.empty()) message = outcome.message;
  });
  if (previewShown_) {
    // Once the preview's own loop runs (not while a print run lets events through).
    auto* poll = new QTimer(&preview);
    connect(poll, &QTimer::timeout, &preview, [this, &preview, poll] {
      if (!preview.isVisible() || Printing) return;
      poll->stop();
      previewShown_(preview);
    });
    poll->start(10);
  }
  const int result = preview.exec();
  if (!message.empty()) MsgBox(QString::fromStdString(message), 0, true);
  // Printed from the preview: the print is done, as after Print.
  if (result == QDialog::Accepted) {
    accept();
    frame_.raiseActiveChild();
  }
}

print::PrintOutcome TPrintDlg::printTo(QPrinter& printer, const print::PrintChoice& chosen,
                                       const std::function<bool()>& aborted) {
  std::optional<input::InputWindow> system, economics;
  if (const TInputForm* f = qobject_cast<const TInputForm*>(frame_.childWindow(kSystemInputWindow)))
    system = f->rows();
  if (const TInputForm* f =
          qobject_cast<const TInputForm*>(frame_.childWindow(kEconomicsInputWindow)))
    economics = f->rows();
  // The print run draws each plot as the plot window would before printing it (a plot read
  // from a file may never have been shown), in the client area the core prints plots from,
  // whatever the plot window's size on screen.
  render::WindowImageCanvas screen(print::kPlotClientWidth, print::kPlotClientHeight);
  print::StatePrintRoutines routines(frame_.state(), std::move(system), std::move(economics),
                                     frame_.state().PlotList, screen.canvas());
  render::PagedPrintDevice device(
      printer, [&printer] { printer.abort(); }, [] { QApplication::processEvents(); });
  print::PrintFrame frame(device, frame_.currentFile().toStdString(), render::PrintDateTime());
  print::PrintOutcome outcome;
  try {
    outcome = print::RunPrintJob(frame, chosen, routines, aborted);
  } catch (const std::exception& e) {
    outcome.message = e.what();
  }
  return outcome;
}

void TPrintDlg::OKBtnClick() {
  if (Printing) return;
  if (counting_) {
    // Once the page count that is running has ended.
    QTimer::singleShot(0, this, &TPrintDlg::OKBtnClick);
    return;
  }
  if (!choosePrinter(printer_, this)) return;
  const print::PrintChoice chosen = choice();
  Printing = true;
  progress_->reset();
  progress_->show();
  const print::PrintOutcome outcome =
      printTo(printer_, chosen, [this] { return progress_->Aborted(); });
  Printing = false;
  progress_->hide();
  if (!outcome.message.empty()) MsgBox(QString::fromStdString(outcome.message), 0, true);
  accept();
  frame_.raiseActiveChild();
}

void TPrintDlg::CancelBtnClick() {
  reject();
}

}  // namespace pvo::gui
