/*
 * Reads the tab-separated index that pairs a weather file and a record name with an EPW file in
 * the program's EPW folder, and finds the EPW for the current location. readEpwIndex loads the
 * index text and parseEpwIndex checks each line. findEpwEntry matches the weather file name
 * without regard to case and the record name exactly. findLocationEpw joins these steps and turns
 * an index error, a missing entry or a missing file into an empty path.
 */
#include "core/hourly/epw_index.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/model/errors.h"

namespace pvo::hourly {

namespace {

// Drops trailing spaces and carriage returns, so index files with CRLF line ends and padded names
// compare as written.
std::string_view trimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Equal-length names compared character by character without regard to case, e.g. "CITY.DAT"
// matches "city.dat".
bool sameFileName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::filesystem::path epwFolder(const std::string& programDir) {
  return std::filesystem::path(programDir) / kEpwFolderName;
}

}  // namespace

std::vector<EpwIndexEntry> parseEpwIndex(std::string_view text, const std::string& path) {
  std::vector<EpwIndexEntry> entries;
  int lineNo = 0;
  while (!text.empty()) {
    // On a last line without a newline, end is npos: substr takes the rest, and text becomes
    // empty, which ends the loop.
    const std::size_t end = text.find('\n');
    std::string_view line = trimRight(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNo;
    // Blank lines and '#' lines still count toward lineNo, so error messages give the file's own
    // line number.
    if (line.empty() || line.front() == '#') continue;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    // Exactly two tabs are required; a line with one tab or with three throws.
    if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
      throw FileError(path, path + ", line " + std::to_string(lineNo) +
                                ": expected three tab-separated fields (weather file, record "
                                "name, EPW file).");
    }
    // The record name is trimmed again, because the line trim does not remove spaces before the
    // second tab.
    EpwIndexEntry e{std::string(line.substr(0, tab1)),
                    std::string(trimRight(line.substr(tab1 + 1, tab2 - tab1 - 1))),
                    std::string(line.substr(tab2 + 1))};
    // The EPW is looked up in the index's own folder: a name that leads elsewhere is refused.
    if (e.weatherFile.empty() || e.epwFile.empty() ||
        e.epwFile.find_first_of("/\\") != std::string::npos || e.epwFile == "." ||
        e.epwFile == "..") {
      throw FileError(path, path + ", line " + std::to_string(lineNo) +
                                ": the weather file or the EPW file name is empty or names a "
                                "folder.");
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<EpwIndexEntry> readEpwIndex(const std::string& programDir) {
  const std::filesystem::path file = epwFolder(programDir) / kEpwIndexFileName;
  std::error_code ec;
  // A missing index is not an error; it just has no entries.
  if (!std::filesystem::exists(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A stream that failed without reaching end of file is reported as unreadable.
  if (!in && !in.eof()) throw FileError(file.string(), file.string() + ": cannot be read.");
  return parseEpwIndex(text.str(), file.string());
}

std::optional<EpwIndexEntry> findEpwEntry(const std::vector<EpwIndexEntry>& index,
                                          std::string_view wdFile, std::string_view locationName) {
  // A blank or all-space location name never matches any row.
  const std::string_view name = trimRight(locationName);
  if (name.empty()) return std::nullopt;
  for (const EpwIndexEntry& e : index) {
    if (sameFileName(e.weatherFile, wdFile) && e.recordName == name) return e;
  }
  return std::nullopt;
}

std::string findLocationEpw(const std::string& programDir, const model::ProgramState& state) {
  // A negative CurrentCityNo gives no EPW.
  if (state.CurrentCityNo < 0) return {};
  std::vector<EpwIndexEntry> index;
  try {
    index = readEpwIndex(programDir);
  } catch (const FileError&) {
    return {};
  }
  const std::optional<EpwIndexEntry> entry = findEpwEntry(index, state.WDFile, state.LocationName);
  if (!entry) return {};
  const std::filesystem::path epw = epwFolder(programDir) / entry->epwFile;
  std::error_code ec;
  // The path is returned only when the named EPW exists as a regular file; an error from that
  // check also gives an empty string.
  return std::filesystem::is_regular_file(epw, ec) ? epw.string() : std::string();
}

}  // namespace pvo::hourly
