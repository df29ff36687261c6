#include "core/model/printable.h"

#include "core/model/bytes.h"

namespace pvo::model {
namespace {

void appendEscaped(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

bool isAsciiControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

/// Windows-1252 codes without a character: Windows maps them to the C1 controls.
bool isUnassignedWindows1252(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

/// Length of the well-formed UTF-8 character at the start of `text` (1..4), or 0 when the
/// bytes there are no such character (Unicode's table of well-formed byte sequences).
std::size_t utf8CharacterLength(std::string_view text, char32_t& codePoint) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;  // a continuation byte, an overlong lead (C0, C1) or F5..FF
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (at(i) & 0x3F);
  }
  return length;
}

/// Characters that act on the display rather than show: the C1 controls (CSI, NEL ...) and
/// the line and paragraph separators, which start a new line in a message box.
bool isControlCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

bool isWellFormedUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t codePoint = 0;
    const std::size_t length = utf8CharacterLength(text.substr(i), codePoint);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string printableText(std::string_view text, TextEncoding encoding) {
  std::string out;
  out.reserve(text.size());
  if (encoding == TextEncoding::Windows1252) {
    for (const char ch : text) {
      const auto byte = static_cast<unsigned char>(ch);
      if (isAsciiControl(byte) || isUnassignedWindows1252(byte)) {
        appendEscaped(out, byte);
      } else {
        out += windows1252ToUtf8(std::string_view(&ch, 1));
      }
    }
    return out;
  }
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t codePoint = 0;
    const std::size_t length = utf8CharacterLength(text.substr(i), codePoint);
    if (length == 0) {
      appendEscaped(out, static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    if (isControlCharacter(codePoint)) {
      for (std::size_t k = 0; k < length; ++k)
        appendEscaped(out, static_cast<unsigned char>(text[i + k]));
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

std::string printableMessage(std::string_view text) {
  std::string shown;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    shown += printableText(text.substr(start, end - start), TextEncoding::Utf8);
    if (end == std::string_view::npos) break;
    shown += '\n';
    start = end + 1;
  }
  return shown;
}

}  // namespace pvo::model
