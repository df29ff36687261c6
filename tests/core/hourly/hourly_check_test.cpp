// The hourly simulation and the comparison: a year of the method's own average days where the
// two must nearly agree, the energy balance of every hour, battery storage, the time-stamp
// check, and the latitude warning.
#include <gtest/gtest.h>

#include <cmath>

#include "core/calc/calc_fixture.h"
#include "core/hourly/epw_fixture.h"
#include "core/hourly/hourly_check.h"
#include "core/hourly/hourly_sim.h"
#include "core/hourly/irradiance_limits.h"
#include "core/input/input_rows.h"
#include "core/model/errors.h"
#include "core/results/calculate.h"
#include "core/weather/weather_file.h"

namespace {

using namespace pvo::hourly;
using pvo::model::ProgramState;
using pvo::model::Real48;
using pvo::testing::averageDayYear;
using pvo::testing::EpwSite;
using pvo::testing::makeEpw;

/// The average-day year at 40° N with monthly clearness 0.55, and a state whose location holds
/// that year's monthly means (SI: kJ/m² per day, °C).
struct AverageDayCase {
  EpwYear year;
  ProgramState state;
};

AverageDayCase averageDayCase(int kind = 1, int array = 1,
                              const pvo::testing::SystemValues& values = {},
                              std::array<int, 13> shifted = {}) {
  const EpwSite site;
  AverageDayCase c{parseEpwYear(makeEpw(site, averageDayYear(site, 0.55, shifted)), "avg.epw"),
                   pvo::testing::makeState(kind, array, values)};
  std::array<double, 13> dailyWh{};
  for (const EpwHour& h : c.year.hours) dailyWh[static_cast<std::size_t>(h.month)] += h.ghiWh;
  for (std::size_t m = 1; m <= 12; ++m) {
    const double days = pvo::calc::kDaysInMonth[m];
    c.state.CurrentDataRec.H9[m] = Real48::fromDouble(dailyWh[m] / days * 3.6);
    c.state.CurrentDataRec.T9[m] = Real48::fromDouble(5.0 + static_cast<double>(m));
    c.state.CurrentDataRec.rho[m] = Real48::fromDouble(0.2);
  }
  return c;
}

TEST(HourlyCheckTest, AverageDaysOfTheMethodGiveNearlyTheMethodsResult) {
  // Every day of the synthetic year is the method's average day: the hourly clearness follows
  // its distribution and the diffuse fraction its correlation. What remains between the two is
  // the method's twelve fixed declinations against each day's own, the hour-middle sun against
  // the sunlit-part sun, the equation of time, and the day's temperature swing against a
  // constant temperature: a few per cent in a month, about 1 % over the year.
  pvo::testing::SystemValues steadyLoad;
  steadyLoad.loadStdDevPercent = 0;  // the hourly load has no spread about its mean either
  const AverageDayCase c = averageDayCase(1, 1, steadyLoad);
  const HourlyCheck check = RunHourlyCheck(c.state, c.year);
  for (std::size_t m = 1; m <= 12; ++m) {
    EXPECT_NEAR(check.method[m].arrayKWh / check.isotropic[m].arrayKWh, 1.0, 0.04) << m;
    EXPECT_NEAR(check.method[m].solarKWh / check.isotropic[m].solarKWh, 1.0, 0.04) << m;
  }
  EXPECT_NEAR(check.isotropicBar.yearPct, 0.0, 1.0);
  EXPECT_EQ(check.shiftNote, "");
  EXPECT_TRUE(check.warnings.empty());
  // The load is the state's. The method buys some 7 % more: its utilizability spreads each
  // hour's output over the month's days (clear and cloudy), where this year's days are all
  // alike, so less of the output is in excess of the load.
  EXPECT_NEAR(check.isotropic[0].loadKWh, check.method[0].loadKWh, 1e-6);
  EXPECT_NEAR(check.method[0].buyKWh / check.isotropic[0].buyKWh, 1.07, 0.03);
  // The Perez sky puts more on a tilted array in clear weather.
  EXPECT_GT(check.perez[0].arrayKWh, check.isotropic[0].arrayKWh);
}

TEST(HourlyCheckTest, MethodSideIsTheCalculation) {
  const AverageDayCase c = averageDayCase();
  ProgramState calculated = c.state;
  pvo::results::Calculate(calculated);
  const HourlyCheck check = RunHourlyCheck(c.state, c.year);
  double array = 0;
  for (std::size_t m = 1; m <= 12; ++m) {
    const auto& r = calculated.PerfResults[m][0];
    EXPECT_DOUBLE_EQ(check.method[m].solarKWh, r.Solar);
    EXPECT_DOUBLE_EQ(check.method[m].arrayKWh, r.Solar * r.Efficiency / 100);
    EXPECT_DOUBLE_EQ(check.method[m].sellKWh, r.Sell);
    EXPECT_DOUBLE_EQ(check.method[m].buyKWh, r.Buy);
    EXPECT_DOUBLE_EQ(check.method[m].directKWh + r.Buy, r.Load);
    array += check.method[m].arrayKWh;
  }
  EXPECT_NEAR(check.method[0].arrayKWh, array, 1e-9 * array);
  EXPECT_NEAR(check.method[0].arrayKWh,
              calculated.PerfResults[13][0].Solar * calculated.PerfResults[13][0].Efficiency / 100,
              1e-9 * array);
}

TEST(HourlyCheckTest, EveryHourBalances) {
  for (const int kind : {1, 2, 3}) {
    for (const int array : {1, 2, 3, 4}) {
      pvo::testing::SystemValues v;
      v.arrayItems = array == 4 ? std::array<double, 5>{1, 0, 1, 1, 30}
                                : std::array<double, 5>{40, 10, 1, 2, 30};
      AverageDayCase c = averageDayCase(kind, array, v);
      ProgramState copy = c.state;
      pvo::results::Calculate(copy);
      const HourlySystem sys = hourlySystem(copy);
      std::vector<HourFlow> flows;
      const EnergyTable t = SimulateHourly(sys, c.year, SkyModel::Perez, {}, &flows);
      ASSERT_EQ(flows.size(), 8760u);
      double stored = 0;  // battery charge, relative to the start
      double output = 0;
      for (const HourFlow& f : flows) {
        const double tol = 1e-9 * (1 + f.loadWh + f.conditionedWh);
        EXPECT_NEAR(f.directWh + f.chargeWh + f.sellWh, f.conditionedWh, tol);
        EXPECT_NEAR(f.directWh + f.dischargeWh + f.buyWh, f.loadWh, tol);
        EXPECT_GE(f.sellWh, 0);
        EXPECT_GE(f.buyWh, 0);
        EXPECT_LE(f.directWh, f.loadWh);
        EXPECT_GE(f.arrayWh, 0);
        if (kind != 2) {
          EXPECT_EQ(f.chargeWh, 0);
          EXPECT_EQ(f.dischargeWh, 0);
        }
        stored += f.chargeWh * 0.8 - f.dischargeWh;
        EXPECT_LE(stored, 10000 + 1e-6);  // never more than the capacity above the start
        output += f.arrayWh;
      }
      // The year ends with the charge it started with.
      if (kind == 2) {
        EXPECT_NEAR(stored, 0, 1e-6);
      }
      EXPECT_NEAR(t[0].arrayKWh, output / 1000, 1e-9 * output) << kind << " " << array;
      EXPECT_GT(output, 0) << kind << " " << array;
    }
  }
}

TEST(HourlyCheckTest, BatteryMeetsMoreOfTheLoadAndAnEmptyOneNothing) {
  pvo::testing::SystemValues none;
  none.batteryCapacityKWh = 0;
  const EnergyTable utility =
      RunHourlyCheck(averageDayCase(1).state, averageDayCase(1).year).isotropic;
  const AverageDayCase empty = averageDayCase(2, 1, none);
  const EnergyTable noBattery = RunHourlyCheck(empty.state, empty.year).isotropic;
  const AverageDayCase full = averageDayCase(2);
  const EnergyTable battery = RunHourlyCheck(full.state, full.year).isotropic;
  EXPECT_NEAR(noBattery[0].buyKWh, utility[0].buyKWh, 1e-9 * utility[0].buyKWh);
  EXPECT_NEAR(noBattery[0].sellKWh, utility[0].sellKWh, 1e-9 * utility[0].sellKWh);
  EXPECT_LT(battery[0].buyKWh, utility[0].buyKWh - 100);
  EXPECT_LT(battery[0].sellKWh, utility[0].sellKWh - 100);
}

TEST(HourlyCheckTest, MonthsStampedAnHourOffAreFoundAndSimulatedShifted) {
  std::array<int, 13> shifted{};
  shifted[1] = 1;
  shifted[4] = 1;
  shifted[7] = -1;
  const AverageDayCase c = averageDayCase(1, 1, {}, shifted);
  const std::array<int, 13> found = detectShifts(c.year);
  EXPECT_EQ(found, shifted);
  EXPECT_EQ(describeShifts(found), "months 1, 4 shifted by +1 h; month 7 shifted by -1 h");

  // With the shift the year gives what the correctly stamped year gives, but for the
  // temperature, which stays with the stamps (0.3 %); without it the shifted months move their
  // sun by an hour, and the array output with it.
  const AverageDayCase straight = averageDayCase();
  const HourlyCheck check = RunHourlyCheck(c.state, c.year);
  const HourlyCheck reference = RunHourlyCheck(straight.state, straight.year);
  EXPECT_EQ(check.shiftHours, shifted);
  EXPECT_EQ(check.shiftNote, "months 1, 4 shifted by +1 h; month 7 shifted by -1 h");
  ProgramState copy = c.state;
  pvo::results::Calculate(copy);
  const EnergyTable unshifted = SimulateHourly(hourlySystem(copy), c.year, SkyModel::Isotropic, {});
  for (const std::size_t m : {1u, 4u, 7u}) {
    const double ref = reference.isotropic[m].arrayKWh;
    EXPECT_NEAR(check.isotropic[m].arrayKWh / ref, 1, 0.005) << m;
    EXPECT_GT(std::abs(unshifted[m].arrayKWh - ref),
              3 * std::abs(check.isotropic[m].arrayKWh - ref))
        << m;
  }
}

TEST(HourlyCheckTest, AWeatherFileFarFromTheLocationWarnsButRuns) {
  AverageDayCase c = averageDayCase();
  c.state.CurrentDataRec.Latitude = Real48::fromDouble(40.9);
  EXPECT_TRUE(RunHourlyCheck(c.state, c.year).warnings.empty());
  c.state.CurrentDataRec.Latitude = Real48::fromDouble(45);
  const HourlyCheck far = RunHourlyCheck(c.state, c.year);
  ASSERT_EQ(far.warnings.size(), 1u);
  EXPECT_NE(far.warnings[0].find("latitude (40.00°) differs from the location's (45.00°)"),
            std::string::npos)
      << far.warnings[0];
  EXPECT_GT(far.isotropic[0].arrayKWh, 0);
  EXPECT_GT(far.method[0].arrayKWh, 0);
}

TEST(HourlyCheckTest, ErrorBarLine) {
  EnergyTable method{}, hourly{};
  const double ratios[] = {1.02, 0.97, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.1};
  for (std::size_t m = 1; m <= 12; ++m) {
    hourly[m].arrayKWh = 100;
    method[m].arrayKWh = 100 * ratios[m - 1];
    hourly[0].arrayKWh += 100;
    method[0].arrayKWh += method[m].arrayKWh;
  }
  method[6].arrayKWh = 0;  // a month without output on one side is left out
  const ErrorBar bar = errorBar(method, hourly);
  EXPECT_NEAR(bar.minMonthPct, -3, 1e-9);
  EXPECT_NEAR(bar.maxMonthPct, 10, 1e-9);
  EXPECT_NEAR(bar.yearPct, 0.75, 1e-9);
  EXPECT_EQ(bar.line,
            "array output: monthly method within -3.0 % .. +10.0 % of the hourly simulation per "
            "month, +0.8 % over the year");
}

// The error bar named no quantity and covered only the array output, while the quantities that
// carry money differ much more (a site where the array output was within 1.2 % over the year
// sold 5.9 % more by the method, 16.1 % more in January).
TEST(HourlyCheckTest, SoldAndBoughtEnergyGetTheirOwnErrorBars) {
  EnergyTable method{}, hourly{};
  for (std::size_t m = 1; m <= 12; ++m) {
    hourly[m] = {200, 100, 50, 40, 60, 110};
    method[m] = {200, 100, 50, 40, 60, 110};
  }
  method[1].sellKWh = 40 * 1.161;
  method[2].buyKWh = 60 * 0.9;
  for (std::size_t m = 1; m <= 12; ++m) {
    for (double Energy::*q : {&Energy::arrayKWh, &Energy::sellKWh, &Energy::buyKWh}) {
      method[0].*q += method[m].*q;
      hourly[0].*q += hourly[m].*q;
    }
  }
  const ErrorBar array = errorBar(method, hourly);
  const ErrorBar sold = errorBar(method, hourly, &Energy::sellKWh, "sold energy");
  const ErrorBar bought = errorBar(method, hourly, &Energy::buyKWh, "bought energy");
  EXPECT_EQ(array.line,
            "array output: monthly method within +0.0 % .. +0.0 % of the hourly simulation per "
            "month, +0.0 % over the year");
  EXPECT_EQ(sold.quantity, "sold energy");
  EXPECT_EQ(sold.line,
            "sold energy: monthly method within +0.0 % .. +16.1 % of the hourly simulation per "
            "month, +1.3 % over the year");
  EXPECT_EQ(bought.line,
            "bought energy: monthly method within -10.0 % .. +0.0 % of the hourly simulation per "
            "month, -0.8 % over the year");
  EnergyTable none{};
  EXPECT_EQ(errorBar(none, none, &Energy::sellKWh, "sold energy").line,
            "sold energy: no month in which both sides have some: no error bar");

  // The check gives each sky the three bars; a stand-alone system's excess is not sold.
  for (const int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    const AverageDayCase c = averageDayCase(kind);
    const HourlyCheck check = RunHourlyCheck(c.state, c.year);
    const std::string excess = kind == 1 ? "sold energy" : "excess energy";
    const struct {
      const ErrorBar& bar;
      const EnergyTable& hourly;
      double Energy::*quantity;
      std::string name;
    } bars[] = {
        {check.isotropicBar, check.isotropic, &Energy::arrayKWh, "array output"},
        {check.perezBar, check.perez, &Energy::arrayKWh, "array output"},
        {check.isotropicSellBar, check.isotropic, &Energy::sellKWh, excess},
        {check.perezSellBar, check.perez, &Energy::sellKWh, excess},
        {check.isotropicBuyBar, check.isotropic, &Energy::buyKWh, "bought energy"},
        {check.perezBuyBar, check.perez, &Energy::buyKWh, "bought energy"},
    };
    for (const auto& b : bars) {
      SCOPED_TRACE(b.name);
      EXPECT_EQ(b.bar.line, errorBar(check.method, b.hourly, b.quantity, b.name).line);
      EXPECT_TRUE(b.bar.methodAlone);
    }
  }
}

TEST(HourlyCheckTest, CompareWeatherAtItsLimitsInBothUnitSystems) {
  pvo::model::DataRec epw;  // English units, as the importer gives them
  for (std::size_t m = 1; m <= 12; ++m) {
    epw.H9[m] = Real48::fromDouble(1000);  // Btu/ft²
    epw.T9[m] = Real48::fromDouble(50);    // 10 °C
  }
  epw.H9[12] = Real48::fromDouble(0);  // a polar night
  const struct {
    const char* name;
    pvo::model::UnitSystemType units;
    std::size_t month;
    double h, t;
    bool radiation, temperature;
  } cases[] = {
      {"2.9 % more radiation", pvo::model::UnitSystemType::Eng, 3, 1029, 50, false, false},
      {"3.1 % more radiation", pvo::model::UnitSystemType::Eng, 3, 1031, 50, true, false},
      {"3.1 % less radiation", pvo::model::UnitSystemType::Eng, 3, 969, 50, true, false},
      {"1.4 °C warmer", pvo::model::UnitSystemType::Eng, 3, 1000, 52.52, false, false},
      {"1.6 °C colder", pvo::model::UnitSystemType::Eng, 3, 1000, 47.12, false, true},
      {"both, in SI", pvo::model::UnitSystemType::SI, 5, 1031 / 0.088, 11.6, true, true},
      {"neither, in SI", pvo::model::UnitSystemType::SI, 5, 1029 / 0.088, 11.4, false, false},
      {"sun where the EPW has none", pvo::model::UnitSystemType::Eng, 12, 5, 50, true, false},
      {"none where the EPW has none", pvo::model::UnitSystemType::Eng, 12, 0, 50, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pvo::model::DataRec rec = epw;
    if (c.units == pvo::model::UnitSystemType::SI) {
      for (std::size_t m = 1; m <= 12; ++m) {
        rec.H9[m] = Real48::fromDouble(epw.H9[m].toDouble() / 0.088);
        rec.T9[m] = Real48::fromDouble(10);
      }
    }
    rec.H9[c.month] = Real48::fromDouble(c.h);
    rec.T9[c.month] = Real48::fromDouble(c.t);
    const std::vector<WeatherDifference> d = compareWeather(rec, c.units, epw);
    if (!c.radiation && !c.temperature) {
      EXPECT_TRUE(d.empty()) << d.size();
      continue;
    }
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].month, static_cast<int>(c.month));
    EXPECT_EQ(d[0].radiation, c.radiation);
    EXPECT_EQ(d[0].temperature, c.temperature);
  }
}

// The method was blamed for differences in the weather data: the record of a location edited
// (or made from another station) and the EPW year described different weather, and the error
// bar showed their difference as the method's, without a word.
TEST(HourlyCheckTest, WeatherDataThatDiffersFromTheEpwIsNamedAndMarksEveryErrorBar) {
  AverageDayCase c = averageDayCase();
  const HourlyCheck same = RunHourlyCheck(c.state, c.year);
  EXPECT_TRUE(same.weatherDifferences.empty());
  EXPECT_EQ(same.isotropicBar.line.find("not the method's alone"), std::string::npos);

  auto& rec = c.state.CurrentDataRec;  // SI: kJ/m² per day, °C
  rec.H9[1] = Real48::fromDouble(rec.H9[1].toDouble() * 1.5);
  rec.T9[4] = Real48::fromDouble(rec.T9[4].toDouble() + 2);
  rec.H9[7] = Real48::fromDouble(rec.H9[7].toDouble() * 1.02);  // within 3 %
  rec.T9[9] = Real48::fromDouble(rec.T9[9].toDouble() - 1.4);   // within 1.5 °C
  const HourlyCheck check = RunHourlyCheck(c.state, c.year);
  ASSERT_EQ(check.weatherDifferences.size(), 2u);
  EXPECT_EQ(check.weatherDifferences[0].month, 1);
  EXPECT_EQ(check.weatherDifferences[1].month, 4);
  ASSERT_EQ(check.warnings.size(), 1u);
  // The record's radiation is 0.06 % below the EPW's before the change: the program's factor
  // 0.088 against the importer's 1 / 3.15459075 Btu/ft² per Wh/m².
  EXPECT_EQ(check.warnings[0],
            "The location's weather data differs from the EPW file's own monthly means by more "
            "than 3 % in radiation or 1.5 °C in temperature in Jan (radiation +49.9 %), Apr "
            "(temperature +2.0 °C): the two sides start from different weather, so the "
            "error bars are not the method's alone.");
  for (const ErrorBar* bar : {&check.isotropicBar, &check.perezBar, &check.isotropicSellBar,
                              &check.perezSellBar, &check.isotropicBuyBar, &check.perezBuyBar}) {
    SCOPED_TRACE(bar->quantity);
    EXPECT_FALSE(bar->methodAlone);
    const std::string mark = "; not the method's alone: the weather data differs in Jan, Apr";
    ASSERT_GE(bar->line.size(), mark.size());
    EXPECT_EQ(bar->line.substr(bar->line.size() - mark.size()), mark);
  }
}

TEST(HourlyCheckTest, EnglishUnitsGiveTheSameEnergies) {
  // The system's area, temperatures and temperature coefficient are converted to SI for the
  // hour as for the method; the weather file is SI either way.
  const AverageDayCase si = averageDayCase();
  ProgramState eng = si.state;
  pvo::input::ConvertSlotUnits(eng, 1, pvo::model::UnitSystemType::SI,
                               pvo::model::UnitSystemType::Eng);
  pvo::weather::ConvertWeatherUnits(eng, pvo::model::UnitSystemType::SI,
                                    pvo::model::UnitSystemType::Eng);
  eng.Units = pvo::model::UnitSystemType::Eng;
  const HourlyCheck a = RunHourlyCheck(si.state, si.year);
  const HourlyCheck b = RunHourlyCheck(eng, si.year);
  // Six-byte reals hold the converted values to about 1e-11; the area's factor 0.0929 for
  // 1 ft² = 0.09290304 m² moves the English area by 3e-5. (The monthly method's own English
  // and SI constants, such as the solar constants 428 Btu/ft² h and 4871 kJ/m² h, differ by
  // some 0.7 % and are not compared here.)
  for (const std::size_t m : {0u, 1u, 6u}) {
    EXPECT_NEAR(b.isotropic[m].arrayKWh / a.isotropic[m].arrayKWh, 1, 1e-4) << m;
    EXPECT_NEAR(b.isotropic[m].loadKWh, a.isotropic[m].loadKWh, 1e-9) << m;
  }
}

TEST(HourlyCheckTest, RefusesWhatTheCalculationRefuses) {
  AverageDayCase c = averageDayCase(1, 2);
  c.state.Params.set(1, 1, 8 + 5, 0);  // CPC concentration ratio 0
  EXPECT_THROW(RunHourlyCheck(c.state, c.year), pvo::InputError);
}

}  // namespace

namespace {

// Regression: a year of 9998 W/m² global, direct and diffuse in every hour, night included,
// was simulated as it stood (2,150,166 kWh a year, an error bar of +65677.8 %) without a word.
// Hours whose irradiance no sky can give are counted in a warning, by kind; a year where they
// are most of the hours is refused.
TEST(HourlyCheckTest, IrradianceNoSkyCanGiveIsCountedAndAnImpossibleYearRefused) {
  const AverageDayCase plain = averageDayCase();
  // The method's own average days lie within every limit.
  EXPECT_EQ(findImpossibleIrradiance(plain.year).hours, 0);

  struct Case {
    const char* name;
    void (*damage)(EpwHour&);
    int ImpossibleIrradiance::*kind;
  };
  // Damage ten hours of 1 June: the night hours 1..3 (the sun stays down from hour 1 to hour
  // 4 at 40° N), or the noon hours 10..14 with each limit crossed.
  const Case cases[] = {
      {"light at night", [](EpwHour& h) { h.ghiWh = 300; }, &ImpossibleIrradiance::atNight},
      {"global above the limit", [](EpwHour& h) { h.ghiWh = 2000; },
       &ImpossibleIrradiance::globalAboveLimit},
      {"diffuse above the limit", [](EpwHour& h) { h.dhiWh = h.ghiWh = 1600; },
       &ImpossibleIrradiance::diffuseAboveLimit},
      {"direct above the sun", [](EpwHour& h) { h.dniWh = 1500; },
       &ImpossibleIrradiance::directAboveSun},
      {"diffuse above global", [](EpwHour& h) { h.dhiWh = 1.2 * h.ghiWh; },
       &ImpossibleIrradiance::diffuseAboveGlobal},
  };
  const std::size_t june1 = (31 + 28 + 31 + 30 + 31) * 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AverageDayCase damaged = averageDayCase();
    const bool night = c.kind == &ImpossibleIrradiance::atNight;
    const std::size_t first = june1 + (night ? 0 : 9);
    for (std::size_t i = first; i < first + (night ? 3 : 5); ++i) c.damage(damaged.year.hours[i]);
    const ImpossibleIrradiance counts = findImpossibleIrradiance(damaged.year);
    EXPECT_EQ(counts.*(c.kind), night ? 3 : 5);
    EXPECT_EQ(counts.hours, night ? 3 : 5);
    const HourlyCheck check = RunHourlyCheck(damaged.state, damaged.year);
    ASSERT_EQ(check.warnings.size(), 1u);
    EXPECT_NE(check.warnings[0].find("avg.epw: " + std::to_string(counts.hours) +
                                     " of 8760 hours hold irradiance no sky can give"),
              std::string::npos)
        << check.warnings[0];
  }

  // Every hour 9998 W/m² (one below the missing marker): refused, naming the file.
  AverageDayCase hot = averageDayCase();
  for (EpwHour& h : hot.year.hours) h.ghiWh = h.dniWh = h.dhiWh = 9998;
  try {
    RunHourlyCheck(hot.state, hot.year);
    ADD_FAILURE() << "an impossible year was simulated";
  } catch (const pvo::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("avg.epw: 8760 of 8760 hours"), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("not physically possible"), std::string::npos);
  }
}

}  // namespace

namespace {

// A clock that is off is off all year: months that agree, and are most of the year, shift the
// whole year; months that disagree keep their own and are said to disagree.
TEST(HourlyCheckTest, OneOffsetForTheYearWhenTheMonthsAgree) {
  struct Case {
    std::array<int, 13> months;
    std::array<int, 13> applied;
    const char* note;
    bool disagree;
  };
  const Case cases[] = {
      // As a PVGIS EPW read as local time shows it: nine months +1 h, none in 2, 11, 12.
      {{0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
       {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       "the year shifted by +1 h (months 2, 11, 12 showed no shift on their own)",
       false},
      {{0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
       {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
       "the year shifted by -1 h",
       false},
      // Six months are not most of the year: each keeps its own.
      {{0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0},
       {0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0},
       "months 1, 2, 3, 4, 5, 6 shifted by +1 h",
       false},
      {{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 0},
       {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 0},
       "months 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 shifted by +1 h; month 11 shifted by -1 h",
       true},
      {{}, {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const ShiftChoice choice = chooseShifts(c.months);
    EXPECT_EQ(choice.shifts, c.applied);
    EXPECT_EQ(choice.note, c.note);
    EXPECT_EQ(!choice.disagreement.empty(), c.disagree);
  }
}

}  // namespace
