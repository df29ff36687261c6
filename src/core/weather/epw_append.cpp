/*
 * Builds new weather-file locations from hourly files and appends them. appendEpwFiles loads the
 * existing records, imports every requested file, and lets the caller skip files whose station is
 * already held. It then checks the location limit, renames clashing short names, and rewrites the
 * whole file in a single createWeatherFile call. heldStation and addAgainQuestion support the skip
 * decision and its prompt.
 */
#include "core/weather/epw_append.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "core/model/errors.h"
#include "core/model/printable.h"
#include "core/weather/epw_import.h"
#include "core/weather/weather_file.h"
#include "core/weather/weather_year.h"

namespace pvo::weather {

namespace {

/// The first location of `records` that holds the station of `imported`, if any.
std::optional<HeldStation> heldStation(const std::vector<model::DataRec>& records,
                                       const EpwImport& imported, const std::string& source) {
  const double latitude = imported.record.Latitude.toDouble();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string name = records[i].name();
    // A stored location may carry either the short name or the name with the station (see the
    // renaming below), so both are accepted as a match.
    if (name != imported.names.name && name != imported.names.qualifiedName) continue;
    // Two stations of one city lie apart; a hundredth of a degree is some 1.1 km.
    if (std::fabs(records[i].Latitude.toDouble() - latitude) > 0.005) continue;
    // Record numbers count from 1.
    return HeldStation{source, static_cast<int>(i + 1), name};
  }
  return std::nullopt;
}

}  // namespace

std::string addAgainQuestion(const HeldStation& held, std::string_view weatherFile) {
  using model::printableText;
  using model::TextEncoding;
  return "The station of " +
         printableText(std::filesystem::path(held.source).filename().string(), TextEncoding::Utf8) +
         " is already location " + std::to_string(held.recordNo) + " \"" +
         printableText(held.recordName, TextEncoding::Windows1252) + "\" of " +
         printableText(weatherFile, TextEncoding::Utf8) + ". Add it again?";
}

std::vector<AppendedLocation> appendEpwFiles(const std::string& outPath,
                                             const std::vector<std::string>& requested,
                                             const AddAgainFn& addAgain) {
  std::vector<model::DataRec> records;
  // A missing file starts with no records; createWeatherFile below makes it.
  if (std::filesystem::exists(outPath)) records = readAllRecords(outPath);
  const std::size_t existing = records.size();
  std::vector<EpwImport> imports;
  std::vector<std::string> inputs;
  imports.reserve(requested.size());
  for (const auto& input : requested) {
    EpwImport imported = importWeatherFile(input);
    if (addAgain) {
      // Without addAgain, a held station is always kept.
      if (const auto held = heldStation(records, imported, input); held && !addAgain(*held))
        continue;
    }
    imports.push_back(std::move(imported));
    inputs.push_back(input);
  }
  // An empty request still falls through and rewrites the file with its existing records.
  if (imports.empty() && !requested.empty()) return {};  // every file was left out
  if (records.size() + imports.size() > static_cast<std::size_t>(kMaxRecords))
    throw InputError(outPath + ": " + std::to_string(records.size() + imports.size()) +
                     " locations are more than a weather file holds (" +
                     std::to_string(kMaxRecords) + ")");

  // Counts cover existing and new names alike. If the file already has "Golden CO" and an import's
  // short name is also "Golden CO", the count is 2, so only the new record takes its qualified
  // name.
  std::map<std::string, int> uses;
  for (const auto& rec : records) ++uses[rec.name()];
  for (const auto& imp : imports) ++uses[imp.names.name];
  std::vector<AppendedLocation> added;
  for (std::size_t i = 0; i < imports.size(); ++i) {
    model::DataRec rec = imports[i].record;
    if (uses[imports[i].names.name] > 1) rec.setName(imports[i].names.qualifiedName);
    records.push_back(rec);
    // With 3 existing records, the first added file becomes location 4.
    added.push_back({static_cast<int>(existing + i + 1), rec, inputs[i], imports[i].notes});
  }
  // Reached only after every import has read, so a failing input leaves the file untouched.
  createWeatherFile(outPath, records);
  return added;
}

}  // namespace pvo::weather
