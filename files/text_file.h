#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Sequential text files with the item semantics of the program's files.
//
// Reading: the whole file is read into memory when opened (error 53 when it
// does not exist, 75 when it cannot be read). Items are separated by commas,
// blanks (for numbers) or line ends; a quoted string runs to its closing quote.
// A line end counts like a comma. Lines end in CR LF or LF.
// Past the end: error 62 "Input past end of file". A number item that is not a
// number: error 13 "Type mismatch".
class TextReader {
  public:
    TextReader() = default;
    // Opens and reads the whole file.
    explicit TextReader(const std::string& path);
    // Reads from text already in memory (tests, fuzzing).
    static TextReader FromText(std::string text);

    // One numeric item.
    double ReadNumber();
    // One numeric item rounded half-to-even into a 16-bit integer (error 6 when out of range).
    std::int16_t ReadInt16();
    // One numeric item as a single (error 6 beyond the single range).
    float ReadSingle();
    // One string item: quoted (up to the closing quote, kept verbatim) or
    // unquoted (up to the next comma or line end, blanks trimmed).
    std::string ReadString();
    // The rest of the current line, verbatim, without its line end.
    std::string ReadLine();

    bool AtEnd() const;
    std::size_t Position() const { return pos_; }

  private:
    void SkipBlanks();
    void SkipItemEnd();
    std::string text_;
    std::size_t pos_ = 0;
};

// Builds a text file in memory and commits it with one atomic write.
// Items on a line are separated by commas; strings are quoted; numbers are
// plain decimal ("5", ".5", "-2.25"); flags are -1 and 0; lines end in CR LF.
class TextWriter {
  public:
    TextWriter& Number(double value);
    TextWriter& Integer(long value);
    TextWriter& Flag(bool value);
    TextWriter& Quoted(std::string_view text);
    // Ends the current line of items.
    TextWriter& EndLine();
    // A raw text line (the text verbatim, then CR LF).
    TextWriter& Line(std::string_view text);

    const std::string& Text() const { return text_; }
    // Writes the text to `path` atomically (see atomic_file.h).
    void Commit(const std::string& path) const;

  private:
    void Separator();
    std::string text_;
    bool lineHasItems_ = false;
};
