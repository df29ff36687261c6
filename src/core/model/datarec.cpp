#include "core/model/datarec.h"

#include <algorithm>

namespace pvo::model {

std::string DataRec::name() const {
  const std::size_t length = std::min<std::size_t>(CityName[0], 32);
  return std::string(reinterpret_cast<const char*>(CityName.data() + 1), length);
}

void DataRec::setName(std::string_view name) {
  const std::size_t length = std::min<std::size_t>(name.size(), 32);
  CityName[0] = static_cast<std::uint8_t>(length);
  std::copy_n(name.begin(), length, CityName.begin() + 1);
}

}  // namespace pvo::model
