#pragma once
// A synthetic EPW weather file for tests: a full year whose hourly values come from a function,
// so that monthly means can be worked out by hand.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace pvo::testing {

struct Hour {
  double dryBulbC = 20;
  double dewPointC = 10;
  double pressurePa = 101325;
  double globalWh = 0;
  double albedo = 999;  // EPW's "missing"
};
using HourFn = std::function<Hour(int month, int day, int hour)>;

inline constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

inline const char* const kLocation =
    "LOCATION,Testville Muni Ap,CO,USA,TMY3,999001,39.74,-105.18,-7.0,1000.0";
inline const char* const kDesign =
    "DESIGN CONDITIONS,1,Climate Design Data 2009 ASHRAE Handbook,,Heating,12,-5.2,-2.0,-14.5,"
    "1.1,15.4,-11.9,1.4,17,8.2,14.8,7.3,15.1,1.7,100,Cooling,7,12,35.0,21.1,34.3,21,33.2,20.9";

inline std::string hourLine(int month, int day, int hour, const Hour& v) {
  std::ostringstream s;
  s << "1999," << month << ',' << day << ',' << hour << ",0,?9?9?9?9E0?9?9?9," << v.dryBulbC << ','
    << v.dewPointC << ",50," << v.pressurePa << ",0,0,300," << v.globalWh
    << ",0,0,0,0,0,0,180,2.1,5,5,16.0,77777,9,999999999,10,0.05,0,88," << v.albedo << ",0.0,1.0";
  return s.str();
}

/// Header lines and the hourly lines of a whole year, one string per line.
inline std::vector<std::string> epwLines(const HourFn& fn, bool leap = false,
                                         const std::string& location = kLocation,
                                         const std::string& design = kDesign) {
  std::vector<std::string> lines = {location,
                                    design,
                                    "TYPICAL/EXTREME PERIODS,0",
                                    "GROUND TEMPERATURES,0",
                                    "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0",
                                    "COMMENTS 1,synthetic test year",
                                    "COMMENTS 2,",
                                    "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31"};
  for (int m = 1; m <= 12; ++m) {
    const int days = (m == 2 && leap) ? 29 : kDays[m - 1];
    for (int d = 1; d <= days; ++d)
      for (int h = 1; h <= 24; ++h) lines.push_back(hourLine(m, d, h, fn(m, d, h)));
  }
  return lines;
}

/// Replaces field `index` (0-based) of a comma-separated line.
inline void setField(std::string& line, std::size_t index, const std::string& value) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) start = line.find(',', start) + 1;
  const std::size_t end = line.find(',', start);
  line.replace(start, end - start, value);
}

inline std::string joinLines(const std::vector<std::string>& lines, const char* eol = "\r\n") {
  std::string text;
  for (const auto& l : lines) text += l + eol;
  return text;
}

}  // namespace pvo::testing
