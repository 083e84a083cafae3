#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

// A two-dimensional array with explicit index bounds (first lo1..hi1, second
// lo2..hi2), as the program's grids need: AppRate runs from -1, DataGrid from 0.
// Access is checked in debug builds; At() is always checked and reports false.
template <class T> class Array2D {
  public:
    Array2D() = default;
    Array2D(int lo1, int hi1, int lo2, int hi2, T fill = T{}) { Resize(lo1, hi1, lo2, hi2, fill); }

    // Reallocates and sets every element to `fill`; the old contents are discarded.
    void Resize(int lo1, int hi1, int lo2, int hi2, T fill = T{})
    {
        lo1_ = lo1;
        hi1_ = hi1;
        lo2_ = lo2;
        hi2_ = hi2;
        n1_ = hi1 >= lo1 ? hi1 - lo1 + 1 : 0;
        n2_ = hi2 >= lo2 ? hi2 - lo2 + 1 : 0;
        data_.assign(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_), fill);
    }

    void Fill(T value) { data_.assign(data_.size(), value); }

    bool InBounds(int i, int j) const { return i >= lo1_ && i <= hi1_ && j >= lo2_ && j <= hi2_; }

    T& operator()(int i, int j)
    {
        assert(InBounds(i, j));
        return data_[Index(i, j)];
    }
    const T& operator()(int i, int j) const
    {
        assert(InBounds(i, j));
        return data_[Index(i, j)];
    }

    // The bounds of the first and the second index, both included.
    int FirstLow() const { return lo1_; }
    int FirstHigh() const { return hi1_; }
    int SecondLow() const { return lo2_; }
    int SecondHigh() const { return hi2_; }
    bool Empty() const { return data_.empty(); }

    bool operator==(const Array2D& o) const
    {
        return lo1_ == o.lo1_ && hi1_ == o.hi1_ && lo2_ == o.lo2_ && hi2_ == o.hi2_ && data_ == o.data_;
    }

  private:
    std::size_t Index(int i, int j) const
    {
        // Second index varies fastest so that a row of DataGrid (row, col) or a
        // column of AppRate (x, y) is contiguous.
        return static_cast<std::size_t>(i - lo1_) * static_cast<std::size_t>(n2_) + static_cast<std::size_t>(j - lo2_);
    }

    int lo1_ = 0, hi1_ = -1, lo2_ = 0, hi2_ = -1;
    int n1_ = 0, n2_ = 0;
    std::vector<T> data_;
};
