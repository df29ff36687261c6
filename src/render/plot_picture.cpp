/*
 * Turns a plot into a picture. DrawPlotPicture paints it over white on any QPainter device.
 * PlotImage and the PNG, SVG and PDF writers use it to build the bytes in memory through a
 * QBuffer. WritePlotPicture picks the format from the file extension, checks the size and writes
 * the bytes, turning each failure into a FileError that names the path. WholePlotSize and
 * LegendTextWidth draw or measure on a 1×1 scratch image, so sizes are known without a window.
 */
#include "render/plot_picture.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>

#include "core/model/atomic_file.h"
#include "core/model/bytes.h"
#include "core/model/errors.h"
#include "core/plot/draw_plot.h"
#include "core/plot/plot_texts.h"
#include "render/qpainter_canvas.h"

namespace pvo::render {
namespace {

/// Pixels per inch of the plot window's coordinates; a PDF page uses it so that one pixel of
/// the picture is one pixel of the window.
constexpr int kScreenDpi = 96;

QString pictureTitle(const plot::TPlotWInfo& plot) {
  const std::string title = model::windows1252ToUtf8(plot.Title);
  // The stored title is Windows-1252 and is converted to UTF-8; an empty title is shown as "Plot".
  return title.empty() ? QStringLiteral("Plot") : QString::fromStdString(title);
}

QByteArray pngBytes(const plot::TPlotWInfo& plot, QSize size) {
  const QImage image = PlotImage(plot, size);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A failed encode clears the bytes, and WritePlotPicture reports empty bytes as a drawing
  // failure.
  if (!image.save(&buffer, "PNG")) bytes.clear();
  return bytes;
}

QByteArray svgBytes(const plot::TPlotWInfo& plot, QSize size) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(kScreenDpi);
  // The title passes through WithoutXmlForbidden before it is written into the SVG's XML.
  svg.setTitle(WithoutXmlForbidden(pictureTitle(plot)));
  QPainter painter;
  // An empty result here also makes WritePlotPicture throw.
  if (!painter.begin(&svg)) return {};
  DrawPlotPicture(painter, plot, size);
  painter.end();
  return bytes;
}

QByteArray pdfBytes(const plot::TPlotWInfo& plot, QSize size) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setResolution(kScreenDpi);
  pdf.setTitle(pictureTitle(plot));
  pdf.setCreator(QStringLiteral("PV Orvano"));
  // A page exactly the picture's size at 96 pixels per inch, without margins: the painter's
  // coordinates are then the picture's pixels.
  const QPageSize page(QSizeF(static_cast<double>(size.width()) / kScreenDpi,
                              static_cast<double>(size.height()) / kScreenDpi),
                       QPageSize::Inch, QString(), QPageSize::ExactMatch);
  // Example: a 960 × 480 picture gives a 10 × 5 inch page, which at 96 units per inch is 960 × 480
  // painter units.
  pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&pdf)) return {};
  DrawPlotPicture(painter, plot, size);
  painter.end();
  return bytes;
}

}  // namespace

PictureFormat PictureFormatOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The extension is lowercased first, so "Plot.PNG" is PNG. A name with no extension, or with
  // ".jpg", throws.
  if (ext == ".png") return PictureFormat::Png;
  if (ext == ".svg") return PictureFormat::Svg;
  if (ext == ".pdf") return PictureFormat::Pdf;
  throw FileError(path, "Cannot write " + path +
                            ": unknown picture format (the name must end in .png, .svg or .pdf)");
}

plot::TPlotWInfo DrawPlotPicture(QPainter& painter, const plot::TPlotWInfo& plot, QSize size) {
  // DisplayPlot works on this copy, and the copy is returned with whatever the drawing stored in
  // it; the caller's plot is left unchanged.
  plot::TPlotWInfo drawn = plot;
  const plot::Rect whole{0, 0, size.width(), size.height()};
  QPainterCanvas canvas(painter);
  canvas.FillRect(whole, plot::Rgb{255, 255, 255});
  canvas.SetClip(whole);
  plot::DrawContext context;
  context.Target = plot::DrawTarget::Screen;
  context.PlotScale = 1;
  context.ClipRgn = whole;
  plot::DisplayPlot(drawn, canvas, context);
  // The clip is cleared after drawing, so later painting with the same painter is not confined to
  // the plot.
  canvas.SetClip(std::nullopt);
  return drawn;
}

QSize WholePlotSize(const plot::TPlotWInfo& plot) {
  // A drawing on a scratch image finds how far the plot reaches; the clip is the largest
  // picture, so that nothing the plot draws is left out of the reach.
  QImage scratch(1, 1, QImage::Format_RGB32);
  // The 1×1 image only gives the painter a device. The clip region passed to DisplayPlot is what
  // lets the whole plot be drawn.
  QPainter painter(&scratch);
  plot::TPlotWInfo drawn = plot;
  QPainterCanvas canvas(painter);
  plot::DrawContext context;
  context.Target = plot::DrawTarget::Screen;
  context.PlotScale = 1;
  context.ClipRgn = {0, 0, plot::kMaxPictureSide, plot::kMaxPictureSide};
  plot::DisplayPlot(drawn, canvas, context);
  // The extent is read from the drawn copy, so it reflects this drawing.
  const plot::Point size = plot::WholePictureSize(drawn);
  return {size.X, size.Y};
}

QImage PlotImage(const plot::TPlotWInfo& plot, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawPlotPicture(painter, plot, size);
  painter.end();
  return image;
}

QByteArray PlotPictureBytes(const plot::TPlotWInfo& plot, PictureFormat format, QSize size) {
  switch (format) {
    case PictureFormat::Png:
      return pngBytes(plot, size);
    case PictureFormat::Svg:
      return svgBytes(plot, size);
    case PictureFormat::Pdf:
      return pdfBytes(plot, size);
  }
  return {};
}

void WritePlotPicture(const plot::TPlotWInfo& plot, const std::string& path, QSize size) {
  // The format is checked first, so an unknown extension throws before anything is drawn.
  const PictureFormat format = PictureFormatOf(path);
  if (size.width() < 1 || size.height() < 1) {
    throw FileError(path, "Cannot write " + path + ": the picture has no area");
  }
  const QByteArray bytes = PlotPictureBytes(plot, format, size);
  if (bytes.isEmpty()) {
    throw FileError(path, "Cannot write " + path + ": the picture could not be drawn");
  }
  // The bytes reach the file only after drawing succeeded; any failure above throws before the
  // file is touched.
  model::writeFileAtomically(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

int LegendTextWidth(const std::string& text) {
  // A painter on a scratch image gives the canvas the font metrics it needs to measure the text
  // without a window.
  QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&scratch);
  QPainterCanvas canvas(painter);
  return plot::LegendTextWidth(canvas, text);
}

}  // namespace pvo::render
