// Choosing the weather file and the location: listing, sorting by city or state, OK, Cancel.
#include "core/weather/location_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/model/errors.h"
#include "core/weather/weather_file.h"
#include "support/temp_dir.h"

namespace pvo::weather {
namespace {

namespace fs = std::filesystem;
using model::DataRec;

DataRec place(const std::string& name, double latitude) {
  DataRec rec;
  rec.setName(name);
  rec.Latitude = model::Real48::fromDouble(latitude);
  for (int m = 1; m <= 12; ++m) rec.T9[m] = model::Real48::fromDouble(50);
  return rec;
}

std::vector<std::string> texts(const std::vector<LocationEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.text + "#" + std::to_string(e.recordNo));
  return out;
}

TEST(LocationListText, CityAndStateForms) {
  struct Case {
    const char* stored;
    const char* byCity;
    const char* byState;
  };
  const Case cases[] = {
      {"PORTVILLE XY", "PORTVILLE XY", "XY PORTVILLE "},
      {"  PORTVILLE XY  ", "PORTVILLE XY", "XY PORTVILLE "},
      {"NEW  HAVEN CT", "NEW  HAVEN CT", "CT NEW  HAVEN "},
      {"SPRINGFIELD", "SPRINGFIELD", "SPRINGFIELD"},
      {" A", "A", "A"},
      {"", "", ""},
      {"   ", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(locationListText(c.stored, LocationSort::City), c.byCity);
    EXPECT_EQ(locationListText(c.stored, LocationSort::State), c.byState);
  }
}

TEST(BuildLocationList, SortedWithoutCaseKeepingRecordNumbers) {
  const std::vector<std::string> names = {"portville XY", "ALBANY NY", "Zeta AB", "ALBANY NY",
                                          "MIDTOWN"};
  EXPECT_EQ(texts(buildLocationList(names, LocationSort::City)),
            (std::vector<std::string>{"ALBANY NY#2", "ALBANY NY#4", "MIDTOWN#5", "portville XY#1",
                                      "Zeta AB#3"}));
  EXPECT_EQ(texts(buildLocationList(names, LocationSort::State)),
            (std::vector<std::string>{"AB Zeta #3", "MIDTOWN#5", "NY ALBANY #2", "NY ALBANY #4",
                                      "XY portville #1"}));
}

class LocationChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    createWeatherFile(dir_ / "EAST.WEA", {place("PORTVILLE XY", 41), place("ALBANY NY", 42.7),
                                          place("BRIDGETON AB", 39.4)});
    createWeatherFile(dir_ / "WEST.WEA", {place("SEASIDE OR", 46), place("DUNES NV", 36)});
    state.ProgramDir = dir_.string() + "/";
    state.WType[1] = 1;
    state.Units = model::UnitSystemType::Eng;
    state.WDFile = "EAST.WEA";
    state.CurrentCityNo = 1;
    state.LocationName = "PORTVILLE XY";
    state.CurrentDataRec = place("PORTVILLE XY", 41);
    state.Modified = false;
    state.ResultsValid = true;
  }
  pvo::testing::TempDir tmp_{"pvo-loc"};
  const fs::path& dir_ = tmp_.path();
  model::ProgramState state;
};

TEST_F(LocationChooserTest, ListsOnlyOrdinaryWeatherFilesThatFitTheName) {
  fs::create_directories(dir_ / "FOLDER.WEA");
  std::ofstream(dir_ / ".HIDDEN.WEA") << "x";
  std::ofstream(dir_ / "notes.txt") << "x";
  std::ofstream(dir_ / "lower.wea") << "x";
  std::ofstream(dir_ / "SIXTEEN_CHAR.WEA") << "x";  // 16 characters: cannot be held
  std::ofstream(dir_ / "FIFTEEN_CHR.WEA") << "x";
  EXPECT_EQ(listWeatherFiles(state.ProgramDir),
            (std::vector<std::string>{"EAST.WEA", "FIFTEEN_CHR.WEA", "lower.wea", "WEST.WEA"}));
  EXPECT_TRUE(listWeatherFiles((dir_ / "missing").string()).empty());
}

TEST_F(LocationChooserTest, ActivationSelectsTheCurrentFileAndLocation) {
  LocationChooser chooser(state);
  chooser.activate();
  EXPECT_EQ(chooser.files(), (std::vector<std::string>{"EAST.WEA", "WEST.WEA"}));
  EXPECT_EQ(chooser.selectedFile(), 0);
  EXPECT_EQ(texts(chooser.entries()),
            (std::vector<std::string>{"ALBANY NY#2", "BRIDGETON AB#3", "PORTVILLE XY#1"}));
  EXPECT_EQ(chooser.selectedLocation(), 2);

  // Switching to State re-sorts by the last word; the current location is not highlighted.
  chooser.setSort(LocationSort::State);
  EXPECT_EQ(texts(chooser.entries()),
            (std::vector<std::string>{"AB BRIDGETON #3", "NY ALBANY #2", "XY PORTVILLE #1"}));
  EXPECT_EQ(chooser.selectedLocation(), -1);
}

TEST_F(LocationChooserTest, OkByCityLoadsTheLocation) {
  LocationChooser chooser(state);
  chooser.activate();
  chooser.clickFile(1);
  EXPECT_EQ(state.WDFile, "WEST.WEA");
  EXPECT_EQ(texts(chooser.entries()), (std::vector<std::string>{"DUNES NV#2", "SEASIDE OR#1"}));
  chooser.selectLocation(0);
  EXPECT_TRUE(chooser.acceptLocation());
  EXPECT_EQ(state.CurrentCityNo, 2);
  EXPECT_EQ(state.LocationName, "DUNES NV");
  EXPECT_EQ(state.CurrentDataRec.name(), "DUNES NV");
  EXPECT_EQ(state.CurrentDataRec.Latitude.toDouble(), 36);
  // Another location is a change: Exit offers to save it, and the old site's results are
  // gone. Fault pinned: choosing a location used to leave both flags as they were.
  EXPECT_TRUE(state.Modified);
  EXPECT_FALSE(state.ResultsValid);
}

TEST_F(LocationChooserTest, OkOnTheCurrentLocationIsNoChange) {
  LocationChooser chooser(state);
  chooser.activate();
  ASSERT_EQ(chooser.selectedLocation(), 2);  // the current location is highlighted
  EXPECT_TRUE(chooser.acceptLocation());
  EXPECT_FALSE(state.Modified);
  EXPECT_TRUE(state.ResultsValid);
}

TEST_F(LocationChooserTest, OkByStateKeepsTheReorderedName) {
  LocationChooser chooser(state);
  chooser.activate();
  chooser.setSort(LocationSort::State);
  chooser.selectLocation(1);
  EXPECT_TRUE(chooser.acceptLocation());
  EXPECT_EQ(state.CurrentCityNo, 2);
  EXPECT_EQ(state.LocationName, "NY ALBANY ");
  EXPECT_EQ(state.CurrentDataRec.Latitude, model::Real48::fromDouble(42.7));
}

TEST_F(LocationChooserTest, CancelRestoresFileAndNumberButNotTheData) {
  LocationChooser chooser(state);
  chooser.activate();
  chooser.clickFile(1);
  chooser.selectLocation(1);
  const DataRec before = state.CurrentDataRec;
  chooser.cancel();
  EXPECT_EQ(state.WDFile, "EAST.WEA");
  EXPECT_EQ(state.CurrentCityNo, 1);
  EXPECT_EQ(state.LocationName, "PORTVILLE XY");
  EXPECT_EQ(state.CurrentDataRec, before);
}

TEST_F(LocationChooserTest, OkWithNothingSelectedChangesNothing) {
  LocationChooser chooser(state);
  chooser.activate();
  chooser.setSort(LocationSort::State);
  ASSERT_EQ(chooser.selectedLocation(), -1);
  const model::ProgramState before = state;
  EXPECT_FALSE(chooser.acceptLocation());
  EXPECT_EQ(state.CurrentCityNo, before.CurrentCityNo);
  EXPECT_EQ(state.LocationName, before.LocationName);
  EXPECT_EQ(state.CurrentDataRec, before.CurrentDataRec);
}

TEST_F(LocationChooserTest, MissingOrMiscasedCurrentFileFallsBackToTheFirst) {
  for (const char* wdFile : {"GONE.WEA", "east.wea", ""}) {
    SCOPED_TRACE(wdFile);
    state.WDFile = wdFile;
    LocationChooser chooser(state);
    chooser.activate();
    EXPECT_EQ(state.WDFile, "EAST.WEA");
    EXPECT_EQ(chooser.selectedFile(), 0);
    chooser.cancel();
    EXPECT_EQ(state.WDFile, wdFile);
  }
}

TEST_F(LocationChooserTest, NoWeatherFilesAtAll) {
  fs::remove(dir_ / "EAST.WEA");
  fs::remove(dir_ / "WEST.WEA");
  LocationChooser chooser(state);
  chooser.activate();
  EXPECT_TRUE(chooser.files().empty());
  EXPECT_TRUE(chooser.entries().empty());
  EXPECT_EQ(state.WDFile, "");
  EXPECT_FALSE(chooser.acceptFile());
  EXPECT_FALSE(chooser.acceptLocation());
  chooser.cancel();
  EXPECT_EQ(state.WDFile, "EAST.WEA");
}

TEST_F(LocationChooserTest, FailedLoadOnOkKeepsTheOldLocation) {
  LocationChooser chooser(state);
  chooser.activate();
  chooser.selectLocation(0);                // ALBANY NY, record 2
  fs::resize_file(dir_ / "EAST.WEA", 455);  // record 2 is gone before OK
  const DataRec before = state.CurrentDataRec;
  EXPECT_THROW(chooser.acceptLocation(), FileError);
  EXPECT_EQ(state.CurrentCityNo, 1);
  EXPECT_EQ(state.LocationName, "PORTVILLE XY");
  EXPECT_EQ(state.CurrentDataRec, before);
}

TEST_F(LocationChooserTest, UnreadableFileLeavesTheLocationListEmpty) {
  std::ofstream(dir_ / "BROKEN.WEA", std::ios::binary) << std::string(500, 'x');  // 1.1 records
  state.WDFile = "BROKEN.WEA";
  LocationChooser chooser(state);
  EXPECT_THROW(chooser.activate(), FileError);
  EXPECT_EQ(chooser.files().size(), 3u);
  EXPECT_EQ(chooser.selectedFile(), 0);
  EXPECT_TRUE(chooser.entries().empty());
  // The other files still work.
  chooser.clickFile(1);
  EXPECT_EQ(chooser.entries().size(), 3u);
}

TEST_F(LocationChooserTest, ClickingTheFileClickedAtAnEarlierOpeningShowsItAgain) {
  {
    LocationChooser first(state);
    first.activate();
    first.clickFile(1);
    first.cancel();
  }
  LocationChooser chooser(state);  // the dialog is reused: same object, opened again
  chooser.activate();
  chooser.clickFile(1);
  chooser.cancel();
  chooser.activate();
  EXPECT_EQ(chooser.selectedFile(), 0);
  chooser.clickFile(1);
  EXPECT_EQ(state.WDFile, "WEST.WEA");
  EXPECT_EQ(chooser.entries().size(), 2u);
}

TEST_F(LocationChooserTest, WeatherFileDialogOkAndCancel) {
  LocationChooser chooser(state);
  chooser.fillFileList();
  EXPECT_TRUE(chooser.entries().empty()) << "the file dialog lists no locations";
  chooser.clickFile(1);
  EXPECT_TRUE(chooser.acceptFile());
  EXPECT_EQ(state.WDFile, "WEST.WEA");
  chooser.fillFileList();
  chooser.clickFile(0);
  state.CurrentCityNo = 9;
  chooser.cancel();
  EXPECT_EQ(state.WDFile, "WEST.WEA");
  EXPECT_EQ(state.CurrentCityNo, 1);
}

TEST(AllLocationsName, CutToTwentyTwoCharacters) {
  EXPECT_EQ(allLocationsName("EAST.WEA"), "All in EAST.WEA");
  EXPECT_EQ(allLocationsName("ABCDEFGHIJKLMNO"), "All in ABCDEFGHIJKLMNO");
  EXPECT_EQ(allLocationsName("ABCDEFGHIJKLMNOP"), "All in ABCDEFGHIJKLMNO");
}

}  // namespace
}  // namespace pvo::weather
