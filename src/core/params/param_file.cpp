#include "core/params/param_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "core/model/atomic_file.h"
#include "core/model/datarec_codec.h"
#include "core/model/errors.h"
#include "core/model/printable.h"

namespace pvo::params {
namespace {

using model::ByteReader;
using model::ByteWriter;
using model::MonthArray;
using model::ProgramState;
using model::Real48;

constexpr std::size_t kVersionSize = 16;

[[noreturn]] void refuse(const std::string& path, const std::string& problem) {
  throw pvo::FileError(path, "Cannot read " + path + ": " + problem);
}

std::vector<std::uint8_t> readWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) refuse(path, std::strerror(errno));
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  while (true) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (n < sizeof buffer) break;
  }
  const int readError = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (readError != 0) refuse(path, std::strerror(readError));
  return bytes;
}

/// The version text up to its first zero byte, with its first "." removed, must be an integer
/// (optional sign, then digits). The number itself is not used: every file has one layout.
bool versionIsNumber(std::span<const std::uint8_t> field, std::string& text) {
  text.clear();
  for (const std::uint8_t b : field) {
    if (b == 0) break;
    text += static_cast<char>(b);
  }
  std::string digits = text;
  if (const auto point = digits.find('.'); point != std::string::npos) digits.erase(point, 1);
  std::size_t i = (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) ? 1 : 0;
  if (i >= digits.size() || digits.size() - i > 9) return false;
  for (; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return false;
  }
  return true;
}

/// An owner code rounded to a whole number. Kept a double: a damaged file may hold any
/// six-byte value (up to 1.7e38), far beyond an int, and such codes must still compare.
double roundedCode(const Real48& value) {
  return std::nearbyint(value.toDouble());
}

/// Everything the file sets, decoded and checked before the state changes.
struct Decoded {
  model::UnitSystemType units{};
  model::TLoad load{};
  std::int16_t activeWindow = 1;
  std::array<model::WindowRecord, 3> placement{};
  std::int16_t cityNo = 0;
  std::string wdFile;
  model::DataRec dataRec;
  MonthArray carried1{}, carried2{};
  Real48 tempMean, tempStdDev;
  model::ParamBlock params;
  std::array<std::optional<MonthArray>, model::kMonthSlots + 1> monthData;
  std::array<MonthArray, 3> schedules{};
};

Decoded decode(std::span<const std::uint8_t> bytes, const std::string& path) {
  if (bytes.size() < kMonthlyBlockOffset + 2 + kSchedulesSize) {
    refuse(path, "the file is too short for a parameter file (" + std::to_string(bytes.size()) +
                     " bytes, at least " + std::to_string(kFixedPartSize) + " expected)");
  }
  ByteReader in(bytes, path);
  Decoded d;

  std::string version;
  if (!versionIsNumber(in.readBytes(kVersionSize), version)) {
    refuse(path, "the version text \"" +
                     model::printableText(version, model::TextEncoding::Windows1252) +
                     "\" is not a number");
  }

  const std::uint8_t units = in.readU8();
  if (units > 1) {
    refuse(path, "the units byte is " + std::to_string(units) + " (expected 0 SI or 1 English)");
  }
  d.units = static_cast<model::UnitSystemType>(units);
  for (auto& month : d.load) {
    for (auto& hour : month) hour = in.readF64();
  }

  d.activeWindow = in.readI16();
  for (int w = 1; w <= 2; ++w) {
    auto& record = d.placement[static_cast<std::size_t>(w)];
    record.WType = in.readI16();
    record.visible = in.readU8() != 0;
    record.left = in.readI16();
    record.top = in.readI16();
    record.right = in.readI16();
    record.bottom = in.readI16();
    in.skip(2);
  }
  if (d.placement[1].WType < 1 || d.placement[1].WType > 3) {
    refuse(path,
           "the system kind is " + std::to_string(d.placement[1].WType) + " (expected 1, 2 or 3)");
  }
  if (d.placement[2].WType < 0 || d.placement[2].WType > 1) {
    refuse(path,
           "the economics kind is " + std::to_string(d.placement[2].WType) + " (expected 0 or 1)");
  }

  d.cityNo = in.readI16();
  d.wdFile = in.readStr15();
  // Names written by some older tools start with control characters.
  std::size_t lead = 0;
  while (lead < d.wdFile.size() && static_cast<unsigned char>(d.wdFile[lead]) < 20) ++lead;
  d.wdFile.erase(0, lead);
  d.dataRec = model::readDataRec(in);
  d.carried1 = in.readMonthArray();
  d.carried2 = in.readMonthArray();
  d.tempMean = in.readReal48();
  d.tempStdDev = in.readReal48();

  for (auto& item : d.params.all()) item = in.readReal48();

  const std::int16_t count = in.readI16();
  if (count < 0) {
    refuse(path, "the number of monthly arrays is " + std::to_string(count));
  }
  const std::size_t needed = kMonthlyBlockOffset + 2 +
                             kMonthlyEntrySize * static_cast<std::size_t>(count) + kSchedulesSize;
  if (bytes.size() < needed) {
    refuse(path, "the file ends inside its " + std::to_string(count) + " monthly arrays (" +
                     std::to_string(bytes.size()) + " bytes, " + std::to_string(needed) +
                     " needed)");
  }
  for (int i = 1; i <= count; ++i) {
    const std::int16_t k = in.readI16();
    if (k < 1 || k > model::kMonthSlots) {
      refuse(path, "monthly array " + std::to_string(i) + " of " + std::to_string(count) +
                       " has slot number " + std::to_string(k) + " (expected 1..18)");
    }
    auto& slot = d.monthData[static_cast<std::size_t>(k)];
    slot = in.readMonthArray();
    // Of two slots owned by the same item, the later one in the file is kept.
    const double owner = roundedCode((*slot)[0]);
    if (owner > 0) {
      for (int j = 1; j < k; ++j) {
        auto& lower = d.monthData[static_cast<std::size_t>(j)];
        if (lower && roundedCode((*lower)[0]) == owner) (*lower)[0] = Real48::fromDouble(-1);
      }
    }
  }
  for (auto& schedule : d.schedules) schedule = in.readMonthArray();
  return d;
}

void writeWindowRecord(ByteWriter& out, const ProgramState& state, int w) {
  const std::int16_t kind = state.WType[static_cast<std::size_t>(w)];
  const model::WindowRecord& placement = state.WindowPlacement[static_cast<std::size_t>(w)];
  const bool placed = kind > 0;
  out.writeI16(kind);
  out.writeU8(placed && placement.visible ? 1 : 0);
  out.writeI16(placed ? placement.left : 0);
  out.writeI16(placed ? placement.top : 0);
  out.writeI16(placed ? placement.right : 0);
  out.writeI16(placed ? placement.bottom : 0);
  out.writeI16(0);
}

}  // namespace

std::vector<std::uint8_t> encodeParamFile(const ProgramState& state, const PlotBlockWriter& plots) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kFixedPartSize + 18 * kMonthlyEntrySize + 4);
  ByteWriter out(bytes);

  out.writeBytes(std::span(reinterpret_cast<const std::uint8_t*>(kParamVersion), 4));
  out.writeZeros(kVersionSize - 4);
  out.writeU8(static_cast<std::uint8_t>(state.Units));
  for (const auto& month : state.Load) {
    for (const double value : month) out.writeF64(value);
  }

  out.writeI16(state.ActiveInputWindow == 2 ? 2 : 1);
  writeWindowRecord(out, state, 1);
  writeWindowRecord(out, state, 2);

  out.writeI16(state.CurrentCityNo);
  out.writeStr15(state.WDFile);
  model::writeDataRec(out, state.CurrentDataRec);
  out.writeMonthArray(state.CarriedArray1);
  out.writeMonthArray(state.CarriedArray2);
  out.writeReal48(state.AnnualTempMean);
  out.writeReal48(state.AnnualTempStdDev);

  for (const auto& item : state.Params.all()) out.writeReal48(item);

  std::int16_t present = 0;
  for (int k = 1; k <= model::kMonthSlots; ++k) {
    if (state.MonthData[static_cast<std::size_t>(k)]) ++present;
  }
  out.writeI16(present);
  for (int k = 1; k <= model::kMonthSlots; ++k) {
    const auto& slot = state.MonthData[static_cast<std::size_t>(k)];
    if (!slot) continue;
    out.writeI16(static_cast<std::int16_t>(k));
    out.writeMonthArray(*slot);
  }
  for (const auto& schedule : state.Schedules) out.writeMonthArray(schedule);

  if (plots) {
    plots(out);
  } else {
    out.writeI32(0);
  }
  return bytes;
}

void WriteParamFile(ProgramState& state, const std::string& path, const PlotBlockWriter& plots) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = encodeParamFile(state, plots);
  } catch (const pvo::FileError&) {
    throw;
  } catch (const std::exception& e) {
    // A value the file format cannot hold (e.g. a plot value beyond the six-byte range).
    throw pvo::FileError(path, "Cannot write " + path + ": " + e.what());
  }
  model::writeFileAtomically(path, bytes);
  state.Modified = false;
}

void decodeParamFile(ProgramState& state, std::span<const std::uint8_t> bytes,
                     const std::string& path) {
  Decoded d = decode(bytes, path);

  state.Units = d.units;
  state.Load = d.load;
  state.ActiveInputWindow = d.activeWindow;
  for (int w = 1; w <= 2; ++w) {
    const auto& record = d.placement[static_cast<std::size_t>(w)];
    state.WType[static_cast<std::size_t>(w)] = record.WType;
    state.WindowPlacement[static_cast<std::size_t>(w)] = record;
  }
  state.CurrentCityNo = d.cityNo;
  state.WDFile = std::move(d.wdFile);
  state.CurrentDataRec = d.dataRec;
  state.CarriedArray1 = d.carried1;
  state.CarriedArray2 = d.carried2;
  state.AnnualTempMean = d.tempMean;
  state.AnnualTempStdDev = d.tempStdDev;
  state.Params = d.params;
  state.MonthData = d.monthData;
  state.Schedules = d.schedules;
  state.ResultsValid = false;
  state.LocationName = state.CurrentCityNo < 0 ? ("All in " + state.WDFile).substr(0, 22)
                                               : state.CurrentDataRec.name();
}

void ReadParamFile(ProgramState& state, const std::string& path) {
  const std::vector<std::uint8_t> bytes = readWholeFile(path);
  decodeParamFile(state, bytes, path);
}

}  // namespace pvo::params
