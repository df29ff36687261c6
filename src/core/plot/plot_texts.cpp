#include "core/plot/plot_texts.h"

#include <algorithm>

#include "core/model/bytes.h"
#include "core/plot/axis.h"
#include "core/plot/line_style.h"
#include "core/plot/plot_symbols.h"

namespace pvo::plot {

namespace {

// Right or Bottom of a text box: centre the text on its anchor at the next drawing.

// An opaque text hides what lies under its box behind the plot's own background, white.
constexpr Rgb kTextBackground{255, 255, 255};

// The background of an opaque text: the part of its box over the plot rectangle, where curves
// and grid lines run. Outside it the window is white already; filling there would only cut
// into axis labels that a title placed beside the axis overlaps.
void fillTextBackground(DrawSession& s, const Rect& box) {
  const Rect& plot = s.plot.PlotClipRect;
  const Rect r{std::max(box.Left, plot.Left), std::max(box.Top, plot.Top),
               std::min(box.Right, plot.Right), std::min(box.Bottom, plot.Bottom)};
  if (r.Left < r.Right && r.Top < r.Bottom) s.canvas.FillRect(r, kTextBackground);
}

// Style bits of a font.
constexpr int kUnderlineBit = 4;
constexpr int kItalicBit = 2;
constexpr int kSymbolStyle = 8;

// Legend sample left of the text [screen px]: the line from 24 to 2 px left of the text, the
// symbol 14 px left of it.
constexpr double kSampleLineStart = 24;
constexpr double kSampleLineEnd = 2;
constexpr double kSampleSymbol = 14;

void drawLegendSample(DrawSession& s, const PlotTextRec& text) {
  const auto curve =
      std::find_if(s.plot.Curves.begin(), s.plot.Curves.end(),
                   [&](const PlotInfoRec& c) { return c.PlotNo == text.LegendPlotNo; });
  if (curve == s.plot.Curves.end()) return;
  const double t = s.printing() ? s.context.PlotScale : 1.0;
  const Rect& r = text.theRect;
  const std::int32_t ym = (r.Top + r.Bottom) / 2;
  if (curve->LineNo != 0) {
    if (const auto pen = CurvePenType(curve->LineNo)) s.SetLinePen(*pen, curve->ColorNo);
    s.canvas.Line({r.Left - roundPx(kSampleLineStart * t), ym},
                  {r.Left - roundPx(kSampleLineEnd * t), ym});
  }
  const Point symbolAt{r.Left - roundPx(kSampleSymbol * t), ym};
  DrawSymbol(s.canvas, symbolAt, curve->SymbolNo, curve->ColorNo, s.context.PlotScale);
  s.FillPlotMinMax(symbolAt.X, symbolAt.Y);
}

}  // namespace

FontSpec PlotFont(int fontNo, int size, OrientationType orientation, int colorNo, int styleNo,
                  double plotScale, bool printing) {
  FontSpec f;
  f.Height = printing ? static_cast<std::int32_t>(roundHalfEven(plotScale * size)) : size;
  f.Vertical = orientation == OrientationType::Vert;
  f.Color = PlotColor(colorNo);
  if (styleNo == kSymbolStyle) {
    f.Face = "Symbol";
    return f;
  }
  switch (fontNo) {
    case 1:
      f.Face = "Arial";
      break;
    case 2:
      f.Face = "Times";
      break;
    case 3:
      f.FixedPitch = true;
      break;
    case 4:
      f.Face = "Symbol";
      break;
    default:
      break;
  }
  int style = styleNo;
  if (style >= kUnderlineBit) {
    f.Underline = true;
    style -= kUnderlineBit;
  }
  if (style >= kItalicBit) {
    f.Italic = true;
    style -= kItalicBit;
  }
  f.Bold = style == 1;
  return f;
}

int LegendTextWidth(Canvas& canvas, const std::string& text) {
  // The window's canvas font set to 12 points: 16 px on the 96 pixels-per-inch screen the
  // plot window's pixel sizes are laid out for. Wider than the 14 px the entries are drawn
  // in, so neighbouring entries never touch.
  FontSpec f;
  f.Face = "Arial";
  f.Height = kLegendMeasureHeight;
  canvas.SetFont(f);
  return canvas.MeasureText(model::windows1252ToUtf8(text)).Width;
}

void DrawPlotText(DrawSession& s, PlotTextRec& text) {
  s.SelectFont(PlotFont(text.FontNo, text.SizeNo, text.Orientation, text.ColorNo, text.StyleNo,
                        s.context.PlotScale, s.printing()));
  const std::string shown = model::windows1252ToUtf8(text.theText);
  const TextExtent extent = s.canvas.MeasureText(shown);
  const std::int32_t w = extent.Width;
  const std::int32_t ht = extent.Height;
  Rect& r = text.theRect;
  if (text.Orientation == OrientationType::Horiz) {
    if (r.Right == kCentreMarker) r.Left = r.Left - w / 2 - 1;
    if (r.Bottom == kCentreMarker) r.Top = r.Top - ht / 2 - 1;
    r.Right = r.Left + w + 2;
    r.Bottom = r.Top + ht + 2;
    if (text.Opaque) fillTextBackground(s, r);
    s.DrawTextAt(r.Left, r.Top, shown, 1, 1);
    if (text.LegendPlotNo > 0) drawLegendSample(s, text);
  } else {
    // The extent is measured along the reading direction; the box on the page is upright.
    const std::int32_t across = std::min(w, ht);
    const std::int32_t along = std::max(w, ht);
    if (r.Right == kCentreMarker) r.Left = r.Left - across / 2 - 1;
    if (r.Bottom == kCentreMarker) r.Top = r.Top - along / 2 - 1;
    r.Bottom = r.Top + along + 2;
    r.Right = r.Left + across + 2;
    if (text.Opaque) fillTextBackground(s, r);
    s.canvas.Text({r.Left, r.Bottom}, shown);
  }
  s.FillPlotMinMax(r.Left, r.Top);
  s.FillPlotMinMax(r.Right, r.Bottom);
}

void DrawPlotTexts(DrawSession& s) {
  for (PlotTextRec& text : s.plot.PlotText) {
    if (s.printing()) {
      text.myCopyRect = text.theRect;
      const Point topLeft = s.ScreenToPage({text.theRect.Left, text.theRect.Top});
      const Point bottomRight = s.ScreenToPage({text.theRect.Right, text.theRect.Bottom});
      text.theRect = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
      text.CopyHF = text.HF;
      text.HF = false;
    }
    DrawPlotText(s, text);
    if (s.printing()) {
      text.theRect = text.myCopyRect;
      text.HF = text.CopyHF;
    }
  }
}

}  // namespace pvo::plot
