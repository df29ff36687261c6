#include "core/params/param_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/errors.h"
#include "core/params/hand_written_pvo.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo::params {
namespace {

namespace fs = std::filesystem;
using model::MonthArray;
using model::ProgramState;
using model::Real48;
using model::UnitSystemType;
using testdata::handWrittenFile;
using testing::Bytes;
using testing::readBytes;
using testing::writeBytes;

// ---- fixtures ------------------------------------------------------------------------------

class ParamFileTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  testing::TempDir tmp_{"pvo-param"};
  const fs::path& dir_ = tmp_.path();
};

/// A state with something distinctive in every saved part.
ProgramState richState() {
  ProgramState s;
  s.Units = UnitSystemType::Eng;
  for (int m = 0; m <= 12; ++m) {
    for (int h = 0; h <= 24; ++h) s.Load[m][h] = m * 100 + h + 0.125;
  }
  s.WType = {0, 2, 1};
  s.ActiveInputWindow = 2;
  s.WindowPlacement[1] = {2, true, 11, 22, 333, 444};
  s.WindowPlacement[2] = {1, false, -3, 4, 500, 600};
  s.CurrentCityNo = 12;
  s.WDFile = "CITIES.WEA";
  s.CurrentDataRec.CityNo = 4;
  s.CurrentDataRec.setName("GRAND JUNCTION CO");
  s.CurrentDataRec.Latitude = Real48::fromDouble(39.1);
  s.CurrentDataRec.T9[7] = Real48::fromDouble(-3.25);
  s.CarriedArray1[4] = Real48::fromDouble(1e20);
  s.CarriedArray2[0] = Real48::fromDouble(-7);
  s.AnnualTempMean = Real48::fromDouble(52.5);
  s.AnnualTempStdDev = Real48::fromDouble(17.75);
  s.Params.set(1, 2, 0, 1);
  s.Params.set(1, 2, 3, 0.125);
  s.Params.set(1, 2, 16, -995);
  s.Params.set(2, 1, 20, -1008);
  s.Params.raw(2, 9, 30).bytes = {0, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};  // junk in an unused slot
  MonthArray monthly{};
  monthly[0] = Real48::fromDouble(1216);
  for (int m = 1; m <= 12; ++m) monthly[m] = Real48::fromDouble(m * 1.5);
  s.MonthData[5] = monthly;
  MonthArray freed{};
  freed[0] = Real48::fromDouble(-1);
  s.MonthData[3] = freed;
  s.MonthData[18] = monthly;
  s.MonthData[18]->at(0) = Real48::fromDouble(2130);
  for (int i = 0; i <= 12; ++i) s.Schedules[2][i] = Real48::fromDouble(i * 7.0);
  s.Schedules[0][11] = Real48::fromDouble(0.3);
  s.LocationName = "GRAND JUNCTION CO";
  return s;
}

// ---- tests ---------------------------------------------------------------------------------

TEST_F(ParamFileTest, EmptyStoreWritesTheFixedLayout) {
  ProgramState s;
  s.WType = {0, 1, 0};
  s.WindowPlacement[2] = {0, true, 1, 2, 3, 4};  // economics off: placement not written
  s.Modified = true;
  const std::string p = path("EMPTY.PVO");
  WriteParamFile(s, p);
  EXPECT_FALSE(s.Modified);
  const Bytes b = readBytes(p);
  ASSERT_EQ(b.size(), 6874u);
  const Bytes version = {'5', '.', '8', '0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 16), version);
  EXPECT_EQ(Bytes(b.end() - 4, b.end()), (Bytes{0, 0, 0, 0}));
  // Window block: active 1, window 1 kind 1 (not visible, zero placement), window 2 all zero.
  const Bytes windows = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(b.begin() + 2617, b.begin() + 2645), windows);
  EXPECT_EQ(b[6634], 0);  // no monthly arrays
  EXPECT_EQ(b[6635], 0);
}

TEST_F(ParamFileTest, RoundTripRestoresEverythingSaved) {
  ProgramState original = richState();
  const std::string p = path("RICH.PVO");
  WriteParamFile(original, p);
  EXPECT_EQ(readBytes(p).size(), 6874u + 3 * 80);

  ProgramState back;
  back.ArrayType = 3;
  back.Modified = true;
  back.ResultsValid = true;
  back.MonthData[1] = MonthArray{};  // replaced: only the file's slots are present afterwards
  ReadParamFile(back, p);

  EXPECT_EQ(back.Units, original.Units);
  EXPECT_EQ(back.Load, original.Load);
  EXPECT_EQ(back.WType, original.WType);
  EXPECT_EQ(back.ActiveInputWindow, 2);
  EXPECT_EQ(back.WindowPlacement[1], original.WindowPlacement[1]);
  EXPECT_EQ(back.WindowPlacement[2], original.WindowPlacement[2]);
  EXPECT_EQ(back.CurrentCityNo, 12);
  EXPECT_EQ(back.WDFile, "CITIES.WEA");
  EXPECT_EQ(back.CurrentDataRec, original.CurrentDataRec);
  EXPECT_EQ(back.CarriedArray1, original.CarriedArray1);
  EXPECT_EQ(back.CarriedArray2, original.CarriedArray2);
  EXPECT_EQ(back.AnnualTempMean, original.AnnualTempMean);
  EXPECT_EQ(back.AnnualTempStdDev, original.AnnualTempStdDev);
  EXPECT_EQ(back.Params, original.Params);
  EXPECT_EQ(back.MonthData, original.MonthData);
  EXPECT_EQ(back.Schedules, original.Schedules);
  EXPECT_EQ(back.LocationName, "GRAND JUNCTION CO");
  // Not restored: the array kind and Modified; results are invalid after a read.
  EXPECT_EQ(back.ArrayType, 3);
  EXPECT_TRUE(back.Modified);
  EXPECT_FALSE(back.ResultsValid);

  EXPECT_EQ(encodeParamFile(back), encodeParamFile(original));
}

TEST_F(ParamFileTest, ReadsAFileLaidOutByHand) {
  const std::string p = path("HAND.PVO");
  writeBytes(p, handWrittenFile());
  ProgramState s;
  ReadParamFile(s, p);

  EXPECT_EQ(s.Units, UnitSystemType::Eng);
  EXPECT_EQ(s.Load[0][0], 0.5);
  EXPECT_EQ(s.Load[3][5], 3005.5);
  EXPECT_EQ(s.Load[12][24], 12024.5);
  EXPECT_EQ(s.WType[1], 3);
  EXPECT_EQ(s.WType[2], 1);
  EXPECT_EQ(s.WindowPlacement[1], (model::WindowRecord{3, true, 10, 20, 300, 400}));
  EXPECT_EQ(s.WindowPlacement[2], (model::WindowRecord{1, false, -5, 6, 7, 8}));
  EXPECT_EQ(s.CurrentCityNo, -1);
  EXPECT_EQ(s.WDFile, "SAMPLE.WEA");  // leading control characters removed
  EXPECT_EQ(s.LocationName, "All in SAMPLE.WEA");
  EXPECT_EQ(s.CurrentDataRec.CityNo, 77);
  EXPECT_EQ(s.CurrentDataRec.name(), "DENVER");
  EXPECT_EQ(s.CurrentDataRec.Latitude.toDouble(), 40);
  EXPECT_EQ(s.CurrentDataRec.T9[12].toDouble(), 150);
  EXPECT_EQ(s.CarriedArray2[12].toDouble(), 25);
  EXPECT_EQ(s.AnnualTempMean.toDouble(), 85);
  EXPECT_EQ(s.AnnualTempStdDev.toDouble(), 36);
  EXPECT_EQ(s.Params.get(1, 3, 0), 1);
  EXPECT_EQ(s.Params.get(1, 3, 2), 0.5);
  EXPECT_EQ(s.Params.get(1, 3, 4), -995);
  EXPECT_EQ(s.Params.get(2, 1, 20), -1008);

  // Slots 2 and 5 have the same owner (item 4 of window 1, kind 3): slot 2 is released.
  for (int k : {1, 3, 4, 6, 7, 8, 10, 18}) EXPECT_FALSE(s.MonthData[k].has_value()) << k;
  ASSERT_TRUE(s.MonthData[2] && s.MonthData[5] && s.MonthData[9]);
  EXPECT_EQ((*s.MonthData[2])[0].toDouble(), -1);
  EXPECT_EQ((*s.MonthData[2])[1].toDouble(), 101);  // its values stay
  EXPECT_EQ((*s.MonthData[5])[0].toDouble(), 1304);
  EXPECT_EQ((*s.MonthData[5])[12].toDouble(), 212);
  EXPECT_EQ((*s.MonthData[9])[0].toDouble(), 1210);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(s.Schedules[2][i].toDouble(), 10 * i);
  EXPECT_EQ(s.Schedules[2][11].toDouble(), 0);
}

TEST_F(ParamFileTest, BadFilesAreRefusedAndLeaveTheStateUntouched) {
  const Bytes good = handWrittenFile();
  auto with = [&](std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
    Bytes b = good;
    std::size_t at = offset;
    for (const std::uint8_t byte : bytes) b.at(at++) = byte;
    return b;
  };
  auto cut = [&](std::size_t length) { return Bytes(good.begin(), good.begin() + length); };
  const std::size_t firstSlot = 6636;
  struct Case {
    const char* what;
    Bytes bytes;
    const char* problem;  // part of the message
  };
  const Case cases[] = {
      {"empty", {}, "too short"},
      {"cut in the parameters", cut(5000), "too short"},
      {"cut in the schedules", cut(6870 + 3 * 80 - 1), "ends inside"},
      {"count beyond the data", with(6634, {20, 0}), "ends inside"},
      {"negative count", with(6634, {0xFF, 0xFF}), "number of monthly arrays is -1"},
      {"letter in the version", with(0, {'5', '.', '8', 'a'}), "version text \"5.8a\""},
      {"empty version", with(0, {0}), "version text \"\""},
      // The version text is quoted as one line of UTF-8: a line feed, Windows-1252 "²" and a
      // terminal sequence once went into the message as they were.
      {"control bytes in the version", with(0, {'5', '.', '8', '\n', 0xB2, 0x1B, '[', '2', 'J'}),
       "version text \"5.8\\x0A\xC2\xB2\\x1B[2J\" is not a number"},
      {"units byte", with(16, {2}), "units byte is 2"},
      {"system kind 0", with(2619, {0, 0}), "system kind is 0"},
      {"system kind 4", with(2619, {4, 0}), "system kind is 4"},
      {"economics kind 2", with(2632, {2, 0}), "economics kind is 2"},
      {"economics kind -1", with(2632, {0xFF, 0xFF}), "economics kind is -1"},
      {"slot 0", with(firstSlot + 80, {0, 0}), "slot number 0"},
      {"slot 19", with(firstSlot + 160, {19, 0}), "slot number 19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = path("BAD.PVO");
    writeBytes(p, c.bytes);
    ProgramState s = richState();
    s.ResultsValid = true;
    s.ArrayType = 2;
    const Bytes before = encodeParamFile(s);
    try {
      ReadParamFile(s, p);
      ADD_FAILURE() << "accepted";
    } catch (const pvo::FileError& e) {
      const std::string message = e.what();
      EXPECT_EQ(e.path(), p);
      EXPECT_NE(message.find(p), std::string::npos) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
    EXPECT_EQ(encodeParamFile(s), before);
    EXPECT_EQ(s.LocationName, "GRAND JUNCTION CO");
    EXPECT_TRUE(s.ResultsValid);
    EXPECT_EQ(s.ArrayType, 2);
  }
}

TEST_F(ParamFileTest, MissingFileNamesTheCause) {
  ProgramState s;
  const std::string p = path("NONE.PVO");
  try {
    ReadParamFile(s, p);
    FAIL() << "accepted";
  } catch (const pvo::FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot read " + p + ": No such file or directory");
  }
  try {
    ReadParamFile(s, dir_.string());
    FAIL() << "accepted a folder";
  } catch (const pvo::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("is a directory"), std::string::npos) << e.what();
  }
}

TEST_F(ParamFileTest, PlotsFillThePlotBlock) {
  ProgramState s = richState();
  const std::string p = path("PLOTS.PVO");
  s.PlotList.emplace_back();  // one plot without curves
  WriteParamFile(s, p);
  const Bytes b = readBytes(p);
  ASSERT_EQ(b.size(), 6870u + 3 * 80 + 4 + 941);
  EXPECT_EQ(b[6870 + 3 * 80], 1);
  ProgramState back;
  EXPECT_NO_THROW(ReadParamFile(back, p));
  EXPECT_EQ(back.Params, s.Params);
}

TEST_F(ParamFileTest, FailedSaveKeepsTheOldFileAndModified) {
  ProgramState s = richState();
  const std::string p = path("KEEP.PVO");
  WriteParamFile(s, p);
  const Bytes old = readBytes(p);

  s.Params.set(1, 2, 3, 0.5);
  s.Modified = true;
  // A plot value the file format cannot hold fails the save with the file's name.
  plot::PlotInfoRec curve;
  curve.MinV[plot::kX] = NAN;
  s.PlotList.emplace_back().Curves.push_back(curve);
  try {
    WriteParamFile(s, p);
    FAIL() << "saved";
  } catch (const pvo::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot write " + p + ": "), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(s.Modified);
  EXPECT_EQ(readBytes(p), old);

  const std::string nowhere = path("no/such/folder/X.PVO");
  EXPECT_THROW(WriteParamFile(s, nowhere), pvo::FileError);
  EXPECT_TRUE(s.Modified);
}

}  // namespace
}  // namespace pvo::params
