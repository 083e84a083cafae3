#include "core/units.h"

// Both loaders write every field, so switching back and forth never leaves a
// value of the other system behind.

void LoadEnglishUnits(UnitTable& units)
{
    units.LengthSymbol = "'";
    units.RateFormat = "0.000";
    units.RateScale = 1000;
    units.RateUnit = " In/Hr";
    units.PressureFactor = 1;
    units.PressureUnit = "psi";
    units.LengthFactor = 1;
    units.DisplayScale = 1;
}

void LoadMetricUnits(UnitTable& units)
{
    units.LengthSymbol = "M";
    units.RateFormat = "##0.0";
    units.RateScale = 10;
    units.RateUnit = " mm/Hr";
    units.PressureFactor = kPsiToKpa;
    units.PressureUnit = "kPa";
    units.LengthFactor = kFeetToMetres;
    units.DisplayScale = 1;
}
