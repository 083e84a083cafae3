#pragma once

#include <string>
#include <string_view>
#include <vector>

// Writes one JSON document. Objects and arrays down to `indentDepth` levels are
// laid out one member per line; deeper ones (a grid row) stay on one line.
// Strings are the program's 8-bit texts: every byte outside printable ASCII is
// written as a \u escape of its Windows-1252 character, so the output is plain
// ASCII and therefore valid UTF-8.
class JsonWriter {
  public:
    explicit JsonWriter(int indentDepth = 2) : indentDepth_(indentDepth) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view text);
    JsonWriter& Integer(long value);
    // Nine significant digits, enough to read the same single back; a value
    // that is not finite has no JSON form and is written as null.
    JsonWriter& Float(float value);
    // A double with nine significant digits (a figure computed in double, such
    // as a flow, not a single read back); null when not finite.
    JsonWriter& Double(double value);
    JsonWriter& Null();

    // The document, ending in a line feed once the outermost value is closed.
    const std::string& Text() const { return text_; }

  private:
    struct Level {
        bool isObject = false;
        bool empty = true;
    };
    void BeforeValue();
    void Open(char bracket, bool isObject);
    void Close(char bracket);
    void NewLine(std::size_t depth);
    bool Indented(std::size_t depth) const { return static_cast<int>(depth) <= indentDepth_; }

    int indentDepth_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
    std::string text_;
};

// A JSON string literal (with its quotes) for an 8-bit text.
std::string JsonQuoted(std::string_view text);
// A single as JSON: "%.9g", or null when not finite.
std::string JsonFloat(float value);
