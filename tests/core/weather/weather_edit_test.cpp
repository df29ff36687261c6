#include "core/weather/weather_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/model/datarec_codec.h"
#include "core/weather/weather_file.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace pvo::weather {
namespace {

namespace fs = std::filesystem;
using model::DataRec;
using model::Real48;
using model::UnitSystemType;
using testing::Bytes;
using testing::readBytes;

Real48 r(double v) {
  return Real48::fromDouble(v);
}

/// A location whose every month differs, with values that need all the decimals shown, and a
/// latitude that one decimal cannot show, near enough to the equator that its radiation (which
/// grows through the year) is possible in every month.
DataRec sampleRecord(const std::string& name) {
  DataRec rec;
  rec.CityNo = 12;
  rec.setName(name);
  rec.Latitude = r(13.126);
  rec.BaseTemp = r(65);
  for (std::size_t m = 0; m <= 12; ++m) {
    const double k = static_cast<double>(m);
    rec.H9[m] = r(1000 + 100 * k);
    rec.T9[m] = r(30 + 5.25 * k);
    rec.T8[m] = r(40 + k);
    rec.W9[m] = r(0.001 + 0.00037 * k);
    rec.rho[m] = r(0.2 + 0.011 * k);
  }
  return rec;
}

class WeatherEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.ProgramDir = dir_.string() + "/";
    state_.WType[1] = 1;
    createWeatherFile(dir_ / "TWO.WEA", {sampleRecord("ALPHA"), sampleRecord("BRAVO")});
    createWeatherFile(dir_ / "TEN.WEA", std::vector<DataRec>(10, sampleRecord("TEN")));
  }
  /// Makes location k of `file` current in unit system `units`, as the location dialog does.
  void load(const std::string& file, int k, UnitSystemType units) {
    state_.Units = units;
    state_.WDFile = file;
    state_.CurrentCityNo = static_cast<std::int16_t>(k);
    LoadLocation(state_, file, k);
    state_.LocationName = state_.CurrentDataRec.name();
  }

  testing::TempDir tmp_{"pvo-wedit"};
  const fs::path& dir_ = tmp_.path();
  model::ProgramState state_;
};

TEST(WeatherGridTexts, HeadingsUnitsAndCellsInBothSystems) {
  EXPECT_EQ(weatherHeading(1), "Solar Rad.");
  EXPECT_EQ(weatherHeading(4), "Reflect.");
  const struct {
    UnitSystemType units;
    const char* labels[4];
  } systems[] = {
      {UnitSystemType::SI, {"[kJ/m^2]", "[\u00B0C]", "[kg/kg]", ""}},
      {UnitSystemType::Eng, {"[Btu/ft^2]", "[\u00B0F]", "[lb/lb]", ""}},
  };
  for (const auto& s : systems)
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(weatherUnitLabel(c, s.units), s.labels[c - 1]);

  // An emptied cell shows -999 with each column's decimals.
  DataRec rec;
  for (auto* a : {&rec.H9, &rec.T9, &rec.W9, &rec.rho}) (*a)[5] = r(kMissingWeatherValue);
  const char* missing[] = {"May", "-999", "-999.0", "-999.0000", "-999.00"};
  for (int c = 0; c <= 4; ++c) EXPECT_EQ(weatherCell(rec, c, 5).text, missing[c]) << c;
  EXPECT_EQ(weatherCell(rec, 1, 13).text, "");
  EXPECT_EQ(weatherCell(rec, 5, 1).text, "");

  EXPECT_EQ(latitudeText(43.126), "43.1");
  EXPECT_EQ(latitudeText(-33.94), "-33.9");
  EXPECT_EQ(latitudeText(5), " 5.0");
}

TEST_F(WeatherEditTest, ShowsTheLocationInTheCurrentUnits) {
  load("TWO.WEA", 2, UnitSystemType::SI);
  WeatherDataEdit edit(state_);
  EXPECT_EQ(edit.nameText(), "BRAVO");
  EXPECT_EQ(edit.latitudeFieldText(), "13.1");
  EXPECT_EQ(edit.unitLabel(1), "[kJ/m^2]");
  // January: 1100 Btu/ft² = 12500 kJ/m²; 35.25 °F = 1.8 °C; humidity and reflectance as stored.
  EXPECT_EQ(edit.cell(1, 1).text, "12500");
  EXPECT_EQ(edit.cell(2, 1).text, "1.8");
  EXPECT_EQ(edit.cell(3, 1).text, "0.0014");
  EXPECT_EQ(edit.cell(4, 1).text, "0.21");

  load("TWO.WEA", 2, UnitSystemType::Eng);
  WeatherDataEdit english(state_);
  EXPECT_EQ(english.unitLabel(2), "[\u00B0F]");
  EXPECT_EQ(english.cell(1, 1).text, "1100");
  EXPECT_EQ(english.cell(2, 1).text, "35.3");
}

TEST_F(WeatherEditTest, CellEditsChangeTheCurrentDataAndCancelRestoresEveryBit) {
  load("TWO.WEA", 1, UnitSystemType::SI);
  state_.Modified = false;
  const DataRec original = state_.CurrentDataRec;
  WeatherDataEdit edit(state_);

  EXPECT_FALSE(edit.editCell(3, 2, "12,5")) << "not a number: ignored";
  EXPECT_FALSE(state_.Modified);
  EXPECT_TRUE(edit.editCell(3, 2, "  12.5 "));
  EXPECT_EQ(state_.CurrentDataRec.T9[3], r(12.5));
  EXPECT_TRUE(state_.Modified);
  EXPECT_TRUE(edit.editCell(12, 4, ""));
  EXPECT_EQ(state_.CurrentDataRec.rho[12], r(-999));
  EXPECT_FALSE(edit.editCell(0, 1, "5")) << "headings are not data";
  EXPECT_FALSE(edit.editCell(1, 1, "1e300")) << "beyond the six-byte real";
  ASSERT_FALSE(edit.paste("1\t2\r\n3\t4", 1, 1).badRow);
  EXPECT_EQ(state_.CurrentDataRec.H9[2], r(3));
  EXPECT_TRUE(edit.accept("RENAMED", "12.0"));
  EXPECT_EQ(state_.CurrentDataRec.name(), "RENAMED");

  state_.CurrentCityNo = 9;
  state_.WDFile = "OTHER.WEA";
  edit.cancel();
  EXPECT_EQ(state_.CurrentDataRec, original);
  EXPECT_EQ(state_.CurrentCityNo, 1);
  EXPECT_EQ(state_.WDFile, "TWO.WEA");
  EXPECT_FALSE(state_.Modified) << "the data is as it was at activation";
}

// Pins a fault: every keystroke went into the data at once and Escape only redrew the grid, so
// the abandoned text was what OK and Archive stored.
TEST_F(WeatherEditTest, AnAbandonedCellEditPutsBackTheValueAndTheMarks) {
  load("TWO.WEA", 1, UnitSystemType::SI);
  state_.Modified = false;
  state_.ResultsValid = true;
  const DataRec original = state_.CurrentDataRec;
  WeatherDataEdit edit(state_);
  edit.beginCellEdit(2, 2);
  EXPECT_TRUE(edit.editCell(2, 2, "2"));
  EXPECT_TRUE(edit.editCell(2, 2, "25"));
  EXPECT_EQ(state_.CurrentDataRec.T9[2], r(25)) << "typed values are used at once";
  edit.cancelCellEdit(2, 2);
  EXPECT_EQ(state_.CurrentDataRec, original);
  EXPECT_FALSE(state_.Modified);
  EXPECT_TRUE(state_.ResultsValid);

  // Only the cell being edited is put back, and only once.
  edit.beginCellEdit(3, 1);
  EXPECT_TRUE(edit.editCell(3, 1, "7"));
  EXPECT_EQ(edit.endCellEdit(3, 1, "7"), "");
  edit.cancelCellEdit(3, 1);
  edit.cancelCellEdit(2, 2);
  EXPECT_EQ(state_.CurrentDataRec.H9[3], r(7));
  EXPECT_TRUE(state_.Modified);
}

// Pins two faults: OK re-reading the latitude field's one-decimal text rounded the stored
// latitude (13.126 became 13.1) on every OK, and a refused latitude still renamed the location.
TEST_F(WeatherEditTest, OkKeepsUnchangedFieldsBitForBitAndRefusesABadLatitude) {
  load("TWO.WEA", 1, UnitSystemType::Eng);
  state_.Modified = false;
  const DataRec original = state_.CurrentDataRec;
  WeatherDataEdit edit(state_);
  // The field shows 13.1; accepting it unchanged must not round the stored 13.126.
  EXPECT_TRUE(edit.accept(edit.nameText(), edit.latitudeFieldText()));
  EXPECT_EQ(state_.CurrentDataRec, original);
  EXPECT_FALSE(state_.Modified);

  state_.LocationName = "SOMEWHERE";
  EXPECT_FALSE(edit.accept("NEW NAME", "13.1x"));
  EXPECT_EQ(state_.CurrentDataRec, original) << "a refused latitude changes nothing";
  EXPECT_EQ(state_.LocationName, "SOMEWHERE");

  EXPECT_TRUE(edit.accept("Z\u00FCRICH OST 0123456789012345678901234567", "-33.9"));
  EXPECT_EQ(state_.CurrentDataRec.name(), "Z\xFCRICH OST 012345678901234567890")
      << "stored in Windows-1252, cut to 32 characters";
  EXPECT_EQ(state_.LocationName, state_.CurrentDataRec.name());
  EXPECT_EQ(state_.CurrentDataRec.Latitude, r(-33.9));
  EXPECT_TRUE(state_.Modified);
}

TEST(WeatherPasteParsing, SpreadsheetBlocksAndTheirEdges) {
  const auto cells = [](const WeatherPaste& p) {
    std::string s;
    for (const auto& v : p.values)
      s += std::to_string(v.row) + "," + std::to_string(v.column) + "=" +
           std::to_string(static_cast<int>(v.value)) + " ";
    return s;
  };
  const struct {
    const char* name;
    const char* text;
    int row0, column0;
    const char* expected;
  } cases[] = {
      {"CR LF block", "1\t2\r\n3\t4\r\n", 2, 3, "2,3=1 2,4=2 3,3=3 3,4=4 "},
      {"LF only", "1\t2\n3\t4", 2, 3, "2,3=1 2,4=2 3,3=3 3,4=4 "},
      {"fifth value of a line skipped", "1\t2\t3\t4\tx\r\n5", 1, 1,
       "1,1=1 1,2=2 1,3=3 1,4=4 2,1=5 "},
      {"short block", "7", 4, 2, "4,2=7 "},
      {"trailing tab", "7\t", 1, 1, "1,1=7 "},
      {"start clamped to the data", "7", 0, 0, "1,1=7 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WeatherPaste p = parseWeatherPaste(c.text, c.row0, c.column0);
    EXPECT_FALSE(p.badRow);
    EXPECT_EQ(cells(p), c.expected);
  }
  // Thirteen lines from January stop after December.
  std::string lines;
  for (int i = 1; i <= 13; ++i) lines += std::to_string(i) + "\r\n";
  const WeatherPaste year = parseWeatherPaste(lines, 1, 1);
  ASSERT_EQ(year.values.size(), 12u);
  EXPECT_EQ(year.values.back().row, 12);

  const struct {
    const char* text;
    int row0, column0;
    const char* message;
  } bad[] = {
      {"12 ", 1, 1, "Nothing was pasted: \"12 \" for \"Solar Rad.\" in January is not a number."},
      {"1\t2\r\n3\tx", 5, 2, "Nothing was pasted: \"x\" for \"Humidity\" in June is not a number."},
      {"1\t\t3", 1, 1, "Nothing was pasted: \"\" for \"Temp.\" in January is not a number."},
      {"1\r\n\r\n2", 1, 1,
       "Nothing was pasted: \"\" for \"Solar Rad.\" in February is not a number."},
      {"1e999", 1, 1,
       "Nothing was pasted: \"1e999\" for \"Solar Rad.\" in January is not a number."},
      {"1\t2\x1b[1m", 1, 3,
       "Nothing was pasted: \"2\\x1B[1m\" for \"Reflect.\" in January is not a number."},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    EXPECT_EQ(parseWeatherPaste(b.text, b.row0, b.column0).message(), b.message);
  }
}

TEST_F(WeatherEditTest, PasteOfABadValueChangesNothing) {
  load("TWO.WEA", 1, UnitSystemType::SI);
  state_.Modified = false;
  const DataRec before = state_.CurrentDataRec;
  WeatherDataEdit edit(state_);
  const WeatherPaste p = edit.paste("1\t2\r\n3\tbad\r\n", 1, 1);
  EXPECT_EQ(p.message(), "Nothing was pasted: \"bad\" for \"Temp.\" in February is not a number.");
  EXPECT_EQ(state_.CurrentDataRec, before);
  EXPECT_FALSE(state_.Modified);

  // A value in column 4 is the reflectance; a pasted change marks the state modified.
  EXPECT_FALSE(edit.paste("0.65", 7, 4).badRow);
  EXPECT_EQ(edit.cell(4, 7).text, "0.65");
  EXPECT_TRUE(state_.Modified);
}

TEST_F(WeatherEditTest, CopyThenPasteBackLeavesTheShownDataUnchanged) {
  load("TWO.WEA", 2, UnitSystemType::SI);
  WeatherDataEdit edit(state_);
  // A range reaching beyond the last column is taken as ending at column 4.
  const std::string text = weatherCopyText(state_.CurrentDataRec, CellRange{1, 2, 9, 4});
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "13636\t4.7\t0.0017\t0.22");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "no line end after the last row";
  EXPECT_EQ(weatherCopyText(state_.CurrentDataRec, CellRange{0, 1, 1, 1}), "Jan\t12500");

  std::vector<std::string> shown;
  for (int row = 1; row <= 12; ++row)
    for (int c = 1; c <= 4; ++c) shown.push_back(edit.cell(c, row).text);
  ASSERT_FALSE(edit.paste(text, 2, 1).badRow);
  std::size_t i = 0;
  for (int row = 1; row <= 12; ++row)
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(edit.cell(c, row).text, shown[i++]);
}

// Impossible weather was stored as typed or pasted (20000 as an April temperature, a negative
// humidity ratio) and the calculation then gave zeros. Each way into the record refuses it and
// names the month and the quantity; the empty cell (-999, no value) is kept as before.
TEST_F(WeatherEditTest, ImpossibleValuesAreRefusedOnEditPasteOkAndArchive) {
  load("TWO.WEA", 1, UnitSystemType::SI);
  state_.Modified = false;
  const DataRec original = state_.CurrentDataRec;
  WeatherDataEdit edit(state_);

  // Typing 20000 passes through 2 and 20, which are possible; where it ends, the cell holds
  // its value from before the edit again.
  edit.beginCellEdit(4, 2);
  EXPECT_TRUE(edit.editCell(4, 2, "2"));
  EXPECT_TRUE(edit.editCell(4, 2, "20"));
  EXPECT_EQ(state_.CurrentDataRec.T9[4], r(20));
  EXPECT_FALSE(edit.editCell(4, 2, "200"));
  EXPECT_EQ(state_.CurrentDataRec.T9[4], original.T9[4]) << "no impossible value, no 20 either";
  EXPECT_FALSE(edit.editCell(4, 2, "20000"));
  EXPECT_EQ(edit.endCellEdit(4, 2, "20000"),
            "The weather data of \"ALPHA\" has no valid \"Temp.\" for April (20000.0 \u00B0C); it "
            "must lie between -90.0 and 60.0 \u00B0C.");
  EXPECT_EQ(state_.CurrentDataRec.T9[4], original.T9[4]);
  // A possible value ends the edit without a word; so does emptying a cell.
  edit.beginCellEdit(4, 2);
  EXPECT_TRUE(edit.editCell(4, 2, "-45"));
  EXPECT_EQ(edit.endCellEdit(4, 2, "-45"), "");
  edit.beginCellEdit(4, 3);
  EXPECT_TRUE(edit.editCell(4, 3, ""));
  EXPECT_EQ(edit.endCellEdit(4, 3, ""), "");
  EXPECT_EQ(state_.CurrentDataRec.W9[4], r(kMissingWeatherValue));
  EXPECT_FALSE(edit.editCell(4, 3, "-0.01")) << "negative humidity ratio, also without begin";
  EXPECT_EQ(state_.CurrentDataRec.W9[4], r(kMissingWeatherValue));

  // A paste with one impossible value pastes nothing and names that cell.
  const DataRec beforePaste = state_.CurrentDataRec;
  const WeatherPaste bad = edit.paste("0.01\t1.5\r\n", 5, 3);
  EXPECT_EQ(bad.badRow, 5);
  EXPECT_EQ(bad.badColumn, 4);
  EXPECT_NE(bad.message().find("\"Reflect.\" for May (1.50); it must lie between 0.00 and 1.00."),
            std::string::npos)
      << bad.message();
  EXPECT_EQ(state_.CurrentDataRec, beforePaste);
  // The copy of an empty cell pastes back.
  EXPECT_EQ(edit.paste("-999", 6, 1).message(), "");
  EXPECT_EQ(state_.CurrentDataRec.H9[6], r(kMissingWeatherValue));

  // OK and Archive check the record with the latitude as typed: moved to 80° N, January's
  // radiation is more than reaches the top of the atmosphere there.
  EXPECT_EQ(edit.rangeProblem(edit.nameText(), edit.latitudeFieldText()), "");
  const std::string polar = edit.rangeProblem("NORTH", "80");
  EXPECT_EQ(
      polar.rfind("The weather data of \"NORTH\" has no valid \"Solar Rad.\" for January (", 0), 0u)
      << polar;
  const Bytes file = readBytes(dir_ / "TWO.WEA");
  const DataRec inMemory = state_.CurrentDataRec;
  const auto refused = edit.archive("NORTH", "80");
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.error, polar);
  EXPECT_EQ(readBytes(dir_ / "TWO.WEA"), file);
  EXPECT_EQ(state_.CurrentDataRec, inMemory) << "nothing applied";
  // The empty cells are archived as they are, also the radiation converted to English units
  // (it was written as -87.9 Btu/ft², a value instead of none).
  const auto written = edit.archive(edit.nameText(), edit.latitudeFieldText());
  ASSERT_TRUE(written.written) << written.error;
  EXPECT_EQ(readRecord(dir_ / "TWO.WEA", 1).W9[4], r(kMissingWeatherValue));
  EXPECT_EQ(readRecord(dir_ / "TWO.WEA", 1).H9[6], r(kMissingWeatherValue));
  EXPECT_EQ(state_.CurrentDataRec.H9[6], r(kMissingWeatherValue));
}

// A record written elsewhere may already hold impossible weather: Archive does not write it
// back until it is mended.
TEST_F(WeatherEditTest, ArchiveRefusesARecordThatCameWithImpossibleWeather) {
  DataRec damaged = sampleRecord("DAMAGED");
  damaged.T9[8] = r(500);  // °F
  createWeatherFile(dir_ / "BAD.WEA", {damaged});
  load("BAD.WEA", 1, UnitSystemType::Eng);
  const Bytes before = readBytes(dir_ / "BAD.WEA");
  WeatherDataEdit edit(state_);
  const auto result = edit.archive(edit.nameText(), edit.latitudeFieldText());
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.error,
            "The weather data of \"DAMAGED\" has no valid \"Temp.\" for August (500.0 \u00B0F); it "
            "must lie between -130.0 and 140.0 \u00B0F.");
  EXPECT_EQ(readBytes(dir_ / "BAD.WEA"), before);
  edit.beginCellEdit(8, 2);
  ASSERT_TRUE(edit.editCell(8, 2, "77"));
  EXPECT_EQ(edit.endCellEdit(8, 2, "77"), "");
  EXPECT_TRUE(edit.archive(edit.nameText(), edit.latitudeFieldText()).written);
}

// Archive must replace exactly the location's 455 bytes with the record in English units and
// leave every other byte of the file, and the data on screen, as they were (converting the data
// back from English units after the write rounded it: pinned by the bit-for-bit comparison).
TEST_F(WeatherEditTest, ArchiveInSIReplacesExactlyOneRecordInEnglishUnits) {
  load("TWO.WEA", 2, UnitSystemType::SI);
  const Bytes before = readBytes(dir_ / "TWO.WEA");
  WeatherDataEdit edit(state_);
  ASSERT_TRUE(edit.editCell(1, 2, "10"));  // 10 °C = 50 °F
  const DataRec onScreen = state_.CurrentDataRec;
  EXPECT_EQ(edit.archiveQuestion(), "You are about to permanently modify weather file " +
                                        (dir_ / "TWO.WEA").string() + ".  Continue?");

  const auto result = edit.archive(edit.nameText(), edit.latitudeFieldText());
  ASSERT_TRUE(result.written) << result.error;
  EXPECT_EQ(state_.CurrentDataRec, onScreen) << "the data in memory keeps its units and bits";

  DataRec expected = sampleRecord("BRAVO");
  expected.T9[1] = r(50);
  const Bytes after = readBytes(dir_ / "TWO.WEA");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 455, before.begin()));
  const DataRec written = readRecord(dir_ / "TWO.WEA", 2);
  EXPECT_EQ(written.T9[1], r(50));
  for (std::size_t m = 2; m <= 12; ++m) {
    SCOPED_TRACE(m);
    // Converted there and back: equal up to the six-byte real's rounding.
    EXPECT_NEAR(written.H9[m].toDouble(), expected.H9[m].toDouble(), 1e-8);
    EXPECT_NEAR(written.T9[m].toDouble(), expected.T9[m].toDouble(), 1e-8);
  }
  EXPECT_EQ(written.Latitude, expected.Latitude) << "an unchanged latitude is not rounded";
  EXPECT_EQ(written.W9, expected.W9);
  EXPECT_EQ(written.H9[0], expected.H9[0]);
}

TEST_F(WeatherEditTest, ArchiveInEnglishChangesOnlyTheEditedBytes) {
  load("TWO.WEA", 1, UnitSystemType::Eng);
  const Bytes before = readBytes(dir_ / "TWO.WEA");
  WeatherDataEdit edit(state_);
  ASSERT_TRUE(edit.editCell(6, 4, "0.5"));
  ASSERT_TRUE(edit.archive(edit.nameText(), edit.latitudeFieldText()).written);
  Bytes expected = before;
  const auto value = r(0.5).bytes;
  std::copy(value.begin(), value.end(), expected.begin() + 377 + 6 * 6);  // rho[6] of record 1
  EXPECT_EQ(readBytes(dir_ / "TWO.WEA"), expected);
}

TEST_F(WeatherEditTest, AddNewAppendsAndCancelRestoresThePreviousLocation) {
  load("TWO.WEA", 2, UnitSystemType::SI);
  const DataRec previous = state_.CurrentDataRec;
  state_.WDFile = "TEN.WEA";  // chosen in the weather-file dialog
  {
    WeatherDataEdit edit(state_, "TWO.WEA", 2);
    ASSERT_EQ(edit.openError(), "");
    EXPECT_EQ(state_.CurrentCityNo, 11);
    ASSERT_TRUE(edit.editCell(1, 1, "1"));
    edit.cancel();
    EXPECT_EQ(state_.WDFile, "TWO.WEA");
    EXPECT_EQ(state_.CurrentCityNo, 2);
    EXPECT_EQ(state_.CurrentDataRec, previous);
  }
  state_.WDFile = "TEN.WEA";
  const Bytes before = readBytes(dir_ / "TEN.WEA");
  WeatherDataEdit edit(state_, "TWO.WEA", 2);
  const auto result = edit.archive("NEW PLACE", "10.0");
  ASSERT_TRUE(result.written) << result.error;
  const Bytes after = readBytes(dir_ / "TEN.WEA");
  ASSERT_EQ(after.size(), 11u * 455);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
  EXPECT_EQ(readRecord(dir_ / "TEN.WEA", 11).name(), "NEW PLACE");
  EXPECT_EQ(state_.CurrentCityNo, 11);
  EXPECT_EQ(state_.WDFile, "TEN.WEA");
  EXPECT_EQ(state_.LocationName, "NEW PLACE");
}

TEST_F(WeatherEditTest, AddNewOkWithoutArchiveLeavesNoLocationOutsideTheFile) {
  // Fault pinned: OK without Archive kept TEN.WEA record 11 current, a record the file does
  // not hold.
  load("TWO.WEA", 2, UnitSystemType::SI);
  const DataRec previous = state_.CurrentDataRec;
  state_.LocationName = previous.name();
  state_.Modified = false;
  state_.WDFile = "TEN.WEA";
  const Bytes before = readBytes(dir_ / "TEN.WEA");
  WeatherDataEdit edit(state_, "TWO.WEA", 2);
  EXPECT_EQ(edit.addNewTitle(), "Add New Weather Data");
  EXPECT_EQ(edit.addNewNotice(),
            "New location 11 of TEN.WEA: Archive adds it to the file. OK or Cancel without "
            "Archive adds nothing.");
  EXPECT_EQ(edit.leaveAddNewQuestion(),
            "The new location is not in TEN.WEA until Archive writes it. Leave without adding "
            "it?");
  ASSERT_TRUE(edit.editCell(1, 1, "1"));
  EXPECT_TRUE(edit.accept("RENAMED", "12.0"));
  EXPECT_EQ(state_.WDFile, "TWO.WEA");
  EXPECT_EQ(state_.CurrentCityNo, 2);
  EXPECT_EQ(state_.CurrentDataRec, previous);
  EXPECT_EQ(state_.LocationName, previous.name());
  EXPECT_FALSE(state_.Modified);
  EXPECT_EQ(readBytes(dir_ / "TEN.WEA"), before);

  // View/change mode has no add-new texts.
  WeatherDataEdit view(state_);
  EXPECT_EQ(view.addNewTitle(), "");
  EXPECT_EQ(view.addNewNotice(), "");
}

TEST_F(WeatherEditTest, ChangedDataInvalidatesTheResultsAndCancelPutsThemBack) {
  // Fault pinned: after a weather OK or Archive the results windows kept showing numbers
  // calculated from the old data.
  load("TWO.WEA", 1, UnitSystemType::SI);
  struct Case {
    const char* name;
    std::function<void(WeatherDataEdit&)> act;
    bool stillValid;
  };
  const Case cases[] = {
      {"a cell edited", [](WeatherDataEdit& e) { e.editCell(4, 2, "21.5"); }, false},
      {"a paste", [](WeatherDataEdit& e) { e.paste("0.3", 2, 4); }, false},
      {"the latitude on OK", [](WeatherDataEdit& e) { e.accept(e.nameText(), "12.5"); }, false},
      {"OK with nothing changed",
       [](WeatherDataEdit& e) { e.accept(e.nameText(), e.latitudeFieldText()); }, true},
      {"an edit, then Cancel",
       [](WeatherDataEdit& e) {
         e.editCell(4, 2, "21.5");
         e.cancel();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load("TWO.WEA", 1, UnitSystemType::SI);
    state_.ResultsValid = true;
    WeatherDataEdit edit(state_);
    c.act(edit);
    EXPECT_EQ(state_.ResultsValid, c.stillValid);
  }
}

TEST_F(WeatherEditTest, FileFailuresAreReportedAndWriteNothing) {
  load("TWO.WEA", 1, UnitSystemType::SI);
  state_.WDFile = "GONE.WEA";
  WeatherDataEdit addNew(state_, "TWO.WEA", 1);
  EXPECT_EQ(addNew.openError(), "Unexpected file I/O error #2 while attempting to open file " +
                                    (dir_ / "GONE.WEA").string());
  EXPECT_EQ(state_.CurrentCityNo, 1) << "the location number is unchanged";
  addNew.cancel();

  // The weather file has become a folder: it cannot be opened for writing (a permission test
  // would not stop a test run as root).
  fs::create_directory(dir_ / "DIR.WEA");
  state_.WDFile = "DIR.WEA";
  const DataRec onScreen = state_.CurrentDataRec;
  WeatherDataEdit edit(state_);
  const auto result = edit.archive(edit.nameText(), edit.latitudeFieldText());
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.error, "Unexpected file I/O error #21 while attempting to open file " +
                              (dir_ / "DIR.WEA").string());
  EXPECT_EQ(state_.CurrentDataRec, onScreen);

  // A location number the file does not hold ("All in" a file) is refused, file untouched.
  state_.WDFile = "TWO.WEA";
  state_.CurrentCityNo = -1;
  const Bytes before = readBytes(dir_ / "TWO.WEA");
  WeatherDataEdit all(state_);
  const auto refused = all.archive(all.nameText(), "bad");
  EXPECT_TRUE(refused.latitudeRefused);
  EXPECT_FALSE(refused.written);
  EXPECT_NE(refused.error.find("Cannot write record -1"), std::string::npos) << refused.error;
  EXPECT_EQ(readBytes(dir_ / "TWO.WEA"), before);
}

// A write that breaks off part-way (the file-size limit stands in for a full disk) reports the
// cause and leaves the weather file exactly as it was.
TEST_F(WeatherEditTest, ArchiveThatRunsOutOfRoomLeavesTheFileIntact) {
  load("TEN.WEA", 3, UnitSystemType::Eng);
  const Bytes before = readBytes(dir_ / "TEN.WEA");
  const testing::LimitedSave run = testing::saveUnderFileSizeLimit(
      [&] {
        WeatherDataEdit edit(state_);
        edit.editCell(1, 1, "5");
        const auto result = edit.archive(edit.nameText(), edit.latitudeFieldText());
        if (!result.written) throw FileError("", result.error);
      },
      1000);
  ASSERT_TRUE(run.exited);
  EXPECT_NE(run.message.find("File too large"), std::string::npos) << run.message;
  EXPECT_EQ(readBytes(dir_ / "TEN.WEA"), before);
}

}  // namespace
}  // namespace pvo::weather
