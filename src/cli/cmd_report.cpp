// pvorvano-cli report: the printed report of a parameter file as a PDF file: the Calculate
// command, then the chosen printouts through the program's page frame, on Qt's offscreen
// platform (no display needed).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/design_options.h"
#include "core/input/input_rows.h"
#include "core/model/errors.h"
#include "core/model/file_identity.h"
#include "core/model/printable.h"
#include "core/model/state.h"
#include "core/params/param_file.h"
#include "core/print/printouts.h"
#include "core/results/calculate.h"

#if PVORVANO_HAVE_RENDER

#include "cli/offscreen_gui.h"
#include "render/print_device.h"
#include "render/qpainter_canvas.h"
#endif

namespace pvo::cli {
namespace {

// An empty items means that no --items was given, and every applicable item is printed.
struct ReportOptions {
  std::string path;
  std::string output;
  std::string items;
  std::string month = "all";
  std::string paper = "letter";
  DesignChoice design;
};

/// The items of a report, in the order they print.
const std::vector<std::string>& itemNames() {
  // The list is built once, on the first call, from print::kPrintOrder, and kept for every later
  // call.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const print::PrintItemInfo& info : print::kPrintOrder) n.emplace_back(info.name);
    return n;
  }();
  return names;
}

// std::getline yields no field after a trailing comma, so one is added. "a," then gives "a" and
// "", and the empty name later fails as an unknown item. "a,,b" yields the empty middle field
// through getline itself.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
  if (!text.empty() && text.back() == ',') parts.emplace_back();
  return parts;
}

// Names are joined with ", ", so {"a", "b"} gives "a, b" and an empty list gives "".
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

/// Month 1..12 of --month, 0 for "all".
int parseMonth(const std::string& text) {
  // Only one or two digits are accepted, so "07" gives 7. "0", "13", "+1" and "" are refused, and
  // "all" gives 0.
  if (text == "all") return 0;
  if (text.size() <= 2 && !text.empty() &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int m = std::stoi(text);
    if (m >= 1 && m <= 12) return m;
  }
  throw std::runtime_error("--month " + text + ": expected 1 to 12 or all");
}

void runReport(const ReportOptions& o) {
  // Every argument is checked before the file is read.
  const int month = parseMonth(o.month);
  if (o.paper != "letter" && o.paper != "a4") {
    throw std::runtime_error("--paper " + o.paper + ": expected letter or a4");
  }
  // nullopt means that --items was not given. This is different from a list the user gave, and the
  // difference decides below whether a refused item is skipped or is an error.
  std::optional<std::vector<std::string>> asked;
  if (!o.items.empty()) {
    asked = splitList(o.items);
    for (const std::string& item : *asked) {
      if (std::find(itemNames().begin(), itemNames().end(), item) == itemNames().end()) {
        throw std::runtime_error("--items: unknown item \"" + item + "\"; the items are " +
                                 joined(itemNames()));
      }
    }
  }
  // The extension is compared in lower case, so "OUT.PDF" is accepted.
  std::string ext = std::filesystem::path(o.output).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext != ".pdf") {
    throw FileError(o.output, "Cannot write " + o.output + ": a report is a PDF file (.pdf)");
  }

#if PVORVANO_HAVE_RENDER
  model::refuseOutputOverInputs(o.output, {{"the parameter file", o.path}});
  model::ProgramState state;
  const params::ReadReport read = openDesign(state, o.path, o.design);
  const results::CalculateOutcome outcome =
      namingFile(o.path, [&] { return results::Calculate(state); });
  // The economics window is looked up once, and the applies check and the window building both use
  // the result.
  const bool economicsWindow = input::InputWindowExists(state, 2);

  // What applies to this file; asking for what does not is an error.
  const auto applies = [&](const std::string& item) -> std::string {
    if (item == "economics" && !economicsWindow) return "economics is off in " + o.path;
    if ((item == "economic-output" || item == "cash-flow") && !outcome.economics) {
      return outcome.economicsRefusal.empty() ? "economics is off in " + o.path
                                              : o.path + ": " + outcome.economicsRefusal;
    }
    if (item == "plots" && state.PlotList.empty()) {
      return read.plotsLeftOut.empty() ? o.path + " holds no plots" : read.plotsLeftOut;
    }
    return "";
  };
  // Without --items, an economics refusal stops the report. With --items, it matters only through
  // an asked economic item, for which applies returns the same text.
  if (!outcome.economicsRefusal.empty() && !asked) {
    throw InputError(o.path + ": " + outcome.economicsRefusal);
  }
  std::vector<std::string> items;
  // Walking itemNames() rather than the asked list gives print order whatever order --items used,
  // and an item repeated in --items is taken once.
  for (const std::string& item : itemNames()) {
    const bool wanted = !asked || std::find(asked->begin(), asked->end(), item) != asked->end();
    if (!wanted) continue;
    const std::string refusal = applies(item);
    if (refusal.empty()) {
      items.push_back(item);
    } else if (asked) {
      throw InputError("--items " + item + ": " + refusal);
    }
  }
  const auto has = [&](std::string_view item) {
    return std::find(items.begin(), items.end(), item) != items.end();
  };
  print::PrintChoice choice;
  for (const print::PrintItemInfo& info : print::kPrintOrder) {
    // printBox gives a pointer to a PrintChoice member, or null for an item that has no box; those
    // items set nothing here.
    if (bool print::PrintChoice::*box = print::printBox(info.item)) {
      choice.*box = has(info.name);
    }
  }
  // 0 stands for all months, as parseMonth returns it for "all".
  choice.Month = month;

  // The input windows as they appear: built and activated (which applies the choice rows'
  // enabling rules).
  input::InputWindow system = input::BuildInputWindow(state, 1);
  input::ActivateInputWindow(state, system);
  std::optional<input::InputWindow> economics;
  if (economicsWindow) {
    economics = input::BuildInputWindow(state, 2);
    input::ActivateInputWindow(state, *economics);
  }

  const OffscreenGui gui;

  // Every plot of the file is chosen, numbered from 1 like the plot command.
  if (has("plots")) {
    for (int n = 1; n <= static_cast<int>(state.PlotList.size()); ++n) choice.Plots.push_back(n);
  }
  // The print run draws each plot as the plot window would before printing it.
  render::WindowImageCanvas screen(print::kPlotClientWidth, print::kPlotClientHeight);
  // Both windows are moved into routines, so system and economics must not be used after this
  // line.
  print::StatePrintRoutines routines(state, std::move(system), std::move(economics), state.PlotList,
                                     screen.canvas());
  // The page header shows the absolute path with "." and ".." removed, whatever form FILE took on
  // the command line.
  const std::string fileName = std::filesystem::absolute(o.path).lexically_normal().string();
  render::WriteReportPdf(o.output,
                         o.paper == "a4" ? render::ReportPaper::A4 : render::ReportPaper::Letter,
                         {fileName, render::PrintDateTime()}, choice, routines);
#else
  // The cast keeps month used in builds without rendering, where the report always fails.
  static_cast<void>(month);
  throw std::runtime_error("reports are not available: this pvorvano-cli was built without Qt");
#endif
}

void setup(CLI::App& app) {
  auto* cmd = app.add_subcommand("report", "Print a parameter file's report to a PDF file");
  std::string items;
  // The footer's item list is built from the same print::kPrintOrder that sets the print order, so
  // the help text and the printing agree.
  for (const print::PrintItemInfo& info : print::kPrintOrder) {
    items += (items.empty() ? "" : ", ") + std::string(info.name) + " (" +
             std::string(info.description) + ")";
  }
  cmd->footer(
      "Opens the parameter file as `calc` does, runs Calculate and prints the chosen items "
      "through the program's page frame (page headers with the file name, date and page "
      "number; page breaks) into a PDF file. Items, printed in this order whatever the order "
      "of --items: " +
      items +
      ". The hourly item prints the month of --month. Without --items every item that applies "
      "to the file is printed, every plot of the file included. The file is written whole or "
      "not at all; a bad argument, an item that does not apply or a file that cannot be "
      "written ends with status 2.");
  // The options are static because the capture-free callback runs after setup returns and reads
  // the options the parser filled.
  static ReportOptions options;
  cmd->add_option("FILE", options.path, "parameter file (.PVO)")->required();
  cmd->add_option("--output,-o", options.output, "PDF file to write")->required();
  std::string names;
  for (const std::string& name : itemNames()) names += (names.empty() ? "" : ",") + name;
  cmd->add_option("--items", options.items, "comma-separated items, in print order: " + names);
  cmd->add_option("--month", options.month, "month of the hourly table, 1..12, or all")
      ->capture_default_str();
  cmd->add_option("--paper", options.paper, "paper: letter or a4")->capture_default_str();
  addDesignOptions(*cmd, options.design, false);
  cmd->callback([] { runReport(options); });
}

}  // namespace

static CommandRegistrar registrar(39, setup);

}  // namespace pvo::cli
