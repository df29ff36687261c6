// Weather files (.WEA) as the location dialogs and the archive command read them: the record
// count, the list of every location, and loading one location as the current one in either
// unit system. Bytes that form whole records must also survive a rewrite unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/datarec.h"
#include "core/model/errors.h"
#include "core/model/state.h"
#include "core/weather/weather_file.h"
#include "fuzz_support.h"

namespace {

using pvo::model::DataRec;
using pvo::model::ProgramState;
using pvo::model::UnitSystemType;

constexpr const char* kFileName = "FUZZ.WEA";

/// Loads record k and checks what LoadLocation promises: refused records leave the state as it
/// was; in English units with a system selected the record arrives unchanged.
void loadOne(int k, int count, bool complete, UnitSystemType units,
             const std::vector<DataRec>* records) {
  ProgramState state;
  state.ProgramDir = pvo::fuzz::ScratchDir::path().string() + "/";
  state.WType[1] = 1;
  state.Units = units;
  const DataRec before = state.CurrentDataRec;
  const bool readable = k >= 1 && (k < count || (k == count && complete));
  try {
    pvo::weather::LoadLocation(state, kFileName, k);
  } catch (const pvo::FileError& e) {
    // A readable record is refused only when its values are near the six-byte real's limit:
    // its standard deviation or its SI values do not fit the format. Either way the error
    // names the file, and nothing changes.
    const std::string message = e.what();
    PVO_FUZZ_CHECK(!readable || message.find("six-byte real") != std::string::npos);
    PVO_FUZZ_CHECK(message.find(kFileName) != std::string::npos);
    PVO_FUZZ_CHECK(state.CurrentDataRec == before);
    return;
  }
  PVO_FUZZ_CHECK(readable);
  if (records != nullptr && units == UnitSystemType::Eng)
    PVO_FUZZ_CHECK(state.CurrentDataRec == (*records)[static_cast<std::size_t>(k - 1)]);
  (void)state.CurrentDataRec.name();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = pvo::fuzz::writeScratchFile(kFileName, data, size);
  const int count = static_cast<int>((size + DataRec::kSize - 1) / DataRec::kSize);
  const bool complete = size % DataRec::kSize == 0;

  PVO_FUZZ_CHECK(pvo::weather::countRecords(path) == count);

  std::vector<DataRec> records;
  bool listed = false;
  try {
    records = pvo::weather::readAllRecords(path);
    listed = true;
  } catch (const pvo::FileError&) {
    PVO_FUZZ_CHECK(!complete);
  }
  if (listed) {
    PVO_FUZZ_CHECK(complete);
    PVO_FUZZ_CHECK(records.size() == static_cast<std::size_t>(count));
    for (const DataRec& rec : records) PVO_FUZZ_CHECK(rec.name().size() <= 32);
  }

  // A few records from the front, the last one and the ones just outside the file.
  std::vector<int> ks = {-1, 0, count, count + 1};
  for (int k = 1; k <= count && k <= 4; ++k) ks.push_back(k);
  for (int k : ks) {
    loadOne(k, count, complete, UnitSystemType::Eng, listed ? &records : nullptr);
    loadOne(k, count, complete, UnitSystemType::SI, nullptr);
  }

  if (listed) {
    // Rewriting the records reproduces the file byte for byte (values the program never
    // interprets, name bytes past the length included).
    const auto copy = pvo::fuzz::ScratchDir::path() / "COPY.WEA";
    pvo::weather::createWeatherFile(copy, records);
    PVO_FUZZ_CHECK(std::filesystem::file_size(copy) == size);
    const auto reread = pvo::weather::readAllRecords(copy);
    PVO_FUZZ_CHECK(reread == records);
    // The archive write: appending the first record again, then overwriting record 1 with the
    // last one, and reading both back.
    if (count >= 1) {
      pvo::weather::writeRecord(copy, count + 1, records.front());
      pvo::weather::writeRecord(copy, 1, records.back());
      PVO_FUZZ_CHECK(pvo::weather::countRecords(copy) == count + 1);
      PVO_FUZZ_CHECK(pvo::weather::readRecord(copy, count + 1) == records.front());
      PVO_FUZZ_CHECK(pvo::weather::readRecord(copy, 1) == records.back());
    }
  }
  return 0;
}
