#pragma once

#include <string>

#include <QString>

// The engine keeps text as 8-bit bytes, as the program's files hold them.
// These two functions are the one place where such text meets Qt's strings.

// Bytes that form valid UTF-8 (our own texts, file paths on this system) are
// read as UTF-8; anything else is the program's 8-bit text and is read as Windows-1252.
QString FromEngineText(const std::string& text);
// Windows-1252 bytes for the engine; characters it cannot hold become "?".
std::string ToEngineText(const QString& text);
// A file path as the engine opens it (the system's encoding of file names).
std::string ToPathText(const QString& path);
