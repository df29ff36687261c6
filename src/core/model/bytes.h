#pragma once
// Little-endian packing of the program's binary files (parameter files, weather files).
//
// Every value is assembled byte by byte with shifts; doubles travel through std::bit_cast of
// their 64-bit pattern. Nothing is ever copied as a whole struct, so the files do not depend on
// the compiler's layout or the host's byte order.
//
// Strings are single-byte Windows-1252 characters stored as "counted strings": one length byte
// followed by a fixed number of character bytes (the capacity), of which only the first
// `length` are meaningful. A `str15` is a counted string of capacity 15 (16 bytes in all).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/errors.h"
#include "core/model/extended80.h"
#include "core/model/real48.h"

namespace pvo::model {

/// A read ran past the end of the data. The message names the source (file name, when the
/// reader was given one) and the byte offset at which the read started.
class ShortReadError : public pvo::FileError {
 public:
  ShortReadError(const std::string& source, std::size_t offset, std::size_t wanted,
                 std::size_t available);
  /// Offset of the first byte the failed read wanted [bytes from the start of the data].
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

/// Bounds-checked little-endian reader over a block of bytes it does not own.
/// Every read advances the position; a read that needs more bytes than remain throws
/// ShortReadError and leaves the position unchanged.
class ByteReader {
 public:
  /// `source` names the data in error messages (normally the file name); may be empty.
  explicit ByteReader(std::span<const std::uint8_t> data, std::string source = {});

  std::size_t offset() const { return pos_; }
  std::size_t size() const { return data_.size(); }
  std::size_t remaining() const { return data_.size() - pos_; }
  const std::string& source() const { return source_; }

  /// Moves to an absolute offset (0..size()); beyond the end throws ShortReadError.
  void seek(std::size_t offset);
  /// Skips n bytes; throws ShortReadError when fewer remain.
  void skip(std::size_t n);

  std::uint8_t readU8();
  std::int16_t readI16();
  std::int32_t readI32();
  /// IEEE 754 double, 8 bytes.
  double readF64();
  /// 80-bit extended float, 10 bytes, as the nearest double. A value no double can carry
  /// (NaN, beyond the double range, not a number pattern) throws pvo::FileError naming the
  /// source and the offset, and leaves the position unchanged.
  double readExtended80();
  Real48 readReal48();
  /// 13 six-byte reals, 78 bytes.
  MonthArray readMonthArray();
  /// The next n bytes as a view into the underlying data.
  std::span<const std::uint8_t> readBytes(std::size_t n);
  template <std::size_t N>
  std::array<std::uint8_t, N> readArray() {
    const auto view = readBytes(N);
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = view[i];
    return out;
  }
  /// A counted string of the given capacity (1 + capacity bytes). A length byte above the
  /// capacity is read as the capacity.
  std::string readCountedString(std::size_t capacity);
  /// A counted string of capacity 15 (16 bytes).
  std::string readStr15() { return readCountedString(15); }

 private:
  void need(std::size_t n) const;

  std::span<const std::uint8_t> data_;
  std::string source_;
  std::size_t pos_ = 0;
};

/// Little-endian writer that appends to a caller-owned byte vector.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  /// Bytes written so far in the vector (including any it held before).
  std::size_t size() const { return out_.size(); }
  const std::vector<std::uint8_t>& data() const { return out_; }

  void writeU8(std::uint8_t v);
  void writeI16(std::int16_t v);
  void writeI32(std::int32_t v);
  void writeF64(double v);
  /// 80-bit extended float, 10 bytes (exact); NaN throws Extended80Error and writes nothing.
  void writeExtended80(double v);
  void writeReal48(const Real48& v);
  void writeMonthArray(const MonthArray& v);
  void writeBytes(std::span<const std::uint8_t> bytes);
  void writeZeros(std::size_t n);
  /// A counted string of the given capacity: the length byte, the characters, then zero bytes
  /// up to the capacity. A longer text is cut to the capacity.
  void writeCountedString(std::string_view text, std::size_t capacity);
  void writeStr15(std::string_view text) { writeCountedString(text, 15); }

 private:
  std::vector<std::uint8_t>& out_;
};

/// Converts Windows-1252 text (as stored in files) to UTF-8 (as shown). The five unassigned
/// codes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to the control characters of the same number.
std::string windows1252ToUtf8(std::string_view text);
/// Converts UTF-8 text to Windows-1252 for storing; a character the code page lacks, and any
/// malformed UTF-8 byte, becomes "?".
std::string utf8ToWindows1252(std::string_view text);

}  // namespace pvo::model
