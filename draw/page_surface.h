#pragma once

#include <QPainter>

#include "draw/painter_surface.h"

class QPagedPaintDevice;

// A printed page as a drawing surface: the same drawing statements as the
// screen canvas, over a QPainter on a paged device, a QPrinter (a real
// printer) or a QPdfWriter (a PDF file). Device pixels are the printer's
// pixels; page units are twips (1/1440 inch) from the top-left corner of the
// printable area; a user scale maps onto the printable area. Fonts are sized
// in real points for the device's resolution. Pages have one layer, and
// nothing is read back.
class PageSurface : public PainterSurface {
  public:
    // Begins the document's first page, in page units, colour black, font
    // "MS Sans Serif" 8.25. A device that cannot be painted on (a PDF file
    // that cannot be opened, a printer that refuses the job) raises
    // VelmoraError ErrDeviceIO.
    explicit PageSurface(QPagedPaintDevice& device);
    // Ends the document when EndDocument has not.
    ~PageSurface() override;

    // Page units: the scale in twips, (0, 0) at the top left of the printable
    // area.
    void SetPageUnits();
    // Device pixels per inch across and down.
    int ResolutionX() const { return resolutionX_; }
    // The printable area in twips.
    double PageWidthTwips() const;
    double PageHeightTwips() const;

    // Finishes the last page and the document (the printer starts, the PDF
    // is complete). Drawing afterwards is not allowed.
    void EndDocument();

  protected:
    QPainter& Painter() override { return painter_; }
    const QPaintDevice* MetricsDevice() const override;
    QFont DeviceFont(std::string_view fontName, float points, bool bold) const override;
    void StartNewPage() override;

  private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    int resolutionX_ = 1;
    int resolutionY_ = 1;
};
