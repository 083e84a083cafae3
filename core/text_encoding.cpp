/*
 * Converts between the program's 8-bit Windows-1252 text and UTF-8, and tells which of the two a
 * byte string is. One table of 32 code points serves both directions: indexed by byte when
 * decoding, searched by code point when encoding. The conversion back to Windows-1252 validates
 * its input first, and its decoding loop depends on that.
 */
#include "core/text_encoding.h"

namespace {

// 0x80..0x9F, where Windows-1252 differs from Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Has no four-byte branch, so cp must not exceed 0xFFFF; the largest value Cp1252CodePoint gives
// is 0x2122. Example: 0x20AC takes the last branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        // C0 and C1 could only start overlong forms, 80..BF are continuation bytes without a lead,
        // and F5 upward would pass U+10FFFF, so none of them may start a character.
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
            (c == 0xF4 && second > 0x8F))
            return false;
        i += extra + 1;
    }
    return true;
}

char32_t Cp1252CodePoint(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string MessageTextToUtf8(std::string_view text)
{
    if (IsValidUtf8(text))
        return std::string(text);
    return Cp1252ToUtf8(text);
}

std::optional<std::string> Utf8ToCp1252(std::string_view text)
{
    if (!IsValidUtf8(text))
        return std::nullopt;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        // Validation has ruled out 80..C1 as lead bytes, so these plain comparisons are enough.
        std::size_t extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // The mask keeps the lead byte's payload: 1F, 0F or 07 for one, two or three extra bytes.
        // For E2 82 AC, cp goes 2, 0x82, 0x20AC, which the table turns into byte 0x80.
        if (extra > 0)
            cp = c & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        // U+0080..U+009F must go through the table: U+0081 is listed and returns to byte 0x81, but
        // U+0080 is not and fails the conversion.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        bool found = false;
        for (int b = 0; b < 32 && !found; ++b) {
            if (kHighControls[b] == cp) {
                out += static_cast<char>(0x80 + b);
                found = true;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return out;
}
