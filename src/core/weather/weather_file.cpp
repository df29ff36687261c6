#include "core/weather/weather_file.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/model/app_paths.h"
#include "core/model/atomic_file.h"
#include "core/model/datarec_codec.h"
#include "core/model/errors.h"
#include "core/model/file_read.h"
#include "core/model/real48.h"
#include "core/weather/weather_ranges.h"

namespace pvo::weather {
namespace {

using model::DataRec;
using model::Real48;
using model::UnitSystemType;

constexpr std::size_t kRecordSize = DataRec::kSize;

// Weather radiation is converted with exactly 0.088 (1 Btu/ft² taken as 11.3636 kJ/m²) and
// temperatures with 1.8 and 32.
constexpr double kRadiationFactor = 0.088;
constexpr double kTemperatureFactor = 1.8;
constexpr double kTemperatureOffset = 32.0;

std::string systemCause() {
  return std::strerror(errno);
}

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path) {
  // A file holds at most kMaxRecords locations; the bound is on what is read, so that a
  // device or a pipe that never ends is refused rather than read into memory without end.
  constexpr std::size_t kMaxBytes = static_cast<std::size_t>(kMaxRecords) * kRecordSize;
  const std::string text = model::readFileBounded(
      path.string(), kMaxBytes, "open",
      "Cannot read " + path.string() + ": the file is longer than " + std::to_string(kMaxRecords) +
          " records (" + std::to_string(kMaxBytes) + " bytes)");
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

int recordsIn(std::size_t bytes) {
  return static_cast<int>((bytes + kRecordSize - 1) / kRecordSize);
}

std::string recordPlace(int k) {
  return "record " + std::to_string(k) + " (byte " +
         std::to_string(static_cast<std::size_t>(k - 1) * kRecordSize) + ")";
}

/// The conversion of ConvertWeatherUnits on loose parts, so that LoadLocation can convert a
/// record before it becomes current.
void convertLocation(DataRec& rec, Real48& mean, Real48& stdDev, UnitSystemType from,
                     UnitSystemType to) {
  const auto apply = [](Real48& v, auto f) { v = Real48::fromDouble(f(v.toDouble())); };
  // An emptied cell of the weather editor holds no value in any unit: it stays empty.
  const auto applyCell = [&apply](Real48& v, auto f) {
    if (v.toDouble() != kMissingWeatherValue) apply(v, f);
  };
  if (from == UnitSystemType::Eng && to == UnitSystemType::SI) {
    const auto toC = [](double f) { return (f - kTemperatureOffset) / kTemperatureFactor; };
    for (std::size_t m = 1; m <= 12; ++m) {
      applyCell(rec.H9[m], [](double h) { return h / kRadiationFactor; });
      applyCell(rec.T9[m], toC);
      apply(rec.T8[m], toC);
    }
    apply(stdDev, [](double s) { return s / kTemperatureFactor; });
    apply(mean, toC);
    apply(rec.BaseTemp, toC);
  } else if (from == UnitSystemType::SI && to == UnitSystemType::Eng) {
    const auto toF = [](double c) { return c * kTemperatureFactor + kTemperatureOffset; };
    for (std::size_t m = 1; m <= 12; ++m) {
      applyCell(rec.H9[m], [](double h) { return h * kRadiationFactor; });
      applyCell(rec.T9[m], toF);
      apply(rec.T8[m], toF);
    }
    apply(stdDev, [](double s) { return s * kTemperatureFactor; });
    apply(mean, toF);
    apply(rec.BaseTemp, toF);
  }
}

}  // namespace

std::string weatherFileName(std::string_view name) {
  return std::string(name.substr(0, kWeatherFileNameLength));
}

std::array<std::uint8_t, model::DataRec::kSize> readRecordBytes(const std::filesystem::path& path,
                                                                int k) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(path.string(), "Cannot open " + path.string() + ": " + systemCause());
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::size_t>(in.tellg());
  if (k < 1 || static_cast<std::size_t>(k - 1) * kRecordSize >= size) {
    const std::string where = k < 1 ? "record " + std::to_string(k) : recordPlace(k);
    throw FileError(path.string(), path.string() + ": " + where +
                                       " is beyond the end of the file (" +
                                       std::to_string(recordsIn(size)) + " records)");
  }
  if (static_cast<std::size_t>(k) * kRecordSize > size)
    throw FileError(path.string(), path.string() + ": " + recordPlace(k) +
                                       " is incomplete: " + std::to_string(size % kRecordSize) +
                                       " of " + std::to_string(kRecordSize) + " bytes");
  std::array<std::uint8_t, kRecordSize> bytes{};
  in.seekg(static_cast<std::streamoff>(static_cast<std::size_t>(k - 1) * kRecordSize));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size()))
    throw FileError(path.string(),
                    "Cannot read " + path.string() + ": " + recordPlace(k) + ": " + systemCause());
  return bytes;
}

model::DataRec readRecord(const std::filesystem::path& path, int k) {
  return model::decodeDataRec(readRecordBytes(path, k), path.string());
}

void LoadLocation(model::ProgramState& state, std::string_view name, int k) {
  const std::string path = model::programFilePath(state, weatherFileName(name));
  DataRec rec = readRecord(path, k);

  Real48 annualMean, annualStdDev;
  try {
    // Mean and sample standard deviation of the monthly temperatures, in °F as stored.
    long double sum = 0;
    for (std::size_t m = 1; m <= 12; ++m) sum += rec.T9[m].toDouble();
    const long double mean = sum / 12;
    long double squares = 0;
    for (std::size_t m = 1; m <= 12; ++m) {
      const long double d = rec.T9[m].toDouble() - mean;
      squares += d * d;
    }
    annualMean = Real48::fromDouble(static_cast<double>(mean));
    annualStdDev = Real48::fromDouble(static_cast<double>(std::sqrt(squares / 11)));

    if (state.WType[1] >= 1)
      convertLocation(rec, annualMean, annualStdDev, UnitSystemType::Eng, state.Units);
  } catch (const model::Real48Overflow& e) {
    // Values near the format's limit (about 1.7e38) read fine but their spread, or their SI
    // radiation (divided by 0.088), no longer fits: the record cannot be the current location.
    throw FileError(path, path + ": " + recordPlace(k) + ": " + e.what());
  }

  state.CurrentDataRec = rec;
  state.AnnualTempMean = annualMean;
  state.AnnualTempStdDev = annualStdDev;
}

void ConvertWeatherUnits(model::ProgramState& state, model::UnitSystemType from,
                         model::UnitSystemType to) {
  if (state.WType[1] < 1) return;
  DataRec rec = state.CurrentDataRec;
  Real48 mean = state.AnnualTempMean;
  Real48 stdDev = state.AnnualTempStdDev;
  convertLocation(rec, mean, stdDev, from, to);  // may throw on overflow: state then unchanged
  state.CurrentDataRec = rec;
  state.AnnualTempMean = mean;
  state.AnnualTempStdDev = stdDev;
}

int countRecords(const std::filesystem::path& path) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(path.string(), "Cannot open " + path.string() + ": " + systemCause());
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0)
    throw FileError(path.string(), "Cannot read " + path.string() + ": " + systemCause());
  return recordsIn(static_cast<std::size_t>(size));
}

std::vector<model::DataRec> readAllRecords(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = readWholeFile(path);
  const int count = recordsIn(bytes.size());
  if (bytes.size() % kRecordSize != 0)
    throw FileError(path.string(), path.string() + ": " + recordPlace(count) + " is incomplete: " +
                                       std::to_string(bytes.size() % kRecordSize) + " of " +
                                       std::to_string(kRecordSize) + " bytes");
  std::vector<DataRec> records;
  records.reserve(static_cast<std::size_t>(count));
  model::ByteReader in(bytes, path.string());
  for (int k = 1; k <= count; ++k) records.push_back(model::readDataRec(in));
  return records;
}

void writeRecord(const std::filesystem::path& path, int k, const model::DataRec& rec) {
  std::vector<std::uint8_t> bytes = readWholeFile(path);
  const int count = recordsIn(bytes.size());
  if (k < 1 || k > count + 1 || k > kMaxRecords)
    throw FileError(path.string(), "Cannot write record " + std::to_string(k) + " of " +
                                       path.string() + ": the file holds " + std::to_string(count) +
                                       " records (at most " + std::to_string(kMaxRecords) + ")");
  if (k == count + 1 && bytes.size() % kRecordSize != 0)
    throw FileError(path.string(), "Cannot append to " + path.string() + ": " + recordPlace(count) +
                                       " is incomplete");
  const std::size_t offset = static_cast<std::size_t>(k - 1) * kRecordSize;
  if (bytes.size() < offset + kRecordSize) bytes.resize(offset + kRecordSize);
  const auto encoded = model::encodeDataRec(rec);
  std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  model::writeFileAtomically(path, bytes);
}

void createWeatherFile(const std::filesystem::path& path,
                       const std::vector<model::DataRec>& records) {
  if (records.size() > static_cast<std::size_t>(kMaxRecords))
    throw FileError(path.string(), "Cannot create " + path.string() + ": " +
                                       std::to_string(records.size()) +
                                       " locations are more than a weather file holds (" +
                                       std::to_string(kMaxRecords) + ")");
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * kRecordSize);
  model::ByteWriter out(bytes);
  for (const auto& rec : records) model::writeDataRec(out, rec);
  model::writeFileAtomically(path, bytes);
}

}  // namespace pvo::weather
