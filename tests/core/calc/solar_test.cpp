// Radiation model: month step, hour step for the four array kinds, incidence modifiers.
#include "core/calc/solar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model/state.h"

namespace pvo::calc {
namespace {

using model::kDegToRad;

MonthSunInput monthInput(int month, double dailyRadiation = 12000, double rho = 0.2) {
  MonthSunInput in;
  in.declinationDeg = model::kMonthlyDeclinationDeg[static_cast<std::size_t>(month - 1)];
  in.cosDeclination = std::cos(in.declinationDeg * kDegToRad);
  in.sinDeclination = std::sin(in.declinationDeg * kDegToRad);
  in.dailyRadiation = dailyRadiation;
  in.solarConstant = kSolarConstantSI;
  in.groundReflectance = rho;
  return in;
}

ArraySurface flat(double slopeDeg, double azimuthDeg = 0) {
  ArrayGeometry g;
  g.kind = ArrayKind::FlatPlate;
  g.slopeDeg = slopeDeg;
  g.azimuthDeg = azimuthDeg;
  return prepareSurface(g);
}

TEST(HourAngle, MidpointsOfTheHours) {
  // Hand values: (t - 12.5) * 15 * 0.017453.
  EXPECT_NEAR(hourAngle(12).rad, -0.1308975, 1e-12);
  EXPECT_NEAR(hourAngle(13).rad, 0.1308975, 1e-12);
  EXPECT_NEAR(hourAngle(1).rad, -3.0106425, 1e-12);
  EXPECT_NEAR(hourAngle(13).cos, std::cos(0.1308975), 1e-15);
}

TEST(SolarMonthStep, Latitude40January) {
  // Worked example: latitude 40°, declination -21°, SI.
  const MonthSolar m = solarMonthStep(makeSite(40), monthInput(1, 7000));
  ASSERT_TRUE(m.sunRises);
  EXPECT_NEAR(m.sunsetHourAngleRad, 1.2428636, 1e-7);
  EXPECT_NEAR(m.eccentricity, 1.0295522, 1e-7);
  EXPECT_NEAR(m.extraterrestrialDaily, 14970.97, 0.01);  // [kJ/m² per day]
  EXPECT_NEAR(m.a, 0.5066182, 1e-7);
  EXPECT_NEAR(m.b, 0.5682276, 1e-7);
  EXPECT_NEAR(m.clearnessIndex, 7000 / 14970.97048, 1e-7);
}

TEST(SolarMonthStep, EnglishSolarConstantGivesTheSameClearness) {
  // 428 Btu/ft² per hour with the radiation in Btu/ft²: the clearness index is unit-free
  // apart from the two constants' rounding (428 / 0.088 = 4863.6 against 4871).
  MonthSunInput eng = monthInput(1, 7000 * 0.088);
  eng.solarConstant = kSolarConstantEng;
  const MonthSolar si = solarMonthStep(makeSite(40), monthInput(1, 7000));
  const MonthSolar en = solarMonthStep(makeSite(40), eng);
  EXPECT_NEAR(en.clearnessIndex / si.clearnessIndex, 4871.0 / (428.0 / 0.088), 1e-9);
}

TEST(SolarMonthStep, PolarNightAndMidnightSun) {
  const Site north = makeSite(70);
  const MonthSolar december = solarMonthStep(north, monthInput(12));
  EXPECT_FALSE(december.sunRises);
  EXPECT_EQ(december.clearnessIndex, 0);
  EXPECT_EQ(december.eccentricity, 0);
  EXPECT_EQ(december.extraterrestrialDaily, 1e-5);
  const ArraySurface s = flat(40);
  for (int t = 1; t <= 24; ++t) {
    EXPECT_EQ(radiationHourStep(north, december, s, hourAngle(t)).incident, 0) << t;
  }

  const MonthSolar june = solarMonthStep(north, monthInput(6, 20000));
  ASSERT_TRUE(june.sunRises);
  EXPECT_NEAR(june.sunsetHourAngleRad, 3.12745, 1e-5);
  // Every hour, midnight included, is sunlit; a south-facing plate still gets diffuse light.
  for (int t = 1; t <= 24; ++t) {
    EXPECT_GT(radiationHourStep(north, june, s, hourAngle(t)).incident, 0) << t;
  }
}

TEST(RadiationHourStep, HorizontalPlateReceivesTheHorizontalRadiation) {
  // On a horizontal surface R_b = 1, the sky term is d and nothing is reflected: I_T = k_t I_0h,
  // at any latitude including the equator, where the azimuth quadrant rule has no crossing.
  for (double lat : {40.0, 0.0, -33.0}) {
    const Site site = makeSite(lat);
    for (int month : {1, 6, 9}) {
      const MonthSolar m = solarMonthStep(site, monthInput(month, 15000));
      for (int t = 8; t <= 17; ++t) {
        SCOPED_TRACE(::testing::Message() << "lat " << lat << " month " << month << " hour " << t);
        const HourRadiation h = radiationHourStep(site, m, flat(0), hourAngle(t));
        ASSERT_GT(h.incident, 0);
        EXPECT_NEAR(h.beamRatio, 1, 1e-12);
        EXPECT_NEAR(h.incident, h.clearness * h.extraterrestrialHorizontal, 1e-9 * h.incident);
        EXPECT_NEAR(h.incidentFlat, h.incident, 1e-9 * h.incident);
        EXPECT_TRUE(std::isfinite(h.irradianceTerm));
      }
    }
  }
}

TEST(RadiationHourStep, EquatorHasNoEastWestCrossing) {
  const MonthSolar m = solarMonthStep(makeSite(0), monthInput(6));
  EXPECT_FALSE(m.crossesEastWest);
  const MonthSolar m40 = solarMonthStep(makeSite(40), monthInput(6));
  EXPECT_TRUE(m40.crossesEastWest);
}

TEST(RadiationHourStep, TiltedPlateIsAHorizontalPlateAtAnotherLatitude) {
  // A south-facing surface of slope beta at latitude phi sees the sun as a horizontal surface
  // at latitude phi - beta (Duffie and Beckman eqn 1.6.7a). With phi - beta = delta = -21°:
  // cos theta = cos² 21° cos omega + sin² 21°.
  const Site site = makeSite(40);
  const MonthSolar m = solarMonthStep(site, monthInput(1, 7000));
  const HourRadiation h = radiationHourStep(site, m, flat(61), hourAngle(13));
  const double c21 = std::cos(21 * kDegToRad);
  const double s21 = std::sin(21 * kDegToRad);
  EXPECT_NEAR(h.cosIncidence, c21 * c21 * std::cos(7.5 * kDegToRad) + s21 * s21, 1e-4);
  // West-facing plate in the afternoon sees the sun better than an east-facing one.
  const HourRadiation west = radiationHourStep(site, m, flat(60, 90), hourAngle(16));
  const HourRadiation east = radiationHourStep(site, m, flat(60, -90), hourAngle(16));
  EXPECT_GT(west.cosIncidence, 0.3);
  EXPECT_LT(east.cosIncidence, 0);
  EXPECT_EQ(east.beamRatio, 0);  // facing away: no beam
}

TEST(RadiationHourStep, TwoAxisTrackingFacesTheSun) {
  ArrayGeometry g;
  g.kind = ArrayKind::TwoAxisTracking;
  g.concentrationRatio = 1;
  const Site site = makeSite(35);
  const MonthSolar m = solarMonthStep(site, monthInput(3, 16000));
  for (int t = 8; t <= 17; ++t) {
    const HourRadiation h = radiationHourStep(site, m, prepareSurface(g), hourAngle(t));
    const double cosZenith = h.cosSlope;  // the surface tilts by the zenith angle
    EXPECT_EQ(h.cosIncidence, 1.0);
    EXPECT_NEAR(h.beamRatio, 1 / cosZenith, 1e-12);
    EXPECT_EQ(beamModifier(h.cosIncidence), 1.0);
  }
}

TEST(RadiationHourStep, OneAxisTrackingMatchesClosedForms) {
  // Closed forms for continuous tracking about an axis (Duffie and Beckman section 1.7):
  //  - polar axis (slope = latitude, facing the equator): cos theta = cos delta;
  //  - horizontal north-south axis: cos theta = sqrt(cos² theta_z + cos² delta sin² omega);
  //    the calculation uses a slope of 0.1° for a horizontal axis, hence the looser tolerance.
  const Site site = makeSite(40);
  for (int month : {1, 4, 6, 10}) {
    const MonthSolar m = solarMonthStep(site, monthInput(month));
    ArrayGeometry polar;
    polar.kind = ArrayKind::OneAxisTracking;
    polar.axisSlopeDeg = 40;
    polar.concentrationRatio = 1;
    ArrayGeometry horizontal = polar;
    horizontal.axisSlopeDeg = 0;
    for (int t = 9; t <= 16; ++t) {
      SCOPED_TRACE(::testing::Message() << "month " << month << " hour " << t);
      const HourAngle w = hourAngle(t);
      const HourRadiation hp = radiationHourStep(site, m, prepareSurface(polar), w);
      EXPECT_NEAR(hp.cosIncidence, m.cosDeclination, 1e-4);
      const HourRadiation hh = radiationHourStep(site, m, prepareSurface(horizontal), w);
      const double cz =
          m.cosDeclination * site.cosLatitude * w.cos + m.sinDeclination * site.sinLatitude;
      const double expected =
          std::sqrt(cz * cz + m.cosDeclination * m.cosDeclination * w.sin * w.sin);
      EXPECT_NEAR(hh.cosIncidence, expected, 3e-3);
    }
  }
}

TEST(RadiationHourStep, CpcAcceptsTheBeamOnlyWithinItsHalfAngle) {
  // Latitude 40, January, slope 40, east-west axis: at hour 13 the north-south projected
  // sun angle is about theta_z(noon) - slope = 61 - 40 = 21° from the aperture normal.
  const Site site = makeSite(40);
  const MonthSolar m = solarMonthStep(site, monthInput(1, 7000));
  ArrayGeometry g;
  g.kind = ArrayKind::Cpc;
  g.slopeDeg = 40;
  g.concentrationRatio = 2;
  g.cpcAxis = CpcAxis::EastWest;

  struct Case {
    double halfAngleDeg;
    CpcAxis axis;
    double acceptance;
  } cases[] = {
      {5, CpcAxis::EastWest, 0},     // 21° outside 5°: beam rejected
      {30, CpcAxis::EastWest, 1},    // inside 30°
      {30, CpcAxis::NorthSouth, 1},  // the east-west projection at 13:00 is small
      {1, CpcAxis::NorthSouth, 0},   // but not under 1°
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.halfAngleDeg);
    g.acceptanceHalfAngleDeg = c.halfAngleDeg;
    g.cpcAxis = c.axis;
    const HourRadiation h = radiationHourStep(site, m, prepareSurface(g), hourAngle(13));
    EXPECT_EQ(h.acceptance, c.acceptance);
    if (c.acceptance == 0) {
      EXPECT_EQ(h.beamRatio, 0);
    }
    // Diffuse and reflected light reach the cells whether the beam is accepted or not.
    EXPECT_GT(h.incident, 0);
    EXPECT_NEAR(h.incident,
                h.clearness * h.extraterrestrialHorizontal * h.totalRatio * h.concentration,
                1e-9 * h.incident);
  }
}

TEST(BeamModifier, TableInterpolation) {
  struct Case {
    double thetaDeg;
    double expected;
  } cases[] = {{0, 1.0}, {45, 0.975}, {60, 0.91}, {85, 0.245}, {89.9, 0.0049}, {90, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thetaDeg);
    EXPECT_NEAR(beamModifier(std::cos(c.thetaDeg * kDegToRad)), c.expected, 1e-6);
  }
  EXPECT_EQ(beamModifier(1.0), 1.0);
  EXPECT_EQ(beamModifier(-0.01), 0.0);
  EXPECT_EQ(beamModifier(1.0001), 0.0);
}

TEST(OverallModifier, WeighsBeamAndDiffuse) {
  // Hand case: R_b = 1, cos beta = 1, C = 1, d = 0.3, E = 0, cos theta = 1 (K_b = 1):
  // K = (0.91 * 0.3 + 0.7) / (0.7 + 0.3) = 0.973.
  HourRadiation h;
  h.concentration = 1;
  h.diffuseFraction = 0.3;
  h.cosSlope = 1;
  h.beamRatio = 1;
  h.cosIncidence = 1;
  h.reflectedTerm = 0;
  h.totalRatio = 1;
  EXPECT_NEAR(overallModifier(h), 0.973, 1e-12);
  // Beam at 60° (K_b = 0.91) makes every part count with 0.91.
  h.cosIncidence = std::cos(60 * kDegToRad);
  EXPECT_NEAR(overallModifier(h), 0.91, 1e-6);
}

}  // namespace
}  // namespace pvo::calc
