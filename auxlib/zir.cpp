#include "auxlib/zir.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kSize = 32;

// The eraser: a block of rubber in a paper sleeve lying at 45 degrees, its
// rubber end at the lower left; the hot spot is the middle of its rubbing edge.
struct EraserPicture {
    std::array<std::uint32_t, kSize * kSize> pixels{};

    EraserPicture()
    {
        constexpr double kCos = 0.70710678; // 45 degrees
        constexpr double kLength = 34.0;    // along the block
        constexpr double kWidth = 13.0;     // across the block
        constexpr double kRubber = 13.0;    // the bare rubber end
        // The block's axis runs from the middle of the rubbing edge, (4.5, 27.5), up to the right.
        constexpr double kTipX = 4.5;
        constexpr double kTipY = 27.5;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const double dx = x + 0.5 - kTipX;
                const double dy = kTipY - (y + 0.5);
                const double along = (dx + dy) * kCos;  // distance from the rubbing end
                const double across = (dy - dx) * kCos; // signed distance from the axis
                const double half = kWidth / 2;
                if (along < 0 || along > kLength || std::abs(across) > half)
                    continue;
                const bool edge = along < 1.3 || along > kLength - 1.3 || std::abs(across) > half - 1.3;
                std::uint32_t colour;
                if (edge)
                    colour = 0xFF202020; // outline
                else if (along < kRubber)
                    colour = across > half - 4 ? 0xFFF7A8B8 : 0xFFE8506E; // rubber, lit on top
                else if (std::abs(along - kRubber) < 1.0)
                    colour = 0xFF202020; // where the sleeve begins
                else
                    colour = across > half - 4 ? 0xFFB9D4F0 : 0xFF3A78C2; // sleeve
                pixels[static_cast<std::size_t>(y * kSize + x)] = colour;
            }
        }
    }
};

const EraserPicture& Eraser()
{
    static const EraserPicture picture;
    return picture;
}

} // namespace

extern "C" {

ZIR_EXPORT int zir_interface_version(void)
{
    return kZirInterfaceVersion;
}

ZIR_EXPORT const unsigned char* zir_cursor(const char* name, int* width, int* height, int* hotX, int* hotY)
{
    if (!name || std::strcmp(name, "eraser") != 0)
        return nullptr;
    if (width)
        *width = kSize;
    if (height)
        *height = kSize;
    if (hotX)
        *hotX = 4;
    if (hotY)
        *hotY = 27;
    return reinterpret_cast<const unsigned char*>(Eraser().pixels.data());
}
}
