#include "core/results/result_variables.h"

namespace pvo::results {

namespace {

// PerfVariableOf indexes the table by the field's number.
constexpr bool perfTableInFieldOrder() {
  for (std::size_t i = 0; i < kPerfVariables.size(); ++i) {
    if (kPerfVariables[i].field != static_cast<PerfField>(i)) return false;
  }
  return true;
}
static_assert(perfTableInFieldOrder());

std::string headingCell(std::string_view heading, std::string_view unit) {
  std::string cell(heading);
  cell += '|';
  cell += unit;
  return cell;
}

}  // namespace

std::string PerfHeadingCell(const PerfVariable& variable, int calcSystemType,
                            model::UnitSystemType units) {
  return headingCell(variable.Heading(calcSystemType), variable.Unit(units));
}

std::string CashFlowHeadingCell(const CashFlowColumn& column) {
  return headingCell(column.heading, column.unit);
}

}  // namespace pvo::results
