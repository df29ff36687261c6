#pragma once
// Pictures of a plot: the plot drawn as on screen into an image, an SVG drawing or a PDF page,
// and written to a file whose extension chooses the format.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <string>

#include "core/model/plot_records.h"

class QPainter;

namespace pvo::render {

/// The file formats of plot pictures.
enum class PictureFormat { Png, Svg, Pdf };

/// The format named by the extension of `path` (".png", ".svg", ".pdf" in any case). Throws
/// pvo::FileError naming the file for any other extension.
PictureFormat PictureFormatOf(const std::string& path);

/// Draws `plot` on `painter`, whose device is `size` pixels, as the plot window draws it: white
/// background, screen target at scale 1, clipped to the picture. The plot is drawn from a copy,
/// so the caller's plot keeps its text boxes (a text waiting to be centred on its anchor stays
/// so); the copy as drawn is returned.
plot::TPlotWInfo DrawPlotPicture(QPainter& painter, const plot::TPlotWInfo& plot, QSize size);

/// Width [px] of a legend text (Windows-1252) in the font the plot window lays legend entries
/// out with. Needs a Qt GUI application.
int LegendTextWidth(const std::string& text);

/// The size of a picture that holds the whole plot (plot::WholePictureSize of the plot as the
/// plot window draws it): the size File > Export Plot..., Copy Window and `pvorvano-cli plot`
/// draw a plot at unless told another.
QSize WholePlotSize(const plot::TPlotWInfo& plot);

/// The plot in an image of `size` pixels.
QImage PlotImage(const plot::TPlotWInfo& plot, QSize size);

/// The bytes of a picture file of the plot in `format`: a PNG image of `size` pixels; an SVG
/// drawing of that size and view box; a PDF page of that size at 96 pixels per inch drawn in
/// the same pixel coordinates, so that the three show the same layout. SVG and PDF carry the
/// plot's caption (or "Plot") as their title.
QByteArray PlotPictureBytes(const plot::TPlotWInfo& plot, PictureFormat format, QSize size);

/// Writes the plot's picture to `path` in the format of its extension. The file is written
/// through a temporary file and renamed, so a failed write leaves no partial file and an
/// existing file unchanged. Throws pvo::FileError naming the file.
void WritePlotPicture(const plot::TPlotWInfo& plot, const std::string& path, QSize size);

}  // namespace pvo::render
