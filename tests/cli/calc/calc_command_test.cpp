// pvorvano-cli calc, run as a user runs it, on parameter files written from states built here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "core/calc/calc_fixture.h"
#include "core/calc/performance.h"
#include "core/econ/economics.h"
#include "core/input/window_setup.h"
#include "core/params/param_file.h"
#include "core/results/calculate.h"
#include "core/results/results_csv.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using pvo::model::ProgramState;
using pvo::testing::CliResult;
using pvo::testing::runCli;
using pvo::testing::TempDir;

class CalcCommandTest : public ::testing::Test {
 protected:
  CliResult cli(const std::vector<std::string>& args) {
    std::vector<std::string> words{"calc"};
    words.insert(words.end(), args.begin(), args.end());
    return runCli(words, dir_);
  }

  std::string write(ProgramState state, const std::string& name) {
    const std::string path = (dir_ / name).string();
    pvo::params::WriteParamFile(state, path);
    return path;
  }

  TempDir tmp_{"pvo-clicalc"};
  const fs::path& dir_ = tmp_.path();
};

/// The state of the test fixture with economics on, and what Calculate makes of it.
ProgramState fixtureState(int kind = 1, int array = 1) {
  return pvo::testing::makeState(kind, array);
}

ProgramState calculated(ProgramState s, bool economics) {
  s.CalcSystemType = s.WType[1];
  pvo::calc::CalcPerformance(s);
  if (economics) pvo::econ::CalcEconomics(s);
  return s;
}

void expectRecord(const json& j, const pvo::model::PerfResultRec& r) {
  // 17 significant digits read back to the same double.
  EXPECT_EQ(j.at("Solar").get<double>(), r.Solar);
  EXPECT_EQ(j.at("Efficiency").get<double>(), r.Efficiency);
  EXPECT_EQ(j.at("Load").get<double>(), r.Load);
  EXPECT_EQ(j.at("f").get<double>(), r.f);
  EXPECT_EQ(j.at("Sell").get<double>(), r.Sell);
  EXPECT_EQ(j.at("Buy").get<double>(), r.Buy);
}

TEST_F(CalcCommandTest, JsonHasTheResultsOfCalculate) {
  const ProgramState state = fixtureState(2, 2);
  const std::string file = write(state, "battery.PVO");
  const CliResult run = cli({file, "--array", "cpc", "--hourly"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json doc = json::parse(run.out);

  // Keys in the documented order.
  std::vector<std::string> keys;
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(run.out);
  for (const auto& item : ordered.items()) keys.push_back(item.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"units", "system", "array", "months", "hours", "economics"}));
  EXPECT_EQ(doc["units"], "SI");
  EXPECT_EQ(doc["system"], 2);
  EXPECT_EQ(doc["array"], 2);

  const ProgramState expected = calculated(state, true);
  ASSERT_EQ(doc["months"].size(), 13u);
  for (std::size_t m = 1; m <= 13; ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(doc["months"][m - 1]["month"], m);
    expectRecord(doc["months"][m - 1], expected.PerfResults[m][0]);
  }
  ASSERT_EQ(doc["hours"].size(), 12u);
  for (std::size_t m = 1; m <= 12; ++m) {
    ASSERT_EQ(doc["hours"][m - 1].size(), 24u);
    for (std::size_t h = 1; h <= 24; ++h) {
      SCOPED_TRACE(::testing::Message() << m << "/" << h);
      EXPECT_EQ(doc["hours"][m - 1][h - 1]["hour"], h);
      expectRecord(doc["hours"][m - 1][h - 1], expected.PerfResults[m][h]);
    }
  }

  const json& e = doc["economics"];
  ASSERT_TRUE(e.is_object());
  EXPECT_EQ(e.size(), 20u);
  EXPECT_EQ(e["LifeCycleSavings"].get<double>(), expected.EconResults.LifeCycleSavings);
  EXPECT_EQ(e["TaxCredit"].get<double>(), expected.EconResults.TaxCredit);
  EXPECT_EQ(e["ResaleValue"].get<double>(), expected.EconResults.ResaleValue);
  // N = 20: years 0..20 and the totals.
  ASSERT_EQ(e["CashFlow"].size(), 22u);
  for (std::size_t y = 0; y < 22; ++y) {
    ASSERT_EQ(e["CashFlow"][y].size(), 6u);
    for (std::size_t c = 0; c < 6; ++c) {
      EXPECT_EQ(e["CashFlow"][y][c].get<double>(), expected.CashFlow[y][c]);
    }
  }
}

// The JSON members are named after the record fields and come in a fixed order; scripts that
// read the output rely on both. Written out here, apart from the tables the tool reads.
TEST_F(CalcCommandTest, JsonMembersKeepTheirNamesAndOrder) {
  const ProgramState state = fixtureState(3, 4);
  const CliResult run = cli({write(state, "s.PVO"), "--array", "two-axis", "--hourly"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(run.out);
  auto keys = [](const nlohmann::ordered_json& object) {
    std::vector<std::string> k;
    for (const auto& item : object.items()) k.push_back(item.key());
    return k;
  };
  using Rec = pvo::model::PerfResultRec;
  const std::vector<std::pair<std::string, double Rec::*>> perf = {
      {"Solar", &Rec::Solar}, {"Efficiency", &Rec::Efficiency},
      {"Load", &Rec::Load},   {"f", &Rec::f},
      {"Sell", &Rec::Sell},   {"Buy", &Rec::Buy}};
  std::vector<std::string> monthKeys{"month"};
  std::vector<std::string> hourKeys{"hour"};
  for (const auto& [name, field] : perf) {
    monthKeys.push_back(name);
    hourKeys.push_back(name);
  }
  const ProgramState expected = calculated(state, true);
  EXPECT_EQ(keys(doc["months"][12]), monthKeys);
  EXPECT_EQ(keys(doc["hours"][6][11]), hourKeys);
  for (const auto& [name, field] : perf) {
    EXPECT_EQ(doc["months"][12][name].get<double>(), expected.PerfResults[13][0].*field) << name;
    EXPECT_EQ(doc["hours"][6][11][name].get<double>(), expected.PerfResults[7][12].*field) << name;
  }

  using Econ = pvo::model::EconResultsRec;
  const std::vector<std::pair<std::string, double Econ::*>> econ = {
      {"FirstYearCostNoPV", &Econ::FirstYearCostNoPV},
      {"FirstYearCostPV", &Econ::FirstYearCostPV},
      {"FirstYearSoldValue", &Econ::FirstYearSoldValue},
      {"Investment", &Econ::Investment},
      {"DownPaymentNet", &Econ::DownPaymentNet},
      {"MortgagePayment", &Econ::MortgagePayment},
      {"ResaleValue", &Econ::ResaleValue},
      {"AnnualizedPayment", &Econ::AnnualizedPayment},
      {"LifeCycleSavings", &Econ::LifeCycleSavings},
      {"LCCElectricity", &Econ::LCCElectricity},
      {"LCCEquipment", &Econ::LCCEquipment},
      {"LCCTotal", &Econ::LCCTotal},
      {"DownPayment", &Econ::DownPayment},
      {"PWMortgage", &Econ::PWMortgage},
      {"PWMaintIns", &Econ::PWMaintIns},
      {"PWPropertyTax", &Econ::PWPropertyTax},
      {"PWInterest", &Econ::PWInterest},
      {"PWDepreciation", &Econ::PWDepreciation},
      {"TaxCredit", &Econ::TaxCredit}};
  std::vector<std::string> econKeys;
  for (const auto& [name, field] : econ) econKeys.push_back(name);
  econKeys.push_back("CashFlow");
  EXPECT_EQ(keys(doc["economics"]), econKeys);
  for (const auto& [name, field] : econ) {
    EXPECT_EQ(doc["economics"][name].get<double>(), expected.EconResults.*field) << name;
  }
}

TEST_F(CalcCommandTest, NumbersHaveSeventeenSignificantDigits) {
  const CliResult run = cli({write(fixtureState(), "u.PVO")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Every fractional number is written with 17 significant digits (printf %.17g: trailing
  // zeros of an exact value are not written). A value like 0.1 shows its 17 digits.
  const std::regex number(R"((-?)(\d+)\.(\d+)(e[-+]\d+)?)");
  int checked = 0;
  for (std::sregex_iterator it(run.out.begin(), run.out.end(), number), end; it != end; ++it) {
    std::string digits = (*it)[2].str() + (*it)[3].str();
    digits.erase(0, digits.find_first_not_of('0'));
    EXPECT_LE(digits.size(), 17u) << it->str();
    if (digits.size() == 17) ++checked;
  }
  EXPECT_GT(checked, 50);
  EXPECT_EQ(run.out.find("e+"), std::string::npos);  // no value so large here
  EXPECT_EQ(run.out.back(), '\n');
}

TEST_F(CalcCommandTest, OptionsChooseTheConfiguration) {
  ProgramState state = fixtureState(1, 1);
  state.WType[2] = 0;  // economics off in the file
  const std::string file = write(state, "off.PVO");

  struct Case {
    std::vector<std::string> args;
    int system;
    int array;
    bool economics;
    bool hours;
  } cases[] = {
      {{file}, 1, 1, false, false},
      {{file, "--economics", "on"}, 1, 1, true, false},
      {{file, "--system", "stand-alone", "--array", "two-axis"}, 3, 4, false, false},
      {{file, "--system", "battery", "--array", "one-axis", "--economics", "on", "--hourly"},
       2,
       3,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    const CliResult run = cli(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["system"], c.system);
    EXPECT_EQ(doc["array"], c.array);
    EXPECT_EQ(doc["economics"].is_object(), c.economics);
    EXPECT_EQ(doc["economics"].is_null(), !c.economics);
    EXPECT_EQ(doc.contains("hours"), c.hours);
  }
  // The file's economics kind on, switched off on the command line.
  const CliResult off = cli({write(fixtureState(), "on.PVO"), "--economics", "off"});
  ASSERT_EQ(off.status, 0) << off.err;
  EXPECT_TRUE(json::parse(off.out)["economics"].is_null());
}

TEST_F(CalcCommandTest, SlotHeldInTheOtherUnitSystemIsConvertedAsOpenDoes) {
  // The system slot held in English units while the file's unit system is SI: opening the
  // file converts the slot, and the results equal those of the all-SI file.
  const ProgramState si = fixtureState(1, 1);
  ProgramState mixed = si;
  auto& P = mixed.Params;
  P.set(1, 1, 0, 1);
  P.set(1, 1, 2, si.Params.get(1, 1, 2) / 0.555556 + 32);  // NOCT, °C -> °F
  P.set(1, 1, 4, si.Params.get(1, 1, 4) / 0.555556 + 32);  // reference temperature
  P.set(1, 1, 5, si.Params.get(1, 1, 5) / 1.8);            // coefficient per °C -> per °F
  P.set(1, 1, 9, si.Params.get(1, 1, 9) / 0.0929);         // area m² -> ft²
  const CliResult a = cli({write(si, "si.PVO")});
  const CliResult b = cli({write(mixed, "mixed.PVO")});
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  const json ja = json::parse(a.out);
  const json jb = json::parse(b.out);
  for (std::size_t m = 0; m < 13; ++m) {
    for (const char* field : {"Solar", "Efficiency", "Load", "f", "Sell", "Buy"}) {
      const double x = ja["months"][m][field].get<double>();
      const double y = jb["months"][m][field].get<double>();
      EXPECT_NEAR(y, x, 1e-9 * std::abs(x)) << m << " " << field;
    }
  }
  EXPECT_NEAR(jb["economics"]["Investment"].get<double>(),
              ja["economics"]["Investment"].get<double>(), 1e-6);
}

TEST_F(CalcCommandTest, TsvPrintsTheResultsTables) {
  const std::string file = write(fixtureState(), "t.PVO");
  const CliResult run = cli({file, "--format", "tsv", "--hourly"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& out = run.out;
  EXPECT_NE(out.substr(0, out.find('\n')).find("Solar"), std::string::npos);
  EXPECT_NE(out.find("\nJan\t"), std::string::npos);
  EXPECT_NE(out.find("23 - 24\t"), std::string::npos);  // hourly rows
  EXPECT_NE(out.find("Life Cycle Savings\t"), std::string::npos);
  EXPECT_NE(out.find("Total\t"), std::string::npos);
  EXPECT_EQ(out.find('\r'), std::string::npos);
}

TEST_F(CalcCommandTest, CsvPrintsTheTablesAsFileExportResultsWritesThem) {
  const ProgramState design = fixtureState();
  const std::string file = write(design, "c.PVO");
  const CliResult run = cli({file, "--format", "csv", "--hourly"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The same text as the program's export of the same design, read as the command reads it.
  ProgramState state;
  pvo::params::ReadParamFile(state, file);
  state.ArrayType = 1;  // a file does not record the array kind: flat-plate by default
  pvo::input::SetupInputSlots(state);
  const pvo::results::CalculateOutcome outcome = pvo::results::Calculate(state);
  EXPECT_EQ(run.out, pvo::results::ResultsCsvSections(
                         pvo::results::ResultsCsvTables(state, true, outcome.economics)));
  EXPECT_EQ(run.out.rfind("Monthly results\r\n", 0), 0u);
  EXPECT_NE(run.out.find("\r\nJan,"), std::string::npos);
}

TEST_F(CalcCommandTest, FailuresAndExitStatus) {
  ProgramState zeroC = fixtureState(1, 2);
  zeroC.Params.set(1, 1, 13, 0);  // CPC concentration ratio
  const std::string refused = write(zeroC, "zero.PVO");
  const std::string good = write(fixtureState(), "good.PVO");
  const fs::path garbage = dir_ / "garbage.PVO";
  std::ofstream(garbage) << "not a parameter file";

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{refused, "--array", "cpc"}, 2, "\"Concentration ratio\" is 0"},
      {{(dir_ / "missing.PVO").string()}, 2, "missing.PVO"},
      {{garbage.string()}, 2, "garbage.PVO"},
      {{good, "--format", "xml"}, 1, "--format"},
      {{good, "--array", "round"}, 1, "--array"},
      {{}, 1, "FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult run = cli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // One line on stderr.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // The refused file with a flat-plate array (the concentration ratio is not read) calculates.
  EXPECT_EQ(cli({refused}).status, 0);
}

}  // namespace
