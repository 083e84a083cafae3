#pragma once

#include <string>
#include <vector>

#include <QPoint>
#include <QString>

#include "draw/surface.h"

// One drawing call as a RecordingSurface saw it, with the state it was drawn in.
struct DrawCall {
    enum class Kind { Line, Box, FilledBox, Circle, Arc, Text, Polygon, FilledPixelBox, NewPage };
    Kind What = Kind::Line;
    // The call's numbers as given: x1, y1, x2, y2 (lines, boxes, pixel boxes);
    // x, y, radius (circles); x, y, radius, start, end (arcs); x, y (text, at
    // its top-left corner). User units, pixels for the pixel calls.
    std::vector<double> At;
    QString Text;
    std::vector<QPoint> Points; // polygon vertices in device pixels
    QRgb Colour = 0;            // the colour given, or the current colour
    QRgb FillColour = 0;
    FillStyle Fill = FillStyle::Transparent;
    DrawStyle Style = DrawStyle::Solid;
    int LineWidth = 1;
    bool Persistent = false;
    UserScale Scale; // the scale in force (pixel scale: 0, 0, width, height)
    QFont Font;
};

// A readable name of a call's kind, for test messages.
std::string DrawCallName(DrawCall::Kind kind);

// A surface that draws nothing and keeps the list of drawing calls, for the
// tests. Its device is width × height pixels and it measures text as the
// screen canvas does, so a picture recorded here has the coordinates the
// canvas of that size would draw it at.
class RecordingSurface : public Surface {
  public:
    explicit RecordingSurface(int width = 1, int height = 1);

    const std::vector<DrawCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // The calls of one kind, in order.
    std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const;

  protected:
    void DrawLine(double x1, double y1, double x2, double y2, QRgb colour) override;
    void DrawBox(double x1, double y1, double x2, double y2, QRgb colour) override;
    void DrawFilledBox(double x1, double y1, double x2, double y2, QRgb colour) override;
    void DrawCircle(double x, double y, double radius, QRgb colour) override;
    void DrawArc(double x, double y, double radius, double start, double end) override;
    double DrawText(const QString& text) override;
    void DrawPolygon(const std::vector<QPoint>& points) override;
    void DrawFilledPixelBox(int x1, int y1, int x2, int y2, QRgb colour) override;
    void StartNewPage() override;
    QFont DeviceFont(std::string_view fontName, float points, bool bold) const override;
    double TextPixelWidth(const QString& text) const override;
    double FontPixelHeight() const override;

  private:
    DrawCall& Record(DrawCall::Kind kind, std::vector<double> at, QRgb colour);

    std::vector<DrawCall> calls_;
};
