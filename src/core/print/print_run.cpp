#include "core/print/print_run.h"

#include <array>

namespace pvo::print {

PrintOutcome RunPrintJob(PrintFrame& frame, const PrintChoice& choice, PrintRoutines& routines,
                         const std::function<bool()>& aborted) {
  PrintOutcome outcome;
  try {
    frame.BeginPrintJob();
  } catch (const PrinterError&) {
    frame.AbortPrintJob();
    outcome.message = kPrinterExceptionMessage;
    return outcome;
  }
  outcome.opened = true;
  const auto stopped = [&] {
    if (!outcome.aborted && aborted && aborted()) outcome.aborted = true;
    return outcome.aborted;
  };
  const auto allMonths = [&] {
    if (choice.Month >= 1 && choice.Month <= 12) {
      routines.HourlyResults(frame, choice.Month);
    } else {
      for (int m = 1; m <= 12; ++m) routines.HourlyResults(frame, m);
    }
  };
  struct Item {
    bool ticked;
    std::function<void()> print;
  };
  const std::array<Item, 7> items = {{
      {choice.SysPar,
       [&] {
         routines.SystemParameters(frame);
         frame.AdvanceLines(1);
       }},
      {choice.EconPar,
       [&] {
         routines.EconomicsParameters(frame);
         frame.AdvanceLines(1);
       }},
      {choice.Solution, [&] { routines.MonthlyResults(frame); }},
      {choice.EconBox, [&] { routines.EconomicOutput(frame); }},
      {choice.WeatherBox,
       [&] {
         routines.WeatherData(frame);
         frame.AdvanceLines(1);
       }},
      {choice.HourlyBox, allMonths},
      {choice.CashFlowBox, [&] { routines.CashFlow(frame); }},
  }};
  try {
    for (const Item& item : items) {
      if (stopped()) break;
      if (item.ticked) item.print();
    }
    for (const int plotNo : choice.Plots) {
      if (stopped()) break;
      routines.Plot(frame, plotNo);
    }
  } catch (...) {
    frame.AbortPrintJob();
    throw;
  }
  frame.EndPrintJob();
  return outcome;
}

}  // namespace pvo::print
