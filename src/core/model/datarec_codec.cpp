#include "core/model/datarec_codec.h"

#include <cassert>
#include <type_traits>
#include <vector>

namespace pvo::model {

const std::array<DataRecField, 12> kDataRecLayout = {{
    {"CityNo", 0, 2, "", &DataRec::CityNo},
    {"CityName", 2, 33, "", &DataRec::CityName},
    {"Latitude", 35, 6, "degrees", &DataRec::Latitude},
    {"DesignH", 41, 6, "", &DataRec::DesignH},
    {"DesignC", 47, 6, "", &DataRec::DesignC},
    {"DesignW", 53, 6, "", &DataRec::DesignW},
    {"BaseTemp", 59, 6, "F", &DataRec::BaseTemp},
    {"H9", 65, 78, "Btu/ft^2 per day", &DataRec::H9},
    {"T9", 143, 78, "F", &DataRec::T9},
    {"W9", 221, 78, "lb/lb", &DataRec::W9},
    {"T8", 299, 78, "F", &DataRec::T8},
    {"rho", 377, 78, "", &DataRec::rho},
}};

void writeDataRec(ByteWriter& out, const DataRec& rec) {
  [[maybe_unused]] const std::size_t start = out.size();
  for (const auto& field : kDataRecLayout) {
    assert(out.size() - start == field.offset);
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(rec.*member)>;
          const T& value = rec.*member;
          if constexpr (std::is_same_v<T, std::int16_t>) {
            out.writeI16(value);
          } else if constexpr (std::is_same_v<T, Real48>) {
            out.writeReal48(value);
          } else if constexpr (std::is_same_v<T, MonthArray>) {
            out.writeMonthArray(value);
          } else {
            out.writeBytes(value);
          }
        },
        field.member);
  }
  assert(out.size() - start == DataRec::kSize);
}

DataRec readDataRec(ByteReader& in) {
  const std::size_t start = in.offset();
  // Check the whole record up front so that the error names the record's first byte.
  if (in.remaining() < DataRec::kSize) {
    throw ShortReadError(in.source(), start, DataRec::kSize, in.remaining());
  }
  DataRec rec;
  for (const auto& field : kDataRecLayout) {
    in.seek(start + field.offset);
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(rec.*member)>;
          T& value = rec.*member;
          if constexpr (std::is_same_v<T, std::int16_t>) {
            value = in.readI16();
          } else if constexpr (std::is_same_v<T, Real48>) {
            value = in.readReal48();
          } else if constexpr (std::is_same_v<T, MonthArray>) {
            value = in.readMonthArray();
          } else {
            value = in.readArray<std::tuple_size_v<T>>();
          }
        },
        field.member);
  }
  in.seek(start + DataRec::kSize);
  return rec;
}

std::array<std::uint8_t, DataRec::kSize> encodeDataRec(const DataRec& rec) {
  std::vector<std::uint8_t> buffer;
  buffer.reserve(DataRec::kSize);
  ByteWriter out(buffer);
  writeDataRec(out, rec);
  std::array<std::uint8_t, DataRec::kSize> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = buffer[i];
  return bytes;
}

DataRec decodeDataRec(std::span<const std::uint8_t> bytes, const std::string& source) {
  ByteReader in(bytes, source);
  return readDataRec(in);
}

}  // namespace pvo::model
