#include "core/plot/text_edit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace pvo::plot {
namespace {

PlotTextRec sampleText(const std::string& text, int styleNo, OrientationType orientation) {
  PlotTextRec t;
  t.theText = text;
  t.theRect = {350, 437, 999, 999};
  t.LegendPlotNo = 0;
  t.ColorNo = 4;
  t.SizeNo = 16;
  t.FontNo = 1;
  t.LeftJ = 1;
  t.StyleNo = static_cast<std::int16_t>(styleNo);
  t.Opaque = true;
  t.Orientation = orientation;
  t.Extra2 = 7;
  return t;
}

TPlotWInfo plotWithTexts() {
  TPlotWInfo p;
  p.PlotText.push_back(sampleText("Month", 1, OrientationType::Horiz));
  p.PlotText.push_back(sampleText("Energy kWh", 5, OrientationType::Vert));
  p.PlotText.push_back(sampleText("Note", 0, OrientationType::Horiz));
  return p;
}

TEST(TextEditOpen, ShowsTheText) {
  TPlotWInfo plot = plotWithTexts();
  TextEdit edit(plot, 2);
  const TextFields& f = edit.fields();
  EXPECT_EQ(f.Text, "Energy kWh");
  EXPECT_EQ(f.ColorIndex, 4);
  EXPECT_EQ(f.Size, "16");
  EXPECT_EQ(f.FontIndex, 1);
  EXPECT_TRUE(f.Bold);
  EXPECT_FALSE(f.Italic);
  EXPECT_TRUE(f.Underline);
  EXPECT_TRUE(f.Opaque);
  EXPECT_FALSE(f.Frame);
  EXPECT_FALSE(f.Horizontal);
  EXPECT_EQ(kTextFontNames[static_cast<std::size_t>(f.FontIndex)], "Arial");
  EXPECT_THROW(TextEdit(plot, 0), std::out_of_range);
  EXPECT_THROW(TextEdit(plot, 4), std::out_of_range);
}

TEST(TextEditAccept, SizeMustBeAWholeNumberFrom6To99) {
  const struct {
    const char* size;
    std::optional<FieldRefusal> refusal;
  } cases[] = {
      {"5", FieldRefusal{EditField::TextSize, RefusalReason::SizeOutOfRange}},
      {"100", FieldRefusal{EditField::TextSize, RefusalReason::SizeOutOfRange}},
      {"-10", FieldRefusal{EditField::TextSize, RefusalReason::SizeOutOfRange}},
      {"10.5", FieldRefusal{EditField::TextSize, RefusalReason::NotAnInteger}},
      {"", FieldRefusal{EditField::TextSize, RefusalReason::NotAnInteger}},
      {"6", std::nullopt},
      {"99", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    TPlotWInfo plot = plotWithTexts();
    const TPlotWInfo original = plot;
    TextEdit edit(plot, 3);
    edit.fields().Size = c.size;
    edit.fields().Text = "Changed";
    EXPECT_EQ(edit.accept(), c.refusal);
    if (c.refusal) {
      EXPECT_EQ(plot, original);  // a refused size stores nothing: Cancel leaves it as it was
    } else {
      EXPECT_EQ(plot.PlotText[2].SizeNo, std::stoi(c.size));
      EXPECT_EQ(plot.PlotText[2].theText, "Changed");
    }
  }
}

TEST(TextEditAccept, StoresEveryControl) {
  TPlotWInfo plot = plotWithTexts();
  const TPlotWInfo original = plot;
  TextEdit edit(plot, 1);
  TextFields& f = edit.fields();
  f.Text = std::string(85, 'a') + "\xB0";  // cut to 80 characters
  f.ColorIndex = 15;
  f.Size = "24";
  f.FontIndex = 7;
  f.Bold = false;
  f.Italic = true;
  f.Underline = true;
  f.Opaque = false;
  f.Frame = true;
  f.Horizontal = false;
  ASSERT_EQ(edit.accept(), std::nullopt);

  PlotTextRec expected = original.PlotText[0];
  expected.theText = std::string(80, 'a');
  expected.ColorNo = 15;
  expected.SizeNo = 24;
  expected.FontNo = 7;
  expected.StyleNo = 6;  // 2 italic + 4 underline
  expected.Opaque = false;
  expected.Box = true;
  expected.Orientation = OrientationType::Vert;
  EXPECT_EQ(plot.PlotText[0], expected);  // anchor, legend number and extra fields untouched
  EXPECT_EQ(plot.PlotText[1], original.PlotText[1]);
}

TEST(TextEditAccept, UnchangedFieldsGiveTheSameRecord) {
  TPlotWInfo plot = plotWithTexts();
  const TPlotWInfo original = plot;
  for (int k = 1; k <= 3; ++k) {
    TextEdit edit(plot, k);
    ASSERT_EQ(edit.accept(), std::nullopt);
  }
  EXPECT_EQ(plot, original);
}

// Regression: OK in the text dialog marked the file modified whatever it changed; and a text
// in the symbol face (style 8, which no box shows) lost its face on an OK that changed nothing.
TEST(TextEditAccept, ChangedOnlyByARealChange) {
  TPlotWInfo plot = plotWithTexts();
  plot.PlotText[2].StyleNo = 8;
  const TPlotWInfo original = plot;
  const struct {
    const char* name;
    void (*edit)(TextFields&);
    bool changed;
  } cases[] = {
      {"nothing", [](TextFields&) {}, false},
      {"size typed as it was", [](TextFields& f) { f.Size = "16"; }, false},
      {"size", [](TextFields& f) { f.Size = "18"; }, true},
      {"opaque", [](TextFields& f) { f.Opaque = false; }, true},
      {"bold", [](TextFields& f) { f.Bold = true; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plot = original;
    TextEdit edit(plot, 3);
    c.edit(edit.fields());
    ASSERT_EQ(edit.accept(), std::nullopt);
    EXPECT_EQ(edit.changed(), c.changed);
    EXPECT_EQ(plot == original, !c.changed);
  }
}

TEST(TextEditDelete, RemovesOnlyThatText) {
  TPlotWInfo plot = plotWithTexts();
  const TPlotWInfo original = plot;
  TextEdit edit(plot, 2);
  edit.deleteText();
  ASSERT_EQ(plot.PlotText.size(), 2u);
  EXPECT_EQ(plot.PlotText[0], original.PlotText[0]);
  EXPECT_EQ(plot.PlotText[1], original.PlotText[2]);
}

}  // namespace
}  // namespace pvo::plot
