/*
 * Implements the bounds-checked little-endian reader, the appending writer, and the
 * Windows-1252/UTF-8 conversions. Every ByteReader read first calls need, which throws
 * ShortReadError before pos_ moves. Integers and doubles are assembled from their
 * highest-addressed byte downward. ByteWriter emits them lowest byte first, so what one writes the
 * other reads back. Both conversion directions share one 32-entry table for bytes 0x80..0x9F.
 */
#include "core/model/bytes.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace pvo::model {
namespace {

// For example, source "a.PVO", offset 10, wanted 4 and available 2 give "a.PVO: unexpected end of
// data at byte 10 (needed 4 bytes, 2 left)". An empty source drops the prefix.
std::string shortReadMessage(const std::string& source, std::size_t offset, std::size_t wanted,
                             std::size_t available) {
  std::string message;
  if (!source.empty()) message = source + ": ";
  message += "unexpected end of data at byte " + std::to_string(offset) + " (needed " +
             std::to_string(wanted) + " bytes, " + std::to_string(available) + " left)";
  return message;
}

}  // namespace

ShortReadError::ShortReadError(const std::string& source, std::size_t offset, std::size_t wanted,
                               std::size_t available)
    : pvo::FileError(source, shortReadMessage(source, offset, wanted, available)),
      offset_(offset) {}

ByteReader::ByteReader(std::span<const std::uint8_t> data, std::string source)
    : data_(data), source_(std::move(source)) {}

void ByteReader::need(std::size_t n) const {
  if (n > remaining()) throw ShortReadError(source_, pos_, n, remaining());
}

void ByteReader::seek(std::size_t offset) {
  // An offset equal to the size is allowed and puts the position at the end. The error reports the
  // requested offset with zero wanted and zero left.
  if (offset > data_.size()) throw ShortReadError(source_, offset, 0, 0);
  pos_ = offset;
}

void ByteReader::skip(std::size_t n) {
  need(n);
  pos_ += n;
}

std::uint8_t ByteReader::readU8() {
  need(1);
  return data_[pos_++];
}

std::int16_t ByteReader::readI16() {
  need(2);
  // Byte pos_ is the low half, so 0x34 0x12 gives 0x1234. Going through uint16 first makes 0xFF
  // 0xFF read as -1.
  const auto v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return static_cast<std::int16_t>(v);
}

std::int32_t ByteReader::readI32() {
  need(4);
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
  pos_ += 4;
  return static_cast<std::int32_t>(v);
}

double ByteReader::readF64() {
  need(8);
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
  pos_ += 8;
  return std::bit_cast<double>(v);
}

double ByteReader::readExtended80() {
  need(kExtended80Size);
  double value = 0;
  try {
    // need has made sure all 10 bytes are there, so the fixed-size view stays within the data.
    // pos_ moves only after decoding succeeds.
    value = decodeExtended80(data_.subspan(pos_).first<kExtended80Size>());
  } catch (const Extended80Error& e) {
    std::string message = source_.empty() ? std::string() : source_ + ": ";
    message += "byte " + std::to_string(pos_) + ": " + e.what();
    throw pvo::FileError(source_, message);
  }
  pos_ += kExtended80Size;
  return value;
}

Real48 ByteReader::readReal48() {
  Real48 r;
  r.bytes = readArray<6>();
  return r;
}

MonthArray ByteReader::readMonthArray() {
  need(13 * 6);
  MonthArray a;
  for (auto& value : a) value = readReal48();
  return a;
}

std::span<const std::uint8_t> ByteReader::readBytes(std::size_t n) {
  need(n);
  const auto view = data_.subspan(pos_, n);
  pos_ += n;
  return view;
}

std::string ByteReader::readCountedString(std::size_t capacity) {
  // The full capacity is always consumed, capacity+1 bytes in all, even for a shorter text. A
  // length byte of 20 with capacity 15 yields 15 characters.
  const auto raw = readBytes(capacity + 1);
  const std::size_t length = std::min<std::size_t>(raw[0], capacity);
  return std::string(raw.begin() + 1, raw.begin() + 1 + static_cast<std::ptrdiff_t>(length));
}

void ByteWriter::writeU8(std::uint8_t v) {
  out_.push_back(v);
}

void ByteWriter::writeI16(std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  out_.push_back(static_cast<std::uint8_t>(u & 0xFF));
  out_.push_back(static_cast<std::uint8_t>(u >> 8));
}

void ByteWriter::writeI32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void ByteWriter::writeF64(double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void ByteWriter::writeExtended80(double v) {
  writeBytes(encodeExtended80(v));
}

void ByteWriter::writeReal48(const Real48& v) {
  writeBytes(v.bytes);
}

void ByteWriter::writeMonthArray(const MonthArray& v) {
  for (const auto& value : v) writeReal48(value);
}

void ByteWriter::writeBytes(std::span<const std::uint8_t> bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::writeZeros(std::size_t n) {
  out_.insert(out_.end(), n, 0);
}

void ByteWriter::writeCountedString(std::string_view text, std::size_t capacity) {
  const std::size_t length = std::min(text.size(), capacity);
  writeU8(static_cast<std::uint8_t>(length));
  for (std::size_t i = 0; i < length; ++i) writeU8(static_cast<std::uint8_t>(text[i]));
  // The padding keeps every field at capacity+1 bytes, as the reader expects. For example, "abc"
  // at capacity 15 writes 3, then 'a' 'b' 'c', then 12 zeros.
  writeZeros(capacity - length);
}

namespace {

// Code points of Windows-1252 bytes 0x80..0x9F; 0x00..0x7F and 0xA0..0xFF equal their code.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each code point passed in is either a byte value or a table entry, all below 0x10000, so no
// four-byte form is needed.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    // For example, byte 0x80 becomes U+20AC, written as E2 82 AC, while byte 0xE9 stays U+00E9,
    // written as C3 A9.
    appendUtf8(out, (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char32_t{b});
  }
  return out;
}

std::string utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t c = 0;
    std::size_t length = 0;
    if (b < 0x80) {
      c = b;
      length = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      length = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      length = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      length = 4;
    }
    // An unknown lead byte, a sequence cut short by the end of the text, or a byte that is not a
    // continuation gives one '?'. Only the lead byte is then skipped, so the bytes after it are
    // read again as new lead bytes.
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (cont & 0x3F);
    }
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    i += length;
    // Any other code point is searched for in the table. "€" (E2 82 AC) decodes to 0x20AC and maps
    // to byte 0x80. U+0081 maps back to 0x81, but U+0080 is not in the table and becomes '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    char mapped = '?';
    for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
      if (kCp1252High[k] == c) mapped = static_cast<char>(0x80 + k);
    }
    out += mapped;
  }
  return out;
}

}  // namespace pvo::model
