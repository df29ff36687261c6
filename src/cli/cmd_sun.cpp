// pvorvano-cli sun: the sun's position at one instant and place by the solar position
// algorithm the hourly check uses (Reda and Andreas 2004), so that a user can check the
// program's geometry against their own.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/design_options.h"
#include "core/hourly/epw_sun.h"
#include "core/hourly/hourly_sim.h"
#include "core/hourly/solar_position.h"
#include "core/hourly/sun_time.h"
#include "core/model/errors.h"

namespace pvo::cli {
namespace {

// Every command-line value of the sun command lands here, through the bindings made in setup. The
// optional fields tell "not given" from a value. An empty epw selects the single-instant mode, and
// format is "json" unless --format says otherwise.
struct SunOptions {
  std::optional<double> latitudeDeg;
  std::optional<double> longitudeDeg;
  std::optional<std::string> time;
  std::string epw;
  // Used only in the EPW table; runSun refuses it without --epw.
  std::optional<int> month;
  // Elevation, pressure and temperature keep the SpaSite initial values unless given, and those
  // values are shown as defaults in --help. Latitude and longitude are overwritten from --lat and
  // --lon in runSun.
  hourly::SpaSite site;
  // Left empty, runSun takes ΔT from the date instead.
  std::optional<double> deltaTS;
  std::optional<double> slopeDeg;
  std::optional<double> azimuthDeg;
  std::string format = "json";
};

/// The --time text read by the ISO 8601 rule of sun_time.h; throws UsageError naming the option.
hourly::SunTime parseTimeOption(const std::string& text) {
  // Turns the parser's InputError into a UsageError, so a malformed --time exits with status 1
  // rather than 2.
  try {
    return hourly::parseSunTime(text);
  } catch (const InputError& e) {
    throw UsageError("--time " + text + ": " + e.what() +
                     " (expected YYYY-MM-DDTHH:MM[:SS[.s]] with Z or ±HH:MM, e.g. "
                     "2003-10-17T12:30:30-07:00)");
  }
}

/// The command, for the options' texts as given.
const CLI::App* sunCommand = nullptr;

/// Checks a value against its allowed range; throws InputError naming the option and the
/// value as it was given (not as the double it became: 180.0001 is not shown as 180, nor "inf"
/// as the 1e99 it is read as).
void checkRange(const char* option, double value, double low, double high) {
  // A NaN fails both comparisons, so it is reported as out of range rather than passed on.
  if (value >= low && value <= high) return;
  std::ostringstream s;
  // get_option_no_throw gives null for a name the command lacks. results().back() is the last text
  // given, so a repeated option reports the occurrence that took effect.
  const CLI::Option* given = sunCommand ? sunCommand->get_option_no_throw(option) : nullptr;
  if (given != nullptr && !given->results().empty()) {
    s << option << " " << given->results().back();
  } else {
    s << option << " " << number17(value);
  }
  // The bounds use default stream formatting, so --lat 91 reads "--lat 91 is outside -90..90".
  s << " is outside " << low << ".." << high;
  throw InputError(s.str());
}

// Fixed-point text with the given decimals: fixed(12.3456789, 3) gives "12.346".
std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

/// The hourly table of one month of an EPW year, as the hourly check uses it: every record's
/// sun (with the month's time-stamp shift when the check applies one).
void runEpwTable(const SunOptions& o) {
  // A table needs a month, and every other check in this mode follows this one.
  if (!o.month) throw UsageError("--epw needs --month M (1..12)");
  // Elevation, pressure and temperature are not tested here because they always hold a value.
  if (o.latitudeDeg || o.longitudeDeg || o.time || o.slopeDeg || o.azimuthDeg || o.deltaTS)
    throw UsageError(
        "--epw takes the site and the times from the file: no --lat, --lon, --time, "
        "--delta-t, --slope or --azimuth with it");
  // Checked before the file is read, so a bad month fails without touching the weather file.
  checkRange("--month", *o.month, 1, 12);
  const hourly::EpwYear year = hourly::readWeatherHours(o.epw);
  const hourly::YearSun sun = hourly::yearSun(year);
  // detectShifts yields one shift per month, indexed by the month number 1..12.
  const int shift = hourly::detectShifts(year, sun)[static_cast<std::size_t>(*o.month)];
  // A shift of -1, 0 or +1 picks index 0, 1 or 2 of byShift. The vector chosen is indexed like
  // year.hours, so suns[i] belongs to record i.
  const auto& suns = sun.byShift[static_cast<std::size_t>(shift + 1)];
  // The check computes the sun only around the hours with irradiance; the table shows it for
  // every hour, whatever the record holds.
  const hourly::EpwSunSite site = hourly::makeEpwSunSite(year.location);
  // One cursor is passed by reference to every fallback call in the loop, in record order.
  hourly::EpwSunCursor cursor;
  // Radians per degree: dividing π/2 by kDeg gives 90.
  constexpr double kDeg = 3.14159265358979323846 / 180;
  std::ostringstream out;
  // IsMember limits format to json or tsv, so anything other than tsv is JSON.
  const bool tsv = o.format == "tsv";
  if (tsv) {
    out << "Year\tMonth\tDay\tHour\tSun up\tSunlit fraction\tZenith\tAzimuth\tHour angle\t"
           "Extraterrestrial normal\n";
  } else {
    // The path goes through nlohmann::json so quotes and backslashes in it come out escaped as a
    // JSON string.
    out << "{\"file\": " << nlohmann::json(o.epw).dump() << ", \"month\": " << *o.month
        << ", \"shiftHours\": " << shift << ", \"hours\": [";
  }
  bool first = true;
  for (std::size_t i = 0; i < year.hours.size(); ++i) {
    const hourly::EpwHour& h = year.hours[i];
    // Records of other months are skipped, but i still counts every record so that it keeps
    // indexing suns.
    if (h.month != *o.month) continue;
    // A precomputed sun that is up is reused as is. A down hour is computed here, so it still gets
    // its sunlit fraction and extraterrestrial value.
    const hourly::EpwHourSun s =
        suns[i].sun.up ? suns[i]
                       : hourly::epwHourSun(site, cursor, h.year, h.month, h.day, h.hour, shift);
    // Azimuth from north eastward, as the sun command prints it; hour angle afternoon positive.
    const double azimuth = s.sun.up ? s.sun.azimuthRad / kDeg + 180 : 0;
    const double zenith = s.sun.up ? s.sun.zenithRad / kDeg : 0;
    const double hourAngle = s.sun.up ? s.sun.hourAngleRad / kDeg : 0;
    if (tsv) {
      out << h.year << '\t' << h.month << '\t' << h.day << '\t' << h.hour << '\t'
          << (s.sun.up ? 1 : 0) << '\t' << fixed(s.sun.sunlitFraction, 6) << '\t'
          << fixed(zenith, 6) << '\t' << fixed(azimuth, 6) << '\t' << fixed(hourAngle, 6) << '\t'
          << fixed(s.extraterrestrialNormalW, 3) << '\n';
    } else {
      // first suppresses the comma before the month's first row. It is cleared only after a row of
      // the chosen month has been written.
      out << (first ? "" : ", ") << "{\"year\": " << h.year << ", \"day\": " << h.day
          << ", \"hour\": " << h.hour << ", \"up\": " << (s.sun.up ? "true" : "false")
          << ", \"sunlitFraction\": " << number17(s.sun.sunlitFraction)
          << ", \"zenith\": " << number17(zenith) << ", \"azimuth\": " << number17(azimuth)
          << ", \"hourAngle\": " << number17(hourAngle)
          << ", \"extraterrestrialNormal\": " << number17(s.extraterrestrialNormalW) << "}";
    }
    first = false;
  }
  if (tsv) {
    // TSV records the shift as a trailing comment line, while JSON carries it in shiftHours.
    if (shift != 0) out << "# time stamps shifted by " << (shift > 0 ? "+1 h" : "-1 h") << '\n';
  } else {
    out << "]}\n";
  }
  // The table is written in one piece, so an exception partway through prints nothing.
  std::cout << out.str();
}

void runSun(const SunOptions& o) {
  // Table mode makes its own checks, and none of those below apply to it.
  if (!o.epw.empty()) return runEpwTable(o);
  if (o.month) throw UsageError("--month goes with --epw FILE");
  if (!o.latitudeDeg || !o.longitudeDeg || !o.time)
    throw UsageError("--lat, --lon and --time are required (or --epw FILE --month M)");
  // Incidence needs the plane's slope and its azimuth; one without the other is a usage error.
  if (o.slopeDeg.has_value() != o.azimuthDeg.has_value())
    throw UsageError("--slope and --azimuth go together: give both for the incidence angle");
  // Parsed before the range checks, so a malformed time is reported first, with status 1.
  const hourly::SunTime t = parseTimeOption(*o.time);
  checkRange("--lat", *o.latitudeDeg, -90, 90);
  checkRange("--lon", *o.longitudeDeg, -180, 180);
  checkRange("--elevation", o.site.elevationM, -500, 9000);
  checkRange("--pressure", o.site.pressureMbar, 0, 1100);
  checkRange("--temperature", o.site.temperatureC, -90, 60);
  // Only a given ΔT is checked here. The default is checked below, once it has been computed.
  if (o.deltaTS)
    checkRange("--delta-t", *o.deltaTS, -hourly::kSunMaxDeltaTS, hourly::kSunMaxDeltaTS);
  if (o.slopeDeg) checkRange("--slope", *o.slopeDeg, 0, 180);
  if (o.azimuthDeg) checkRange("--azimuth", *o.azimuthDeg, -180, 180);

  hourly::SpaSite site = o.site;
  site.latitudeDeg = *o.latitudeDeg;
  site.longitudeDeg = *o.longitudeDeg;
  // The UT hour becomes a fraction of the day: 18:00 UT on day 17 gives day 17.75.
  const double jd = hourly::julianDay(t.year, t.month, t.day + t.hourUt() / 24.0);
  // The default ΔT is taken at mid-month as a decimal year: October 2003 gives 2003 + 9.5/12 ≈
  // 2003.79.
  const double deltaT =
      o.deltaTS ? *o.deltaTS : hourly::defaultDeltaT(t.year + (t.month - 0.5) / 12.0);
  // A date far from the present can give a polynomial ΔT beyond the algorithm's range. The run
  // then stops and asks for an explicit --delta-t rather than print a doubtful position.
  if (!o.deltaTS && std::fabs(deltaT) > hourly::kSunMaxDeltaTS) {
    throw InputError("--time " + *o.time + ": ΔT for that date is " + fixed(deltaT, 0) +
                     " s (Espenak and Meeus), beyond the ±8000 s the solar position algorithm "
                     "is stated for; give --delta-t");
  }
  const hourly::SolarPosition p = hourly::solarPosition(jd, deltaT, site);
  // Hour angle as solar geometry counts it: 0 at the sun's transit, afternoon positive.
  const double hourAngle = p.hourAngleDeg > 180 ? p.hourAngleDeg - 360 : p.hourAngleDeg;
  // By the pairing check above, a given slope implies a given plane azimuth.
  std::optional<double> incidence;
  if (o.slopeDeg)
    incidence = hourly::incidenceAngleDeg(p.zenithDeg, p.azimuthDeg, *o.slopeDeg, *o.azimuthDeg);

  struct Row {
    const char* name;
    double value;
    int decimals;
  };
  // Rows print in this order. decimals applies only to TSV, since JSON prints every value with 17
  // significant digits.
  std::vector<Row> rows = {
      {"zenith", p.zenithDeg, 6},
      {"azimuth", p.azimuthDeg, 6},
      {"elevation", p.elevationDeg, 6},
      {"declination", p.declinationDeg, 6},
      {"rightAscension", p.rightAscensionDeg, 6},
      {"hourAngle", hourAngle, 6},
      {"equationOfTime", p.equationOfTimeMin, 6},
      {"radius", p.radiusAu, 10},
      {"julianDay", p.julianDay, 6},
      {"deltaT", deltaT, 3},
  };
  if (incidence) rows.push_back({"incidence", *incidence, 6});

  std::ostringstream out;
  if (o.format == "tsv") {
    out << "Quantity\tValue\n";
    for (const Row& r : rows) out << r.name << '\t' << fixed(r.value, r.decimals) << '\n';
  } else {
    out << "{";
    for (std::size_t i = 0; i < rows.size(); ++i)
      out << (i > 0 ? ", " : "") << '"' << rows[i].name << "\": " << number17(rows[i].value);
    out << "}\n";
  }
  std::cout << out.str();
}

void setup(CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "sun", "The sun's position at one instant and place (NREL solar position algorithm)");
  cmd->footer(
      "Computes the sun's position by the solar position algorithm of Reda and Andreas (NREL, "
      "2004), the one the hourly check uses: zenith and azimuth as seen at the site (with "
      "parallax and the refraction at the given pressure and temperature), azimuth measured "
      "from north eastward; the geocentric declination and right ascension; the observer's "
      "hour angle (0 at the sun's transit, afternoon positive); the equation of time (apparent "
      "minus mean solar time) in minutes; the Earth-Sun distance in AU; the Julian day (UT) and "
      "ΔT in seconds (by default from the Espenak and Meeus polynomials for the date); and, "
      "with --slope and --azimuth, the incidence angle on that plane. Angles in degrees. JSON "
      "(17 significant digits) or tab-separated text (6 decimals). With --weather FILE --month M "
      "(--epw is the same option) instead: every hour of that month of the weather year with the "
      "sun the hourly check uses "
      "(the record's own year, the middle of the hour or of its sunlit part, the month's "
      "time-stamp shift when the check applies one): sun up, sunlit fraction, zenith, azimuth, "
      "hour angle and extraterrestrial normal irradiance in W/m². A value outside its range or "
      "a bad weather file ends with status 2.");
  // Static because the option bindings keep references into it and the callback runs after setup
  // has returned.
  static SunOptions options;
  // Lets checkRange find the text the user typed for an option.
  sunCommand = cmd;
  addNumberOption(*cmd, "--lat", options.latitudeDeg, "latitude [degrees], north positive");
  addNumberOption(*cmd, "--lon", options.longitudeDeg, "longitude [degrees], east positive");
  cmd->add_option("--time", options.time,
                  "local time with its zone, ISO 8601: 2003-10-17T12:30:30-07:00 (or ...Z for UT)");
  cmd->add_option("--weather,--epw", options.epw,
                  "hourly weather file (EPW, PVGIS, NSRDB, TMY3, TMY2; plain or gzip): with "
                  "--month, the month's hourly sun as the hourly check uses it");
  cmd->add_option("--month", options.month, "month 1..12 of the --epw table");
  // Formats a default with ordinary stream precision (six significant digits) for the --help text.
  const auto shown = [](double v) {
    std::ostringstream text;
    text << v;
    return text.str();
  };
  // Read before any parsing, so --help shows the SpaSite initial values.
  addNumberOption(*cmd, "--elevation", options.site.elevationM, "site elevation [m]",
                  shown(options.site.elevationM));
  addNumberOption(*cmd, "--pressure", options.site.pressureMbar, "mean air pressure [mbar]",
                  shown(options.site.pressureMbar));
  addNumberOption(*cmd, "--temperature", options.site.temperatureC, "mean air temperature [°C]",
                  shown(options.site.temperatureC));
  addNumberOption(*cmd, "--delta-t", options.deltaTS, "ΔT = TT - UT [s] (default: for the date)");
  addNumberOption(*cmd, "--slope", options.slopeDeg, "plane's slope from horizontal [degrees]");
  addNumberOption(*cmd, "--azimuth", options.azimuthDeg,
                  "plane's azimuth [degrees]: south 0, west positive, east negative");
  // capture_default_str makes --help show json as the default.
  cmd->add_option("--format", options.format, "output format: json or tsv")
      ->check(CLI::IsMember({"json", "tsv"}))
      ->capture_default_str();
  // Runs after parsing, once options holds every given value.
  cmd->callback([] { runSun(options); });
}

}  // namespace

// 33 places this command in the --help order.
static CommandRegistrar registrar(33, setup);

}  // namespace pvo::cli
