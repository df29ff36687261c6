// The documents the build makes for people to read outside the program: the manual as a PDF
// (read back with pdftotext and pdfinfo, poppler-utils) and the manual pages (help2man).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pvo::testing::runCli;
using pvo::testing::shellQuoted;

const fs::path kManual = fs::path(PVORVANO_BIN_DIR) / "PVORVANO_MANUAL.PDF";
const fs::path kManualSources = fs::path(PVORVANO_SOURCE_DIR) / "docs" / "manual";
const fs::path kManDir = fs::path(PVORVANO_BIN_DIR).parent_path() / "man";

using pvo::testing::shellOutput;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream stream(text);
  for (std::string line; std::getline(stream, line);) out.push_back(line);
  return out;
}

std::string withoutBlanks(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') out += c;
  }
  return out;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\f\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\f\r") - first + 1);
}

bool havePoppler() {
  return !shellOutput("command -v pdftotext pdfinfo").empty();
}

/// The manual's text, page `page` only when it is not 0.
std::string manualText(int page = 0, bool layout = false) {
  std::string command = "pdftotext -enc UTF-8";
  if (layout) command += " -layout";
  if (page > 0) command += " -f " + std::to_string(page) + " -l " + std::to_string(page);
  return shellOutput(command + " " + shellQuoted(kManual.string()) + " - 2>/dev/null");
}

int manualPages() {
  std::smatch m;
  const std::string info = shellOutput("pdfinfo " + shellQuoted(kManual.string()) + " 2>/dev/null");
  if (!std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"))) return -1;
  return std::stoi(m[1]);
}

/// The first line of a page's text that holds anything.
std::string firstLine(const std::string& page) {
  for (const std::string& line : lines(page)) {
    if (!trimmed(line).empty()) return trimmed(line);
  }
  return "";
}

/// The chapter titles of the manual's sources, in file-name order.
std::vector<std::string> chapterTitles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kManualSources)) {
    if (entry.path().extension() == ".md") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> titles;
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    if (line.rfind("# ", 0) == 0) titles.push_back(line.substr(2));
  }
  return titles;
}

// Pins a fault: the text of the manual held the ligature code points of its font (U+FB00 to
// U+FB06), so that a search for "efficiency" or "cash flow" found nothing and copied text was
// garbled.
TEST(ManualPdf, TextCopiesAndSearchesAsPlainLetters) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_TRUE(fs::exists(kManual));
  const std::string text = manualText();
  ASSERT_GT(text.size(), 10000u);
  for (const char* ligature :
       {"\uFB00", "\uFB01", "\uFB02", "\uFB03", "\uFB04", "\uFB05", "\uFB06"}) {
    EXPECT_EQ(text.find(ligature), std::string::npos) << "ligature " << ligature;
  }
  // Words as a reader searches for them, whatever the line breaks.
  std::string flowing;
  for (const char c : text) flowing += (c == '\n' || c == '\f') ? ' ' : c;
  flowing = std::regex_replace(flowing, std::regex(" +"), " ");
  for (const char* word : {"efficiency", "cash flow", "life-cycle", "first-year", "fraction",
                           "reflectance", "optimiser"}) {
    EXPECT_NE(flowing.find(word), std::string::npos) << word;
  }
}

// Pins a fault: code lines ran off the right edge of the page (the error-bar line of the hourly
// check lost "% over the year"). Every code line of the chapters is in the text, and no word
// lies beyond the page's right margin.
TEST(ManualPdf, CodeLinesWrapWithinThePage) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const std::string text = withoutBlanks(manualText(0, true));
  int codeLines = 0;
  for (const auto& entry : fs::directory_iterator(kManualSources)) {
    std::ifstream in(entry.path());
    bool fenced = false;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("```", 0) == 0) {
        fenced = !fenced;
        continue;
      }
      if (!fenced && line.rfind("    ", 0) != 0) continue;
      const std::string code = withoutBlanks(line);
      if (code.empty()) continue;
      ++codeLines;
      EXPECT_NE(text.find(code), std::string::npos)
          << entry.path().filename().string() << ": " << line;
    }
  }
  EXPECT_GE(codeLines, 20);

  // Word boxes in points: the right margin is 18 mm (51 pt); allow half of it.
  const std::string boxes =
      shellOutput("pdftotext -bbox " + shellQuoted(kManual.string()) + " - 2>/dev/null");
  const std::regex pageRe("<page width=\"([0-9.]+)\"");
  const std::regex wordRe(
      "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)<");
  double width = 0;
  int page = 0, words = 0;
  for (const std::string& line : lines(boxes)) {
    std::smatch m;
    if (std::regex_search(line, m, pageRe)) {
      width = std::stod(m[1]);
      ++page;
    } else if (std::regex_search(line, m, wordRe)) {
      ++words;
      EXPECT_LE(std::stod(m[2]), width - 25) << "page " << page << ": \"" << m[3] << "\"";
    }
  }
  EXPECT_GT(words, 5000);
}

// Regression: code broke at hyphens and slashes as well as at spaces ("--add-" ended a line
// and "plot" began the next; pdftotext joined them as "--addplot"), and long code lines wrapped
// anywhere. Every word of code in the manual's sources that holds a hyphen or a slash is whole
// in the PDF's text, at least as often as the sources have it in code.
TEST(ManualPdf, CodeBreaksAtSpacesOnly) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(kManualSources)) sources.push_back(entry.path());
  // The input parameters' topics, the manual's appendix.
  for (const auto& entry : fs::directory_iterator(kManualSources.parent_path() / "help")) {
    if (std::atoi(entry.path().stem().string().c_str()) > 1000) sources.push_back(entry.path());
  }
  std::map<std::string, int> inCode;
  const auto addWords = [&](const std::string& code) {
    std::stringstream words(code);
    for (std::string word; words >> word;) {
      if (word.size() >= 3 && word.find_first_of("-/") != std::string::npos) ++inCode[word];
    }
  };
  for (const fs::path& source : sources) {
    std::ifstream in(source);
    bool fenced = false;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("```", 0) == 0) {
        fenced = !fenced;
        continue;
      }
      if (fenced || line.rfind("    ", 0) == 0) {
        addWords(line);
        continue;
      }
      static const std::regex span("`([^`]+)`");
      for (std::sregex_iterator it(line.begin(), line.end(), span), end; it != end; ++it)
        addWords((*it)[1]);
    }
  }
  ASSERT_GE(inCode.size(), 20u);
  ASSERT_TRUE(inCode.count("--add-plot")) << "the manual names --add-plot in code";

  std::string flowing = " ";
  for (const char c : manualText()) flowing += (c == '\n' || c == '\f') ? ' ' : c;
  flowing += ' ';
  for (const auto& [word, count] : inCode) {
    int found = 0;
    for (std::size_t at = flowing.find(word); at != std::string::npos;
         at = flowing.find(word, at + 1))
      ++found;
    EXPECT_GE(found, count) << "\"" << word << "\" is broken in the PDF";
  }
}

// The PDF has an outline (bookmarks): the contents, then each chapter at its page, in order.
TEST(ManualPdf, OutlineListsTheChaptersAtTheirPages) {
  if (!havePoppler() || shellOutput("command -v pdftohtml").empty())
    GTEST_SKIP() << "poppler-utils missing";
  const std::string xml = shellOutput("pdftohtml -xml -i -stdout -q -f 1 -l 1 " +
                                      shellQuoted(kManual.string()) + " 2>/dev/null");
  const std::regex itemRe("<item page=\"([0-9]+)\">([^<]*)</item>");
  std::vector<std::pair<int, std::string>> items;
  for (std::sregex_iterator it(xml.begin(), xml.end(), itemRe), end; it != end; ++it)
    items.emplace_back(std::stoi((*it)[1]), (*it)[2]);
  ASSERT_FALSE(items.empty()) << "no outline";
  EXPECT_EQ(items.front(), (std::pair<int, std::string>{2, "Contents"}));
  // Each chapter title in the outline, in order, at the page whose text begins with it.
  std::size_t next = 0;
  for (const std::string& title : chapterTitles()) {
    SCOPED_TRACE(title);
    while (next < items.size() && items[next].second != title) ++next;
    ASSERT_LT(next, items.size()) << "not in the outline, or out of order";
    EXPECT_EQ(firstLine(manualText(items[next].first)), title);
  }
}

// A title page, then the contents with the page of each chapter and section, then the
// chapters, each from the top of a new page; the page numbers at the foot are the PDF's own.
TEST(ManualPdf, TitlePageContentsWithPageNumbersAndChaptersOnNewPages) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const int pages = manualPages();
  ASSERT_GT(pages, 20);
  const std::string title = manualText(1);
  EXPECT_NE(title.find("PV Orvano"), std::string::npos) << title;
  EXPECT_NE(title.find("Manual"), std::string::npos) << title;
  EXPECT_NE(title.find("Version 3.63"), std::string::npos) << title;
  EXPECT_EQ(firstLine(manualText(2)), "Contents");

  // The contents: "title .... page" lines, on the pages before the first chapter's.
  std::map<std::string, int> listed;
  int firstChapter = pages + 1;
  for (int p = 2; p < firstChapter; ++p) {
    for (const std::string& line : lines(manualText(p, true))) {
      std::smatch m;
      if (std::regex_match(line, m, std::regex("\\s*(\\S.*\\S)\\s{2,}(\\d+)\\s*"))) {
        listed[m[1]] = std::stoi(m[2]);
        firstChapter = std::min(firstChapter, std::stoi(m[2]));
      }
    }
  }
  // Every page after the title ends with its own number, at the foot. Read in layout order:
  // in content-stream order a formula's right-aligned label or a code line as wide as the text
  // may come after it.
  for (int p = 2; p <= pages; ++p) {
    std::string last;
    for (const std::string& line : lines(manualText(p, true))) {
      if (!trimmed(line).empty()) last = trimmed(line);
    }
    EXPECT_EQ(last, std::to_string(p));
  }
  ASSERT_GT(listed.size(), 30u);

  // Every chapter is listed and starts its page; every listed section is on its page.
  const std::vector<std::string> chapters = chapterTitles();
  ASSERT_GE(chapters.size(), 10u);
  int previous = 2;
  for (const std::string& chapter : chapters) {
    SCOPED_TRACE(chapter);
    ASSERT_TRUE(listed.contains(chapter));
    const int p = listed[chapter];
    EXPECT_GT(p, previous);
    previous = p;
    EXPECT_EQ(firstLine(manualText(p)), chapter);
  }
  for (const auto& [heading, p] : listed) {
    ASSERT_LE(p, pages) << heading;
    EXPECT_NE(withoutBlanks(manualText(p)).find(withoutBlanks(heading)), std::string::npos)
        << heading << " not on page " << p;
  }
}

/// A manual page's text with roff's escapes of "-" and "\" undone.
std::string manPage(const std::string& name) {
  const fs::path page = kManDir / (name + ".1.gz");
  if (!fs::exists(page)) return "";
  std::string text = shellOutput("gzip -dc " + shellQuoted(page.string()));
  text = std::regex_replace(text, std::regex("\\\\-"), "-");
  text = std::regex_replace(text, std::regex("\\\\e"), "\\");
  text = std::regex_replace(text, std::regex("\\\\&"), "");
  return text;
}

/// The sub-commands that a --help text lists.
std::vector<std::string> subcommandsOf(const std::string& help) {
  std::vector<std::string> names;
  bool inList = false;
  for (const std::string& line : lines(help)) {
    std::smatch m;
    if (line.rfind("Subcommands:", 0) == 0) {
      inList = true;
    } else if (inList && std::regex_search(line, m, std::regex("^  ([a-z][a-z0-9-]*)"))) {
      names.push_back(m[1]);
    } else if (inList && (line.empty() || line[0] != ' ')) {
      inList = false;
    }
  }
  return names;
}

// Pins a fault: pvorvano-cli.1 held only the list of sub-commands. Every sub-command, nested
// ones too, has its section with each of its options.
TEST(ManPages, TheToolsPageDescribesEverySubCommandWithItsOptions) {
  const std::string page = manPage("pvorvano-cli");
  if (page.empty()) GTEST_SKIP() << "no manual pages (help2man missing)";
  pvo::testing::TempDir tmp("pvo-man");
  std::vector<std::vector<std::string>> pending = {{}};
  int commands = 0;
  while (!pending.empty()) {
    const std::vector<std::string> words = pending.back();
    pending.pop_back();
    std::vector<std::string> args = words;
    args.push_back("--help");
    const auto help = runCli(args, tmp.path());
    ASSERT_EQ(help.status, 0);
    for (const std::string& sub : subcommandsOf(help.out)) {
      std::vector<std::string> deeper = words;
      deeper.push_back(sub);
      pending.push_back(deeper);
    }
    if (words.empty()) continue;
    ++commands;
    std::string name = "pvorvano-cli";
    for (const std::string& w : words) name += " " + w;
    SCOPED_TRACE(name);
    const std::size_t section = page.find(".SS \"" + name + "\"");
    ASSERT_NE(section, std::string::npos);
    const std::size_t next = page.find(".SS ", section + 1);
    const std::string body = page.substr(section, next - section);
    // Every option the command's help names.
    std::set<std::string> options;
    for (const std::string& line : lines(help.out)) {
      std::smatch m;
      if (std::regex_search(line, m, std::regex("^\\s+(-[a-z],)?(--[a-z][a-z-]*)"))) {
        options.insert(m[2]);
      }
    }
    EXPECT_FALSE(options.empty());
    for (const std::string& option : options) {
      EXPECT_NE(body.find(option), std::string::npos) << option;
    }
  }
  EXPECT_GE(commands, 14);  // ten commands, four of them weather's
}

// Pins a fault: pvorvano.1 did not say where the program reads and writes.
TEST(ManPages, TheProgramsPageNamesItsFolders) {
  const std::string page = manPage("pvorvano");
  if (page.empty()) GTEST_SKIP() << "no manual page of the program (help2man or Qt missing)";
  const std::size_t files = page.find(".SH FILES");
  ASSERT_NE(files, std::string::npos);
  const std::string section = page.substr(files, page.find(".SH ", files + 1) - files);
  for (const char* name : {"share/pvorvano", ".local/share/PV Orvano", "XDG_DATA_HOME",
                           "Defaults.PVO", "PVORVANO.FNL", "*.WEA", "PVORVANO_MANUAL.PDF"}) {
    EXPECT_NE(section.find(name), std::string::npos) << name;
  }
}

}  // namespace
