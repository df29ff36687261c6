// The plots in a parameter file: written with the state, read back by Open, and never a reason
// to refuse a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/errors.h"
#include "core/params/hand_written_pvo.h"
#include "core/params/param_file.h"
#include "core/plot/plot_codec.h"
#include "core/plot/sample_plots.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo::params {
namespace {

using model::ProgramState;
using model::Real48;
using testing::Bytes;
using testing::readBytes;
using testing::writeBytes;

class PlotBlockFileTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (tmp_.path() / name).string(); }
  testing::TempDir tmp_{"pvo-plots"};
};

/// A utility-interface system with one monthly array and the two sample plots.
ProgramState stateWithPlots() {
  ProgramState s;
  s.WType = {0, 1, 0};
  s.CurrentCityNo = 3;
  s.WDFile = "USA.WEA";
  s.CurrentDataRec.setName("DENVER CO");
  s.Params.set(1, 1, 2, 45.5);
  s.Params.set(1, 1, 3, -991);
  model::MonthArray monthly{};
  monthly[0] = Real48::fromDouble(1103);
  for (int m = 1; m <= 12; ++m) monthly[m] = Real48::fromDouble(0.01 * m);
  s.MonthData[1] = monthly;
  s.PlotList = testdata::twoSamplePlots();
  return s;
}

TEST_F(PlotBlockFileTest, TwoPlotsWrittenReadAndWrittenAgainAreByteIdentical) {
  ProgramState original = stateWithPlots();
  const std::string first = path("FIRST.PVO");
  WriteParamFile(original, first);
  const Bytes written = readBytes(first);
  // The block starts right after the schedules: one monthly array, then the count of plots.
  ASSERT_GT(written.size(), 6870u + 80 + 4);
  EXPECT_EQ((Bytes(written.begin() + 6950, written.begin() + 6954)), (Bytes{2, 0, 0, 0}));

  ProgramState back;
  const ReadReport report = ReadParamFile(back, first);
  EXPECT_EQ(report.plotsLeftOut, "");
  EXPECT_EQ(back.PlotList, original.PlotList);
  EXPECT_EQ(back.PlotList[0].Curves.size() + back.PlotList[1].Curves.size(), 3u);
  EXPECT_TRUE(back.PlotList[0].Curves[0].LogLinear[plot::kX]);

  const std::string second = path("SECOND.PVO");
  WriteParamFile(back, second);
  EXPECT_EQ(readBytes(second), written);
}

TEST_F(PlotBlockFileTest, OpenReplacesThePlots) {
  ProgramState withPlots = stateWithPlots();
  ProgramState withoutPlots = stateWithPlots();
  withoutPlots.PlotList.clear();
  const std::string plotsFile = path("PLOTS.PVO");
  const std::string plainFile = path("PLAIN.PVO");
  WriteParamFile(withPlots, plotsFile);
  WriteParamFile(withoutPlots, plainFile);

  ProgramState s = stateWithPlots();
  s.PlotList.resize(5);
  EXPECT_EQ(ReadParamFile(s, plainFile).plotsLeftOut, "");
  EXPECT_TRUE(s.PlotList.empty());
  ReadParamFile(s, plotsFile);
  EXPECT_EQ(s.PlotList, withPlots.PlotList);
}

TEST_F(PlotBlockFileTest, DamagedPlotBlockIsLeftOutAndTheRestIsRead) {
  ProgramState saved = stateWithPlots();
  const Bytes good = encodeParamFile(saved);
  const std::size_t block = 6870 + 80;
  auto cut = [&](std::size_t length) {
    return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
  };
  auto with = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    Bytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    const char* cause;
  };
  const Case cases[] = {
      {"no plot block at all", cut(block), "unexpected end of data at byte 6950"},
      {"cut inside the plot count", cut(block + 2), "unexpected end of data at byte 6950"},
      {"cut inside the first plot", cut(block + 500), "at byte 6954 (needed 941 bytes"},
      {"cut inside a curve's data", cut(block + 4 + 941 + 4 + 264 + 20), "unexpected end of data"},
      {"cut inside the last text", cut(good.size() - 1), "unexpected end of data"},
      {"negative plot count", with(block, {0xFF, 0xFF, 0xFF, 0xFF}), "the number of plots is -1"},
      {"NaN axis range", with(block + 4 + 941 + 4 + 21 + 7, {0xC0, 0xFF, 0x7F}), "not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = path("DAMAGED.PVO");
    writeBytes(p, c.bytes);
    ProgramState s = stateWithPlots();
    s.Params.set(1, 1, 2, 10);
    const ReadReport report = ReadParamFile(s, p);
    EXPECT_TRUE(s.PlotList.empty());
    EXPECT_EQ(s.Params, saved.Params);  // everything before the plots was read
    EXPECT_EQ(s.MonthData, saved.MonthData);
    EXPECT_EQ(report.plotsLeftOut.find(p + ": the plots could not be read and were left out: "), 0u)
        << report.plotsLeftOut;
    EXPECT_NE(report.plotsLeftOut.find(c.cause), std::string::npos) << report.plotsLeftOut;
  }
}

TEST_F(PlotBlockFileTest, HandWrittenFileWithARecordOfJunkReadsWithoutPlots) {
  // Its one plot record is 941 bytes of 0xEE: the first-curve pointer is set, so curves
  // should follow, but the file ends.
  const std::string p = path("HAND.PVO");
  writeBytes(p, testdata::handWrittenFile());
  ProgramState s = stateWithPlots();
  const ReadReport report = ReadParamFile(s, p);
  EXPECT_TRUE(s.PlotList.empty());
  EXPECT_NE(report.plotsLeftOut.find("at byte 8055"), std::string::npos) << report.plotsLeftOut;
  EXPECT_EQ(s.WType[1], 3);
}

TEST_F(PlotBlockFileTest, RefusedFileKeepsThePlots) {
  Bytes bad = encodeParamFile(stateWithPlots());
  bad[16] = 2;  // units byte
  const std::string p = path("BAD.PVO");
  writeBytes(p, bad);
  ProgramState s = stateWithPlots();
  s.PlotList.pop_back();
  const auto before = s.PlotList;
  EXPECT_THROW(ReadParamFile(s, p), pvo::FileError);
  EXPECT_EQ(s.PlotList, before);
}

TEST(ParamFileLayout, TableCoversTheFixedPartAtItsKnownOffsets) {
  std::size_t next = 0;
  for (const auto& field : paramFileLayout()) {
    SCOPED_TRACE(field.name);
    EXPECT_EQ(field.offset, next);
    next = field.offset + field.size;
  }
  EXPECT_EQ(next, kFixedTableSize);
  EXPECT_EQ(kFixedTableSize, 6636u);
  const auto offsetOf = [](const std::string& name) {
    for (const auto& field : paramFileLayout()) {
      if (name == field.name) return field.offset;
    }
    return std::size_t{0xFFFFFFFF};
  };
  EXPECT_EQ(offsetOf("Units"), 16u);
  EXPECT_EQ(offsetOf("Load"), 17u);
  EXPECT_EQ(offsetOf("ActiveWindow"), 2617u);
  EXPECT_EQ(offsetOf("Window2"), 2632u);
  EXPECT_EQ(offsetOf("CurrentCityNo"), 2645u);
  EXPECT_EQ(offsetOf("CurrentDataRec"), 2663u);
  EXPECT_EQ(offsetOf("AnnualTempStdDev"), 3280u);
  EXPECT_EQ(offsetOf("Params"), 3286u);
  EXPECT_EQ(offsetOf("MonthlyCount"), 6634u);
}

}  // namespace
}  // namespace pvo::params
