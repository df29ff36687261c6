/*
 * Runs one print job over a PrintFrame. The job is opened, and the items are taken in kPrintOrder:
 * each ticked box calls its routine, and the plots are printed by number. The job is then ended,
 * or abandoned on a throw. An abort callback is asked as the run goes; its first true answer is
 * kept, and nothing more is printed after it.
 */
#include "core/print/print_run.h"

namespace pvo::print {

// The member pointer lets RunPrintJob test a box by item. Plots returns null, so callers must
// handle it before dereferencing.
bool PrintChoice::*printBox(PrintItem item) {
  switch (item) {
    case PrintItem::SystemParameters:
      return &PrintChoice::SysPar;
    case PrintItem::EconomicsParameters:
      return &PrintChoice::EconPar;
    case PrintItem::MonthlyResults:
      return &PrintChoice::Solution;
    case PrintItem::EconomicOutput:
      return &PrintChoice::EconBox;
    case PrintItem::WeatherData:
      return &PrintChoice::WeatherBox;
    case PrintItem::HourlyResults:
      return &PrintChoice::HourlyBox;
    case PrintItem::CashFlow:
      return &PrintChoice::CashFlowBox;
    case PrintItem::Plots:
      break;
  }
  return nullptr;
}

PrintOutcome RunPrintJob(PrintFrame& frame, const PrintChoice& choice, PrintRoutines& routines,
                         const std::function<bool()>& aborted) {
  PrintOutcome outcome;
  // Only a PrinterError from beginning becomes a message; the outcome then has opened false and
  // pages 0.
  try {
    frame.BeginPrintJob();
  } catch (const PrinterError&) {
    frame.AbortPrintJob();
    outcome.message = kPrinterExceptionMessage;
    return outcome;
  }
  outcome.opened = true;
  const auto stopped = [&] {
    // Once an abort is seen, the callback is not called again; an empty callback never aborts.
    if (!outcome.aborted && aborted && aborted()) outcome.aborted = true;
    return outcome.aborted;
  };
  const auto allMonths = [&] {
    // Month 1..12 prints that month; 0 or any other value prints all twelve in turn.
    if (choice.Month >= 1 && choice.Month <= 12) {
      routines.HourlyResults(frame, choice.Month);
    } else {
      for (int m = 1; m <= 12; ++m) routines.HourlyResults(frame, m);
    }
  };
  const auto print = [&](PrintItem item) {
    switch (item) {
      case PrintItem::SystemParameters:
        routines.SystemParameters(frame);
        frame.AdvanceLines(1);
        break;
      case PrintItem::EconomicsParameters:
        routines.EconomicsParameters(frame);
        frame.AdvanceLines(1);
        break;
      case PrintItem::MonthlyResults:
        routines.MonthlyResults(frame);
        break;
      case PrintItem::EconomicOutput:
        routines.EconomicOutput(frame);
        break;
      case PrintItem::WeatherData:
        routines.WeatherData(frame);
        frame.AdvanceLines(1);
        break;
      case PrintItem::HourlyResults:
        allMonths();
        break;
      case PrintItem::CashFlow:
        routines.CashFlow(frame);
        break;
      case PrintItem::Plots:
        // The abort is asked before each plot, so with no plots chosen it is not asked at all.
        for (const int plotNo : choice.Plots) {
          if (stopped()) break;
          routines.Plot(frame, plotNo);
        }
        break;
    }
  };
  try {
    for (const PrintItemInfo& info : kPrintOrder) {
      if (info.item == PrintItem::Plots) {
        // Plots are dispatched before printBox, which has no box for them.
        print(info.item);  // asks before each plot
      } else {
        // The abort is asked before every box, ticked or not.
        if (stopped()) break;
        if (choice.*printBox(info.item)) print(info.item);
      }
      if (outcome.aborted) break;
    }
  } catch (...) {
    // The job is abandoned before the exception leaves, so the frame is idle for the caller.
    frame.AbortPrintJob();
    throw;
  }
  frame.EndPrintJob();
  // Read after EndPrintJob, which leaves PageCount unchanged.
  outcome.pages = frame.PageCount;
  return outcome;
}

}  // namespace pvo::print
