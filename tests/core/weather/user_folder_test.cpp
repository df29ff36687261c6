// An installed program's weather files: the shipped ones are read from the data folder and
// never written; an edit, an added location or an EPW import goes to the user's copy, which is
// the file read from then on, and the user's own files are listed with the shipped ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/app_paths.h"
#include "core/weather/location_list.h"
#include "core/weather/new_weather_file.h"
#include "core/weather/weather_edit.h"
#include "core/weather/weather_file.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo::weather {
namespace {

namespace fs = std::filesystem;
using model::DataRec;
using model::Real48;
using testing::Bytes;
using testing::readBytes;

DataRec place(const std::string& name, double latitude) {
  DataRec rec;
  rec.setName(name);
  rec.Latitude = Real48::fromDouble(latitude);
  rec.BaseTemp = Real48::fromDouble(65);
  for (std::size_t m = 0; m <= 12; ++m) {
    rec.H9[m] = Real48::fromDouble(400 + 20.0 * static_cast<double>(m));
    rec.T9[m] = Real48::fromDouble(40 + static_cast<double>(m));
    rec.T8[m] = Real48::fromDouble(30);
    rec.W9[m] = Real48::fromDouble(0.005);
    rec.rho[m] = Real48::fromDouble(0.2);
  }
  return rec;
}

class UserFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(share_);
    createWeatherFile(share_ / "USA.WEA", {place("DENVER", 39.8), place("BOSTON", 42.4)});
    createWeatherFile(share_ / "WORLD.WEA", {place("LIMA", -12.0)});
    shippedUsa_ = readBytes(share_ / "USA.WEA");
    state_.ProgramDir = share_.string() + "/";
    state_.UserDir = user_.string() + "/";
    state_.WType[1] = 1;
    state_.Units = model::UnitSystemType::Eng;
  }
  void load(const std::string& file, int k) {
    state_.WDFile = file;
    state_.CurrentCityNo = static_cast<std::int16_t>(k);
    LoadLocation(state_, file, k);
    state_.LocationName = state_.CurrentDataRec.name();
  }

  testing::TempDir tmp_{"pvo-userwea"};
  const fs::path share_ = tmp_.path() / "share";
  const fs::path user_ = tmp_.path() / "user";
  Bytes shippedUsa_;
  model::ProgramState state_;
};

TEST_F(UserFolderTest, AnEditGoesToTheUsersCopyWhichIsReadFromThenOn) {
  load("USA.WEA", 2);
  WeatherDataEdit edit(state_);
  EXPECT_EQ(edit.archiveQuestion(), "You are about to permanently modify weather file " +
                                        (user_ / "USA.WEA").string() + ".  Continue?");
  ASSERT_TRUE(edit.editCell(1, 1, "777"));
  const auto result = edit.archive("BOSTON", edit.latitudeFieldText());
  ASSERT_TRUE(result.written) << result.error;

  EXPECT_EQ(readBytes(share_ / "USA.WEA"), shippedUsa_) << "the shipped file was written";
  EXPECT_EQ(readRecord(user_ / "USA.WEA", 2).H9[1], Real48::fromDouble(777));
  EXPECT_EQ(readRecord(user_ / "USA.WEA", 1), readRecord(share_ / "USA.WEA", 1));

  load("USA.WEA", 2);
  EXPECT_EQ(state_.CurrentDataRec.H9[1], Real48::fromDouble(777));
  // A second edit changes the copy again, never the shipped file.
  WeatherDataEdit again(state_);
  ASSERT_TRUE(again.editCell(2, 1, "888"));
  ASSERT_TRUE(again.archive("BOSTON", again.latitudeFieldText()).written);
  EXPECT_EQ(readRecord(user_ / "USA.WEA", 2).H9[1], Real48::fromDouble(777));
  EXPECT_EQ(readRecord(user_ / "USA.WEA", 2).H9[2], Real48::fromDouble(888));
  EXPECT_EQ(readBytes(share_ / "USA.WEA"), shippedUsa_);
}

TEST_F(UserFolderTest, AnAddedLocationGrowsTheUsersCopy) {
  load("USA.WEA", 1);
  WeatherDataEdit edit(state_, "USA.WEA", 1);
  ASSERT_EQ(edit.openError(), "");
  EXPECT_EQ(state_.CurrentCityNo, 3);
  ASSERT_TRUE(edit.archive("NEW PLACE", "10.0").written);
  EXPECT_EQ(countRecords(user_ / "USA.WEA"), 3);
  EXPECT_EQ(readBytes(share_ / "USA.WEA"), shippedUsa_);

  LocationChooser chooser(state_);
  chooser.activate();
  std::vector<std::string> names;
  for (const auto& entry : chooser.entries()) names.push_back(entry.text);
  EXPECT_NE(std::find(names.begin(), names.end(), "NEW PLACE"), names.end());
}

TEST_F(UserFolderTest, TheUsersFilesAreListedWithTheShippedOnesEachNameOnce) {
  fs::create_directories(user_);
  createWeatherFile(user_ / "MINE.WEA", {place("HOME", 50.0)});
  createWeatherFile(user_ / "USA.WEA", {place("EDITED", 40.0)});
  EXPECT_EQ(listProgramWeatherFiles(state_),
            (std::vector<std::string>{"MINE.WEA", "USA.WEA", "WORLD.WEA"}));
  load("MINE.WEA", 1);
  EXPECT_EQ(state_.LocationName, "HOME");
  load("USA.WEA", 1);
  EXPECT_EQ(state_.LocationName, "EDITED");
  load("WORLD.WEA", 1);
  EXPECT_EQ(state_.LocationName, "LIMA");

  // A new file assembled from locations of both folders reads each from where it is found.
  NewWeatherFileBuilder builder(state_);
  builder.activate();
  builder.clickFile(0);  // MINE.WEA
  ASSERT_EQ(builder.add({0}), 1);
  builder.clickFile(2);  // WORLD.WEA
  ASSERT_EQ(builder.add({0}), 1);
  builder.write(user_ / "BOTH.WEA");
  EXPECT_EQ(readRecord(user_ / "BOTH.WEA", 1).name(), "HOME");
  EXPECT_EQ(readRecord(user_ / "BOTH.WEA", 2).name(), "LIMA");
}

TEST_F(UserFolderTest, NewFileMayNotReplaceTheFileInUseOrItsSources) {
  // Fault pinned: a new file saved as USA.WEA in the user folder replaced the user's copy of
  // the weather file in use (its archived edits lost, the 240 shipped locations hidden, the
  // design pointing at a record of a one-record file).
  fs::create_directories(user_);
  createWeatherFile(user_ / "MINE.WEA", {place("HOME", 50.0)});
  load("USA.WEA", 2);
  NewWeatherFileBuilder builder(state_);
  builder.activate();
  builder.clickFile(0);  // MINE.WEA (the file list is MINE, USA, WORLD)
  ASSERT_EQ(builder.add({0}), 1);
  struct Case {
    fs::path target;
    std::string refusal;  // a part of the message; "" when the target is allowed
  };
  const Case cases[] = {
      // The weather file in use: in the user folder (it would hide the shipped one) and the
      // shipped file itself, also by a path that is spelt differently.
      {user_ / "USA.WEA", "USA.WEA is the weather file in use"},
      {share_ / "USA.WEA", "USA.WEA is the weather file in use"},
      {share_ / "." / "USA.WEA", "USA.WEA is the weather file in use"},
      // A source of the new file.
      {user_ / "MINE.WEA", "holds locations chosen for the new file (MINE.WEA)"},
      // Other names and folders are free.
      {user_ / "NEW.WEA", ""},
      {user_ / "WORLD.WEA", ""},
      {tmp_.path() / "USA.WEA", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.string());
    const std::string refusal = builder.targetRefusal(c.target);
    if (c.refusal.empty())
      EXPECT_EQ(refusal, "");
    else
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
  // Once the user copy exists, it is the file in use.
  createWeatherFile(user_ / "USA.WEA", {place("EDITED", 40.0)});
  EXPECT_NE(builder.targetRefusal(user_ / "USA.WEA"), "");
  builder.close();
  EXPECT_EQ(state_.WDFile, "USA.WEA");
}

}  // namespace
}  // namespace pvo::weather
