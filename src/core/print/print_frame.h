#pragma once
// The page frame every printout goes through: one print job, a line counter running down the
// page, new pages with their header ("File:" line, date and page number, and on the first page
// the program's version), and the metrics a printout lays its lines out with.
//
// A printout advances the counter with AdvanceLines before each line and draws the line at
// y = CurrentLine x LineHeight, x from LeftMargin. The frame never moves what is drawn: a
// printout that advances past the foot of the page simply continues on the next one. The last
// three lines of a page stay empty.

#include <functional>
#include <string>

#include "core/model/version.h"
#include "core/plot/canvas.h"
#include "core/print/print_device.h"

namespace pvo::print {

/// The message shown when the printer cannot begin a job.
inline constexpr const char* kPrinterExceptionMessage =
    "Printer exception encountered.  Please check the printer and try again.";

/// The program's version text, printed in the first page's header.
using model::kVersionText;

/// Face (0..7) and size (0..6) of the measuring font, which sets the line height and the
/// average character width of every printout.
struct PrintFontSettings {
  int PrintFontFace = 0;
  int PrintFontSize = 0;
};

/// The measuring font for `settings` with a cell height for `dotsPerInch`: faces "Arial"
/// (0, 1), "Times" (2), fixed pitch (3), "Symbol", "MS LineDraw", "Century SchoolBook",
/// "Bookman Old Style" (4..7); sizes 12, 9, 10, 12, 14, 16, 18 points (0..6). Out-of-range
/// settings count as 0.
plot::FontSpec MeasuringFont(PrintFontSettings settings, int dotsPerInch);

/// A font of `face` at `points` on a device of `resolution` px per inch (em height).
plot::FontSpec PointFont(const char* face, int points, int resolution, bool bold = false);

class PrintFrame {
 public:
  /// `fileName` follows "File:" in every page header; `dateTime` is the date and time the
  /// header shows ("   Page n" is appended). `screenLineHeight` is the character height of
  /// the input windows' screen font, the line height of last resort.
  PrintFrame(PrintDevice& device, std::string fileName, std::string dateTime,
             PrintFontSettings settings = {}, int screenLineHeight = 16);

  /// Opens the job: begins the document, sets the metrics and prints the first page header.
  /// A device that cannot begin throws PrinterError; the frame is then left idle.
  void BeginPrintJob();
  /// Computes DotsPerInch, the margins (at the start of a job), LineHeight, CharWidth and
  /// LinesPerPage; CurrentLine = 1.
  void SetupPageMetrics();
  /// Draws the header of the current page and sets CurrentLine = 5.
  void PrintPageHeader();
  /// Moves CurrentLine down by n; when the page is full (CurrentLine >= LinesPerPage - 3) a
  /// new page begins and CurrentLine moves down by n again on it.
  void AdvanceLines(int n);
  /// Ends the page and begins the next one with its header, one line below it.
  void NewPrintPage();
  /// Whether `n` more lines, each advanced to with AdvanceLines(1), stay on the current page.
  bool Fits(int n) const { return !JobActive || CurrentLine + n < LinesPerPage - 3; }
  /// Keeps the next `n` lines together: when they do not fit below what the page already
  /// holds, a new page begins first. A page with nothing below its header is never left empty.
  void KeepLinesTogether(int n);
  /// Before a table row of `n` lines: when the row does not fit on the current page, a new
  /// page begins and `heading` prints the table's heading lines again at its top, so that a
  /// table continued on a new page still names its columns.
  void ContinueTable(int n, const std::function<void()>& heading);
  /// Closes the job: everything printed is delivered.
  void EndPrintJob();
  /// Abandons the job after a failure: nothing is delivered.
  void AbortPrintJob();

  PrintDevice& Canvas() { return device_; }

  /// The font printouts write their lines in: "Arial" 12 points, as every page header leaves
  /// it; `bold` for headings.
  plot::FontSpec TextFont(bool bold = false) const;
  /// Sets the text font (regular) on the canvas again, after a printout changed it.
  void RestoreTextFont();
  /// y of the current line.
  int LineY() const { return CurrentLine * LineHeight; }

  bool JobActive = false;
  int DotsPerInch = 0;
  int LeftMargin = 0;
  int HalfMargin = 0;
  int LineHeight = 0;
  int CharWidth = 0;
  int PageWidth = 0;
  int PageHeight = 0;
  int LinesPerPage = 0;
  int CurrentLine = 0;
  int PageCount = 0;

 private:
  PrintDevice& device_;
  std::string fileName_;
  std::string dateTime_;
  PrintFontSettings settings_;
  int screenLineHeight_;
  // Set while a page is being begun: the header's own line advances never break the page
  // (a page shorter than its header would otherwise begin new pages without end).
  bool beginningPage_ = false;
  // CurrentLine when the page's header was complete: the page holds nothing below it yet.
  int bodyStart_ = 0;
};

}  // namespace pvo::print
