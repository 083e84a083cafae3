#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Case-insensitive directory services: old data directories have upper-case names.

// True when `name` matches a DOS pattern ("*.DT?", "*.prf"), ignoring case.
// "*" matches any run of characters, "?" one character (or none at the end of
// the name part or extension, as DOS does).
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The plain files of `dir` whose names match the pattern, sorted by name
// ignoring case. A missing directory gives an empty list.
std::vector<std::string> ListFiles(const std::string& dir, std::string_view pattern);

// The subdirectories of `dir`, sorted ignoring case.
std::vector<std::string> ListDirectories(const std::string& dir);

// A data file name is a plain name inside the data directory: not empty and
// without a path separator, a drive colon, ".." or a double quote (which the
// program's files cannot hold inside a quoted name).
bool IsPlainFileName(std::string_view name);

// The full path of the file named `name` (any case) inside `dir`, or nullopt.
// Refuses names that are not plain (returns nullopt).
std::optional<std::string> FindFile(const std::string& dir, std::string_view name);

// The entry of any kind (file, folder, link) named `name` (any case) inside `dir`, or nullopt.
std::optional<std::string> FindEntry(const std::string& dir, std::string_view name);

// `dir` joined with `name` with exactly one separator between them.
std::string JoinPath(std::string_view dir, std::string_view name);

// The directory part of a path (without the trailing separator) and the file title.
std::string DirectoryOf(std::string_view path);
std::string FileTitleOf(std::string_view path);
