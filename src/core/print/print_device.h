#pragma once
// The printer as the print frame sees it: the plot engine's canvas (print_frame.h draws texts,
// lines and rectangles through it, plots draw themselves on it) plus the page operations of a
// printer and the metrics of a font on it. The rendering library implements it on Qt's paged
// devices (a printer or a PDF file); the core's tests record the calls.

#include <stdexcept>

#include "core/plot/canvas.h"

namespace pvo::print {

/// A printer that cannot begin a document (no printer, the output refused).
class PrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Metrics of a font on the printer [printer px].
struct FontMetrics {
  int Height = 0;           // character cell: ascent + descent
  int ExternalLeading = 0;  // space the font asks for between two lines
  int AveCharWidth = 0;     // average character width
};

class PrintDevice : public plot::Canvas {
 public:
  /// Begins the document; the first page is then current. Throws PrinterError when it cannot.
  virtual void BeginDoc() = 0;
  /// Ends the current page and starts a new one.
  virtual void NewPage() = 0;
  /// Ends the document: everything printed is delivered.
  virtual void EndDoc() = 0;
  /// Abandons the document: nothing of it is delivered.
  virtual void AbortDoc() = 0;

  /// Printable page size [printer px], valid once the document has begun.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  /// The page is printed in landscape orientation.
  virtual bool Landscape() const = 0;
  /// The printer's real resolution [px per inch]: fonts given in points are made with it.
  virtual int Resolution() const = 0;
  /// Metrics of `font` on the printer, its Height taken as the character cell height (ascent
  /// plus descent) rather than the em height the canvas uses.
  virtual FontMetrics MeasureCellFont(const plot::FontSpec& font) = 0;
};

}  // namespace pvo::print
