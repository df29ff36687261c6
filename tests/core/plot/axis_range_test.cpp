#include "core/plot/axis_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pvo::plot {
namespace {

TEST(RoundRangeOutward, HandCalculatedRanges) {
  // Each row: s from 10^trunc(log10 range) (log10 = ln / 2.3025851, so an exact power of ten
  // counts as just below it), then min = s * trunc(min / s) lowered below min,
  // max = s * trunc((0.99 max + s) / s) raised above max.
  const struct {
    const char* name;
    AxisRange in, expected;
  } cases[] = {
      {"s 1", {0.37L, 8.6L}, {0, 9}},                // 0.99 * 8.6 + 1 = 9.514
      {"s 10", {12, 47}, {10, 50}},                  // (46.53 + 10) / 10 = 5.653
      {"crossing zero", {-3.2L, 4.1L}, {-4, 5}},     // trunc(-3.2) = -3 is above -3.2
      {"half step", {0.5L, 0.8L}, {0.5L, 1}},        // range 0.3: s 1, s / 2 = 0.5 > 0.3
      {"fifth step", {0.1L, 0.25L}, {0, 0.4L}},      // range 0.15: s 1, s / 5 = 0.2 > 0.15
      {"decade counts as below", {0, 10}, {0, 10}},  // log10 10 = 0.99999 -> s 1
      {"max raised", {0, 100.5L}, {0, 200}},         // s 100: trunc(1.99495) = 1, 100 < 100.5
      {"huge", {0, 3.7e12L}, {0, 4e12L}},            // s 1e12, trunc(4.663) = 4
      {"negative", {-870, -130}, {-900, 0}},         // s 100: trunc((0.99 * -130 + 100) / 100) = 0
      {"equal values opened by 10 %", {5, 5}, {4, 6}},  // 4.5 .. 5.5, s 1
      {"zero", {0, 0}, {0, 1}},
      {"too small to round", {1, 1 + 1e-11L}, {1, 1 + 1e-11L}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AxisRange r = RoundRangeOutward(c.in);
    EXPECT_NEAR(static_cast<double>(r.Min), static_cast<double>(c.expected.Min),
                1e-15 * std::max(1.0, std::fabs(static_cast<double>(c.expected.Min))));
    EXPECT_NEAR(static_cast<double>(r.Max), static_cast<double>(c.expected.Max),
                1e-15 * std::max(1.0, std::fabs(static_cast<double>(c.expected.Max))));
  }
}

TEST(RoundRangeOutward, EqualNegativeValuesGiveANonEmptyRange) {
  // Regression: widening equal values by 10 % of their signed value turned -5 .. -5 into
  // -4.5 .. -5.5 (maximum below minimum), and the axis had no valid range. Widened by the
  // magnitude it is -5.5 .. -4.5, rounded to -6 .. -3 (0.99 * -4.5 + 1 = -3.455).
  const AxisRange r = RoundRangeOutward({-5, -5});
  EXPECT_EQ(r, (AxisRange{-6, -3}));
}

TEST(RoundOutwardToStep, LinearAxesTakeTheFifthOrHalfStepLogAxesOnlyPowersOfTen) {
  const struct {
    const char* name;
    long double lo, hi;
    bool finer;
    long double min, max, step, exponent;
  } cases[] = {
      // range 0.15: s 1 (log10 0.15 = -0.82, truncated to 0), s / 5 = 0.2 > 0.15;
      // max 0.2 * trunc((0.2475 + 0.2) / 0.2) = 0.4
      {"fifth step", 0.1L, 0.25L, true, 0, 0.4L, 0.2L, 0},
      {"log: power of ten", 0.1L, 0.25L, false, 0, 1, 1, 0},
      // range 0.3: s / 2 = 0.5 > 0.3
      {"half step", 0.5L, 0.8L, true, 0.5L, 1, 0.5L, 0},
      // range 940: s 100, exponent 2; log10 3 = 0.477 -> 0, so a log axis from 3 starts at 0
      {"log: hundreds", 3, 943, false, 0, 1000, 100, 2},
      {"negative exponent", 0.012L, 0.027L, true, 0, 0.04L, 0.02L, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OutwardRounding r = RoundOutwardToStep(c.lo, c.hi, c.finer);
    EXPECT_NEAR(static_cast<double>(r.Range.Min), static_cast<double>(c.min), 1e-15);
    EXPECT_NEAR(static_cast<double>(r.Range.Max), static_cast<double>(c.max), 1e-15);
    EXPECT_NEAR(static_cast<double>(r.Step), static_cast<double>(c.step), 1e-15);
    EXPECT_EQ(r.Exponent, c.exponent);
  }
}

TEST(StudyYRange, FromTheValues) {
  const std::vector<double> values{412.0, 388.5, 455.25, 401.0, 399.0,
                                   430.0, 420.0, 410.0,  405.0, 390.0};
  // 388.5 .. 455.25: range 66.75, s 10: 380 .. 10 * trunc((450.6975 + 10) / 10) = 460.
  EXPECT_EQ(StudyYRange(values), (AxisRange{380, 460}));
  // All equal and negative.
  const std::vector<double> flat(10, -5.0);
  const AxisRange r = StudyYRange(flat);
  EXPECT_GT(r.Max, r.Min);
  // All zero: 0 .. 1.
  EXPECT_EQ(StudyYRange(std::vector<double>(10, 0.0)), (AxisRange{0, 1}));
}

// Ticks at round values for study and optimiser plots: the narrowest axis in whole steps of
// 1, 2 or 5 x 10^n holding the range in at most ten intervals (worked by hand).
TEST(RoundTicks, TheNarrowestRoundAxisHoldingTheRange) {
  struct Case {
    long double lo, hi;
    long double min, max, step;
    int intervals, digits;
  };
  const Case cases[] = {
      {10, 80, 10, 80, 10, 7, 0},            // a 10..80 study ticked 10, 18, 26, 33 ... before
      {31.0L, 36.9L, 31, 37, 1, 6, 0},       // Y 31.0, 32.2, 33.4 ... before
      {10, 100, 10, 100, 10, 9, 0},          //
      {0.1L, 0.9L, 0.1L, 0.9L, 0.1L, 8, 1},  // decimal limits on a decimal step
      {-180, -30, -180, -20, 20, 8, 0},      // negative
      {0, 7000, 0, 7000, 1000, 7, 0},        //
      {26, 45, 26, 46, 2, 10, 0},            //
      {0.8L, 0.81L, 0.8L, 0.81L, 0.001L, 10, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.hi));
    const RoundTicks t = RoundTicksFor(c.lo, c.hi);
    EXPECT_NEAR(static_cast<double>(t.Min), static_cast<double>(c.min), 1e-12);
    EXPECT_NEAR(static_cast<double>(t.Max), static_cast<double>(c.max), 1e-12);
    EXPECT_NEAR(static_cast<double>(t.Step), static_cast<double>(c.step), 1e-15);
    EXPECT_EQ(t.Intervals, c.intervals);
    EXPECT_EQ(t.Digits, c.digits);
  }
  // A flat curve (values equal but for their last bits) gets an axis around its value.
  const RoundTicks flat = RoundTicksFor(12.000000000000002L, 12.000000000000005L);
  EXPECT_LT(flat.Min, 12);
  EXPECT_GT(flat.Max, 12);
  EXPECT_GE(flat.Step, 0.1L);
  // Room around a point on an end: that side moves out by a step.
  const RoundTicks around = RoundTicksAround(5, 45, 45);
  EXPECT_EQ(around.Min, 5);
  EXPECT_EQ(around.Max, 50);
  EXPECT_EQ(around.Intervals, 9);
  const RoundTicks low = RoundTicksAround(-180, -30, -180);
  EXPECT_EQ(low.Min, -200);
  EXPECT_EQ(low.Max, -20);
}

}  // namespace
}  // namespace pvo::plot
