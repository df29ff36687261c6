// Files that once broke a reader (found by fuzzing the readers), kept with the outcome each
// must have now: accepted, or refused with pvo::FileError naming the file and the problem. Any
// other exception, or a crash or sanitizer report, is the old fault come back. The files are
// in tests/data/regress/<reader>/.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "core/input/load_file.h"
#include "core/model/errors.h"
#include "core/model/real48.h"
#include "core/model/state.h"
#include "core/params/param_file.h"
#include "core/params/recent_files.h"
#include "core/plot/canvas.h"
#include "core/plot/draw_plot.h"
#include "core/weather/epw_import.h"
#include "core/weather/weather_file.h"

namespace pvo {
namespace {

namespace fs = std::filesystem;

const fs::path kRegressDir = fs::path(PVORVANO_TEST_DATA) / "regress";

// ---------------------------------------------------------------- the readers, as the program
// calls them

void openParamFile(const fs::path& file) {
  model::ProgramState state;
  params::ReadParamFile(state, file.string());
}

/// The location dialogs: count the records, list them all, load the first as current (SI).
/// (The program opens weather files by names of at most 15 characters.)
void openWeatherFile(const fs::path& file) {
  (void)weather::countRecords(file);
  (void)weather::readAllRecords(file);
  model::ProgramState state;
  state.ProgramDir = file.parent_path().string() + "/";
  state.WType[1] = 1;
  state.Units = model::UnitSystemType::SI;
  weather::LoadLocation(state, file.filename().string(), 1);
}

void importEpwFile(const fs::path& file) {
  (void)weather::importEpw(file.string());
}

[[maybe_unused]] void openLoadFile(const fs::path& file) {
  model::TLoad load{};
  (void)input::readLoadFile(file, load);
}

[[maybe_unused]] void openRecentList(const fs::path& file) {
  (void)params::readFileNameList(file.string());
}

/// Counts what is drawn; texts measure 7 px a character at the font's height of 12, nothing at a
/// height of 0 (as a font of size 0 from a damaged file).
class CountingCanvas final : public plot::Canvas {
 public:
  void SetPen(plot::Rgb, plot::PenSpec) override {}
  void SetBrush(std::optional<plot::Rgb>) override {}
  void Line(plot::Point, plot::Point) override { ++lines; }
  void Polyline(std::span<const plot::Point>) override {}
  void Polygon(std::span<const plot::Point>) override {}
  void Ellipse(plot::Rect) override {}
  void FillRect(plot::Rect, plot::Rgb) override {}
  void SetFont(const plot::FontSpec& font) override { height_ = font.Height; }
  plot::TextExtent MeasureText(std::string_view text) override {
    ++measured;
    const std::int64_t width = 7 * static_cast<std::int64_t>(text.size()) * height_ / 12;
    return {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height_ + 2)};
  }
  void Text(plot::Point, std::string_view) override { ++texts; }
  void SetClip(std::optional<plot::Rect>) override {}

  std::size_t lines = 0, texts = 0, measured = 0;

 private:
  std::int64_t height_ = 12;
};

/// Opens the file and draws each plot as the window does. Whatever counts the file stores, a
/// drawing holds a bounded number of texts and lines for the pixels of its axes.
void openAndDrawPlots(const fs::path& file) {
  model::ProgramState state;
  params::ReadParamFile(state, file.string());
  for (plot::TPlotWInfo& p : state.PlotList) {
    CountingCanvas canvas;
    plot::DrawContext context;
    context.ClipRgn = {0, 0, 700, 500};
    plot::DisplayPlot(p, canvas, context);
    // The geometry as drawn (clamped to what a picture can hold).
    const std::size_t pixels = static_cast<std::size_t>(std::abs(p.HMax - p.H0)) +
                               static_cast<std::size_t>(std::abs(p.V0 - p.VMax)) + 2;
    // A label in powers of ten is up to four pieces, each measured and drawn: at most one
    // label a pixel of its axis.
    EXPECT_LE(canvas.texts + canvas.measured, 16 * pixels + 200);
    EXPECT_LE(canvas.lines, 8 * pixels + 200);
  }
}

enum class Expect { Accepted, Refused };

struct RegressionCase {
  const char* file;  // under tests/data/regress/
  std::function<void(const fs::path&)> open;
  Expect expect;
  const char* inMessage;  // besides the file name, for a refusal
  const char* fault;      // what the input did before it was fixed
};

const RegressionCase kCases[] = {
    {"param_file/plot_thousands_of_labelled_ticks_1.PVO", openAndDrawPlots, Expect::Accepted, "",
     "16,192 intervals of an X axis from 0 to 12 on a plot of no width, beside a log axis down "
     "to -1.9E+58: slow to draw under the sanitizers (the fuzz target's time limit)"},
    {"param_file/plot_thousands_of_labelled_ticks_2.PVO", openAndDrawPlots, Expect::Accepted, "",
     "16,386 intervals of an X axis from 0 to 3E+31 on a plot of no width, every label "
     "formatted exactly"},
    {"param_file/plot_thousands_of_labelled_ticks_3.PVO", openAndDrawPlots, Expect::Accepted, "",
     "16,963 intervals of an X axis from 100 to 3.6E+288 on a plot of no width: every label was "
     "formatted exactly (microseconds each for numbers that large) and measured, 1 s a report"},
    {"param_file/plot_thousands_of_labelled_ticks_4.PVO", openAndDrawPlots, Expect::Accepted, "",
     "16,129 intervals of an X axis from 1 to 12 on a plot of no width, in a label font that "
     "measures nothing: every label was drawn over the one before"},
    {"param_file/plot_tick_on_every_pixel_reversed.PVO", openAndDrawPlots, Expect::Accepted, "",
     "32,757 intervals of an X axis drawn right to left over 32,700 pixels in a tiny font: a "
     "label on every pixel (bounded, but 3 s a drawing under the sanitizers before labels were "
     "formatted by integers)"},
    {"param_file/plot_tick_on_every_pixel_tall.PVO", openAndDrawPlots, Expect::Accepted, "",
     "32,759 intervals of a Y axis 32,200 pixels tall: 1.6 s to print, every label off the "
     "page laid out"},
    {"param_file/owner_code_beyond_int.PVO", openParamFile, Expect::Accepted, "",
     "a monthly slot owner code of 9.2e37 was rounded into an int (undefined behaviour)"},
    {"epw_import/design_temperature_1e300.epw.gz", importEpwFile, Expect::Accepted, "",
     "a heating design temperature of 1e300 escaped as a six-byte real overflow, without the "
     "file's name"},
    {"weather_file/si_overflow.WEA", openWeatherFile, Expect::Refused,
     ": record 1 (byte 0): Floating point overflow",
     "a radiation of 1.6e38 Btu/ft2, loaded in SI units (divided by 0.088), escaped as a "
     "six-byte real overflow, without the file's name"},
};

TEST(ReaderRegression, EveryOnceFailingFileHasItsOutcome) {
  for (const RegressionCase& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " (" + c.fault + ")");
    const fs::path file = kRegressDir / c.file;
    ASSERT_TRUE(fs::exists(file));
    try {
      c.open(file);
      EXPECT_EQ(c.expect, Expect::Accepted) << "accepted, but should be refused";
    } catch (const FileError& e) {
      EXPECT_EQ(c.expect, Expect::Refused) << "refused: " << e.what();
      const std::string message = e.what();
      EXPECT_EQ(e.path(), file.string());
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "neither accepted nor refused with pvo::FileError: " << typeid(e).name()
                    << ": " << e.what();
    }
  }
}

/// Every file in the regression folders has its row, so a saved input cannot be forgotten.
TEST(ReaderRegression, EveryStoredFileIsInTheTable) {
  for (const auto& entry : fs::recursive_directory_iterator(kRegressDir)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), kRegressDir).generic_string();
    bool listed = false;
    for (const RegressionCase& c : kCases) listed = listed || relative == c.file;
    EXPECT_TRUE(listed) << relative << " has no row in kCases";
  }
}

// ---------------------------------------------------------------- what accepted files give

TEST(ReaderRegression, HugeOwnerCodeIsKeptAsStored) {
  // Slot 3 holds the owner code 9.2e37 (a number, if no item's), slot 7 a freed slot. Both are
  // kept as stored; the huge code releases nothing.
  model::ProgramState state;
  params::ReadParamFile(state, (kRegressDir / "param_file/owner_code_beyond_int.PVO").string());
  ASSERT_TRUE(state.MonthData[3].has_value());
  ASSERT_TRUE(state.MonthData[7].has_value());
  EXPECT_GT((*state.MonthData[3])[0].toDouble(), 9e37);
  EXPECT_EQ((*state.MonthData[7])[0].toDouble(), -1.0);
}

TEST(ReaderRegression, SlotsWithTheSameHugeOwnerCodeKeepOnlyTheLaterOne) {
  // Owner codes far beyond an int still compare as numbers: of slots 2 and 5 that both claim
  // the owner 1e30, slot 2 is released as for any shared owner.
  model::ProgramState written;
  written.WType = {0, 1, 0};
  model::MonthArray claim{};
  claim[0] = model::Real48::fromDouble(1e30);
  written.MonthData[2] = claim;
  written.MonthData[5] = claim;
  model::ProgramState read;
  params::decodeParamFile(read, params::encodeParamFile(written), "SHARED.PVO");
  ASSERT_TRUE(read.MonthData[2] && read.MonthData[5]);
  EXPECT_EQ((*read.MonthData[2])[0].toDouble(), -1.0);
  EXPECT_EQ((*read.MonthData[5])[0], claim[0]);
}

TEST(ReaderRegression, ImpossibleDesignTemperatureCountsAsAbsent) {
  // The heating design value 1e300 °C is left out like any impossible value; the cooling one
  // (35.1 °C) is kept, in °F.
  const auto imported =
      weather::importEpw((kRegressDir / "epw_import/design_temperature_1e300.epw.gz").string());
  EXPECT_EQ(imported.record.DesignH.toDouble(), 0.0);
  EXPECT_NEAR(imported.record.DesignC.toDouble(), 35.1 * 1.8 + 32.0, 1e-9);
}

}  // namespace
}  // namespace pvo
