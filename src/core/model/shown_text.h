#pragma once
// Numbers and units as a reader sees them in fields and messages, where the stored value must
// not be misrepresented by the text.

#include <string>
#include <string_view>

#include "core/model/format.h"

namespace pvo::model {

/// Significant digits to which a field shows a stored value that its own decimals do not show.
/// The unit tables give their factors to six significant digits (0.555556 for °F to °C), so a
/// value that went through a conversion is known to six: more would show the conversion's
/// noise (25 °C as 76.999964 °F) instead of the value.
inline constexpr int kShownSignificantDigits = 6;

/// The text of a field that shows values with `form`, for the stored value x: FormatNum(form, x)
/// when x, rounded to kShownSignificantDigits significant digits, has no more decimals than the
/// field shows; otherwise x with as many decimals as it needs at that precision (trailing zeros
/// dropped), so that a field never shows a value it does not hold (0.9 in a field of no
/// decimals reads "0.9", not "1"). Other styles, and values written in exponential form, are
/// FormatNum's.
std::string FormatFieldValue(DecForm form, long double x);

/// A unit name as a reader sees it on screen and in messages: the powers written "^2" and "^3"
/// in the unit tables raised ("kJ/m^2" reads "kJ/m\u00B2"), in UTF-8.
std::string raisedPowers(std::string_view unit);

}  // namespace pvo::model
