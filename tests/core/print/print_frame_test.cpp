// The page frame on a recording device: metrics from the page and the measuring font, page
// headers, page breaks, and the print run's order, abort and failure handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/print/fake_print_device.h"
#include "core/print/print_frame.h"
#include "core/print/print_run.h"

namespace {

using pvo::print::PrintChoice;
using pvo::print::PrintFrame;
using pvo::print::PrintRoutines;
using pvo::print::RunPrintJob;
using pvo::testing::FakePrintDevice;

constexpr const char* kDate = "12/16/2026 4:52:54 PM";

// A letter page at 100 px per inch: DotsPerInch 100, the measuring font's cell
// round(100 x 12 / 72) = 17 px with 1 px leading, LineHeight round(18 x 1.1) = 20,
// LinesPerPage 1100 / 20 = 55, CharWidth 7 x 17 / 12 = 9, margins 75 and 37.
TEST(PrintFrame, MetricsComeFromThePageAndTheMeasuringFont) {
  struct Case {
    int width, height;
    bool landscape;
    pvo::print::PrintFontSettings font;
    int dpi, lineHeight, charWidth, linesPerPage, leftMargin;
  };
  const Case cases[] = {
      {850, 1100, false, {}, 100, 20, 9, 55, 75},
      // Landscape: the long side, now the width, is 11 inches.
      {1100, 850, true, {}, 100, 20, 9, 42, 75},
      // A4 at 600 px per inch: 7016 / 11 = 637; cell round(637 x 12 / 72) = 106,
      // LineHeight round(107 x 1.1) = 118.
      {4961, 7016, false, {}, 637, 118, 61, 59, 478},
      // Face 3 (fixed pitch) at size 6 (18 points): cell 25, LineHeight round(26 x 1.1) = 29.
      {850, 1100, false, {3, 6}, 100, 29, 14, 37, 75},
  };
  for (const Case& c : cases) {
    FakePrintDevice device(c.width, c.height, c.landscape);
    PrintFrame frame(device, "F.PVO", kDate, c.font);
    frame.BeginPrintJob();
    SCOPED_TRACE(c.width);
    EXPECT_EQ(frame.DotsPerInch, c.dpi);
    EXPECT_EQ(frame.LineHeight, c.lineHeight);
    EXPECT_EQ(frame.CharWidth, c.charWidth);
    EXPECT_EQ(frame.LinesPerPage, c.linesPerPage);
    EXPECT_EQ(frame.LeftMargin, c.leftMargin);
    EXPECT_EQ(frame.HalfMargin, c.leftMargin / 2);
    EXPECT_EQ(frame.PageWidth, c.width);
    EXPECT_EQ(frame.CurrentLine, 5);
  }
}

TEST(PrintFrame, PagesTooShortForTheirHeaderStillGetFiveLines) {
  // A 12 px page: DotsPerInch 1, a cell of 0 px, LineHeight round((0 + 1) x 1.1) = 1.
  FakePrintDevice device(60, 12);
  PrintFrame frame(device, "F.PVO", kDate);
  frame.BeginPrintJob();
  EXPECT_EQ(frame.LineHeight, 1);
  EXPECT_EQ(frame.LinesPerPage, 12);

  // Regression: a page of five lines is full before its header is complete. Beginning a page
  // broke it again, beginning pages without end; now each advance starts one new page.
  FakePrintDevice tiny(30, 4);
  PrintFrame small(tiny, "F.PVO", kDate, {}, 1);
  small.BeginPrintJob();
  EXPECT_EQ(small.LinesPerPage, 5);
  for (int i = 0; i < 3; ++i) small.AdvanceLines(1);
  small.EndPrintJob();
  EXPECT_EQ(tiny.pages, 4);
  EXPECT_EQ(tiny.events.back(), "end");
}

TEST(PrintFrame, HeaderOnEveryPageWithItsNumberAndTheVersionOnTheFirst) {
  FakePrintDevice device;
  PrintFrame frame(device, "C:\\PV\\Defaults.PVO", kDate);
  frame.BeginPrintJob();
  // Lines 6..51 fit on page 1 (the last three lines of 55 stay empty); the 47th advance breaks.
  for (int i = 0; i < 46; ++i) frame.AdvanceLines(1);
  EXPECT_EQ(frame.CurrentLine, 51);
  EXPECT_EQ(device.pages, 1);
  frame.AdvanceLines(1);
  EXPECT_EQ(device.pages, 2);
  EXPECT_EQ(frame.CurrentLine, 7);  // header to line 5, one line below it, then the advance
  for (int i = 0; i < 45; ++i) frame.AdvanceLines(1);
  EXPECT_EQ(device.pages, 3);
  frame.EndPrintJob();
  EXPECT_EQ(device.events, (std::vector<std::string>{"begin", "page", "page", "end"}));

  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const auto texts = device.textsOn(page);
    ASSERT_EQ(texts.size(), page == 1 ? 3u : 2u);
    EXPECT_EQ(texts[0].text, "File:C:\\PV\\Defaults.PVO");
    EXPECT_EQ(texts[0].at, (pvo::plot::Point{75, 40}));  // line 2: the header advances first
    EXPECT_EQ(texts[0].font.Face, "Arial");
    EXPECT_EQ(texts[0].font.Height, 17);  // 12 points at the printer's 100 px per inch
    const std::string dated = std::string(kDate) + "   Page " + std::to_string(page);
    EXPECT_EQ(texts[1].text, dated);
    // Right-aligned to end at 850 - 37.
    EXPECT_EQ(texts[1].at.X + 7 * FakePrintDevice::CharCount(dated) * 17 / 12, 813);
    EXPECT_EQ(texts[1].at.Y, 40);
  }
  // Centred between the margins: 75 + (850 - 75 - 37 - 168) / 2.
  const auto version = device.find("Orvano Ver. 3.63W");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->at, (pvo::plot::Point{360, 60}));  // the line below the "File:" line
}

/// Records the items in the order they are printed; each prints one line.
class RecordingRoutines : public PrintRoutines {
 public:
  std::vector<std::string> printed;
  void SystemParameters(PrintFrame& f) override { note(f, "system"); }
  void EconomicsParameters(PrintFrame& f) override { note(f, "economics"); }
  void MonthlyResults(PrintFrame& f) override { note(f, "monthly"); }
  void EconomicOutput(PrintFrame& f) override { note(f, "economic-output"); }
  void WeatherData(PrintFrame& f) override { note(f, "weather"); }
  void HourlyResults(PrintFrame& f, int m) override { note(f, "hourly " + std::to_string(m)); }
  void CashFlow(PrintFrame& f) override { note(f, "cash-flow"); }
  void Plot(PrintFrame& f, int n) override { note(f, "plot " + std::to_string(n)); }

 private:
  void note(PrintFrame& f, const std::string& what) {
    printed.push_back(what);
    f.AdvanceLines(1);
    f.Canvas().Text({f.LeftMargin, f.LineY()}, what);
  }
};

PrintChoice everything() {
  PrintChoice c;
  c.SysPar = c.EconPar = c.Solution = c.EconBox = c.WeatherBox = c.HourlyBox = c.CashFlowBox = true;
  c.Plots = {2, 1};
  return c;
}

TEST(RunPrintJob, PrintsTheChosenItemsInTheirFixedOrder) {
  FakePrintDevice device;
  PrintFrame frame(device, "F.PVO", kDate);
  RecordingRoutines routines;
  PrintChoice choice = everything();
  choice.Month = 7;
  int polls = 0;
  const auto outcome = RunPrintJob(frame, choice, routines, [&] { return ++polls, false; });
  EXPECT_TRUE(outcome.opened);
  EXPECT_FALSE(outcome.aborted);
  EXPECT_EQ(routines.printed,
            (std::vector<std::string>{"system", "economics", "monthly", "economic-output",
                                      "weather", "hourly 7", "cash-flow", "plot 2", "plot 1"}));
  EXPECT_EQ(polls, 9);  // before each of the seven boxes and each plot
  // The parameter and weather printouts are followed by one empty line.
  EXPECT_EQ(device.find("system")->at.Y, 6 * 20);
  EXPECT_EQ(device.find("economics")->at.Y, 8 * 20);
  EXPECT_EQ(device.find("monthly")->at.Y, 10 * 20);
  EXPECT_EQ(device.find("hourly 7")->at.Y, 14 * 20);
  EXPECT_FALSE(frame.JobActive);
  EXPECT_EQ(device.events.back(), "end");
  EXPECT_EQ(outcome.pages, device.pages);
}

// The command line lists its items from kPrintOrder: each box of the table chooses its own
// item, and a run with everything chosen prints them in the table's order.
TEST(RunPrintJob, ThePrintOrderTableIsTheOrderOfTheRun) {
  // The item a recorded line belongs to: its first word ("hourly 3", "plot 1").
  const auto itemOf = [](const std::string& printed) {
    const std::string word = printed.substr(0, printed.find(' '));
    return word == "plot" ? std::string("plots") : word;
  };
  for (const pvo::print::PrintItemInfo& info : pvo::print::kPrintOrder) {
    SCOPED_TRACE(std::string(info.name));
    FakePrintDevice device;
    PrintFrame frame(device, "F.PVO", kDate);
    RecordingRoutines routines;
    PrintChoice choice;
    choice.Month = 3;
    if (bool PrintChoice::*box = pvo::print::printBox(info.item)) {
      choice.*box = true;
    } else {
      EXPECT_EQ(info.item, pvo::print::PrintItem::Plots);
      choice.Plots = {1};
    }
    RunPrintJob(frame, choice, routines, nullptr);
    ASSERT_EQ(routines.printed.size(), 1u);
    EXPECT_EQ(itemOf(routines.printed[0]), info.name);
  }
  FakePrintDevice device;
  PrintFrame frame(device, "F.PVO", kDate);
  RecordingRoutines routines;
  PrintChoice choice = everything();
  choice.Month = 3;
  choice.Plots = {1};
  RunPrintJob(frame, choice, routines, nullptr);
  ASSERT_EQ(routines.printed.size(), pvo::print::kPrintOrder.size());
  for (std::size_t i = 0; i < routines.printed.size(); ++i) {
    EXPECT_EQ(itemOf(routines.printed[i]), pvo::print::kPrintOrder[i].name);
  }
}

TEST(RunPrintJob, HourlyAllPrintsTheTwelveMonthsInOrderAndNothingTickedGivesTheHeaderPage) {
  FakePrintDevice device;
  PrintFrame frame(device, "F.PVO", kDate);
  RecordingRoutines routines;
  PrintChoice choice;
  choice.HourlyBox = true;
  RunPrintJob(frame, choice, routines, nullptr);
  ASSERT_EQ(routines.printed.size(), 12u);
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(routines.printed[m - 1], "hourly " + std::to_string(m));

  FakePrintDevice empty;
  PrintFrame emptyFrame(empty, "F.PVO", kDate);
  RecordingRoutines none;
  const auto outcome = RunPrintJob(emptyFrame, PrintChoice{}, none, nullptr);
  EXPECT_TRUE(outcome.opened);
  EXPECT_EQ(empty.events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(empty.texts.size(), 3u);  // the first page's header only
}

TEST(RunPrintJob, AnAbortBetweenItemsStopsTheRunAndDeliversThePagesSoFar) {
  FakePrintDevice device;
  PrintFrame frame(device, "F.PVO", kDate);
  RecordingRoutines routines;
  int polls = 0;
  // Abort pressed while the monthly table prints: seen at the poll before economic output.
  const auto outcome = RunPrintJob(frame, everything(), routines, [&] { return ++polls == 4; });
  EXPECT_TRUE(outcome.aborted);
  EXPECT_EQ(routines.printed, (std::vector<std::string>{"system", "economics", "monthly"}));
  EXPECT_EQ(polls, 4);  // no more questions after the abort
  EXPECT_EQ(device.events, (std::vector<std::string>{"begin", "end"}));
}

TEST(RunPrintJob, APrinterThatFailsToOpenGivesTheMessageAndNoJob) {
  FakePrintDevice device;
  device.failBegin = true;
  PrintFrame frame(device, "F.PVO", kDate);
  RecordingRoutines routines;
  const auto outcome = RunPrintJob(frame, everything(), routines, nullptr);
  EXPECT_FALSE(outcome.opened);
  EXPECT_EQ(outcome.message,
            "Printer exception encountered.  Please check the printer and try again.");
  EXPECT_TRUE(routines.printed.empty());
  EXPECT_TRUE(device.texts.empty());
  EXPECT_EQ(device.events, (std::vector<std::string>{"abort"}));
  EXPECT_FALSE(frame.JobActive);
}

TEST(RunPrintJob, APrintoutThatFailsAbandonsTheJob) {
  struct Failing : RecordingRoutines {
    void MonthlyResults(PrintFrame&) override { throw std::runtime_error("broken"); }
  } routines;
  FakePrintDevice device;
  PrintFrame frame(device, "F.PVO", kDate);
  EXPECT_THROW(RunPrintJob(frame, everything(), routines, nullptr), std::runtime_error);
  EXPECT_EQ(device.events, (std::vector<std::string>{"begin", "abort"}));
  EXPECT_FALSE(frame.JobActive);
}

}  // namespace
