#include "core/units.h"

#include <gtest/gtest.h>

#include "core/store.h"

namespace {

void ExpectEnglish(const UnitTable& u)
{
    EXPECT_EQ(u.LengthSymbol.Str(), "'");
    EXPECT_EQ(u.RateFormat.Str(), "0.000");
    EXPECT_EQ(u.RateScale, 1000);
    EXPECT_EQ(u.RateUnit.Str(), " In/Hr");
    EXPECT_EQ(u.PressureFactor, 1.0f);
    EXPECT_EQ(u.PressureUnit.Str(), "psi");
    EXPECT_EQ(u.LengthFactor, 1.0f);
    EXPECT_EQ(u.DisplayScale, 1.0f);
}

void ExpectMetric(const UnitTable& u)
{
    EXPECT_EQ(u.LengthSymbol.Str(), "M");
    EXPECT_EQ(u.RateFormat.Str(), "##0.0");
    EXPECT_EQ(u.RateScale, 10);
    EXPECT_EQ(u.RateUnit.Str(), " mm/Hr");
    EXPECT_EQ(u.PressureFactor, 6.895f);
    EXPECT_EQ(u.PressureUnit.Str(), "kPa");
    EXPECT_EQ(u.LengthFactor, 0.3048f);
    EXPECT_EQ(u.DisplayScale, 1.0f);
}

TEST(Units, SwitchingBackAndForthRestoresEveryField)
{
    Store store;
    ExpectEnglish(store.Units);
    LoadMetricUnits(store.Units);
    ExpectMetric(store.Units);
    LoadEnglishUnits(store.Units);
    ExpectEnglish(store.Units);
    // A fill leaves LengthFactor changed; the next loader overwrites it.
    store.Units.LengthFactor = kFeetToMetres;
    store.Units.DisplayScale = 2;
    LoadEnglishUnits(store.Units);
    ExpectEnglish(store.Units);
    LoadMetricUnits(store.Units);
    store.Units.LengthFactor = 1;
    LoadMetricUnits(store.Units);
    ExpectMetric(store.Units);
}

} // namespace
