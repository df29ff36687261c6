// File > Print offscreen: the dialog's choices prepared from the windows, a print run to a PDF
// file end to end (read back with pdftotext), Abort pressed during a run, and a printer that
// cannot begin.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QListWidget>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>
#include <string>

#include "core/plot/new_plot.h"
#include "core/plot/sample_plots.h"
#include "core/print/printouts.h"
#include "gui/app/dialog_test_support.h"
#include "gui/app/gui_fixture.h"
#include "gui/app/print_commands.h"
#include "gui/plot/plot_form.h"
#include "gui/print/print_dialog.h"
#include "gui/results/results_form.h"
#include "render/print_device.h"
#include "render/qpainter_canvas.h"
#include "support/cli_runner.h"

namespace pvo::gui::testing {
namespace {

using pvo::testing::shellOutput;

class PrintDialogTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    commands = connectPrintCommands(*frame);
    dialog = commands->printDialog();
    pdf = dir.path() + QStringLiteral("/out.pdf");
    previous = TPrintDlg::setPrinterChooser([this](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(target.isEmpty() ? pdf : target);
      ++chosen;
      return true;
    });
  }
  void TearDown() override {
    TPrintDlg::setPrinterChooser(previous);
    FrameTest::TearDown();
  }
  /// File > Print, then `action` inside the dialog's modal loop.
  template <typename Action>
  void printWith(Action action) {
    whenModal(dialog, action);
    frame->Print1->trigger();
    QApplication::processEvents();
  }
  std::string pdfText() {
    return shellOutput("pdftotext -layout '" + pdf.toStdString() + "' - 2>/dev/null");
  }

  PrintCommands* commands = nullptr;
  TPrintDlg* dialog = nullptr;
  QString pdf;
  QString target;
  int chosen = 0;
  TPrintDlg::PrinterChooser previous;
};

TEST_F(PrintDialogTest, ChoicesFollowTheWindowsShown) {
  // Before a calculation: the parameters only; the result boxes and the month are disabled.
  printWith([this] { dialog->CancelBtn->click(); });
  EXPECT_TRUE(dialog->SysPar->isChecked());
  EXPECT_FALSE(dialog->Solution->isEnabled());
  EXPECT_FALSE(dialog->MonthBox->isEnabled());
  EXPECT_TRUE(dialog->WeatherBox->isEnabled());  // the location's data is always there
  EXPECT_TRUE(dialog->PlotBox->isHidden());
  EXPECT_EQ(chosen, 0);  // Cancel prints nothing

  frame->Calculate1Click();
  frame->resultsForm()->setCurrentTab(3);
  printWith([this] { dialog->CancelBtn->click(); });
  EXPECT_EQ(dialog->MonthBox->currentText(), "All ");
  EXPECT_TRUE(dialog->HourlyBox->isChecked());  // the results window shows a month
  EXPECT_FALSE(dialog->Solution->isChecked());
  EXPECT_TRUE(dialog->EconBox->isChecked());  // the economics window shows its summary
  EXPECT_FALSE(dialog->CashFlowBox->isChecked());
  EXPECT_EQ(dialog->MonthBox->count(), 13);
}

TEST_F(PrintDialogTest, PrintsToAPdfFileEndToEnd) {
  if (shellOutput("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils missing";
  frame->Calculate1Click();
  printWith([this] {
    dialog->MonthBox->setCurrentIndex(7);
    dialog->HourlyBox->setChecked(true);
    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
  });
  EXPECT_EQ(chosen, 1);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->Printing);
  const std::string text = pdfText();
  EXPECT_NE(text.find("File:"), std::string::npos);
  EXPECT_NE(text.find("Orvano Ver. 3.63W"), std::string::npos);
  EXPECT_NE(text.find(frame->inputForm(1)->rows().Caption), std::string::npos);
  EXPECT_NE(text.find("Life Cycle Savings"), std::string::npos);
  // The hourly table of July only: its heading begins with the month's name.
  EXPECT_TRUE(std::regex_search(text, std::regex("Jul +Solar")));
  EXPECT_FALSE(std::regex_search(text, std::regex("Aug +Solar")));
}

TEST_F(PrintDialogTest, PreviewShowsThePagesThePrintRunMakes) {
  if (shellOutput("command -v pdfinfo").empty()) GTEST_SKIP() << "poppler-utils missing";
  frame->Calculate1Click();
  // The pages of a print to PDF of the same items.
  const auto choose = [this] {
    dialog->HourlyBox->setChecked(true);
    dialog->MonthBox->setCurrentIndex(0);  // every month
  };
  // The dialog says how many pages the choice makes before it is printed.
  QString counted;
  printWith([&] {
    choose();
    dialog->updatePageCount();
    counted = dialog->PagesLbl->text();
    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
  });
  const std::string info = shellOutput("pdfinfo '" + pdf.toStdString() + "' 2>/dev/null");
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages: +([0-9]+)"))) << info;
  const int printed = std::stoi(pages[1]);
  ASSERT_GT(printed, 1);
  EXPECT_EQ(counted, QStringLiteral("%1 pages").arg(printed));

  // File > Print Preview...: Preview is the default button; the preview shows those pages.
  int previewed = -1;
  bool defaultPreview = false;
  dialog->setPreviewShown([&](QPrintPreviewDialog& preview) {
    if (auto* widget = preview.findChild<QPrintPreviewWidget*>()) previewed = widget->pageCount();
    preview.reject();
  });
  whenModal(dialog, [&] {
    defaultPreview = dialog->PreviewBtn->isDefault();
    choose();
    QTest::mouseClick(dialog->PreviewBtn, Qt::LeftButton);
    // Closing the preview without printing keeps the dialog for another choice.
    EXPECT_TRUE(dialog->isVisible());
    dialog->CancelBtn->click();
  });
  frame->PrintPreview1->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(defaultPreview);
  EXPECT_EQ(previewed, printed);
  dialog->setPreviewShown({});
  bool defaultPrint = false;
  printWith([&] {
    defaultPrint = dialog->OKBtn->isDefault();
    dialog->CancelBtn->click();
  });
  EXPECT_TRUE(defaultPrint) << "File > Print keeps Print as its default button";
}

TEST_F(PrintDialogTest, AbortPressedDuringTheRunStopsItBetweenItems) {
  if (shellOutput("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils missing";
  frame->Calculate1Click();
  printWith([this] {
    // The click reaches the progress window when the run asks for it, before the first item.
    QTimer::singleShot(0, dialog,
                       [this] { QTest::mouseClick(dialog->progress()->AbortBtn, Qt::LeftButton); });
    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
  });
  EXPECT_FALSE(dialog->Printing);
  EXPECT_FALSE(dialog->progress()->isVisible());
  const std::string text = pdfText();
  EXPECT_NE(text.find("File:"), std::string::npos);  // the page begun is delivered
  EXPECT_EQ(text.find(frame->inputForm(1)->rows().Caption), std::string::npos);
}

/// The box [pt] of the first word `word` on page `page` of a PDF, as pdftotext -bbox gives it.
std::array<double, 4> wordBox(const std::string& path, int page, const std::string& word) {
  const std::string html = shellOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                       std::to_string(page) + " '" + path + "' - 2>/dev/null");
  std::smatch m;
  const std::regex box(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
      "yMax=\"([0-9.]+)\">" +
      word + "</word>");
  if (!std::regex_search(html, m, box)) return {-1, -1, -1, -1};
  return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

// Regression: a plot printed from the program was scaled to the plot window's client area on
// screen (narrowed by its Points table, or by the user), about 30 % smaller than the command
// line's report printed it on the same paper. Both print it at the one size the core gives.
TEST_F(PrintDialogTest, APlotPrintsAtTheSizeTheReportPrintsIt) {
  if (shellOutput("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils missing";
  frame->AddPlot(plot::kParametricPlot, pvo::testdata::twoSamplePlots()[0].Curves);
  QApplication::processEvents();
  TPlotForm* plots = frame->plotForm();
  plots->setWindowSize(QSize(520, 330));  // a small window with its Points table
  QApplication::processEvents();
  ASSERT_NE(plots->clientSize(), QSize(print::kPlotClientWidth, print::kPlotClientHeight));
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  TPrintDlg::setPrinterChooser([this, &a4](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setFullPage(true);
    printer.setPageLayout(a4);
    printer.setResolution(600);
    return true;
  });
  printWith([&] {
    for (QCheckBox* box : {dialog->SysPar, dialog->EconPar, dialog->WeatherBox})
      box->setChecked(false);
    dialog->PlotBox->item(0)->setCheckState(Qt::Checked);
    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
  });

  // The same plot in the command line's report on A4.
  render::WindowImageCanvas screen(print::kPlotClientWidth, print::kPlotClientHeight);
  print::StatePrintRoutines routines(frame->state(), std::nullopt, std::nullopt,
                                     frame->state().PlotList, screen.canvas());
  print::PrintChoice choice;
  choice.Plots = {1};
  const std::string report = (dir.path() + QStringLiteral("/report.pdf")).toStdString();
  render::WriteReportPdf(report, render::ReportPaper::A4, {"F.PVO", "today"}, choice, routines);

  for (const std::string word : {"Array", "Solar"}) {
    SCOPED_TRACE(word);
    const auto printed = wordBox(pdf.toStdString(), 1, word);
    const auto reported = wordBox(report, 1, word);
    ASSERT_GE(reported[0], 0) << "not in the report";
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(printed[k], reported[k], 0.5) << k;
  }
}

/// The pages of a print preview as images of `width` pixels, in order.
std::vector<QImage> previewPages(QPrintPreviewDialog& preview, int width) {
  std::vector<QImage> pages;
  auto* view = preview.findChild<QGraphicsView*>();
  if (view == nullptr || view->scene() == nullptr) return pages;
  std::vector<QGraphicsItem*> items;
  for (QGraphicsItem* item : view->scene()->items()) {
    if (item->parentItem() == nullptr) items.push_back(item);
  }
  std::sort(items.begin(), items.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
    return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
  });
  for (QGraphicsItem* item : items) {
    const QRectF box = item->sceneBoundingRect();
    QImage image(width, static_cast<int>(width * box.height() / box.width()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->scene()->render(&painter, QRectF(image.rect()), box);
    painter.end();
    pages.push_back(image);
  }
  return pages;
}

/// Whether anything dark is drawn in rows top..bottom of `page`, the margins aside.
bool inked(const QImage& page, int top, int bottom) {
  for (int y = top; y < bottom; ++y) {
    for (int x = page.width() / 20; x < page.width() * 19 / 20; ++x) {
      if (qGray(page.pixel(x, y)) < 128) return true;
    }
  }
  return false;
}

// The preview draws its pages with the print run itself: every page of it has its header
// ("File:", date, page number), a page that holds only a plot never shown on screen included,
// and none is empty.
TEST_F(PrintDialogTest, EveryPreviewPageHasItsHeader) {
  frame->Calculate1Click();
  frame->state().PlotList = pvo::testdata::twoSamplePlots();  // the second never shown
  frame->plotForm()->PlotsReplaced();
  QApplication::processEvents();
  std::vector<QImage> pages;
  dialog->setPreviewShown([&](QPrintPreviewDialog& preview) {
    pages = previewPages(preview, 600);
    preview.reject();
  });
  whenModal(dialog, [&] {
    dialog->WeatherBox->setChecked(true);
    for (int i = 0; i < dialog->PlotBox->count(); ++i)
      dialog->PlotBox->item(i)->setCheckState(Qt::Checked);
    QTest::mouseClick(dialog->PreviewBtn, Qt::LeftButton);
    dialog->CancelBtn->click();
  });
  frame->PrintPreview1->trigger();
  QApplication::processEvents();
  dialog->setPreviewShown({});
  ASSERT_GE(pages.size(), 3u);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const QImage& page = pages[i];
    // The header's lines lie in the top 8 % of the page, above anything a printout draws.
    EXPECT_TRUE(inked(page, page.height() / 100, page.height() * 8 / 100)) << "no header";
    EXPECT_TRUE(inked(page, page.height() / 10, page.height() * 9 / 10)) << "an empty page";
  }
}

TEST_F(PrintDialogTest, APrinterThatCannotBeginGivesTheMessage) {
  target = dir.path() + QStringLiteral("/no/such/folder/out.pdf");
  printWith([this] { QTest::mouseClick(dialog->OKBtn, Qt::LeftButton); });
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text,
            "Printer exception encountered.  Please check the printer and try again.");
  EXPECT_EQ(boxes.requests[0].caption, "Error");
  EXPECT_FALSE(dialog->Printing);
}

}  // namespace
}  // namespace pvo::gui::testing
