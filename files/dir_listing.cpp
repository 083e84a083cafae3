/*
 * Lists and finds directory entries by name without regard to the case of A to Z, and joins and
 * splits paths. ListFiles and ListDirectories share List, which filters the entries and then sorts
 * them. FindFile and FindEntry refuse a name that is not plain, try the exact spelling next, and
 * scan the directory only when that misses. Nothing is kept between calls, and a directory that
 * cannot be opened gives an empty list or no match instead of an exception.
 */
#include "files/dir_listing.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Folds A to Z alone and ignores the locale, so the bytes of accented or multi-byte characters
// compare as they stand.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        char x = Lower(a[i]), y = Lower(b[i]);
        // The bytes are compared unsigned, so those above 127 sort after the ASCII characters
        // whether or not char is signed.
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // names differing only in case keep a fixed order
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// One part (name or extension) of a DOS pattern: "*" any run, "?" one
// character, or none once the part's characters have run out.
bool MatchPart(std::string_view s, std::string_view p)
{
    std::size_t si = 0, pi = 0;
    // starP is the last "*" met and starS the place in s where the run it covers ends. Going back
    // to the last star is enough, because an earlier one took the shortest run that worked.
    std::size_t starP = std::string_view::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && (p[pi] == '?' || Lower(p[pi]) == Lower(s[si]))) {
            ++pi;
            ++si;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the star takes one more character and the rest of the pattern starts
            // again. With "aab" against "*ab" the first try fails at the second "a"; starS becomes
            // 1 and "ab" then matches.
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // What is left of the pattern may match nothing, so "DT?" accepts "DT" but "DT1" does not.
    while (pi < p.size() && (p[pi] == '*' || p[pi] == '?'))
        ++pi;
    return pi == p.size();
}

// The last point decides: "A.B.C" gives "A.B" and "C". The results are views into s and live no
// longer than its characters.
void SplitAtLastDot(std::string_view s, std::string_view& name, std::string_view& ext, bool& hasDot)
{
    std::size_t dot = s.rfind('.');
    hasDot = dot != std::string_view::npos;
    name = hasDot ? s.substr(0, dot) : s;
    ext = hasDot ? s.substr(dot + 1) : std::string_view();
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::vector<std::string> List(const std::string& dir, bool directories, std::string_view pattern)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    // increment(ec) ends the loop on an error where ++ would throw; the names gathered so far are
    // still returned.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // Links are followed, so a link to a folder counts as a folder, and a link whose target is
        // gone appears in neither kind of list.
        bool isDir = it->is_directory(sec);
        bool wanted = directories ? isDir : (!isDir && it->is_regular_file(sec));
        if (!wanted)
            continue;
        std::string name = it->path().filename().string();
        if (!directories && !MatchesPattern(name, pattern))
            continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

} // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // A pattern without a point is matched against the whole name ("*" is every file).
    if (pattern.find('.') == std::string_view::npos)
        return MatchPart(name, pattern);
    // A name without a point has an empty extension here, so "*.*" and "*." both match "README",
    // while "*.DT?" does not.
    std::string_view pn, pe, nn, ne;
    bool pDot = false, nDot = false;
    SplitAtLastDot(pattern, pn, pe, pDot);
    SplitAtLastDot(name, nn, ne, nDot);
    return MatchPart(nn, pn) && MatchPart(ne, pe);
}

std::vector<std::string> ListFiles(const std::string& dir, std::string_view pattern)
{
    return List(dir, false, pattern);
}

std::vector<std::string> ListDirectories(const std::string& dir)
{
    return List(dir, true, {});
}

bool IsPlainFileName(std::string_view name)
{
    // Two points in a row are refused anywhere, so "A..B" is not plain, though ".prf" is. The
    // length 5 given below keeps the zero byte in the set of refused characters.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos)
        return false;
    // A quote would end the quoted name in a layout or settings file, which
    // then names another file when it is read back.
    return name.find_first_of(std::string_view("/\\:\"\0", 5)) == std::string_view::npos;
}

std::optional<std::string> FindFile(const std::string& dir, std::string_view name)
{
    if (!IsPlainFileName(name))
        return std::nullopt;
    std::error_code ec;
    std::string exact = JoinPath(dir, name);
    // The exact spelling wins even when other files differ from it only in case.
    if (fs::is_regular_file(exact, ec))
        return exact;
    fs::directory_iterator it(dir.empty() ? std::string(".") : dir, ec), end;
    std::vector<std::string> matches;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        std::string candidate = it->path().filename().string();
        if (EqualIgnoringCase(candidate, name) && it->is_regular_file(sec))
            matches.push_back(candidate);
    }
    if (matches.empty())
        return std::nullopt;
    // Directory order is unspecified, so sorting makes the choice repeatable. The matches differ
    // only in case, which leaves the byte order to decide: "DATA.PRF" comes before "data.prf".
    std::sort(matches.begin(), matches.end(), LessIgnoringCase);
    return JoinPath(dir, matches.front());
}

std::optional<std::string> FindEntry(const std::string& dir, std::string_view name)
{
    if (!IsPlainFileName(name))
        return std::nullopt;
    std::error_code ec;
    const std::string exact = JoinPath(dir, name);
    // The link itself is examined, not its target, so a link that leads nowhere still counts as an
    // entry.
    if (fs::exists(fs::symlink_status(exact, ec)))
        return exact;
    fs::directory_iterator it(dir.empty() ? std::string(".") : dir, ec), end;
    // The first match in directory order is returned; unlike FindFile, this does not sort several
    // candidates.
    for (; !ec && it != end; it.increment(ec))
        if (EqualIgnoringCase(it->path().filename().string(), name))
            return it->path().string();
    return std::nullopt;
}

std::string JoinPath(std::string_view dir, std::string_view name)
{
    while (!name.empty() && IsSeparator(name.front()))
        name.remove_prefix(1);
    if (dir.empty())
        return std::string(name);
    std::string d(dir);
    // One character is kept so that the root survives: "/" and "A.PRF" give "/A.PRF", while
    // "data//" and "/A.PRF" give "data/A.PRF".
    while (d.size() > 1 && IsSeparator(d.back()))
        d.pop_back();
    if (IsSeparator(d.back()))
        return d + std::string(name);
    return d + "/" + std::string(name);
}

// Both separators count: paths stored by the old program use backslashes.
std::string DirectoryOf(std::string_view path)
{
    std::size_t sep = path.find_last_of("/\\");
    if (sep == std::string_view::npos)
        return std::string();
    // A separator in first place is the root and is kept, since an empty result means that the
    // path has no directory part.
    if (sep == 0)
        return std::string(path.substr(0, 1));
    return std::string(path.substr(0, sep));
}

std::string FileTitleOf(std::string_view path)
{
    std::size_t sep = path.find_last_of("/\\");
    return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}
