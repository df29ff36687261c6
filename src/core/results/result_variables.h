#pragma once
// The result variables: one table row per quantity the results show.
//
// - kPerfVariables: the six quantities of a PerfResultRec, in the column order of the
//   performance grid (columns 1..6): the record field's name (also the command-line tool's JSON
//   member name), heading and unit, the value, the display format and the column width.
// - kEconSummary: the 27 rows of the economics summary; a row with a value names the
//   EconResultsRec field it shows.
// - kCashFlowColumns: the six value columns of the yearly cash flow.
//
// The results windows draw, copy and print from these rows; the command-line tool writes its
// JSON members from them; the monthly plot and the parametric study take their variables'
// headings, units and values from them. Widths and heights are design pixels at 96 dots per
// inch (the windows scale them to the screen, printouts to the printer).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/model/format.h"
#include "core/model/state.h"

namespace pvo::results {

/// Sizes of a results grid besides its value columns [design pixels].
struct GridLayout {
  int labelColumnWidth;  // column 0, the row labels
  int headingRowHeight;  // row 0, the headings (two lines where a heading has a unit)
  int rowHeight;         // every other row
};

/// The unit text of every money value.
inline constexpr std::string_view kDollarUnit = "[$]";

// ---- performance results -----------------------------------------------------------------

/// The quantities of a PerfResultRec, in column order.
enum class PerfField { Solar, Efficiency, Load, f, Sell, Buy };

/// One quantity of the performance results.
struct PerfVariable {
  PerfField field;
  std::string_view name;          // PerfResultRec field name; the JSON member name
  std::string_view heading;       // heading after a utility-interface calculation
  std::string_view headingOther;  // heading after a battery-storage or stand-alone calculation
  std::string_view unitSI;        // unit text when the program works in SI units
  std::string_view unitEng;       // unit text when it works in English units
  double model::PerfResultRec::*value;
  model::DecForm form;  // display format of the values
  int columnWidth;      // [design pixels]

  /// The heading for the system kind of the last calculation (1 = utility interface): the
  /// energy in excess of the load is "Sell" when it is sold, "Excess" otherwise.
  constexpr std::string_view Heading(int calcSystemType) const {
    return calcSystemType == 1 ? heading : headingOther;
  }
  /// The unit text in unit system `units`. The results are kWh and percent in both systems
  /// (the load is entered in W in both), so both texts are the same today.
  constexpr std::string_view Unit(model::UnitSystemType units) const {
    return units == model::UnitSystemType::SI ? unitSI : unitEng;
  }
  constexpr double Value(const model::PerfResultRec& rec) const { return rec.*value; }
};

inline constexpr GridLayout kPerfLayout{80, 48, 20};

/// Heading of the label column.
inline constexpr std::string_view kPerfLabelHeading = " ";

// clang-format off
inline constexpr std::array<PerfVariable, 6> kPerfVariables = {{
    // field                name          heading       other         SI          English
    {PerfField::Solar,      "Solar",      "Solar",      "Solar",      "[kW-hrs]", "[kW-hrs]",
     &model::PerfResultRec::Solar,      {model::DecStyle::FixedDecimal, 1}, 96},
    {PerfField::Efficiency, "Efficiency", "Efficiency", "Efficiency", "[%]",      "[%]",
     &model::PerfResultRec::Efficiency, {model::DecStyle::FixedDecimal, 2}, 96},
    {PerfField::Load,       "Load",       "Load",       "Load",       "[kW-hrs]", "[kW-hrs]",
     &model::PerfResultRec::Load,       {model::DecStyle::FixedDecimal, 1}, 96},
    {PerfField::f,          "f",          "f",          "f",          "[%]",      "[%]",
     &model::PerfResultRec::f,          {model::DecStyle::FixedDecimal, 1}, 96},
    {PerfField::Sell,       "Sell",       "Sell",       "Excess",     "[kW-hrs]", "[kW-hrs]",
     &model::PerfResultRec::Sell,       {model::DecStyle::FixedDecimal, 1}, 96},
    {PerfField::Buy,        "Buy",        "Buy",        "Buy",        "[kW-hrs]", "[kW-hrs]",
     &model::PerfResultRec::Buy,        {model::DecStyle::FixedDecimal, 1}, 96},
}};
// clang-format on

/// The row of quantity `field`.
constexpr const PerfVariable& PerfVariableOf(PerfField field) {
  return kPerfVariables[static_cast<std::size_t>(field)];
}

/// The two-line heading cell of `variable` ("Solar|[kW-hrs]"), as the grid shows it.
std::string PerfHeadingCell(const PerfVariable& variable, int calcSystemType,
                            model::UnitSystemType units);

// ---- economic results --------------------------------------------------------------------

/// Display format of every economic value: fixed with 2 decimals.
inline constexpr model::DecForm kEconValueForm{model::DecStyle::FixedDecimal, 2};

/// One row of the economics summary.
struct EconSummaryRow {
  std::string_view caption;  // column 0; a leading "_" marks an underlined sub-heading
  std::string_view name;     // EconResultsRec field name, the JSON member name ("" for text)
  double model::EconResultsRec::*value;  // nullptr: column 1 shows `text`
  std::string_view text;                 // column 1 of a row without a value
  bool repeat;  // shows a field an earlier row shows already (the resale value)
};

/// The summary's label and heading sizes; its value column is kEconSummaryValueWidth wide.
inline constexpr GridLayout kEconSummaryLayout{220, 24, 20};
inline constexpr int kEconSummaryValueWidth = 96;

inline constexpr std::array<EconSummaryRow, 27> kEconSummary = {{
    {"ECONOMICS SUMMARY", "", nullptr, "$   ", false},
    {"First Year Electrical Cost (w/o PV)", "FirstYearCostNoPV",
     &model::EconResultsRec::FirstYearCostNoPV, "", false},
    {"First Year Electrical Cost (with PV)", "FirstYearCostPV",
     &model::EconResultsRec::FirstYearCostPV, "", false},
    {"First Year Value of Electricity Sold", "FirstYearSoldValue",
     &model::EconResultsRec::FirstYearSoldValue, "", false},
    {"Initial Investment", "Investment", &model::EconResultsRec::Investment, "", false},
    {"Down Payment - Tax Credit", "DownPaymentNet", &model::EconResultsRec::DownPaymentNet, "",
     false},
    {"Mortgage Payment", "MortgagePayment", &model::EconResultsRec::MortgagePayment, "", false},
    {"Resale Value", "ResaleValue", &model::EconResultsRec::ResaleValue, "", false},
    {"Annualized Payment", "AnnualizedPayment", &model::EconResultsRec::AnnualizedPayment, "",
     false},
    {"Life Cycle Savings", "LifeCycleSavings", &model::EconResultsRec::LifeCycleSavings, "", false},
    {" ", "", nullptr, " ", false},
    {"Breakdown of Life Cycle Costs", "", nullptr, "", false},
    {"     Electricity", "LCCElectricity", &model::EconResultsRec::LCCElectricity, "", false},
    {"     Equipment", "LCCEquipment", &model::EconResultsRec::LCCEquipment, "", false},
    {"     Total", "LCCTotal", &model::EconResultsRec::LCCTotal, "", false},
    {" ", "", nullptr, " ", false},
    {"Breakdown of Equipment Costs", "", nullptr, " ", false},
    {"_Expenses", "", nullptr, " ", false},
    {"     Down Payment", "DownPayment", &model::EconResultsRec::DownPayment, "", false},
    {"     Mortgage", "PWMortgage", &model::EconResultsRec::PWMortgage, "", false},
    {"     Maint. & Insurance", "PWMaintIns", &model::EconResultsRec::PWMaintIns, "", false},
    {"     Property Tax", "PWPropertyTax", &model::EconResultsRec::PWPropertyTax, "", false},
    {"_Credits", "", nullptr, " ", false},
    {"     Interest", "PWInterest", &model::EconResultsRec::PWInterest, "", false},
    {"     Depreciation", "PWDepreciation", &model::EconResultsRec::PWDepreciation, "", false},
    {"     Resale", "ResaleValue", &model::EconResultsRec::ResaleValue, "", true},
    {"     Tax Credit", "TaxCredit", &model::EconResultsRec::TaxCredit, "", false},
}};

/// One value column of the cash flow (column c + 1 of the grid shows CashFlow[year][c]).
struct CashFlowColumn {
  std::string_view heading;
  std::string_view unit;
  int columnWidth;  // [design pixels]
};

inline constexpr GridLayout kCashFlowLayout{64, 48, 20};

/// Heading of the cash flow's label column.
inline constexpr std::string_view kCashFlowLabelHeading = "Year";

inline constexpr std::array<CashFlowColumn, 6> kCashFlowColumns = {{
    {"Maint & Ins", kDollarUnit, 96},
    {"Prop Tax", kDollarUnit, 96},
    {"Energy Cost", kDollarUnit, 96},
    {"Tax Savings", kDollarUnit, 96},
    {"Net Savings", kDollarUnit, 96},
    {"Pres Worth", kDollarUnit, 96},
}};

/// The two-line heading cell of a cash-flow column ("Maint & Ins|[$]").
std::string CashFlowHeadingCell(const CashFlowColumn& column);

}  // namespace pvo::results
