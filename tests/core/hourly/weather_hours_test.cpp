// The hourly check over weather years of every format: the PVGIS CSV, JSON and EPW of one year
// give the same check, the UTC stamps of PVGIS leave no shift to correct, and a file without
// direct and diffuse irradiance is refused for the check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/calc/calc_fixture.h"
#include "core/hourly/hourly_check.h"
#include "core/hourly/hourly_sim.h"
#include "core/model/errors.h"
#include "core/model/real48.h"
#include "core/weather/weather_year.h"

namespace {

using namespace pvo::hourly;

const std::string kDir = std::string(PVORVANO_TEST_DATA) + "/weather/";
const std::string kPvgisCsv = kDir + "pvgis_tmy_45.000_8.000_2005_2023.csv.gz";
const std::string kPvgisJson = kDir + "pvgis_tmy_45.000_8.000_2005_2023.json.gz";
const std::string kPvgisEpw = kDir + "pvgis_tmy_45.000_8.000_2005_2023.epw.gz";

/// A design at the PVGIS site whose location holds the CSV year's monthly means.
pvo::model::ProgramState stateAt(const EpwYear& year) {
  pvo::model::ProgramState state = pvo::testing::makeState(1, 1, {});
  using pvo::model::Real48;
  // The state is in SI units: kJ/m² per day and °C.
  for (std::size_t m = 1; m <= 12; ++m) {
    const pvo::model::DataRec& r = year.monthlyMeans;
    state.CurrentDataRec.H9[m] =
        Real48::fromDouble(r.H9[m].toDouble() * pvo::weather::kWhPerM2PerBtuPerFt2 * 3.6);
    state.CurrentDataRec.T9[m] = Real48::fromDouble((r.T9[m].toDouble() - 32) / 1.8);
    state.CurrentDataRec.rho[m] = r.rho[m];
  }
  state.CurrentDataRec.Latitude = Real48::fromDouble(year.location.latitudeDeg);
  return state;
}

TEST(WeatherHours, EveryShippedFileGivesAFullYear) {
  for (const char* name :
       {"pvgis_tmy_45.000_8.000_2005_2023.csv.gz", "pvgis_tmy_45.000_8.000_2005_2023.json.gz",
        "pvgis_tmy_45.000_8.000_2005_2023.epw.gz", "nsrdb_psm3_2017_30min_401182.csv.gz",
        "tmy3_723170TYA.csv.gz", "tmy2_12839.tm2.gz"}) {
    SCOPED_TRACE(name);
    const EpwYear year = readWeatherHours(kDir + name);
    EXPECT_EQ(year.hours.size(), 8760u);
    ASSERT_FALSE(year.notes.empty());
  }
}

TEST(WeatherHours, PvgisCsvJsonAndEpwGiveOneCheckWithoutShifts) {
  const EpwYear csv = readWeatherHours(kPvgisCsv);
  const EpwYear json = readWeatherHours(kPvgisJson);
  const EpwYear epw = readWeatherHours(kPvgisEpw);
  EXPECT_NE(csv.notes.front().find("UTC+1"), std::string::npos) << csv.notes.front();
  // The stamps moved to local standard time: the per-month check finds nothing to correct.
  const std::array<int, 13> none{};
  EXPECT_EQ(detectShifts(csv), none);
  EXPECT_EQ(detectShifts(epw), none);

  const pvo::model::ProgramState state = stateAt(csv);
  const HourlyCheck a = RunHourlyCheck(state, csv);
  const HourlyCheck b = RunHourlyCheck(state, json);
  const HourlyCheck c = RunHourlyCheck(state, epw);
  EXPECT_EQ(a.shiftNote, "");
  EXPECT_EQ(c.shiftNote, "");
  for (std::size_t m = 0; m <= 12; ++m) {
    SCOPED_TRACE("month " + std::to_string(m));
    const double ref = a.isotropic[m].arrayKWh;
    EXPECT_EQ(b.isotropic[m].arrayKWh, ref);
    EXPECT_NEAR(c.isotropic[m].arrayKWh, ref, 1e-3 * ref);
    EXPECT_NEAR(c.perez[m].arrayKWh, a.perez[m].arrayKWh, 1e-3 * a.perez[m].arrayKWh);
  }
}

TEST(WeatherHours, AFileWithoutDirectAndDiffuseIsRefusedForTheCheck) {
  // A TMY3 file cut to the columns a monthly record needs.
  std::string text = pvo::weather::readPossiblyCompressedFile(kDir + "tmy3_723170TYA.csv.gz");
  std::string out;
  std::size_t start = 0;
  int line = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(start, end - start);
    start = end + 1;
    if (++line >= 2) {
      // Keep Date, Time, GHI and Dry-bulb .. RHum: fields 1, 2, 5, 32..40.
      std::vector<std::string> f;
      std::size_t s = 0;
      while (true) {
        const std::size_t c = l.find(',', s);
        f.push_back(l.substr(s, c == std::string::npos ? std::string::npos : c - s));
        if (c == std::string::npos) break;
        s = c + 1;
      }
      l = f[0] + "," + f[1] + "," + f[4];
      for (std::size_t i = 31; i < 40; ++i) l += "," + f[i];
    }
    out += l + "\n";
  }
  const pvo::weather::EpwImport record = pvo::weather::parseWeatherFile(out, "cut.csv");
  EXPECT_GT(record.record.H9[6].toDouble(), 0);
  try {
    parseWeatherHours(out, "cut.csv");
    FAIL() << "accepted";
  } catch (const pvo::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("needs direct normal and diffuse"), std::string::npos)
        << e.what();
  }
}

}  // namespace
