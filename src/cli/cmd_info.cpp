// pvorvano-cli info: shows in plain text what a parameter file (.PVO) holds.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/model/format.h"
#include "core/model/plot_records.h"
#include "core/model/printable.h"
#include "core/model/state.h"
#include "core/model/units.h"
#include "core/params/definitions.h"
#include "core/params/param_file.h"

namespace pvo::cli {
namespace {

using model::DecForm;
using model::DecStyle;
using model::MonthArray;
using model::ProgramState;
using model::UnitSystemType;

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Narrows digits to int16 for the number format and formats with a fixed number of decimals; used
// for every plain value and array element this command prints.
std::string fixed(double value, int digits) {
  return model::FormatNum(DecForm{DecStyle::FixedDecimal, static_cast<std::int16_t>(digits)},
                          value);
}

// Pads with blanks up to width but never cuts: a 50-character label at width 44 stays 50
// characters and pushes the value column right.
std::string padRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Right-aligns in a column, e.g. "Jan" at width 9 becomes six blanks then "Jan"; longer text comes
// back whole.
std::string padLeft(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

/// A text of the file (Windows-1252) as printed: control bytes as \xNN.
std::string shown(const std::string& fileText) {
  return model::printableText(fileText, model::TextEncoding::Windows1252);
}

// Any unit system other than SI is reported as English.
std::string unitSystemName(UnitSystemType units) {
  return units == UnitSystemType::SI ? "SI" : "English";
}

/// Elements first..last of an array, each with the row's decimals, separated by two blanks.
std::string arrayValues(const MonthArray& values, int first, int last, int digits) {
  std::string text;
  // Both bounds are inclusive and the arrays are read from index 1, so callers pass 1..12 for
  // months and 1..10 for schedule years and element 0 is never shown.
  for (int i = first; i <= last; ++i) {
    if (i > first) text += "  ";
    text += fixed(values[static_cast<std::size_t>(i)].toDouble(), digits);
  }
  return text;
}

/// One row of an input window's slot: label, value as the window shows it, unit; monthly and
/// schedule rows are followed by their values.
void printRow(std::ostream& out, const ProgramState& state, int window, int kind,
              const params::WindowRow& row, UnitSystemType slotUnits) {
  const params::ParamDef& def = row.def;
  const double stored = state.Params.get(window, kind, row.item);
  // The unit name follows the slot's own unit flag, not state.Units, so it matches the stored
  // value.
  const std::string unit(model::GetUnitInfo(def.unitKind).name(slotUnits));
  std::string value;
  std::string detail;

  // Window 1 item 1 is the City row: the location name is shown in place of its stored number.
  if (window == 1 && row.item == 1) {
    value = shown(state.LocationName);
  } else if (params::isChoiceTest(def.testType)) {
    const auto entries = params::choiceList(def.testType);
    // Choice lists are 1-based: a stored 3 (after rounding) shows entries[2]; 0 or a value past
    // the list prints the raw number instead of failing.
    const long index = std::lround(stored);
    value = (index >= 1 && index <= static_cast<long>(entries.size()))
                ? std::string(entries[static_cast<std::size_t>(index - 1)])
                : "(no entry for stored value " +
                      model::FormatAuto({DecStyle::Auto, 0}, stored, '.') + ")";
  } else if (stored <= -990) {
    // A stored value of -990 or below refers to data elsewhere: -990 - k points at k, e.g. a
    // stored -993 gives k = 3, month slot 3.
    const long k = std::lround(-stored) - 990;
    // A schedule row refers to the schedule with its own test number, kept at Schedules[k - 16]; a
    // row whose test number is 17, stored as -1007, reads Schedules[1].
    if (params::isScheduleTest(def.testType) && k == def.testType) {
      value = "Schedule";
      detail = "years 1..10: " +
               arrayValues(state.Schedules[static_cast<std::size_t>(k - 16)], 1, 10, def.digits);
    } else if (k >= 1 && k <= model::kMonthSlots && state.MonthData[static_cast<std::size_t>(k)]) {
      const MonthArray& slot = *state.MonthData[static_cast<std::size_t>(k)];
      value = "Monthly (slot " + std::to_string(k) + ")";
      detail = "Jan..Dec: " + arrayValues(slot, 1, 12, def.digits);
    } else {
      value = "Monthly (slot " + std::to_string(k) + ", not in the file)";
    }
  } else {
    value = fixed(stored, def.digits);
  }

  char number[8];
  // "%4d  " needs six characters plus the terminator, so the 8-byte buffer holds items up to four
  // digits.
  std::snprintf(number, sizeof number, "%4d  ", row.item);
  out << number << padRight(def.label, 44) << "  " << value;
  // The unit is left off the value line for monthly, schedule and City rows; monthly and schedule
  // rows carry it in brackets on their detail line.
  if (!unit.empty() && value.rfind("Monthly", 0) != 0 && value != "Schedule" &&
      !(window == 1 && row.item == 1)) {
    out << ' ' << unit;
  }
  out << '\n';
  if (!detail.empty()) {
    out << "        " << detail;
    if (!unit.empty()) out << "  [" << unit << ']';
    out << '\n';
  }
}

void printSlot(std::ostream& out, const ProgramState& state, int window, int kind, int arrayType) {
  // Item 0 of a slot is its unit flag: a stored 1 means English units, any other value SI.
  const UnitSystemType slotUnits = std::lround(state.Params.get(window, kind, 0)) == 1
                                       ? UnitSystemType::Eng
                                       : UnitSystemType::SI;
  out << params::windowCaption(window, kind) << " (parameter slot " << window << "." << kind
      << ", values in " << unitSystemName(slotUnits) << " units as stored)\n";
  if (window == 1) {
    // Rows past definitionRowCount depend on the array kind, which the file lacks, so the text
    // says which kind was assumed.
    out << "  Array rows " << params::definitionRowCount(window, kind) + 1 << ".. are shown for "
        << (arrayType == 1   ? "a flat-plate"
            : arrayType == 2 ? "a CPC"
            : arrayType == 3 ? "a one-axis tracking"
                             : "a two-axis tracking")
        << " array: the file does not store the array kind.\n";
  }
  for (const auto& row : params::windowRows(window, kind, arrayType)) {
    printRow(out, state, window, kind, row, slotUnits);
  }
}

void printLocation(std::ostream& out, const ProgramState& state) {
  // The row labels follow the file's unit system, since the monthly values are shown as stored.
  const bool si = state.Units == UnitSystemType::SI;
  const auto& rec = state.CurrentDataRec;
  out << "Location\n";
  out << "  Weather file:  " << shown(state.WDFile) << '\n';
  out << "  Record:        " << state.CurrentCityNo
      << (state.CurrentCityNo < 0 ? " (all locations of the file)" : "") << '\n';
  out << "  Name:          " << shown(state.LocationName) << '\n';
  out << "  Latitude:      " << fixed(rec.Latitude.toDouble(), 2) << " degrees\n";
  out << "  Monthly values (" << unitSystemName(state.Units) << " units, as stored):\n";
  out << "  " << padRight("", 26);
  for (const char* month : kMonthNames) out << padLeft(month, 9);
  out << '\n';
  // The rows bind references to rec's arrays, so no month data is copied; the table lives only for
  // the loop below.
  const struct {
    const char* label;
    const MonthArray& values;
    int digits;
  } rows[] = {
      {si ? "H9  [kJ/m^2 per day]" : "H9  [Btu/ft^2 per day]", rec.H9, 0},
      {si ? "T9  [\xC2\xB0"
            "C]"
          : "T9  [\xC2\xB0"
            "F]",
       rec.T9, 1},
  };
  for (const auto& row : rows) {
    // The degree sign takes two bytes but one column.
    const std::size_t extra = std::string(row.label).find("\xC2\xB0") != std::string::npos;
    // The label with the degree sign is padded to 27 bytes so its visible width stays 26 and its
    // values line up with the H9 row.
    out << "  " << padRight(row.label, 26 + extra);
    for (int m = 1; m <= 12; ++m) out << padLeft(fixed(row.values[m].toDouble(), row.digits), 9);
    out << '\n';
  }
}

void printLoad(std::ostream& out, const ProgramState& state) {
  out << "Load [W] by hour of day (row All: the profile the load editor applies to every "
         "month)\n";
  out << "     ";
  for (int h = 1; h <= 24; ++h) out << padLeft(std::to_string(h), 9);
  out << '\n';
  // Thirteen rows: row 0 is the all-months profile, rows 1..12 the months, each with hours 1..24.
  for (int m = 0; m <= 12; ++m) {
    out << padRight(m == 0 ? "All" : kMonthNames[m - 1], 5);
    for (int h = 1; h <= 24; ++h) {
      out << padLeft(model::FormatAuto({DecStyle::Auto, 0}, state.Load[m][h], '.'), 9);
    }
    out << '\n';
  }
}

// Used for plot axis limits, which have no fixed number of decimals.
std::string number(double value) {
  return model::FormatAuto({DecStyle::Auto, 0}, value, '.');
}

/// One line per plot and per curve; a plot block that could not be read is said so.
void printPlots(std::ostream& out, const ProgramState& state, const params::ReadReport& report) {
  // If the plot block could not be read, only the reason is printed and no plots are listed.
  if (!report.plotsLeftOut.empty()) {
    out << "Plots:      none read ("
        << model::printableText(report.plotsLeftOut, model::TextEncoding::Utf8) << ")\n";
    return;
  }
  if (state.PlotList.empty()) {
    out << "Plots:      none\n";
    return;
  }
  out << "Plots:      " << state.PlotList.size() << '\n';
  // Counts from 1 in list order; a second plot titled "Plot 3" prints as Plot 2 "Plot 3".
  int place = 0;
  for (const plot::TPlotWInfo& p : state.PlotList) {
    ++place;
    // The caption is "Plot N" with N the plot's place when it was made; after plots before it
    // were closed the place differs, and the place is what `plot --plot` takes.
    const std::string title = shown(p.Title);
    const std::string byPlace = "Plot " + std::to_string(place);
    out << "  " << (title == byPlace ? title : byPlace + " \"" + title + "\"") << " ("
        << (p.PlotType == 1   ? "monthly"
            : p.PlotType == 2 ? "parametric"
                              : "kind " + std::to_string(p.PlotType))
        << "): " << p.Curves.size() << (p.Curves.size() == 1 ? " curve, " : " curves, ")
        << p.PlotText.size() << (p.PlotText.size() == 1 ? " text\n" : " texts\n");
    for (const plot::PlotInfoRec& c : p.Curves) {
      const auto axis = [&](std::size_t a) {
        // Renders an axis range as "min to max", adding " log" for a logarithmic axis.
        return number(c.MinV[a]) + " to " + number(c.MaxV[a]) + (c.LogLinear[a] ? " log" : "");
      };
      out << "    curve " << c.PlotNo << ": " << shown(c.AxisName[plot::kY]) << " against "
          << shown(c.AxisName[plot::kX]) << ", " << c.XYData[plot::kX].size() << " points, X "
          << axis(plot::kX) << ", Y " << axis(plot::kY) << '\n';
    }
  }
}

void showInfo(const std::string& path, int arrayType) {
  ProgramState state;
  // The whole file is read before anything is printed; the text is built in a stream and sent to
  // standard output in one piece at the end.
  const params::ReadReport report = params::ReadParamFile(state, path);
  std::ostringstream out;
  out << "Parameter file " << model::printableText(path, model::TextEncoding::Utf8) << '\n';
  out << "Units:      " << unitSystemName(state.Units) << '\n';
  // WType[1] is the system kind and picks the window 1 slot; WType[2] equal to 1 means economics
  // is on.
  out << "System:     " << params::windowCaption(1, state.WType[1]) << " (kind " << state.WType[1]
      << ")\n";
  out << "Economics:  " << (state.WType[2] == 1 ? "on" : "off") << "\n\n";
  printLocation(out, state);
  out << '\n';
  printSlot(out, state, 1, state.WType[1], arrayType);
  out << '\n';
  // Only an active economics window is listed; the slot is still in the file but not shown.
  if (state.WType[2] == 1) {
    printSlot(out, state, 2, 1, arrayType);
  } else {
    out << "Economics is off; its stored parameters are not in force.\n";
  }
  out << '\n';
  printLoad(out, state);
  out << '\n';
  printPlots(out, state, report);
  std::cout << out.str();
}

void setup(CLI::App& app) {
  auto* info = app.add_subcommand("info", "Show what a parameter file (.PVO) holds");
  info->footer(
      "Prints the unit system, the system and economics kinds, the location (weather file, "
      "record, name, latitude and the monthly radiation and temperature of its weather record), "
      "every parameter of the system and economics windows in force with its value and unit "
      "(monthly parameters with their twelve values, the depreciation schedule with its ten), "
      "the hourly load table, and the plots saved with the file (each curve with its axis titles, "
      "number of points and axis ranges). Values are shown in the unit system in which the file "
      "holds "
      "them. The file does not record the array kind; the array rows are shown for a flat-plate "
      "array unless --array says otherwise.");
  // Static so the capture-free callback can read the parsed values after setup has returned.
  static std::string path;
  // Defaults to 1, the flat-plate array, which the footer names as the default.
  static int arrayType = 1;
  info->add_option("FILE", path, "parameter file (.PVO)")->required();
  info->add_option("--array", arrayType,
                   "array kind whose rows to show: 1 flat-plate, 2 CPC, 3 one-axis, 4 two-axis")
      ->check(CLI::Range(1, 4))
      ->capture_default_str();
  info->callback([] { showInfo(path, arrayType); });
}

}  // namespace

static CommandRegistrar registrar(10, setup);

}  // namespace pvo::cli
