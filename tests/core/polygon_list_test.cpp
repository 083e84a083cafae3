/*
 * Checks a view that reads polygons out of one flat list of points without copying them. A polygon
 * is a header point with vertex count and style, then its vertices, then the first vertex again;
 * one spare element normally ends the list. The walk ends at the requested count or at the first
 * polygon that is not sound, whichever comes first.
 */
#include "core/polygon_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What a walk over the list gives: each polygon's header index, style and
// vertex count.
struct Seen {
    std::size_t header;
    int style;
    std::size_t vertices;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Walk(const std::vector<PointS>& list, int count)
{
    std::vector<Seen> seen;
    for (const PackedPolygon& p : PolygonListView(list, count))
        seen.push_back({p.Header, p.Style, p.Vertices.size()});
    return seen;
}

TEST(PolygonListView, WalksSoundPolygonsAndStopsAtTheFirstDamagedOne)
{
    // A triangle of style 1 and a square of style 7 (drawn as 0), then the spare.
    const std::vector<PointS> two = {{3, 1}, {0, 0}, {4, 0}, {0, 3}, {0, 0}, {4, 7},
                                     {5, 5}, {6, 5}, {6, 6}, {5, 6}, {5, 5}, {0, 0}};
    // The next header lies count + 2 elements on: 0 + 3 + 2 = 5, then 5 + 4 + 2 = 11, which is
    // soundEnd for both polygons. Counts and styles are stored as floats and rounded half to even,
    // so {2.5, 1.5} means two vertices of style 2.
    struct Row {
        const char* name;
        std::vector<PointS> list;
        int count;
        std::vector<Seen> seen;
        std::size_t soundEnd;
    } rows[] = {
        {"both", two, 2, {{0, 1, 3}, {5, 0, 4}}, 11},
        {"count below the list's", two, 1, {{0, 1, 3}}, 5},
        {"none", two, 0, {}, 0},
        {"negative count", two, -1, {}, 0},
        // The spare element is no polygon: the walk ends before it.
        {"count beyond the list", two, 5, {{0, 1, 3}, {5, 0, 4}}, 11},
        {"header past the end", {{50, 0}, {2, 2}, {7, 2}, {7, 6}, {0, 0}}, 1, {}, 0},
        {"count beyond any integer", {{1E20f, 0}, {0, 0}}, 1, {}, 0},
        {"negative vertex count", {{-3, 0}, {2, 2}, {0, 0}}, 1, {}, 0},
        {"closing vertex missing", {{3, 2}, {0, 0}, {4, 0}, {0, 3}}, 1, {}, 0},
        {"no spare element", {{3, 2}, {0, 0}, {4, 0}, {0, 3}, {0, 0}}, 1, {{0, 2, 3}}, 5},
        {"count rounded half to even", {{2.5f, 1.5f}, {0, 0}, {4, 0}, {0, 0}}, 1, {{0, 2, 2}}, 4},
    };
    for (const Row& r : rows) {
        const PolygonListView view(r.list, r.count);
        EXPECT_EQ(Walk(r.list, r.count), r.seen) << r.name;
        EXPECT_EQ(view.SoundCount(), static_cast<int>(r.seen.size())) << r.name;
        EXPECT_EQ(view.SoundEnd(), r.soundEnd) << r.name;
    }
}

TEST(PolygonListView, VerticesAreTheListsOwnWithoutTheClosingOne)
{
    const std::vector<PointS> list = {{3, 0}, {1, 2}, {4, 2}, {1, 5}, {1, 2}, {0, 0}};
    const PolygonListView view(list, 1);
    const PackedPolygon p = *view.begin();
    ASSERT_EQ(p.Vertices.size(), 3u);
    // The same address shows that the vertices are borrowed, so the list must outlive the view and
    // its polygons.
    EXPECT_EQ(p.Vertices.data(), &list[1]);
    EXPECT_EQ(p.StoredCount, 3.0f);
}

TEST(PolygonListView, ElementsKeepTheSpareElement)
{
    const std::vector<PointS> empty;
    const PolygonListView none(empty, 0);
    // Even an empty list yields one zero point, so a caller can count on the spare being there.
    const std::span<const PointS> spare = none.Elements();
    ASSERT_EQ(spare.size(), 1u);
    EXPECT_EQ(spare[0], PointS{});
    const std::vector<PointS> list = {{1, 0}, {2, 2}, {2, 2}, {0, 0}};
    const PolygonListView one(list, 1);
    const std::span<const PointS> kept = one.Elements();
    EXPECT_EQ(kept.data(), list.data());
    EXPECT_EQ(kept.size(), 4u);
}

} // namespace
