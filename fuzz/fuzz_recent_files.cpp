// The recent-file list "PVORVANO.FNL" as start-up reads it, then the menu built from it, a
// recording, and the list written and read back as Exit and the next start-up do.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/model/errors.h"
#include "core/params/recent_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = pvo::fuzz::writeScratchFile("PVORVANO.FNL", data, size);
  pvo::params::FileNameList list = pvo::params::readFileNameList(path.string());
  for (const std::string& name : list) {
    PVO_FUZZ_CHECK(!name.empty());
    PVO_FUZZ_CHECK(name.find('\n') == std::string::npos);
  }

  const auto items = pvo::params::recentFileItems(list);
  PVO_FUZZ_CHECK(items.size() == list.size());
  for (std::size_t n = 0; n < items.size(); ++n) {
    PVO_FUZZ_CHECK(items[n].position == list.size() - 1 - n);
    PVO_FUZZ_CHECK(pvo::params::fileNameAt(list, items[n].position).has_value());
  }
  PVO_FUZZ_CHECK(!pvo::params::fileNameAt(list, list.size()).has_value());

  // A list written by the program reads back unchanged.
  const std::string copy = (pvo::fuzz::ScratchDir::path() / "COPY.FNL").string();
  pvo::params::writeFileNameList(copy, list);
  PVO_FUZZ_CHECK(pvo::params::readFileNameList(copy) == list);

  // Recording a name keeps at most nine entries, the new one last.
  if (!list.empty()) {
    const std::string name = list.front() + ".PVO";
    pvo::params::recordFileName(list, name);
    PVO_FUZZ_CHECK(list.size() <= pvo::params::kMaxRecentFiles);
    PVO_FUZZ_CHECK(list.back() == name);
    pvo::params::writeFileNameList(copy, list);
    PVO_FUZZ_CHECK(pvo::params::readFileNameList(copy) == list);
  }
  return 0;
}
