// The defaults source (data/defaults.json), its reader and pvorvano-cli make-defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/calc/performance.h"
#include "core/model/errors.h"
#include "core/params/defaults_source.h"
#include "core/params/param_file.h"
#include "core/weather/weather_file.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace pvo::params {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The shipped source is found through the build's source directory, not the test's working
// directory.
const fs::path kShippedSource = fs::path(PVORVANO_SOURCE_DIR) / "data" / "defaults.json";

json shippedSource() {
  std::ifstream in(kShippedSource);
  return json::parse(in);
}

class DefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source's location is looked up in USA.WEA, which is read from the directory that the
    // test works in, so a copy is placed there.
    fs::copy_file(fs::path(PVORVANO_SOURCE_DIR) / "data" / "USA.WEA", dir_ / "USA.WEA");
  }

  std::string writeSource(const json& doc) {
    const fs::path path = dir_ / "defaults.json";
    // Every call writes the same path, so each source replaces the one before.
    std::ofstream(path) << doc.dump(2);
    return path.string();
  }

  /// Runs make-defaults; returns the exit status and leaves stderr in err_.
  int makeDefaults(const std::string& source, const fs::path& out) {
    // The tool runs in `dir_`, where USA.WEA lies.
    const testing::CliResult run = testing::runCli({"make-defaults", source, out.string()}, dir_);
    err_ = run.err;
    return run.status;
  }

  testing::TempDir tmp_{"pvo-defaults"};
  const fs::path& dir_ = tmp_.path();
  std::string err_;
};

// The shipped defaults must give the year a PV engineer expects of a residential grid-connected
// system: a solar fraction of 30..150 % and an array efficiency of 12..22 %. This guards
// edits of data/defaults.json (and of the shipped weather file) against implausible values.
TEST_F(DefaultsTest, ShippedDefaultsGiveAPlausibleYear) {
  const fs::path out = dir_ / "Defaults.PVO";
  ASSERT_EQ(makeDefaults(kShippedSource.string(), out), 0) << err_;

  model::ProgramState state;
  ReadParamFile(state, out.string());
  EXPECT_EQ(state.Units, model::UnitSystemType::SI);
  EXPECT_EQ(state.WType[1], 1);
  EXPECT_EQ(state.WType[2], 1);
  EXPECT_EQ(state.WDFile, "USA.WEA");
  EXPECT_EQ(state.LocationName, "Denver CO");
  // The embedded record is the weather file's, converted to SI as a load would.
  model::ProgramState loaded;
  // The trailing slash lets LoadLocation find USA.WEA in the data directory, so the embedded
  // record is checked against an independent load.
  loaded.ProgramDir = (fs::path(PVORVANO_SOURCE_DIR) / "data").string() + "/";
  loaded.WType[1] = 1;
  weather::LoadLocation(loaded, "USA.WEA", state.CurrentCityNo);
  EXPECT_EQ(state.CurrentDataRec, loaded.CurrentDataRec);
  EXPECT_EQ(state.AnnualTempMean, loaded.AnnualTempMean);

  state.ArrayType = 1;  // a new window shows a flat-plate array
  // Each of the three system kinds is calculated with the same defaults, and each one's year must
  // fall within the plausible ranges.
  for (int kind = 1; kind <= 3; ++kind) {
    SCOPED_TRACE(kind);
    state.CalcSystemType = static_cast<std::int16_t>(kind);
    calc::CalcPerformance(state);
    const auto& year = state.PerfResults[13][0];
    EXPECT_GE(year.f, 30.0);
    EXPECT_LE(year.f, 150.0);
    EXPECT_GE(year.Efficiency, 12.0);
    EXPECT_LE(year.Efficiency, 22.0);
  }
}

TEST_F(DefaultsTest, ValuesOfEveryFormReachTheStore) {
  json doc = shippedSource();
  doc["units"] = "English";
  auto& utility = doc["systemParameters"]["utility interface"];
  // Twelve values for one row are stored in a monthly slot rather than in the row's own item. The
  // row's item then holds the slot's marker, which is checked below.
  utility["rows"]["% standard deviation of load"] = {10, 11, 12, 13, 14, 15,
                                                     16, 17, 18, 19, 20, 21};
  utility["arrayRows"]["CPC"]["Axis orientation (EW, NS)"] = "EW";
  // A choice can be given as the index of its entry instead of its text.
  doc["economicsParameters"]["Peak Rate Schedule (Yes, No)"] = 1;  // an entry index
  doc["economicsParameters"]["Commercial depreciation schedule"] = 5;
  const model::ProgramState state = readDefaultsSource(writeSource(doc));

  EXPECT_EQ(state.Units, model::UnitSystemType::Eng);
  for (int kind = 1; kind <= 3; ++kind) EXPECT_EQ(state.Params.get(1, kind, 0), 1.0);
  EXPECT_EQ(state.Params.get(2, 1, 0), 1.0);
  // Twelve values take the first monthly slot, owned by item 8 of slot (1, 1).
  EXPECT_EQ(state.Params.get(1, 1, 8), -991.0);
  ASSERT_TRUE(state.MonthData[1].has_value());
  EXPECT_EQ((*state.MonthData[1])[0].toDouble(), 1108.0);
  EXPECT_EQ((*state.MonthData[1])[12].toDouble(), 21.0);
  EXPECT_FALSE(state.MonthData[2].has_value());
  // The CPC row is stored after the eight system rows, so it lands at item 12, with "EW" stored as
  // 1.
  EXPECT_EQ(state.Params.get(1, 1, 8 + 4), 1.0);    // CPC row 4 = "EW", after 8 system rows
  EXPECT_EQ(state.Params.get(1, 2, 10 + 1), 30.0);  // battery slot: array area after 10 rows
  EXPECT_EQ(state.Params.get(2, 1, 23), 1.0);
  EXPECT_EQ(state.Params.get(2, 1, 20), 5.0);
  EXPECT_EQ(state.Params.get(2, 1, 27), 6.0);  // "Jun"
  EXPECT_EQ(state.Load[0][19], 2190.0);
  EXPECT_EQ(state.Load[7][19], 2650.0);
  // English units: the location stays as the weather file holds it.
  EXPECT_EQ(state.CurrentDataRec, weather::readRecord(dir_ / "USA.WEA", state.CurrentCityNo));

  // The shipped schedule row takes its ten values from the depreciation schedule.
  const model::ProgramState shipped = readDefaultsSource(writeSource(shippedSource()));
  // A row filled from a schedule stores a marker, and the schedule's ten values go into
  // Schedules[2].
  EXPECT_EQ(shipped.Params.get(2, 1, 20), -1008.0);
  EXPECT_EQ(shipped.Schedules[2][2].toDouble(), 32.0);
  EXPECT_EQ(shipped.Schedules[2][11].toDouble(), 0.0);
}

TEST_F(DefaultsTest, EveryProblemOfASourceIsNamed) {
  struct Case {
    const char* what;
    std::function<void(json&)> damage;
    std::vector<const char*> expected;
  };
  // Each case damages a fresh copy of the shipped source. The single error thrown must begin with
  // the source's path and name every problem in the case, so several faults are reported together
  // rather than only the first.
  const Case cases[] = {
      {"labels",
       [](json& d) {
         auto& rows = d["systemParameters"]["battery storage"]["rows"];
         rows.erase("Battery efficiency");
         rows["Battery efficency"] = 0.9;
       },
       {"systemParameters \"battery storage\": no row is labelled \"Battery efficency\"",
        "systemParameters \"battery storage\": row \"Battery efficiency\" is missing"}},
      {"choice text",
       [](json& d) { d["economicsParameters"]["Month start on-peak rates"] = "June"; },
       {"economicsParameters \"Month start on-peak rates\": \"June\" is not one of Jan, Feb"}},
      {"shared array item",
       [](json& d) {
         d["systemParameters"]["stand-alone"]["arrayRows"]["CPC"]["Axis orientation (EW, NS)"] =
             "NS";
       },
       {"share one stored item but differ"}},
      {"value forms",
       [](json& d) {
         // These keys carry a trailing space, matching their labels; the expected messages quote
         // the labels without it.
         d["economicsParameters"]["Price of electricity "] = "cheap";
         d["economicsParameters"]["Term of mortgage "] = {1, 2};
         d["load"]["Jul"] = {100, 200};
       },
       {"\"Price of electricity\": takes a number or 12 monthly numbers",
        "\"Term of mortgage\": takes one number",
        "load \"Jul\": expected 24 hourly loads in W, none negative"}},
      {"location",
       [](json& d) { d["location"]["city"] = "Atlantis XX"; },
       {"location: no location of USA.WEA is named \"Atlantis XX\""}},
      {"kinds and keys",
       [](json& d) {
         d["systemKind"] = "wind farm";
         d["colour"] = "blue";
       },
       {"\"systemKind\" must be one of \"utility interface\"", "unknown key \"colour\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json doc = shippedSource();
    c.damage(doc);
    const std::string path = writeSource(doc);
    try {
      readDefaultsSource(path);
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
      for (const char* part : c.expected)
        EXPECT_NE(message.find(part), std::string::npos) << part << "\n in: " << message;
    }
  }

  // The doubled comma makes the JSON invalid, and the error must give the byte position where
  // parsing failed.
  std::ofstream(dir_ / "broken.json") << "{\"units\": \"SI\",\n \"load\": [1, 2,, 3]}";
  try {
    readDefaultsSource((dir_ / "broken.json").string());
    ADD_FAILURE() << "accepted";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.json: not valid JSON near byte 32"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(DefaultsTest, ValuesTheInputFieldsWouldRefuseAreRefused) {
  json doc = shippedSource();
  doc["systemParameters"]["utility interface"]["rows"]["Array reference efficiency"] = 1.2;
  doc["economicsParameters"]["Hour stop on-peak rates (1..24)"] = 25;
  const fs::path out = dir_ / "Defaults.PVO";
  // Values outside the range that the input fields accept make make-defaults end with status 2,
  // name each value, and write no output file.
  EXPECT_EQ(makeDefaults(writeSource(doc), out), 2);
  EXPECT_NE(err_.find("utility interface \"Array reference efficiency\" 1.2: This parameter "
                      "must be >= 0.000 and <= 1.000"),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find("\"Hour stop on-peak rates (1..24)\" 25: "), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace pvo::params
