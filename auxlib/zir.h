#pragma once

// ZIR, the program's auxiliary library: resources the program loads at run
// time from its own directory. It is plain C at its boundary so that any build
// of the program can load any build of the library.

#if defined(_WIN32)
#define ZIR_EXPORT __declspec(dllexport)
#else
#define ZIR_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// The version of this interface; the program refuses a library of another version.
inline constexpr int kZirInterfaceVersion = 1;
ZIR_EXPORT int zir_interface_version(void);

// A cursor picture by name ("eraser"): width × height pixels, rows from the
// top, each pixel a 32-bit 0xAARRGGBB value in the machine's byte order (alpha
// 0 is transparent, 255 opaque, colours not premultiplied); the hot spot is
// where the cursor acts. The picture stays valid while the library is loaded.
// Unknown names give nullptr and leave the outputs untouched.
ZIR_EXPORT const unsigned char* zir_cursor(const char* name, int* width, int* height, int* hotX, int* hotY);
}
