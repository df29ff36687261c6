#include "core/weather/epw_append.h"

#include <filesystem>
#include <map>

#include "core/model/errors.h"
#include "core/weather/epw_import.h"
#include "core/weather/weather_file.h"
#include "core/weather/weather_year.h"

namespace pvo::weather {

std::vector<AppendedLocation> appendEpwFiles(const std::string& outPath,
                                             const std::vector<std::string>& inputs) {
  std::vector<model::DataRec> records;
  if (std::filesystem::exists(outPath)) records = readAllRecords(outPath);
  const std::size_t existing = records.size();
  std::vector<EpwImport> imports;
  imports.reserve(inputs.size());
  for (const auto& input : inputs) imports.push_back(importWeatherFile(input));
  if (records.size() + imports.size() > static_cast<std::size_t>(kMaxRecords))
    throw InputError(outPath + ": " + std::to_string(records.size() + imports.size()) +
                     " locations are more than a weather file holds (" +
                     std::to_string(kMaxRecords) + ")");

  std::map<std::string, int> uses;
  for (const auto& rec : records) ++uses[rec.name()];
  for (const auto& imp : imports) ++uses[imp.names.name];
  std::vector<AppendedLocation> added;
  for (std::size_t i = 0; i < imports.size(); ++i) {
    model::DataRec rec = imports[i].record;
    if (uses[imports[i].names.name] > 1) rec.setName(imports[i].names.qualifiedName);
    records.push_back(rec);
    added.push_back({static_cast<int>(existing + i + 1), rec, inputs[i], imports[i].notes});
  }
  createWeatherFile(outPath, records);
  return added;
}

}  // namespace pvo::weather
