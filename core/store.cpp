#include "core/store.h"

#include <cmath>

#include "core/errors.h"
#include "core/numtext.h"

Store::Store()
{
    LoadEnglishUnits(Units);
    // One line per slot until the settings file fills the lists.
    ListEntries.Resize(0, 5, 0, 0);
}

int HeadArcDegrees(const PlacedHead& head)
{
    float degrees = std::fabs(head.EndAngle - head.StartAngle) * 180.0f / PiValue;
    return ToInt16(degrees);
}

void UseUnitSystem(Store& store, bool metric)
{
    store.MetricMode = metric;
    store.LayoutMetric = metric;
    if (metric)
        LoadMetricUnits(store.Units);
    else
        LoadEnglishUnits(store.Units);
}

void ResetAppRate(Store& store)
{
    store.AppRate.Resize(-1, store.GridWidth + 1, -1, store.GridHeight + 1, std::int16_t{-1});
    // The rates of an earlier analysis belong to the grid this one replaces.
    store.Rates = store.AppRate;
    // A new grid is at the field's own resolution.
    store.RaisedResolution = false;
    store.ResolutionFactor = 1;
}
