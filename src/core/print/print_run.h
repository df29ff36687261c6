#pragma once
// The print run: the chosen items printed in their fixed order through one page frame, with
// an abort asked for before each item.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/print/print_frame.h"

namespace pvo::print {

/// What the user chose to print (the print dialog's boxes, or the command line's --items).
struct PrintChoice {
  bool SysPar = false;       // "System Parameters"
  bool EconPar = false;      // "Economics Parameters"
  bool Solution = false;     // "Monthly Performance"
  bool EconBox = false;      // "Economic Output"
  bool WeatherBox = false;   // "Weather Data"
  bool HourlyBox = false;    // "Hourly  Performance"
  bool CashFlowBox = false;  // "Cash Flow"
  int Month = 0;             // hourly table of month 1..12; 0 = all twelve in turn
  std::vector<int> Plots;    // 1-based plot numbers, printed in this order after the boxes
};

/// The items a print run can print.
enum class PrintItem {
  SystemParameters,
  EconomicsParameters,
  MonthlyResults,
  EconomicOutput,
  WeatherData,
  HourlyResults,
  CashFlow,
  Plots,
};

/// How an item is named: on the command line, in the print dialog, and what it prints.
struct PrintItemInfo {
  PrintItem item;
  std::string_view name;         // command-line name
  std::string_view caption;      // the print dialog's caption
  std::string_view description;  // what it prints, for the command line's help
};

/// Every item, in the one order in which a print run prints them: the seven boxes, then the
/// plots. The command line's item list and its help text are made from this table.
inline constexpr std::array<PrintItemInfo, 8> kPrintOrder = {{
    {PrintItem::SystemParameters, "system", "System Parameters", "the system input window"},
    {PrintItem::EconomicsParameters, "economics", "Economics Parameters",
     "the economics input window"},
    {PrintItem::MonthlyResults, "monthly", "Monthly Performance", "the monthly results table"},
    {PrintItem::EconomicOutput, "economic-output", "Economic Output", "the economic results"},
    {PrintItem::WeatherData, "weather", "Weather Data", "the location's weather data"},
    {PrintItem::HourlyResults, "hourly", "Hourly  Performance",
     "the hourly table of one month, or of all twelve in turn"},
    {PrintItem::CashFlow, "cash-flow", "Cash Flow", "the year-by-year cash flow"},
    {PrintItem::Plots, "plots", "", "the plots, one after the other"},
}};

/// The box of PrintChoice that chooses `item`; null for PrintItem::Plots, which are chosen by
/// number.
bool PrintChoice::*printBox(PrintItem item);

/// The printouts an item calls; each draws its lines through the frame.
class PrintRoutines {
 public:
  virtual ~PrintRoutines() = default;
  virtual void SystemParameters(PrintFrame& frame) = 0;
  virtual void EconomicsParameters(PrintFrame& frame) = 0;
  virtual void MonthlyResults(PrintFrame& frame) = 0;
  virtual void EconomicOutput(PrintFrame& frame) = 0;
  virtual void WeatherData(PrintFrame& frame) = 0;
  virtual void HourlyResults(PrintFrame& frame, int month) = 0;
  virtual void CashFlow(PrintFrame& frame) = 0;
  virtual void Plot(PrintFrame& frame, int plotNo) = 0;
};

/// How a run ended.
struct PrintOutcome {
  bool opened = false;   // the job was opened (and ended: its pages are delivered)
  bool aborted = false;  // an abort was seen; the items after it were not printed
  std::string message;   // when the job could not be opened: the message to show
  int pages = 0;         // pages delivered by a job that was opened
};

/// Runs one print job: BeginPrintJob; the items in the order of kPrintOrder (the parameter and
/// weather printouts are followed by one empty line), asking `aborted` before each of the seven
/// boxes whether ticked or not, and before each chosen plot; EndPrintJob. After the first abort
/// nothing more is printed and the pages so far are delivered. A printer that cannot begin gives
/// kPrinterExceptionMessage and an abandoned job. A printout that throws abandons the job (nothing
/// delivered) and the exception is passed on.
PrintOutcome RunPrintJob(PrintFrame& frame, const PrintChoice& choice, PrintRoutines& routines,
                         const std::function<bool()>& aborted);

}  // namespace pvo::print
