// Monthly battery-storage correction and the smaller root of its quadratic.
#include "core/calc/storage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pvo::calc {
namespace {

/// A month of 30 days with a 300 kWh load (10 kWh a day).
StorageInput month(double directFraction, double excessKWh, double capacityWh,
                   double clearness = 0.5, double batteryEfficiency = 1) {
  StorageInput in;
  in.directFraction = directFraction;
  in.loadKWh = 300;
  in.excessKWh = excessKWh;
  in.conditioningEfficiency = 1;
  in.capacityWh = capacityWh;
  in.days = 30;
  in.clearnessIndex = clearness;
  in.batteryEfficiency = batteryEfficiency;
  return in;
}

TEST(StorageFractionGain, SmallerRoot) {
  // With D' = 1 the roots of d² - (X + Y) d + XY are X and Y.
  EXPECT_NEAR(storageFractionGain(0.3, 0.5, 1), 0.3, 1e-15);
  EXPECT_NEAR(storageFractionGain(0.5, 0.3, 1), 0.3, 1e-15);
  // Hand value: D' = 0.5, X = Y = 0.4: 0.4 (1 - sqrt(0.5)) / 0.5 = 0.234315.
  EXPECT_NEAR(storageFractionGain(0.4, 0.4, 0.5), 0.8 * (1 - std::sqrt(0.5)), 1e-12);
  // D' = 0: the equation is linear, root XY / (X + Y); the quadratic tends to it.
  EXPECT_NEAR(storageFractionGain(0.3, 0.5, 0), 0.1875, 1e-15);
  EXPECT_NEAR(storageFractionGain(0.3, 0.5, 1e-9), 0.1875, 1e-7);
  EXPECT_NEAR(storageFractionGain(0.3, 0.5, -1e-9), 0.1875, 1e-7);
  EXPECT_EQ(storageFractionGain(0, 0, 0), 0);
}

TEST(StorageCorrection, Cases) {
  struct Case {
    const char* name;
    StorageInput in;
    double fraction;   // expected f_m
    double excessKWh;  // expected E_S after storage
  };
  // A 1000 kWh battery gives C_s = 1000 * 30 / 300 = 100: e^(-0.1 C_s²) = 0, D' = 1 and
  // delta-f = min(X, Y).
  const Case cases[] = {
      {"huge battery, little excess: delta-f = Y", month(0.4, 60, 1e6), 0.4 + 0.2, 0},
      {"huge battery, much excess: the deficit is covered", month(0.4, 600, 1e6), 1.0,
       600 - 0.6 * 300},
      {"no excess stores nothing", month(0.4, 0, 1e6), 0.4, 0},
      {"battery of capacity 0 stores nothing", month(0.4, 120, 0), 0.4, 120},
      {"month without radiation stores nothing", month(0.0, 0, 5000, 0.0), 0.0, 0},
      {"month without load keeps f = 1 and its excess",
       [] {
         StorageInput in = month(1, 50, 5000);
         in.loadKWh = 0;
         return in;
       }(),
       1.0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StorageResult r = storageCorrection(c.in);
    EXPECT_NEAR(r.fraction, c.fraction, 1e-12);
    EXPECT_NEAR(r.excessKWh, c.excessKWh, 1e-9);
  }
}

TEST(StorageCorrection, HandCalculatedMonth) {
  // f_d = 0.5, L = 300 kWh, E_S = 90 kWh, C_b = 5 kWh, eta_pc = 1, 30 days, K_T = 0.5,
  // eta_b = 0.8:
  //   C_s = 5000 * 0.03 / 300 = 0.5; X = min(0.5, 0.5) = 0.5; Y = 0.8 * 90 / 300 = 0.24;
  //   D = 1.315 - 0.1059 * 0.5 / 0.5 - 0.1847 / 0.5 = 0.8397;
  //   D' = (1 - e^-0.025)(1 - 0.8397) + 0.8397 = 0.843657...;
  //   delta-f = (0.74 - sqrt(0.74² - 4 D' 0.12)) / (2 D').
  const double dp = (1 - std::exp(-0.025)) * (1 - 0.8397) + 0.8397;
  const double gain = (0.74 - std::sqrt(0.74 * 0.74 - 4 * dp * 0.12)) / (2 * dp);
  const StorageResult r = storageCorrection(month(0.5, 90, 5000, 0.5, 0.8));
  EXPECT_NEAR(r.fraction, 0.5 + gain, 1e-12);
  EXPECT_NEAR(r.excessKWh, 90 - gain * 300, 1e-9);
  EXPECT_GT(gain, 0.2);
  EXPECT_LT(gain, 0.24);
}

TEST(StorageCorrection, NeverCoversMoreThanTheLoad) {
  // Regression: with D' > 1 the smaller root exceeds X = 1 - f_d, so the uncorrected
  // correlation gave f_m = 1.002 here (a fraction above 100 % and a negative purchase).
  // f_d = 0.3, C_s = 1 (C_b = 10 kWh), K_T = 0.7, Y = 5 (E_S = 1500 kWh).
  const StorageResult r = storageCorrection(month(0.3, 1500, 10000, 0.7));
  EXPECT_EQ(r.fraction, 1.0);
  EXPECT_NEAR(r.excessKWh, 1500 - 0.7 * 300, 1e-9);
}

TEST(StorageCorrection, ExcessNeverNegative) {
  // A large gain on a small recorded excess: the excess stops at 0.
  StorageInput in = month(0.2, 10, 1e6, 0.5, 1);
  in.batteryEfficiency = 50;  // more delivered than stored makes Y exceed the excess
  const StorageResult r = storageCorrection(in);
  EXPECT_EQ(r.excessKWh, 0);
  EXPECT_NEAR(r.fraction, 1.0, 1e-12);
}

}  // namespace
}  // namespace pvo::calc
