// The program's settings file and where the help window opens.
#include "core/params/program_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo::params {
namespace {

TEST(ProgramSettings, RoundTripAndDamagedLinesAreLeftOut) {
  pvo::testing::TempDir tmp{"pvo-settings"};
  const std::string path = (tmp.path() / "PVORVANO.SET").string();
  EXPECT_EQ(readProgramSettings(path), ProgramSettings{}) << "no file: the defaults";

  ProgramSettings settings;
  settings.helpWindow = ScreenRect{-20, 35, 820, 600};
  settings.lastFolder = "/home/user/designs & co";
  writeProgramSettings(path, settings);
  EXPECT_EQ(pvo::testing::slurp(tmp.path() / "PVORVANO.SET"),
            "HelpWindow=-20,35,820,600\r\nLastFolder=/home/user/designs & co\r\n");
  EXPECT_EQ(readProgramSettings(path), settings);

  const struct {
    const char* text;
    bool helpKept;
  } damaged[] = {
      {"HelpWindow=1,2,3\r\n", false},     {"HelpWindow=1,2,0,4\r\n", false},
      {"HelpWindow=1,2,3,4,5\r\n", false}, {"HelpWindow=a,2,3,4\r\n", false},
      {"HelpWindow 1,2,3,4\r\n", false},   {"Other=1\nHelpWindow=1,2,3,4\n", true},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.text);
    std::ofstream(path, std::ios::binary) << d.text;
    EXPECT_EQ(readProgramSettings(path).helpWindow.has_value(), d.helpKept);
  }
}

TEST(PlaceHelpWindow, BesideTheFrameOrInItsFreeAreaNeverOverItsMenuBar) {
  const ScreenRect screen{0, 0, 1600, 1000};
  const struct {
    const char* name;
    std::optional<ScreenRect> chosen;
    ScreenRect frame, freeArea;
    ScreenRect expected;
  } cases[] = {
      {"room beside the frame", {}, {0, 0, 700, 800}, {5, 60, 690, 730}, {700, 0, 820, 600}},
      {"half the width beside", {}, {0, 0, 1100, 800}, {5, 60, 1090, 730}, {1100, 0, 500, 600}},
      {"maximised: in the free area at its top right",
       {},
       {0, 0, 1600, 1000},
       {0, 50, 1600, 950},
       {780, 50, 820, 600}},
      {"a small free area cuts the size",
       {},
       {0, 0, 1600, 500},
       {0, 50, 1600, 400},
       {780, 50, 820, 400}},
      {"the user's place",
       ScreenRect{30, 40, 500, 400},
       {0, 0, 700, 800},
       {5, 60, 690, 730},
       {30, 40, 500, 400}},
      {"a place off the screen is not kept",
       ScreenRect{1550, 980, 500, 400},
       {0, 0, 700, 800},
       {5, 60, 690, 730},
       {700, 0, 820, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenRect place = placeHelpWindow(c.chosen, c.frame, c.freeArea, screen, 820, 600);
    EXPECT_EQ(place, c.expected);
  }
}

}  // namespace
}  // namespace pvo::params
