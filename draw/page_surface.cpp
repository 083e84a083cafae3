/*
 * Keeps a QPainter active on a paged device from construction until EndDocument or the destructor,
 * whichever comes first. The resolution is read once in the constructor, and the page size in
 * twips, and with it the page scale, follows from it and the device's pixel size.
 */
#include "draw/page_surface.h"

#include <algorithm>

#include <QPagedPaintDevice>

#include "core/errors.h"

namespace {

constexpr double kTwipsPerInch = 1440.0;

} // namespace

PageSurface::PageSurface(QPagedPaintDevice& device) : PainterSurface(device.width(), device.height()), device_(device)
{
    // At least 1, because both resolutions are divisors in the page size.
    resolutionX_ = std::max(1, device.logicalDpiX());
    resolutionY_ = std::max(1, device.logicalDpiY());
    if (!painter_.begin(&device_))
        throw VelmoraError(ErrDeviceIO, "page");
    // Render hints can only be set on an active painter, so this follows begin.
    PreparePainter(painter_);
    SetFont("MS Sans Serif", 8.25f);
    SetPageUnits();
}

PageSurface::~PageSurface()
{
    if (painter_.isActive())
        painter_.end();
}

void PageSurface::SetPageUnits()
{
    SetScale(0, 0, static_cast<float>(PageWidthTwips()), static_cast<float>(PageHeightTwips()));
}

double PageSurface::PageWidthTwips() const
{
    // 4800 pixels at 600 per inch are 8 inches, which gives 11520 twips.
    return DeviceWidth() * kTwipsPerInch / resolutionX_;
}

double PageSurface::PageHeightTwips() const
{
    return DeviceHeight() * kTwipsPerInch / resolutionY_;
}

void PageSurface::EndDocument()
{
    if (painter_.isActive())
        painter_.end();
}

const QPaintDevice* PageSurface::MetricsDevice() const
{
    return &device_;
}

QFont PageSurface::DeviceFont(std::string_view fontName, float points, bool bold) const
{
    // The family and weight of the screen font, at its true size on paper.
    QFont font = PictureFont(fontName, points, bold);
    // Qt accepts only point sizes above 0, hence the lower limit.
    font.setPointSizeF(std::max(0.5, static_cast<double>(points)));
    return font;
}

void PageSurface::StartNewPage()
{
    device_.newPage();
}
