#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A text of exactly N characters: shorter values are padded with blanks on the
// right, longer ones are cut. This is how every header field of a data file and
// every fixed string of the unit table behaves.
template <std::size_t N> class FixedText {
  public:
    FixedText() { chars_.fill(' '); }
    FixedText(std::string_view s) { Assign(s); }   // NOLINT: implicit on purpose
    FixedText(const char* s) { Assign(s); }        // NOLINT
    FixedText(const std::string& s) { Assign(s); } // NOLINT

    FixedText& operator=(std::string_view s)
    {
        Assign(s);
        return *this;
    }
    // Without these, assigning a std::string or a literal would be ambiguous
    // between the view and the converting constructors.
    FixedText& operator=(const std::string& s)
    {
        Assign(s);
        return *this;
    }
    FixedText& operator=(const char* s)
    {
        Assign(s);
        return *this;
    }

    void Assign(std::string_view s)
    {
        chars_.fill(' ');
        for (std::size_t i = 0; i < N && i < s.size(); ++i)
            chars_[i] = s[i];
    }

    // The whole field, trailing blanks included.
    std::string Str() const { return std::string(chars_.data(), N); }
    // Without trailing blanks.
    std::string TrimRight() const
    {
        std::size_t n = N;
        while (n > 0 && chars_[n - 1] == ' ')
            --n;
        return std::string(chars_.data(), n);
    }
    // Without leading and trailing blanks.
    std::string Trimmed() const
    {
        std::string s = TrimRight();
        std::size_t b = 0;
        while (b < s.size() && s[b] == ' ')
            ++b;
        return s.substr(b);
    }

    static constexpr std::size_t Width() { return N; }
    const char* data() const { return chars_.data(); }
    char operator[](std::size_t i) const { return chars_[i]; }

    bool operator==(const FixedText& o) const { return chars_ == o.chars_; }
    bool operator!=(const FixedText& o) const { return chars_ != o.chars_; }

  private:
    std::array<char, N> chars_{};
};
