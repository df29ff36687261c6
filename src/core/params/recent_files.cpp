#include "core/params/recent_files.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <span>

#include "core/model/atomic_file.h"
#include "core/model/printable.h"

namespace pvo::params {

namespace {

char upperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool sameListEntry(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return upperAscii(x) == upperAscii(y);
         });
}

FileNameList readFileNameList(const std::string& path) {
  FileNameList list;
  std::ifstream in(path, std::ios::binary);
  if (!in) return list;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) list.push_back(line);
  }
  return list;
}

void writeFileNameList(const std::string& path, const FileNameList& list) {
  std::string text;
  for (const std::string& name : list) text += name + "\r\n";
  model::writeFileAtomically(path, text);
}

void recordFileName(FileNameList& list, const std::string& name) {
  std::erase_if(list, [&](const std::string& entry) { return sameListEntry(entry, name); });
  if (name.size() < kMinRecordedNameLength) return;
  list.push_back(name);
  if (list.size() > kMaxRecentFiles) {
    list.erase(list.begin(),
               list.begin() + static_cast<std::ptrdiff_t>(list.size() - kMaxRecentFiles));
  }
}

std::vector<RecentFileItem> recentFileItems(const FileNameList& list) {
  std::vector<RecentFileItem> items;
  items.reserve(list.size());
  for (std::size_t n = 0; n < list.size(); ++n) {
    const std::size_t position = list.size() - 1 - n;
    items.push_back({std::to_string(n + 1) + ". " +
                         model::printableText(list[position], model::TextEncoding::Utf8),
                     position});
  }
  return items;
}

std::optional<std::string> fileNameAt(const FileNameList& list, std::size_t position) {
  if (position >= list.size()) return std::nullopt;
  return list[position];
}

bool removeFileNameAt(FileNameList& list, std::size_t position) {
  if (position >= list.size()) return false;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
  return true;
}

std::string noLongerExistsMessage(const std::string& fileName) {
  return model::printableText(fileName, model::TextEncoding::Utf8) + " no longer exists.";
}

}  // namespace pvo::params
