#pragma once
// Field tables: one declaration of a binary record's layout that the writer and the reader
// both walk, so that the two can never disagree about where a field sits.
//
// A table is an array of Field rows (name, offset, size, stored type, unit, and the two
// functions that move the value between the record in memory and the bytes). Rows are made
// from a codec, which says how one value is stored, and either
//   - a member of the record (member<Codec, &Rec::Name>),
//   - a member of the record's Links (link<Codec, &Links::Name>): values the file stores but
//     memory derives from the data structure - counts and whether a pointer was set - which
//     the writer computes before writing the record and the reader needs to know what follows
//     it in the file,
//   - or nothing (padding<Size>: zeros written, bytes skipped when read).
//
// All values are little-endian, packed without gaps (see bytes.h).

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/model/bytes.h"
#include "core/model/real48.h"

namespace pvo::model::field {

// ---- codecs: how one value is stored ------------------------------------------------------

struct I16 {
  using Value = std::int16_t;
  static constexpr std::size_t kSize = 2;
  static constexpr const char* kType = "i16";
  static void write(ByteWriter& out, Value v) { out.writeI16(v); }
  static Value read(ByteReader& in) { return in.readI16(); }
};

struct I32 {
  using Value = std::int32_t;
  static constexpr std::size_t kSize = 4;
  static constexpr const char* kType = "i32";
  static void write(ByteWriter& out, Value v) { out.writeI32(v); }
  static Value read(ByteReader& in) { return in.readI32(); }
};

/// One byte holding an unsigned number or an enumeration with a one-byte underlying type;
/// every byte value is kept as it is.
template <class T = std::uint8_t>
struct Byte {
  using Value = T;
  static constexpr std::size_t kSize = 1;
  static constexpr const char* kType = "u8";
  static void write(ByteWriter& out, Value v) { out.writeU8(static_cast<std::uint8_t>(v)); }
  static Value read(ByteReader& in) { return static_cast<Value>(in.readU8()); }
};

/// A Boolean byte: written 0 or 1; any byte other than 0 reads as true.
struct Bool {
  using Value = bool;
  static constexpr std::size_t kSize = 1;
  static constexpr const char* kType = "bool";
  static void write(ByteWriter& out, Value v) { out.writeU8(v ? 1 : 0); }
  static Value read(ByteReader& in) { return in.readU8() != 0; }
};

/// A 32-bit pointer or handle. Its value had a meaning only inside the run that wrote it, so
/// the file keeps only whether it was set: written 0 (nil) or 1; any other value reads as set.
struct Pointer {
  using Value = bool;
  static constexpr std::size_t kSize = 4;
  static constexpr const char* kType = "pointer";
  static void write(ByteWriter& out, Value set) { out.writeI32(set ? 1 : 0); }
  static Value read(ByteReader& in) { return in.readI32() != 0; }
};

struct F64 {
  using Value = double;
  static constexpr std::size_t kSize = 8;
  static constexpr const char* kType = "f64";
  static void write(ByteWriter& out, Value v) { out.writeF64(v); }
  static Value read(ByteReader& in) { return in.readF64(); }
};

/// 80-bit extended float held as a double (extended80.h).
struct Ext80 {
  using Value = double;
  static constexpr std::size_t kSize = 10;
  static constexpr const char* kType = "ext80";
  static void write(ByteWriter& out, Value v) { out.writeExtended80(v); }
  static Value read(ByteReader& in) { return in.readExtended80(); }
};

struct R48 {
  using Value = Real48;
  static constexpr std::size_t kSize = 6;
  static constexpr const char* kType = "r48";
  static void write(ByteWriter& out, const Value& v) { out.writeReal48(v); }
  static Value read(ByteReader& in) { return in.readReal48(); }
};

struct Months {
  using Value = MonthArray;
  static constexpr std::size_t kSize = 78;
  static constexpr const char* kType = "r48[13]";
  static void write(ByteWriter& out, const Value& v) { out.writeMonthArray(v); }
  static Value read(ByteReader& in) { return in.readMonthArray(); }
};

/// A counted string of the given capacity (1 + Capacity bytes), Windows-1252 bytes in memory.
template <std::size_t Capacity>
struct Str {
  using Value = std::string;
  static constexpr std::size_t kSize = 1 + Capacity;
  static constexpr const char* kType = "string";
  static void write(ByteWriter& out, const Value& v) { out.writeCountedString(v, Capacity); }
  static Value read(ByteReader& in) { return in.readCountedString(Capacity); }
};

/// Bytes kept exactly as they are.
template <std::size_t N>
struct Raw {
  using Value = std::array<std::uint8_t, N>;
  static constexpr std::size_t kSize = N;
  static constexpr const char* kType = "bytes";
  static void write(ByteWriter& out, const Value& v) { out.writeBytes(v); }
  static Value read(ByteReader& in) { return in.readArray<N>(); }
};

/// N values of one codec, one after the other (an array [1..N] of the record; index 0 in
/// memory is the record's element 1).
template <class Codec, std::size_t N>
struct Array {
  using Value = std::array<typename Codec::Value, N>;
  static constexpr std::size_t kSize = Codec::kSize * N;
  static constexpr const char* kType = Codec::kType;
  static void write(ByteWriter& out, const Value& v) {
    for (const auto& element : v) Codec::write(out, element);
  }
  static Value read(ByteReader& in) {
    Value v{};
    for (auto& element : v) element = Codec::read(in);
    return v;
  }
};

// ---- tables ---------------------------------------------------------------------------------

/// A record without derived fields.
struct NoLinks {};

template <class Rec, class Links = NoLinks>
struct Field {
  const char* name;
  std::size_t offset;  // [bytes from the start of the record]
  std::size_t size;    // [bytes]
  const char* type;    // how the value is stored (codec name)
  const char* unit;    // unit of the stored value ("" when none)
  void (*write)(ByteWriter& out, const Rec& rec, const Links& links);
  void (*read)(ByteReader& in, Rec& rec, Links& links);
};

/// Builds the rows of a table for one record type.
template <class Rec, class Links = NoLinks>
struct Layout {
  using Row = Field<Rec, Links>;

  template <class Codec, auto Member>
  static constexpr Row member(const char* name, std::size_t offset, const char* unit = "") {
    return {name,
            offset,
            Codec::kSize,
            Codec::kType,
            unit,
            [](ByteWriter& out, const Rec& rec, const Links&) { Codec::write(out, rec.*Member); },
            [](ByteReader& in, Rec& rec, Links&) { rec.*Member = Codec::read(in); }};
  }

  template <class Codec, auto Member>
  static constexpr Row link(const char* name, std::size_t offset, const char* unit = "") {
    return {
        name,
        offset,
        Codec::kSize,
        Codec::kType,
        unit,
        [](ByteWriter& out, const Rec&, const Links& links) { Codec::write(out, links.*Member); },
        [](ByteReader& in, Rec&, Links& links) { links.*Member = Codec::read(in); }};
  }

  template <std::size_t Size>
  static constexpr Row padding(const char* name, std::size_t offset) {
    return {name,
            offset,
            Size,
            "zeros",
            "",
            [](ByteWriter& out, const Rec&, const Links&) { out.writeZeros(Size); },
            [](ByteReader& in, Rec&, Links&) { in.skip(Size); }};
  }
};

/// Appends the record: every row of `table` in order, `recordSize` bytes in all.
template <class Table, class Rec, class Links>
void writeRecord(ByteWriter& out, const Table& table, const Rec& rec, const Links& links,
                 [[maybe_unused]] std::size_t recordSize) {
  [[maybe_unused]] const std::size_t start = out.size();
  for (const auto& row : table) {
    assert(out.size() - start == row.offset);
    row.write(out, rec, links);
  }
  assert(out.size() - start == recordSize);
}

/// Reads a record of `recordSize` bytes at the reader's position into `rec` and `links`.
/// When fewer bytes remain, throws ShortReadError naming the record's first byte before
/// anything is read; a value a codec refuses throws its error. Afterwards the reader stands
/// right after the record.
template <class Table, class Rec, class Links>
void readRecord(ByteReader& in, const Table& table, Rec& rec, Links& links,
                std::size_t recordSize) {
  const std::size_t start = in.offset();
  if (in.remaining() < recordSize) {
    throw ShortReadError(in.source(), start, recordSize, in.remaining());
  }
  for (const auto& row : table) {
    in.seek(start + row.offset);
    row.read(in, rec, links);
  }
  in.seek(start + recordSize);
}

}  // namespace pvo::model::field
