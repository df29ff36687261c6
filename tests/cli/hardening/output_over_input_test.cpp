// Every pvorvano-cli command that writes a file, asked to write it over a file it reads: by the
// same name, through `folder/..`, a symbolic link or a hard link. Before, check --hourly-out
// replaced the design, the weather file or the load series with the hourly CSV, load import
// wrote the load file over its series and the copy over the design it read, and the copies of
// study, monthly and optimize replaced their own design, each with exit status 0. Now each is
// refused in one line naming the file, with exit status 2, and every file is left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pvo::testing::CliResult;
using pvo::testing::runCli;
using pvo::testing::slurp;
using pvo::testing::TempDir;

class OutputOverInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The refusal comes before any input is read, so the inputs need not be valid files: each
    // holds a text of its own, which must still be there afterwards.
    for (const char* name : {"d.PVO", "x.epw", "s.csv", "a.epw"}) put(name);
    fs::create_directory(dir_ / "sub");
    fs::create_symlink(dir_ / "d.PVO", dir_ / "link.PVO");
    fs::create_symlink(dir_ / "d.PVO", dir_ / "link.png");
    fs::create_symlink(dir_ / "d.PVO", dir_ / "link.pdf");
    fs::create_symlink(dir_ / "x.epw", dir_ / "X.WEA");
    fs::create_hard_link(dir_ / "s.csv", dir_ / "hard.csv");
    // A real weather file and defaults source for the commands that read their inputs first.
    fs::copy_file(fs::path(PVORVANO_SOURCE_DIR) / "data" / "USA.WEA", dir_ / "USA.WEA");
    fs::copy_file(fs::path(PVORVANO_SOURCE_DIR) / "data" / "defaults.json", dir_ / "defaults.json");
  }

  void put(const std::string& name) {
    std::ofstream(dir_ / name, std::ios::binary) << "the original " << name << '\n';
  }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }

  TempDir tmp_{"pvo-over-input"};
  const fs::path& dir_ = tmp_.path();
};

TEST_F(OutputOverInputTest, EveryCommandThatWritesRefusesToWriteOverItsInput) {
  const std::string d = at("d.PVO"), epw = at("x.epw"), s = at("s.csv");
  const std::string viaParent = (dir_ / "sub" / ".." / "d.PVO").string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string named;  // the output as the message must name it
  };
  const std::vector<Case> cases = {
      {"check --hourly-out over the design", {"check", d, "--epw", epw, "--hourly-out", d}, d},
      {"check --hourly-out over the design through sub/..",
       {"check", d, "--epw", epw, "--hourly-out", viaParent},
       viaParent},
      {"check --hourly-out over the weather file",
       {"check", d, "--epw", epw, "--hourly-out", epw},
       epw},
      {"check --hourly-out over the load series",
       {"check", d, "--epw", epw, "--load", s, "--hourly-out", at("hard.csv")},
       at("hard.csv")},
      {"load import --eld over the series", {"load", "import", s, "--eld", s}, s},
      {"load import --output over the series",
       {"load", "import", s, "--into", d, "--output", s},
       s},
      {"load import --output over the design",
       {"load", "import", s, "--into", d, "--output", at("link.PVO")},
       at("link.PVO")},
      {"study --add-plot over the design",
       {"study", d, "--row", "2", "--low", "1", "--high", "2", "--result", "efficiency",
        "--add-plot", viaParent},
       viaParent},
      {"monthly --add-plot over the design", {"monthly", d, "--vars", "solar", "--add-plot", d}, d},
      {"optimize --save over the design",
       {"optimize", d, "--vary", "2:1:2", "--maximize", "solar", "--save", at("link.PVO")},
       at("link.PVO")},
      {"plot --output over the design", {"plot", d, "--output", at("link.png")}, at("link.png")},
      {"report --output over the design",
       {"report", d, "--output", at("link.pdf")},
       at("link.pdf")},
      {"weather import-epw over an EPW file",
       {"weather", "import-epw", at("X.WEA"), at("a.epw"), epw},
       at("X.WEA")},
      {"weather new over its source",
       {"weather", "new", at("USA.WEA"), at("USA.WEA") + ":1"},
       at("USA.WEA")},
      {"make-defaults over its source",
       {"make-defaults", at("defaults.json"), at("defaults.json")},
       at("defaults.json")},
      {"make-defaults over the weather file it reads",
       {"make-defaults", at("defaults.json"), at("USA.WEA")},
       at("USA.WEA")},
  };
  std::vector<std::pair<fs::path, std::string>> before;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.is_regular_file()) before.emplace_back(entry.path(), slurp(entry.path()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliResult r = runCli(c.args, dir_);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    // One line, naming the output as given and saying why.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find("Cannot write " + c.named + ": it is the same file as"), std::string::npos)
        << r.err;
    for (const auto& [path, bytes] : before) {
      if (path.filename() == "stderr.txt") continue;
      EXPECT_EQ(slurp(path), bytes) << path;
    }
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_TRUE(entry.path().filename() == "stderr.txt" ||
                  std::any_of(before.begin(), before.end(),
                              [&](const auto& b) { return b.first == entry.path(); }) ||
                  entry.is_directory() || entry.is_symlink())
          << "left behind: " << entry.path();
  }
}

// A different file beside the input is still written: the rule compares files, not names.
TEST_F(OutputOverInputTest, AnotherFileOfTheSameNameElsewhereIsWritten) {
  fs::create_directory(dir_ / "copy");
  const CliResult r = runCli({"weather", "new", at("copy/USA.WEA"), at("USA.WEA") + ":1"}, dir_);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "copy" / "USA.WEA"));
}

}  // namespace
