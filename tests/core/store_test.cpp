/*
 * Pins down the state a new Store starts in, the grid that ResetAppRate lays out, the arc angle
 * computed for a placed head, and the fixed 500-byte form of ProfileRecord. Each test builds its
 * own objects, so they can run in any order. The record tests go both ways, from bytes to fields
 * and back, because a wrong offset on one side shows up as a shifted letter or a misplaced blank.
 */
#include "core/store.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/numtext.h"
#include "core/profile_record.h"

namespace {

TEST(Store, StartsEmptyInEnglishUnits)
{
    Store s;
    EXPECT_EQ(s.Units.RateScale, 1000);
    EXPECT_EQ(s.Units.RateUnit.Str(), " In/Hr");
    EXPECT_EQ(s.ListEntries.FirstLow(), 0);
    EXPECT_EQ(s.ListEntries.FirstHigh(), 5);
    EXPECT_EQ(s.ListEntries.SecondLow(), 0);
    EXPECT_EQ(s.ListEntries.SecondHigh(), 0);
    EXPECT_EQ(s.ListEntries(5, 0), ListEntry{});
    EXPECT_TRUE(s.AppRate.Empty());
    EXPECT_TRUE(s.Heads.empty());
    EXPECT_EQ(s.Slots[3].ListIndexField, -1);
}

TEST(Store, ResetAppRateCoversTheGridAndItsBorder)
{
    Store s;
    s.GridWidth = 3;
    s.GridHeight = 2;
    // Both directions run from -1 to the size plus one: width 3 gives -1 to 4 and height 2 gives
    // -1 to 3.
    ResetAppRate(s);
    EXPECT_EQ(s.AppRate.FirstLow(), -1);
    EXPECT_EQ(s.AppRate.FirstHigh(), 4);
    EXPECT_EQ(s.AppRate.SecondLow(), -1);
    EXPECT_EQ(s.AppRate.SecondHigh(), 3);
    for (int x = -1; x <= 4; ++x)
        for (int y = -1; y <= 3; ++y)
            EXPECT_EQ(s.AppRate(x, y), -1);
    // The size is unchanged for the second reset, so a version that refilled the array only when
    // its bounds change would leave the 7 behind.
    s.AppRate(0, 0) = 7;
    ResetAppRate(s);
    EXPECT_EQ(s.AppRate(0, 0), -1);
}

TEST(Store, ArcDegreesSurviveTheTripThroughRadians)
{
    for (int degrees : {90, 360, 180, 270, 45, 1, 359}) {
        PlacedHead h;
        h.StartAngle = 0;
        h.EndAngle = static_cast<float>(degrees) * PiValue / 180.0f;
        EXPECT_EQ(HeadArcDegrees(h), degrees);
        // The end now lies before the start, so a plain difference would come out negative.
        std::swap(h.StartAngle, h.EndAngle);
        EXPECT_EQ(HeadArcDegrees(h), degrees) << "the arc is a magnitude";
    }
    PlacedHead quarter;
    quarter.StartAngle = HalfPi;
    quarter.EndAngle = PiValue;
    EXPECT_EQ(HeadArcDegrees(quarter), 90);
    EXPECT_FLOAT_EQ(TwoPi, 2 * PiValue);
    EXPECT_FLOAT_EQ(ThreeHalvesPi, 3 * HalfPi);
}

// Writes a distinct text at every field offset of the 500-byte record.
TEST(ProfileRecord, FieldsSitAtTheirByteOffsets)
{
    // Pairs of offset and width. One separator byte follows each field, so an offset is the
    // previous offset plus width plus one: 0 + 20 + 1 = 21, then 21 + 8 + 1 = 30. The last field
    // ends at 194 + 305 = 499, which leaves byte 499 as the final separator.
    const std::pair<std::size_t, std::size_t> layout[] = {
        {0, 20},  {21, 8},  {30, 5},  {36, 20}, {57, 5},   {63, 20}, {84, 9},   {94, 4},  {99, 7},  {107, 2},
        {110, 4}, {115, 4}, {120, 4}, {125, 4}, {130, 10}, {141, 4}, {146, 40}, {187, 2}, {190, 3}, {194, 305},
    };
    ProfileRecord::Bytes bytes;
    bytes.fill('|'); // separators that must not leak into the fields
    char mark = 'A';
    for (auto [offset, width] : layout) {
        for (std::size_t i = 0; i < width; ++i)
            bytes[offset + i] = mark;
        ++mark;
    }
    ProfileRecord r = ProfileRecord::FromBytes(bytes);
    EXPECT_EQ(r.TestedBy.Str(), std::string(20, 'A'));
    EXPECT_EQ(r.TestDate.Str(), std::string(8, 'B'));
    EXPECT_EQ(r.GridNote.Str(), std::string(5, 'C'));
    EXPECT_EQ(r.Manufacturer.Str(), std::string(20, 'D'));
    EXPECT_EQ(r.Model.Str(), std::string(5, 'E'));
    EXPECT_EQ(r.Nozzle.Str(), std::string(20, 'F'));
    EXPECT_EQ(r.Pressure.Str(), std::string(9, 'G'));
    EXPECT_EQ(r.HeaderText3.Str(), std::string(4, 'H'));
    EXPECT_EQ(r.FlowRate.Str(), std::string(7, 'I'));
    EXPECT_EQ(r.SpacingCode.Str(), std::string(2, 'J'));
    EXPECT_EQ(r.ThrowRadius.Str(), std::string(4, 'K'));
    EXPECT_EQ(r.Arc.Str(), std::string(4, 'L'));
    EXPECT_EQ(r.HeaderText4.Str(), std::string(4, 'M'));
    EXPECT_EQ(r.HeaderText5.Str(), std::string(4, 'N'));
    EXPECT_EQ(r.HeaderText1.Str(), std::string(10, 'O'));
    EXPECT_EQ(r.TestMinutes.Str(), std::string(4, 'P'));
    EXPECT_EQ(r.HeaderText2.Str(), std::string(40, 'Q'));
    EXPECT_EQ(r.ProfileType.Str(), std::string(2, 'R'));
    EXPECT_EQ(r.PointCount.Str(), std::string(3, 'S'));
    EXPECT_EQ(r.RadialValues.Str(), std::string(305, 'T'));

    // Written back, every field is in place and every separator is a blank.
    ProfileRecord::Bytes out = r.ToBytes();
    ProfileRecord::Bytes expected = bytes;
    // The marks are letters, so a bar can stand only in a separator position.
    for (char& c : expected)
        if (c == '|')
            c = ' ';
    EXPECT_EQ(out, expected);
    EXPECT_EQ(ProfileRecord::FromBytes(out), r);
}

TEST(ProfileRecord, LongValuesAreCutAndShortOnesPadded)
{
    ProfileRecord r;
    r.Model = "ABCDEFG";
    r.Pressure = "45";
    EXPECT_EQ(r.Model.Str(), "ABCDE");
    EXPECT_EQ(r.Pressure.Str(), "45       ");
    ProfileRecord::Bytes b = r.ToBytes();
    // One byte more than the field width is compared, 6 for 5 and 10 for 9, to include the
    // separator behind it.
    EXPECT_EQ(std::string(b.data() + 57, 6), "ABCDE ");
    EXPECT_EQ(std::string(b.data() + 84, 10), "45        ");
    EXPECT_EQ(LeadingNumber(ProfileRecord::FromBytes(b).Pressure.Str()), 45);
}

} // namespace
