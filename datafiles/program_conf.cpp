/*
 * Holds settings as raw text lines and finds each one by scanning them, with NameOf alone deciding
 * which lines count as settings. ReadProgramConf takes the file's text through FromText into
 * lines_, and WriteProgramConf sends Text back to disk. Set, Remove and the recent-layout
 * functions change only the object in memory, so a change lasts only if WriteProgramConf is called
 * afterwards. The recent list has no storage of its own: it is read out of numbered settings,
 * edited as a vector and stored back whole.
 */
#include "datafiles/program_conf.h"

#include <algorithm>
#include <filesystem>

#include "core/errors.h"
#include "files/atomic_file.h"

namespace {

constexpr std::string_view kHeader = "# Velmora: the settings that VELMORA.INI has no room for.";

// The name of a setting line, or nothing for a comment or a line without a
// name before its '='.
std::optional<std::string_view> NameOf(std::string_view line)
{
    if (line.empty() || line.front() == '#')
        return std::nullopt;
    // The first '=' ends the name, so "a=b=c" is the setting "a" with the value "b=c". Nothing is
    // trimmed: a blank before the '=' belongs to the name.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return std::nullopt;
    return line.substr(0, eq);
}

bool HasLineEnd(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string RecentName(std::size_t i)
{
    return "recent." + std::to_string(i + 1);
}

void SetRecentLayouts(ProgramConf& conf, const std::vector<std::string>& paths)
{
    // Numbers past the end of `paths` are removed, or a shortened list would still show its old
    // tail: two paths set recent.1 and recent.2 and drop recent.3 and recent.4.
    for (std::size_t i = 0; i < kRecentLayoutCount; ++i) {
        if (i < paths.size())
            conf.Set(RecentName(i), paths[i]);
        else
            conf.Remove(RecentName(i));
    }
}

} // namespace

ProgramConf ProgramConf::FromText(std::string_view text)
{
    ProgramConf conf;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // CR LF or LF; a carriage return at a line's end is line-end noise,
        // so a line written back reads back the same.
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        conf.lines_.emplace_back(line);
        // Without a final newline `end` is the text's size, so this steps past it and the loop
        // stops. "a\n" gives one line, not a second empty one.
        start = end + 1;
    }
    return conf;
}

std::string ProgramConf::Text() const
{
    std::string text;
    for (const std::string& line : lines_)
        text.append(line).push_back('\n');
    return text;
}

std::optional<std::string> ProgramConf::Get(std::string_view name) const
{
    // A comment's empty optional equals no name, and the first matching line wins.
    for (const std::string& line : lines_)
        if (NameOf(line) == name)
            return line.substr(name.size() + 1);
    return std::nullopt;
}

bool ProgramConf::Set(std::string_view name, std::string_view value)
{
    // Such names would not be found again: '#' makes the line a comment, and '=' would cut the
    // name short.
    if (name.empty() || name.front() == '#' || name.find('=') != std::string_view::npos || HasLineEnd(name) ||
        HasLineEnd(value))
        return false;
    std::string line = std::string(name) + "=" + std::string(value);
    const auto found =
        std::find_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return NameOf(l) == name; });
    if (found != lines_.end()) {
        *found = std::move(line);
        // A setting given twice by hand keeps only the line just set.
        lines_.erase(
            std::remove_if(std::next(found), lines_.end(), [&](const std::string& l) { return NameOf(l) == name; }),
            lines_.end());
        return true;
    }
    if (lines_.empty())
        lines_.emplace_back(kHeader);
    lines_.push_back(std::move(line));
    return true;
}

void ProgramConf::Remove(std::string_view name)
{
    lines_.erase(std::remove_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return NameOf(l) == name; }),
                 lines_.end());
}

ProgramConf ReadProgramConf(const std::string& path)
{
    std::error_code ec;
    // If the check itself fails, the read is still tried, so that an unreachable file raises an
    // error instead of passing for an empty conf.
    if (!std::filesystem::exists(path, ec) && !ec)
        return {};
    try {
        return ProgramConf::FromText(ReadWholeFile(path));
    } catch (...) {
        RethrowInFile(path);
    }
}

void WriteProgramConf(const ProgramConf& conf, const std::string& path)
{
    try {
        WriteFileAtomic(path, conf.Text());
    } catch (...) {
        RethrowInFile(path);
    }
}

std::vector<std::string> RecentLayouts(const ProgramConf& conf)
{
    std::vector<std::string> paths;
    // Gaps close up and a repeated path keeps its newest place: recent.1=a, recent.2=a, recent.4=b
    // gives a, b.
    for (std::size_t i = 0; i < kRecentLayoutCount; ++i) {
        const std::optional<std::string> path = conf.Get(RecentName(i));
        // A carriage return inside a line is no path the list could keep.
        if (path && !path->empty() && !HasLineEnd(*path) && std::find(paths.begin(), paths.end(), *path) == paths.end())
            paths.push_back(*path);
    }
    return paths;
}

void RememberRecentLayout(ProgramConf& conf, const std::string& path)
{
    if (path.empty() || HasLineEnd(path))
        return;
    std::vector<std::string> paths = RecentLayouts(conf);
    // Removing before inserting moves a known path without costing another its place: c remembered
    // in a, b, c, d gives c, a, b, d, while a new e gives e, a, b, c. Paths match only when
    // spelled identically.
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    paths.insert(paths.begin(), path);
    if (paths.size() > kRecentLayoutCount)
        paths.resize(kRecentLayoutCount);
    SetRecentLayouts(conf, paths);
}

void ForgetRecentLayout(ProgramConf& conf, const std::string& path)
{
    std::vector<std::string> paths = RecentLayouts(conf);
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    SetRecentLayouts(conf, paths);
}
