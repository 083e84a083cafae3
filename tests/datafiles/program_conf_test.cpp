#include "datafiles/program_conf.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(ProgramConfTest, ChangesOnlyTheLinesOfTheSettingsItSets)
{
    // Comments, a setting of a later version and a line of no known form come
    // back as they were; CR LF lines are read too.
    const std::string text = "# mine\r\nzoom=2\r\nprint.reports=list,grid\r\nnot a setting\n"
                             "zoom=3\n=no name\ncr=1\r\r\n\n";
    ProgramConf conf = ProgramConf::FromText(text);
    EXPECT_EQ(conf.Get("zoom"), "2");
    EXPECT_EQ(conf.Get("print.reports"), "list,grid");
    EXPECT_EQ(conf.Get("missing"), std::nullopt);
    EXPECT_EQ(conf.Get(""), std::nullopt);
    EXPECT_EQ(conf.Get("cr"), "1") << "carriage returns before a line end (found by the fuzzer) are not kept";

    EXPECT_TRUE(conf.Set("zoom", "a=b, c"));
    EXPECT_TRUE(conf.Set("new", ""));
    EXPECT_FALSE(conf.Set("bad", "two\nlines"));
    EXPECT_FALSE(conf.Set("a=b", "x"));
    EXPECT_EQ(conf.Text(), "# mine\nzoom=a=b, c\nprint.reports=list,grid\nnot a setting\n=no name\ncr=1\n\nnew=\n");
    EXPECT_EQ(ProgramConf::FromText(conf.Text()).Text(), conf.Text());

    conf.Remove("print.reports");
    EXPECT_EQ(conf.Get("print.reports"), std::nullopt);
    EXPECT_EQ(conf.Get("zoom"), "a=b, c");
}

TEST(ProgramConfTest, RecentLayoutsKeepTheFourNewestOnceEach)
{
    struct Row {
        const char* name;
        std::vector<std::string> remembered; // in order; a leading '-' forgets
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"NewestFirst", {"/a.lyt", "/b.lyt"}, {"/b.lyt", "/a.lyt"}},
        {"AgainMovesToTheFront", {"/a.lyt", "/b.lyt", "/c.lyt", "/a.lyt"}, {"/a.lyt", "/c.lyt", "/b.lyt"}},
        {"OldestBeyondFourGoes", {"/1", "/2", "/3", "/4", "/5"}, {"/5", "/4", "/3", "/2"}},
        {"ForgetClosesTheGap", {"/1", "/2", "/3", "-/2"}, {"/3", "/1"}},
        {"ForgetAll", {"/1", "-/1"}, {}},
        {"LineEndNotKept", {"/a.lyt", "/x\n.lyt"}, {"/a.lyt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramConf conf = ProgramConf::FromText("keep=me\n");
        for (const std::string& path : row.remembered) {
            if (path.front() == '-')
                ForgetRecentLayout(conf, path.substr(1));
            else
                RememberRecentLayout(conf, path);
        }
        EXPECT_EQ(RecentLayouts(conf), row.expected);
        EXPECT_EQ(RecentLayouts(ProgramConf::FromText(conf.Text())), row.expected);
        EXPECT_EQ(conf.Get("keep"), "me");
        EXPECT_EQ(conf.Get("recent.5"), std::nullopt);
    }
    // A hand-edited file with a gap and a repeat still lists each layout once;
    // a carriage return inside a line (found by the fuzzer) is no layout, and
    // the next one remembered does not lose the others.
    ProgramConf edited = ProgramConf::FromText("recent.2=/b\nrecent.3=/b\nrecent.4=/d\nrecent.1=/x\r\x8a\r\n");
    EXPECT_EQ(RecentLayouts(edited), (std::vector<std::string>{"/b", "/d"}));
    RememberRecentLayout(edited, "/n");
    EXPECT_EQ(RecentLayouts(edited), (std::vector<std::string>{"/n", "/b", "/d"}));
}

TEST(ProgramConfTest, ReadsAndWritesTheFile)
{
    TempDir dir;
    const std::string path = dir.File(kProgramConfFileName);
    EXPECT_EQ(ReadProgramConf(path).Text(), "") << "no file yet is an empty conf";

    ProgramConf conf;
    RememberRecentLayout(conf, "/data/A.LYT");
    WriteProgramConf(conf, path);
    EXPECT_EQ(RecentLayouts(ReadProgramConf(path)), std::vector<std::string>{"/data/A.LYT"});
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    // What cannot be read or written is an error naming the file.
    fs::create_directory(dir.File("folder"));
    try {
        ReadProgramConf(dir.File("folder"));
        ADD_FAILURE() << "a directory read as velmora.conf";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), ErrPathFileAccess);
        EXPECT_EQ(e.File(), dir.File("folder"));
    }
    try {
        WriteProgramConf(conf, dir.File("absent/velmora.conf"));
        ADD_FAILURE() << "written into a missing directory";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), ErrPathNotFound);
        EXPECT_EQ(e.File(), dir.File("absent/velmora.conf"));
    }
}

} // namespace
