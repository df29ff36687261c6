#pragma once
// The print run: the chosen items printed in their fixed order through one page frame, with
// an abort asked for before each item.

#include <functional>
#include <string>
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
};

/// Runs one print job: BeginPrintJob; the seven boxes in the order system parameters,
/// economics parameters, monthly results, economic output, weather data, hourly results,
/// cash flow (the parameter and weather printouts are followed by one empty line), asking
/// `aborted` before each box whether ticked or not; then each chosen plot, asking before each;
/// EndPrintJob. After the first abort nothing more is printed and the pages so far are
/// delivered. A printer that cannot begin gives kPrinterExceptionMessage and an abandoned job.
/// A printout that throws abandons the job (nothing delivered) and the exception is passed on.
PrintOutcome RunPrintJob(PrintFrame& frame, const PrintChoice& choice, PrintRoutines& routines,
                         const std::function<bool()>& aborted);

}  // namespace pvo::print
