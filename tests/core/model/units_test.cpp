/*
 * Checks the unit table behind GetUnitInfo: each kind's SI and English names, their fit in 15
 * Windows-1252 bytes, a positive factor, and range errors for unknown kinds. It then traces sample
 * conversions through englishToSI, siToEnglish and convertUnits.
 */
#include "core/model/units.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/model/bytes.h"
#include "core/model/real48.h"

namespace pvo::model {
namespace {

TEST(Units, NamesAsShown) {
  struct Case {
    int kind;
    const char* si;
    const char* eng;
  };
  const Case cases[] = {
      {1, "", ""},
      {6,
       "\xC2\xB0"
       "C",
       "\xC2\xB0"
       "F"},           // degree sign
      {32, "C", "F"},  // no degree sign
      {37,
       "1/\xC2\xB0"
       "C",
       "1/\xC2\xB0"
       "F"},
      {38, "kW-hr", "kw-hr"},  // lower-case English name
      {4, "m^2", "ft^2"},
      {25, "$/m^2", "$/ft^2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const UnitInfo& u = GetUnitInfo(c.kind);
    EXPECT_EQ(u.siName, c.si);
    EXPECT_EQ(u.engName, c.eng);
    EXPECT_EQ(u.name(UnitSystemType::SI), c.si);
    EXPECT_EQ(u.name(UnitSystemType::Eng), c.eng);
  }
}

TEST(Units, EveryNameFitsFifteenSingleByteCharacters) {
  for (int kind = 1; kind <= kUnitKindCount; ++kind) {
    SCOPED_TRACE(kind);
    const UnitInfo& u = GetUnitInfo(kind);
    // Names are stored as UTF-8 but must fit in 15 bytes once converted, so the two-byte UTF-8
    // degree sign counts as one byte, as the check after the loop shows.
    EXPECT_LE(utf8ToWindows1252(u.siName).size(), 15u);
    EXPECT_LE(utf8ToWindows1252(u.engName).size(), 15u);
    EXPECT_EQ(utf8ToWindows1252(u.siName).find('?'), std::string::npos);
    EXPECT_GT(u.factor, 0);
  }
  EXPECT_EQ(utf8ToWindows1252(GetUnitInfo(6).siName),
            "\xB0"
            "C");
}

TEST(Units, KindsOutsideTheTableThrow) {
  // Kinds run from 1 to 38, so 0 and 39 both throw, and so does englishToSI, whose second argument
  // is the kind.
  EXPECT_THROW(GetUnitInfo(0), std::out_of_range);
  EXPECT_THROW(GetUnitInfo(39), std::out_of_range);
  EXPECT_THROW(englishToSI(1, 39), std::out_of_range);
}

TEST(Units, ConversionExamples) {
  // Temperature: (212 - 32) * 0.555556 and 100 / 0.555556 + 32, no rounding to nicer values.
  EXPECT_NEAR(englishToSI(212, 6), 100.00008, 1e-9);
  EXPECT_NEAR(siToEnglish(100, 6), 211.9998560001037, 1e-9);
  // Area: 1 m^2 = 1 / 0.0929 ft^2, and back within the six-byte rounding.
  const double ft2 = siToEnglish(1, 4);
  EXPECT_NEAR(ft2, 10.764262648, 1e-8);
  // Converting back the six-byte-rounded 10.764... gives 1 to within 1e-11.
  EXPECT_NEAR(englishToSI(roundToReal48(ft2), 4), 1.0, 1e-11);
  // Temperature coefficient: 0.004 per degF is 0.0072 per degC.
  EXPECT_NEAR(englishToSI(0.004, 37), 0.0072, 1e-15);
  // Kind 1 is the identity both ways; kind 36 uses its short factor.
  EXPECT_EQ(englishToSI(123.456, 1), 123.456);
  EXPECT_EQ(siToEnglish(123.456, 1), 123.456);
  EXPECT_NEAR(siToEnglish(1, 36), 1 / 0.0002931, 1e-9);

  // With the same system in and out, the value comes back as given; 50 degF becomes 18 * 0.555556,
  // about 10 degC.
  EXPECT_EQ(convertUnits(50, 6, UnitSystemType::SI, UnitSystemType::SI), 50);
  EXPECT_NEAR(convertUnits(50, 6, UnitSystemType::Eng, UnitSystemType::SI), 18 * 0.555556, 1e-12);
  EXPECT_NEAR(convertUnits(10, 6, UnitSystemType::SI, UnitSystemType::Eng), 10 / 0.555556 + 32,
              1e-12);
}

}  // namespace
}  // namespace pvo::model
