#pragma once

#include <QPixmap>

// The pictures of the main window, from the program's resources
// (layoutwin/pictures/window_pictures.qrc): the eleven tool buttons and the two
// start-screen pictures.

// Number of tools, in the order of the Tool menu: 0..2 the area tools
// (Bordered Polygon, Polygon, Non-Filled Polygon), 3..8 the six head tools
// (Quarter, Half, Three Quarter, Full, Half Strip, Full Strip), 9 Eraser,
// 10 Pointer.
inline constexpr int kToolPictureCount = 11;
inline constexpr int kToolPictureWidth = 24;
inline constexpr int kToolPictureHeight = 22;

// A tool button, 24 × 22 pixels: raised when released, sunk when pressed.
QPixmap ToolPicture(int tool, bool pressed);

// The start screen: the program's name plate (639 × 119) and a picture of a
// finished layout (458 × 258).
inline constexpr int kLogoWidth = 639;
inline constexpr int kLogoHeight = 119;
inline constexpr int kLayoutPictureWidth = 458;
inline constexpr int kLayoutPictureHeight = 258;
QPixmap StartLogoPicture();
QPixmap StartLayoutPicture();
