/*
 * Reads items and lines from a text held in memory, and builds such a text for writing. TextReader
 * keeps one position, and each read moves it past what it took and the end that follows, so calls
 * must come in the order of the file's contents. ReadInt16 and ReadSingle take their value from
 * ReadNumber and then narrow it. TextWriter appends to its text, with a flag telling whether the
 * next item needs a comma before it, and nothing reaches the disk until Commit.
 */
#include "files/text_file.h"

#include <cfloat>
#include <cmath>

#include "core/errors.h"
#include "core/numtext.h"
#include "files/atomic_file.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// True when the whole item is one number in the grammar of LeadingNumber.
bool ParseWholeNumber(std::string_view item, double& value)
{
    std::size_t i = 0;
    if (i < item.size() && (item[i] == '+' || item[i] == '-'))
        ++i;
    // One flag serves both sides of the point: "5." and ".5" are numbers, a lone "." is not.
    bool digits = false;
    while (i < item.size() && item[i] >= '0' && item[i] <= '9') {
        ++i;
        digits = true;
    }
    if (i < item.size() && item[i] == '.') {
        ++i;
        while (i < item.size() && item[i] >= '0' && item[i] <= '9') {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    // The exponent may be marked D as well as E, and needs at least one digit: "1D3" passes, "1E"
    // fails.
    if (i < item.size() && (item[i] == 'e' || item[i] == 'E' || item[i] == 'd' || item[i] == 'D')) {
        ++i;
        if (i < item.size() && (item[i] == '+' || item[i] == '-'))
            ++i;
        bool expDigits = false;
        while (i < item.size() && item[i] >= '0' && item[i] <= '9') {
            ++i;
            expDigits = true;
        }
        if (!expDigits)
            return false;
    }
    // Anything left over refuses the item, so "12abc" stops at 2 of 5 characters and is no number;
    // value is then left untouched.
    if (i != item.size())
        return false;
    value = LeadingNumber(item);
    return true;
}

} // namespace

TextReader::TextReader(const std::string& path) : text_(ReadWholeFile(path))
{
    // Files from old editors may end in the end-of-file character (Ctrl+Z).
    while (!text_.empty() && text_.back() == '\x1a')
        text_.pop_back();
}

TextReader TextReader::FromText(std::string text)
{
    // The text is taken as it stands; end-of-file characters are dropped only by the constructor
    // that opens a file.
    TextReader reader;
    reader.text_ = std::move(text);
    return reader;
}

bool TextReader::AtEnd() const
{
    // Blanks or empty lines at the end keep this false, although a ReadNumber would then find no
    // item and raise.
    return pos_ >= text_.size();
}

void TextReader::SkipBlanks()
{
    while (pos_ < text_.size() && IsBlank(text_[pos_]))
        ++pos_;
}

// After an item: blanks, then one comma or one line end.
void TextReader::SkipItemEnd()
{
    SkipBlanks();
    if (pos_ >= text_.size())
        return;
    if (text_[pos_] == ',') {
        ++pos_;
    } else if (text_[pos_] == '\r') {
        // CR LF is taken as one end. Were the LF left behind, the next ReadString would return an
        // empty item for it.
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
    } else if (text_[pos_] == '\n') {
        ++pos_;
    }
}

double TextReader::ReadNumber()
{
    // Line ends are skipped here but commas are not: empty lines before a number do not count,
    // while "1,,2" reads as 1, 0, 2.
    while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_])))
        ++pos_;
    if (pos_ >= text_.size())
        throw VelmoraError(ErrInputPastEnd, "item at " + std::to_string(pos_));
    std::size_t start = pos_;
    std::string item;
    if (text_[pos_] == '"') {
        // A quoted number is read like an unquoted one.
        std::size_t close = text_.find('"', pos_ + 1);
        // Without a closing quote the item runs to the end of the text.
        std::size_t end = close == std::string::npos ? text_.size() : close;
        item = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = close == std::string::npos ? text_.size() : close + 1;
        std::size_t b = item.find_first_not_of(" \t");
        std::size_t e = item.find_last_not_of(" \t");
        item = b == std::string::npos ? std::string() : item.substr(b, e - b + 1);
    } else {
        // A blank ends a number too, so "1 2" is two items.
        while (pos_ < text_.size() && text_[pos_] != ',' && !IsBlank(text_[pos_]) && !IsLineEnd(text_[pos_]))
            ++pos_;
        item = text_.substr(start, pos_ - start);
    }
    // The position moves on before the item is checked, so after a type mismatch the reader
    // already stands at the next item.
    SkipItemEnd();
    // An empty item between two commas is zero.
    if (item.empty())
        return 0;
    double value = 0;
    if (!ParseWholeNumber(item, value))
        throw VelmoraError(ErrTypeMismatch, "\"" + item + "\" at " + std::to_string(start));
    return value;
}

std::int16_t TextReader::ReadInt16()
{
    return ToInt16(ReadNumber());
}

float TextReader::ReadSingle()
{
    // Taken before ReadNumber moves on, so that the message tells where the read began.
    const std::size_t start = pos_;
    double value = ReadNumber();
    // A single cannot hold it: it would become infinite, and no file could hold it again.
    if (!(std::fabs(value) <= FLT_MAX))
        throw VelmoraError(ErrOverflow, "single at " + std::to_string(start));
    return static_cast<float>(value);
}

std::string TextReader::ReadString()
{
    if (pos_ >= text_.size())
        throw VelmoraError(ErrInputPastEnd, "item at " + std::to_string(pos_));
    // Only blanks are skipped, not line ends, so an empty line is an empty string. The end was
    // tested before this: blanks alone at the end of the text also give an empty string, not an
    // error.
    SkipBlanks();
    std::string item;
    if (pos_ < text_.size() && text_[pos_] == '"') {
        std::size_t close = text_.find('"', pos_ + 1);
        std::size_t end = close == std::string::npos ? text_.size() : close;
        item = text_.substr(pos_ + 1, end - pos_ - 1);
        // The position is left on the closing quote, which the loop steps over with the rest: from
        // "ab"cd,5 the item is ab and the next one is 5. Commas and line ends inside the quotes
        // belong to the item.
        pos_ = end;
        // Whatever follows the closing quote up to the item's end is dropped.
        while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_]))
            ++pos_;
    } else {
        std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_]))
            ++pos_;
        item = text_.substr(start, pos_ - start);
        std::size_t e = item.find_last_not_of(" \t");
        item.resize(e == std::string::npos ? 0 : e + 1);
    }
    SkipItemEnd();
    return item;
}

std::string TextReader::ReadLine()
{
    if (pos_ >= text_.size())
        throw VelmoraError(ErrInputPastEnd, "line at " + std::to_string(pos_));
    // Only LF ends a line here; a CR without one stays in the text, whereas the item reads treat
    // it as a line end.
    std::size_t nl = text_.find('\n', pos_);
    std::size_t end = nl == std::string::npos ? text_.size() : nl;
    std::string line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    pos_ = nl == std::string::npos ? text_.size() : nl + 1;
    return line;
}

void TextWriter::Separator()
{
    // The comma goes before every item but the first, so a line never ends in one.
    if (lineHasItems_)
        text_ += ',';
    lineHasItems_ = true;
}

TextWriter& TextWriter::Number(double value)
{
    // No file may hold a number that reads back as something else.
    if (!std::isfinite(value))
        throw VelmoraError(ErrOverflow);
    // A refused value has raised by now, which leaves the text and the flag as they were.
    Separator();
    text_ += NumberToFileText(value);
    return *this;
}

TextWriter& TextWriter::Integer(long value)
{
    Separator();
    text_ += std::to_string(value);
    return *this;
}

TextWriter& TextWriter::Flag(bool value)
{
    return Integer(value ? -1 : 0);
}

TextWriter& TextWriter::Quoted(std::string_view text)
{
    // The text goes in unescaped, and ReadString stops at the first quote it meets, so it must not
    // contain a double quote.
    Separator();
    text_ += '"';
    text_ += text;
    text_ += '"';
    return *this;
}

TextWriter& TextWriter::EndLine()
{
    text_ += "\r\n";
    lineHasItems_ = false;
    return *this;
}

TextWriter& TextWriter::Line(std::string_view text)
{
    // A raw line never joins a line of items still open.
    if (lineHasItems_)
        EndLine();
    text_ += text;
    text_ += "\r\n";
    return *this;
}

void TextWriter::Commit(const std::string& path) const
{
    // A line of items still open is written without its CR LF, so EndLine has to come first.
    WriteFileAtomic(path, text_);
}
