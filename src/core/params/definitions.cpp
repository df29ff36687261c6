#include "core/params/definitions.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace pvo::params {
namespace {

struct Row {
  std::string_view label;
  int unit;
  int test;
  int digits;
  int id;
};

struct Table {
  std::string_view caption;  // header field 1; empty for the array tables (no header)
  std::span<const Row> rows;
};

constexpr Row kUtilityRows[] = {
    {"City", 1, -10, 0, 1},
    {"Cell temperature at NOCT conditions", 6, 0, 1, 2},
    {"Array reference efficiency", 1, 1, 3, 3},
    {"Array reference temperature", 6, 0, 1, 4},
    {"Array temperature coefficient * 1000", 37, 8, 3, 5},
    {"Power tracking efficiency", 1, 1, 3, 6},
    {"Power conditioning efficiency", 1, 1, 3, 7},
    {"% standard deviation of load", 9, 20, 2, 8},
};

constexpr Row kBatteryRows[] = {
    {"City", 1, -10, 0, 1},
    {"Cell temperature at NOCT conditions", 6, 0, 1, 2},
    {"Array reference efficiency", 1, 1, 3, 3},
    {"Array reference temperature", 6, 0, 1, 4},
    {"Array temperature coefficient * 1000", 37, 8, 3, 5},
    {"Power tracking efficiency", 1, 1, 3, 6},
    {"Power conditioning efficiency", 1, 1, 3, 7},
    {"% standard deviation of load", 9, 20, 2, 8},
    {"Effective battery capacity", 38, 7, 1, 9},
    {"Battery efficiency", 1, 1, 0, 10},
};

// Only the flat-plate table's area label ends with a blank. Azimuths (test type 21) are signed
// angles from south, west positive as the sun's azimuth is: an east-facing array is entered
// with its own negative azimuth, so that it produces in the morning hours.
constexpr Row kFlatPlateRows[] = {
    {"Array area (no. of panels X panel area) ", 4, -7, 2, 101},
    {"Array slope", 2, 13, 0, 102},
    {"Array azimuth(South=0)", 2, 21, 0, 103},
};

constexpr Row kCpcRows[] = {
    {"Array area (no. of panels X panel area)", 4, -7, 2, 101},
    {"Array slope", 2, 13, 0, 102},
    {"Array azimuth(South=0)", 2, 21, 0, 103},
    {"Axis orientation (EW, NS)", 1, 106, 2, 104},
    {"Concentration ratio", 1, 7, 0, 105},
    {"Acceptance half-angle", 2, 13, 0, 106},
};

constexpr Row kOneAxisRows[] = {
    {"Array area (no. of panels X panel area)", 4, -7, 2, 101},
    {"Array axis slope", 2, 13, 0, 107},
    {"Array axis azimuth (South=0)", 2, 21, 0, 108},
    {"Concentration Ratio", 1, 13, 0, 105},
};

constexpr Row kTwoAxisRows[] = {
    {"Array area (no. of panels X panel area)", 4, -7, 2, 101},
    {"Concentration Ratio", 1, 13, 0, 105},
};

constexpr Row kEconomicsRows[] = {
    {"Cost per unit area ", 25, -6, 0, 201},
    {"Area independent cost ", 15, -6, 1, 202},
    {"Period of economic analysis", 14, -2, 1, 203},
    {"% Down payment", 9, -8, 1, 204},
    {"Annual mortgage interest rate", 9, -8, 1, 205},
    {"Term of mortgage ", 14, -2, 0, 206},
    {"Annual market discount rate ", 9, -8, 1, 207},
    {"% Extra insur. and maint. in year 1 ", 9, -8, 1, 208},
    {"Annual % increase in insur. and maint.", 9, -8, 1, 209},
    {"Eff Fed.+State income tax rate", 9, -8, 1, 210},
    {"True % property tax rate", 9, -8, 1, 211},
    {"Annual % increase in property tax", 9, -8, 1, 212},
    {"% Resale value ", 9, -8, 1, 213},
    {"Consider rebates", 1, 102, 1, 214},
    {"% Rebate rate in tier 1 ", 9, -8, 1, 215},
    {"Maximum investment in tier 1 ", 15, -7, 0, 216},
    {"% Rebate rate in tier 2 ", 9, -8, 1, 217},
    {"Maximum investment in tier 2 ", 15, -7, 0, 218},
    {"Commercial system? ", 1, 111, 0, 219},
    {"Commercial depreciation schedule", 9, 18, 0, 220},
    {"Price of electricity ", 11, 7, 4, 221},
    {"Annual % increase in electricity ", 9, -8, 1, 222},
    {"Peak Rate Schedule (Yes, No)", 1, 110, 1, 223},
    {"$On-peak / $Off-peak ratio", 1, 6, 3, 224},
    {"Hour start on-peak rates (1..24)", 1, 19, 0, 225},
    {"Hour stop on-peak rates (1..24)", 1, 19, 0, 226},
    {"Month start on-peak rates", 1, 112, 0, 227},
    {"Month stop on-peak rates", 1, 112, 0, 228},
    {"$Sell/$Buy ratio ", 1, 6, 3, 229},
};

/// The table of key 10 * W + T, or nullptr.
const Table* findTable(int W, int T) {
  static const Table flatPlate{"", kFlatPlateRows};
  static const Table cpc{"", kCpcRows};
  static const Table oneAxis{"", kOneAxisRows};
  static const Table twoAxis{"", kTwoAxisRows};
  static const Table utility{"Utility Interface System", kUtilityRows};
  static const Table battery{"Battery Storage System", kBatteryRows};
  static const Table economics{"Economics Parameters", kEconomicsRows};
  if (W < 0 || W > 2 || T < 0 || T > 9) return nullptr;
  switch (10 * W + T) {
    case 1:
      return &flatPlate;
    case 2:
      return &cpc;
    case 3:
      return &oneAxis;
    case 4:
      return &twoAxis;
    case 11:
    case 13:  // stand-alone: the utility interface rows, captioned on its own
      return &utility;
    case 12:
      return &battery;
    case 21:
      return &economics;
    default:
      return nullptr;
  }
}

constexpr std::string_view kLastField = "TRUE\\0";

std::string rowText(const Row& r) {
  return std::string(r.label) + "|" + std::to_string(r.unit) + "|" + std::to_string(r.test) + "|" +
         std::to_string(r.digits) + "|0|" + std::to_string(r.id) + "|" + std::string(kLastField);
}

int toInt(std::string_view field, std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
    throw std::invalid_argument("definition row \"" + std::string(text) +
                                "\": field is not an integer: \"" + std::string(field) + "\"");
  }
  return value;
}

constexpr std::string_view kYesNo[] = {"Yes", "No"};
constexpr std::string_view kAxisOrientation[] = {"EW", "NS"};
constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string GetParamDef(int W, int T, int row) {
  const Table* table = findTable(W, T);
  if (table == nullptr || row < 0 || row > static_cast<int>(table->rows.size())) return "";
  if (row == 0) {
    if (table->caption.empty()) return "";
    return std::string(table->caption) + "|" + std::to_string(table->rows.size()) + "|0|0|0|0|" +
           std::string(kLastField);
  }
  return rowText(table->rows[static_cast<std::size_t>(row - 1)]);
}

ParamDef parseParamDef(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    fields.push_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (fields.size() != 7) {
    throw std::invalid_argument("definition row \"" + std::string(text) +
                                "\" does not have seven fields");
  }
  ParamDef def;
  def.label = std::string(fields[0]);
  def.unitKind = toInt(fields[1], text);
  def.testType = toInt(fields[2], text);
  def.digits = toInt(fields[3], text);
  def.id = toInt(fields[5], text);
  return def;
}

std::string windowCaption(int W, int T) {
  if (W == 1 && T == 3) return "Stand-Alone System";
  if (W < 1) return "";
  const Table* table = findTable(W, T);
  return table == nullptr ? "" : std::string(table->caption);
}

int definitionRowCount(int W, int T) {
  if (W < 1) return 0;
  const Table* table = findTable(W, T);
  return table == nullptr ? 0 : static_cast<int>(table->rows.size());
}

int arrayRowCount(int arrayType) {
  const Table* table = (arrayType >= 1 && arrayType <= 4) ? findTable(0, arrayType) : nullptr;
  return table == nullptr ? 0 : static_cast<int>(table->rows.size());
}

std::vector<WindowRow> windowRows(int W, int T, int arrayType) {
  std::vector<WindowRow> rows;
  const int own = definitionRowCount(W, T);
  for (int r = 1; r <= own; ++r) rows.push_back({parseParamDef(GetParamDef(W, T, r)), r});
  if (W == 1 && own > 0) {
    for (int k = 1; k <= arrayRowCount(arrayType); ++k) {
      rows.push_back({parseParamDef(GetParamDef(0, arrayType, k)), own + k});
    }
  }
  return rows;
}

bool isChoiceTest(int testType) {
  const int magnitude = std::abs(testType);
  return magnitude >= 101 && magnitude <= 199;
}

bool allowsMonthlyValues(int testType) {
  return testType >= 0 && !isChoiceTest(testType);
}

bool isScheduleTest(int testType) {
  return testType >= 16 && testType <= 18;
}

std::span<const std::string_view> choiceList(int code) {
  switch (std::abs(code)) {
    case 102:
    case 110:
    case 111:
      return kYesNo;
    case 106:
      return kAxisOrientation;
    case 112:
      return kMonths;
    default:
      return {};
  }
}

}  // namespace pvo::params
