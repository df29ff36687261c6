/*
 * Turns an HourlyCheck into text and plots: the month-by-month comparison table with its column
 * groups and notes, a short summary in sentences plus a year table, a tab-separated export and an
 * hour-by-hour CSV, and the curves of the monthly array-output plot and the average-day plot. The
 * six quantities in kQuantities are read through member pointers, and their order drives the table
 * columns, the summary rows and the CSV headings alike. In each energy table, index 0 holds the
 * year and 1..12 the months. Both plot builders go through sharedCurves, which puts every curve on
 * one proposed Y range.
 */
#include "core/hourly/check_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/model/format.h"
#include "core/study/monthly_plot.h"

namespace pvo::hourly {

namespace {

constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Quantity {
  const char* name;  // the utility-interface name; kSell's name is the system's (sellName)
  double Energy::*field;
};
// Position of the sold/excess entry in kQuantities, whose name is replaced by SellName's; moving
// that entry means changing this index.
constexpr std::size_t kSell = 4;
constexpr std::array<Quantity, 6> kQuantities = {{{"Solar", &Energy::solarKWh},
                                                  {"Array", &Energy::arrayKWh},
                                                  {"Conditioned", &Energy::conditionedKWh},
                                                  {"Direct", &Energy::directKWh},
                                                  {"Sell", &Energy::sellKWh},
                                                  {"Buy", &Energy::buyKWh}}};

std::string quantityName(std::size_t k, bool utility) {
  return k == kSell ? SellName(utility) : kQuantities[k].name;
}

std::string energyText(double kWh) {
  return model::FormatNum({model::DecStyle::FixedDecimal, 1}, kWh);
}

std::string percentText(double pct) {
  if (!std::isfinite(pct)) return {};
  return model::FormatNum({model::DecStyle::FixedDecimal, 1}, pct);
}

// Empty when the hourly value is zero or the quotient is not finite, so a blank cell means no
// ratio rather than 0.
std::string ratioText(double method, double hourly) {
  if (hourly == 0 || !std::isfinite(method / hourly)) return {};
  return model::FormatNum({model::DecStyle::FixedDecimal, 3}, method / hourly);
}

/// One curve's values and name.
struct Series {
  std::vector<double> y;
  const char* name;
};

/// Curves over the X values 1..`points` sharing one Y range proposed from all their values
/// (from zero when `fromZero`, else from the smallest), each with its own line symbol and colour.
std::vector<plot::PlotInfoRec> sharedCurves(const std::string& xName, int points,
                                            const std::vector<Series>& series, bool fromZero) {
  study::ProposedRange range;
  // Seeding min and max with 0 keeps zero inside the range even when every value is positive.
  if (fromZero) range.min = range.max = 0;
  for (const Series& one : series) {
    for (const double v : one.y) {
      range.min = std::min<long double>(range.min, v);
      range.max = std::max<long double>(range.max, v);
    }
  }
  // Equal values would give an empty range; a span of 1 above the minimum keeps the axis drawable,
  // e.g. twelve months of 5 kWh give 5..6 before ApplyNiceRange rounds it.
  if (!(range.max > range.min)) range.max = range.min + 1;
  study::ApplyNiceRange(range, false);
  const model::ParsedNumber interval = model::ParseNumber(range.intervalText);
  std::vector<plot::PlotInfoRec> curves;
  for (const Series& one : series) {
    plot::PlotInfoRec c;
    // Curve n (counting from 1) takes plot, symbol and colour number n, so each series is drawn
    // differently.
    const auto n = static_cast<std::int16_t>(curves.size() + 1);
    c.FirstRun = 1;
    c.LastRun = static_cast<std::int16_t>(points);
    c.LineNo = 1;
    c.PlotNo = n;
    c.SymbolNo = n;
    c.ColorNo = n;
    // One X tick per gap between points: 12 months give 11 major ticks, putting a mark at each
    // month.
    c.MajorTicks[plot::kX] = static_cast<std::int16_t>(points - 1);
    c.Form[plot::kX] = {model::DecStyle::FixedDecimal, 0};
    c.AxisName[plot::kX] = xName;
    c.MinV[plot::kX] = 1;
    c.MaxV[plot::kX] = points;
    c.AxisName[plot::kY] = one.name;
    c.Form[plot::kY] = range.form;
    c.MinV[plot::kY] = static_cast<double>(range.min);
    c.MaxV[plot::kY] = static_cast<double>(range.max);
    // The tick count follows the interval text ApplyNiceRange proposes, e.g. 0..100 with interval
    // "20" gives 5; when that text does not parse to a positive number, 5 is used.
    c.MajorTicks[plot::kY] =
        interval.ok && interval.value > 0
            ? static_cast<std::int16_t>(std::lround((range.max - range.min) / interval.value))
            : 5;
    // The byte size of one axis's data: `points` doubles.
    c.XYDataSize = points * static_cast<int>(sizeof(double));
    for (int x = 1; x <= points; ++x) c.XYData[plot::kX].push_back(x);
    c.XYData[plot::kY] = one.y;
    curves.push_back(std::move(c));
  }
  return curves;
}

}  // namespace

const char* SellName(bool utility) {
  return utility ? "Sell" : "Excess";
}

bool SellsToUtility(const HourlyCheck& check) {
  return !check.battery && !check.standAlone;
}

CheckTable MakeCheckTable(const HourlyCheck& check) {
  CheckTable t;
  t.headings.emplace_back("Month");
  // Each quantity's columns under its name, the group knowing them by their short headings.
  const auto group = [&t](const std::string& name, const std::vector<std::string>& columns) {
    ColumnGroup& g = t.groups.emplace_back();
    g.name = name;
    for (const std::string& c : columns) {
      g.columns.push_back(t.headings.size());
      g.headings.push_back(c);
      t.headings.push_back(name + " " + c);
    }
  };
  // Five columns per quantity, in the order the row loop below fills them; changing one list
  // without the other shifts every later column.
  for (std::size_t k = 0; k < kQuantities.size(); ++k) {
    group(quantityName(k, SellsToUtility(check)),
          {"method [kWh]", "hourly isotropic [kWh]", "hourly Perez [kWh]", "method/isotropic",
           "method/Perez"});
  }
  // How the PV output meets the load, on each side.
  for (const char* share : {"Self-consumption", "Self-sufficiency"})
    group(share, {"method [%]", "hourly isotropic [%]", "hourly Perez [%]"});
  // Rows 1..12 read the month entries and row 13 reads entry 0, so the year, though stored first,
  // comes last.
  for (int row = 1; row <= 13; ++row) {
    const std::size_t i = row <= 12 ? static_cast<std::size_t>(row) : 0;  // the year last
    std::vector<std::string> cells;
    cells.emplace_back(row <= 12 ? kMonthNames[i - 1] : "Year");
    for (const Quantity& q : kQuantities) {
      const double m = check.method[i].*q.field;
      const double iso = check.isotropic[i].*q.field;
      const double pz = check.perez[i].*q.field;
      cells.push_back(energyText(m));
      cells.push_back(energyText(iso));
      cells.push_back(energyText(pz));
      cells.push_back(ratioText(m, iso));
      cells.push_back(ratioText(m, pz));
    }
    // Three cells per share, matching the three headings of each share group added above.
    for (double (*share)(const Energy&) : {&SelfConsumptionPct, &SelfSufficiencyPct}) {
      cells.push_back(percentText(share(check.method[i])));
      cells.push_back(percentText(share(check.isotropic[i])));
      cells.push_back(percentText(share(check.perez[i])));
    }
    t.rows.push_back(std::move(cells));
  }
  // The error bar of the array output, then of the quantities that carry money, each sky.
  const std::pair<const char*, const ErrorBar*> bars[] = {
      {"Isotropic sky, ", &check.isotropicBar},     {"Perez sky, ", &check.perezBar},
      {"Isotropic sky, ", &check.isotropicSellBar}, {"Perez sky, ", &check.perezSellBar},
      {"Isotropic sky, ", &check.isotropicBuyBar},  {"Perez sky, ", &check.perezBuyBar},
  };
  // A bar whose line is empty adds no note; the sky prefix tells which simulation the line belongs
  // to.
  for (const auto& [sky, bar] : bars)
    if (!bar->line.empty()) t.notes.push_back(sky + bar->line);
  // With a battery, each sky's year entry adds a note with the energy charged and delivered and
  // the counts of hours that ended with the battery empty or full.
  if (check.battery) {
    for (const auto& [sky, table] :
         {std::pair<const char*, const EnergyTable*>{"Isotropic sky", &check.isotropic},
          {"Perez sky", &check.perez}}) {
      const Energy& y = (*table)[0];
      t.notes.push_back(std::string(sky) + ", battery over the year: " + energyText(y.chargeKWh) +
                        " kWh charged, " + energyText(y.dischargeKWh) +
                        " kWh delivered to the load (part of Direct); " +
                        std::to_string(y.emptyHours) + " hours ending empty, " +
                        std::to_string(y.fullHours) + " ending full");
    }
  }
  for (const std::string& n : check.notes) t.notes.push_back(n);
  if (!check.shiftNote.empty()) t.notes.push_back("Time stamps: " + check.shiftNote);
  for (const std::string& w : check.warnings) t.notes.push_back("Warning: " + w);
  return t;
}

namespace {

// Explicit sign and one decimal: 1.23 with "%" gives "+1.2 %". A non-finite value gives an empty
// string, so a missing comparison prints as nothing.
std::string signedText(double v, const char* unit) {
  if (!std::isfinite(v)) return {};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%+.1f %s", v, unit);
  return buf;
}

/// "array output: the method is -0.3 % (isotropic sky) and +1.2 % (Perez sky) from the hourly
/// simulation over the year, and within -1.0 % .. +3.0 % and -2.0 % .. +4.0 % month by month."
std::string barSentence(const ErrorBar& isotropic, const ErrorBar& perez) {
  std::string q = isotropic.quantity;
  // Only the first character is raised, for the start of a sentence.
  if (!q.empty()) q[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(q[0])));
  // If either sky's line reports no error bar, the sentence reports none instead of mixing numbers
  // with a missing bar.
  const bool none = isotropic.line.find("no error bar") != std::string::npos ||
                    perez.line.find("no error bar") != std::string::npos;
  if (none) return q + ": no error bar, some months have none of it on one side.";
  std::string s = q + ": the method differs from the hourly simulation by " +
                  signedText(isotropic.yearPct, "%") + " (isotropic sky) and " +
                  signedText(perez.yearPct, "%") + " (Perez sky) over the year, by " +
                  signedText(isotropic.minMonthPct, "%") + " .. " +
                  signedText(isotropic.maxMonthPct, "%") + " and " +
                  signedText(perez.minMonthPct, "%") + " .. " + signedText(perez.maxMonthPct, "%") +
                  " month by month";
  if (!isotropic.methodAlone || !perez.methodAlone)
    s += " (not the method's alone: the weather data differ)";
  return s + ".";
}

}  // namespace

CheckSummary MakeCheckSummary(const HourlyCheck& check) {
  CheckSummary s;
  s.sentences.push_back(barSentence(check.isotropicBar, check.perezBar));
  s.sentences.push_back(barSentence(check.isotropicSellBar, check.perezSellBar));
  s.sentences.push_back(barSentence(check.isotropicBuyBar, check.perezBuyBar));
  // Non-finite shares print as "none" rather than blank, so the sentence still reads.
  const auto pct = [](double v) { return std::isfinite(v) ? percentText(v) + " %" : "none"; };
  const Energy& m = check.method[0];
  const Energy& iso = check.isotropic[0];
  const Energy& pz = check.perez[0];
  s.sentences.push_back("Over the year the PV output covers " + pct(SelfSufficiencyPct(m)) +
                        " of the load by the method, " + pct(SelfSufficiencyPct(iso)) + " and " +
                        pct(SelfSufficiencyPct(pz)) +
                        " hour by hour (isotropic, Perez); of the PV output " +
                        pct(SelfConsumptionPct(m)) + ", " + pct(SelfConsumptionPct(iso)) + " and " +
                        pct(SelfConsumptionPct(pz)) + " is used on site.");
  s.headings = {"Year", "Method", "Isotropic", "Perez", "Method vs isotropic", "Method vs Perez"};
  const bool utility = SellsToUtility(check);
  // The summary rows are Array, Conditioned, Sell or Excess, and Buy: entries 1, 2, kSell and 5 of
  // kQuantities.
  for (const std::size_t k : {std::size_t{1}, std::size_t{2}, kSell, std::size_t{5}}) {
    const double Energy::*f = kQuantities[k].field;
    const auto diff = [](double a, double b) {
      // Difference in percent of the hourly value: 103 kWh by the method against 100 kWh hourly
      // gives "+3.0 %". With an hourly value of zero or less the cell is blank.
      return b > 0 ? signedText((a / b - 1) * 100, "%") : std::string();
    };
    s.rows.push_back({quantityName(k, utility) + " [kWh]", energyText(m.*f), energyText(iso.*f),
                      energyText(pz.*f), diff(m.*f, iso.*f), diff(m.*f, pz.*f)});
  }
  for (const auto& [name, share] : {std::pair<const char*, double (*)(const Energy&)>{
                                        "Self-consumption [%]", &SelfConsumptionPct},
                                    {"Self-sufficiency [%]", &SelfSufficiencyPct}}) {
    // Shares differ in percentage points: 62 % by the method against 60 % hourly gives "+2.0 pt".
    s.rows.push_back({name, percentText(share(m)), percentText(share(iso)), percentText(share(pz)),
                      signedText(share(m) - share(iso), "pt"),
                      signedText(share(m) - share(pz), "pt")});
  }
  return s;
}

std::string CheckTableTsv(const CheckTable& table) {
  std::string out;
  auto line = [&out](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) out += '\t';
      out += cells[i];
    }
    out += '\n';
  };
  line(table.headings);
  for (const std::vector<std::string>& row : table.rows) line(row);
  // The blank line separating the notes is written only when there are notes.
  if (!table.notes.empty()) {
    out += '\n';
    for (const std::string& note : table.notes) out += note + '\n';
  }
  return out;
}

std::vector<plot::PlotInfoRec> HourlyCheckCurves(const HourlyCheck& check) {
  std::vector<Series> series;
  for (const auto& [table, name] :
       {std::pair<const EnergyTable*, const char*>{&check.method, "Array, method [kWh]"},
        {&check.isotropic, "Array, isotropic [kWh]"},
        {&check.perez, "Array, Perez [kWh]"}}) {
    Series& one = series.emplace_back();
    one.name = name;
    // Months 1..12 only; entry 0, the year, is left out of the monthly plot.
    for (std::size_t m = 1; m <= 12; ++m) one.y.push_back((*table)[m].arrayKWh);
  }
  return sharedCurves("Month", 12, series, false);
}

void TitleHourlyCheckPlot(plot::TPlotWInfo& plot, const char* title) {
  // A new plot titles its Y axis with the first curve's name, so the vertical text that is not a
  // legend entry and equals that name is replaced. Call this after the plot is made from these
  // curves; nothing changes when the plot has no curves.
  for (plot::PlotTextRec& t : plot.PlotText) {
    if (t.Orientation == plot::OrientationType::Vert && t.LegendPlotNo == 0 &&
        !plot.Curves.empty() && t.theText == plot.Curves.front().AxisName[plot::kY])
      t.theText = title;
  }
}

std::string HourlyResultsCsv(const HourlyCheck& check, bool perez, const EpwYear& year) {
  // With no hours kept, only the heading line is written.
  const std::vector<HourFlow>& hours = perez ? check.perezHours : check.isotropicHours;
  const bool utility = SellsToUtility(check);
  const auto wh = [](double v) { return model::FormatNum({model::DecStyle::FixedDecimal, 1}, v); };
  // The energies take the comparison table's names, so that a column's sum over a month is the
  // table's hourly value of the same name.
  std::string out =
      "Hour starting (local standard time),Global horizontal [Wh/m2],Plane of array [Wh/m2]";
  for (std::size_t k = 0; k < kQuantities.size(); ++k) {
    out += ',' + quantityName(k, utility) + " [Wh]";
    // Load is inserted right after Conditioned (k == 2), so the headings follow the order of the
    // values written in the loop below.
    if (k == 2) out += ",Load [Wh]";  // the load before the quantities that share it out
  }
  if (check.battery) out += ",Battery charged [Wh],Battery delivered [Wh],Battery stored [Wh]";
  out += "\r\n";
  // Rows stop at the shorter of the two lists, pairing hour i of the simulation with hour i of the
  // weather year.
  const std::size_t n = std::min(hours.size(), year.hours.size());
  for (std::size_t i = 0; i < n; ++i) {
    const HourFlow& f = hours[i];
    const EpwHour& h = year.hours[i];
    char stamp[40];
    // EPW hour h is the hour ending at h, so h - 1 is its start: hour 1 of January 1 prints as
    // T00:00.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:00", h.year, h.month, h.day,
                  h.hour - 1);
    out += stamp;
    // Direct as the table counts it: the load the PV output meets, in the hour itself or
    // later through the battery (the load less what is bought).
    for (const double v : {h.ghiWh, f.planeWhM2, f.solarWh, f.arrayWh, f.conditionedWh, f.loadWh,
                           f.loadWh - f.buyWh, f.sellWh, f.buyWh}) {
      out += ',';
      out += wh(v);
    }
    if (check.battery) {
      for (const double v : {f.chargeWh, f.dischargeWh, f.storedWh}) {
        out += ',';
        out += wh(v);
      }
    }
    out += "\r\n";
  }
  return out;
}

std::vector<plot::PlotInfoRec> AverageDayCurves(const HourlyCheck& check, int month) {
  // An invalid month, or a check missing either sky's hours, gives no curves.
  if (month < 1 || month > 12 || check.isotropicHours.empty() || check.perezHours.empty()) {
    return {};
  }
  // Mean power of each hour over the month's days: a day's hour holds Wh, its mean W.
  const auto averageDay = [month](const std::vector<HourFlow>& hours, double HourFlow::*q) {
    // Indexed by the hour ending 1..24, with slot 0 unused; other months and hours outside 1..24
    // are skipped.
    std::array<double, 25> sum{};
    std::array<int, 25> days{};
    for (const HourFlow& f : hours) {
      if (f.month != month || f.hour < 1 || f.hour > 24) continue;
      sum[static_cast<std::size_t>(f.hour)] += f.*q;
      ++days[static_cast<std::size_t>(f.hour)];
    }
    std::vector<double> w;
    // An hour's Wh summed over the month's days and divided by the days counted is its mean power
    // in W: 31 days summing 15500 Wh give 500 W. An hour seen on no day gives 0.
    for (std::size_t h = 1; h <= 24; ++h) w.push_back(days[h] > 0 ? sum[h] / days[h] : 0.0);
    return w;
  };
  // The load curve comes from the isotropic run's hours.
  const std::vector<Series> series = {
      {averageDay(check.isotropicHours, &HourFlow::loadWh), "Load [W]"},
      {averageDay(check.isotropicHours, &HourFlow::conditionedWh), "PV output, isotropic [W]"},
      {averageDay(check.perezHours, &HourFlow::conditionedWh), "PV output, Perez [W]"},
  };
  // Power from zero: the night shows as nothing.
  return sharedCurves(
      std::string("Hour ending, ") + kMonthNames[month - 1] + " (local standard time)", 24, series,
      true);
}

}  // namespace pvo::hourly
