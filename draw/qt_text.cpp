/*
 * Converts text between the engine's 8-bit strings and Qt's UTF-16, going character by character
 * wherever Windows-1252 is involved, and encodes file paths separately.
 */
#include "draw/qt_text.h"

#include <QFile>

#include "core/text_encoding.h"

QString FromEngineText(const std::string& text)
{
    if (IsValidUtf8(text))
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (const char ch : text)
        result.append(QChar(static_cast<char16_t>(Cp1252CodePoint(static_cast<unsigned char>(ch)))));
    return result;
}

std::string ToEngineText(const QString& text)
{
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar qc : text) {
        const char16_t u = qc.unicode();
        // Windows-1252 and Unicode agree on these values, so the code is the byte: U+00E9 becomes
        // 0xE9.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            result.push_back(static_cast<char>(u));
            continue;
        }
        char byte = '?';
        // The letters Windows-1252 puts at 0x80..0x9F; its five undefined bytes
        // (and every other character) become "?".
        for (unsigned b = 0x80; b <= 0x9F; ++b) {
            const char32_t cp = Cp1252CodePoint(static_cast<unsigned char>(b));
            // A byte whose code point is its own value is passed over, so U+0081 gives "?", while
            // the euro sign, U+20AC, finds byte 0x80.
            if (cp != b && cp == u) {
                byte = static_cast<char>(b);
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
