// The measured load reader: CSV quoting, the forms and time conventions of a series against a
// series whose table and spread are known in closed form, gaps and duplicates, refusals, and
// the shipped example against the table its generator states.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/load/csv_record.h"
#include "core/load/measured_load.h"
#include "core/load/series_fixture.h"
#include "core/model/errors.h"
#include "support/temp_dir.h"

namespace {

using pvo::load::importLoadSeries;
using pvo::load::ImportOptions;
using pvo::load::MeasuredLoad;
using pvo::testing::FixtureTime;
using pvo::testing::SeriesShape;

// ---- CSV records --------------------------------------------------------------------------

TEST(CsvRecord, SplitsByTheQuotingRules) {
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"", {""}},
      {"a,,", {"a", "", ""}},                         // a trailing separator: an empty field
      {"\"a,b\",c", {"a,b", "c"}},                    // a separator inside quotes is text
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},  // a doubled quote is one quote
      {"\"\",x", {"", "x"}},                          // an empty quoted field
      {"ab\"c,d", {"ab\"c", "d"}},                    // a quote inside an unquoted field
      {" \"a\" ,b", {" \"a\" ", "b"}},                // blanks before a quote: unquoted
      {"2023-01-01T00:00,\"1.5\"", {"2023-01-01T00:00", "1.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(pvo::load::splitCsvRecord(c.line), c.fields);
  }
}

TEST(CsvRecord, RefusesBrokenQuoting) {
  struct Case {
    const char* line;
    const char* cause;
  };
  const Case cases[] = {
      {"a,\"b", "quote of field 2 not closed"},
      {"\"a\"b,c", "text after the closing quote of field 1"},
      {"\"a\"\"", "quote of field 1 not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      pvo::load::splitCsvRecord(c.line);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.cause);
    }
  }
}

// ---- series in closed form ----------------------------------------------------------------

MeasuredLoad importShape(const SeriesShape& s, const char* lineEnd = "\n") {
  ImportOptions o;
  if (s.time == FixtureTime::Zone || s.utility) o.zone = "America/Denver";
  if (s.endStamps) o.stamps = pvo::load::StampMark::End;
  return importLoadSeries(pvo::testing::joinLines(pvo::testing::makeSeriesLines(s), lineEnd),
                          "series.csv", o);
}

void expectClosedForm(const MeasuredLoad& got, const SeriesShape& s) {
  for (int m = 1; m <= 12; ++m) {
    for (int h = 1; h <= 24; ++h) {
      // Bit for bit: every reading and every sum is a whole number of W.
      ASSERT_EQ(got.table[m][h], pvo::testing::fixtureBase(m, h)) << "month " << m << " hour " << h;
    }
    EXPECT_EQ(got.table[m][0], 0);
  }
  for (int h = 0; h <= 24; ++h) EXPECT_EQ(got.table[0][h], 0);
  EXPECT_NEAR(got.sigmaPercent, pvo::testing::fixtureSigma(s), 1e-9);
  EXPECT_EQ(got.coverage.intervalMinutes, s.intervalMinutes);
  EXPECT_EQ(got.coverage.gapCount, 0);
  EXPECT_EQ(got.coverage.duplicateCount, 0);
  EXPECT_EQ(got.coverage.years, s.years);
}

TEST(MeasuredLoad, ImportsEveryFormToTheClosedFormTableAndSpread) {
  struct Case {
    const char* name;
    SeriesShape shape;
  };
  const Case cases[] = {
      {"hourly kWh, clock time with offsets", {60, true, FixtureTime::Offsets}},
      {"15-minute kW, clock time with the zone (repeated and skipped hour)",
       {15, false, FixtureTime::Zone}},
      {"5-minute kWh, standard time, date and time columns",
       {5, true, FixtureTime::Standard, false, true}},
      {"30-minute kW, offsets, stamps at the end of the interval",
       {30, false, FixtureTime::Offsets, true}},
      {"hourly kWh, standard time, stamps at the end", {60, true, FixtureTime::Standard, true}},
      {"15-minute kWh, date and time columns with offsets",
       {15, true, FixtureTime::Offsets, false, true}},
      {"utility export, 15 minutes, inclusive end time",
       {15, true, FixtureTime::Zone, false, false, true, true}},
      {"utility export, hourly, end time = next start",
       {60, true, FixtureTime::Zone, false, false, true, false}},
      {"two years (2023 and leap 2024) pooled by month",
       {60, true, FixtureTime::Offsets, false, false, false, true, 2023, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeasuredLoad got = importShape(c.shape);
    expectClosedForm(got, c.shape);
    EXPECT_EQ(got.coverage.form, c.shape.utility ? pvo::load::SeriesForm::UtilityExport
                                                 : pvo::load::SeriesForm::Generic);
    EXPECT_EQ(got.coverage.units, c.shape.kWh || c.shape.utility ? pvo::load::ValueUnit::KWh
                                                                 : pvo::load::ValueUnit::KW);
    EXPECT_EQ(got.coverage.standardOffsetMinutes,
              c.shape.time == FixtureTime::Standard && !c.shape.utility ? 0 : -420);
    EXPECT_EQ(got.coverage.first, c.shape.firstYear == 2023 ? "2023-01-01 00:00" : "");
  }
}

// Clock time with the zone in years beyond the zone file's list of transitions (2037), where its
// closing rule gives daylight saving.
TEST(MeasuredLoad, ClockTimeWithTheZoneReadsEveryYearTo2100) {
  for (const int year : {2037, 2038, 2040, 2071, 2099}) {
    SCOPED_TRACE(year);
    SeriesShape s{60, true, FixtureTime::Zone};
    s.firstYear = year;
    const MeasuredLoad got = importShape(s);
    expectClosedForm(got, s);
    EXPECT_EQ(got.coverage.standardOffsetMinutes, -420);
  }
}

/// An hourly year of clock time by the European rule (+01:00 from 01:00 UTC on the last Sunday
/// of March to 01:00 UTC on the last Sunday of October, +00:00 otherwise), written without
/// offsets or, with `utc`, in UTC with "Z"; hour h of each UTC day reads fixtureBase(m, h) Wh.
std::string europeanClockYear(int year, bool utc) {
  using namespace std::chrono;
  const sys_days from{std::chrono::year{year} / January / 1};
  const sys_days on{std::chrono::year{year} / March / Sunday[last]};
  const sys_days off{std::chrono::year{year} / October / Sunday[last]};
  std::string text = "time,kWh\n";
  for (sys_time<hours> t = from; t < from + days{365}; t += hours{1}) {
    const bool summer = t >= on + hours{1} && t < off + hours{1};
    const auto clock = t + hours{utc || !summer ? 0 : 1};
    const auto day = floor<days>(clock);
    const year_month_day ymd{day};
    const hh_mm_ss<hours> hms{clock - day};
    const year_month_day utcDay{floor<days>(t)};
    const int h = static_cast<int>((t - floor<days>(t)).count()) + 1;
    char line[64];
    std::snprintf(line, sizeof line, "%04d-%02u-%02uT%02d:00%s,%g\n", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  utc ? "Z" : "",
                  pvo::testing::fixtureBase(int(unsigned(utcDay.month())), h) / 1000);
    text += line;
  }
  return text;
}

// Ireland's winter time is marked as daylight saving in the tz database: the standard offset is
// still the one closest to solar time, +00:00, the same as London's.
TEST(MeasuredLoad, DublinAndLondonGiveTheSameTable) {
  ImportOptions utcRead;
  const MeasuredLoad reference = importLoadSeries(europeanClockYear(2023, true), "s.csv", utcRead);
  EXPECT_EQ(reference.table[7][13], pvo::testing::fixtureBase(7, 13));
  for (const char* zone : {"Europe/London", "Europe/Dublin"}) {
    for (const int year : {2023, 2045}) {
      SCOPED_TRACE(std::string(zone) + " " + std::to_string(year));
      ImportOptions o;
      o.zone = zone;
      const MeasuredLoad got = importLoadSeries(europeanClockYear(year, false), "s.csv", o);
      EXPECT_EQ(got.coverage.standardOffsetMinutes, 0);
      EXPECT_EQ(got.table, reference.table);
      EXPECT_EQ(got.coverage.gapCount, 0);
      EXPECT_EQ(got.coverage.duplicateCount, 0);
    }
  }
}

TEST(MeasuredLoad, ReadsCrLfLinesAndAByteOrderMark) {
  const SeriesShape s{60, true, FixtureTime::Offsets};
  const std::string text =
      "\xEF\xBB\xBF" + pvo::testing::joinLines(pvo::testing::makeSeriesLines(s), "\r\n");
  expectClosedForm(importLoadSeries(text, "series.csv", {}), s);
}

TEST(MeasuredLoad, UnitOptionReadsAHeadingWithoutUnit) {
  SeriesShape s{60, false, FixtureTime::Standard};
  auto lines = pvo::testing::makeSeriesLines(s);
  lines[0] = "time,demand";
  ImportOptions o;
  o.units = pvo::load::ValueUnit::KW;
  expectClosedForm(importLoadSeries(pvo::testing::joinLines(lines), "s.csv", o), s);
}

/// An hourly 2023 series in standard time whose every reading is the text `value`.
std::string constantSeries(const std::string& heading, const std::string& value) {
  auto lines = pvo::testing::makeSeriesLines({60, true, FixtureTime::Standard});
  lines[0] = heading;
  for (std::size_t i = 1; i < lines.size(); ++i) lines[i] = lines[i].substr(0, 16) + "," + value;
  return pvo::testing::joinLines(lines);
}

TEST(MeasuredLoad, ReadingsAreScaledToWattsInDecimalBeforeRounding) {
  // 0.0041 kWh read as a double and multiplied by 1000 gives 4.1000000000000005 Wh; scaled in
  // the decimal text it is the double nearest 4.1.
  struct Case {
    const char* text;
    double watts;
  };
  const Case cases[] = {
      {"0.0041", 4.1},    {"4.1e-3", 4.1}, {"+.0041", 4.1}, {"\" 0.0041 \"", 4.1},
      {"0.0041000", 4.1}, {"41E-4", 4.1},  {"2", 2000},     {"1e-400", 0},
  };
  for (const char* heading : {"t,kWh", "t,kW"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(heading) + " " + c.text);
      if (c.watts == 0) {
        EXPECT_THROW(importLoadSeries(constantSeries(heading, c.text), "s.csv", {}),
                     pvo::FileError);  // all zero: no consumption
        continue;
      }
      const MeasuredLoad got = importLoadSeries(constantSeries(heading, c.text), "s.csv", {});
      EXPECT_EQ(got.table[7][13], c.watts);
      EXPECT_EQ(got.sigmaPercent, 0);
    }
  }
  const std::string huge(400, '9');  // no exponent, beyond a double all the same
  for (const char* text :
       {"nan", "inf", "0x1p3", "1e", "--1", "1e99999", huge.c_str(), "\"1,5\"", "1 2"}) {
    SCOPED_TRACE(text);
    try {
      importLoadSeries(constantSeries("t,kWh", text), "s.csv", {});
      ADD_FAILURE() << "accepted";
    } catch (const pvo::FileError& e) {
      EXPECT_NE(std::string(e.what()).find("s.csv: line 2: "), std::string::npos) << e.what();
    }
  }
}

// A reading beyond what a meter reports is refused naming it, whatever the others are: no sum or
// square of readings can then leave the doubles' range (one reading of 1e300 kWh made the spread
// NaN; a constant 1e305 was refused as "all zero").
TEST(MeasuredLoad, ReadingsAreBoundedByWhatAMeterReports) {
  for (const char* heading : {"t,kWh", "t,kW"}) {
    SCOPED_TRACE(heading);
    const MeasuredLoad top = importLoadSeries(constantSeries(heading, "1000000"), "s.csv", {});
    EXPECT_EQ(top.table[3][5], 1e9);
    EXPECT_EQ(top.sigmaPercent, 0);
    for (const char* text : {"1000000.001", "1e300", "1e305", "1e99999", "1.5e6"}) {
      SCOPED_TRACE(text);
      for (const bool everyLine : {true, false}) {
        std::string series = constantSeries(heading, everyLine ? text : "0.5");
        if (!everyLine) {  // one reading in March
          const std::string stamp = "2023-03-10T05:00,0.5";
          series.replace(series.find(stamp), stamp.size(), "2023-03-10T05:00," + std::string(text));
        }
        try {
          importLoadSeries(series, "s.csv", {});
          ADD_FAILURE() << "accepted";
        } catch (const pvo::FileError& e) {
          const std::string line = everyLine ? "line 2" : "line 1639";
          EXPECT_EQ(std::string(e.what()), "s.csv: " + line + ": reading \"" + text +
                                               "\" is more than a meter reports (at most "
                                               "1000000 kW or kWh)");
        }
      }
    }
  }
}

// Pins a cut message: a reading holding a NUL byte was quoted as it stood, and the message
// (a C string once thrown) ended at the NUL, hiding the rest of the text and the closing quote.
TEST(MeasuredLoad, AReadingHoldingANulIsQuotedWhole) {
  std::string series = constantSeries("t,kWh", "0.5");
  const std::string stamp = "2023-03-10T05:00,0.5";
  series.replace(series.find(stamp), stamp.size(),
                 "2023-03-10T05:00,\"ab" + std::string(1, '\0') + "cd\"");
  try {
    importLoadSeries(series, "s.csv", {});
    ADD_FAILURE() << "accepted";
  } catch (const pvo::FileError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"ab\\x00cd\""), std::string::npos) << what;
  }
}

// A utility export with any number of account lines before its heading.
TEST(MeasuredLoad, UtilityExportWithManyAccountLines) {
  SeriesShape s{60, true, FixtureTime::Zone, false, false, true, false};
  std::vector<std::string> lines = pvo::testing::makeSeriesLines(s);
  std::vector<std::string> account;
  for (int i = 0; i < 150; ++i) account.push_back("Account line " + std::to_string(i) + ",x");
  lines.insert(lines.begin(), account.begin(), account.end());
  ImportOptions o;
  o.zone = "America/Denver";
  const MeasuredLoad got = importLoadSeries(pvo::testing::joinLines(lines), "s.csv", o);
  EXPECT_EQ(got.coverage.form, pvo::load::SeriesForm::UtilityExport);
  expectClosedForm(got, s);
}

// ---- gaps and duplicates ------------------------------------------------------------------

/// Line number (1-based, heading = 1) of hour `hour` (0..23) of day `dayOfYear` (1..365) of the
/// hourly 2023 series in standard time.
std::size_t lineOf(int dayOfYear, int hour) {
  return static_cast<std::size_t>((dayOfYear - 1) * 24 + hour + 2);
}

TEST(MeasuredLoad, ReportsGapsAndDuplicatesAndLeavesTheirDaysOut) {
  struct Case {
    const char* name;
    void (*edit)(std::vector<std::string>&);
    long gaps, missing, duplicates, conflicting;
    int month, daysLeftOut;  // in `month`
    long firstLine;          // line of the first event reported
    const char* where;       // its local standard time
  };
  // 10 May 2023 is day 130, 31 March day 90.
  const Case cases[] = {
      {"one reading missing", [](auto& l) { l.erase(l.begin() + lineOf(130, 13) - 1); }, 1, 1, 0, 0,
       5, 1, static_cast<long>(lineOf(130, 14)) - 1, "2023-05-10 13:00"},
      {"three readings missing across midnight",
       [](auto& l) { l.erase(l.begin() + lineOf(90, 23) - 1, l.begin() + lineOf(91, 2) - 1); }, 1,
       3, 0, 0, 3, 1, static_cast<long>(lineOf(90, 23)), "2023-03-31 23:00"},
      {"an empty value",
       [](auto& l) { l[lineOf(130, 13) - 1] = l[lineOf(130, 13) - 1].substr(0, 17); }, 1, 1, 0, 0,
       5, 1, static_cast<long>(lineOf(130, 13)), "2023-05-10 13:00"},
      {"a repeated row, same value",
       [](auto& l) { l.insert(l.begin() + lineOf(130, 13), l[lineOf(130, 13) - 1]); }, 0, 0, 1, 0,
       5, 0, static_cast<long>(lineOf(130, 13)) + 1, "2023-05-10 13:00"},
      {"a repeated stamp, other value",
       [](auto& l) {
         l.insert(l.begin() + lineOf(130, 13), l[lineOf(130, 13) - 1].substr(0, 16) + ",9.999");
       },
       0, 0, 1, 1, 5, 1, static_cast<long>(lineOf(130, 13)) + 1, "2023-05-10 13:00"},
  };
  const SeriesShape s{60, true, FixtureTime::Standard};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto lines = pvo::testing::makeSeriesLines(s);
    c.edit(lines);
    const MeasuredLoad got = importLoadSeries(pvo::testing::joinLines(lines), "s.csv", {});
    const auto& cov = got.coverage;
    EXPECT_EQ(cov.gapCount, c.gaps);
    EXPECT_EQ(cov.missingIntervals, c.missing);
    EXPECT_EQ(cov.duplicateCount, c.duplicates);
    EXPECT_EQ(cov.conflictingDuplicates, c.conflicting);
    const int daysIn = 31;  // May and March
    EXPECT_EQ(cov.daysLeftOut[static_cast<std::size_t>(c.month)], c.daysLeftOut);
    EXPECT_EQ(cov.daysUsed[static_cast<std::size_t>(c.month)], daysIn - c.daysLeftOut);
    const auto& events = c.gaps ? cov.gaps : cov.duplicates;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].line, c.firstLine);
    EXPECT_EQ(events[0].where, c.where);
    // Never filled with zeros: each hour's mean is a mean of the days read, so with a day left
    // out it is still within the day-to-day range, never pulled towards 0.
    for (int h = 1; h <= 24; ++h) {
      const double b = pvo::testing::fixtureBase(c.month, h);
      EXPECT_GE(got.table[static_cast<std::size_t>(c.month)][h],
                b * (1 - pvo::testing::fixtureSpread(h)));
    }
  }
}

TEST(MeasuredLoad, HourlyClockTimeReadWithoutItsZoneIsNoted) {
  // Written in clock time without offsets, read as standard time: the spring change leaves
  // 02:00 out, the autumn change repeats 01:00 with another reading.
  const SeriesShape s{60, true, FixtureTime::Zone};
  const MeasuredLoad got =
      importLoadSeries(pvo::testing::joinLines(pvo::testing::makeSeriesLines(s)), "s.csv", {});
  EXPECT_EQ(got.coverage.gapCount, 1);
  EXPECT_EQ(got.coverage.conflictingDuplicates, 1);
  ASSERT_EQ(got.coverage.notes.size(), 1u);
  EXPECT_EQ(got.coverage.notes[0].rfind("an hour is missing at 2023-03-12 02:00 and one repeated "
                                        "at 2023-11-05 01:00: are the stamps clock time",
                                        0),
            0u);
  // The same series with its zone: nothing to note.
  EXPECT_TRUE(importShape(s).coverage.notes.empty());
}

// ---- refusals -----------------------------------------------------------------------------

TEST(MeasuredLoad, RefusalsNameTheFileTheLineAndTheCause) {
  struct Case {
    const char* name;
    void (*edit)(std::vector<std::string>&);
    FixtureTime time;
    const char* message;  // the whole message must contain this
  };
  const Case cases[] = {
      {"not a number", [](auto& l) { l[4] = "2023-01-01T03:00,abc"; }, FixtureTime::Standard,
       "s.csv: line 5: not a number: \"abc\""},
      {"negative reading", [](auto& l) { l[4] = "2023-01-01T03:00,-0.2"; }, FixtureTime::Standard,
       "s.csv: line 5: negative reading \"-0.2\""},
      {"time going backwards", [](auto& l) { std::swap(l[4], l[5]); }, FixtureTime::Standard,
       "s.csv: line 6: time goes back from 2023-01-01 04:00 (line 5) to 2023-01-01 03:00"},
      {"a stamp off the grid", [](auto& l) { l[4] = "2023-01-01T03:05,0.300"; },
       FixtureTime::Standard, "s.csv: line 5: the interval starting 2023-01-01 03:05"},
      {"an interval not read",
       [](auto& l) {
         for (std::size_t i = 1; i < l.size(); ++i) {
           const int minute = static_cast<int>((i - 1) * 10);
           char stamp[40];
           std::snprintf(stamp, sizeof stamp, "2023-01-%02dT%02d:%02d,0.1", 1 + minute / 1440,
                         minute % 1440 / 60, minute % 60);
           l[i] = stamp;
           if (i > 2000) {
             l.resize(i + 1);
             break;
           }
         }
       },
       FixtureTime::Standard, "s.csv: line 3: the readings are 10 minutes apart"},
      {"a month short of days",
       [](auto& l) { l.erase(l.begin() + static_cast<long>(lineOf(335, 0)) - 1, l.end()); },
       FixtureTime::Standard, "s.csv: fewer than 28 complete days in a month (days used: Dec 0)"},
      {"no unit", [](auto& l) { l[0] = "time,reading"; }, FixtureTime::Standard,
       "s.csv: line 1: the heading of the value column \"reading\" names neither kW nor kWh"},
      {"a quote left open", [](auto& l) { l[6] = "2023-01-01T05:00,\"0.3"; }, FixtureTime::Standard,
       "s.csv: line 7: quote of field 2 not closed"},
      {"offsets mixed with plain stamps", [](auto& l) { l[3].insert(16, "Z"); },
       FixtureTime::Standard, "s.csv: line 4: time stamp with an offset among stamps without"},
      {"no such date", [](auto& l) { l[3] = "2023-02-30T02:00,0.3"; }, FixtureTime::Standard,
       "s.csv: line 4: no such date: \"2023-02-30T02:00\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeriesShape s{60, true, c.time};
    auto lines = pvo::testing::makeSeriesLines(s);
    c.edit(lines);
    try {
      importLoadSeries(pvo::testing::joinLines(lines), "s.csv", {});
      ADD_FAILURE() << "accepted";
    } catch (const pvo::FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
      EXPECT_EQ(e.path(), "s.csv");
    }
  }
}

TEST(MeasuredLoad, RefusalsThatDependOnTheOptions) {
  struct Case {
    const char* name;
    SeriesShape shape;
    ImportOptions options;
    const char* message;
  };
  ImportOptions zone;
  zone.zone = "America/Denver";
  ImportOptions unknownZone;
  unknownZone.zone = "Mars/Olympus_Mons";
  ImportOptions kW;
  kW.units = pvo::load::ValueUnit::KW;
  const Case cases[] = {
      {"standard-time stamps read with a zone that skips an hour",
       {60, true, FixtureTime::Standard},
       zone,
       "s.csv: line 1684: 2023-03-12 02:00 does not exist in America/Denver"},
      {"clock time read without its zone",
       {15, true, FixtureTime::Zone},
       {},
       "s.csv: line 29574: time goes back from 2023-11-05 01:45 (line 29573) to 2023-11-05 "
       "01:00 (local standard time); clock time with daylight saving? then give the time zone"},
      {"an unknown zone",
       {60, true, FixtureTime::Standard},
       unknownZone,
       "s.csv: unknown time zone \"Mars/Olympus_Mons\""},
      {"the option contradicts the heading",
       {60, true, FixtureTime::Standard},
       kW,
       "s.csv: line 1: the heading of the value column \"usage, kWh\" says kWh, the option kW"},
      {"kW asked of the utility export form",
       {60, true, FixtureTime::Zone, false, false, true},
       kW,
       "s.csv: line 6: the usage column says kWh, the option kW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      importLoadSeries(pvo::testing::joinLines(pvo::testing::makeSeriesLines(c.shape)), "s.csv",
                       c.options);
      ADD_FAILURE() << "accepted";
    } catch (const pvo::FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// ---- what is read ------------------------------------------------------------------------

// Only a regular file is read, and only up to the stated bound: a device or a pipe is refused
// before it is opened (a pipe without a writer would block the open, /dev/zero never ends).
TEST(MeasuredLoad, RefusesWhatIsNotARegularFileOrTooLarge) {
  const pvo::testing::TempDir tmp("series-files");
  const std::string fifo = (tmp.path() / "pipe.csv").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = (tmp.path() / "large.csv").string();
  std::ofstream(large).close();
  std::filesystem::resize_file(large, pvo::load::kMaxSeriesBytes + 1);  // sparse: no disk used
  struct Case {
    std::string path, message;
  };
  const Case cases[] = {
      {"/dev/zero", "Cannot open /dev/zero: not a regular file (a device, a pipe or a socket)"},
      {fifo, "Cannot open " + fifo + ": not a regular file (a device, a pipe or a socket)"},
      {tmp.path().string(),
       "Cannot open " + tmp.path().string() + ": it is a directory, not a file"},
      {large, "Cannot open " + large +
                  ": larger than 64 MB, the most a series is read from (about ten years of "
                  "5-minute readings)"},
      {(tmp.path() / "none.csv").string(),
       "Cannot open " + (tmp.path() / "none.csv").string() + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      pvo::load::importLoadSeriesFile(c.path, {});
      ADD_FAILURE() << "accepted";
    } catch (const pvo::FileError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.path(), c.path);
    }
  }
}

// The reading reports its progress, from 0 to 100 %, and stops when asked to.
TEST(MeasuredLoad, ReadingReportsProgressAndStopsWhenCancelled) {
  const std::string example = std::string(PVORVANO_SOURCE_DIR) + "/data/example-household-load.csv";
  std::vector<int> reported;
  std::atomic<bool> cancel{false};
  pvo::load::ReadProgress progress;
  progress.report = [&](int percent) { reported.push_back(percent); };
  progress.cancel = &cancel;
  const MeasuredLoad got = pvo::load::importLoadSeriesFile(example, {}, &progress);
  EXPECT_EQ(got.table, pvo::load::importLoadSeriesFile(example, {}).table);
  ASSERT_GE(reported.size(), 3u);
  EXPECT_EQ(reported.front(), 0);
  EXPECT_EQ(reported.back(), 100);
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));

  // Cancelled at some report: the reading ends soon after with ReadCancelled.
  for (const int at : {0, 20, 60, 75}) {
    SCOPED_TRACE(at);
    cancel = false;
    progress.report = [&](int percent) {
      if (percent >= at) cancel = true;
    };
    EXPECT_THROW(pvo::load::importLoadSeriesFile(example, {}, &progress), pvo::load::ReadCancelled);
  }
}

// ---- the shipped example ------------------------------------------------------------------

TEST(MeasuredLoad, ShippedExampleImportsToTheTableItsGeneratorStates) {
  const std::string dir = std::string(PVORVANO_SOURCE_DIR) + "/data/";
  const MeasuredLoad got = pvo::load::importLoadSeriesFile(dir + "example-household-load.csv", {});
  std::ifstream expected(dir + "example-household-load.expected.tsv");
  ASSERT_TRUE(expected);
  std::string line;
  std::getline(expected, line);  // heading
  for (int m = 1; m <= 12; ++m) {
    ASSERT_TRUE(std::getline(expected, line));
    std::istringstream row(line);
    int month = 0;
    row >> month;
    ASSERT_EQ(month, m);
    for (int h = 1; h <= 24; ++h) {
      double b = 0;
      row >> b;
      EXPECT_EQ(got.table[m][h], b) << "month " << m << " hour " << h;
    }
  }
  ASSERT_TRUE(std::getline(expected, line));
  ASSERT_EQ(line.rfind("sigma\t", 0), 0u);
  EXPECT_NEAR(got.sigmaPercent, std::stod(line.substr(6)), 1e-9);
  EXPECT_EQ(got.coverage.rows, 8760);
  EXPECT_EQ(got.coverage.standardOffsetMinutes, -420);
  EXPECT_EQ(got.coverage.first, "2023-01-01 00:00");
  EXPECT_EQ(got.coverage.last, "2023-12-31 23:00");
}

}  // namespace
