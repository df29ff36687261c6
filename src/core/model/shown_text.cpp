#include "core/model/shown_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pvo::model {

std::string FormatFieldValue(DecForm form, long double x) {
  const std::string shown = FormatNum(form, x);
  const long double magnitude = std::fabs(x);
  // Exponential forms already carry the value's digits; zero and the marker need none.
  if (form.Style != DecStyle::FixedDecimal || !std::isfinite(x) || isInfinityMarker(x) ||
      magnitude == 0 || magnitude >= 1e15L || magnitude < 1e-20L) {
    return shown;
  }
  const int fieldDecimals = std::max<int>(form.Digits, 0);
  // Decimals that give kShownSignificantDigits significant digits for this magnitude.
  const int leading = static_cast<int>(std::floor(std::log10(magnitude)));
  const int decimals = std::max(0, kShownSignificantDigits - 1 - leading);
  if (decimals <= fieldDecimals) return shown;
  std::string full = FormatNum({DecStyle::FixedDecimal, static_cast<std::int16_t>(decimals)}, x);
  // Trailing zeros say nothing: the value needs only the decimals before them.
  const std::size_t point = full.find('.');
  std::size_t end = full.size();
  while (end > point + 1 && full[end - 1] == '0') --end;
  const int needed = static_cast<int>(end - point - 1);
  if (needed <= fieldDecimals) return shown;
  full.resize(end);
  return full;
}

std::string raisedPowers(std::string_view unit) {
  std::string text;
  text.reserve(unit.size() + 4);
  for (std::size_t i = 0; i < unit.size(); ++i) {
    if (unit[i] == '^' && i + 1 < unit.size() && (unit[i + 1] == '2' || unit[i + 1] == '3')) {
      text += unit[i + 1] == '2' ? "\u00B2" : "\u00B3";
      ++i;
    } else {
      text += unit[i];
    }
  }
  return text;
}

}  // namespace pvo::model
