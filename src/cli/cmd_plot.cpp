// pvorvano-cli plot: a stored plot of a parameter file as a PNG, SVG or PDF picture, drawn by
// the same routine as the plot window, on Qt's offscreen platform (no display needed).
#include <cstdlib>
#include <string>

#include "cli/commands.h"
#include "core/model/errors.h"
#include "core/model/file_identity.h"
#include "core/model/printable.h"
#include "core/model/state.h"
#include "core/params/param_file.h"
#include "core/plot/draw_plot.h"

#if PVORVANO_HAVE_RENDER
#include <QtGlobal>
#include <iostream>
#include "cli/offscreen_gui.h"

#include "render/plot_picture.h"
#endif

namespace pvo::cli {
namespace {

// The plot number is kept as text so that wholeNumber can check it with this command's own
// message. The default "1" is the first plot.
struct PlotOptions {
  std::string path;
  std::string plot = "1";
  std::string output;
  std::string size;  // empty: the plot's whole size
};

constexpr int kMinSide = plot::kMinPictureSide;
constexpr int kMaxSide = plot::kMaxPictureSide;

/// A whole decimal number from `text`, or -1 when it is not one (or exceeds `limit`).
long wholeNumber(const std::string& text, long limit) {
  // The nine-digit cap keeps the value below 10^9, so value * 10 + digit never overflows even a
  // 32-bit long. An empty text, a sign or a space returns -1.
  if (text.empty() || text.size() > 9) return -1;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  // Exceeding the limit returns the same -1 as bad text, so callers see one failure value. For
  // example, wholeNumber("700", 99999999) is 700, and wholeNumber("7a", ...) is -1.
  return value <= limit ? value : -1;
}

struct PictureSize {
  int width = 0;
  int height = 0;
};

PictureSize parseSize(const std::string& text) {
  // The text is split at the first x or X. "700x500" gives 700 and 500. "700" has no separator,
  // and "x500" has an empty width; both end in the first error. The range check follows
  // separately, so "10x10" fails with the side-length message instead.
  const std::size_t x = text.find_first_of("xX");
  const long w = x == std::string::npos ? -1 : wholeNumber(text.substr(0, x), 99999999);
  const long h = x == std::string::npos ? -1 : wholeNumber(text.substr(x + 1), 99999999);
  if (w < 0 || h < 0) {
    throw std::runtime_error("--size " + text + ": expected WIDTHxHEIGHT in pixels, e.g. 700x500");
  }
  if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) {
    throw std::runtime_error("--size " + text + ": each side must be " + std::to_string(kMinSide) +
                             " to " + std::to_string(kMaxSide) + " pixels");
  }
  return {static_cast<int>(w), static_cast<int>(h)};
}

void runPlot(const PlotOptions& o) {
  // Every argument is checked before the file is read, so a mistake costs no work.
  const PictureSize size = o.size.empty() ? PictureSize{} : parseSize(o.size);
  // The limit of 99999 keeps the number within long. "0", "-1" and any text that is not a number
  // give values below 1 and are refused.
  const long number = wholeNumber(o.plot, 99999);
  if (number < 1)
    throw std::runtime_error("--plot " + o.plot + ": expected a plot number, 1 or more");

#if PVORVANO_HAVE_RENDER
  // This is called before the file is read, and its result is not used here.
  render::PictureFormatOf(o.output);
  model::refuseOutputOverInputs(o.output, {{"the parameter file", o.path}});
  model::ProgramState state;
  const params::ReadReport report = params::ReadParamFile(state, o.path);
  // A read that left plots out is refused with the reader's own message, before the plots are
  // counted.
  if (!report.plotsLeftOut.empty()) throw FileError(o.path, report.plotsLeftOut);
  if (state.PlotList.empty()) throw FileError(o.path, o.path + " holds no plots");
  const auto count = static_cast<long>(state.PlotList.size());
  // The number must lie in 1..count. For example, --plot 3 on a file with 2 plots ends with "has
  // no plot 3; it holds 2 plots".
  if (number > count) {
    throw FileError(o.path,
                    o.path + " has no plot " + o.plot + "; it holds " +
                        (count == 1 ? std::string("1 plot") : std::to_string(count) + " plots"));
  }

  // The offscreen GUI object stays alive until the end of the block, which covers the drawing and
  // writing below.
  const OffscreenGui gui;
  // Plot numbers count from 1, and PlotList counts from 0.
  const plot::TPlotWInfo& chosen = state.PlotList[static_cast<std::size_t>(number - 1)];
  render::WritePlotPicture(
      chosen, o.output,
      o.size.empty() ? render::WholePlotSize(chosen) : QSize(size.width, size.height));
#else
  // The cast keeps size used in builds without rendering, where the only outcome is the error
  // below.
  static_cast<void>(size);
  throw std::runtime_error("pictures are not available: this pvorvano-cli was built without Qt");
#endif
}

void setup(CLI::App& app) {
  auto* cmd = app.add_subcommand("plot", "Draw a plot stored in a parameter file as a picture");
  cmd->footer(
      "Draws plot N of the file (1 = the first; `info` lists them) as the plot window draws it "
      "and writes it as a PNG image, an SVG drawing or a PDF page of the given size, the format "
      "chosen by the extension of OUT. Without --size the picture holds the whole plot: what "
      "it reaches plus a 50-pixel margin, at least 700x500, as the program's Export Plot "
      "proposes. The PDF page is the picture's size at 96 pixels per inch, "
      "so the three show the same layout. The file is written whole or not at all. A file "
      "without plots, a plot number the file does not hold, a size outside 50..8000 pixels a "
      "side or an unknown extension end with status 2 and write nothing.");
  static PlotOptions options;
  cmd->add_option("FILE", options.path, "parameter file (.PVO)")->required();
  cmd->add_option("--plot", options.plot, "number of the plot, 1 for the first")
      ->capture_default_str();
  cmd->add_option("--output,-o", options.output, "picture file: .png, .svg or .pdf")->required();
  cmd->add_option("--size", options.size,
                  "picture size in pixels, WIDTHxHEIGHT (default: the whole plot)");
  cmd->callback([] { runPlot(options); });
}

}  // namespace

static CommandRegistrar registrar(38, setup);

}  // namespace pvo::cli
