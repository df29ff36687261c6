#pragma once
// Run/Plot > "Hourly Check...": asks for an EPW weather year (the current location's shipped
// one proposed when the EPW index names it), runs the hourly check of the current system on
// it, shows the comparison in the hourly-check window and adds a monthly plot of the array
// output of the monthly method and the two hourly skies to the plot window.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "core/hourly/hourly_check.h"
#include "core/model/design_inputs.h"

namespace pvo::gui {

class TORVANOApp;
class THourlyCheckForm;

class HourlyCommands : public QObject {
  Q_OBJECT

 public:
  /// Connects the menu item of `app` (which owns this object).
  explicit HourlyCommands(TORVANOApp& app);

  /// Run/Plot > Hourly Check...
  void HourlyCheck1Click();
  /// The window's Save CSV... button: the table and its notes as a CSV file.
  void SaveTableCsv();
  /// The window's Save Hourly Results... button: every hour of the run of the sky chosen in
  /// the save dialog's file type, as CSV.
  void SaveHourlyResults();
  /// The window's Measured Load... button: asks for a series, previews it as the load editor's
  /// import does (the reader's options, the average days, the spread) and on OK checks the
  /// same weather year again with it as the load of both sides. Cancel or a refused series
  /// changes nothing.
  void MeasuredLoad();
  /// The window's Plot Average Day button: the chosen month's average day of load and PV
  /// output as a new plot.
  void PlotAverageDay();

  /// The EPW file proposed for the current location ("" when none is known).
  QString proposedEpw() const;
  /// The results window (null until a check has run).
  THourlyCheckForm* form() const;

 private:
  /// Marks the window out of date once the design differs from the one it checked.
  void checkDesign();
  /// Runs the check of the current design on `year` (with `load`, or the design's) and shows
  /// it; `epwName` is the weather file's name for the caption.
  void runAndShow(const QString& epwName, const hourly::CheckLoad* load);

  TORVANOApp& app_;
  QPointer<THourlyCheckForm> form_;
  std::optional<model::DesignInputs> checked_;   // the design the window's table belongs to
  std::shared_ptr<const hourly::EpwYear> year_;  // the weather year of the window's check
  QString epwName_;
  std::optional<hourly::HourlyCheck> check_;  // the window's check, every hour kept
};

/// Creates the hourly-check command for `app` (once, right after the frame is created).
HourlyCommands* connectHourlyCommands(TORVANOApp& app);

}  // namespace pvo::gui
