#include "draw/placement.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A typed or clicked coordinate is a single; its tenths are taken in single
// precision, where 0.35 times 10 is 3.5 (the exact binary value of 0.35 lies
// below it and would round down).
TEST(Placement, TenthsAreTakenInSinglePrecision)
{
    struct Row {
        std::string name;
        float step, v, press, preview;
    };
    const std::vector<Row> rows = {
        {"Tenth_ThreeAndAHalfHundredths", 0.1f, 0.35f, 0.4f, 0.4f},
        {"Tenth_OneFifteen", 0.1f, 1.15f, 1.2f, 1.2f},
        {"Tenth_NegativeHalfAwayFromZero", 0.1f, -0.35f, -0.4f, -0.4f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SnapPosition(row.step, row.v), row.press);
        EXPECT_EQ(SnapPreview(row.step, row.v), row.preview);
    }
}

} // namespace
