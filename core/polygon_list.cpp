/*
 * Walks the packed list from header to header, each polygon checked before the iterator holds it.
 * An unsound one leaves the iterator empty, which compares equal to end(), so counting and finding
 * the end stop there too.
 */
#include "core/polygon_list.h"

#include "core/numtext.h"

std::optional<PackedPolygon> PolygonListView::PolygonAt(std::size_t header) const
{
    const std::size_t size = list_.size();
    if (header >= size)
        return std::nullopt;
    // With 6 elements and header 0, a count of 4 passes, its closing vertex being element 5; 5 is
    // refused. A NaN count fails the first test.
    const double m = RoundHalfEven(list_[header].X);
    // The count is compared with the list before it is converted: no integer
    // is made of a count as large as 1E20.
    if (!(m >= 0) || m >= static_cast<double>(size) || header + static_cast<std::size_t>(m) + 1 >= size)
        return std::nullopt;
    const double s = RoundHalfEven(list_[header].Y);
    PackedPolygon polygon;
    polygon.Header = header;
    polygon.StoredCount = list_[header].X;
    polygon.Style = s == 1 ? 1 : s == 2 ? 2 : 0;
    polygon.Vertices = std::span<const PointS>(list_).subspan(header + 1, static_cast<std::size_t>(m));
    return polygon;
}

PolygonListView::Iterator::Iterator(const PolygonListView* view, int n, std::size_t header) : view_(view), n_(n)
{
    if (view_ != nullptr && n_ < view_->count_)
        current_ = view_->PolygonAt(header);
}

PolygonListView::Iterator& PolygonListView::Iterator::operator++()
{
    // Taken before the reset empties current_, which must hold a polygon here. Header 0 with 4
    // vertices gives 6.
    const std::size_t next = current_->Header + current_->Vertices.size() + 2;
    ++n_;
    current_.reset();
    if (n_ < view_->count_)
        current_ = view_->PolygonAt(next);
    return *this;
}

int PolygonListView::SoundCount() const
{
    int n = 0;
    for (auto it = begin(); it != end(); ++it)
        ++n;
    return n;
}

std::size_t PolygonListView::SoundEnd() const
{
    // Stays 0 when no polygon is sound.
    std::size_t next = 0;
    for (const PackedPolygon& polygon : *this)
        next = polygon.Header + polygon.Vertices.size() + 2;
    return next;
}

std::span<const PointS> PolygonListView::Elements() const
{
    // Static, so the returned span stays valid after the call.
    static const PointS spareOnly{};
    if (list_.empty())
        return std::span<const PointS>(&spareOnly, 1);
    return list_;
}
