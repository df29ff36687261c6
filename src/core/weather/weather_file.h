#pragma once
// Weather files (.WEA): a catalogue of locations, nothing but a sequence of 455-byte records
// (one DataRec each, English units, layout in model/datarec_codec.h). Record k (1-based)
// starts at byte (k - 1) x 455; a file of n bytes holds ceil(n / 455) records, a trailing
// partial record counting as one. The record number is the location's identity.
//
// Every failure throws pvo::FileError whose message names the file and the cause (and the
// record and byte offset where one is involved). Writes go to a temporary file that replaces
// the old one only when complete, so a failed write leaves the previous file as it was.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/datarec.h"
#include "core/model/state.h"

namespace pvo::weather {

/// Weather file names are held in 15 characters; a longer name is cut to its first 15.
inline constexpr std::size_t kWeatherFileNameLength = 15;
/// Record numbers are 16-bit signed: at most this many locations in one file.
inline constexpr int kMaxRecords = 32767;

/// The name as the program holds it: its first 15 characters.
std::string weatherFileName(std::string_view name);

/// Makes record k of the weather file `name` (in state.ProgramDir) the current location:
/// CurrentDataRec, AnnualTempMean (mean of the twelve monthly T9) and AnnualTempStdDev (their
/// sample standard deviation, divisor 11), computed in °F as stored and then converted to
/// state.Units. WDFile, CurrentCityNo and LocationName are the caller's to set. When the
/// file or the record cannot be read, or a value of the record does not fit the six-byte real
/// format once its statistics are formed or it is converted to SI units, FileError names the
/// file, the record and its byte offset, and nothing in `state` changes.
void LoadLocation(model::ProgramState& state, std::string_view name, int k);

/// Converts CurrentDataRec, AnnualTempMean and AnnualTempStdDev from unit system `from` to
/// `to`: radiation H9 by the factor 0.088 (kJ/m² = Btu/ft² / 0.088), temperatures T9, T8,
/// BaseTemp and the mean by 1.8 and 32, the standard deviation by 1.8. Element 0 of the
/// arrays, Latitude, W9, rho and the design values are never converted, nor is a radiation or
/// temperature of the weather editor's empty cell (kMissingWeatherValue, -999: no value in any
/// unit), so that Archive in SI writes it as the empty cell it is. Nothing happens when
/// no system kind is selected (WType[1] < 1) or when the systems are equal.
void ConvertWeatherUnits(model::ProgramState& state, model::UnitSystemType from,
                         model::UnitSystemType to);

/// Number of records: the file size divided by 455, rounded up.
int countRecords(const std::filesystem::path& path);

/// The 455 bytes of record k (1-based), as stored. A record beyond the end of the file, or cut
/// short by it, is refused.
std::array<std::uint8_t, model::DataRec::kSize> readRecordBytes(const std::filesystem::path& path,
                                                                int k);

/// Record k (1-based).
model::DataRec readRecord(const std::filesystem::path& path, int k);

/// Every record in file order. A file that ends inside a record is refused (the message names
/// that record and its byte offset).
std::vector<model::DataRec> readAllRecords(const std::filesystem::path& path);

/// Overwrites record k of an existing file, or appends it when k = countRecords + 1.
/// Any other k, or appending to a file that ends inside a record, is refused.
void writeRecord(const std::filesystem::path& path, int k, const model::DataRec& rec);

/// Creates (or replaces) a file holding exactly `records`, in order.
void createWeatherFile(const std::filesystem::path& path,
                       const std::vector<model::DataRec>& records);

}  // namespace pvo::weather
