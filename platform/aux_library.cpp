/*
 * Loads an optional shared library at run time, checks its interface version and turns the pixels
 * it supplies into Qt cursors. Load must succeed before Cursor can give anything; until then, or
 * after Free, EraserCursor falls back to a built-in shape.
 */
#include "platform/aux_library.h"

#include <cstdint>
#include <cstring>

#include <QDir>
#include <QImage>
#include <QPixmap>

namespace {

using VersionFunction = int (*)();
using CursorFunction = const unsigned char* (*)(const char*, int*, int*, int*, int*);

constexpr int kInterfaceVersion = 1;
constexpr int kMaxCursorSide = 256;

} // namespace

bool AuxLibrary::Load(const QString& directory)
{
    // A library loaded earlier is released before library_ is pointed at another file name.
    Free();
    error_.clear();
    // QLibrary adds the system's prefix and suffix: libZIR.so, ZIR.dll.
    library_.setFileName(QDir(directory).filePath("ZIR"));
    if (!library_.load()) {
        error_ = library_.errorString();
        return false;
    }
    // The cast cannot verify the function's signature, so the version is compared before any other
    // function of the library is used.
    const auto version = reinterpret_cast<VersionFunction>(library_.resolve("zir_interface_version"));
    if (!version || version() != kInterfaceVersion) {
        error_ =
            QString("%1 is not a ZIR library of interface version %2").arg(library_.fileName()).arg(kInterfaceVersion);
        // Unloading makes IsLoaded false, so a library of the wrong version is treated like a
        // missing one.
        library_.unload();
        return false;
    }
    return true;
}

std::optional<QCursor> AuxLibrary::Cursor(const char* name) const
{
    if (!library_.isLoaded())
        return std::nullopt;
    // resolve() is not const in Qt, but it does not change what is loaded.
    const auto cursor = reinterpret_cast<CursorFunction>(const_cast<QLibrary&>(library_).resolve("zir_cursor"));
    if (!cursor)
        return std::nullopt;
    // Sizes left at zero by the call fail the check below.
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    const unsigned char* pixels = cursor(name, &width, &height, &hotX, &hotY);
    if (!pixels || width <= 0 || height <= 0 || width > kMaxCursorSide || height > kMaxCursorSide)
        return std::nullopt;
    // A copy: the cursor must outlive the library, which is freed at exit.
    QImage image(width, height, QImage::Format_ARGB32);
    // Source rows are packed at four bytes a pixel: at width 32, row 3 starts at byte 384.
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    // The hot spot is kept inside the picture: at width 32, a hotX of 40 becomes 31.
    return QCursor(QPixmap::fromImage(image), std::clamp(hotX, 0, width - 1), std::clamp(hotY, 0, height - 1));
}

QCursor AuxLibrary::EraserCursor() const
{
    if (auto eraser = Cursor("eraser"))
        return *eraser;
    return QCursor(Qt::CrossCursor);
}

// Can be called repeatedly; error_ is kept.
void AuxLibrary::Free()
{
    if (library_.isLoaded())
        library_.unload();
}
