// The plot block of a parameter file, read through the parameter-file reader as Open reads it,
// then every plot drawn as the plot window, the picture commands and the printer draw it.
//
// The input is the plot block alone: it is appended to the fixed part of a valid parameter
// file, so that every mutation lands in the block. A block that cannot be read must leave the
// plots out and say why; an accepted one must save and read back to the same bytes, and every
// plot must draw with a number of lines bounded by the picture's pixels, whatever counts, sizes
// and coordinates it stores.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/model/errors.h"
#include "core/model/plot_records.h"
#include "core/model/state.h"
#include "core/params/param_file.h"
#include "core/plot/canvas.h"
#include "core/plot/draw_plot.h"
#include "fuzz_support.h"

namespace {

/// Counts what is drawn and measures texts with fixed metrics (7 px a character at height 12).
class CountingCanvas final : public pvo::plot::Canvas {
 public:
  void SetPen(pvo::plot::Rgb, pvo::plot::PenSpec) override {}
  void SetBrush(std::optional<pvo::plot::Rgb>) override {}
  void Line(pvo::plot::Point, pvo::plot::Point) override { ++lines; }
  void Polyline(std::span<const pvo::plot::Point> points) override { vertices += points.size(); }
  void Polygon(std::span<const pvo::plot::Point> points) override { vertices += points.size(); }
  void Ellipse(pvo::plot::Rect) override { ++shapes; }
  void FillRect(pvo::plot::Rect, pvo::plot::Rgb) override { ++shapes; }
  void SetFont(const pvo::plot::FontSpec& font) override { height_ = font.Height; }
  pvo::plot::TextExtent MeasureText(std::string_view text) override {
    const auto chars = static_cast<std::int64_t>(text.size());
    const std::int64_t width = 7 * chars * height_ / 12;
    return {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height_ + 2)};
  }
  void Text(pvo::plot::Point, std::string_view) override { ++texts; }
  void SetClip(std::optional<pvo::plot::Rect>) override {}

  std::size_t lines = 0, vertices = 0, shapes = 0, texts = 0;

 private:
  std::int64_t height_ = 12;
};

/// The parameter file up to its plot block: the bytes of a readable design (a utility-interface
/// system on a flat-plate array, with economics) without the final plot count. A fresh state's
/// kinds are 0, which the reader refuses, so it could not stand for a file.
const std::vector<std::uint8_t>& fixedPart() {
  static const std::vector<std::uint8_t> bytes = [] {
    pvo::model::ProgramState state;
    state.WType = {0, 1, 1};
    state.ArrayType = 1;
    std::vector<std::uint8_t> b = pvo::params::encodeParamFile(state);
    // Without plots the file must read back: else every input would look like a fault.
    pvo::model::ProgramState check;
    (void)pvo::params::decodeParamFile(check, b, "FIXED.PVO");
    b.resize(b.size() - 4);
    return b;
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file = fixedPart();
  file.insert(file.end(), data, data + size);
  pvo::model::ProgramState state;
  pvo::params::ReadReport report;
  try {
    report = pvo::params::decodeParamFile(state, file, "FUZZ.PVO");
  } catch (const pvo::FileError&) {
    // The fixed part is valid: only the plot block can be at fault, and it never makes the
    // file unreadable.
    PVO_FUZZ_CHECK(false);
  }
  if (!report.plotsLeftOut.empty()) {
    PVO_FUZZ_CHECK(state.PlotList.empty());
    PVO_FUZZ_CHECK(report.plotsLeftOut.find("FUZZ.PVO") != std::string::npos);
    return 0;
  }

  // What was read saves and reads back to the same bytes (plots that the writer refuses, such
  // as a NaN axis range, are refused with its own error).
  std::vector<std::uint8_t> saved;
  bool savable = true;
  try {
    saved = pvo::params::encodeParamFile(state);
  } catch (const std::exception&) {
    savable = false;
  }
  if (savable) {
    pvo::model::ProgramState again;
    PVO_FUZZ_CHECK(pvo::params::decodeParamFile(again, saved, "COPY.PVO").plotsLeftOut.empty());
    PVO_FUZZ_CHECK(pvo::params::encodeParamFile(again) == saved);
  }

  // Every plot draws on screen, for the clipboard and on a printed page within a bound set by
  // the picture, not by the stored counts: the axes span at most 2 x 32600 device pixels each
  // way, and each pixel of an axis carries a few lines at most.
  constexpr std::size_t kLinesPerCurve = 8 * 65201 + 64;
  for (pvo::plot::TPlotWInfo& plot : state.PlotList) {
    for (const pvo::plot::DrawTarget target :
         {pvo::plot::DrawTarget::Screen, pvo::plot::DrawTarget::Clipboard,
          pvo::plot::DrawTarget::Printer}) {
      CountingCanvas canvas;
      pvo::plot::DrawContext context;
      context.Target = target;
      context.ClipRgn = {0, 0, 700, 500};
      context.Page = {5100, 6600, 300, 600};
      pvo::plot::TPlotWInfo drawn = plot;
      pvo::plot::DisplayPlot(drawn, canvas, context);
      PVO_FUZZ_CHECK(canvas.lines <=
                     kLinesPerCurve * (drawn.Curves.size() + 1) + 8 * drawn.PlotText.size());
    }
  }
  return 0;
}
