#pragma once

#include <cstdint>

#include "core/fixed_text.h"

// The active unit system. Both loaders overwrite every field.
struct UnitTable {
    FixedText<1> LengthSymbol;
    FixedText<5> RateFormat;
    std::int16_t RateScale = 1000;
    FixedText<6> RateUnit;
    float PressureFactor = 1;
    FixedText<3> PressureUnit;
    float LengthFactor = 1;
    float DisplayScale = 1;

    bool operator==(const UnitTable&) const = default;
};

void LoadEnglishUnits(UnitTable& units);
void LoadMetricUnits(UnitTable& units);

// Fixed conversion factors used outside the table.
inline constexpr float kFeetToMetres = 0.3048f;
inline constexpr float kThouInchToTenthMm = 0.254f;
inline constexpr float kPsiToKpa = 6.895f;
