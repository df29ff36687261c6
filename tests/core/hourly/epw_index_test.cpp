// The EPW index beside the shipped weather files: parsing, the look-up of the current
// location's EPW, and the shipped index against the shipped weather and EPW files.
#include "core/hourly/epw_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/model/errors.h"
#include "core/params/param_file.h"
#include "core/weather/weather_file.h"
#include "support/temp_dir.h"

namespace pvo::hourly {
namespace {

namespace fs = std::filesystem;

TEST(EpwIndexParse, ReadsFieldsSkipsCommentsAndBlankLinesAndLineEnds) {
  const std::string text =
      "# weather file\trecord name\tEPW file\n"
      "USA.WEA\tDenver CO\tUSA_CO_Denver.epw.gz\r\n"
      "\n"
      "WORLD.WEA\tHavana CU  \tCUB_Havana.epw.gz";  // trailing blanks in the name, no final \n
  const std::vector<EpwIndexEntry> got = parseEpwIndex(text, "index.tsv");
  const std::vector<EpwIndexEntry> want = {
      {"USA.WEA", "Denver CO", "USA_CO_Denver.epw.gz"},
      {"WORLD.WEA", "Havana CU", "CUB_Havana.epw.gz"},
  };
  EXPECT_EQ(got, want);
}

TEST(EpwIndexParse, RefusesMalformedLinesNamingTheLine) {
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"USA.WEA\tDenver CO", "two fields"},
      {"USA.WEA\tDenver CO\ta.epw\textra", "four fields"},
      {"USA.WEA\tDenver CO\t../../etc/passwd", "a path leading out of the folder"},
      {"USA.WEA\tDenver CO\tsub\\a.epw", "a Windows folder"},
      {"USA.WEA\tDenver CO\t", "no EPW name"},
      {"\tDenver CO\ta.epw", "no weather file"},
      {"USA.WEA\tDenver CO\t..", "the parent folder"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("# heading\nUSA.WEA\tA\tb.epw\n") + c.line + "\n";
    try {
      parseEpwIndex(text, "idx.tsv");
      ADD_FAILURE() << "accepted " << c.why;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("idx.tsv, line 3"), std::string::npos)
          << c.why << ": " << e.what();
    }
  }
}

TEST(EpwIndexFind, MatchesTheFileWithoutCaseAndTheNameExactly) {
  const std::vector<EpwIndexEntry> index = {
      {"USA.WEA", "Denver CO", "denver.epw.gz"},
      {"USA.WEA", "Denver Centennial CO", "centennial.epw.gz"},
      {"WORLD.WEA", "Denver CO", "elsewhere.epw.gz"},
  };
  struct Case {
    const char* wdFile;
    const char* name;
    const char* epw;  // "" none
  };
  const Case cases[] = {
      {"USA.WEA", "Denver CO", "denver.epw.gz"},
      {"usa.wea", "Denver CO   ", "denver.epw.gz"},  // names are stored blank-padded
      {"WORLD.WEA", "Denver CO", "elsewhere.epw.gz"},
      {"USA.WEA", "Denver Centennial CO", "centennial.epw.gz"},
      {"USA.WEA", "denver co", ""},  // a record renamed by the user is not guessed at
      {"USA.WEA", "Denver", ""},
      {"MY.WEA", "Denver CO", ""},
      {"USA.WEA", "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<EpwIndexEntry> e = findEpwEntry(index, c.wdFile, c.name);
    EXPECT_EQ(e ? e->epwFile : std::string(), c.epw) << c.wdFile << " / " << c.name;
  }
}

class EpwIndexFolder : public ::testing::Test {
 protected:
  pvo::testing::TempDir tmp_{"pvo-epwindex"};
  const fs::path& dir_ = tmp_.path();

  void write(const fs::path& rel, const std::string& text) {
    fs::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel, std::ios::binary) << text;
  }
  model::ProgramState stateAt(const char* wdFile, const char* name, int cityNo = 3) {
    model::ProgramState s;
    s.WDFile = wdFile;
    s.LocationName = name;
    s.CurrentCityNo = static_cast<std::int16_t>(cityNo);
    return s;
  }
};

TEST_F(EpwIndexFolder, FindsTheCurrentLocationsFileOnlyWhenItIsThere) {
  write("epw/index.tsv", "USA.WEA\tDenver CO\tden.epw.gz\nUSA.WEA\tBoulder CO\tgone.epw.gz\n");
  write("epw/den.epw.gz", "x");
  EXPECT_EQ(fs::path(findLocationEpw(dir_.string(), stateAt("USA.WEA", "Denver CO"))),
            dir_ / "epw" / "den.epw.gz");
  // Named by the index but not shipped.
  EXPECT_EQ(findLocationEpw(dir_.string(), stateAt("USA.WEA", "Boulder CO")), "");
  // All locations of the file selected: no single location.
  EXPECT_EQ(findLocationEpw(dir_.string(), stateAt("USA.WEA", "Denver CO", -1)), "");
}

TEST_F(EpwIndexFolder, NoIndexOrABrokenIndexGivesNoFileAndNoError) {
  EXPECT_TRUE(readEpwIndex(dir_.string()).empty());
  EXPECT_EQ(findLocationEpw(dir_.string(), stateAt("USA.WEA", "Denver CO")), "");
  write("epw/index.tsv", "USA.WEA\tDenver CO\n");
  write("epw/den.epw.gz", "x");
  EXPECT_THROW(readEpwIndex(dir_.string()), FileError);
  EXPECT_EQ(findLocationEpw(dir_.string(), stateAt("USA.WEA", "Denver CO")), "");
}

// The shipped index names every record of the shipped weather files, in record order, and
// each shipped EPW file exactly once.
TEST(ShippedEpwIndex, CoversEveryShippedRecordAndEveryShippedEpwFile) {
  const fs::path data = fs::path(PVORVANO_SOURCE_DIR) / "data";
  const std::vector<EpwIndexEntry> index = readEpwIndex(data.string());
  std::size_t at = 0;
  for (const char* wea : {"USA.WEA", "WORLD.WEA"}) {
    for (const model::DataRec& rec : weather::readAllRecords(data / wea)) {
      ASSERT_LT(at, index.size());
      EXPECT_EQ(index[at].weatherFile, wea);
      std::string name = rec.name();
      while (!name.empty() && name.back() == ' ') name.pop_back();
      EXPECT_EQ(index[at].recordName, name) << "entry " << at + 1;
      ++at;
    }
  }
  EXPECT_EQ(at, index.size());
  std::set<std::string> shipped;
  for (const fs::directory_entry& e : fs::directory_iterator(data / "epw"))
    if (e.path().extension() == ".gz") shipped.insert(e.path().filename().string());
  std::set<std::string> named;
  for (const EpwIndexEntry& e : index) {
    EXPECT_TRUE(shipped.contains(e.epwFile)) << e.epwFile;
    EXPECT_TRUE(named.insert(e.epwFile).second) << "named twice: " << e.epwFile;
  }
  EXPECT_EQ(named, shipped);
}

// The default design's location has its EPW beside the program.
TEST(ShippedEpwIndex, TheDefaultLocationFindsItsEpwBesideTheProgram) {
  model::ProgramState state;
  params::ReadParamFile(state, (fs::path(PVORVANO_BIN_DIR) / "Defaults.PVO").string());
  const std::string epw = findLocationEpw(PVORVANO_BIN_DIR, state);
  ASSERT_NE(epw, "") << state.WDFile << " / " << state.LocationName;
  EXPECT_NE(fs::path(epw).filename().string().find("Denver"), std::string::npos) << epw;
}

}  // namespace
}  // namespace pvo::hourly
