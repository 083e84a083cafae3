/*
 * Covers name matching, directory listings, case-blind lookup and path splitting, partly on plain
 * strings and partly on a temporary directory. Together the cases fix how DOS-style names behave
 * on a file system that tells upper from lower case.
 */
#include "files/dir_listing.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(MatchesPattern, DosPatternsIgnoringCase)
{
    struct Row {
        const char* name;
        const char* pattern;
        bool match;
    };
    const Row rows[] = {
        {"RAIN.DT1", "*.DT?", true},
        {"rain.dt1", "*.DT?", true},
        {"RAIN.DT", "*.DT?", true},
        {"RAIN.DTXY", "*.DT?", false},
        {"RAIN.PRF", "*.DT?", false},
        {"NOEXT", "*.DT?", false},
        {"a.b.DT2", "*.DT?", true},
        {"LIB.prf", "*.PRF", true},
        {"NOEXT", "*.*", true},
        {"x.lyt", "*.*", true},
        {"file", "*", true},
        {"VELMORA.INI", "velmora.ini", true},
        {"VELMORA.INI", "velmora.in", false},
        {"A", "A?", true},
        {"AB", "A?", true},
        {"ABC", "A?", false},
        {"B", "A?", false},
        {"AB.DT1", "?.DT1", false},
        {"AB.DT1", "A*B.DT1", true},
        {"AXXB.DT1", "A*B.DT1", true},
        {"AXXC.DT1", "A*B.DT1", false},
        {"RAIN.DT1", "R??N.DT1", true},
        {"RN.DT1", "R??N.DT1", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MatchesPattern(r.name, r.pattern), r.match) << r.name << " ~ " << r.pattern;
}

TEST(ListFiles, MatchingPlainFilesSortedIgnoringCase)
{
    TempDir dir;
    for (const char* name : {"b.DT1", "A.dt2", "c.prf", "C.DT3", "VELMORA.INI"})
        dir.Write(name, "x");
    fs::create_directory(dir.File("D.DT4"));
    fs::create_directory(dir.File("alpha"));
    fs::create_directory(dir.File("Beta"));
    // D.DT4 fits the pattern but is a directory, so it is left out. Plain byte order would put
    // C.DT3 before b.DT1.
    EXPECT_EQ(ListFiles(dir.Path(), "*.DT?"), (std::vector<std::string>{"A.dt2", "b.DT1", "C.DT3"}));
    EXPECT_EQ(ListFiles(dir.Path(), "*.PRF"), (std::vector<std::string>{"c.prf"}));
    EXPECT_EQ(ListDirectories(dir.Path()), (std::vector<std::string>{"alpha", "Beta", "D.DT4"}));
    // A missing directory gives an empty list, not an error.
    EXPECT_TRUE(ListFiles(dir.File("missing"), "*.*").empty());
    EXPECT_TRUE(ListDirectories(dir.File("missing")).empty());
}

TEST(FindFile, FindsAnyCaseAndRefusesPaths)
{
    TempDir dir;
    fs::create_directory(dir.File("data"));
    const std::string data = dir.File("data");
    dir.Write("data/PROFILE.PRF", "x");
    dir.Write("outside.prf", "x");
    fs::create_directory(dir.File("data/SUB.DT1"));

    // The result carries the spelling on disk, not the one asked for, so the path can be opened as
    // it is.
    EXPECT_EQ(FindFile(data, "profile.prf"), JoinPath(data, "PROFILE.PRF"));
    EXPECT_EQ(FindFile(data, "PROFILE.PRF"), JoinPath(data, "PROFILE.PRF"));
    EXPECT_EQ(FindFile(data, "missing.prf"), std::nullopt);
    EXPECT_EQ(FindFile(data, "sub.dt1"), std::nullopt) << "a directory is not a data file";
    // The file exists one level up, so an empty result shows that the path was refused, not that
    // the search failed.
    EXPECT_EQ(FindFile(data, "../outside.prf"), std::nullopt);
    EXPECT_EQ(FindFile(data, ".."), std::nullopt);
}

TEST(IsPlainFileName, RefusesPathsAndSpecialNames)
{
    // The names are std::string with a length where needed, so that the zero byte in the middle
    // reaches the check. Both kinds of slash, the drive colon and two dots in a row each make a
    // name unfit, even without a real path around them.
    const std::pair<std::string, bool> rows[] = {
        {"RAIN.DT1", true},
        {"a b.prf", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:RAIN.DT1", false},
        {"a..b", false},
        {std::string("a\0b", 3), false},
        // Found by the layout fuzzer: a name read unquoted from a layout,
        // written back quoted, read back as "0".
        {"0\"", false},
    };
    for (const auto& [name, plain] : rows)
        EXPECT_EQ(IsPlainFileName(name), plain) << name;
}

TEST(PathParts, JoinSplitAndTitle)
{
    // Exactly one slash joins the parts, however many they bring along. The root keeps its slash,
    // and an empty directory adds none, so the name stays relative.
    EXPECT_EQ(JoinPath("/data", "A.LYT"), "/data/A.LYT");
    EXPECT_EQ(JoinPath("/data/", "A.LYT"), "/data/A.LYT");
    EXPECT_EQ(JoinPath("/data//", "/A.LYT"), "/data/A.LYT");
    EXPECT_EQ(JoinPath("/", "A.LYT"), "/A.LYT");
    EXPECT_EQ(JoinPath("", "A.LYT"), "A.LYT");
    EXPECT_EQ(DirectoryOf("/data/A.LYT"), "/data");
    EXPECT_EQ(DirectoryOf("/A.LYT"), "/");
    EXPECT_EQ(DirectoryOf("A.LYT"), "");
    // A backslash separates as well, so paths written in DOS style split the same way.
    EXPECT_EQ(DirectoryOf("C:\\DATA\\A.LYT"), "C:\\DATA");
    EXPECT_EQ(FileTitleOf("/data/A.LYT"), "A.LYT");
    EXPECT_EQ(FileTitleOf("C:\\DATA\\A.LYT"), "A.LYT");
    EXPECT_EQ(FileTitleOf("A.LYT"), "A.LYT");
}

} // namespace
