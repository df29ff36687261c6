/*
 * Tests the import of hourly typical-year weather files into a monthly record and an hourly year.
 * Small helpers read each test file a second, independent way: they split lines and comma fields,
 * move UTC hours into local standard time and average half-hours. The tests then compare the
 * monthly sums and means from those helpers with the importer's record. Other tests check that the
 * format is found from the content, that UTC stamps move to the right zone, that NSRDB half-hours
 * are averaged and that the dew point is derived correctly. A parameterized suite damages real
 * files line by line and expects a one-line FileError that names the path, the line and the cause.
 */
#include "core/weather/weather_year.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/errors.h"
#include "support/temp_dir.h"

namespace pvo::weather {
namespace {

// The file constants below are compared by value in simpleHours, so callers must pass exactly
// these strings to get the matching branch.
const std::string kDir = std::string(PVORVANO_TEST_DATA) + "/weather/";
const std::string kPvgisCsv = kDir + "pvgis_tmy_45.000_8.000_2005_2023.csv.gz";
const std::string kPvgisJson = kDir + "pvgis_tmy_45.000_8.000_2005_2023.json.gz";
const std::string kPvgisEpw = kDir + "pvgis_tmy_45.000_8.000_2005_2023.epw.gz";
const std::string kNsrdb = kDir + "nsrdb_psm3_2017_30min_401182.csv.gz";
const std::string kTmy3 = kDir + "tmy3_723170TYA.csv.gz";
const std::string kTmy2 = kDir + "tmy2_12839.tm2.gz";

// These are non-leap month lengths (8760 hours in all), used both to build each hour's month and
// to turn a monthly sum into a daily mean; month m is at index m - 1.
constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// A trailing carriage return is stripped so CRLF and LF files give the same fields; text ending in
// a newline yields no extra empty line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// Every comma splits, with no quoting, so n commas give n + 1 fields; an empty line gives one
// empty field.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : line) {
    if (c == ',') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// A year's hours as the test reads them on its own: the month (local standard time) of each
// hour, its global horizontal irradiation [Wh/m²] and dry-bulb temperature [°C].
struct SimpleHour {
  int month;
  double ghi;
  double dryBulb;
};

// The calendar month of each of a non-leap year's 8760 hours.
std::vector<int> monthOfHour() {
  std::vector<int> out;
  for (int m = 1; m <= 12; ++m)
    for (int h = 0; h < kDays[static_cast<std::size_t>(m - 1)] * 24; ++h) out.push_back(m);
  return out;
}

// Values of UTC hour i belong to local hour i + zone (a typical year wraps round).
std::vector<SimpleHour> utcToLocal(const std::vector<std::pair<double, double>>& utc, int zone) {
  const auto months = monthOfHour();
  std::vector<SimpleHour> out;
  const int n = static_cast<int>(utc.size());
  for (int j = 0; j < n; ++j) {
    // The double modulo keeps the index non-negative, since C++ % keeps the dividend's sign. With
    // zone 1 and n = 8760, local hour 0 takes utc[8759], the last UTC row, and local hour 1 takes
    // utc[0].
    const auto& v = utc[static_cast<std::size_t>(((j - zone) % n + n) % n)];
    // months has 8760 entries, so utc must hold no more than that many hours.
    out.push_back({months[static_cast<std::size_t>(j)], v.first, v.second});
  }
  return out;
}

// The branch is chosen by the exact path, and any path not matched earlier is read as TMY2.
std::vector<SimpleHour> simpleHours(const std::string& file) {
  const auto lines = linesOf(readPossiblyCompressedFile(file));
  std::vector<std::pair<double, double>> utc;
  std::vector<SimpleHour> out;
  if (file == kPvgisCsv) {
    for (const auto& l : lines)
      if (l.size() > 13 && l[8] == ':') {
        const auto f = fieldsOf(l);
        utc.emplace_back(std::stod(f[3]), std::stod(f[1]));  // G(h), T2m
      }
    // PVGIS stamps are UTC, and a shift of 1 puts them in UTC+1, the zone the importer reports for
    // this file.
    return utcToLocal(utc, 1);
  }
  if (file == kPvgisJson) {
    const auto doc = nlohmann::json::parse(readPossiblyCompressedFile(file));
    for (const auto& h : doc["outputs"]["tmy_hourly"])
      utc.emplace_back(h["G(h)"].get<double>(), h["T2m"].get<double>());
    return utcToLocal(utc, 1);
  }
  if (file == kPvgisEpw) {
    // EPW data starts after 8 header lines; field 13 is global horizontal radiation and field 6
    // dry bulb. These rows are also in UTC order, so they get the same shift.
    for (std::size_t i = 8; i < lines.size(); ++i) {
      const auto f = fieldsOf(lines[i]);
      utc.emplace_back(std::stod(f[13]), std::stod(f[6]));
    }
    return utcToLocal(utc, 1);
  }
  if (file == kNsrdb) {
    // Two half-hours an hour: each counts half an hour of irradiance and half the hour's mean
    // temperature.
    const auto months = monthOfHour();
    // out is pre-filled with zeros because both half-hours add into out[k / 2]; more than 17520
    // data rows would run past it.
    out.assign(8760, {0, 0, 0});
    for (std::size_t i = 3, k = 0; i < lines.size(); ++i, ++k) {
      const auto f = fieldsOf(lines[i]);
      SimpleHour& h = out[k / 2];
      h.month = std::stoi(f[1]);
      // Half an hour of irradiance in W/m² is Wh/m²: halves at 400 and 600 W/m² give 200 + 300 =
      // 500 Wh/m².
      h.ghi += 0.5 * std::stod(f[6]);
      h.dryBulb += 0.5 * std::stod(f[20]);
    }
    return out;
  }
  if (file == kTmy3) {
    // TMY3 has two header lines; the date field begins with the two-digit month, field 4 is global
    // horizontal and field 31 dry bulb.
    for (std::size_t i = 2; i < lines.size(); ++i) {
      const auto f = fieldsOf(lines[i]);
      out.push_back({std::stoi(f[0].substr(0, 2)), std::stod(f[4]), std::stod(f[31])});
    }
    return out;
  }
  // TMY2: columns 4-5 month, 18-21 global [Wh/m²], 68-71 dry bulb [0.1 °C].
  for (std::size_t i = 1; i < lines.size(); ++i)
    out.push_back({std::stoi(lines[i].substr(3, 2)), std::stod(lines[i].substr(17, 4)),
                   std::stod(lines[i].substr(67, 4)) / 10});
  return out;
}

// Each case holds the format, location name and latitude that the importer must report for one
// shipped file.
struct FileCase {
  std::string path;
  WeatherFormat format;
  std::string name;
  double latitude;
};

class EveryShippedFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(EveryShippedFile, ImportsWithTheMonthlyMeansOfItsHours) {
  const FileCase& c = GetParam();
  const std::string text = readPossiblyCompressedFile(c.path);
  EXPECT_EQ(detectWeatherFormat(text, c.path), c.format);
  const EpwImport imported = importWeatherFile(c.path);
  EXPECT_EQ(imported.names.name, c.name);
  EXPECT_EQ(imported.record.name(), c.name);
  EXPECT_NEAR(imported.record.Latitude.toDouble(), c.latitude, 1e-9);

  // Index 0 is unused, so the months 1 to 12 index these arrays directly.
  std::array<double, 13> ghi{}, dryBulb{};
  std::array<int, 13> hours{};
  for (const SimpleHour& h : simpleHours(c.path)) {
    ghi[static_cast<std::size_t>(h.month)] += h.ghi;
    dryBulb[static_cast<std::size_t>(h.month)] += h.dryBulb;
    ++hours[static_cast<std::size_t>(h.month)];
  }
  for (std::size_t m = 1; m <= 12; ++m) {
    SCOPED_TRACE("month " + std::to_string(m));
    // A wrong month mapping or time shift shows here first, for example January must hold 31 × 24
    // = 744 hours.
    ASSERT_EQ(hours[m], kDays[m - 1] * 24);
    // H9 is converted back to Wh/m² with the program's factor and must match the daily mean within
    // 0.1 %.
    const double dailyWh = ghi[m] / kDays[m - 1];
    EXPECT_NEAR(imported.record.H9[m].toDouble() * kWhPerM2PerBtuPerFt2, dailyWh, 1e-3 * dailyWh);
    const double meanC = dryBulb[m] / hours[m];
    // 0.1 % of the absolute temperature.
    EXPECT_NEAR((imported.record.T9[m].toDouble() - 32) / 1.8, meanC, 1e-3 * (meanC + 273.15));
    // The reflectance is not in the source columns read here, so only its range is checked.
    const double rho = imported.record.rho[m].toDouble();
    EXPECT_TRUE(rho > 0 && rho <= 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Weather, EveryShippedFile,
    ::testing::Values(FileCase{kPvgisCsv, WeatherFormat::PvgisCsv, "45.000 N 8.000 E (PVGIS)", 45},
                      FileCase{kPvgisJson, WeatherFormat::PvgisJson, "45.000 N 8.000 E (PVGIS)",
                               45},
                      FileCase{kPvgisEpw, WeatherFormat::PvgisEpw, "45.000 N 8.000 E (PVGIS)", 45},
                      FileCase{kNsrdb, WeatherFormat::Nsrdb, "40.530 N 108.540 W (NSRDB)", 40.53},
                      FileCase{kTmy3, WeatherFormat::Tmy3, "Greensboro Piedmont Triad NC", 36.1},
                      FileCase{kTmy2, WeatherFormat::Tmy2, "Miami FL", 25.8}),
    [](const auto& info) {
      // Parameter names become part of gtest test names, which accept only letters, digits and
      // underscores, so everything else is dropped.
      std::string n(formatName(info.param.format));
      std::string out;
      for (char ch : n)
        if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
      return out;
    });

// TMY3 and TMY2 give each hour's extraterrestrial horizontal radiation (ETR): the month's
// clearness, the record's radiation over the ETR's daily mean, is that of a sky on Earth.
TEST(WeatherYear, TmyRecordsAgreeWithTheirExtraterrestrialRadiation) {
  for (const std::string& file : {kTmy3, kTmy2}) {
    SCOPED_TRACE(file);
    const auto lines = linesOf(readPossiblyCompressedFile(file));
    std::array<double, 13> etr{};
    // TMY3 data starts at line index 2 with ETR in field 2; TMY2 data starts at index 1 with ETR
    // in the 1-based columns 10-13.
    for (std::size_t i = file == kTmy3 ? 2 : 1; i < lines.size(); ++i) {
      if (file == kTmy3) {
        const auto f = fieldsOf(lines[i]);
        etr[static_cast<std::size_t>(std::stoi(f[0].substr(0, 2)))] += std::stod(f[2]);
      } else {
        etr[static_cast<std::size_t>(std::stoi(lines[i].substr(3, 2)))] +=
            std::stod(lines[i].substr(9, 4));
      }
    }
    const EpwImport imported = importWeatherFile(file);
    for (std::size_t m = 1; m <= 12; ++m) {
      // Dividing the monthly ETR sum by the days gives a daily mean, and the record's daily
      // radiation over it must lie between 0.3 and 0.8.
      const double clearness = imported.record.H9[m].toDouble() * kWhPerM2PerBtuPerFt2 /
                               (etr[m] / kDays[m - 1]);
      EXPECT_GT(clearness, 0.3) << m;
      EXPECT_LT(clearness, 0.8) << m;
    }
  }
}

TEST(WeatherYear, PvgisCsvJsonAndEpwGiveOneRecord) {
  const EpwImport csv = importWeatherFile(kPvgisCsv);
  const EpwImport json = importWeatherFile(kPvgisJson);
  const EpwImport epw = importWeatherFile(kPvgisEpw);
  for (std::size_t m = 1; m <= 12; ++m) {
    SCOPED_TRACE("month " + std::to_string(m));
    // The CSV and the JSON hold the same numbers.
    EXPECT_EQ(csv.record.H9[m].toDouble(), json.record.H9[m].toDouble());
    EXPECT_EQ(csv.record.T9[m].toDouble(), json.record.T9[m].toDouble());
    EXPECT_EQ(csv.record.W9[m].toDouble(), json.record.W9[m].toDouble());
    // The EPW rounds irradiance and temperatures to 0.01 and gives its own dew point.
    EXPECT_NEAR(epw.record.H9[m].toDouble(), csv.record.H9[m].toDouble(),
                1e-4 * csv.record.H9[m].toDouble());
    EXPECT_NEAR(epw.record.T9[m].toDouble(), csv.record.T9[m].toDouble(), 0.01);
    EXPECT_NEAR(epw.record.T8[m].toDouble(), csv.record.T8[m].toDouble(), 0.5);
    EXPECT_NEAR(epw.record.W9[m].toDouble(), csv.record.W9[m].toDouble(),
                0.02 * csv.record.W9[m].toDouble());
  }
}

TEST(WeatherYear, UtcStampsMoveToTheLongitudesZone) {
  const WeatherYear csv = readWeatherYear(kPvgisCsv);
  ASSERT_EQ(csv.hours.size(), 8760u);
  EXPECT_EQ(csv.location.timeZoneH, 1);
  EXPECT_NE(csv.timeNote.find("UTC+1"), std::string::npos) << csv.timeNote;
  EXPECT_NE(csv.timeNote.find("longitude"), std::string::npos) << csv.timeNote;
  // Local hour 1 of 1 January (00:00-01:00 UTC+1) is the UTC hour 23:00-24:00 of 31 December,
  // the file's last row; local hour 2 its first row.
  const auto lines = linesOf(readPossiblyCompressedFile(kPvgisCsv));
  std::vector<std::string> rows;
  for (const auto& l : lines)
    if (l.size() > 13 && l[8] == ':') rows.push_back(l);
  // The shift is visible here: hours[0] is the last CSV row and hours[1] the first.
  EXPECT_EQ(csv.hours[0].dryBulbC, std::stod(fieldsOf(rows.back())[1]));
  EXPECT_EQ(csv.hours[1].dryBulbC, std::stod(fieldsOf(rows.front())[1]));
  EXPECT_EQ(csv.hours[0].month, 1);
  EXPECT_EQ(csv.hours[0].hour, 1);
  // The year of each hour comes from the header's per-month source years, not from a fixed year.
  EXPECT_EQ(csv.hours[0].year, 2018);  // January's source year

  const WeatherYear epw = readWeatherYear(kPvgisEpw);
  EXPECT_NE(epw.timeNote.find("zone of the LOCATION line"), std::string::npos);
  // After the EPW's own zone handling, its local hours line up with the CSV's hour for hour.
  EXPECT_EQ(epw.hours[1].ghiWh, csv.hours[1].ghiWh);
  EXPECT_EQ(epw.hours[4000].dniWh, csv.hours[4000].dniWh);

  const WeatherYear tmy3 = readWeatherYear(kTmy3);
  EXPECT_EQ(tmy3.timeNote, "local standard time");
}

TEST(WeatherYear, NsrdbHoursAreTheMeansOfTheirHalfHours) {
  const WeatherYear year = readWeatherYear(kNsrdb);
  ASSERT_EQ(year.hours.size(), 8760u);
  EXPECT_EQ(year.location.timeZoneH, -7);
  const auto lines = linesOf(readPossiblyCompressedFile(kNsrdb));
  for (std::size_t k = 0; k < 8760; ++k) {
    const auto a = fieldsOf(lines[3 + 2 * k]);
    const auto b = fieldsOf(lines[4 + 2 * k]);
    ASSERT_EQ(std::stoi(a[3]) + 1, year.hours[k].hour);
    ASSERT_DOUBLE_EQ(*year.hours[k].ghiWh, (std::stod(a[6]) + std::stod(b[6])) / 2);
    ASSERT_DOUBLE_EQ(*year.hours[k].dniWh, (std::stod(a[7]) + std::stod(b[7])) / 2);
    ASSERT_DOUBLE_EQ(*year.hours[k].dryBulbC, (std::stod(a[20]) + std::stod(b[20])) / 2);
    // Adding the halves and multiplying by 50 is their mean times 100, taking the file's pressure
    // as hundreds of pascals.
    ASSERT_DOUBLE_EQ(*year.hours[k].pressurePa, (std::stod(a[21]) + std::stod(b[21])) * 50);
  }
}

TEST(WeatherYear, TheFormatComesFromTheContentNotTheName) {
  pvo::testing::TempDir dir{"pvo-weather"};
  // TMY2 content written under an .epw name must still be detected as TMY2, so the extension must
  // not decide the format.
  const std::string misnamed = (dir.path() / "site.epw").string();
  std::ofstream(misnamed, std::ios::binary) << readPossiblyCompressedFile(kTmy2);
  EXPECT_EQ(readWeatherYear(misnamed).format, WeatherFormat::Tmy2);
  EXPECT_THROW(detectWeatherFormat("hello\nworld\n", "x.csv"), FileError);
}

TEST(WeatherYear, DewPointFromRelativeHumidity) {
  // At saturation the dew point is the air temperature; at 50 % and 20 °C it is 9.3 °C
  // (ASHRAE Handbook - Fundamentals 2009, chapter 1, table 3: p_ws(20 °C) = 2339.3 Pa,
  // p_ws(9.3 °C) = 1169 Pa).
  EXPECT_NEAR(*dewPointFromRelativeHumidity(20, 100), 20, 1e-9);
  EXPECT_NEAR(*dewPointFromRelativeHumidity(20, 50), 9.27, 0.02);
  // A relative humidity of 0 or above 100 % gives an empty result rather than a number.
  EXPECT_FALSE(dewPointFromRelativeHumidity(20, 0));
  EXPECT_FALSE(dewPointFromRelativeHumidity(20, 150));
}

// ---------------------------------------------------------------- damaged files

struct Damage {
  // The label becomes the test name; each case damages a real file's lines in memory and writes
  // them under the given extension.
  std::string label;
  std::string file;  // the real file the damage is done to
  std::string extension;
  std::function<std::string(std::vector<std::string>&)> damage;  // returns the cause's words
  std::string line;  // "line N" or "entry N" expected in the message
};

// A newline follows every line, including the last; since linesOf dropped carriage returns, the
// written file has LF endings.
std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The index must exist in the line, since it is written unchecked; all other fields are rejoined
// unchanged.
std::string replaceField(std::string line, std::size_t index, const std::string& value) {
  auto f = fieldsOf(line);
  f[index] = value;
  std::string out;
  for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "," : "") + f[i];
  return out;
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsRefusedWithOneLineNamingFileLineAndCause) {
  const Damage& d = GetParam();
  auto lines = linesOf(readPossiblyCompressedFile(d.file));
  const std::string cause = d.damage(lines);
  pvo::testing::TempDir dir{"pvo-weather"};
  const std::string path = (dir.path() / ("damaged" + d.extension)).string();
  std::ofstream(path, std::ios::binary) << join(lines);
  try {
    importWeatherFile(path);
    FAIL() << "accepted";
  } catch (const FileError& e) {
    const std::string msg = e.what();
    // rfind with position 0 is a prefix test: the message must begin with the path and ": ".
    EXPECT_EQ(msg.rfind(path + ": ", 0), 0u) << msg;
    EXPECT_NE(msg.find(d.line), std::string::npos) << msg;
    EXPECT_NE(msg.find(cause), std::string::npos) << msg;
    // A newline anywhere in the message would break the one-line rule.
    EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
  }
}

// Row 100 of each file sits on these lines (1-based).
constexpr std::size_t kPvgisRow100 = 18 + 100, kNsrdbRow100 = 3 + 100, kTmy3Row100 = 2 + 100,
                      kTmy2Row100 = 1 + 100;

INSTANTIATE_TEST_SUITE_P(
    Weather, DamagedFile,
    ::testing::Values(
        Damage{"PvgisTruncated", kPvgisCsv, ".csv",
               [](auto& l) {
                 l.resize(18 + 5000);
                 return std::string("the file ends after 5000 hours");
               },
               "line 5019"},
        Damage{"PvgisWrongColumns", kPvgisCsv, ".csv",
               [](auto& l) {
                 l[kPvgisRow100 - 1] += ",1.0";
                 return std::string("needs 10 fields");
               },
               "line 118"},
        Damage{"PvgisNaN", kPvgisCsv, ".csv",
               [](auto& l) {
                 l[kPvgisRow100 - 1] = replaceField(l[kPvgisRow100 - 1], 3, "nan");
                 return std::string("G(h) 'nan' is not a number");
               },
               "line 118"},
        Damage{"PvgisLyingHeader", kPvgisCsv, ".csv",
               [](auto& l) {
                 l[5] = "1,2019";  // January's source year
                 return std::string("header gives 2019 as the source year of month 1");
               },
               "line 19"},
        Damage{"PvgisNoTemperature", kPvgisCsv, ".csv",
               [](auto& l) {
                 l[17] = "time(UTC),Tx,RH,G(h),Gb(n),Gd(h),IR(h),WS10m,WD10m,SP";
                 return std::string("no column 'T2m'");
               },
               "line 18"},
        Damage{"JsonTruncated", kPvgisJson, ".json",
               [](auto& l) {
                 // The whole JSON document sits on one line, so halving it leaves it unterminated.
                 l[0].resize(l[0].size() / 2);
                 return std::string("not valid JSON");
               },
               "line 1"},
        Damage{"JsonNaN", kPvgisJson, ".json",
               [](auto& l) {
                 // The value after the T2m key following that stamp is replaced, up to the next
                 // comma, by a string, so only that entry's temperature is not a number.
                 const std::size_t at = l[0].find("\"T2m\": ", l[0].find("20180105:0300"));
                 l[0].replace(at, l[0].find(',', at) - at, "\"T2m\": \"x\"");
                 return std::string("'T2m' is not a number");
               },
               "entry 99"},
        Damage{"NsrdbTruncated", kNsrdb, ".csv",
               [](auto& l) {
                 l.resize(3 + 8000);
                 return std::string("the file ends after 4000 hours");
               },
               "line 8004"},
        Damage{"NsrdbMissingHalfHour", kNsrdb, ".csv",
               [](auto& l) {
                 l.erase(l.begin() + static_cast<long>(kNsrdbRow100));
                 return std::string("the hour has 1 rows");
               },
               "line 104"},
        Damage{"NsrdbGhiOnly", kNsrdb, ".csv",
               [](auto& l) {
                 l[2] = replaceField(l[2], 20, "Temp");
                 return std::string("no column 'Temperature'");
               },
               "line 3"},
        Damage{"NsrdbNaN", kNsrdb, ".csv",
               [](auto& l) {
                 l[kNsrdbRow100 - 1] = replaceField(l[kNsrdbRow100 - 1], 6, "NaN");
                 return std::string("GHI 'NaN' is not a number");
               },
               "line 103"},
        Damage{"NsrdbLyingHeader", kNsrdb, ".csv",
               [](auto& l) {
                 l[1] = replaceField(l[1], 5, "140.53");  // latitude
                 return std::string("latitude is not in -90..90");
               },
               "line 2"},
        Damage{"Tmy3Truncated", kTmy3, ".csv",
               [](auto& l) {
                 l.resize(2 + 100);
                 return std::string("the file ends after 100 hours");
               },
               "line 103"},
        Damage{"Tmy3WrongColumns", kTmy3, ".csv",
               [](auto& l) {
                 // Cutting at the last comma drops one field from row 100.
                 l[kTmy3Row100 - 1] = l[kTmy3Row100 - 1].substr(0, l[kTmy3Row100 - 1].rfind(','));
                 return std::string("needs 71 fields");
               },
               "line 102"},
        Damage{"Tmy3FlagsEverywhere", kTmy3, ".csv",
               [](auto& l) {
                 // The same value goes into the dry-bulb field of every row; with every month
                 // affected, January is reported first, and no line is expected.
                 for (std::size_t i = 2; i < l.size(); ++i) l[i] = replaceField(l[i], 31, "-9900");
                 return std::string("January holds no valid dry-bulb temperature");
               },
               ""},
        Damage{"Tmy3HoursOutOfOrder", kTmy3, ".csv",
               [](auto& l) {
                 std::swap(l[kTmy3Row100 - 1], l[kTmy3Row100]);
                 return std::string("expected month 1, day 5, hour ending 4");
               },
               "line 102"},
        Damage{"Tmy2Truncated", kTmy2, ".tm2",
               [](auto& l) {
                 // Row 100 is cut to 80 of its 142 fixed columns.
                 l[kTmy2Row100 - 1].resize(80);
                 return std::string("142 fixed columns, this one has 80");
               },
               "line 101"},
        Damage{"Tmy2NotANumber", kTmy2, ".tm2",
               [](auto& l) {
                 // Offset 67 is the 1-based column 68, the start of the dry-bulb field.
                 l[kTmy2Row100 - 1].replace(67, 4, "12.x");
                 return std::string("dry-bulb temperature (columns 68-71) '12.x' is not a number");
               },
               "line 101"},
        Damage{"Tmy2LyingHeader", kTmy2, ".tm2",
               [](auto& l) {
                 // Replacing the header character at 0-based offset 37 leaves its hemisphere
                 // letters outside N/S and E/W.
                 l[0].replace(37, 1, "Q");
                 return std::string("not N/S and E/W");
               },
               "line 1"}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace pvo::weather
