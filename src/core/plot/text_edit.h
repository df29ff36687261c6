#pragma once
// The rules of the "Specify Text Characteristics" dialog over one text of a plot, without any
// widget: what the dialog shows, what OK stores, and deleting the text. Cancel needs no call:
// nothing is written before OK.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/plot_records.h"
#include "core/plot/plot_edit.h"

namespace pvo::plot {

/// The "Font" list; the item index is the font number.
inline constexpr std::array<std::string_view, 8> kTextFontNames{
    "MS LineDraw",       "Arial", "Times New Roman", "Courier New", "Symbol", "Century SchoolBk",
    "Bookman Old Style", "System"};

/// Text sizes the dialog accepts [screen px].
inline constexpr int kMinTextSize = 6;
inline constexpr int kMaxTextSize = 99;

/// Every control of the text dialog that OK reads.
struct TextFields {
  std::string Text;        // the text, Windows-1252 bytes
  int ColorIndex = 0;      // "Color": 0..15, -1 nothing chosen
  std::string Size;        // "Size"
  int FontIndex = 0;       // "Font": index into kTextFontNames, -1 nothing chosen
  bool Bold = false;       // "Bold"
  bool Italic = false;     // "Italic"
  bool Underline = false;  // "Underline"
  bool Opaque = false;     // "Opaque background"
  bool Frame = false;      // "Frame text" (not shown, kept)
  bool Horizontal = true;  // "Horizontal" chosen (else "Vertical")
  friend bool operator==(const TextFields&, const TextFields&) = default;
};

/// One use of the text dialog on text `textNo` (1-based) of a plot.
class TextEdit {
 public:
  /// Opening: the fields show the text. Throws std::out_of_range when the plot has no text
  /// `textNo`.
  TextEdit(TPlotWInfo& plot, int textNo);

  int textNo() const { return textNo_; }
  TextFields& fields() { return fields_; }
  const TextFields& fields() const { return fields_; }

  /// OK: refuses a size that is not a whole number from 6 to 99 (nothing is stored; the
  /// dialog focuses the size, beeps and stays open). Otherwise stores the size, the text cut
  /// to 80 characters, colour, font, orientation, opaque, frame and the style
  /// bold + 2 italic + 4 underline, and returns nothing. A list with nothing chosen keeps
  /// the stored number; style boxes left as shown keep the stored style (the symbol face 8
  /// has no box).
  std::optional<FieldRefusal> accept();

  /// Whether the text differs from the text as the dialog opened it. OK with nothing changed
  /// leaves the file unmodified.
  bool changed() const;

  /// Delete: removes the text from the plot's text list; the dialog closes as with OK. The
  /// object must not be used afterwards.
  void deleteText();

 private:
  TPlotWInfo& plot_;
  int textNo_;
  TextFields fields_;
  TextFields shown_;    // the fields as the dialog opened
  PlotTextRec opened_;  // the text as the dialog opened it
};

}  // namespace pvo::plot
