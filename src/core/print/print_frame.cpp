/*
 * Builds the fonts a printout measures and writes with, and keeps the page layout of one print
 * job. BeginPrintJob opens the document, then calls SetupPageMetrics and PrintPageHeader.
 * Printouts call AdvanceLines before each line; near the foot of the page it calls NewPrintPage,
 * which draws the next header. While a header is being drawn beginningPage_ is set, so the
 * header's own advances never start another page. EndPrintJob or AbortPrintJob closes the job and
 * clears LinesPerPage, so the next job takes the margins afresh.
 */
#include "core/print/print_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace pvo::print {
namespace {

// One entry for each face number 0..7 of PrintFontSettings.
struct FaceEntry {
  const char* face;
  bool fixedPitch;
};

// "Times" is the plot engine's name of the Times New Roman face; the fixed-pitch face stands
// for Courier New.
constexpr std::array<FaceEntry, 8> kFaces = {{{"Arial", false},
                                              {"Arial", false},
                                              {"Times", false},
                                              {"", true},
                                              {"Symbol", false},
                                              {"MS LineDraw", false},
                                              {"Century SchoolBook", false},
                                              {"Bookman Old Style", false}}};
// Points for size numbers 0..6; numbers 0 and 3 both give 12 points.
constexpr std::array<int, 7> kSizes = {12, 9, 10, 12, 14, 16, 18};

/// The long side of a page is taken as 11 inches.
constexpr int kInchesPerPage = 11;

int roundPx(double v) {
  return static_cast<int>(std::lround(v));
}

}  // namespace

plot::FontSpec MeasuringFont(PrintFontSettings settings, int dotsPerInch) {
  // A face or size outside its table falls back to entry 0, so a stored setting never indexes past
  // a table.
  const int face =
      settings.PrintFontFace >= 0 && settings.PrintFontFace < 8 ? settings.PrintFontFace : 0;
  const int size =
      settings.PrintFontSize >= 0 && settings.PrintFontSize < 7 ? settings.PrintFontSize : 0;
  plot::FontSpec font;
  font.Face = kFaces[static_cast<std::size_t>(face)].face;
  font.FixedPitch = kFaces[static_cast<std::size_t>(face)].fixedPitch;
  // Points become pixels at 72 points per inch: 300 dots per inch and size 0 (12 points) give 300
  // * 12 / 72 = 50 px.
  font.Height = roundPx(dotsPerInch * kSizes[static_cast<std::size_t>(size)] / 72.0);
  return font;
}

plot::FontSpec PointFont(const char* face, int points, int resolution, bool bold) {
  plot::FontSpec font;
  font.Face = face;
  font.Height = roundPx(resolution * points / 72.0);
  font.Bold = bold;
  return font;
}

PrintFrame::PrintFrame(PrintDevice& device, std::string fileName, std::string dateTime,
                       PrintFontSettings settings, int screenLineHeight)
    : device_(device),
      fileName_(std::move(fileName)),
      dateTime_(std::move(dateTime)),
      settings_(settings),
      screenLineHeight_(screenLineHeight) {}

void PrintFrame::BeginPrintJob() {
  LinesPerPage = 0;
  device_.BeginDoc();  // throws PrinterError: nothing is open then
  // PrintPageHeader replaces this font with the text font before anything is drawn.
  device_.SetFont(PointFont("Arial", 9, device_.Resolution()));
  // JobActive is set only after BeginDoc returned, so a throw leaves AdvanceLines and NewPrintPage
  // inert.
  JobActive = true;
  SetupPageMetrics();
  // PrintPageHeader increments the count, so the first header shows page 1.
  PageCount = 0;
  PrintPageHeader();
}

void PrintFrame::SetupPageMetrics() {
  // A portrait page 3300 px high gives 3300 / 11 = 300 dots per inch.
  DotsPerInch = (device_.Landscape() ? device_.PageWidth() : device_.PageHeight()) / kInchesPerPage;
  const FontMetrics metrics = device_.MeasureCellFont(MeasuringFont(settings_, DotsPerInch));
  // LinesPerPage is 0 only between jobs, so page size and margins are fixed at the start of a job.
  if (LinesPerPage <= 0) {
    PageWidth = device_.PageWidth();
    PageHeight = device_.PageHeight();
    LeftMargin = roundPx(0.75 * DotsPerInch);
    HalfMargin = LeftMargin / 2;
  }
  // Ten percent above cell plus leading: a 50 px cell with no leading gives 55 px, and a 3300 px
  // page then holds 60 lines.
  LineHeight = roundPx((metrics.Height + metrics.ExternalLeading) * 1.1);
  CharWidth = metrics.AveCharWidth;
  if (LineHeight < 1) LineHeight = std::max(1, screenLineHeight_);
  LinesPerPage = std::max(5, PageHeight / LineHeight);
  CurrentLine = 1;
}

plot::FontSpec PrintFrame::TextFont(bool bold) const {
  return PointFont("Arial", 12, device_.Resolution(), bold);
}

void PrintFrame::RestoreTextFont() {
  device_.SetFont(TextFont());
}

void PrintFrame::PrintPageHeader() {
  // A call nested in NewPrintPage finds the flag already set, so only the outermost call clears
  // it.
  const bool outer = !std::exchange(beginningPage_, true);
  RestoreTextFont();
  AdvanceLines(1);
  device_.Text({LeftMargin, LineY()}, "File:" + fileName_);
  ++PageCount;
  const std::string dated = dateTime_ + "   Page " + std::to_string(PageCount);
  const int datedWidth = device_.MeasureText(dated).Width;
  device_.Text({PageWidth - HalfMargin - datedWidth, 2 * LineHeight}, dated);
  if (PageCount == 1) {
    const std::string version = (std::string("Orvano Ver. ") + kVersionText).substr(0, 25);
    const int width = device_.MeasureText(version).Width;
    const int x = LeftMargin + (PageWidth - LeftMargin - HalfMargin - width) / 2;
    device_.Text({std::max(LeftMargin, x), (CurrentLine + 1) * LineHeight}, version);
  }
  CurrentLine = 5;
  bodyStart_ = CurrentLine;
  if (outer) beginningPage_ = false;
}

void PrintFrame::AdvanceLines(int n) {
  CurrentLine += n;
  // With 60 lines per page, moving from 56 to 57 reaches 60 - 3, so a new page begins. Its header
  // and one line leave 6, and the step is taken again, giving 7.
  if (JobActive && !beginningPage_ && CurrentLine >= LinesPerPage - 3) {
    NewPrintPage();
    CurrentLine += n;
  }
}

void PrintFrame::NewPrintPage() {
  if (!JobActive) return;
  const bool outer = !std::exchange(beginningPage_, true);
  device_.NewPage();
  CurrentLine = 1;
  PrintPageHeader();
  AdvanceLines(1);
  bodyStart_ = CurrentLine;
  if (outer) beginningPage_ = false;
}

void PrintFrame::KeepLinesTogether(int n) {
  // CurrentLine > bodyStart_ means something is below the header. On a fresh page the lines go
  // there even when they do not fit.
  if (JobActive && !Fits(n) && CurrentLine > bodyStart_) NewPrintPage();
}

void PrintFrame::ContinueTable(int n, const std::function<void()>& heading) {
  // Unlike KeepLinesTogether, this breaks even right after a header, then repeats the heading.
  if (!JobActive || Fits(n)) return;
  NewPrintPage();
  if (heading) heading();
}

void PrintFrame::EndPrintJob() {
  if (!JobActive) return;
  JobActive = false;
  LinesPerPage = 0;
  device_.EndDoc();
}

void PrintFrame::AbortPrintJob() {
  // The device is told even when the job never opened: a document that failed half-way
  // through beginning is abandoned all the same.
  JobActive = false;
  LinesPerPage = 0;
  device_.AbortDoc();
}

}  // namespace pvo::print
