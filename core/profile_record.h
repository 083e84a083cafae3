#pragma once

#include <array>
#include <cstddef>

#include "core/fixed_text.h"

// The 500-byte record of a sprinkler library (.PRF) file, which is also the
// header of a data-grid file. Each field is followed by a one-byte separator
// that is never read (written as a blank).
struct ProfileRecord {
    static constexpr std::size_t kSize = 500;
    static constexpr int kRadialCount = 61;

    FixedText<20> TestedBy;      // offset 0
    FixedText<8> TestDate;       // 21
    FixedText<5> GridNote;       // 30
    FixedText<20> Manufacturer;  // 36
    FixedText<5> Model;          // 57
    FixedText<20> Nozzle;        // 63
    FixedText<9> Pressure;       // 84
    FixedText<4> HeaderText3;    // 94
    FixedText<7> FlowRate;       // 99
    FixedText<2> SpacingCode;    // 107 (text, or two binary bytes for type " 4" and 5)
    FixedText<4> ThrowRadius;    // 110
    FixedText<4> Arc;            // 115
    FixedText<4> HeaderText4;    // 120
    FixedText<4> HeaderText5;    // 125
    FixedText<10> HeaderText1;   // 130
    FixedText<4> TestMinutes;    // 141
    FixedText<40> HeaderText2;   // 146
    FixedText<2> ProfileType;    // 187
    FixedText<3> PointCount;     // 190
    FixedText<305> RadialValues; // 194: 61 groups of 5 characters

    using Bytes = std::array<char, kSize>;

    static ProfileRecord FromBytes(const Bytes& bytes);
    Bytes ToBytes() const;

    bool operator==(const ProfileRecord&) const = default;
};
