// The physical range of each monthly weather value: the extraterrestrial radiation that bounds
// the radiation (against Duffie and Beckman's worked example and hand calculations), the
// ranges in both unit systems, the messages, and every record of every shipped weather file.
#include "core/weather/weather_ranges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/errors.h"
#include "core/weather/weather_edit.h"
#include "core/weather/weather_file.h"

namespace pvo::weather {
namespace {

namespace fs = std::filesystem;
using model::DataRec;
using model::Real48;
using model::UnitSystemType;

TEST(ExtraterrestrialRadiation, WorkedExampleHandCalculationsAndMonthlyMeans) {
  // Duffie and Beckman, Example 1.10.1: 43° N on April 15 (n = 105): H0 = 33.8 MJ/m².
  EXPECT_NEAR(dailyExtraterrestrialKJ(43, 105), 33800, 50);
  // By hand: at the pole on June 21 (n = 172) the sun circles all day at the declination
  // 23.45°: H0 = 24 x 3600 x 1367 / pi x (1 + 0.033 cos(169.6°)) x pi x sin(23.45°)
  // = 37595 x 0.96754 x 3.14159 x 0.39795 = 45475 kJ/m².
  EXPECT_NEAR(dailyExtraterrestrialKJ(90, 172), 45475, 50);
  // Polar night: 80° N on December 21, 80° S on June 21.
  EXPECT_EQ(dailyExtraterrestrialKJ(80, 355), 0.0);
  EXPECT_EQ(dailyExtraterrestrialKJ(-80, 172), 0.0);
  // The equator at the equinox (n = 80, declination -0.4°, sunset at 90°):
  // 37595 x (1 + 0.033 cos(78.9°)) x cos(0.4°) = 37595 x 1.00635 x 0.99998 = 37833 kJ/m².
  EXPECT_NEAR(dailyExtraterrestrialKJ(0, 80), 37833, 30);

  // The month's mean is close to the value of the month's mean day (Duffie and Beckman's
  // Table 1.6.1 chooses those days for it) away from high latitudes.
  const int meanDay[] = {17, 47, 75, 105, 135, 162, 198, 228, 258, 288, 318, 344};
  for (const double latitude : {-45.0, 0.0, 25.0, 40.0, 50.0}) {
    for (int m = 1; m <= 12; ++m) {
      SCOPED_TRACE(std::to_string(latitude) + "° month " + std::to_string(m));
      const double mean = monthlyExtraterrestrialKJ(latitude, m);
      EXPECT_NEAR(mean / dailyExtraterrestrialKJ(latitude, meanDay[m - 1]), 1.0, 0.02);
    }
  }
  // At 67.2° N the mean day of December has no sunrise, but the first days of the month do
  // (December 1: tan(67.2°) tan(22.1°) = 0.97): the month's mean is small, not 0.
  EXPECT_EQ(dailyExtraterrestrialKJ(67.2, 344), 0.0);
  EXPECT_GT(monthlyExtraterrestrialKJ(67.2, 12), 5.0);
  EXPECT_LT(monthlyExtraterrestrialKJ(67.2, 12), 10.0);
}

TEST(WeatherRanges, BothUnitSystemsWithTheProgramsFactors) {
  const double h0April40 = monthlyExtraterrestrialKJ(40, 4);
  const double highKJ = 1.02 * h0April40 + 100;
  const struct {
    int column;
    UnitSystemType units;
    double low, high;
  } cases[] = {
      {1, UnitSystemType::SI, 0, highKJ}, {1, UnitSystemType::Eng, 0, highKJ * 0.088},
      {2, UnitSystemType::SI, -90, 60},   {2, UnitSystemType::Eng, -130, 140},
      {3, UnitSystemType::SI, 0, 0.05},   {3, UnitSystemType::Eng, 0, 0.05},
      {4, UnitSystemType::SI, 0, 1},      {4, UnitSystemType::Eng, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + (c.units == UnitSystemType::SI ? " SI" : " English"));
    const WeatherRange r = weatherRange(c.column, 4, 40, c.units);
    EXPECT_NEAR(r.low, c.low, 1e-9);
    EXPECT_NEAR(r.high, c.high, 1e-9 * std::max(1.0, c.high));
  }
  // A month without sunrise allows only twilight.
  EXPECT_NEAR(weatherRange(1, 12, 85, UnitSystemType::SI).high, 100, 1e-9);
}

TEST(WeatherRanges, ValuesInsideAtAndBeyondTheBounds) {
  const double hMax = weatherRange(1, 4, 40, UnitSystemType::SI).high;
  const struct {
    const char* name;
    int column;
    double value;
    UnitSystemType units;
    bool refused;
  } cases[] = {
      {"the issue's April temperature", 2, 20000, UnitSystemType::SI, true},
      {"60 °C", 2, 60, UnitSystemType::SI, false},
      {"60.1 °C", 2, 60.1, UnitSystemType::SI, true},
      {"-90 °C", 2, -90, UnitSystemType::SI, false},
      {"140 °F", 2, 140, UnitSystemType::Eng, false},
      {"140.1 °F", 2, 140.1, UnitSystemType::Eng, true},
      {"-130.5 °F", 2, -130.5, UnitSystemType::Eng, true},
      {"60 °C as read back from 140 °F", 2, (140.0 - 32) / 1.8, UnitSystemType::SI, false},
      {"negative humidity ratio", 3, -0.001, UnitSystemType::SI, true},
      {"humidity ratio 0.05", 3, 0.05, UnitSystemType::Eng, false},
      {"humidity ratio 0.051", 3, 0.051, UnitSystemType::Eng, true},
      {"reflectance 1", 4, 1, UnitSystemType::SI, false},
      {"reflectance 1.01", 4, 1.01, UnitSystemType::SI, true},
      {"reflectance -0.01", 4, -0.01, UnitSystemType::SI, true},
      {"no radiation", 1, 0, UnitSystemType::SI, false},
      {"negative radiation", 1, -1, UnitSystemType::SI, true},
      {"radiation at the bound", 1, hMax, UnitSystemType::SI, false},
      {"radiation above it", 1, hMax + 1, UnitSystemType::SI, true},
      {"the same bound in English units", 1, hMax * 0.088, UnitSystemType::Eng, false},
      {"above it in English units", 1, (hMax + 12) * 0.088, UnitSystemType::Eng, true},
      {"the empty cell", 2, kMissingWeatherValue, UnitSystemType::SI, false},
      {"the empty cell's radiation", 1, kMissingWeatherValue, UnitSystemType::Eng, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problem = checkWeatherValue(4, c.column, c.value, 40, c.units);
    EXPECT_EQ(problem.has_value(), c.refused);
    if (problem) {
      EXPECT_EQ(problem->month, 4);
      EXPECT_EQ(problem->column, c.column);
      EXPECT_FALSE(problem->missing);
    }
  }
}

DataRec soundRecord() {
  DataRec rec;
  rec.setName("PORTVILLE XY");
  rec.Latitude = Real48::fromDouble(40);
  for (std::size_t m = 1; m <= 12; ++m) {
    rec.H9[m] = Real48::fromDouble(1000);  // Btu/ft²: below every month's bound at 40°
    rec.T9[m] = Real48::fromDouble(50);
    rec.W9[m] = Real48::fromDouble(0.005);
    rec.rho[m] = Real48::fromDouble(0.2);
  }
  return rec;
}

TEST(WeatherRanges, MessagesNameTheLocationMonthQuantityValueAndRange) {
  const struct {
    const char* name;
    void (*change)(DataRec&);
    UnitSystemType units;
    bool missingAllowed;
    const char* message;  // empty: no problem
  } cases[] = {
      {"sound", [](DataRec&) {}, UnitSystemType::Eng, false, ""},
      {"April temperature", [](DataRec& r) { r.T9[4] = Real48::fromDouble(20000); },
       UnitSystemType::SI, false,
       "The weather data of \"PORTVILLE XY\" has no valid \"Temp.\" for April (20000.0 \u00B0C); "
       "it must lie between -90.0 and 60.0 \u00B0C."},
      {"negative humidity ratio", [](DataRec& r) { r.W9[7] = Real48::fromDouble(-0.002); },
       UnitSystemType::Eng, false,
       "The weather data of \"PORTVILLE XY\" has no valid \"Humidity\" for July (-0.0020 lb/lb); "
       "it must lie between 0.0000 and 0.0500 lb/lb."},
      {"reflectance just above 1: more digits than the grid shows",
       [](DataRec& r) { r.rho[2] = Real48::fromDouble(1.001); }, UnitSystemType::Eng, false,
       "The weather data of \"PORTVILLE XY\" has no valid \"Reflect.\" for February (1.001); it "
       "must lie between 0.00 and 1.00."},
      {"radiation beyond the atmosphere's", [](DataRec& r) { r.H9[12] = Real48::fromDouble(5000); },
       UnitSystemType::Eng, false,
       "The weather data of \"PORTVILLE XY\" has no valid \"Solar Rad.\" for December (5000 "
       "Btu/ft\u00B2); it must lie between 0 and 1241 Btu/ft\u00B2, the radiation outside the "
       "atmosphere "
       "at the location's latitude with a margin."},
      {"the first problem in month order",
       [](DataRec& r) {
         r.rho[9] = Real48::fromDouble(2);
         r.T9[3] = Real48::fromDouble(-200);
       },
       UnitSystemType::Eng, false, "\"Temp.\" for March (-200.0 \u00B0F)"},
      {"an empty cell where it is refused",
       [](DataRec& r) { r.T9[5] = Real48::fromDouble(kMissingWeatherValue); }, UnitSystemType::Eng,
       false, "\"Temp.\" for May (-999, an empty cell)"},
      {"an empty cell where it is kept",
       [](DataRec& r) { r.T9[5] = Real48::fromDouble(kMissingWeatherValue); }, UnitSystemType::Eng,
       true, ""},
      {"a latitude beyond the pole", [](DataRec& r) { r.Latitude = Real48::fromDouble(95); },
       UnitSystemType::Eng, true,
       "The weather data of \"PORTVILLE XY\" has no valid latitude (95.0\u00B0); it must lie "
       "between -90.0 and 90.0\u00B0."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataRec rec = soundRecord();
    if (c.units == UnitSystemType::SI) {
      for (std::size_t m = 1; m <= 12; ++m) {
        rec.H9[m] = Real48::fromDouble(rec.H9[m].toDouble() / 0.088);
        rec.T9[m] = Real48::fromDouble((rec.T9[m].toDouble() - 32) / 1.8);
      }
    }
    c.change(rec);
    const auto problem = findWeatherProblem(rec, c.units, c.missingAllowed);
    const std::string message = problem ? problem->message(rec.name(), c.units) : "";
    if (std::string(c.message).empty())
      EXPECT_EQ(message, "");
    else
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(WeatherRanges, TheCalculationRefusesWhatItWouldReadAndLetsAMissingHumidityThrough) {
  DataRec rec = soundRecord();
  EXPECT_NO_THROW(checkWeatherForCalculation(rec, UnitSystemType::Eng, rec.name()));
  rec.W9[3] = Real48::fromDouble(kMissingWeatherValue);
  EXPECT_NO_THROW(checkWeatherForCalculation(rec, UnitSystemType::Eng, rec.name()))
      << "the calculation does not read the humidity ratio";
  for (model::MonthArray DataRec::*column : {&DataRec::H9, &DataRec::T9, &DataRec::rho}) {
    DataRec missing = soundRecord();
    (missing.*column)[6] = Real48::fromDouble(kMissingWeatherValue);
    EXPECT_THROW(checkWeatherForCalculation(missing, UnitSystemType::Eng, missing.name()),
                 InputError);
  }
  // A name holding control characters is quoted printably, on one line.
  DataRec odd = soundRecord();
  odd.W9[1] = Real48::fromDouble(1);
  try {
    checkWeatherForCalculation(odd, UnitSystemType::Eng, "PORT\nVILLE \xB2");
    ADD_FAILURE() << "a humidity ratio of 1 was let through";
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("The weather data of \"PORT\\x0AVILLE \xC2\xB2\"", 0), 0u)
        << e.what();
  }
}

// Every location that ships with the program is possible weather, in the file's English units
// and in SI after the program's conversion; a record that is not is listed with its reason.
TEST(WeatherRanges, EveryRecordOfEveryShippedWeatherFilePasses) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(PVORVANO_SOURCE_DIR) / "data"))
    if (entry.path().extension() == ".WEA") files.push_back(entry.path());
  ASSERT_GE(files.size(), 2u) << "USA.WEA and WORLD.WEA";
  int records = 0;
  std::string failures;
  for (const fs::path& file : files) {
    const std::vector<DataRec> all = readAllRecords(file);
    for (std::size_t k = 0; k < all.size(); ++k) {
      ++records;
      model::ProgramState state;
      state.WType[1] = 1;
      state.CurrentDataRec = all[k];
      for (const UnitSystemType units : {UnitSystemType::Eng, UnitSystemType::SI}) {
        if (units == UnitSystemType::SI)
          ConvertWeatherUnits(state, UnitSystemType::Eng, UnitSystemType::SI);
        if (const auto problem = findWeatherProblem(state.CurrentDataRec, units, false, false))
          failures += file.filename().string() + " record " + std::to_string(k + 1) + ": " +
                      problem->message(all[k].name(), units) + "\n";
      }
    }
  }
  EXPECT_GE(records, 285);
  EXPECT_EQ(failures, "");
}

TEST(KeptRadiationBounds, GiveTheProblemsOfTheCheckFromScratchWhenTheLatitudeChanges) {
  // The calculation's check keeps the radiation bounds of the last latitude it saw. Bounds kept
  // from another latitude would pass a value the new latitude refuses (or the reverse); the
  // kept check must answer as the check from scratch at every step of the sequence.
  DataRec rec;
  rec.setName("Keepsville");
  for (std::size_t m = 1; m <= 12; ++m) {
    rec.H9[m] = Real48::fromDouble(20000);
    rec.T9[m] = Real48::fromDouble(10);
    rec.W9[m] = Real48::fromDouble(0.01);
    rec.rho[m] = Real48::fromDouble(0.2);
  }
  struct Step {
    double latitudeDeg;
    double decemberKJ;
  };
  // At 10° N the December sky allows 20000 kJ/m²; at 60° N it does not (about 2300 + 100).
  const Step steps[] = {{10, 20000},  {10, 20000},  {60, 20000}, {60, 2000}, {10, 2000},
                        {-0.0, 2000}, {0.0, 20000}, {95, 2000},  {60, 20000}};
  model::RadiationBounds kept;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.latitudeDeg);
    rec.Latitude = Real48::fromDouble(s.latitudeDeg);
    rec.H9[12] = Real48::fromDouble(s.decemberKJ);
    for (const UnitSystemType units : {UnitSystemType::SI, UnitSystemType::Eng}) {
      std::string fresh, withKept;
      try {
        checkWeatherForCalculation(rec, units, rec.name());
      } catch (const InputError& e) {
        fresh = e.what();
      }
      try {
        checkWeatherForCalculation(rec, units, rec.name(), kept);
      } catch (const InputError& e) {
        withKept = e.what();
      }
      EXPECT_EQ(withKept, fresh);
    }
  }
}

}  // namespace
}  // namespace pvo::weather
