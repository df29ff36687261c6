#pragma once
// Every value a performance calculation fills, visited in one order by the tests that compare
// two calculations: PerfResults, SoldTable and BoughtTable of each month and hour, the months'
// load, the year and the annual values.

#include <string>

#include "core/calc/literal_method.h"
#include "core/model/state.h"

namespace pvo::testing {

/// The tables of `s` as the reference returns them.
inline LiteralResults resultsOf(const model::ProgramState& s) {
  LiteralResults r;
  r.perfResults = s.PerfResults;
  r.soldTable = s.SoldTable;
  r.boughtTable = s.BoughtTable;
  for (std::size_t m = 1; m <= 12; ++m) r.loadKWh[m] = s.Load[m][0];
  r.annualLoad = s.AnnualLoad;
  r.annualBought = s.AnnualBought;
  r.arrayArea = s.ArrayArea;
  return r;
}

/// Calls visit(where, a's value, b's value) for every value of the tables.
template <typename Visit>
void forEachResult(const LiteralResults& a, const LiteralResults& b, Visit&& visit) {
  const auto cell = [&](const std::string& where, const model::PerfResultRec& x,
                        const model::PerfResultRec& y) {
    visit(where + " Solar", x.Solar, y.Solar);
    visit(where + " Efficiency", x.Efficiency, y.Efficiency);
    visit(where + " Load", x.Load, y.Load);
    visit(where + " f", x.f, y.f);
    visit(where + " Sell", x.Sell, y.Sell);
    visit(where + " Buy", x.Buy, y.Buy);
  };
  for (std::size_t m = 1; m <= 12; ++m) {
    for (std::size_t h = 0; h <= 24; ++h) {
      const std::string at = "[" + std::to_string(m) + "][" + std::to_string(h) + "]";
      cell("PerfResults" + at, a.perfResults[m][h], b.perfResults[m][h]);
      visit("SoldTable" + at, a.soldTable[m][h], b.soldTable[m][h]);
      visit("BoughtTable" + at, a.boughtTable[m][h], b.boughtTable[m][h]);
    }
    visit("Load[" + std::to_string(m) + "][0]", a.loadKWh[m], b.loadKWh[m]);
  }
  cell("PerfResults[13][0]", a.perfResults[13][0], b.perfResults[13][0]);
  visit("AnnualLoad", a.annualLoad, b.annualLoad);
  visit("AnnualBought", a.annualBought, b.annualBought);
  visit("ArrayArea", a.arrayArea, b.arrayArea);
}

}  // namespace pvo::testing
