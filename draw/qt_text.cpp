#include "draw/qt_text.h"

#include <array>

#include <QFile>

namespace {

// Windows-1252 in 0x80..0x9F; 0 where the code page leaves a byte undefined
// (those bytes are shown as the Latin-1 control they are).
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool IsValidUtf8(const std::string& text, bool& hasHighBytes)
{
    hasHighBytes = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        hasHighBytes = true;
        std::size_t extra = 0;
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
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
            (c == 0xF4 && second > 0x8F))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

QString FromLegacyText(const std::string& text)
{
    bool hasHighBytes = false;
    if (IsValidUtf8(text, hasHighBytes)) {
        if (!hasHighBytes)
            return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c <= 0x9F && kHighControls[c - 0x80] != 0)
            result.append(QChar(kHighControls[c - 0x80]));
        else
            result.append(QChar(static_cast<char16_t>(c)));
    }
    return result;
}

std::string ToLegacyText(const QString& text)
{
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar qc : text) {
        const char16_t u = qc.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            result.push_back(static_cast<char>(u));
            continue;
        }
        char byte = '?';
        for (std::size_t k = 0; k < kHighControls.size(); ++k) {
            if (kHighControls[k] == u) {
                byte = static_cast<char>(0x80 + k);
                break;
            }
        }
        result.push_back(byte);
    }
    return result;
}

std::string ToPathText(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}
