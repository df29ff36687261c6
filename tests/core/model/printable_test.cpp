#include "core/model/printable.h"

#include <gtest/gtest.h>

#include <string>

#include "core/model/errors.h"

namespace pvo::model {
namespace {

using namespace std::string_literals;

/// True when `text` is one line of well-formed UTF-8 without control characters: what every
/// message must be.
bool isOneCleanLine(const std::string& text) {
  return printableText(text, TextEncoding::Utf8) == text;
}

TEST(PrintableText, Windows1252TextBecomesUtf8WithControlBytesEscaped) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"PORTVILLE XY", "PORTVILLE XY"},
      {"", ""},
      {"5.80\n", "5.80\\x0A"},                                    // a line feed ends no line
      {"A\r\nB", "A\\x0D\\x0AB"},                                 //
      {"\t x\x7F", "\\x09 x\\x7F"},                               // tab and DEL are control bytes
      {"\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},  // terminal sequences
      {"\0"s + "5", "\\x005"},                                // a zero byte does not end the text
      {"H\xB2 15\xB0", "H\xC2\xB2 15\xC2\xB0"},               // ² and ° as UTF-8
      {"\x80 \x9F \xFF", "\xE2\x82\xAC \xC5\xB8 \xC3\xBF"},   // €, Ÿ, ÿ
      {"\x81\x8D\x8F\x90\x9D", "\\x81\\x8D\\x8F\\x90\\x9D"},  // unassigned: C1 controls
      {"C:\\DATA\\X.PVO", "C:\\DATA\\X.PVO"},                 // printable, kept as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    const std::string out = printableText(c.in, TextEncoding::Windows1252);
    EXPECT_EQ(out, c.out);
    EXPECT_TRUE(isOneCleanLine(out));
  }
}

TEST(PrintableText, Utf8TextKeepsCharactersAndEscapesControlsAndStrayBytes) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"/home/ana/Z\xC3\xBCrich.PVO", "/home/ana/Z\xC3\xBCrich.PVO"},      // ü kept
      {"\xE2\x82\xAC \xF0\x9F\x8C\x9E", "\xE2\x82\xAC \xF0\x9F\x8C\x9E"},  // 3 and 4 bytes
      {"a\nb", "a\\x0Ab"},
      {"\x1B[31mred", "\\x1B[31mred"},
      {"\xC2\x9B"
       "31m",
       "\\xC2\\x9B31m"},           // C1 CSI: acts like ESC [
      {"\xC2\x85", "\\xC2\\x85"},  // NEL
      {"a\xE2\x80\xA8"
       "b",
       "a\\xE2\\x80\\xA8b"},                         // line separator
      {"\xB2", "\\xB2"},                             // Windows-1252 byte: not UTF-8
      {"\xC3", "\\xC3"},                             // cut at the end
      {"\xC3(", "\\xC3("},                           // lead byte without continuation
      {"\xE2\x82", "\\xE2\\x82"},                    // cut three-byte character
      {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong "/"
      {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},           // overlong, three bytes
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"\xF5\x80", "\\xF5\\x80"},
      {"\\x0A stays", "\\x0A stays"},  // already escaped: unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    const std::string out = printableText(c.in, TextEncoding::Utf8);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(printableText(out, TextEncoding::Utf8), out) << "escaping twice changes nothing";
  }
}

TEST(PrintableText, EveryByteOfEitherReadingGivesOneCleanLine) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_TRUE(isOneCleanLine(printableText(all, TextEncoding::Windows1252)));
  EXPECT_TRUE(isOneCleanLine(printableText(all, TextEncoding::Utf8)));
  EXPECT_EQ(printableText(all, TextEncoding::Utf8).find('\n'), std::string::npos);
}

TEST(PrintableText, ErrorMessagesAreOneCleanLine) {
  // A file name is whatever the file system allows, a line feed included; the error that
  // names it still has one line.
  const FileError file("/tmp/a\nb.PVO", "Cannot open /tmp/a\nb.PVO: No such file or directory");
  EXPECT_STREQ(file.what(), "Cannot open /tmp/a\\x0Ab.PVO: No such file or directory");
  EXPECT_EQ(file.path(), "/tmp/a\nb.PVO") << "the path itself is kept for opening";
  const InputError input("\"\x1B[2J\" is 0");
  EXPECT_STREQ(input.what(), "\"\\x1B[2J\" is 0");
}

TEST(PrintableMessage, KeepsTheProgramsLineBreaksAndEscapesEveryOtherControl) {
  EXPECT_EQ(printableMessage("Array slope = 200\nAxis orientation = 30"),
            "Array slope = 200\nAxis orientation = 30");
  EXPECT_EQ(printableMessage("a\r\nb\x1b[2J\n"), "a\\x0D\nb\\x1B[2J\n");
  // Text quoted from a file was escaped where it was quoted and comes through unchanged.
  const std::string quoted = printableText("two\nlines", TextEncoding::Windows1252);
  EXPECT_EQ(printableMessage("\"" + quoted + "\""), "\"" + quoted + "\"");
}

}  // namespace
}  // namespace pvo::model
