#pragma once
// The print frame's device on Qt's paged devices: a printer (QPrinter) or a PDF file
// (QPdfWriter), drawn through the plot engine's QPainter canvas; and a whole report written
// as a PDF file.

#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>
#include <memory>
#include <string>

#include "core/print/print_device.h"
#include "core/print/print_run.h"
#include "render/qpainter_canvas.h"

namespace pvo::render {

class PagedPrintDevice final : public print::PrintDevice {
 public:
  /// Prints on `device`. `abandon` is called when a document is abandoned (a printer's
  /// abort(), or dropping a PDF's bytes), `pageDone` after each page is ended (the print
  /// dialog lets the event loop run there).
  explicit PagedPrintDevice(QPagedPaintDevice& device, std::function<void()> abandon = {},
                            std::function<void()> pageDone = {});
  ~PagedPrintDevice() override;

  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void AbortDoc() override;
  int PageWidth() const override;
  int PageHeight() const override;
  bool Landscape() const override;
  int Resolution() const override;
  print::FontMetrics MeasureCellFont(const plot::FontSpec& font) override;

  void SetPen(plot::Rgb color, plot::PenSpec pen) override;
  void SetBrush(std::optional<plot::Rgb> fill) override;
  void Line(plot::Point from, plot::Point to) override;
  void Polyline(std::span<const plot::Point> points) override;
  void Polygon(std::span<const plot::Point> points) override;
  void Ellipse(plot::Rect box) override;
  void FillRect(plot::Rect box, plot::Rgb color) override;
  void SetFont(const plot::FontSpec& font) override;
  plot::TextExtent MeasureText(std::string_view text) override;
  void Text(plot::Point anchor, std::string_view text) override;
  void SetClip(std::optional<plot::Rect> clip) override;

 private:
  plot::Canvas& canvas();

  QPagedPaintDevice& device_;
  std::function<void()> abandon_;
  std::function<void()> pageDone_;
  QPainter painter_;
  std::unique_ptr<QPainterCanvas> canvas_;
};

/// Paper of a PDF report.
enum class ReportPaper { Letter, A4 };

/// What a report shows in its page headers.
struct ReportHeader {
  std::string fileName;  // after "File:"
  std::string dateTime;  // before "   Page n"
};

/// The current date and time as the page header shows them: the system's short date and
/// long time formats.
std::string PrintDateTime();

/// Prints `choice` with `routines` as a PDF file at `path` (portrait, no margins, 600 px per
/// inch). The file is written through a temporary file and renamed: a failure leaves no file
/// and an existing file unchanged. Throws pvo::FileError naming the file.
void WriteReportPdf(const std::string& path, ReportPaper paper, const ReportHeader& header,
                    const print::PrintChoice& choice, print::PrintRoutines& routines);

}  // namespace pvo::render
