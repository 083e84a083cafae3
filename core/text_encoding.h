#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's texts are 8-bit, as read from its files, and mean
// Windows-1252. Standard output, JSON and the window want Unicode.

// The Unicode code point of one Windows-1252 byte. The five bytes that
// Windows-1252 leaves undefined keep their Latin-1 (C1 control) value.
char32_t Cp1252CodePoint(unsigned char byte);

// Whether the bytes form valid UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF): what the system's file names are, and never what the
// program's 8-bit text with a letter above 127 is. The window and the command
// line tell the two apart by this one rule.
bool IsValidUtf8(std::string_view text);

// The text in UTF-8.
std::string Cp1252ToUtf8(std::string_view text);

// A message's text in UTF-8. A message that names a file holds the file's name
// as the system spells it (UTF-8) and stays as it is; any other text is the
// program's 8-bit text. The window reads its messages by the same rule.
std::string MessageTextToUtf8(std::string_view text);

// UTF-8 text in Windows-1252, for what a user types into a file of the
// program; none when the text is not valid UTF-8 or holds a character
// Windows-1252 has no byte for.
std::optional<std::string> Utf8ToCp1252(std::string_view text);
