#include "render/print_device.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <cmath>
#include <span>

#include "core/model/atomic_file.h"
#include "core/model/errors.h"
#include "core/print/print_frame.h"

namespace pvo::render {
namespace {

/// Resolution of a PDF report: fine enough that a 1 px pen and the rounding of the line
/// layout stay invisible.
constexpr int kReportDpi = 600;

}  // namespace

PagedPrintDevice::PagedPrintDevice(QPagedPaintDevice& device, std::function<void()> abandon,
                                   std::function<void()> pageDone)
    : device_(device), abandon_(std::move(abandon)), pageDone_(std::move(pageDone)) {}

PagedPrintDevice::~PagedPrintDevice() {
  canvas_.reset();
  if (painter_.isActive()) painter_.end();
}

void PagedPrintDevice::BeginDoc() {
  if (!painter_.begin(&device_)) throw print::PrinterError("the printer cannot begin a document");
  canvas_ = std::make_unique<QPainterCanvas>(painter_);
}

void PagedPrintDevice::NewPage() {
  if (pageDone_) pageDone_();
  device_.newPage();
}

void PagedPrintDevice::EndDoc() {
  canvas_.reset();
  if (painter_.isActive()) painter_.end();
}

void PagedPrintDevice::AbortDoc() {
  canvas_.reset();
  if (abandon_) abandon_();
  if (painter_.isActive()) painter_.end();
}

int PagedPrintDevice::PageWidth() const {
  return device_.width();
}

int PagedPrintDevice::PageHeight() const {
  return device_.height();
}

bool PagedPrintDevice::Landscape() const {
  return device_.pageLayout().orientation() == QPageLayout::Landscape;
}

int PagedPrintDevice::Resolution() const {
  return device_.logicalDpiY();
}

print::FontMetrics PagedPrintDevice::MeasureCellFont(const plot::FontSpec& wanted) {
  // The font is asked for by its cell height (ascent + descent); Qt makes fonts by their em
  // height, so the em is scaled by the ratio the face's cell has to it.
  plot::FontSpec font = wanted;
  const int cell = std::max(1, wanted.Height);
  QFontMetrics metrics(FontOf(font), &device_);
  if (metrics.height() > 0 && metrics.height() != cell) {
    font.Height = std::max(
        1, static_cast<int>(std::lround(static_cast<double>(cell) * cell / metrics.height())));
    metrics = QFontMetrics(FontOf(font), &device_);
  }
  return {metrics.height(), metrics.leading(), metrics.averageCharWidth()};
}

plot::Canvas& PagedPrintDevice::canvas() {
  if (!canvas_) throw print::PrinterError("no print document is open");
  return *canvas_;
}

void PagedPrintDevice::SetPen(plot::Rgb color, plot::PenSpec pen) {
  canvas().SetPen(color, pen);
}
void PagedPrintDevice::SetBrush(std::optional<plot::Rgb> fill) {
  canvas().SetBrush(fill);
}
void PagedPrintDevice::Line(plot::Point from, plot::Point to) {
  canvas().Line(from, to);
}
void PagedPrintDevice::Polyline(std::span<const plot::Point> points) {
  canvas().Polyline(points);
}
void PagedPrintDevice::Polygon(std::span<const plot::Point> points) {
  canvas().Polygon(points);
}
void PagedPrintDevice::Ellipse(plot::Rect box) {
  canvas().Ellipse(box);
}
void PagedPrintDevice::FillRect(plot::Rect box, plot::Rgb color) {
  canvas().FillRect(box, color);
}
void PagedPrintDevice::SetFont(const plot::FontSpec& font) {
  canvas().SetFont(font);
}
plot::TextExtent PagedPrintDevice::MeasureText(std::string_view text) {
  return canvas().MeasureText(text);
}
void PagedPrintDevice::Text(plot::Point anchor, std::string_view text) {
  canvas().Text(anchor, text);
}
void PagedPrintDevice::SetClip(std::optional<plot::Rect> clip) {
  canvas().SetClip(clip);
}

std::string PrintDateTime() {
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  return (locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" ") +
          locale.toString(now.time(), QLocale::LongFormat))
      .toStdString();
}

void WriteReportPdf(const std::string& path, ReportPaper paper, const ReportHeader& header,
                    const print::PrintChoice& choice, print::PrintRoutines& routines) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kReportDpi);
    pdf.setTitle(QStringLiteral("PV Orvano report"));
    pdf.setCreator(QStringLiteral("PV Orvano"));
    const QPageSize size(paper == ReportPaper::A4 ? QPageSize::A4 : QPageSize::Letter);
    pdf.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    bool abandoned = false;
    PagedPrintDevice device(pdf, [&] { abandoned = true; });
    print::PrintFrame frame(device, header.fileName, header.dateTime);
    const print::PrintOutcome outcome = print::RunPrintJob(frame, choice, routines, nullptr);
    if (!outcome.opened || abandoned) {
      throw FileError(path, "Cannot write " + path + ": the PDF could not be drawn");
    }
  }
  buffer.close();
  if (bytes.isEmpty()) throw FileError(path, "Cannot write " + path + ": the PDF is empty");
  model::writeFileAtomically(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace pvo::render
