// Load files: the exact written text, reading back by position, and the tolerant reader.
#include "core/input/load_file.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <sstream>

#include "core/model/errors.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo::input {
namespace {

namespace fs = std::filesystem;
using model::TLoad;

/// A load whose every value differs: month k, hour h -> distinct magnitudes and signs.
TLoad distinctLoad() {
  // Each value is (k*100 + h)*1.37 + h/7, so no two cells are equal and most need more than 15
  // digits. For example, month 12, hour 24 is about 1680.31.
  TLoad load{};
  for (int k = 0; k <= 12; ++k)
    for (int h = 0; h <= 24; ++h) load[k][h] = (k * 100 + h) * 1.37 + h / 7.0;
  return load;
}

/// A load with every value equal to `v`.
TLoad filledLoad(double v) {
  // Every row is filled, so no cell is left unset even though the array starts uninitialised.
  TLoad load;
  for (auto& row : load) row.fill(v);
  return load;
}

/// Builds a file text row by row from labels, a separator and values.
std::string rowText(const std::string& label, const std::string& sep, int first, int count) {
  // For example, ("M", "\t", 300, 24) gives "M\t300\t301 ... \t323\r\n".
  std::ostringstream out;
  out << label;
  for (int i = 0; i < count; ++i) out << sep << (first + i);
  out << "\r\n";
  return out.str();
}

// Every field is 23 characters: a sign column (blank for positive and zero, and also for -0.0),
// one digit, a point, 14 decimals, E, and a signed four-digit exponent. Rounding
// 9.999999999999999e5 to 15 digits carries into 10.0, so the mantissa becomes 1 and the exponent
// 6.
TEST(FormatLoadValue, FixedWidthScientificField) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {100, " 1.00000000000000E+0002"},
      {0, " 0.00000000000000E+0000"},
      {-0.0, " 0.00000000000000E+0000"},  // no "-0"
      {-2.5, "-2.50000000000000E+0000"},
      {0.001234, " 1.23400000000000E-0003"},
      {123456.789012345678, " 1.23456789012346E+0005"},  // 15 significant digits, rounded
      {9.999999999999999e5, " 1.00000000000000E+0006"},  // rounding carries into the exponent
      {-1.5e300, "-1.50000000000000E+0300"},
      {4.9e-324, " 4.94065645841247E-0324"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = formatLoadValue(c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size(), kLoadValueWidth);
  }
}

// Row 0 is labelled All and rows 1..12 Jan..Dec. Each row gives hours 1..24, every value preceded
// by a tab; hour 0 is not written.
TEST(LoadFileText, ThirteenLabelledTabSeparatedLinesWithCrLf) {
  TLoad load{};
  load[0][1] = 100;
  load[7][24] = -2.5;
  load[3][0] = 55;  // the month's energy is not written
  const std::string text = loadFileText(load);

  std::vector<std::string> lines;
  std::size_t start = 0;
  // The text is split at CR LF. start reaches text.size() only when the last line also ends with
  // CR LF.
  for (std::size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
    lines.push_back(text.substr(start, p - start));
  EXPECT_EQ(start, text.size()) << "text must end with CR LF";
  ASSERT_EQ(lines.size(), 13u);
  const char* labels[] = {"All", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int k = 0; k < 13; ++k) {
    SCOPED_TRACE(k);
    const std::string& line = lines[static_cast<std::size_t>(k)];
    // The length is label plus 24 tab-and-field pairs. For "All" that is 3 + 24*24 = 579.
    EXPECT_EQ(line.size(), std::string(labels[k]).size() + 24 * (1 + kLoadValueWidth));
    EXPECT_EQ(line.rfind(std::string(labels[k]) + "\t", 0), 0u);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 24);
    EXPECT_NE(line.back(), '\t');
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
  // 4 + 23 covers "All\t" and the first 23-character field, which is hour 1.
  EXPECT_EQ(lines[0].substr(0, 4 + 23), "All\t 1.00000000000000E+0002");
  EXPECT_EQ(lines[7].substr(lines[7].size() - 23), "-2.50000000000000E+0000");
  // The 55 stored in hour 0 of row 3 is not written, so the first field of that row is hour 1's
  // zero.
  EXPECT_EQ(lines[3].substr(4, 23), " 0.00000000000000E+0000");
}

// Reading back gives what strtod makes of each value printed with %.14e, that is, rounded to 15
// significant digits. Hour 0 keeps the -7 it had before.
TEST(ReadLoadText, WrittenTextReadsBackAsTheValuesRoundedTo15Digits) {
  const TLoad original = distinctLoad();
  TLoad read = filledLoad(-7);
  const LoadReadResult result = readLoadText(loadFileText(original), read);
  EXPECT_EQ(result.rowsRead, 13);
  EXPECT_EQ(result.badNumbers, 0);
  for (int k = 0; k <= 12; ++k) {
    EXPECT_EQ(read[k][0], -7) << "column 0 is not in the file";
    for (int h = 1; h <= 24; ++h) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.14e", original[k][h]);
      EXPECT_EQ(read[k][h], std::strtod(buf, nullptr)) << k << "," << h;
      EXPECT_NEAR(read[k][h], original[k][h], std::abs(original[k][h]) * 1e-14);
    }
  }
}

// The first word of a line is skipped as its label, whatever it is. Blanks, tabs and all three
// kinds of line end separate values; in the last case, each value sits on its own CR LF line.
TEST(ReadLoadText, SeparatorsAndLabelsAreTolerated) {
  // Each case writes row k with a label, the separator and the values k*100 + 0..23.
  struct Case {
    const char* name;
    const char* label;
    const char* separator;
    const char* lineEnd;
  };
  const Case cases[] = {
      {"tabs, as the program writes the file", "Jan", "\t", "\r\n"},
      {"blanks instead of tabs", "Jan", " ", "\r\n"},
      {"several blanks, blank label end", "Jan ", "   ", "\r\n"},
      {"comma ends the label", "Jan,", "\t", "\r\n"},
      {"another word as label", "Wibble", "\t", "\r\n"},
      {"LF line ends", "Jan", "\t", "\n"},
      {"CR line ends", "Jan", "\t", "\r"},
      {"values on lines of their own", "Jan\t", "\r\n", "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    for (int k = 0; k <= 12; ++k) {
      text += c.label;
      for (int h = 1; h <= 24; ++h) text += c.separator + std::to_string(k * 100 + h - 1);
      text += c.lineEnd;
    }
    TLoad load = filledLoad(-1);
    const LoadReadResult result = readLoadText(text, load);
    EXPECT_EQ(result.rowsRead, 13);
    EXPECT_EQ(result.badNumbers, 0);
    for (int k = 0; k <= 12; ++k)
      for (int h = 1; h <= 24; ++h) ASSERT_EQ(load[k][h], k * 100 + h - 1) << k << "," << h;
  }
}

// Leading signs, a trailing point, either E case and a four-digit exponent are all read. "-0"
// compares equal to 0.
TEST(ReadLoadText, SignsPointsAndExponents) {
  std::string text = "All";
  const char* values[] = {"+1.5e2", "-2.5E-1", "3.", "0.25", "1E+0002", "-0"};
  for (int h = 0; h < 24; ++h) text += std::string("\t") + values[h % 6];
  TLoad load = filledLoad(-1);
  EXPECT_EQ(readLoadText(text, load).badNumbers, 0);
  const double expected[] = {150, -0.25, 3, 0.25, 100, 0};
  for (int h = 1; h <= 24; ++h) EXPECT_EQ(load[0][h], expected[(h - 1) % 6]) << h;
}

// Values after the 24th are skipped up to the line end. So row 12 still begins with 1200, although
// row 11 had six more values.
TEST(ReadLoadText, ExtraValuesOnALineAreSkipped) {
  std::string text;
  for (int k = 0; k <= 12; ++k) text += rowText("M", "\t", k * 100, 30);  // 30 values a line
  TLoad load = filledLoad(-1);
  EXPECT_EQ(readLoadText(text, load).rowsRead, 13);
  EXPECT_EQ(load[12][1], 1200);
  EXPECT_EQ(load[12][24], 1223);
}

TEST(ReadLoadText, BadNumberCostsTheRestOfItsRowOnly) {
  std::string text;
  for (int k = 0; k <= 12; ++k) {
    std::string row = rowText("M", "\t", k * 100, 24);
    // Row 3 starts at 300 for hour 1, so 306 is hour 7.
    if (k == 3) row.replace(row.find("\t306"), 4, "\t3x6");  // hour 7 of March
    text += row;
  }
  TLoad load = filledLoad(-1);
  const LoadReadResult result = readLoadText(text, load);
  EXPECT_EQ(result.badNumbers, 1);
  EXPECT_EQ(result.rowsRead, 12);
  EXPECT_EQ(load[3][6], 305);
  // The bad value ends its row: hours 1..6 are stored, hours 7..24 keep the -1, and the row is not
  // counted in rowsRead.
  for (int h = 7; h <= 24; ++h) EXPECT_EQ(load[3][h], -1) << h;  // old contents kept
  EXPECT_EQ(load[4][1], 400) << "the next row is read from its own line";
  EXPECT_EQ(load[12][24], 1223);
}

TEST(ReadLoadText, ShortRowDoesNotShiftTheRowsAfterIt) {
  std::string text;
  for (int k = 0; k <= 12; ++k) text += rowText("M", "\t", k * 100, k == 5 ? 20 : 24);
  TLoad load = filledLoad(-1);
  const LoadReadResult result = readLoadText(text, load);
  // Row 5 gives only hours 1..20. Hour 21 meets row 6's label "M", which is counted as bad, yet
  // row 6 is still read from its own line.
  EXPECT_EQ(result.badNumbers, 1);  // the next row's label where hour 21 should be
  EXPECT_EQ(load[5][20], 519);
  EXPECT_EQ(load[5][21], -1);
  EXPECT_EQ(load[6][1], 600);
  EXPECT_EQ(load[6][24], 623);
  EXPECT_EQ(load[12][24], 1223);
}

// A text that ends early is not an error. Values read before the end are stored, all later cells
// keep -1, and badNumbers stays 0.
TEST(ReadLoadText, FileCutShortKeepsTheRowsNotRead) {
  std::string full;
  for (int k = 0; k <= 12; ++k) full += rowText("M", "\t", k * 100, 24);
  struct Case {
    const char* name;
    std::size_t length;  // bytes of `full` kept
    int rowsRead;
    int lastHourRead;  // values of row `rowsRead` read before the end (0: none)
  };
  const std::size_t row4Start = full.find("M\t400");
  const Case cases[] = {
      {"empty file", 0, 0, 0},
      {"label only, no separator", 1, 0, 0},
      {"four rows then the fifth's label", row4Start + 2, 4, 0},
      {"four rows and three values", full.find("\t403", row4Start), 4, 3},
      {"all but the line end", full.size() - 2, 13, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLoad load = filledLoad(-1);
    // row4Start + 2 ends right after "M\t" of the fifth row, so no value of it is read. Cutting at
    // "\t403" leaves 400, 401 and 402 for hours 1..3. Dropping only the final CR LF still reads
    // 1223 and all 13 rows.
    const LoadReadResult result = readLoadText(std::string_view(full).substr(0, c.length), load);
    EXPECT_EQ(result.rowsRead, c.rowsRead);
    EXPECT_EQ(result.badNumbers, 0);
    for (int k = 0; k <= 12; ++k)
      for (int h = 1; h <= 24; ++h) {
        // A cell counts as read if its row comes before rowsRead, or it is in row rowsRead at hour
        // lastHourRead or earlier.
        const bool read = k < c.rowsRead || (k == c.rowsRead && h <= c.lastHourRead);
        ASSERT_EQ(load[k][h], read ? k * 100 + h - 1 : -1) << k << "," << h;
      }
  }
}

// Values beyond a double's range, inf, nan, hexadecimal and comma decimals are refused. 1e-999
// underflows to 0 and is accepted, as are ".5" and "5.".
TEST(ReadLoadText, NumbersOutsideADoubleAndOtherJunk) {
  struct Case {
    const char* value;
    bool ok;
    double expected;
  };
  const Case cases[] = {
      {"1e999", false, 0}, {"-1E+400", false, 0}, {"1e-999", true, 0}, {"inf", false, 0},
      {"nan", false, 0},   {"1.5.2", false, 0},   {"1e", false, 0},    {".5", true, 0.5},
      {"5.", true, 5},     {"-", false, 0},       {"1,5", false, 0},   {"0x10", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string text = "All\t" + std::string(c.value);
    for (int h = 2; h <= 24; ++h) text += "\t1";
    TLoad load = filledLoad(-1);
    const LoadReadResult result = readLoadText(text, load);
    EXPECT_EQ(result.badNumbers, c.ok ? 0 : 1);
    EXPECT_EQ(load[0][1], c.ok ? c.expected : -1);
  }
}

// tmp_ is declared before dir_, so the directory exists and its path is set before the reference
// is bound to it.
class LoadFileOnDisk : public ::testing::Test {
 protected:
  pvo::testing::TempDir tmp_{"pvo-load"};
  const fs::path& dir_ = tmp_.path();
};

TEST_F(LoadFileOnDisk, WrittenFileReadsBack) {
  const fs::path file = dir_ / "office.ELD";
  const TLoad original = distinctLoad();
  writeLoadFile(file, original);
  // The file holds exactly the text loadFileText produces, CR LF included.
  EXPECT_EQ(pvo::testing::slurp(file), loadFileText(original));
  TLoad read{};
  EXPECT_EQ(readLoadFile(file, read).rowsRead, 13);
  // 1e-9 is far wider than the error of rounding a value near 1680.31 to 15 digits, which is below
  // 1e-11.
  EXPECT_NEAR(read[12][24], original[12][24], 1e-9);
}

// Both a missing file and a directory must throw FileError that carries and names the path, and
// leave the load as it was.
TEST_F(LoadFileOnDisk, UnopenableFileLeavesTheLoadAndNamesTheFile) {
  const TLoad before = distinctLoad();
  for (const fs::path& file : {dir_ / "missing.ELD", dir_}) {
    SCOPED_TRACE(file.string());
    TLoad load = before;
    try {
      readLoadFile(file, load);
      FAIL() << "no error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.path(), file.string());
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(load, before);
  }
}

// Writing into a folder that does not exist must throw, and no file may exist at the path
// afterwards.
TEST_F(LoadFileOnDisk, FailedSaveThrowsAndKeepsNothingHalfWritten) {
  const fs::path file = dir_ / "no_such_folder" / "x.ELD";
  EXPECT_THROW(writeLoadFile(file, distinctLoad()), FileError);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace pvo::input
