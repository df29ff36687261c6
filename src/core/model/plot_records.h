#pragma once
// The plot records as plain values: one plot (TPlotWInfo) owns its curves (PlotInfoRec, each
// with its X and Y data columns) and its free texts (PlotTextRec). The program state holds the
// plots in a vector (ProgramState::PlotList); the parameter file stores them byte for byte
// (plot_codec.h gives the layouts).
//
// Fields keep the names of the stored records. Arrays that the records index [1..2] (X, Y) or
// [1..10] are held 0-based: element 0 is the record's element 1. Device coordinates are
// pixels with y growing downwards. Strings hold Windows-1252 bytes as stored.
//
// Pointer and handle fields of the stored records are not held as addresses: links between
// records are the vectors themselves, and the remaining pointers and handles are held only as
// "set or nil" (PointerFlag), which is all the file keeps of them.
//
// The records sit with the state that holds them; they keep the plot namespace, in which the
// codec, the drawing and the edit rules (core/plot) name them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/format.h"

namespace pvo::plot {

// ---- what the fields hold, and what the plot and text dialogs offer for them -----------------

/// Capacity of an axis title (AxisName, AxisLabel) [characters].
inline constexpr std::size_t kAxisNameCapacity = 80;
/// Capacity of a plot text (PlotTextRec::theText) [characters].
inline constexpr std::size_t kPlotTextCapacity = 80;
/// Capacity of a plot's title, its tab caption (TPlotWInfo::Title) [characters].
inline constexpr std::size_t kPlotTitleCapacity = 255;
/// Colours of the colour table (ColorNo 0..15).
inline constexpr int kColorCount = 16;
/// Lines the dialog offers (LineNo 0 none, 1 solid, 2 thick, 3 dotted; 4 dashed is drawn but
/// not offered).
inline constexpr int kLineChoiceCount = 4;
/// Symbols the dialog offers (SymbolNo 0 none, 1..15).
inline constexpr int kSymbolChoiceCount = 16;
/// Digits the dialog offers for an axis's number labels (0..9).
inline constexpr int kDigitChoiceCount = 10;
/// Right or Bottom of a text's box holding this: centre the text on its anchor (Left, Top) at
/// the next drawing.
inline constexpr std::int32_t kCentreMarker = 999;

/// The position of a stored number in a dialog list of `items` entries numbered from 0 (-1: the
/// list cannot show it, and nothing is chosen).
inline int listIndexOf(int value, int items) {
  return value >= 0 && value < items ? value : -1;
}

/// Whether a pointer or handle field was set (the file stores 1) or nil (0).
using PointerFlag = bool;

/// A rectangle in device units.
struct Rect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // [px]
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// A point in device units.
struct Point {
  std::int32_t X = 0, Y = 0;  // [px]
  friend bool operator==(const Point&, const Point&) = default;
};

/// Kind of a curve; stored only, drawing does not read it.
enum class PlotTypeInd : std::uint8_t { Both = 0, Lines = 1, Symbols = 2, Bars = 3 };
/// Orientation of a plot text; Vert is rotated 90°, reading upwards.
enum class OrientationType : std::uint8_t { Horiz = 0, Vert = 1 };
/// What the last mouse press selected; stored only.
enum class SelectionType : std::uint8_t { theText = 0, thePlot = 1, ReSize = 2, XAxis = 3 };

/// Index of the X and Y elements of the [1..2] arrays.
inline constexpr std::size_t kX = 0;
inline constexpr std::size_t kY = 1;

/// One curve of a plot with its data.
struct PlotInfoRec {
  std::int32_t XYDataSize = 0;  // bytes allocated for each data column [bytes]; stored only
  /// [kX] X column, [kY] Y column, point i at index i - 1. Both hold the curve's NPts points.
  std::array<std::vector<double>, 2> XYData;
  PlotTypeInd PlotType = PlotTypeInd::Both;
  bool DoSpline = false;                     // smooth the curve with a cubic spline
  bool DoYScale = false;                     // own Y scale on the right-hand axis (second curve)
  std::array<bool, 2> LogLinear{};           // axis logarithmic
  std::array<bool, 2> GridLines{};           // [kX] vertical grid lines, [kY] horizontal ones
  std::array<double, 2> MinV{};              // axis minimum [axis unit]
  std::array<double, 2> MaxV{};              // axis maximum [axis unit]
  std::int16_t FirstRun = 0;                 // first row of the source table plotted
  std::int16_t LastRun = 0;                  // last row of the source table plotted
  std::array<std::int16_t, 2> AxisVar{};     // variable numbers in the source (X 0: row number)
  std::array<std::int16_t, 2> MajorTicks{};  // major intervals of linear axes
  std::array<std::string, 2> AxisName;       // axis titles, at most 80 characters
  std::int16_t Extra = 0;                    // stored only
  std::int16_t PlotNo = 0;                   // ordinal of the curve in its plot (1, 2, ...)
  std::array<model::DecForm, 2> Form{};      // number formats of the axis labels
  std::array<std::int16_t, 2> MinorTicks{};  // minor ticks between two major ticks
  std::int16_t LineNo = 0;                   // 0 none, 1 solid, 2 thick, 3 dotted, 4 dashed
  std::int16_t SymbolNo = 0;                 // 0 none, 1..15
  std::int16_t ColorNo = 0;                  // 0..15
  bool HotWire = false;                      // stored only
  std::array<std::int16_t, 2> ZeroLine{};    // stored only

  friend bool operator==(const PlotInfoRec&, const PlotInfoRec&) = default;
};

/// One free text of a plot (axis title, legend entry or a text the user placed).
struct PlotTextRec {
  std::string theText;  // at most 80 characters
  /// Box in device units; Left, Top the anchor; Right, Bottom recomputed at each drawing
  /// (999 in either: centre the text on Left, Top at the next drawing).
  Rect theRect;
  Rect myCopyRect;                // box saved while printing
  PointerFlag HF = false;         // font handle
  PointerFlag CopyHF = false;     // font handle saved while printing
  std::int16_t LegendPlotNo = 0;  // 0, or the PlotNo of the curve sampled left of the text
  std::int16_t ColorNo = 0;       // 0..15
  std::int16_t SizeNo = 0;        // character height [screen px]
  std::int16_t FontNo = 0;        // 1 Arial, 2 Times, 3 fixed pitch, 4 Symbol
  std::int16_t LeftJ = 0;         // stored only
  std::int16_t StyleNo = 0;       // bit sum: 1 bold, 2 italic, 4 underline; 8 symbol font
  bool Opaque = false;            // the text box is filled white before the text
  bool Box = false;               // stored only
  OrientationType Orientation = OrientationType::Horiz;
  std::int16_t Extra1 = 0, Extra2 = 0, Extra3 = 0;  // stored only
  bool ExtraB1 = false, ExtraB2 = false;            // stored only

  friend bool operator==(const PlotTextRec&, const PlotTextRec&) = default;
};

/// One plot: its window information, its curves and its texts.
struct TPlotWInfo {
  PointerFlag ClipRgn = false;  // clip region of the current drawing target
  std::int32_t originalR2 = 0;  // stored only
  Rect oldRect;                 // stored only
  std::int32_t H0 = 0;          // x of the left edge of the plot rectangle [px]
  std::int32_t HMax = 0;        // x of the right edge [px]
  std::int32_t V0 = 0;          // y of the bottom edge [px]
  std::int32_t VMax = 0;        // y of the top edge [px]
  Rect PlotMinMax;              // bounding box of the last screen drawing
  Point MPt;                    // stored only
  bool ButtonDown = false;      // stored only
  SelectionType Selection = SelectionType::theText;  // stored only
  PointerFlag SelectedText = false;                  // stored only
  Rect ReSizeRect;                                   // grip square on the bottom-right corner
  Rect XAxisRect, Y1AxisRect, Y2AxisRect;            // stored only
  Rect PlotRect;                                     // rubber band while moving or resizing
  std::int32_t HoldH0 = 0, HoldHMax = 0, HoldV0 = 0, HoldVMax = 0;  // edges saved while printing
  std::int32_t BorderColorNo = 0;                      // colour of the frame and the tick marks
  bool BorderPenThick = false;                         // frame drawn with the thick pen
  std::int32_t TickWidth = 0;                          // stored only
  std::int32_t MajorTickSize = 0;                      // [screen px]
  std::int32_t MinorTickSize = 0;                      // [screen px]
  std::int32_t YScale = 0;                             // ordinal of the curve being drawn
  Rect PlotClipRect;                                   // the plot rectangle
  std::int32_t LineNo = 0, SymbolNo = 0, ColorNo = 0;  // copies of the curve being drawn
  std::array<std::int32_t, 2> ZeroLine{};
  std::array<PointerFlag, 4> AxisHF{};        // axis fonts [0..3]: 1 X, 2 left Y, 3 right Y
  std::array<std::int32_t, 4> AxisColorNo{};  // [0..3]
  std::array<std::int32_t, 4> AxisStyleNo{};  // [0..3], bit sum as StyleNo
  std::array<std::int32_t, 4> AxisFontNo{};   // [0..3]
  std::int32_t MaxYAxisWidth = 0;             // widest left-axis label [px]
  std::int32_t SelectedTextNo = 0;            // text under the last mouse press, -1 none
  Rect oldPlotClipRect;                       // plot rectangle before a resize
  Rect PlotTextRect;                          // rubber band while moving a text
  Point LastClickPt;                          // last mouse press
  std::int32_t GridLineWidth = 0;             // stored only
  std::int32_t GridLineColorNo = 0;
  bool processedY2Scale = false;
  std::array<std::string, 2> AxisLabel;      // stored only, at most 80 characters
  std::int32_t oldRight = 0, oldBottom = 0;  // plot rectangle at the last mouse press
  std::int32_t CenterX = 0;                  // centring offset on the printed page [px]
  std::int32_t TopMargin = 0;                // page y of the plot while printing [px]
  std::array<std::int32_t, 4> AxisSizeNo{};  // axis font sizes [screen px], [0..3]
  bool doSpline = false;                     // copy of the drawn curve's DoSpline
  std::int32_t PlotType = 0;                 // 1 monthly, 2 parametric
  std::int32_t PlotNo = 0;                   // never assigned
  std::string Title;                         // tab caption, at most 255 characters
  std::array<std::int32_t, 10> ExtraI{};     // [1..10]
  std::array<bool, 10> ExtraB{};             // [1..10]
  std::array<double, 10> ExtraR{};           // [1..10]

  /// The curves in drawing order (the stored chain from FirstPlotInfo through next).
  std::vector<PlotInfoRec> Curves;
  /// The free texts in drawing order (the stored PlotText list).
  std::vector<PlotTextRec> PlotText;

  friend bool operator==(const TPlotWInfo&, const TPlotWInfo&) = default;
};

}  // namespace pvo::plot
