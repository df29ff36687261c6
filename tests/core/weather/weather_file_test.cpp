/*
 * Tests the weather file layer: counting 455-byte records, loading one location into the program
 * state with optional unit conversion and annual temperature statistics, reading every record, and
 * writing one record in place or at the end. Each test gets a fresh temporary directory as
 * ProgramDir, and bare file names passed to LoadLocation are found there. Failures arrive as
 * FileError, and the tests compare its text exactly. A failed load or write must leave the current
 * location, its statistics and the file bytes as they were.
 */
#include "core/weather/weather_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/model/datarec_codec.h"
#include "core/model/errors.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace pvo::weather {
namespace {

namespace fs = std::filesystem;
using model::DataRec;
using model::ProgramState;
using model::Real48;
using model::UnitSystemType;
using testing::Bytes;
using testing::readBytes;
using testing::writeBytes;

// Expected values pass through the same six-byte rounding as stored ones, so whole fields and
// records can be compared with EXPECT_EQ.
Real48 r(double v) {
  return Real48::fromDouble(v);
}

/// A location with T9 = 30, 40, ..., 140 °F, H9 = 1000 Btu/ft² and recognisable values in
/// every field that must never be converted.
DataRec sampleRecord(const std::string& name = "PORTVILLE XY") {
  // Element 0 of each monthly array gets its own value (123, 456, 789), so a conversion that
  // touched index 0 would show. The months 1 to 12 of T9 run 30 to 140 °F, whose mean of 85 the
  // load tests expect.
  DataRec rec;
  rec.CityNo = 77;
  rec.setName(name);
  rec.Latitude = r(40.5);
  rec.DesignH = r(-3);
  rec.DesignC = r(95);
  rec.DesignW = r(0.01);
  rec.BaseTemp = r(65);
  for (std::size_t m = 0; m <= 12; ++m) {
    rec.H9[m] = r(m == 0 ? 123 : 1000);
    rec.T9[m] = r(m == 0 ? 456 : 20.0 + 10.0 * static_cast<double>(m));
    rec.T8[m] = r(m == 0 ? 789 : 32);
    rec.W9[m] = r(0.001 * static_cast<double>(m));
    rec.rho[m] = r(0.2);
  }
  return rec;
}

class WeatherFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash matters because the tests pass only file names and expect them to resolve
    // inside dir_.
    state_.ProgramDir = dir_.string() + "/";
    // WType[1] = 1 lets SI loads convert; the tests that set it to 0 show that every conversion is
    // then skipped.
    state_.WType[1] = 1;
  }
  // Builds raw file bytes without createWeatherFile, so a test can cut or pad them to make broken
  // files.
  static Bytes encoded(const std::vector<DataRec>& records) {
    Bytes bytes;
    for (const auto& rec : records) {
      const auto one = model::encodeDataRec(rec);
      bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
  }
  // Any exception type other than FileError propagates and fails the test; a call that throws
  // nothing yields "no error".
  static std::string messageOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const FileError& e) {
      return e.what();
    }
    return "no error";
  }

  testing::TempDir tmp_{"pvo-wea"};
  const fs::path& dir_ = tmp_.path();
  ProgramState state_;
};

// A started record counts as a record: 456 bytes is one full record plus one byte, giving 2, and 0
// bytes gives 0.
TEST_F(WeatherFileTest, CountsStartedRecords) {
  const struct {
    std::size_t bytes;
    int records;
  } cases[] = {{0, 0}, {1, 1}, {455, 1}, {456, 2}, {910, 2}, {911, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    writeBytes(dir_ / "N.WEA", Bytes(c.bytes, 0));
    EXPECT_EQ(countRecords(dir_ / "N.WEA"), c.records);
  }
  EXPECT_EQ(messageOf([&] { countRecords(dir_ / "NONE.WEA"); }),
            "Cannot open " + (dir_ / "NONE.WEA").string() + ": No such file or directory");
}

TEST_F(WeatherFileTest, LoadsInEnglishUnitsUnchanged) {
  state_.Units = UnitSystemType::Eng;
  createWeatherFile(dir_ / "US.WEA", {DataRec{}, sampleRecord()});
  LoadLocation(state_, "US.WEA", 2);
  EXPECT_EQ(state_.CurrentDataRec, sampleRecord());
  // Mean of 30..140 °F; sample standard deviation sqrt(sum (T - 85)² / 11) = sqrt(14300 / 11).
  EXPECT_NEAR(state_.AnnualTempMean.toDouble(), 85.0, 1e-9);
  EXPECT_NEAR(state_.AnnualTempStdDev.toDouble(), 36.0555128, 1e-6);
  // LoadLocation fills only the record and its statistics; WDFile and CurrentCityNo keep their
  // earlier values of empty and 0.
  EXPECT_TRUE(state_.WDFile.empty()) << "the caller sets the file name";
  EXPECT_EQ(state_.CurrentCityNo, 0);
}

TEST_F(WeatherFileTest, LoadsIntoSIUnits) {
  state_.Units = UnitSystemType::SI;
  createWeatherFile(dir_ / "US.WEA", {sampleRecord()});
  LoadLocation(state_, "US.WEA", 1);
  const DataRec& rec = state_.CurrentDataRec;
  const DataRec original = sampleRecord();
  EXPECT_NEAR(rec.H9[1].toDouble(), 11363.636364, 1e-5);  // 1000 / 0.088 kJ/m²
  EXPECT_NEAR(rec.T9[3].toDouble(), 10.0, 1e-9);          // 50 °F
  EXPECT_NEAR(rec.T9[1].toDouble(), -2.0 / 1.8, 1e-9);    // 30 °F
  EXPECT_NEAR(rec.T8[12].toDouble(), 0.0, 1e-9);          // 32 °F
  // 65 °F becomes (65 - 32) / 1.8 = 33 / 1.8, about 18.33 °C.
  EXPECT_NEAR(rec.BaseTemp.toDouble(), 33.0 / 1.8, 1e-9);
  // The mean converts like a temperature, (85 - 32) / 1.8 = 29.444. The spread is only scaled,
  // 36.0555 / 1.8 = 20.0308.
  EXPECT_NEAR(state_.AnnualTempMean.toDouble(), 29.444444, 1e-6);
  EXPECT_NEAR(state_.AnnualTempStdDev.toDouble(), 20.030840, 1e-6);
  // Never converted: element 0, latitude, humidity ratio, reflectance, design values.
  EXPECT_EQ(rec.H9[0], original.H9[0]);
  EXPECT_EQ(rec.T9[0], original.T9[0]);
  EXPECT_EQ(rec.T8[0], original.T8[0]);
  EXPECT_EQ(rec.Latitude, original.Latitude);
  EXPECT_EQ(rec.W9, original.W9);
  EXPECT_EQ(rec.rho, original.rho);
  EXPECT_EQ(rec.DesignH, original.DesignH);
  EXPECT_EQ(rec.DesignC, original.DesignC);
  EXPECT_EQ(rec.DesignW, original.DesignW);
  EXPECT_EQ(rec.CityName, original.CityName);
}

TEST_F(WeatherFileTest, ConversionThereAndBackAndItsGuards) {
  state_.Units = UnitSystemType::SI;
  state_.CurrentDataRec = sampleRecord();
  state_.AnnualTempMean = r(85);
  state_.AnnualTempStdDev = r(36.0555);
  // A round trip through the other system must give back every month within the six-byte real's
  // rounding, the statistics included.
  ConvertWeatherUnits(state_, UnitSystemType::Eng, UnitSystemType::SI);
  ConvertWeatherUnits(state_, UnitSystemType::SI, UnitSystemType::Eng);
  const DataRec original = sampleRecord();
  for (std::size_t m = 1; m <= 12; ++m) {
    EXPECT_NEAR(state_.CurrentDataRec.H9[m].toDouble(), 1000.0, 1e-8);
    EXPECT_NEAR(state_.CurrentDataRec.T9[m].toDouble(), original.T9[m].toDouble(), 1e-9);
  }
  EXPECT_NEAR(state_.AnnualTempMean.toDouble(), 85.0, 1e-9);
  EXPECT_NEAR(state_.AnnualTempStdDev.toDouble(), 36.0555, 1e-9);

  // Equal systems, and no system kind selected, change nothing at all.
  const DataRec before = state_.CurrentDataRec;
  ConvertWeatherUnits(state_, UnitSystemType::SI, UnitSystemType::SI);
  EXPECT_EQ(state_.CurrentDataRec, before);
  // With no system kind selected, even different systems change nothing, and AnnualTempMean stays
  // at 85.
  state_.WType[1] = 0;
  ConvertWeatherUnits(state_, UnitSystemType::Eng, UnitSystemType::SI);
  EXPECT_EQ(state_.CurrentDataRec, before);
  EXPECT_NEAR(state_.AnnualTempMean.toDouble(), 85.0, 1e-9);
}

TEST_F(WeatherFileTest, NoSystemKindMeansNoConversionOnLoad) {
  state_.Units = UnitSystemType::SI;
  state_.WType[1] = 0;
  createWeatherFile(dir_ / "US.WEA", {sampleRecord()});
  LoadLocation(state_, "US.WEA", 1);
  EXPECT_EQ(state_.CurrentDataRec, sampleRecord());
  EXPECT_NEAR(state_.AnnualTempMean.toDouble(), 85.0, 1e-9);
}

TEST_F(WeatherFileTest, EqualMonthsHaveNoSpread) {
  DataRec rec = sampleRecord();
  for (std::size_t m = 1; m <= 12; ++m) rec.T9[m] = r(71.3);
  createWeatherFile(dir_ / "FLAT.WEA", {rec});
  LoadLocation(state_, "FLAT.WEA", 1);
  // Twelve equal months must give exactly zero, not a tiny residue from rounding.
  EXPECT_EQ(state_.AnnualTempStdDev.toDouble(), 0.0);
}

TEST_F(WeatherFileTest, LongNamesAreCutTo15Characters) {
  // Only the first 15 characters are kept. LoadLocation applies the same cut, so the 20-character
  // name opens the 15-character file.
  EXPECT_EQ(weatherFileName("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNO");
  state_.Units = UnitSystemType::Eng;
  createWeatherFile(dir_ / "ABCDEFGHIJKLMNO", {sampleRecord("CUT")});
  LoadLocation(state_, "ABCDEFGHIJKLMNOPQRST", 1);
  EXPECT_EQ(state_.CurrentDataRec.name(), "CUT");
}

TEST_F(WeatherFileTest, FailedLoadLeavesTheLocationAlone) {
  // 456 bytes: two records by count, but only the first can be read.
  Bytes bytes = encoded({sampleRecord("FIRST")});
  // 455 + 1 = 456 bytes: record 2 exists by count but holds 1 byte.
  bytes.push_back(0);
  writeBytes(dir_ / "ODD.WEA", bytes);
  EXPECT_EQ(countRecords(dir_ / "ODD.WEA"), 2);

  state_.Units = UnitSystemType::Eng;
  state_.CurrentDataRec = sampleRecord("CURRENT");
  state_.AnnualTempMean = r(1);
  state_.AnnualTempStdDev = r(2);
  const std::string path = (dir_ / "ODD.WEA").string();
  // Record 0 is reported as beyond the end, the same as record 3. The record and both statistics
  // set above must survive every case.
  const struct {
    const char* file;
    int k;
    std::string message;
  } cases[] = {
      {"ODD.WEA", 2, path + ": record 2 (byte 455) is incomplete: 1 of 455 bytes"},
      {"ODD.WEA", 3, path + ": record 3 (byte 910) is beyond the end of the file (2 records)"},
      {"ODD.WEA", 0, path + ": record 0 is beyond the end of the file (2 records)"},
      {"GONE.WEA", 1,
       "Cannot open " + (dir_ / "GONE.WEA").string() + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(messageOf([&] { LoadLocation(state_, c.file, c.k); }), c.message);
    EXPECT_EQ(state_.CurrentDataRec, sampleRecord("CURRENT"));
    EXPECT_EQ(state_.AnnualTempMean.toDouble(), 1.0);
    EXPECT_EQ(state_.AnnualTempStdDev.toDouble(), 2.0);
  }
  // After the failures, a whole record in the same file still loads.
  LoadLocation(state_, "ODD.WEA", 1);
  EXPECT_EQ(state_.CurrentDataRec.name(), "FIRST");
}

TEST_F(WeatherFileTest, ValuesBeyondTheSixByteRangeAreAFileErrorNamingTheRecord) {
  // Values near the format's limit (about 1.7e38) are readable, but radiation divided by 0.088
  // for SI, or the standard deviation of temperatures of +-1.7e38 (sqrt(12/11) x 1.7e38), no
  // longer fit. That overflow escaped as a bare "Floating point overflow" without the file.
  DataRec hotRadiation = sampleRecord("HOT");
  DataRec wildTemperatures = sampleRecord("WILD");
  for (std::size_t m = 1; m <= 12; ++m) {
    hotRadiation.H9[m] = r(1.6e38);
    // Alternating signs give a mean of 0, so each month deviates by 1.7e38 and the spread exceeds
    // the format's range.
    wildTemperatures.T9[m] = r(m % 2 == 0 ? 1.7e38 : -1.7e38);
  }
  createWeatherFile(dir_ / "HUGE.WEA", {sampleRecord("FIRST"), hotRadiation, wildTemperatures});
  const std::string path = (dir_ / "HUGE.WEA").string();
  const struct {
    UnitSystemType units;
    int k;
    std::string place;
  } cases[] = {
      {UnitSystemType::SI, 2, ": record 2 (byte 455): "},
      {UnitSystemType::Eng, 3, ": record 3 (byte 910): "},
      {UnitSystemType::SI, 3, ": record 3 (byte 910): "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    state_.Units = c.units;
    state_.CurrentDataRec = sampleRecord("CURRENT");
    state_.AnnualTempMean = r(1);
    try {
      LoadLocation(state_, "HUGE.WEA", c.k);
      ADD_FAILURE() << "loaded";
    } catch (const FileError& e) {
      const std::string message = e.what();
      EXPECT_EQ(e.path(), path);
      // rfind at position 0 checks that the message starts with the path followed by the record
      // and its byte offset.
      EXPECT_EQ(message.rfind(path + c.place, 0), 0u) << message;
      EXPECT_NE(message.find("does not fit the six-byte real format"), std::string::npos)
          << message;
    }
    EXPECT_EQ(state_.CurrentDataRec, sampleRecord("CURRENT"));
    EXPECT_EQ(state_.AnnualTempMean.toDouble(), 1.0);
  }
  // In English units the radiation is taken as stored.
  state_.Units = UnitSystemType::Eng;
  // Without the division by 0.088, the 1.6e38 radiation fits, and the record loads bit for bit.
  LoadLocation(state_, "HUGE.WEA", 2);
  EXPECT_EQ(state_.CurrentDataRec, hotRadiation);
}

TEST_F(WeatherFileTest, ReadsAllRecordsInOrder) {
  const std::vector<DataRec> records = {sampleRecord("A"), sampleRecord("B"), sampleRecord("")};
  createWeatherFile(dir_ / "ALL.WEA", records);
  // The file is the bare concatenation of 455-byte records, with no header.
  EXPECT_EQ(fs::file_size(dir_ / "ALL.WEA"), 3u * 455u);
  EXPECT_EQ(readAllRecords(dir_ / "ALL.WEA"), records);
  EXPECT_EQ(readRecord(dir_ / "ALL.WEA", 2).name(), "B");

  createWeatherFile(dir_ / "EMPTY.WEA", {});
  EXPECT_EQ(fs::file_size(dir_ / "EMPTY.WEA"), 0u);
  EXPECT_TRUE(readAllRecords(dir_ / "EMPTY.WEA").empty());

  Bytes bytes = encoded(records);
  // Dropping 5 bytes leaves record 3, which starts at byte 910, with 450 of its 455 bytes.
  bytes.resize(bytes.size() - 5);
  writeBytes(dir_ / "SHORT.WEA", bytes);
  EXPECT_EQ(
      messageOf([&] { readAllRecords(dir_ / "SHORT.WEA"); }),
      (dir_ / "SHORT.WEA").string() + ": record 3 (byte 910) is incomplete: 450 of 455 bytes");
}

TEST_F(WeatherFileTest, WritesRecordsInPlaceOrAtTheEnd) {
  const fs::path path = dir_ / "W.WEA";
  createWeatherFile(path, {sampleRecord("A"), sampleRecord("B"), sampleRecord("C")});
  // Record 2 is overwritten in place; record 4, one past the current count of 3, is appended.
  writeRecord(path, 2, sampleRecord("B2"));
  writeRecord(path, 4, sampleRecord("D"));
  const auto names = [&] {
    std::vector<std::string> out;
    for (const auto& rec : readAllRecords(path)) out.push_back(rec.name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "B2", "C", "D"}));

  // Record numbers that would leave a gap, or none at all, are refused; the file is untouched.
  const Bytes before = readBytes(path);
  // With 4 records, 0 names no record and 6 would leave record 5 as a gap, so both are refused.
  for (int k : {0, 6}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(messageOf([&] { writeRecord(path, k, sampleRecord("X")); }),
              "Cannot write record " + std::to_string(k) + " of " + path.string() +
                  ": the file holds 4 records (at most 32767)");
    EXPECT_EQ(readBytes(path), before);
  }
  // A file ending inside a record takes no appended record behind the fragment, but the
  // fragment itself can be overwritten whole.
  Bytes odd = encoded({sampleRecord("A")});
  // 455 + 100 = 555 bytes, counted as 2 records with the second incomplete; appending record 3
  // behind it is refused.
  odd.resize(odd.size() + 100, 0);
  writeBytes(path, odd);
  EXPECT_EQ(messageOf([&] { writeRecord(path, 3, sampleRecord("X")); }),
            "Cannot append to " + path.string() + ": record 2 (byte 455) is incomplete");
  // Overwriting the fragment whole brings the file to exactly 2 × 455 = 910 bytes.
  writeRecord(path, 2, sampleRecord("FIXED"));
  EXPECT_EQ(fs::file_size(path), 910u);
  EXPECT_EQ(readRecord(path, 2).name(), "FIXED");

  EXPECT_EQ(messageOf([&] { writeRecord(dir_ / "NONE.WEA", 1, sampleRecord()); }),
            "Cannot open " + (dir_ / "NONE.WEA").string() + ": No such file or directory");
}

// An append that fails part-way (the file-size limit stands in for a full disk) must leave the
// previous file exactly as it was: writing the record in place would have left a fragment.
// Run in a child process so that the lowered limit cannot affect anything else.
TEST_F(WeatherFileTest, FailedAppendLeavesTheFileIntact) {
  const fs::path path = dir_ / "FULL.WEA";
  // 9 × 455 = 4095 bytes, so the 4096-byte limit below lets the append write a single byte before
  // it fails.
  createWeatherFile(path, std::vector<DataRec>(9, sampleRecord()));  // 4095 bytes
  const Bytes before = readBytes(path);

  const testing::LimitedSave run = testing::saveUnderFileSizeLimit(
      [&] { writeRecord(path, 10, sampleRecord("TOO MUCH")); }, 4096);
  ASSERT_TRUE(run.exited);

  // The reported failure must name the file and carry the system's "File too large" text.
  EXPECT_NE(run.message.find(path.string()), std::string::npos) << run.message;
  EXPECT_NE(run.message.find("File too large"), std::string::npos) << run.message;
  // Byte-for-byte equality shows that no partial record was left behind.
  EXPECT_EQ(readBytes(path), before);
}

}  // namespace
}  // namespace pvo::weather
