#pragma once
// The program state: everything the program stores and everything a calculation fills.
// One object; the GUI and the command-line tool each hold one, tests create fresh ones.
// Member names follow the program's established names for its stored state.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/datarec.h"
#include "core/model/param_block.h"
#include "core/model/plot_records.h"
#include "core/model/real48.h"

namespace pvo::model {

enum class UnitSystemType : std::uint8_t { SI = 0, Eng = 1 };

/// Load table [month 0..12][hour 0..24] in W; column 0 is set by the calculation to the
/// month's load energy in kWh, row 0 is the "change all" profile of the load editor.
using TLoad = std::array<std::array<double, 25>, 13>;

/// Placement of an input window as stored in the parameter file (window record).
struct WindowRecord {
  std::int16_t WType = 0;
  bool visible = false;
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const WindowRecord&, const WindowRecord&) = default;
};

/// One cell of performance results.
struct PerfResultRec {
  double Solar = 0;       // solar energy incident on the array aperture [kWh]
  double Efficiency = 0;  // array output / incident solar energy [%]
  double Load = 0;        // electrical load [kWh]
  double f = 0;           // fraction of the load met by the PV system [%]
  double Sell = 0;        // array energy in excess of the load, sold or dumped [kWh]
  double Buy = 0;         // load energy not met, bought [kWh]
};

/// [month 1..13][hour 0..24]; hour 0 = month totals, month 13 hour 0 = the year. Row 0 unused.
using PerfTable = std::array<std::array<PerfResultRec, 25>, 14>;
/// [month 0..12][hour 0..24] energy per month and hour of day [kWh]; [m][0] the month's sum.
using HourTable = std::array<std::array<double, 25>, 13>;

/// Economic results [$].
struct EconResultsRec {
  double FirstYearCostNoPV = 0;
  double FirstYearCostPV = 0;
  double FirstYearSoldValue = 0;
  double Investment = 0;
  double DownPaymentNet = 0;
  double MortgagePayment = 0;
  double ResaleValue = 0;
  double AnnualizedPayment = 0;
  double LifeCycleSavings = 0;
  double LCCElectricity = 0;
  double LCCEquipment = 0;
  double LCCTotal = 0;
  double DownPayment = 0;
  double PWMortgage = 0;
  double PWMaintIns = 0;
  double PWPropertyTax = 0;
  double PWInterest = 0;
  double PWDepreciation = 0;
  double TaxCredit = 0;
};

/// Yearly cash flow [year 0..40][column 0..5] in $: maintenance and insurance, property tax,
/// energy cost, tax savings, net savings, present worth of net savings. Row N+1 = totals.
using CashFlowTable = std::array<std::array<double, 6>, 41>;

/// Number of monthly slots.
inline constexpr int kMonthSlots = 18;

/// The upper bounds of the monthly daily radiation that the weather check allows at one
/// latitude, kept with the state: a year of extraterrestrial radiation, day by day, is worth
/// computing once per latitude, not once per calculation.
struct RadiationBounds {
  bool known = false;               // the bounds below belong to latitudeDeg
  double latitudeDeg = 0;           // the latitude, as the record holds it [degrees]
  std::array<double, 13> highKJ{};  // [1..12] [kJ/m² per day]
};

struct ProgramState {
  ProgramState();

  // ---- configuration and parameters (saved in the parameter file) ----
  ParamBlock Params;
  std::array<std::int16_t, 3> WType{};  // [1] system kind 1..3, [2] economics 0/1; [0] unused
  std::int16_t ArrayType = 0;           // 1 flat-plate, 2 CPC, 3 one-axis, 4 two-axis
  UnitSystemType Units = UnitSystemType::SI;
  std::int16_t CalcSystemType = 0;  // WType[1] at the last Calculate
  /// Rows per (window 1..2, kind 1..9), set from the definition tables when a window is built.
  std::array<std::array<std::int16_t, 10>, 3> RowCount{};
  /// Monthly slots 1..18 (index 0 unused); element 0 of a slot is its owner code
  /// W*1000 + T*100 + I, <= 0 when free.
  std::array<std::optional<MonthArray>, kMonthSlots + 1> MonthData;
  /// Schedules of test types 16, 17, 18 (index 0, 1, 2); elements 1..10 used.
  std::array<MonthArray, 3> Schedules{};
  TLoad Load{};

  // ---- current location ----
  std::int16_t CurrentCityNo = 0;  // record number in WDFile, 1-based; < 0: all selected
  std::string WDFile;              // weather file name, at most 15 characters, no directory
  DataRec CurrentDataRec;          // in the current unit system
  std::string LocationName;        // at most 32 characters
  Real48 AnnualTempMean;           // mean of T9[1..12], current unit system
  Real48 AnnualTempStdDev;         // sample standard deviation of T9[1..12]
  MonthArray CarriedArray1{};      // carried through the parameter file unchanged
  MonthArray CarriedArray2{};

  // ---- plots (saved in the parameter file, replaced when one is read) ----
  /// The plots in tab order, each with its curves and texts.
  std::vector<plot::TPlotWInfo> PlotList;

  // ---- window placement read from the parameter file ----
  std::int16_t ActiveInputWindow = 1;
  std::array<WindowRecord, 3> WindowPlacement{};  // [1], [2]

  // ---- flags ----
  bool Modified = false;
  bool ResultsValid = false;
  bool SettingUp = false;

  // ---- calculation tables ----
  std::array<double, 13> CosDecl{};  // cosine of the monthly declination, [1..12]
  std::array<double, 13> SinDecl{};
  PerfTable PerfResults{};
  HourTable SoldTable{};
  HourTable BoughtTable{};
  double AnnualLoad = 0;    // [kWh]
  double AnnualBought = 0;  // [kWh]
  double ArrayArea = 0;
  EconResultsRec EconResults{};
  CashFlowTable CashFlow{};
  /// The weather check's radiation bounds of the last latitude it checked.
  RadiationBounds WeatherBounds;

  /// Directory of the program's data (ends with a separator); holds the shipped weather
  /// files and Defaults.PVO, and in a build folder also the recent-file list.
  std::string ProgramDir;
  /// The user's folder for what the program writes (ends with a separator), when it is not
  /// ProgramDir: the recent-file list, new weather files, copies of edited weather files
  /// (see core/model/app_paths.h). Empty: ProgramDir is used for everything.
  std::string UserDir;

  /// The slot of `Params` in force for window 1 (system) or 2 (economics).
  int slotKind(int window) const { return window == 1 ? WType[1] : 1; }
};

/// Monthly declinations [degrees] of the average day of each month, January..December.
inline constexpr std::array<int, 12> kMonthlyDeclinationDeg = {-21, -13, -2, 9,   19,  23,
                                                               21,  13,  2,  -10, -19, -23};
/// Degree-to-radian factor used throughout the calculation (deliberately 0.017453).
inline constexpr double kDegToRad = 0.017453;

}  // namespace pvo::model
