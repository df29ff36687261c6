#include "core/weather/epw_import.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/errors.h"
#include "core/weather/synthetic_epw.h"
#include "support/temp_dir.h"

namespace pvo::weather {
namespace {

namespace fs = std::filesystem;
using namespace pvo::testing;

// The year whose monthly means are worked out by hand below.
Hour knownYear(int m, int d, int h) {
  Hour v;
  v.dryBulbC = 2 * m - 5;
  if (m == 3 && h == 12) v.dryBulbC = 99.9;  // missing every day at noon in March
  v.dewPointC = (h % 2 == 1) ? -10 : 10;     // over ice and over water in turn
  if (m == 7) {
    v.dewPointC = 15;
    v.pressurePa = 999999;  // missing: the standard atmosphere at 1000 m stands in
  }
  v.globalWh = (h >= 10 && h <= 15) ? 100.0 * m : 0.0;
  if (m == 4 && h == 10 && d <= 15) v.globalWh = 9999;  // missing on half of April's days
  if (m == 1) v.albedo = 0.5;
  if (m == 2) v.albedo = 0.0;  // a zero albedo is no measurement
  if (m == 3) v.albedo = (h % 2 == 1) ? 0.3 : 0.5;
  return v;
}

// Saturation pressures from the ASHRAE Handbook - Fundamentals 2009 table 3 [Pa] and the
// standard atmosphere at 1000 m from its table 1.
constexpr double kPwsMinus10 = 259.90, kPws10 = 1228.2, kPws15 = 1705.8, kP1000m = 89875;
double w(double pw, double p) {
  return 0.621945 * pw / (p - pw);
}

TEST(EpwImport, MonthlyMeansOfAKnownYear) {
  const EpwImport result = parseEpw(joinLines(epwLines(knownYear)), "known.epw");
  const auto& rec = result.record;
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE("month " + std::to_string(m));
    const auto i = static_cast<std::size_t>(m);
    // Six hours of 100 m Wh/m² a day; April's missing hour is taken from its other days.
    EXPECT_NEAR(rec.H9[i].toDouble(), 600.0 * m / 3.15459075, 1e-6);
    // °F = °C x 1.8 + 32; March's missing noon values are left out, not averaged in.
    EXPECT_NEAR(rec.T9[i].toDouble(), (2 * m - 5) * 1.8 + 32, 1e-9);
    if (m == 7) {
      EXPECT_NEAR(rec.T8[i].toDouble(), 59.0, 1e-9);
      EXPECT_NEAR(rec.W9[i].toDouble(), w(kPws15, kP1000m), 4e-6);
    } else {
      // Mean of -10 and 10 °C is 0 °C; the humidity ratio is the mean of the hourly ratios.
      EXPECT_NEAR(rec.T8[i].toDouble(), 32.0, 1e-9);
      EXPECT_NEAR(rec.W9[i].toDouble(), (w(kPwsMinus10, 101325) + w(kPws10, 101325)) / 2, 2e-6);
    }
    const double rho = m == 1 ? 0.5 : m == 3 ? 0.4 : 0.2;
    EXPECT_NEAR(rec.rho[i].toDouble(), rho, 1e-9);
    EXPECT_EQ(rec.H9[0].toDouble(), 0.0);
  }
  EXPECT_NEAR(rec.Latitude.toDouble(), 39.74, 1e-9);
  EXPECT_NEAR(rec.DesignH.toDouble(), -5.2 * 1.8 + 32, 1e-9);  // heating 99.6 % dry bulb
  EXPECT_NEAR(rec.DesignC.toDouble(), 95.0, 1e-9);             // cooling 0.4 % dry bulb
  EXPECT_EQ(rec.DesignW.toDouble(), 0.0);
  EXPECT_EQ(rec.BaseTemp.toDouble(), 65.0);
  EXPECT_EQ(rec.name(), "Testville CO");
  EXPECT_EQ(result.location.wmo, "999001");
}

TEST(EpwImport, LeapYearAndPlainLineEnds) {
  // February 29 is 29 °C warmer than the other February days (-1 °C): the mean over 29 days
  // is 0 °C exactly, which it is only if the 29th day is counted.
  const auto fn = [](int m, int d, int h) {
    Hour v = knownYear(m, d, h);
    if (m == 2 && d == 29) v.dryBulbC = 28;
    return v;
  };
  const auto rec =
      parseEpw(joinLines(epwLines(fn, true, kLocation, "DESIGN CONDITIONS,0"), "\n"), "leap.epw")
          .record;
  EXPECT_NEAR(rec.T9[2].toDouble(), 32.0, 1e-9);
  EXPECT_NEAR(rec.T9[3].toDouble(), 1 * 1.8 + 32, 1e-9);
  EXPECT_EQ(rec.DesignH.toDouble(), 0.0);  // no design conditions given
  EXPECT_EQ(rec.DesignC.toDouble(), 0.0);
}

TEST(EpwImport, RefusesFilesThatAreNotAFullYear) {
  const std::vector<std::string> good = epwLines(knownYear);
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> damage;
    const char* expected;  // part of the message after the file name
  };
  const Case cases[] = {
      {"truncated", [](auto& l) { l.resize(l.size() - 100); },
       "line 8669: the file ends after 8660 hourly lines"},
      {"letters as temperature", [](auto& l) { setField(l[999], 6, "abc"); },
       "line 1000: dry-bulb temperature (field 7) 'abc' is not a number"},
      {"not a finite number", [](auto& l) { setField(l[2999], 9, "nan"); },
       "line 3000: station pressure (field 10) 'nan' is not a number"},
      {"trailing text after radiation", [](auto& l) { setField(l[1999], 13, "0 Wh"); },
       "line 2000: global horizontal radiation (field 14) '0 Wh' is not a number"},
      // Quoted fields are one line of UTF-8: a terminal sequence and a single-byte "°" went
      // into the message as they were.
      {"control bytes in a field", [](auto& l) { setField(l[999], 6, "\x1B[2J\r15\xB0"); },
       "line 1000: dry-bulb temperature (field 7) '\\x1B[2J\\x0D15\xC2\xB0' is not a number"},
      {"UTF-8 text in a field",
       [](auto& l) {
         setField(l[999], 6,
                  "15 \xC2\xB0"
                  "C\x7F");
       },
       "line 1000: dry-bulb temperature (field 7) '15 \xC2\xB0"
       "C\\x7F' is not a number"},
      {"month out of order", [](auto& l) { setField(l[8], 1, "13"); },
       "line 9: expected month 1, day 1, hour 1 of a full year, found month 13, day 1, hour 1"},
      {"too few fields", [](auto& l) { l[499] = "1999,1,21,20,0,x,1,2"; },
       "line 500: an hourly line needs at least 33"},
      {"hour repeated", [](auto& l) { l[2999] = l[2998]; },
       "line 3000: expected month 5, day 5, hour 16 of a full year, found month 5, day 5, hour 15"},
      {"one hour too many", [](auto& l) { l.push_back(l.back()); },
       "line 8769: more hourly lines than one year holds (8760)"},
      {"header line missing", [](auto& l) { l.erase(l.begin() + 3); },
       "line 8: expected the DATA PERIODS"},
      {"not an EPW file", [](auto& l) { l[0] = "Date,Time,GHI"; },
       "line 1: not an EPW weather file"},
      {"only a header", [](auto& l) { l.resize(8); },
       "line 9: the file ends before the hourly data"},
      {"empty line inside", [](auto& l) { l[4000] = ""; }, "line 4001: an hourly line needs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto lines = good;
    c.damage(lines);
    try {
      parseEpw(joinLines(lines), "site.epw");
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      EXPECT_EQ(e.path(), "site.epw");
      EXPECT_NE(std::string(e.what()).find(std::string("site.epw: ") + c.expected),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(EpwImport, RefusesAMonthWithoutData) {
  const auto fn = [](int m, int d, int h) {
    Hour v = knownYear(m, d, h);
    if (m == 6) v.dryBulbC = 99.9;
    return v;
  };
  try {
    parseEpw(joinLines(epwLines(fn)), "june.epw");
    ADD_FAILURE() << "accepted";
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "june.epw: June holds no valid dry-bulb temperature value");
  }
}

// ------------------------------------------------------------------ files on disk

class EpwFileTest : public ::testing::Test {
 protected:
  static void writeGzip(const fs::path& path, const std::string& text) {
    gzFile f = gzopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(gzwrite(f, text.data(), static_cast<unsigned>(text.size())),
              static_cast<int>(text.size()));
    gzclose(f);
  }

  TempDir tmp_{"pvo-epw"};
  const fs::path& dir_ = tmp_.path();
};

TEST_F(EpwFileTest, ReadsPlainAndGzipFilesAlike) {
  const std::string text = joinLines(epwLines(knownYear));
  const fs::path plain = dir_ / "a.epw";
  std::ofstream(plain, std::ios::binary) << text;
  // Compressed under a name that does not say so: the signature decides.
  const fs::path packed = dir_ / "b.epw";
  writeGzip(packed, text);

  const auto fromPlain = importEpw(plain.string());
  const auto fromPacked = importEpw(packed.string());
  EXPECT_EQ(fromPlain.record, fromPacked.record);
  EXPECT_NEAR(fromPacked.record.H9[5].toDouble(), 3000 / 3.15459075, 1e-6);
}

TEST_F(EpwFileTest, DamagedOrMissingFilesAreRefused) {
  const fs::path packed = dir_ / "c.epw.gz";
  writeGzip(packed, joinLines(epwLines(knownYear)));
  const auto size = fs::file_size(packed);
  fs::resize_file(packed, size / 2);
  try {
    importEpw(packed.string());
    ADD_FAILURE() << "accepted";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot decompress " + packed.string() +
                                         ": the compressed data ends too early"),
              std::string::npos)
        << e.what();
  }
  try {
    importEpw((dir_ / "none.epw").string());
    ADD_FAILURE() << "accepted";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("none.epw: No such file"), std::string::npos) << e.what();
  }
}

// ------------------------------------------------------------------ names

TEST(EpwSiteNames, ShortAndQualifiedNames) {
  struct Case {
    const char* city;
    const char* state;
    const char* country;
    const char* wmo;
    const char* fileName;
    const char* name;
    const char* qualified;
  };
  const Case cases[] = {
      // The published file name marks where the city ends.
      {"Phoenix Sky Harbor Intl Ap", "AZ", "USA", "722780",
       "/x/USA_AZ_Phoenix-Sky.Harbor.Intl.AP.722780_TMY3.epw.gz", "Phoenix AZ",
       "Phoenix Sky Harbor AZ"},
      // Without it the LOCATION field is all there is; airport words still go.
      {"Phoenix Sky Harbor Intl Ap", "AZ", "USA", "722780", "site.epw", "Phoenix Sky Harbor AZ",
       "Phoenix Sky Harbor AZ"},
      // A file name that does not agree with the LOCATION line is not trusted.
      {"Tucson International Ap", "AZ", "USA", "722740",
       "USA_AZ_Phoenix-Sky.Harbor.Intl.AP.722780_TMY3.epw", "Tucson AZ", "Tucson AZ"},
      {"Seattle Seattle Tacoma Intl A", "WA", "USA", "727930",
       "USA_WA_Seattle-Tacoma.Intl.AP.727930_TMY3.epw", "Seattle WA", "Seattle Tacoma WA"},
      {"Salt Lake City IntL Arpt  Isis", "UT", "USA", "725720", "slc.epw", "Salt Lake City UT",
       "Salt Lake City UT"},
      {"Wilkes Barre Scranton Intl Ap", "PA", "USA", "725130",
       "USA_PA_Wilkes-Barre-Scranton.Intl.AP.725130_TMY3.epw", "Wilkes-Barre PA",
       "Wilkes-Barre Scranton PA"},
      {"Ogden Hill Afb", "UT", "USA", "725755", "USA_UT_Ogden-Hill.AFB.725755_TMY3.epw", "Ogden UT",
       "Ogden Hill AFB UT"},
      // Outside the USA the region is the country code, even where a state is given.
      {"San Juan Intl Arpt", "PR", "PRI", "785260", "PRI_San.Juan.Intl.AP.785260_TMY3.epw",
       "San Juan PRI", "San Juan PRI"},
      {"GUATEMALA/LA_AURORA", "GU", "GTM", "786410", "g.epw", "Guatemala GTM",
       "Guatemala La Aurora GTM"},
      {"AWASSA_(LAKE)", "-", "ETH", "634600", "ETH_Awassa.634600_SWERA.epw", "Awassa ETH",
       "Awassa ETH"},
      {"AWASSA_(LAKE)", "-", "ETH", "634600", "other.epw", "Awassa ETH", "Awassa ETH"},
      {"Paso Real de San Diego", "-", "CUB", "783170", "p.epw", "Paso Real de San Diego CUB",
       "Paso Real de San Diego CUB"},
      // Too long: whole words are dropped from the end until it fits in 32 characters.
      {"Rancho Santa Margarita de la Sierra Grande", "CA", "USA", "1", "r.epw",
       "Rancho Santa Margarita de la CA", "Rancho Santa Margarita de la CA"},
      {"Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch", "-", "GBR", "2", "l.epw",
       "Llanfairpwllgwyngyllgogerych GBR", "Llanfairpwllgwyngyllgogerych GBR"},
      // UTF-8 text is stored in the single-byte code page of weather files.
      {"Z\xC3\xBCrich Kloten", "-", "CHE", "3", "z.epw", "Z\xFCrich Kloten CHE",
       "Z\xFCrich Kloten CHE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    EpwLocation loc;
    loc.city = c.city;
    loc.stateProvince = c.state;
    loc.country = c.country;
    loc.wmo = c.wmo;
    const SiteNames names = siteNamesFor(loc, c.fileName);
    EXPECT_EQ(names.name, c.name);
    EXPECT_EQ(names.qualifiedName, c.qualified);
    EXPECT_LE(names.name.size(), 32u);
    EXPECT_LE(names.qualifiedName.size(), 32u);
  }
}

}  // namespace
}  // namespace pvo::weather
