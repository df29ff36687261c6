#pragma once
// The rules of the "Modify Plot" dialog over one plot, without any widget: the texts its
// fields show, the changes written into the curves at once (number formats) and on OK (axes,
// line, symbol, colour, smoothing), Cancel through two backups, and deleting a curve.
//
// The X axis is drawn by the first curve and the left Y axis by the first curve too; a second
// curve with its own Y scale draws the right-hand axis. OK therefore writes the axis settings
// into the first curve, or into the second when the second is selected; in that case the X
// settings are copied to the first curve as well, which draws the X axis. Curves drawn on the
// axis that was edited follow it, and a second curve given a Y scale of its own gets the
// right-hand axis and its title (curve_axes.h), so that no curve is drawn against a scale that
// no axis shows.
//
// A field whose text the user left as shown keeps the exact value behind it: the texts show
// the limits rounded to the axis format, and OK must not move an axis the user did not touch.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/plot_records.h"

namespace pvo::plot {

/// A field of the plot and text dialogs that can refuse its text.
enum class EditField : std::uint8_t { SizeX, SizeY, MinX, MaxX, MinY, MaxY, TextSize };

/// Why a field refused its text.
enum class RefusalReason : std::uint8_t {
  NotANumber,        // not a number (or one beyond the range of a stored value)
  NotAnInteger,      // a size that is not a whole number
  SizeOutOfRange,    // a whole number outside the sizes allowed
  NotAboveMinimum,   // a maximum equal to or below the minimum just read
  NotPositiveOnLog,  // a limit of zero or below on a logarithmic axis
};

/// Most decimals a limit field shows.
inline constexpr int kMaxLimitDigits = 12;

/// A limit as the "Minimum" and "Maximum" fields show it: in the axis format, with as many
/// more decimals (up to kMaxLimitDigits) as the stored value needs to read back as itself.
std::string LimitText(model::DecForm form, double value);

/// The first field OK refused: the dialog says why, focuses and selects it, beeps and stays
/// open.
struct FieldRefusal {
  EditField Field;
  RefusalReason Reason;
  friend bool operator==(const FieldRefusal&, const FieldRefusal&) = default;
};

/// The message a refusal shows: which field, and what it accepts.
std::string RefusalMessage(const FieldRefusal& refusal);

/// A whole number typed in a size field: optional blanks around an optional sign and decimal
/// digits; nothing when the text is anything else or beyond the 32-bit range.
std::optional<int> ParseWholeNumber(std::string_view text);

/// Axis font sizes the dialog accepts [screen px].
inline constexpr int kMinAxisSize = 1;
inline constexpr int kMaxAxisSize = 999;

/// The controls of one axis group ("X-Axis" or "Y-Axis") as the dialog shows them.
struct AxisFields {
  int StyleIndex = -1;        // "Format": 0 "E", 1 "F"; -1 nothing chosen
  int DigitIndex = -1;        // digits "0".."9"; -1 nothing chosen
  std::string Minimum;        // "Minimum"
  std::string Maximum;        // "Maximum"
  std::string Interval;       // "Interval" (the width of one major interval)
  bool IntervalShown = true;  // the "Interval" label and field are hidden on a log axis
  bool Log = false;           // "Log" chosen (else "Linear")
  bool Gridlines = false;     // "Gridlines"
  std::string Size;           // "Axis scale font size"
  friend bool operator==(const AxisFields&, const AxisFields&) = default;
};

/// Every control of "Modify Plot" that OK reads.
struct ModPlotFields {
  std::array<AxisFields, 2> Axis;  // [kX], [kY]
  int LineIndex = 0;               // "Line": 0 "None", 1 "Solid", 2 "Thick", 3 "Dotted"
  int SymbolIndex = 0;             // "Symbol": 0 "None", 1..15
  int ColorIndex = 0;              // "Color": 0..15
  bool Smoothing = false;          // "Smoothing"
  friend bool operator==(const ModPlotFields&, const ModPlotFields&) = default;
};

/// What deleting the selected curve asks of the caller.
enum class CurveDeletion : std::uint8_t {
  Removed,      // the curve is gone and the rest renumbered; repaint and close the dialog
  DisposePlot,  // it was the plot's only curve: dispose of the whole plot
};

/// One use of "Modify Plot" on one plot, from opening to OK, Cancel or Delete. The plot must
/// hold at least one curve and stay in place (no curves added or removed by anyone else)
/// while the dialog is open. The caller reads fields() into its controls after opening and
/// after every call below, and writes the user's entries into fields() before OK.
class ModPlotEdit {
 public:
  /// Opening: numbers the curves 1, 2, ... in list order, selects the last curve and fills
  /// the fields from it (both axis groups, sizes from the plot) and keeps the plot as opened for
  /// Cancel.
  explicit ModPlotEdit(TPlotWInfo& plot);

  /// The curve list lines: "k. " + Y title + " vs. " + X title, texts as stored.
  const std::vector<std::string>& curveLines() const { return lines_; }
  /// The selected curve's number (1-based).
  int plotNo() const { return plotNo_; }

  ModPlotFields& fields() { return fields_; }
  const ModPlotFields& fields() const { return fields_; }

  /// Selecting curve `plotNo` (1-based) in the list: the curve selected before is restored
  /// from its backup (undoing format changes written into it), the new one is backed up and
  /// shown with its line, symbol, colour, smoothing and Y limits, interval and format. The
  /// X fields are kept. A number outside the list changes nothing.
  void selectCurve(int plotNo);

  /// A change of the format lists of `axis` (kX or kY) to the fields' StyleIndex and
  /// DigitIndex: written at once into the selected curve's Form, and "Minimum" and "Maximum"
  /// of that axis are shown again in the new format (replacing what was typed there).
  void formatChanged(std::size_t axis);

  /// The "Linear" / "Log" radios of `axis`: "Log" hides the interval and shows "F" and "0" in
  /// the format lists; "Linear" shows the interval again. Nothing is written into a curve.
  void scaleChanged(std::size_t axis, bool log);

  /// OK with the fields as they stand. Returns the first refused field, or nothing when
  /// everything was accepted (repaint the plot and close the dialog). A refused axis size
  /// stores nothing. A refused limit stops the reading of the remaining limits, but the
  /// values accepted before it are kept, and the tick intervals, formats and the selected
  /// curve's line, symbol, colour and smoothing are still stored.
  std::optional<FieldRefusal> accept();

  /// What the last accept() drew otherwise than typed, one sentence each: an interval that is
  /// no width, wider than the range or not a whole part of it, with the intervals drawn
  /// instead. The dialog says so on OK.
  const std::vector<std::string>& corrections() const { return corrections_; }

  /// Cancel: everything the dialog wrote into the plot since it opened (format changes, and
  /// what a refused OK stored: axis font sizes, limits, curves and titles) is undone. Repaint
  /// the plot.
  void cancel();

  /// Whether the plot differs from the plot as the dialog opened it: its curves, texts or axis
  /// font sizes. OK with nothing changed leaves the file unmodified.
  bool changed() const;

  /// Delete: removes the selected curve, unless it is the plot's only curve (then the caller
  /// disposes of the whole plot). The remaining curves are renumbered; the curve's legend
  /// entry goes, the other entries keep their curves, and the axis titles name the curves that
  /// draw the axes now. The dialog closes; the object must not be used afterwards.
  CurveDeletion deleteSelected();

 private:
  PlotInfoRec& selected() { return plot_.Curves[static_cast<std::size_t>(plotNo_ - 1)]; }
  /// Shows the selected curve (SetPlotLineInfo): backs the curve up, fills the line, symbol,
  /// colour and smoothing, and the Y limits, interval and format.
  void showSelected();
  /// Fills the format lists, limits and interval of `axis` from `curve`.
  void showAxis(const PlotInfoRec& curve, std::size_t axis);
  void showLimits(const PlotInfoRec& curve, std::size_t axis);
  void renumber();

  /// The text each limit and interval field shows and the exact value behind it.
  struct ShownAxis {
    std::string Minimum, Maximum, Interval;
    double MinV = 0, MaxV = 0;
    std::int16_t MajorTicks = 0;
  };

  TPlotWInfo& plot_;
  TPlotWInfo opened_;  // the plot as the dialog opened it
  std::array<ShownAxis, 2> shown_;
  int plotNo_ = 1;
  PlotInfoRec backupPlotInfo_;
  std::vector<std::string> lines_;
  ModPlotFields fields_;
  std::vector<std::string> corrections_;
};

}  // namespace pvo::plot
