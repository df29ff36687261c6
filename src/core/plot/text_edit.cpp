/*
 * Holds one use of the text dialog. The constructor copies text textNo of the plot into the
 * editable fields and keeps two snapshots: shown_ of the fields and opened_ of the record. accept
 * checks the size before writing anything, then writes the fields back into the same record.
 * changed compares that record with opened_, and deleteText erases it. The plot is held by
 * reference, so it must outlive the object.
 */
#include "core/plot/text_edit.h"

#include <stdexcept>

namespace pvo::plot {

namespace {

// Style bits as stored in StyleNo: Bold and Underline together store 1 + 4 = 5.
constexpr int kBold = 1;
constexpr int kItalic = 2;
constexpr int kUnderline = 4;

}  // namespace

TextEdit::TextEdit(TPlotWInfo& plot, int textNo) : plot_(plot), textNo_(textNo) {
  if (textNo < 1 || textNo > static_cast<int>(plot_.PlotText.size())) {
    throw std::out_of_range("TextEdit: the plot has no text " + std::to_string(textNo));
  }
  const PlotTextRec& text = plot_.PlotText[static_cast<std::size_t>(textNo - 1)];
  fields_.Text = text.theText;
  fields_.ColorIndex = listIndexOf(text.ColorNo, kColorCount);
  fields_.Size = std::to_string(text.SizeNo);
  fields_.FontIndex = listIndexOf(text.FontNo, static_cast<int>(kTextFontNames.size()));
  fields_.Bold = (text.StyleNo & kBold) != 0;
  fields_.Italic = (text.StyleNo & kItalic) != 0;
  fields_.Underline = (text.StyleNo & kUnderline) != 0;
  fields_.Opaque = text.Opaque;
  fields_.Frame = text.Box;
  fields_.Horizontal = text.Orientation == OrientationType::Horiz;
  // shown_ lets accept tell which style boxes were changed.
  shown_ = fields_;
  opened_ = text;
}

std::optional<FieldRefusal> TextEdit::accept() {
  const std::optional<int> size = ParseWholeNumber(fields_.Size);
  if (!size) return FieldRefusal{EditField::TextSize, RefusalReason::NotAnInteger};
  // Both checks come before the first write, so a refused OK leaves the record as it was opened.
  if (*size < kMinTextSize || *size > kMaxTextSize) {
    return FieldRefusal{EditField::TextSize, RefusalReason::SizeOutOfRange};
  }

  PlotTextRec& text = plot_.PlotText[static_cast<std::size_t>(textNo_ - 1)];
  text.SizeNo = static_cast<std::int16_t>(*size);
  text.theText = fields_.Text.substr(0, kPlotTextCapacity);
  // An index of -1 (nothing chosen) or one out of range leaves the stored colour as it is.
  if (fields_.ColorIndex >= 0 && fields_.ColorIndex < kColorCount) {
    text.ColorNo = static_cast<std::int16_t>(fields_.ColorIndex);
  }
  if (fields_.FontIndex >= 0 && fields_.FontIndex < static_cast<int>(kTextFontNames.size())) {
    text.FontNo = static_cast<std::int16_t>(fields_.FontIndex);
  }
  text.Orientation = fields_.Horizontal ? OrientationType::Horiz : OrientationType::Vert;
  text.Opaque = fields_.Opaque;
  text.Box = fields_.Frame;
  // A StyleNo the boxes cannot show, such as 8, survives OK unless a box changed. Any change
  // rebuilds it from the three boxes alone.
  if (fields_.Bold != shown_.Bold || fields_.Italic != shown_.Italic ||
      fields_.Underline != shown_.Underline) {
    text.StyleNo =
        static_cast<std::int16_t>((fields_.Bold ? kBold : 0) + (fields_.Italic ? kItalic : 0) +
                                  (fields_.Underline ? kUnderline : 0));
  }
  return std::nullopt;
}

bool TextEdit::changed() const {
  // A text number past the end means the text was deleted, which counts as a change.
  if (textNo_ > static_cast<int>(plot_.PlotText.size())) return true;
  return plot_.PlotText[static_cast<std::size_t>(textNo_ - 1)] != opened_;
}

void TextEdit::deleteText() {
  // textNo_ is not adjusted, so later calls would address another text or none.
  plot_.PlotText.erase(plot_.PlotText.begin() + (textNo_ - 1));
}

}  // namespace pvo::plot
