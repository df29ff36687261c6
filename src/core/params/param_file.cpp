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
#include "core/model/file_read.h"
#include "core/model/printable.h"
#include "core/plot/plot_codec.h"

namespace pvo::params {
namespace {

using model::ByteReader;
using model::ByteWriter;
using model::MonthArray;
using model::ProgramState;
using model::Real48;
using namespace model::field;  // codecs
namespace field = model::field;

[[noreturn]] void refuse(const std::string& path, const std::string& problem) {
  throw pvo::FileError(path, "Cannot read " + path + ": " + problem);
}

// A parameter file larger than this is refused before it is decoded (about 250 curves with
// the most points a curve can hold); the bound counts what is read, so that a device or a pipe
// that never ends is refused too.
constexpr std::size_t kMaxParamFileBytes = std::size_t{128} << 20;

std::vector<std::uint8_t> readWholeFile(const std::string& path) {
  const std::string text =
      model::readFileBounded(path, kMaxParamFileBytes, "read",
                             "Cannot read " + path + ": the file is larger than " +
                                 std::to_string(kMaxParamFileBytes >> 20) +
                                 " MB, far more than the parameters and plots of a design take");
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

/// The version text up to its first zero byte, with its first "." removed, must be an integer
/// (optional sign, then digits). The number itself is not used: every file has one layout.
bool versionIsNumber(std::span<const std::uint8_t> stored, std::string& text) {
  text.clear();
  for (const std::uint8_t b : stored) {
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

// ---- codecs of the parameter file's compound values -------------------------------------------

/// The 13-byte window record: i16 WType, visible byte, i16 left, top, right, bottom, i16 0.
using WindowRow = field::Layout<model::WindowRecord>;
constexpr std::array kWindowRecordLayout = {
    WindowRow::member<I16, &model::WindowRecord::WType>("WType", 0),
    WindowRow::member<Bool, &model::WindowRecord::visible>("visible", 2),
    WindowRow::member<I16, &model::WindowRecord::left>("left", 3, "px"),
    WindowRow::member<I16, &model::WindowRecord::top>("top", 5, "px"),
    WindowRow::member<I16, &model::WindowRecord::right>("right", 7, "px"),
    WindowRow::member<I16, &model::WindowRecord::bottom>("bottom", 9, "px"),
    WindowRow::padding<2>("zero", 11),
};

struct WindowRecordCodec {
  using Value = model::WindowRecord;
  static constexpr std::size_t kSize = 13;
  static constexpr const char* kType = "window record";
  static void write(ByteWriter& out, const Value& v) {
    field::writeRecord(out, kWindowRecordLayout, v, field::NoLinks{}, kSize);
  }
  static Value read(ByteReader& in) {
    Value v;
    field::NoLinks none;
    field::readRecord(in, kWindowRecordLayout, v, none, kSize);
    return v;
  }
};

/// The 455-byte weather record (its own table, datarec_codec.h).
struct DataRecCodec {
  using Value = model::DataRec;
  static constexpr std::size_t kSize = model::DataRec::kSize;
  static constexpr const char* kType = "weather record";
  static void write(ByteWriter& out, const Value& v) { model::writeDataRec(out, v); }
  static Value read(ByteReader& in) { return model::readDataRec(in); }
};

/// The parameter block byte for byte: 558 six-byte reals in (W, T, I) order.
struct ParamBlockCodec {
  using Value = model::ParamBlock;
  static constexpr std::size_t kSize = model::ParamBlock::kSizeBytes;
  static constexpr const char* kType = "r48[2][9][31]";
  static void write(ByteWriter& out, const Value& v) {
    for (const auto& item : v.all()) out.writeReal48(item);
  }
  static Value read(ByteReader& in) {
    Value v;
    for (auto& item : v.all()) item = in.readReal48();
    return v;
  }
};

using Fixed = ParamFileFixedPart;
using FixedRow = field::Layout<Fixed, ParamFileLinks>;
constexpr std::array kFixedLayout = {
    FixedRow::member<Raw<16>, &Fixed::ParamVersion>("ParamVersion", kVersionOffset),
    FixedRow::member<Byte<>, &Fixed::Units>("Units", kUnitsOffset),
    FixedRow::member<Array<Array<F64, 25>, 13>, &Fixed::Load>("Load", kLoadOffset, "W"),
    FixedRow::member<I16, &Fixed::ActiveWindow>("ActiveWindow", kWindowBlockOffset),
    FixedRow::member<WindowRecordCodec, &Fixed::Window1>("Window1", 2619),
    FixedRow::member<WindowRecordCodec, &Fixed::Window2>("Window2", 2632),
    FixedRow::member<I16, &Fixed::CurrentCityNo>("CurrentCityNo", kLocationBlockOffset),
    FixedRow::member<Str<15>, &Fixed::WDFile>("WDFile", 2647),
    FixedRow::member<DataRecCodec, &Fixed::CurrentDataRec>("CurrentDataRec", 2663),
    FixedRow::member<Months, &Fixed::CarriedArray1>("CarriedArray1", 3118),
    FixedRow::member<Months, &Fixed::CarriedArray2>("CarriedArray2", 3196),
    FixedRow::member<R48, &Fixed::AnnualTempMean>("AnnualTempMean", 3274, "°F or °C"),
    FixedRow::member<R48, &Fixed::AnnualTempStdDev>("AnnualTempStdDev", 3280, "°F or °C"),
    FixedRow::member<ParamBlockCodec, &Fixed::Params>("Params", kParamsOffset),
    FixedRow::link<I16, &ParamFileLinks::MonthlyCount>("MonthlyCount", kMonthlyBlockOffset),
};

/// One entry of the monthly block: the slot number (1..18) and the slot's array.
struct MonthlyEntry {
  std::int16_t slot = 0;
  MonthArray values{};
};
constexpr std::array kMonthlyEntryLayout = {
    field::Layout<MonthlyEntry>::member<I16, &MonthlyEntry::slot>("slot", 0),
    field::Layout<MonthlyEntry>::member<Months, &MonthlyEntry::values>("values", 2),
};

/// The schedules of test types 16, 17, 18, one MonthArray each.
struct SchedulesPart {
  std::array<MonthArray, 3> schedules{};
};
constexpr std::array kSchedulesLayout = {
    field::Layout<SchedulesPart>::member<Array<Months, 3>, &SchedulesPart::schedules>("Schedules",
                                                                                      0),
};

/// Everything the file sets, decoded and checked before the state changes.
struct Decoded {
  Fixed fixed;
  std::array<std::optional<MonthArray>, model::kMonthSlots + 1> monthData;
  std::array<MonthArray, 3> schedules{};
  std::vector<plot::TPlotWInfo> plots;
  ReadReport report;
};

Decoded decode(std::span<const std::uint8_t> bytes, const std::string& path) {
  if (bytes.size() < kMonthlyBlockOffset + 2 + kSchedulesSize) {
    refuse(path, "the file is too short for a parameter file (" + std::to_string(bytes.size()) +
                     " bytes, at least " + std::to_string(kFixedPartSize) + " expected)");
  }
  ByteReader in(bytes, path);
  Decoded d;
  ParamFileLinks links;
  field::readRecord(in, kFixedLayout, d.fixed, links, kFixedTableSize);
  Fixed& f = d.fixed;

  std::string version;
  if (!versionIsNumber(f.ParamVersion, version)) {
    refuse(path, "the version text \"" +
                     model::printableText(version, model::TextEncoding::Windows1252) +
                     "\" is not a number");
  }
  if (f.Units > 1) {
    refuse(path, "the units byte is " + std::to_string(f.Units) + " (expected 0 SI or 1 English)");
  }
  if (f.Window1.WType < 1 || f.Window1.WType > 3) {
    refuse(path, "the system kind is " + std::to_string(f.Window1.WType) + " (expected 1, 2 or 3)");
  }
  if (f.Window2.WType < 0 || f.Window2.WType > 1) {
    refuse(path, "the economics kind is " + std::to_string(f.Window2.WType) + " (expected 0 or 1)");
  }
  // Names written by some older tools start with control characters.
  std::size_t lead = 0;
  while (lead < f.WDFile.size() && static_cast<unsigned char>(f.WDFile[lead]) < 20) ++lead;
  f.WDFile.erase(0, lead);

  const std::int16_t count = links.MonthlyCount;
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
    MonthlyEntry entry;
    field::NoLinks none;
    field::readRecord(in, kMonthlyEntryLayout, entry, none, kMonthlyEntrySize);
    const std::int16_t k = entry.slot;
    if (k < 1 || k > model::kMonthSlots) {
      refuse(path, "monthly array " + std::to_string(i) + " of " + std::to_string(count) +
                       " has slot number " + std::to_string(k) + " (expected 1..18)");
    }
    auto& slot = d.monthData[static_cast<std::size_t>(k)];
    slot = entry.values;
    // Of two slots owned by the same item, the later one in the file is kept.
    const double owner = roundedCode((*slot)[0]);
    if (owner > 0) {
      for (int j = 1; j < k; ++j) {
        auto& lower = d.monthData[static_cast<std::size_t>(j)];
        if (lower && roundedCode((*lower)[0]) == owner) (*lower)[0] = Real48::fromDouble(-1);
      }
    }
  }
  SchedulesPart schedules;
  field::NoLinks none;
  field::readRecord(in, kSchedulesLayout, schedules, none, kSchedulesSize);
  d.schedules = schedules.schedules;

  // The plots come last; a damaged or cut-short block leaves them out but keeps the file.
  // The block is read without the file name so that the report names the file once.
  ByteReader plotsIn(bytes);
  plotsIn.seek(in.offset());
  try {
    d.plots = plot::readPlotBlock(plotsIn);
  } catch (const pvo::FileError& e) {
    d.plots.clear();
    d.report.plotsLeftOut = path + ": the plots could not be read and were left out: " + e.what();
  }
  return d;
}

/// The fixed part as the writer stores it.
Fixed fixedPartOf(const ProgramState& state) {
  Fixed f;
  for (std::size_t i = 0; i < 4; ++i)
    f.ParamVersion[i] = static_cast<std::uint8_t>(kParamVersion[i]);
  f.Units = static_cast<std::uint8_t>(state.Units);
  f.Load = state.Load;
  f.ActiveWindow = state.ActiveInputWindow == 2 ? 2 : 1;
  for (int w = 1; w <= 2; ++w) {
    const std::int16_t kind = state.WType[static_cast<std::size_t>(w)];
    const model::WindowRecord& placement = state.WindowPlacement[static_cast<std::size_t>(w)];
    model::WindowRecord record;  // all zero unless the window has a kind
    record.WType = kind;
    if (kind > 0) {
      record.visible = placement.visible;
      record.left = placement.left;
      record.top = placement.top;
      record.right = placement.right;
      record.bottom = placement.bottom;
    }
    (w == 1 ? f.Window1 : f.Window2) = record;
  }
  f.CurrentCityNo = state.CurrentCityNo;
  f.WDFile = state.WDFile;
  f.CurrentDataRec = state.CurrentDataRec;
  f.CarriedArray1 = state.CarriedArray1;
  f.CarriedArray2 = state.CarriedArray2;
  f.AnnualTempMean = state.AnnualTempMean;
  f.AnnualTempStdDev = state.AnnualTempStdDev;
  f.Params = state.Params;
  return f;
}

}  // namespace

std::span<const ParamFileField> paramFileLayout() {
  return kFixedLayout;
}

std::vector<std::uint8_t> encodeParamFile(const ProgramState& state) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kFixedPartSize + 18 * kMonthlyEntrySize + 4);
  ByteWriter out(bytes);

  ParamFileLinks links;
  for (int k = 1; k <= model::kMonthSlots; ++k) {
    if (state.MonthData[static_cast<std::size_t>(k)]) ++links.MonthlyCount;
  }
  field::writeRecord(out, kFixedLayout, fixedPartOf(state), links, kFixedTableSize);
  for (int k = 1; k <= model::kMonthSlots; ++k) {
    const auto& slot = state.MonthData[static_cast<std::size_t>(k)];
    if (!slot) continue;
    field::writeRecord(out, kMonthlyEntryLayout, MonthlyEntry{static_cast<std::int16_t>(k), *slot},
                       field::NoLinks{}, kMonthlyEntrySize);
  }
  field::writeRecord(out, kSchedulesLayout, SchedulesPart{state.Schedules}, field::NoLinks{},
                     kSchedulesSize);
  plot::writePlotBlock(out, state.PlotList);
  return bytes;
}

void WriteParamFile(ProgramState& state, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = encodeParamFile(state);
  } catch (const pvo::FileError&) {
    throw;
  } catch (const std::exception& e) {
    // A value the file format cannot hold (e.g. a plot curve with a NaN axis range).
    throw pvo::FileError(path, "Cannot write " + path + ": " + e.what());
  }
  model::writeFileAtomically(path, bytes);
  state.Modified = false;
}

ReadReport decodeParamFile(ProgramState& state, std::span<const std::uint8_t> bytes,
                           const std::string& path) {
  Decoded d = decode(bytes, path);
  Fixed& f = d.fixed;

  state.Units = static_cast<model::UnitSystemType>(f.Units);
  state.Load = f.Load;
  state.ActiveInputWindow = f.ActiveWindow;
  for (int w = 1; w <= 2; ++w) {
    const auto& record = w == 1 ? f.Window1 : f.Window2;
    state.WType[static_cast<std::size_t>(w)] = record.WType;
    state.WindowPlacement[static_cast<std::size_t>(w)] = record;
  }
  state.CurrentCityNo = f.CurrentCityNo;
  state.WDFile = std::move(f.WDFile);
  state.CurrentDataRec = f.CurrentDataRec;
  state.CarriedArray1 = f.CarriedArray1;
  state.CarriedArray2 = f.CarriedArray2;
  state.AnnualTempMean = f.AnnualTempMean;
  state.AnnualTempStdDev = f.AnnualTempStdDev;
  state.Params = f.Params;
  state.MonthData = d.monthData;
  state.Schedules = d.schedules;
  state.PlotList = std::move(d.plots);
  state.ResultsValid = false;
  state.LocationName = state.CurrentCityNo < 0 ? ("All in " + state.WDFile).substr(0, 22)
                                               : state.CurrentDataRec.name();
  return std::move(d.report);
}

ReadReport ReadParamFile(ProgramState& state, const std::string& path) {
  const std::vector<std::uint8_t> bytes = readWholeFile(path);
  return decodeParamFile(state, bytes, path);
}

}  // namespace pvo::params
