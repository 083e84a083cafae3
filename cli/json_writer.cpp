/*
 * Builds the document in one string as the calls arrive. Opening brackets, keys and values first
 * pass through BeforeValue, which adds the comma and line break that the innermost open level
 * needs. A key sets afterKey_, so its value follows on the same line. Callers must pair each Begin
 * with its End and give a Key before each value inside an object.
 */
#include "cli/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/text_encoding.h"

std::string JsonQuoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
            continue;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(Cp1252CodePoint(byte)));
        out += buf;
    }
    out += '"';
    return out;
}

// The digits are not the shortest form: 0.1 as a single comes out as 0.100000001, while 22.5 stays
// 22.5 because trailing zeros are dropped.
std::string JsonFloat(float value)
{
    if (!std::isfinite(value))
        return "null";
    // Nine significant digits give the single back exactly. to_chars, not
    // printf: once the picture code has started, the C library follows the
    // user's locale, which may write a decimal comma.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 9);
    return std::string(buf, res.ptr);
}

void JsonWriter::NewLine(std::size_t depth)
{
    text_ += '\n';
    text_.append(depth * 2, ' ');
}

void JsonWriter::BeforeValue()
{
    // The key has already placed the comma and line break for this member, so its value must add
    // neither.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty())
        return;
    Level& level = levels_.back();
    if (!level.empty)
        text_ += Indented(levels_.size()) ? "," : ", ";
    // Cleared only after the comma test, so the first member gets no comma. At the default depth,
    // items of a level-2 array start on new lines with 4 spaces, and those of a level-3 array are
    // parted by ", ".
    level.empty = false;
    if (Indented(levels_.size()))
        NewLine(levels_.size());
}

void JsonWriter::Open(char bracket, bool isObject)
{
    BeforeValue();
    text_ += bracket;
    levels_.push_back(Level{isObject, true});
}

void JsonWriter::Close(char bracket)
{
    bool wasEmpty = levels_.back().empty;
    // The depth is taken before the pop because the closing level decides whether to break the
    // line, while its parent sets the indent: a filled level-2 array closes after 2 spaces, an
    // empty one stays "[]".
    std::size_t depth = levels_.size();
    levels_.pop_back();
    if (!wasEmpty && Indented(depth))
        NewLine(levels_.size());
    text_ += bracket;
    if (levels_.empty())
        text_ += '\n';
}

JsonWriter& JsonWriter::BeginObject()
{
    Open('{', true);
    return *this;
}

JsonWriter& JsonWriter::EndObject()
{
    Close('}');
    return *this;
}

JsonWriter& JsonWriter::BeginArray()
{
    Open('[', false);
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    Close(']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key)
{
    BeforeValue();
    text_ += JsonQuoted(key);
    text_ += ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text)
{
    BeforeValue();
    text_ += JsonQuoted(text);
    return *this;
}

JsonWriter& JsonWriter::Integer(long value)
{
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Float(float value)
{
    BeforeValue();
    text_ += JsonFloat(value);
    return *this;
}

JsonWriter& JsonWriter::Double(double value)
{
    BeforeValue();
    // to_chars would write such a value as "nan" or "inf", which JSON does not allow.
    if (!std::isfinite(value)) {
        text_ += "null";
        return *this;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 9);
    // to_chars adds no terminating zero, so the end of the text comes from res.ptr.
    text_ += std::string(buf, res.ptr);
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    BeforeValue();
    text_ += "null";
    return *this;
}
