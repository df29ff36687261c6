// The performance calculation: month constants, the hour step of the array output, monthly
// values, the three system kinds, the year, and the inputs it refuses.
#include "core/calc/performance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/calc/calc_fixture.h"

namespace pvo::calc {
namespace {

using model::ProgramState;
using model::UnitSystemType;
using pvo::testing::expectInputError;
using pvo::testing::makeState;
using pvo::testing::setMonthly;
using pvo::testing::SystemValues;

/// Year results of a fresh calculation.
model::PerfResultRec yearOf(ProgramState s) {
  CalcPerformance(s);
  return s.PerfResults[13][0];
}

TEST(MonthParams, EnglishInputsAreConvertedAsRead) {
  // Worked example: 100 ft² -> 9.29 m², 2.5 per °F (x 1000) -> 0.0045 per °C, 77 °F -> 25 °C,
  // NOCT 113 °F with C = 1 -> E_N = 800 * 1.8 / 45 = 32 W/m² per °C, as 45 °C in SI.
  ParamVector eng{};
  eng[2] = 113;
  eng[3] = 0.12;
  eng[4] = 77;
  eng[5] = 2.5;
  eng[6] = 0.95;
  eng[7] = 0.9;
  eng[8] = 10;
  eng[9] = 100;  // area, item n_sys + 1
  eng[10] = 30;
  const MonthParams e =
      monthParams(eng, SystemKind::UtilityInterface, ArrayKind::FlatPlate, UnitSystemType::Eng, 2);
  EXPECT_NEAR(e.areaM2, 9.29, 1e-12);
  EXPECT_NEAR(e.tempCoeffPerC, 0.0045, 1e-15);
  EXPECT_NEAR(e.refTemperatureC, 25, 1e-12);
  EXPECT_NEAR(e.noctRatio, 32, 1e-12);
  EXPECT_NEAR(e.daysFactor, 0.028, 1e-15);

  ParamVector si = eng;
  si[2] = 45;
  const MonthParams s =
      monthParams(si, SystemKind::UtilityInterface, ArrayKind::FlatPlate, UnitSystemType::SI, 1);
  EXPECT_NEAR(s.noctRatio, 32, 1e-12);
  EXPECT_EQ(s.areaM2, 100);
  EXPECT_NEAR(s.tempCoeffPerC, 0.0025, 1e-15);
}

TEST(MonthParams, NoctAtTheRatingAmbientHasNoTemperatureRise) {
  // NOCT = 20 °C (68 °F) would divide by zero; its limit is no temperature rise, and the
  // neighbouring values approach it.
  ParamVector p{};
  p[3] = 0.12;
  p[5] = 4;
  for (auto [units, noct] : {std::pair{UnitSystemType::SI, 20.0}, {UnitSystemType::Eng, 68.0}}) {
    p[2] = noct;
    const MonthParams at =
        monthParams(p, SystemKind::UtilityInterface, ArrayKind::FlatPlate, units, 1);
    EXPECT_EQ(at.temperatureRiseFactor, 0);
    p[2] = noct + 1e-9;
    const MonthParams near =
        monthParams(p, SystemKind::UtilityInterface, ArrayKind::FlatPlate, units, 1);
    EXPECT_NEAR(near.temperatureRiseFactor, 0, 1e-12);
  }
  // The whole calculation stays finite and continuous there.
  SystemValues v;
  v.noctC = 20;
  const double at20 = yearOf(makeState(1, 1, v)).Sell;
  v.noctC = 20 + 1e-6;
  EXPECT_NEAR(yearOf(makeState(1, 1, v)).Sell, at20, 1e-6 * at20);
}

TEST(AmbientTemperature, DailySwingAndEnglishConversion) {
  // Hand value for hour 15 (t* = 2 pi 14/24), K_T = 0.5, mean 20 °C: amplitude 7.69.
  const double ts = 6.2831854 * 14 / 24;
  const double shape = 0.4632 * std::cos(ts - 3.805) + 0.0984 * std::cos(2 * ts - 0.36) +
                       0.0168 * std::cos(3 * ts - 0.822) + 0.0138 * std::cos(4 * ts - 3.513);
  EXPECT_NEAR(ambientTemperatureC(20, 0.5, temperatureShape(15), UnitSystemType::SI),
              20 + 7.69 * shape, 1e-12);
  // In English units the swing is added in °F, then converted: the °C swing is A / 1.8.
  EXPECT_NEAR(ambientTemperatureC(68, 0.5, temperatureShape(15), UnitSystemType::Eng),
              20 + 7.69 * shape / 1.8, 1e-12);
  // The afternoon is warmer than the early morning.
  EXPECT_GT(ambientTemperatureC(20, 0.6, temperatureShape(15), UnitSystemType::SI),
            ambientTemperatureC(20, 0.6, temperatureShape(5), UnitSystemType::SI));
}

TEST(SimulateHour, DirectUseNeverExceedsTheLoad) {
  // Regression: with a large array and a small load the plain split
  // E_d = eta_pc P (1 - phi) gave f_h above 1 and a negative purchase in sunny hours.
  for (double sigma : {50.0, -1.0}) {
    SCOPED_TRACE(sigma);
    SystemValues v;
    v.areaM2 = 300;
    v.loadStdDevPercent = sigma;
    ProgramState s = makeState(1, 1, v);
    for (std::size_t m = 1; m <= 12; ++m) {
      for (std::size_t h = 1; h <= 24; ++h) s.Load[m][h] = 200;
    }
    CalcPerformance(s);
    for (std::size_t m = 1; m <= 12; ++m) {
      for (std::size_t h = 1; h <= 24; ++h) {
        SCOPED_TRACE(::testing::Message() << "month " << m << " hour " << h);
        const auto& r = s.PerfResults[m][h];
        ASSERT_LE(r.f, 100);
        ASSERT_GE(r.Buy, 0);
        // Nothing is lost: the conditioned output eta_pc P N' is used or sold.
        const double conditioned = 0.9 * r.Efficiency / 100 * r.Solar;
        EXPECT_NEAR(r.Sell + (r.Load - r.Buy), conditioned, 1e-9 * (1 + conditioned));
      }
    }
  }
}

TEST(SimulateHour, ClearHourOnALowRatioSurface) {
  // Hand-built sunlit hour with X_m < 1 (clear sky, k_t = 0.8, little radiation on the
  // plane: R_flat = 0.1): the utilizability curve starts below 1 (1 + 2g = 0.967 at X_c = 0),
  // so the plain split E_d = eta_pc P (1 - phi) would use 3 % of a 513 W conditioned output,
  // 17 W, to meet a load of 1 W or of nothing.
  HourRadiation rad;
  rad.concentration = 1;
  rad.extraterrestrialHorizontal = 800;
  rad.clearness = 0.8;
  rad.totalRatio = 0.78125;
  rad.incident = 500;  // k_t I_0h R C
  rad.incidentFlat = 500;
  rad.flatRatio = 0.1;
  rad.cosSlope = 1;
  rad.cosIncidence = 1;
  rad.diffuseFraction = 0.2;
  rad.beamRatio = 0.75;  // K_tau-alpha = (0.91 * 0.2 + 0.8 * 0.75) / 0.78125 = 1.000960
  MonthSolar month;
  month.cosDeclination = 1;
  MonthParams mp;
  mp.refEfficiency = 0.12;
  mp.trackingEfficiency = 0.95;
  mp.conditioningEfficiency = 0.9;
  mp.refTemperatureC = 25;
  mp.loadStdDevPercent = -1;
  const double kta = (0.91 * 0.2 + 0.8 * 0.75) / 0.78125;
  const double conditioned = 0.9 * 500 * 10 * 0.12 * 0.95 * kta;

  struct Case {
    double loadW;
    double direct;
    double fraction;
  } cases[] = {{1, 1, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loadW);
    const HourResult r = simulateHour(mp, month, rad, 25, c.loadW, 10);
    EXPECT_NEAR(r.outputW * 0.9, conditioned, 1e-9);
    EXPECT_EQ(r.directW, c.direct);
    EXPECT_EQ(r.fraction, c.fraction);
    EXPECT_NEAR(r.excessW, conditioned - c.loadW, 1e-9);
  }
  // A load above the output keeps the plain split: E_s + E_d is the conditioned output.
  const HourResult big = simulateHour(mp, month, rad, 25, 2000, 10);
  EXPECT_LT(big.fraction, 0.3);
  EXPECT_NEAR(big.directW + big.excessW, conditioned, 1e-9);
}

TEST(CalcPerformance, HoursWithoutLoadSellTheirWholeOutput) {
  ProgramState s = makeState();
  for (std::size_t h = 10; h <= 14; ++h) s.Load[6][h] = 0;
  CalcPerformance(s);
  for (std::size_t h = 10; h <= 14; ++h) {
    const auto& r = s.PerfResults[6][h];
    EXPECT_EQ(r.Load, 0);
    EXPECT_EQ(r.Buy, 0);
    EXPECT_EQ(r.f, 100);
    EXPECT_NEAR(r.Sell, 0.9 * r.Efficiency / 100 * r.Solar, 1e-9 * r.Sell) << h;
    EXPECT_GT(r.Sell, 0);
  }
}

TEST(CalcPerformance, MonthAndYearSums) {
  ProgramState s = makeState(1, 1);
  CalcPerformance(s);
  double buy = 0;
  double load = 0;
  double solar = 0;
  for (std::size_t m = 1; m <= 12; ++m) {
    const auto& month = s.PerfResults[m][0];
    double hourBuy = 0;
    double hourSell = 0;
    double hourLoad = 0;
    for (std::size_t h = 1; h <= 24; ++h) {
      hourBuy += s.PerfResults[m][h].Buy;
      hourSell += s.PerfResults[m][h].Sell;
      hourLoad += s.PerfResults[m][h].Load;
      EXPECT_EQ(s.SoldTable[m][h], s.PerfResults[m][h].Sell);
      EXPECT_EQ(s.BoughtTable[m][h], s.PerfResults[m][h].Buy);
    }
    EXPECT_NEAR(month.Buy, hourBuy, 1e-9 * hourBuy);
    EXPECT_NEAR(month.Sell, hourSell, 1e-9 * hourSell);
    EXPECT_NEAR(month.Load, hourLoad, 1e-9);
    // 500 W around the clock: 12 kWh a day.
    EXPECT_NEAR(month.Load, 12.0 * (m == 2 ? 28 : kDaysInMonth[m]), 1e-9);
    EXPECT_EQ(s.Load[m][0], month.Load);
    // Month f is the direct fraction: f = 100 (1 - Buy / Load).
    EXPECT_NEAR(month.f, 100 * (1 - month.Buy / month.Load), 1e-9);
    buy += month.Buy;
    load += month.Load;
    solar += month.Solar;
  }
  const auto& year = s.PerfResults[13][0];
  EXPECT_NEAR(year.Buy, buy, 1e-9 * buy);
  EXPECT_NEAR(year.Load, load, 1e-9);
  EXPECT_NEAR(year.Solar, solar, 1e-9 * solar);
  EXPECT_NEAR(year.f, 100 * (1 - year.Buy / year.Load), 1e-9);
  EXPECT_EQ(s.AnnualLoad, year.Load);
  EXPECT_EQ(s.AnnualBought, year.Buy);
  EXPECT_EQ(s.ArrayArea, 20);
  // A plausible system: 20 m² at 12 % under some 1500 kWh/m² a year.
  EXPECT_GT(year.Sell + (year.Load - year.Buy), 2000);
  EXPECT_LT(year.Sell + (year.Load - year.Buy), 5000);
  EXPECT_GT(year.Efficiency, 8);
  EXPECT_LT(year.Efficiency, 12);
}

TEST(CalcPerformance, StandAloneEqualsUtilityInterface) {
  ProgramState utility = makeState(1, 2);
  ProgramState standAlone = makeState(3, 2);
  CalcPerformance(utility);
  CalcPerformance(standAlone);
  for (std::size_t m = 1; m <= 13; ++m) {
    for (std::size_t h = 0; h <= 24; ++h) {
      const auto& a = utility.PerfResults[m][h];
      const auto& b = standAlone.PerfResults[m][h];
      EXPECT_EQ(a.Solar, b.Solar);
      EXPECT_EQ(a.Sell, b.Sell);
      EXPECT_EQ(a.Buy, b.Buy);
      EXPECT_EQ(a.f, b.f);
    }
  }
}

TEST(CalcPerformance, LoadSpreadAveraging) {
  // sigma = 0 averages seven equal levels: the same as skipping the averaging (sigma < 0).
  SystemValues v;
  v.loadStdDevPercent = 0;
  const auto zero = yearOf(makeState(1, 1, v));
  v.loadStdDevPercent = -0.4;
  const auto skipped = yearOf(makeState(1, 1, v));
  EXPECT_NEAR(zero.Sell, skipped.Sell, 1e-9 * zero.Sell);
  EXPECT_NEAR(zero.Buy, skipped.Buy, 1e-9 * zero.Buy);
  // A spread of the load makes some of the output miss it: more sold, more bought.
  v.loadStdDevPercent = 60;
  const auto spread = yearOf(makeState(1, 1, v));
  EXPECT_GT(spread.Sell, zero.Sell);
  EXPECT_GT(spread.Buy, zero.Buy);
}

TEST(CalcPerformance, HoursWithoutSunShowNoOutput) {
  // Run with sun everywhere first, then at 80° N where December has no sunrise: the December
  // hours must not keep the first run's values.
  ProgramState s = makeState();
  CalcPerformance(s);
  ASSERT_GT(s.PerfResults[12][12].Solar, 0);
  pvo::testing::moveSite(s.CurrentDataRec, 80);  // no radiation from November to January
  ASSERT_EQ(s.CurrentDataRec.H9[12].toDouble(), 0);
  CalcPerformance(s);
  for (std::size_t h = 0; h <= 24; ++h) {
    const auto& r = s.PerfResults[12][h];
    EXPECT_EQ(r.Solar, 0);
    EXPECT_EQ(r.Efficiency, 0);
    EXPECT_EQ(r.Sell, 0);
    EXPECT_EQ(r.Buy, r.Load);
    if (h > 0) {
      EXPECT_EQ(r.f, 0);
    }
  }
}

TEST(CalcPerformance, MonthlyValuesTakeEffectMonthByMonth) {
  // NOCT 45 °C all year except 60 °C in March, and the price row of the economics
  // window with monthly values too: each month is calculated with its own value and both
  // items hold their markers again afterwards.
  ProgramState monthly = makeState();
  std::array<double, 12> noct{};
  noct.fill(45);
  noct[2] = 60;
  setMonthly(monthly, 4, 1, 1, 2, noct);
  setMonthly(monthly, 2, 2, 1, 21, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.2});
  const model::ParamBlock before = monthly.Params;
  CalcPerformance(monthly);
  EXPECT_TRUE(monthly.Params == before);
  EXPECT_EQ(monthly.Params.get(1, 1, 2), -994);
  EXPECT_EQ(monthly.Params.get(2, 1, 21), -992);

  SystemValues v;
  ProgramState plain45 = makeState(1, 1, v);
  v.noctC = 60;
  ProgramState plain60 = makeState(1, 1, v);
  CalcPerformance(plain45);
  CalcPerformance(plain60);
  for (std::size_t m = 1; m <= 12; ++m) {
    const auto& expected = (m == 3 ? plain60 : plain45).PerfResults[m][0];
    EXPECT_EQ(monthly.PerfResults[m][0].Sell, expected.Sell) << m;
    EXPECT_EQ(monthly.PerfResults[m][0].Buy, expected.Buy) << m;
  }
  EXPECT_NE(plain45.PerfResults[3][0].Sell, plain60.PerfResults[3][0].Sell);
}

TEST(CalcPerformance, FreeMonthlySlotsAreNotApplied) {
  // A released slot (owner -1) and a slot whose code names item 0 change nothing.
  ProgramState s = makeState();
  ProgramState reference = s;
  model::MonthArray released{};
  released[0] = model::Real48::fromDouble(-1);
  for (std::size_t m = 1; m <= 12; ++m) released[m] = model::Real48::fromDouble(99);
  s.MonthData[1] = released;
  model::MonthArray unitItem = released;
  unitItem[0] = model::Real48::fromDouble(1100);
  s.MonthData[2] = unitItem;
  CalcPerformance(s);
  CalcPerformance(reference);
  EXPECT_EQ(s.PerfResults[13][0].Sell, reference.PerfResults[13][0].Sell);
  EXPECT_EQ(s.Params.get(1, 1, 0), 0);
}

TEST(CalcPerformance, EnglishUnitsGiveTheSameSystem) {
  // The same system entered in English units: parameters converted with the unit kinds'
  // factors, temperatures with 1.8 and 32, radiation scaled by 428 / 4871 so that the
  // clearness index is the same in both systems. Two differences remain by design: the
  // solar constants, compensated here, and the daily temperature swing, which English units
  // add in °F (a swing of A / 1.8 °C). With K_T = 5.21 / 25.8 the swing is 0 and the two
  // calculations agree to the rounding of the conversions.
  ProgramState si = makeState(2, 1);
  const Site site = makeSite(40);
  for (std::size_t m = 1; m <= 12; ++m) {
    MonthSunInput in;
    in.declinationDeg = model::kMonthlyDeclinationDeg[m - 1];
    in.cosDeclination = si.CosDecl[m];
    in.sinDeclination = si.SinDecl[m];
    const double h0 = solarMonthStep(site, in).extraterrestrialDaily;
    si.CurrentDataRec.H9[m] = model::Real48::fromDouble(h0 * 5.21 / 25.8);
  }
  ProgramState eng = si;
  eng.Units = UnitSystemType::Eng;
  for (int kind = 1; kind <= 3; ++kind) {
    const int n = kind == 2 ? 10 : 8;
    auto f = [&](int item) { return si.Params.get(1, kind, item); };
    eng.Params.set(1, kind, 0, 1);
    eng.Params.set(1, kind, 2, f(2) * 1.8 + 32);
    eng.Params.set(1, kind, 4, f(4) * 1.8 + 32);
    eng.Params.set(1, kind, 5, f(5) / 1.8);
    eng.Params.set(1, kind, n + 1, f(n + 1) / 0.0929);
  }
  for (std::size_t m = 1; m <= 12; ++m) {
    eng.CurrentDataRec.H9[m] =
        model::Real48::fromDouble(si.CurrentDataRec.H9[m].toDouble() * 428.0 / 4871.0);
    eng.CurrentDataRec.T9[m] =
        model::Real48::fromDouble(si.CurrentDataRec.T9[m].toDouble() * 1.8 + 32);
  }
  CalcPerformance(si);
  CalcPerformance(eng);
  for (std::size_t m = 1; m <= 13; ++m) {
    SCOPED_TRACE(m);
    const auto& a = si.PerfResults[m][0];
    const auto& b = eng.PerfResults[m][0];
    EXPECT_NEAR(b.Solar, a.Solar, 1e-9 * a.Solar);
    EXPECT_NEAR(b.Efficiency, a.Efficiency, 1e-9 * a.Efficiency);
    EXPECT_NEAR(b.Sell, a.Sell, 1e-9 * a.Sell);
    EXPECT_NEAR(b.Buy, a.Buy, 1e-9 * a.Buy);
  }
  EXPECT_NEAR(eng.ArrayArea, si.ArrayArea, 1e-9);
}

TEST(CalcPerformance, BatteryStorageRaisesTheFraction) {
  const auto utility = yearOf(makeState(1, 1));
  const auto battery = yearOf(makeState(2, 1));
  EXPECT_GT(battery.f, utility.f);
  EXPECT_LT(battery.Sell, utility.Sell);
  EXPECT_LE(battery.f, 100);
  EXPECT_NEAR(battery.Buy, battery.Load * (1 - battery.f / 100), 1e-9 * battery.Load);
  // A battery of capacity 0 leaves every month as the hourly calculation found it.
  SystemValues v;
  v.batteryCapacityKWh = 0;
  ProgramState empty = makeState(2, 1, v);
  ProgramState direct = makeState(1, 1, v);
  CalcPerformance(empty);
  CalcPerformance(direct);
  for (std::size_t m = 1; m <= 12; ++m) {
    EXPECT_EQ(empty.PerfResults[m][0].f, direct.PerfResults[m][0].f) << m;
    EXPECT_EQ(empty.PerfResults[m][0].Sell, direct.PerfResults[m][0].Sell) << m;
  }
}

TEST(CalcPerformance, BatteryInPolarNightStaysFinite) {
  // Regression: a month without sunrise has K_T = 0 and the storage correlation divided by
  // it; with a load the month, the year and the economics became NaN.
  for (double latitude : {70.0, -70.0}) {
    SCOPED_TRACE(latitude);
    ProgramState s = makeState(2, 1);
    pvo::testing::moveSite(s.CurrentDataRec, latitude);
    CalcPerformance(s);
    const std::size_t dark = latitude > 0 ? 12 : 6;
    const auto& r = s.PerfResults[dark][0];
    EXPECT_EQ(r.Solar, 0);
    EXPECT_EQ(r.f, 0);
    EXPECT_EQ(r.Sell, 0);
    EXPECT_EQ(r.Buy, r.Load);
    EXPECT_TRUE(std::isfinite(s.PerfResults[13][0].f));
    EXPECT_GT(s.PerfResults[13][0].f, 0);
  }
}

TEST(CalcPerformance, ArrayKindsGiveTheirOwnRadiation) {
  // Two-axis tracking collects more than a fixed plate; a 1-axis tracker lies between.
  SystemValues v;
  v.arrayItems = {40, 0, 1, 1, 60};  // flat 40°/S; 1-axis: axis 40°, C = 1; CPC: C = 1
  const double flat = yearOf(makeState(1, 1, v)).Solar;
  const double oneAxis = yearOf(makeState(1, 3, v)).Solar;
  v.arrayItems = {1, 0, 1, 1, 60};  // two-axis: item R + 2 is its concentration ratio
  const double twoAxis = yearOf(makeState(1, 4, v)).Solar;
  EXPECT_GT(oneAxis, 1.2 * flat);
  EXPECT_GT(twoAxis, oneAxis);
  EXPECT_LT(twoAxis, 1.6 * flat);
}

TEST(CalcPerformance, RefusedInputs) {
  struct Case {
    const char* name;
    int kind;
    int array;
    void (*change)(ProgramState&);
    const char* message;
  } cases[] = {
      {"CPC concentration 0", 1, 2, [](ProgramState& s) { s.Params.set(1, 1, 13, 0); },
       "\"Concentration ratio\" is 0"},
      {"two-axis concentration -0.4 (the window rounds it to 0)", 2, 4,
       [](ProgramState& s) { s.Params.set(1, 2, 12, -0.4); }, "\"Concentration Ratio\" is -0.4"},
      {"one-axis concentration 0 in one month", 1, 3,
       [](ProgramState& s) {
         setMonthly(s, 7, 1, 1, 12, {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1});
       },
       "in August"},
      {"monthly values missing", 1, 1, [](ProgramState& s) { s.Params.set(1, 1, 7, -995); },
       "\"Power conditioning efficiency\" refers to monthly values that do not exist"},
      {"missing radiation in the weather data", 1, 1,
       [](ProgramState& s) { s.CurrentDataRec.H9[3] = model::Real48::fromDouble(-999); },
       "\"Solar Rad.\" for March"},
      {"location name quoted as one line of UTF-8", 1, 1,
       [](ProgramState& s) {
         s.LocationName = "PORT\nVILLE \xB2\x1B[2J";  // as stored: Windows-1252
         s.CurrentDataRec.H9[3] = model::Real48::fromDouble(-999);
       },
       "The weather data of \"PORT\\x0AVILLE \xC2\xB2\\x1B[2J\" has no valid"},
      {"no array kind", 1, 0, [](ProgramState&) {}, "array kind 0"},
      // Impossible weather was calculated: 20000 °C in April gave that month's solar energy,
      // efficiency and fraction as 0 without a word.
      {"an April temperature of 20000 °C", 1, 1,
       [](ProgramState& s) { s.CurrentDataRec.T9[4] = model::Real48::fromDouble(20000); },
       "has no valid \"Temp.\" for April (20000.0 \u00B0C); it must lie between -90.0 and 60.0 "
       "\u00B0C."},
      {"a negative humidity ratio", 2, 1,
       [](ProgramState& s) { s.CurrentDataRec.W9[4] = model::Real48::fromDouble(-0.01); },
       "\"Humidity\" for April (-0.0100 kg/kg)"},
      {"more radiation than reaches the top of the atmosphere", 3, 4,
       [](ProgramState& s) { s.CurrentDataRec.H9[12] = model::Real48::fromDouble(23500); },
       "\"Solar Rad.\" for December (23500 kJ/m\u00B2)"},
      {"a reflectance above 1", 1, 2,
       [](ProgramState& s) { s.CurrentDataRec.rho[1] = model::Real48::fromDouble(1.5); },
       "\"Reflect.\" for January (1.50)"},
      {"a missing temperature", 1, 1,
       [](ProgramState& s) { s.CurrentDataRec.T9[2] = model::Real48::fromDouble(-999); },
       "\"Temp.\" for February (-999, an empty cell)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramState s = makeState(c.kind, c.array == 0 ? 1 : c.array);
    CalcPerformance(s);  // earlier results that must survive the refusal
    s.ArrayType = static_cast<std::int16_t>(c.array);
    c.change(s);
    const ProgramState before = s;
    expectInputError([&] { CalcPerformance(s); }, c.message);
    EXPECT_TRUE(s.Params == before.Params);
    EXPECT_EQ(s.PerfResults[13][0].Sell, before.PerfResults[13][0].Sell);
    EXPECT_EQ(s.SoldTable[5][12], before.SoldTable[5][12]);
  }
}

TEST(CalcPerformance, AnEastArrayIsItsWestMirrorInTimeAndMeetsTheMorningLoad) {
  // An array turned 40° east of south is entered as -40: it receives the radiation of its west
  // mirror in the mirrored hours, so its output meets the morning's load. Entering it as the
  // mirror (+40), the only form 0..180 allowed, matched the output to the afternoon's load.
  struct Case {
    int array;
    const char* name;
  };
  for (const Case c : {Case{1, "flat-plate"}, Case{2, "CPC"}, Case{3, "one-axis"}}) {
    SCOPED_TRACE(c.name);
    pvo::testing::SystemValues westValues;
    westValues.arrayItems = {40, 40, 1, 3, 30};
    if (c.array == 3) westValues.arrayItems = {20, 40, 1, 3, 30};
    pvo::testing::SystemValues eastValues = westValues;
    eastValues.arrayItems[1] = -40;
    ProgramState west = pvo::testing::makeState(1, c.array, westValues);
    ProgramState east = pvo::testing::makeState(1, c.array, eastValues);
    for (ProgramState* s : {&west, &east}) {
      for (std::size_t m = 1; m <= 12; ++m)
        for (std::size_t h = 1; h <= 24; ++h) s->Load[m][h] = h <= 12 ? 1500 : 200;
      CalcPerformance(*s);
    }
    for (std::size_t m = 1; m <= 12; ++m) {
      const double monthSolar = west.PerfResults[m][0].Solar;
      EXPECT_NEAR(east.PerfResults[m][0].Solar, monthSolar, 1e-9 * monthSolar) << m;
      for (std::size_t h = 1; h <= 24; ++h) {
        EXPECT_NEAR(east.PerfResults[m][h].Solar, west.PerfResults[m][25 - h].Solar,
                    1e-9 * (1 + monthSolar))
            << m << " " << h;
      }
    }
    // Morning output goes to the morning's heavy load: less sold, less bought.
    EXPECT_LT(east.PerfResults[13][0].Sell, west.PerfResults[13][0].Sell);
    EXPECT_LT(east.PerfResults[13][0].Buy, west.PerfResults[13][0].Buy);
  }
}

}  // namespace
}  // namespace pvo::calc
