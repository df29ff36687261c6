#include "core/weather/psychrometrics.h"

#include <gtest/gtest.h>

namespace pvo::weather {
namespace {

// Reference values: ASHRAE Handbook - Fundamentals (2009), chapter 1, table 3 (saturation
// pressure, over ice below 0 °C) and table 1 (standard atmosphere).
TEST(Psychrometrics, SaturationPressureMatchesTheTables) {
  struct Case {
    double temperatureC;
    double pressureKPa;
  };
  const Case cases[] = {
      {-20, 0.10326}, {-10, 0.25990}, {0, 0.61115}, {10, 1.2282},
      {20, 2.3392},   {30, 4.2467},   {50, 12.352},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.temperatureC);
    // The tables give five significant digits.
    EXPECT_NEAR(saturationPressurePa(c.temperatureC) / 1000.0, c.pressureKPa, c.pressureKPa * 2e-4);
  }
}

TEST(Psychrometrics, IceBelowFreezingWaterAbove) {
  // Just below 0 °C the pressure over ice is lower than over water would be; the two curves
  // meet at the triple point, so there is no jump of more than a fraction of a pascal at 0.
  EXPECT_LT(saturationPressurePa(-0.001), saturationPressurePa(0.0));
  EXPECT_NEAR(saturationPressurePa(-1e-9), saturationPressurePa(0.0), 0.5);
}

TEST(Psychrometrics, HumidityRatio) {
  // W = 0.621945 pw / (p - pw): dew point 20 °C at sea level, pw = 2339.2 Pa (table 3):
  // 0.621945 * 2339.2 / (101325 - 2339.2) = 0.014698 kg/kg.
  EXPECT_NEAR(humidityRatioFromDewPoint(20.0, 101325.0), 0.014698, 4e-6);  // table precision
  EXPECT_NEAR(humidityRatio(1000.0, 101325.0), 0.621945 * 1000.0 / 100325.0, 1e-12);
  EXPECT_EQ(humidityRatio(0.0, 90000.0), 0.0);
}

TEST(Psychrometrics, StandardAtmosphere) {
  const struct {
    double elevationM, pressureKPa;
  } cases[] = {{-500, 107.478}, {0, 101.325}, {1000, 89.875}, {2000, 79.495}, {4000, 61.640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elevationM);
    EXPECT_NEAR(standardPressurePa(c.elevationM) / 1000.0, c.pressureKPa, 0.002);
  }
}

}  // namespace
}  // namespace pvo::weather
