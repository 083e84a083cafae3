#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// velmora.conf: the program's settings that VELMORA.INI has no room for (the
// recent layouts, and whatever else the window keeps between runs), beside
// the program's VELMORA.INI. One setting a line, `name=value`, the value
// verbatim to the line end; lines starting with '#' are comments.
//
// The file is kept as its lines: a setting changed is changed in its own line,
// a new one is appended, and every other line (comments, settings of a later
// version, lines this version does not understand) is written back as read.
class ProgramConf {
  public:
    static ProgramConf FromText(std::string_view text);
    std::string Text() const;

    std::optional<std::string> Get(std::string_view name) const;
    // Sets `name` (no '=' and no line end) to `value`; a line end in the value
    // is refused (returns false, nothing changes).
    bool Set(std::string_view name, std::string_view value);
    void Remove(std::string_view name);

  private:
    std::vector<std::string> lines_;
};

inline constexpr const char* kProgramConfFileName = "velmora.conf";

// Reads `path`; a file that does not exist gives an empty conf. Raises
// VelmoraError naming the file when it exists but cannot be read.
ProgramConf ReadProgramConf(const std::string& path);
// Writes the conf to `path` atomically; raises VelmoraError naming the file.
void WriteProgramConf(const ProgramConf& conf, const std::string& path);

// The recent layouts, newest first: at most kRecentLayoutCount, kept as
// recent.1 .. recent.4.
inline constexpr std::size_t kRecentLayoutCount = 4;
std::vector<std::string> RecentLayouts(const ProgramConf& conf);
// `path` becomes the newest; an older entry of the same path goes, and so
// does the oldest beyond the count. A path with a line end is not kept.
void RememberRecentLayout(ProgramConf& conf, const std::string& path);
void ForgetRecentLayout(ProgramConf& conf, const std::string& path);
