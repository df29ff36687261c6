#pragma once
// Text from files as messages quote it.
//
// A message is always one line of valid UTF-8, whatever the file it quotes holds: a location
// name or a version text may carry line ends, bytes that are no character of the expected
// encoding, or terminal control sequences (ESC [ ...). printableText() keeps every printable
// character as it is and writes every control byte, and every byte that cannot be read in the
// text's encoding, as \xNN (two upper-case hexadecimal digits), so the message keeps its one
// line and can neither break the message box nor steer the terminal of the command-line tool.

#include <cstdint>
#include <string>
#include <string_view>

namespace pvo::model {

/// How the bytes of a text are to be read.
enum class TextEncoding : std::uint8_t {
  /// One byte a character, the code page of the program's own files (names and texts stored in
  /// parameter, weather and load files).
  Windows1252,
  /// File names, JSON sources, and messages already built.
  Utf8,
};

/// The text as UTF-8 with every control character written as \xNN, byte by byte:
/// - Windows1252: bytes 0x00..0x1F and 0x7F, and the five codes the code page leaves
///   unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D); every other byte becomes its character in
///   UTF-8 (0xB2 gives "²", 0x80 gives "€").
/// - Utf8: bytes 0x00..0x1F and 0x7F, the bytes of the C1 controls U+0080..U+009F and of the
///   line and paragraph separators U+2028 and U+2029, and every byte that is not part of a
///   well-formed UTF-8 character (a stray continuation byte, a cut sequence, an overlong form,
///   a surrogate, a code point beyond U+10FFFF); every other character is kept.
/// Escaping is stable: printable text, and text that went through printableText() once, come
/// back unchanged from the Utf8 reading.
std::string printableText(std::string_view text, TextEncoding encoding);

/// A message the program built, for a message box: its own line breaks ("\n", as in a list of
/// rows) are kept, every other control character is written as printableText (Utf8) writes it.
std::string printableMessage(std::string_view text);

/// True when every byte of `text` belongs to a well-formed UTF-8 character (so that text of
/// unknown encoding can be quoted as UTF-8 when it is, and as Windows-1252 otherwise).
bool isWellFormedUtf8(std::string_view text);

}  // namespace pvo::model
