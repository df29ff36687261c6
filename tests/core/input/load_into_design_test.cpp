// An imported series going into a design (the table and the "% standard deviation of load" in
// the system kind's row, or a refusal that changes nothing), and the coverage as a person reads
// it, for a series read with and without its time zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/input/load_into_design.h"
#include "core/load/measured_load.h"
#include "core/load/series_fixture.h"
#include "core/model/errors.h"

namespace {

using pvo::input::kLoadSpreadRow;
using pvo::load::MeasuredLoad;
using pvo::model::ProgramState;
using pvo::model::Real48;
using pvo::testing::FixtureTime;
using pvo::testing::SeriesShape;

/// A measured load whose every value differs from the fixture design's 500 W.
MeasuredLoad numberedLoad(double sigmaPercent) {
  MeasuredLoad m;
  for (std::size_t mo = 1; mo <= 12; ++mo)
    for (std::size_t h = 1; h <= 24; ++h) m.table[mo][h] = 1000.0 * mo + h + 0.125;
  m.sigmaPercent = sigmaPercent;
  return m;
}

TEST(LoadIntoDesign, StoresTheMonthsAndTheSpreadOfTheSystemKindOnly) {
  ProgramState s = pvo::testing::makeState(3, 1);  // stand-alone: row 8 is still the row
  s.Load[0][5] = 123;                              // the editor's "Chg. All" profile
  s.Load[4][0] = 77;                               // a month's energy, the calculation's
  s.ResultsValid = true;
  const ProgramState before = s;
  const MeasuredLoad m = numberedLoad(34.302559398059429);

  pvo::input::storeMeasuredLoad(s, m);
  for (std::size_t mo = 1; mo <= 12; ++mo)
    for (std::size_t h = 1; h <= 24; ++h) ASSERT_EQ(s.Load[mo][h], m.table[mo][h]) << mo << h;
  EXPECT_EQ(s.Load[0], before.Load[0]);
  EXPECT_EQ(s.Load[4][0], 77);
  EXPECT_EQ(s.Params.raw(1, 3, kLoadSpreadRow), Real48::fromDouble(m.sigmaPercent));
  // Nothing else: not the other kinds' row 8, not the economics.
  ProgramState rest = s;
  rest.Params.raw(1, 3, kLoadSpreadRow) = before.Params.raw(1, 3, kLoadSpreadRow);
  EXPECT_EQ(rest.Params, before.Params);
  EXPECT_TRUE(s.Modified);
  EXPECT_FALSE(s.ResultsValid);

  // The same series once more changes nothing: no save question, the results still hold.
  s.Modified = false;
  s.ResultsValid = true;
  pvo::input::storeMeasuredLoad(s, m);
  EXPECT_FALSE(s.Modified);
  EXPECT_TRUE(s.ResultsValid);
}

TEST(LoadIntoDesign, RefusalsLeaveTheDesignAsItWas) {
  struct Case {
    const char* name;
    int kind;  // WType[1]; 0: none chosen
    bool monthlyRow;
    double sigma;
    const char* refusal;  // "" when stored
  };
  // The row's rule takes 0..100 after rounding to an integer (halves to even).
  const Case cases[] = {
      {"a spread within the row's range", 1, false, 100.4, ""},
      {"a spread above it", 1, false, 100.6,
       "% standard deviation of load 100.60: This parameter must be >= 0.00 and <= 100.00"},
      {"a row holding monthly values", 2, true, 20,
       "row 8 (% standard deviation of load) holds monthly values; the yearly value 20.00 is not "
       "stored over them"},
      {"no system kind", 0, false, 20,
       "the design has no system kind, so no row 8 (% standard deviation of load) to store the "
       "spread in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramState s = pvo::testing::makeState(c.kind == 0 ? 1 : c.kind, 1);
    s.WType[1] = static_cast<std::int16_t>(c.kind);
    if (c.monthlyRow) {
      pvo::testing::setMonthly(s, 3, 1, c.kind, kLoadSpreadRow,
                               {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20});
    }
    const ProgramState before = s;
    const MeasuredLoad m = numberedLoad(c.sigma);
    EXPECT_EQ(pvo::input::loadSpreadRefusal(s, c.sigma), c.refusal);
    if (std::string(c.refusal).empty()) {
      pvo::input::storeMeasuredLoad(s, m);
      EXPECT_EQ(s.Params.get(1, c.kind, kLoadSpreadRow), pvo::model::roundToReal48(c.sigma));
      continue;
    }
    try {
      pvo::input::storeMeasuredLoad(s, m);
      ADD_FAILURE() << "stored";
    } catch (const pvo::InputError& e) {
      EXPECT_STREQ(e.what(), c.refusal);
    }
    EXPECT_EQ(s.Load, before.Load);
    EXPECT_EQ(s.Params, before.Params);
    EXPECT_EQ(s.Modified, before.Modified);
  }
}

// ---- the coverage as it reads ---------------------------------------------------------------

TEST(CoverageSummary, ClockTimeReadWithAndWithoutItsZone) {
  // Hourly clock time of Denver: read as standard time, the spring change leaves 02:00 of
  // 12 March out (the gap is seen at the next reading, clock 03:00 = standard 02:00, line
  // 70 * 24 + 2 + 2) and the autumn change repeats 01:00 of 5 November with another reading
  // (standard 01:00, line 308 * 24 + 1 + 2); both days are left out. With the zone nothing is.
  const std::string text =
      pvo::testing::joinLines(pvo::testing::makeSeriesLines({60, true, FixtureTime::Zone}));
  struct Case {
    const char* zone;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"",
       {"form: generic, units: kWh", "interval: 60 min, readings: 8760", "first: 2023-01-01 00:00",
        "last: 2023-12-31 23:00", "standard offset: +00:00",
        "days used: 363 in 1 year, days left out: 2", "gaps: 1, 1 reading missing",
        "  gap at 2023-03-12 02:00 (line 1684): 1 reading missing", "duplicates: 1, 1 conflicting",
        "  duplicate at 2023-11-05 01:00 (line 7395): conflicting",
        "note: an hour is missing at 2023-03-12 02:00 and one repeated at 2023-11-05 01:00: are "
        "the stamps clock time with daylight saving? then give the time zone, or the summer's "
        "hours are read an hour late"}},
      {"America/Denver",
       {"form: generic, units: kWh", "interval: 60 min, readings: 8760", "first: 2023-01-01 00:00",
        "last: 2023-12-31 23:00", "standard offset: -07:00, zone America/Denver",
        "days used: 365 in 1 year, days left out: 0", "gaps: 0, 0 readings missing",
        "duplicates: 0, 0 conflicting"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    pvo::load::ImportOptions o;
    o.zone = c.zone;
    EXPECT_EQ(pvo::input::coverageSummary(pvo::load::importLoadSeries(text, "s.csv", o)), c.lines);
  }
}

TEST(CoverageSummary, GapsBeyondTheListedOnesAreCounted) {
  // 22 single readings missing, every other hour of 1 and 3 January (two days of January left
  // out, 29 used): 20 are listed.
  auto lines = pvo::testing::makeSeriesLines({60, true, FixtureTime::Standard});
  for (int day : {2, 0}) {
    for (int hour = 21; hour >= 1; hour -= 2) lines.erase(lines.begin() + (day * 24 + hour + 1));
  }
  const std::vector<std::string> got = pvo::input::coverageSummary(
      pvo::load::importLoadSeries(pvo::testing::joinLines(lines), "s.csv", {}));
  const auto gaps = std::find(got.begin(), got.end(), "gaps: 22, 22 readings missing");
  ASSERT_NE(gaps, got.end());
  ASSERT_GE(got.end() - gaps, 23);
  EXPECT_EQ(gaps[1], "  gap at 2023-01-01 01:00 (line 3): 1 reading missing");
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(gaps[i].rfind("  gap at ", 0), 0u) << gaps[i];
  EXPECT_EQ(gaps[21], "  and 2 more");
  EXPECT_EQ(gaps[22], "duplicates: 0, 0 conflicting");
}

}  // namespace
