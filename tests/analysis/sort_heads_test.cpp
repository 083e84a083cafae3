/*
 * Sorts a store's heads in place and checks their order by data file, then record number, then
 * arc. The tests build heads with a known arc and a distinct X, sort them, and reduce them to keys
 * for comparison. X is left out of the keys, so it can show separately whether a head was lost or
 * doubled.
 */
#include "analysis/sort_heads.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/store.h"

namespace {

PlacedHead Head(const std::string& file, int record, int arcDegrees, float x)
{
    PlacedHead h;
    h.DataFile = file;
    h.RecordNo = static_cast<std::int16_t>(record);
    h.StartAngle = 0;
    // With the start at 0, the end angle in radians is the whole arc, which HeadArcDegrees turns
    // back into degrees.
    h.EndAngle = static_cast<float>(arcDegrees) * PiValue / 180.0f;
    h.X = x;
    return h;
}

using Key = std::tuple<std::string, int, int>;

std::vector<Key> Keys(const Store& s)
{
    std::vector<Key> keys;
    for (std::size_t i = 0; i < s.Heads.size(); ++i)
        keys.emplace_back(s.Heads[i].DataFile.Str(), s.Heads[i].RecordNo, HeadArcDegrees(s.Heads[i]));
    return keys;
}

TEST(SortHeadsTest, OrdersByFileThenRecordThenArc)
{
    Store s;
    // Heads 3 and 10 have equal keys, and their order between themselves is not checked.
    const std::vector<PlacedHead> heads = {
        Head("LIB.PRF", 3, 90, 1),  Head("B.DT1", 0, 360, 2),    Head("LIB.PRF", 1, 180, 3), Head("a.DT1", 0, 90, 4),
        Head("LIB.PRF", 1, 90, 5),  Head("AB", 0, 90, 6),        Head("AB1", 0, 90, 7),      Head("B.DT1", 0, 90, 8),
        Head("LIB.PRF", 3, 270, 9), Head("LIB.PRF", 1, 180, 10), Head("B.DT1", 0, 180, 11),
    };
    s.Heads = heads;
    SortHeads(s);

    // Character codes: the padding blank sorts before "1", capitals before small letters.
    const std::vector<Key> expected = {
        {"AB          ", 0, 90},  {"AB1         ", 0, 90},  {"B.DT1       ", 0, 90},  {"B.DT1       ", 0, 180},
        {"B.DT1       ", 0, 360}, {"LIB.PRF     ", 1, 90},  {"LIB.PRF     ", 1, 180}, {"LIB.PRF     ", 1, 180},
        {"LIB.PRF     ", 3, 90},  {"LIB.PRF     ", 3, 270}, {"a.DT1       ", 0, 90},
    };
    EXPECT_EQ(Keys(s), expected);
    // Every head is still there once.
    float sum = 0;
    // The X values 1 to 11 add up to 66. Head 3 copied over head 10 would leave the keys unchanged
    // but give 59.
    for (std::size_t i = 0; i < s.Heads.size(); ++i)
        sum += s.Heads[i].X;
    EXPECT_EQ(sum, 66.0f);
}

TEST(SortHeadsTest, OneHeadOrNoneStays)
{
    Store s;
    SortHeads(s);
    EXPECT_TRUE(s.Heads.empty());
    s.Heads = {Head("Z", 0, 90, 1)};
    SortHeads(s);
    ASSERT_EQ(s.Heads.size(), 1u);
    EXPECT_EQ(s.Heads[0].X, 1);
}

} // namespace
