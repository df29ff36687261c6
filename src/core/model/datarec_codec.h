#pragma once
// The 455-byte weather record (one location) as stored in weather files and in the location
// block of parameter files. The layout is declared once, in kDataRecLayout, and both the
// encoder and the decoder walk that table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "core/model/bytes.h"
#include "core/model/datarec.h"

namespace pvo::model {

/// One field of the record: where it sits, what it is, and which member of DataRec holds it.
struct DataRecField {
  const char* name;
  std::size_t offset;  // [bytes from the start of the record]
  std::size_t size;    // [bytes]
  const char* unit;    // unit as stored in weather files ("" when none)
  std::variant<std::int16_t DataRec::*, std::array<std::uint8_t, 33> DataRec::*, Real48 DataRec::*,
               MonthArray DataRec::*>
      member;
};

/// The record layout, in file order, fields packed without padding:
///   0 CityNo i16 | 2 CityName length byte + 32 chars | 35 Latitude | 41 DesignH | 47 DesignC
///   53 DesignW | 59 BaseTemp (six-byte reals) | 65 H9 | 143 T9 | 221 W9 | 299 T8 | 377 rho
///   (MonthArrays, 78 bytes each); 455 bytes in all.
extern const std::array<DataRecField, 12> kDataRecLayout;

/// Appends the 455 bytes of a record.
void writeDataRec(ByteWriter& out, const DataRec& rec);
/// Reads 455 bytes at the reader's position; throws ShortReadError (with the offset) when
/// fewer remain.
DataRec readDataRec(ByteReader& in);

/// The record's exact bytes.
std::array<std::uint8_t, DataRec::kSize> encodeDataRec(const DataRec& rec);
/// Decodes the first 455 bytes of `bytes`; throws ShortReadError when there are fewer.
/// `source` names the data in the error message (e.g. the file name).
DataRec decodeDataRec(std::span<const std::uint8_t> bytes, const std::string& source = {});

}  // namespace pvo::model
