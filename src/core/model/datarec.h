#pragma once
// One location of a weather file: the 455-byte record, held field by field.
// Values are in English units in files; the current location is held in the current unit
// system (see weather/weather_file.h for loading and converting).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/real48.h"

namespace pvo::model {

struct DataRec {
  std::int16_t CityNo = 0;                // copied with the record, never interpreted
  std::array<std::uint8_t, 33> CityName{};  // length byte (0..32) + 32 Windows-1252 characters
  Real48 Latitude;                        // [degrees]
  Real48 DesignH;                         // design values, carried unchanged
  Real48 DesignC;
  Real48 DesignW;
  Real48 BaseTemp;  // [°F in files]
  MonthArray H9;    // monthly average daily horizontal radiation [Btu/ft² per day in files]
  MonthArray T9;    // monthly average ambient temperature [°F in files]
  MonthArray W9;    // monthly humidity ratio [lb/lb = kg/kg]
  MonthArray T8;    // a second monthly temperature [°F in files], used by no calculation
  MonthArray rho;   // monthly ground reflectance [fraction]

  static constexpr std::size_t kSize = 455;

  /// The name as stored (Windows-1252 bytes), at most 32 characters; a length byte above 32
  /// is read as 32.
  std::string name() const;
  /// Stores a name, cut to 32 characters; the bytes past the length are left as they were.
  void setName(std::string_view name);

  friend bool operator==(const DataRec&, const DataRec&) = default;
};

}  // namespace pvo::model
