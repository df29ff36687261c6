// The hourly check with a measured load: the series hour by hour on the hourly side and its
// average days and spread on the method's side; self-consumption and self-sufficiency; the
// battery's throughput; and every hour of a run as CSV.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/hourly/check_table.h"
#include "core/hourly/epw_fixture.h"
#include "core/hourly/hourly_check.h"
#include "core/input/load_into_design.h"
#include "core/load/measured_load.h"

namespace {

using namespace pvo::hourly;
using pvo::model::ProgramState;
using pvo::model::Real48;
using pvo::testing::averageDayYear;
using pvo::testing::EpwSite;
using pvo::testing::makeEpw;

constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

struct Case {
  EpwYear year;
  ProgramState state;
};

/// The average-day year at 40° N and a state whose location holds its monthly means, with a
/// load that differs by month and hour.
Case makeCase(int kind) {
  const EpwSite site;
  Case c{parseEpwYear(makeEpw(site, averageDayYear(site, 0.55, {})), "avg.epw"),
         pvo::testing::makeState(kind, 1, {})};
  std::array<double, 13> dailyWh{};
  for (const EpwHour& h : c.year.hours) dailyWh[static_cast<std::size_t>(h.month)] += h.ghiWh;
  for (std::size_t m = 1; m <= 12; ++m) {
    c.state.CurrentDataRec.H9[m] = Real48::fromDouble(dailyWh[m] / kDays[m] * 3.6);
    c.state.CurrentDataRec.T9[m] = Real48::fromDouble(5.0 + static_cast<double>(m));
    c.state.CurrentDataRec.rho[m] = Real48::fromDouble(0.2);
    for (std::size_t h = 1; h <= 24; ++h) {
      c.state.Load[m][h] = 300 + 40 * static_cast<double>(m) + (h >= 17 && h <= 22 ? 900 : 0);
    }
  }
  return c;
}

/// A year (2023) of hourly readings in kWh: every day of a month is `dayW(month, day, hour)`.
template <typename F>
std::string series(F dayW) {
  std::ostringstream out;
  out << "timestamp,energy (kWh)\n";
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= kDays[m]; ++d) {
      for (int h = 0; h < 24; ++h) {
        char line[80];
        std::snprintf(line, sizeof line, "2023-%02d-%02dT%02d:00,%.17g\n", m, d, h,
                      dayW(m, d, h + 1) / 1000);
        out << line;
      }
    }
  }
  return out.str();
}

CheckLoad checkLoad(const std::string& text) {
  return checkLoadOf(pvo::load::importLoadSeries(text, "series.csv", {}), "series.csv");
}

void expectSameEnergy(const Energy& a, const Energy& b, const std::string& where) {
  for (double Energy::*q :
       {&Energy::solarKWh, &Energy::arrayKWh, &Energy::directKWh, &Energy::sellKWh, &Energy::buyKWh,
        &Energy::loadKWh, &Energy::conditionedKWh, &Energy::chargeKWh, &Energy::dischargeKWh}) {
    EXPECT_NEAR(a.*q, b.*q, 1e-9 * std::abs(b.*q)) << where;
  }
  EXPECT_EQ(a.emptyHours, b.emptyHours) << where;
  EXPECT_EQ(a.fullHours, b.fullHours) << where;
}

TEST(MeasuredLoadCheck, TheTablesAverageDayEveryDayGivesTheSameHourlySides) {
  for (const int kind : {1, 2}) {
    const Case c = makeCase(kind);
    const CheckLoad load = checkLoad(
        series([&](int m, int, int h) { return c.state.Load[static_cast<std::size_t>(m)][h]; }));
    EXPECT_EQ(load.daysFromTable, 0);
    EXPECT_NEAR(load.series.sigmaPercent, 0, 1e-9);
    CheckOptions options;
    options.load = &load;
    const HourlyCheck with = RunHourlyCheck(c.state, c.year, options);
    const HourlyCheck without = RunHourlyCheck(c.state, c.year);
    for (std::size_t m = 0; m <= 12; ++m) {
      const std::string where = "kind " + std::to_string(kind) + " month " + std::to_string(m);
      expectSameEnergy(with.isotropic[m], without.isotropic[m], where);
      expectSameEnergy(with.perez[m], without.perez[m], where);
    }
    ASSERT_EQ(with.notes.size(), 1u);
    EXPECT_NE(with.notes[0].find("series.csv"), std::string::npos) << with.notes[0];
    EXPECT_NE(with.notes[0].find("2023, not the weather file's"), std::string::npos);
    EXPECT_TRUE(without.notes.empty());
  }
}

TEST(MeasuredLoadCheck, DaysFollowTheSeriesAndTheMethodTakesItsAverageDaysAndSpread) {
  const Case c = makeCase(1);
  // Weekdays and weekends of 2023 (1 January a Sunday) differ: the hourly side sees each day.
  const auto dayW = [](int m, int d, int h) {
    int dayOfYear = d;
    for (int k = 1; k < m; ++k) dayOfYear += kDays[k];
    const bool weekend = (dayOfYear - 1) % 7 == 0 || (dayOfYear - 1) % 7 == 6;
    return (weekend ? 900.0 : 400.0) + 10.0 * h;
  };
  const CheckLoad load = checkLoad(series(dayW));
  ASSERT_EQ(load.hourlyW.size(), 8760u);
  EXPECT_EQ(load.hourlyW[0], dayW(1, 1, 1));        // 1 January, 0-1 h
  EXPECT_EQ(load.hourlyW[24 + 5], dayW(1, 2, 6));   // 2 January, 5-6 h
  EXPECT_EQ(load.hourlyW[8759], dayW(12, 31, 24));  // 31 December, 23-24 h
  CheckOptions options;
  options.load = &load;
  options.keepHours = true;
  const HourlyCheck check = RunHourlyCheck(c.state, c.year, options);
  ASSERT_EQ(check.isotropicHours.size(), 8760u);
  for (std::size_t i : {0u, 29u, 4000u, 8759u}) {
    EXPECT_EQ(check.isotropicHours[i].loadWh, load.hourlyW[i]) << i;
  }
  // The average day of July: the load's mean over July's days, hour by hour, beside the PV
  // output of each sky, from zero; none without the hours kept.
  const std::vector<pvo::plot::PlotInfoRec> july = AverageDayCurves(check, 7);
  ASSERT_EQ(july.size(), 3u);
  double july10 = 0;
  for (int d = 1; d <= 31; ++d) july10 += dayW(7, d, 10);
  EXPECT_NEAR(july[0].XYData[pvo::plot::kY][9], july10 / 31, 1e-9);
  EXPECT_EQ(july[1].XYData[pvo::plot::kX].size(), 24u);
  EXPECT_EQ(july[1].XYData[pvo::plot::kY][0], 0);  // no sun in the hour before 1 h
  EXPECT_GT(july[2].XYData[pvo::plot::kY][12], 0);
  EXPECT_EQ(july[0].MinV[pvo::plot::kY], 0);
  EXPECT_TRUE(AverageDayCurves(RunHourlyCheck(c.state, c.year), 7).empty());

  // Both sides take the series' energy; the method its average days and its spread.
  double yearWh = 0;
  for (double w : load.hourlyW) yearWh += w;
  EXPECT_NEAR(check.isotropic[0].loadKWh, yearWh / 1000, 1e-9 * yearWh);
  EXPECT_NEAR(check.method[0].loadKWh, yearWh / 1000, 1e-6 * yearWh);
  EXPECT_GT(load.series.sigmaPercent, 10);
  ProgramState withSpread = c.state;
  pvo::input::storeMeasuredLoad(withSpread, load.series);
  const HourlyCheck stored = RunHourlyCheck(withSpread, c.year);
  expectSameEnergy(check.method[0], stored.method[0], "the method with the series stored");
}

TEST(MeasuredLoadCheck, DaysTheSeriesHasNotTakeTheirMonthsAverageDay) {
  // The series skips 10 to 12 July: those days take July's average day, and the notes say so.
  std::string text = series([](int, int, int h) { return 500.0 + h; });
  std::string kept;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("2023-07-10", 0) == 0 || line.rfind("2023-07-11", 0) == 0 ||
        line.rfind("2023-07-12", 0) == 0)
      continue;
    kept += line + "\n";
  }
  const CheckLoad load = checkLoad(kept);
  EXPECT_EQ(load.daysFromTable, 3);
  const std::size_t july11 = 24 * (31 + 28 + 31 + 30 + 31 + 30 + 10);
  EXPECT_EQ(load.hourlyW[july11 + 6], load.series.table[7][7]);
  EXPECT_EQ(load.hourlyW[july11 + 6 + 48], 507.0);  // 13 July is read
  const Case c = makeCase(1);
  CheckOptions options;
  options.load = &load;
  const HourlyCheck check = RunHourlyCheck(c.state, c.year, options);
  ASSERT_EQ(check.notes.size(), 1u);
  EXPECT_NE(check.notes[0].find("3 days the series has not take their month's average day"),
            std::string::npos)
      << check.notes[0];
}

TEST(MeasuredLoadCheck, SharesOfOutputAndLoadAndTheBatterysThroughput) {
  // Utility interface: what is not sold is used on site, what is not bought is covered.
  const Case u = makeCase(1);
  const HourlyCheck utility = RunHourlyCheck(u.state, u.year);
  for (const EnergyTable* t : {&utility.method, &utility.isotropic, &utility.perez}) {
    const Energy& y = (*t)[0];
    EXPECT_NEAR(SelfConsumptionPct(y), 100 * (y.conditionedKWh - y.sellKWh) / y.conditionedKWh,
                1e-9);
    EXPECT_NEAR(SelfSufficiencyPct(y), 100 * (y.loadKWh - y.buyKWh) / y.loadKWh, 1e-9);
    EXPECT_GT(SelfConsumptionPct(y), 0);
    EXPECT_LT(SelfConsumptionPct(y), 100);
  }
  EXPECT_FALSE(utility.battery);
  EXPECT_EQ(utility.isotropic[0].chargeKWh, 0);
  // Nothing to share: no output, no load.
  EXPECT_TRUE(std::isnan(SelfConsumptionPct(Energy{})));
  EXPECT_TRUE(std::isnan(SelfSufficiencyPct(Energy{})));

  // A battery keeps more of the output on site. Over the year it delivers what it took in
  // times its efficiency (0.8): the year ends with the charge it began with.
  const Case b = makeCase(2);
  const HourlyCheck battery = RunHourlyCheck(b.state, b.year);
  EXPECT_TRUE(battery.battery);
  const Energy& y = battery.isotropic[0];
  EXPECT_GT(SelfConsumptionPct(y), SelfConsumptionPct(utility.isotropic[0]));
  EXPECT_GT(y.chargeKWh, 0);
  EXPECT_NEAR(y.chargeKWh * 0.8, y.dischargeKWh, 1e-6 * y.chargeKWh);
  EXPECT_GT(y.emptyHours + y.fullHours, 0);
  EXPECT_LE(y.emptyHours + y.fullHours, 8760);
  int empty = 0;
  for (std::size_t m = 1; m <= 12; ++m) empty += battery.isotropic[m].emptyHours;
  EXPECT_EQ(empty, y.emptyHours);
}

// Each energy column of the hourly results takes the comparison table's name and adds up to the
// table's hourly value of that name. It had "Array output" before power conditioning and no
// conditioned column (so 1 - export / output was not the table's self-consumption), a "Direct
// use" without the battery's delivery against the table's Direct with it, and no column of what
// the battery took in and gave out.
TEST(MeasuredLoadCheck, EveryHourAsCsvAddsUpToTheTableColumnOfTheSameName) {
  const Case c = makeCase(2);
  CheckOptions options;
  options.keepHours = true;
  const HourlyCheck check = RunHourlyCheck(c.state, c.year, options);
  ASSERT_TRUE(check.battery);
  const std::string csv = HourlyResultsCsv(check, true, c.year);
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line,
            "Hour starting (local standard time),Global horizontal [Wh/m2],Plane of array "
            "[Wh/m2],Solar [Wh],Array [Wh],Conditioned [Wh],Load [Wh],Direct [Wh],Excess [Wh],"
            "Buy [Wh],Battery charged [Wh],Battery delivered [Wh],Battery stored [Wh]\r");
  std::vector<double> sums(12, 0.0);
  int rows = 0;
  std::string first;
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    std::string cell;
    std::getline(cells, cell, ',');
    if (rows == 0) first = cell;
    for (std::size_t k = 0; k < sums.size() && std::getline(cells, cell, ','); ++k) {
      sums[k] += std::stod(cell);
    }
    ++rows;
  }
  EXPECT_EQ(rows, 8760);
  EXPECT_EQ(first.substr(4), "-01-01T00:00");
  // Each value is written to 0.1 Wh: over 8760 rows the sums stay within 0.5 kWh.
  const Energy& y = check.perez[0];
  const std::pair<std::size_t, double> columns[] = {
      {2, y.solarKWh}, {3, y.arrayKWh},  {4, y.conditionedKWh},
      {5, y.loadKWh},  {6, y.directKWh}, {7, y.sellKWh},
      {8, y.buyKWh},   {9, y.chargeKWh}, {10, y.dischargeKWh}};
  for (const auto& [k, kWh] : columns) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(sums[k] / 1000, kWh, 0.5);
  }
  // The table's self-consumption follows from the file's columns.
  EXPECT_NEAR(100 * (1 - sums[7] / sums[4]), SelfConsumptionPct(y), 0.01);
  // The battery's delivery is part of Direct, not beside it.
  EXPECT_GT(sums[10], 1000);
  EXPECT_NEAR(sums[6], sums[5] - sums[8], 1.0);
  double ghi = 0;
  for (const EpwHour& h : c.year.hours) ghi += h.ghiWh;
  EXPECT_NEAR(sums[0], ghi, 0.05 * 8760);
  EXPECT_GT(sums[1], 0);

  // The kind of system names column 5 as the table does: Sell only where it is sold.
  const Case u = makeCase(1);
  const std::string sold =
      HourlyResultsCsv(RunHourlyCheck(u.state, u.year, options), false, u.year);
  EXPECT_NE(sold.substr(0, sold.find('\r')).find(",Direct [Wh],Sell [Wh],Buy [Wh]"),
            std::string::npos);
  const Case s = makeCase(3);
  const HourlyCheck standAlone = RunHourlyCheck(s.state, s.year, options);
  EXPECT_TRUE(standAlone.standAlone);
  const std::string off = HourlyResultsCsv(standAlone, false, s.year);
  EXPECT_EQ(off.substr(off.find(",Load"), off.find('\r') - off.find(",Load")),
            ",Load [Wh],Direct [Wh],Excess [Wh],Buy [Wh]");
}

}  // namespace
