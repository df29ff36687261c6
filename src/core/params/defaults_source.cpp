#include "core/params/defaults_source.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/model/bytes.h"
#include "core/model/errors.h"
#include "core/params/definitions.h"
#include "core/weather/weather_file.h"

namespace pvo::params {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using model::ProgramState;
using model::Real48;

constexpr std::array<std::string_view, 3> kSystemKinds = {"utility interface", "battery storage",
                                                          "stand-alone"};
constexpr std::array<std::string_view, 4> kArrayKinds = {"flat-plate", "CPC", "one-axis",
                                                         "two-axis"};
constexpr std::array<std::string_view, 13> kLoadRows = {
    "All", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kScheduleValues = 10;
constexpr int kMonthlyReferenceBase = 990;  // a stored value -(990 + k) refers to slot k

std::string trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

/// Collects every problem of the source, so that one run reports them all.
class Problems {
 public:
  void add(std::string text) { items_.push_back(std::move(text)); }
  bool empty() const { return items_.empty(); }
  std::string joined() const {
    std::string out;
    for (const auto& p : items_) out += (out.empty() ? "" : "; ") + p;
    return out;
  }

 private:
  std::vector<std::string> items_;
};

/// One row of a slot's definition table, with the item that holds its value.
struct RowRef {
  ParamDef def;
  int item;
};

class SourceReader {
 public:
  SourceReader(ProgramState& state, Problems& problems) : state_(state), problems_(problems) {}

  /// Stores `value` for the row: a number, a choice text, 12 monthly values or 10 schedule
  /// values, as the row's test type allows. `where` names the row in messages.
  void storeRow(int window, int kind, const RowRef& row, const json& value,
                const std::string& where) {
    const int t = row.def.testType;
    if (isChoiceTest(t)) {
      const auto entries = choiceList(std::abs(t));
      if (value.is_string()) {
        const std::string text = value.get<std::string>();
        const auto it = std::find(entries.begin(), entries.end(), text);
        if (it == entries.end()) {
          std::string allowed;
          for (auto e : entries) allowed += (allowed.empty() ? "" : ", ") + std::string(e);
          problems_.add(where + ": \"" + text + "\" is not one of " + allowed);
          return;
        }
        assign(window, kind, row.item, static_cast<double>(it - entries.begin() + 1), where);
      } else if (value.is_number_integer() && value.get<int>() >= 1 &&
                 value.get<int>() <= static_cast<int>(entries.size())) {
        assign(window, kind, row.item, value.get<int>(), where);
      } else {
        problems_.add(where + ": a choice row takes the text of one of its entries");
      }
      return;
    }
    if (value.is_number()) {
      const double v = value.get<double>();
      if (!std::isfinite(v) || v <= -kMonthlyReferenceBase)
        problems_.add(where + ": " + value.dump() + " cannot be stored as a value");
      else
        assign(window, kind, row.item, v, where);
      return;
    }
    if (value.is_array() && isScheduleTest(t)) {
      const auto values = numbers(value, kScheduleValues, where);
      if (!values) return;
      model::MonthArray& schedule = state_.Schedules[static_cast<std::size_t>(std::abs(t) - 16)];
      for (int i = 0; i < kScheduleValues; ++i)
        schedule[static_cast<std::size_t>(i + 1)] = Real48::fromDouble((*values)[i]);
      assign(window, kind, row.item, -(kMonthlyReferenceBase + std::abs(t)), where);
      return;
    }
    if (value.is_array() && allowsMonthlyValues(t)) {
      const auto values = numbers(value, 12, where);
      if (!values) return;
      int slot = 1;
      while (slot <= model::kMonthSlots && state_.MonthData[static_cast<std::size_t>(slot)]) ++slot;
      if (slot > model::kMonthSlots) {
        problems_.add(where + ": more than 18 rows have monthly values");
        return;
      }
      model::MonthArray month{};
      month[0] = Real48::fromDouble(window * 1000 + kind * 100 + row.item);  // owner code
      for (int m = 1; m <= 12; ++m)
        month[static_cast<std::size_t>(m)] = Real48::fromDouble((*values)[m - 1]);
      state_.MonthData[static_cast<std::size_t>(slot)] = month;
      assign(window, kind, row.item, -(kMonthlyReferenceBase + slot), where);
      return;
    }
    problems_.add(where + (allowsMonthlyValues(t) ? ": takes a number or 12 monthly numbers"
                           : isScheduleTest(t)    ? ": takes a number or 10 yearly numbers"
                                                  : ": takes one number"));
  }

  /// Reads `rows` (label -> value) against the table rows `table`; every label of `table`
  /// must be given when `required`.
  void readRows(int window, int kind, const std::vector<RowRef>& table, const json& rows,
                const std::string& where, bool required) {
    if (!rows.is_object()) {
      problems_.add(where + ": expected an object of label: value pairs");
      return;
    }
    std::vector<bool> seen(table.size(), false);
    for (const auto& [label, value] : rows.items()) {
      const std::string key = trimRight(label);
      const auto it = std::find_if(table.begin(), table.end(),
                                   [&](const RowRef& r) { return trimRight(r.def.label) == key; });
      if (it == table.end()) {
        problems_.add(where + ": no row is labelled \"" + label + "\"");
        continue;
      }
      seen[static_cast<std::size_t>(it - table.begin())] = true;
      storeRow(window, kind, *it, value, where + " \"" + key + "\"");
    }
    if (!required) return;
    for (std::size_t i = 0; i < table.size(); ++i)
      if (!seen[i])
        problems_.add(where + ": row \"" + trimRight(table[i].def.label) + "\" is missing");
  }

 private:
  std::optional<std::vector<double>> numbers(const json& value, int count,
                                             const std::string& where) {
    std::vector<double> out;
    for (const auto& v : value) {
      if (!v.is_number() || !std::isfinite(v.get<double>())) break;
      out.push_back(v.get<double>());
    }
    if (static_cast<int>(out.size()) != count || value.size() != out.size()) {
      problems_.add(where + ": expected " + std::to_string(count) + " numbers");
      return std::nullopt;
    }
    return out;
  }

  /// Stores a value in item (window, kind, item) unless another row of the source already
  /// gave that item a different value (array kinds share items).
  void assign(int window, int kind, int item, double value, const std::string& where) {
    const Real48 stored = Real48::fromDouble(value);
    const auto key = std::make_tuple(window, kind, item);
    const auto it = assignedBy_.find(key);
    if (it != assignedBy_.end() && state_.Params.raw(window, kind, item) != stored) {
      problems_.add(where + " and " + it->second + " share one stored item but differ");
      return;
    }
    assignedBy_.emplace(key, where);
    state_.Params.raw(window, kind, item) = stored;
  }

  ProgramState& state_;
  Problems& problems_;
  std::map<std::tuple<int, int, int>, std::string> assignedBy_;
};

std::vector<RowRef> tableRows(int W, int T, int firstItem, int count) {
  std::vector<RowRef> rows;
  for (int r = 1; r <= count; ++r)
    rows.push_back({parseParamDef(GetParamDef(W, T, r)), firstItem + r - 1});
  return rows;
}

template <std::size_t N>
int indexOf(const std::array<std::string_view, N>& names, const json& value) {
  if (!value.is_string()) return 0;
  const auto text = value.get<std::string>();
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == text) return static_cast<int>(i) + 1;
  return 0;
}

template <std::size_t N>
std::string listOf(const std::array<std::string_view, N>& names) {
  std::string out;
  for (auto n : names) out += (out.empty() ? "\"" : ", \"") + std::string(n) + "\"";
  return out;
}

fs::path sourceFolder(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

void readLocation(ProgramState& state, const json& location, const fs::path& folder,
                  Problems& problems) {
  if (!location.is_object() || !location.contains("weatherFile") ||
      !location["weatherFile"].is_string()) {
    problems.add("location: expected {\"weatherFile\": name, \"city\": name}");
    return;
  }
  const std::string file = location["weatherFile"].get<std::string>();
  if (file.size() > weather::kWeatherFileNameLength || file.find('/') != std::string::npos) {
    problems.add("location: weather file \"" + file +
                 "\" is not a file name of at most 15 characters");
    return;
  }
  std::vector<model::DataRec> records;
  try {
    records = weather::readAllRecords(folder / file);
  } catch (const FileError& e) {
    problems.add(std::string("location: ") + e.what());
    return;
  }
  int k = 0;
  if (location.contains("city")) {
    if (!location["city"].is_string()) {
      problems.add("location: \"city\" must be a name");
      return;
    }
    const std::string city = model::utf8ToWindows1252(location["city"].get<std::string>());
    int matches = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (trimRight(records[i].name()) == trimRight(city)) {
        if (++matches == 1) k = static_cast<int>(i) + 1;
      }
    }
    if (matches == 0) {
      problems.add("location: no location of " + file + " is named \"" +
                   location["city"].get<std::string>() + "\"");
      return;
    }
    if (matches > 1 && !location.contains("record")) {
      problems.add("location: " + std::to_string(matches) + " locations of " + file +
                   " are named \"" + location["city"].get<std::string>() +
                   "\"; give \"record\" too");
      return;
    }
  }
  if (location.contains("record")) {
    const json& r = location["record"];
    if (!r.is_number_integer() || r.get<int>() < 1 ||
        r.get<int>() > static_cast<int>(records.size())) {
      problems.add("location: record must be 1.." + std::to_string(records.size()));
      return;
    }
    if (k != 0 && location.contains("city") &&
        trimRight(records[static_cast<std::size_t>(r.get<int>() - 1)].name()) !=
            trimRight(records[static_cast<std::size_t>(k - 1)].name())) {
      problems.add("location: record " + std::to_string(r.get<int>()) + " of " + file +
                   " is not named \"" + location["city"].get<std::string>() + "\"");
      return;
    }
    k = r.get<int>();
  }
  if (k == 0) {
    problems.add("location: give \"city\" or \"record\"");
    return;
  }
  // LoadLocation converts into the source's unit system (it needs the system kind set).
  state.ProgramDir = folder.string() + "/";
  try {
    weather::LoadLocation(state, file, k);
  } catch (const FileError& e) {
    problems.add(std::string("location: ") + e.what());
  }
  state.ProgramDir.clear();
  state.CurrentCityNo = static_cast<std::int16_t>(k);
  state.WDFile = file;
  state.LocationName = state.CurrentDataRec.name();
}

void readWindows(ProgramState& state, const json& windows, Problems& problems) {
  if (!windows.is_object()) {
    problems.add("inputWindows: expected an object");
    return;
  }
  const json active = windows.value("active", json("system"));
  if (active == "system") {
    state.ActiveInputWindow = 1;
  } else if (active == "economics") {
    state.ActiveInputWindow = 2;
  } else {
    problems.add("inputWindows: \"active\" must be \"system\" or \"economics\"");
  }
  const std::array<const char*, 3> names = {"", "system", "economics"};
  for (std::size_t w = 1; w <= 2; ++w) {
    model::WindowRecord& rec = state.WindowPlacement[w];
    rec.WType = state.WType[w];
    if (!windows.contains(names[w])) continue;
    const json& win = windows[names[w]];
    const auto coordinate = [&](const char* key) -> std::int16_t {
      if (!win.contains(key)) return 0;
      const json& v = win[key];
      if (!v.is_number_integer() || v.get<int>() < -32768 || v.get<int>() > 32767) {
        problems.add(std::string("inputWindows ") + names[w] + ": \"" + key +
                     "\" must be a whole number of pixels");
        return 0;
      }
      return static_cast<std::int16_t>(v.get<int>());
    };
    rec.visible = win.value("visible", false);
    rec.left = coordinate("left");
    rec.top = coordinate("top");
    rec.right = coordinate("right");
    rec.bottom = coordinate("bottom");
  }
}

void readLoad(ProgramState& state, const json& load, Problems& problems) {
  if (!load.is_object()) {
    problems.add("load: expected an object of 13 profiles (\"All\", \"Jan\" .. \"Dec\")");
    return;
  }
  for (const auto& [key, value] : load.items())
    if (std::find(kLoadRows.begin(), kLoadRows.end(), key) == kLoadRows.end())
      problems.add("load: unknown profile \"" + key + "\"");
  for (std::size_t m = 0; m < kLoadRows.size(); ++m) {
    const std::string key(kLoadRows[m]);
    const std::string where = "load \"" + key + "\"";
    if (!load.contains(key)) {
      problems.add(where + " is missing");
      continue;
    }
    const json& row = load[key];
    bool ok = row.is_array() && row.size() == 24;
    for (std::size_t h = 0; ok && h < 24; ++h)
      ok = row[h].is_number() && std::isfinite(row[h].get<double>()) && row[h].get<double>() >= 0;
    if (!ok) {
      problems.add(where + ": expected 24 hourly loads in W, none negative");
      continue;
    }
    for (std::size_t h = 1; h <= 24; ++h) state.Load[m][h] = row[h - 1].get<double>();
  }
}

}  // namespace

model::ProgramState readDefaultsSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(path, "Cannot open " + path + ": " + std::strerror(errno));
  json doc;
  try {
    doc = json::parse(in);
  } catch (const json::parse_error& e) {
    throw FileError(path, path + ": not valid JSON near byte " + std::to_string(e.byte));
  }
  if (!doc.is_object()) throw FileError(path, path + ": expected a JSON object");

  ProgramState state;
  Problems problems;
  static const std::array<std::string_view, 9> kKeys = {
      "about",    "units",        "systemKind",       "economics",
      "location", "inputWindows", "systemParameters", "economicsParameters",
      "load"};
  for (const auto& [key, value] : doc.items())
    if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
      problems.add("unknown key \"" + key + "\"");

  const json units = doc.value("units", json());
  if (units == "SI") {
    state.Units = model::UnitSystemType::SI;
  } else if (units == "English") {
    state.Units = model::UnitSystemType::Eng;
  } else {
    problems.add("\"units\" must be \"SI\" or \"English\"");
  }
  const int unitsItem = state.Units == model::UnitSystemType::SI ? 0 : 1;

  state.WType[1] =
      static_cast<std::int16_t>(indexOf(kSystemKinds, doc.value("systemKind", json())));
  if (state.WType[1] == 0) problems.add("\"systemKind\" must be one of " + listOf(kSystemKinds));
  const json economics = doc.value("economics", json());
  if (economics == "on" || economics == true) {
    state.WType[2] = 1;
  } else if (economics == "off" || economics == false) {
    state.WType[2] = 0;
  } else {
    problems.add("\"economics\" must be \"on\" or \"off\"");
  }

  SourceReader reader(state, problems);
  const json systems = doc.value("systemParameters", json::object());
  for (const auto& [key, value] : systems.items())
    if (indexOf(kSystemKinds, json(key)) == 0)
      problems.add("systemParameters: unknown system kind \"" + key + "\"");
  for (std::size_t i = 0; i < kSystemKinds.size(); ++i) {
    const int T = static_cast<int>(i) + 1;
    const std::string name(kSystemKinds[i]);
    const std::string where = "systemParameters \"" + name + "\"";
    if (!systems.contains(name)) {
      problems.add(where + " is missing");
      continue;
    }
    const json& slot = systems[name];
    state.Params.set(1, T, 0, unitsItem);
    const int rowCount = definitionRowCount(1, T);
    // Row 1 is the City row: it shows the location and holds no value of its own.
    std::vector<RowRef> rows = tableRows(1, T, 1, rowCount);
    rows.erase(rows.begin());
    reader.readRows(1, T, rows, slot.value("rows", json()), where, true);
    const json arrays = slot.value("arrayRows", json::object());
    for (const auto& [kindName, arrayRows] : arrays.items()) {
      const int arrayKind = indexOf(kArrayKinds, json(kindName));
      if (arrayKind == 0) {
        problems.add(where + ": unknown array kind \"" + kindName + "\" (use " +
                     listOf(kArrayKinds) + ")");
        continue;
      }
      reader.readRows(1, T, tableRows(0, arrayKind, rowCount + 1, arrayRowCount(arrayKind)),
                      arrayRows, where + " " + kindName, arrayKind == 1);
    }
    if (!arrays.contains("flat-plate")) problems.add(where + ": the flat-plate rows are missing");
  }

  if (!doc.contains("economicsParameters")) {
    problems.add("\"economicsParameters\" is missing");
  } else {
    state.Params.set(2, 1, 0, unitsItem);
    reader.readRows(2, 1, tableRows(2, 1, 1, definitionRowCount(2, 1)), doc["economicsParameters"],
                    "economicsParameters", true);
  }

  readWindows(state, doc.value("inputWindows", json::object()), problems);
  readLoad(state, doc.value("load", json()), problems);
  if (state.WType[1] >= 1) {
    if (doc.contains("location"))
      readLocation(state, doc["location"], sourceFolder(path), problems);
    else
      problems.add("\"location\" is missing");
  }

  if (!problems.empty()) throw FileError(path, path + ": " + problems.joined());
  return state;
}

}  // namespace pvo::params
