#include "core/units.h"

#include <gtest/gtest.h>

#include "core/store.h"

namespace {

// Each loader writes every field: whatever the other system or a fill left in
// the table, loading a system gives that system's table and nothing else.
TEST(Units, SwitchingBackAndForthRestoresEveryField)
{
    const UnitTable english = Store().Units; // a new store starts in English units
    UnitTable units = english;
    LoadMetricUnits(units);
    const UnitTable metric = units;
    EXPECT_FALSE(metric == english);

    // Fields left changed by earlier work are written over.
    units.LengthFactor = kFeetToMetres;
    units.DisplayScale = 2;
    LoadEnglishUnits(units);
    EXPECT_TRUE(units == english);
    units.LengthFactor = 1;
    units.DisplayScale = 2;
    LoadMetricUnits(units);
    EXPECT_TRUE(units == metric);
}

} // namespace
