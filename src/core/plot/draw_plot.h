#pragma once
// Drawing a whole plot: the plot rectangle, every curve with its axes, tick marks, number
// labels, grid lines, line and symbols, the frame, and the free texts with their legend
// samples, on any Canvas.

#include <cstdint>
#include <optional>

#include "core/model/plot_records.h"
#include "core/plot/canvas.h"

namespace pvo::plot {

/// Where a drawing goes.
enum class DrawTarget : std::uint8_t {
  Screen,     // the plot window (also pictures written to files)
  Clipboard,  // a picture of the window for the clipboard: no clipping, no skipped Y labels
  Printer,    // a printed page: the plot is scaled and placed below the current print line
};

/// The printed page as the print frame gives it to a plot [printer px].
struct PagePlacement {
  std::int32_t PageWidth = 0;
  std::int32_t PageHeight = 0;
  std::int32_t LeftMargin = 0;
  std::int32_t TopMargin = 0;  // page y of the top of the plot
};

/// The drawing context: target, scale and clip, passed to every drawing step.
struct DrawContext {
  DrawTarget Target = DrawTarget::Screen;
  /// Target pixels per screen pixel (1 on screen and for the clipboard). Printing may shrink
  /// it so that a plot wider than the page fits.
  double PlotScale = 1;
  /// Clip of the target: the window's client rectangle on screen, the page on the printer.
  Rect ClipRgn;
  /// Region being repainted on screen; curves are drawn only when it meets the plot
  /// rectangle. nullopt: everything.
  std::optional<Rect> Repaint;
  /// The page, when printing.
  PagePlacement Page;
};

/// The plot window's client area a plot is laid out in [px]: the size a picture of a plot has
/// at least, and the area a printed plot is scaled from.
inline constexpr int kPlotWindowWidth = 700;
inline constexpr int kPlotWindowHeight = 500;
/// Sides of a plot picture [px]: large enough to hold a frame, small enough to stay a picture.
inline constexpr int kMinPictureSide = 50;
inline constexpr int kMaxPictureSide = 8000;
/// White space a picture (and the plot window's scroll range) keeps beyond what a drawing
/// reached to the right and below [px].
inline constexpr int kPictureMargin = 50;

/// Width and height [px] of a picture that holds the whole of `drawn`, a plot whose bounding
/// box (PlotMinMax) a drawing on screen has just set: the box from the origin plus the margin,
/// at least the plot window's area, each side within kMinPictureSide..kMaxPictureSide.
Point WholePictureSize(const TPlotWInfo& drawn);

/// Draws `plot` on `canvas`. Updates what a drawing records in the plot: the plot rectangle,
/// the resize grip, the bounding box of the drawing (screen and clipboard), the widest left
/// Y label, the curves' ordinals and the boxes of the texts.
void DisplayPlot(TPlotWInfo& plot, Canvas& canvas, DrawContext& context);

}  // namespace pvo::plot
