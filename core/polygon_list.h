#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/layout.h"

// The packed polygon list of the closed outlines. Each polygon is a header
// (vertex count m, style), its m vertices and a closing vertex that repeats
// the first; the next header follows m + 2 elements on, and one spare element
// (0, 0) ends the list.

// One polygon of the list.
struct PackedPolygon {
    std::size_t Header = 0; // the index of its header
    float StoredCount = 0;  // the vertex count as the header holds it
    // 0 bordered, 1 filled, 2 not filled: the area tool that drew it. A style
    // stored otherwise counts as 0.
    int Style = 0;
    std::span<const PointS> Vertices; // the m vertices, the closing one left out
};

// The polygons of a packed list, in order, up to the first that is not sound:
// a polygon is sound when its header lies inside the list, its vertex count
// (rounded, halves to even) is not negative and its vertices and the closing
// one lie inside the list as well. Nothing is read past the list.
class PolygonListView {
  public:
    PolygonListView(const std::vector<PointS>& list, int count) : list_(list), count_(count) {}

    class Iterator {
      public:
        const PackedPolygon& operator*() const { return *current_; }
        const PackedPolygon* operator->() const { return &*current_; }
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return done() == other.done() && (done() || n_ == other.n_); }

      private:
        friend class PolygonListView;
        Iterator(const PolygonListView* view, int n, std::size_t header);
        bool done() const { return !current_.has_value(); }

        const PolygonListView* view_ = nullptr;
        int n_ = 0;
        std::optional<PackedPolygon> current_;
    };

    Iterator begin() const { return Iterator(this, 0, 0); }
    Iterator end() const { return Iterator(nullptr, count_, 0); }

    // How many of the count polygons are sound, and the index just past the
    // last of them: the next header, or the spare element.
    int SoundCount() const;
    std::size_t SoundEnd() const;

    // The list as it is kept, the spare element included; a list that has
    // lost every element is the spare element alone.
    std::span<const PointS> Elements() const;

  private:
    std::optional<PackedPolygon> PolygonAt(std::size_t header) const;

    const std::vector<PointS>& list_;
    int count_;
};
