/*
 * Checks help text parsing, writing and keyword search on the shared kSmallHelp fixture and on
 * short texts built in place. ParseHelpFile turns text into a HelpFile, which is then searched by
 * context number or partial keyword, or written out and read back for comparison. Refusals arrive
 * as VelmoraError and are told apart by code, so bad content, a missing file and an oversized one
 * stay distinct.
 */
#include "datafiles/help_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "test_support.h"
#include "tests/help_fixture.h"

namespace {

std::vector<std::string> Keywords(const std::vector<KeywordEntry>& entries)
{
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.keyword);
    return result;
}

TEST(HelpFileTest, ParsesTopicsKeywordsAndText)
{
    const HelpFile file = ParseHelpFile(kSmallHelp);
    EXPECT_EQ(file.contents, 2);
    ASSERT_EQ(file.topics.size(), 3u);
    const HelpTopic* grid = file.Find(1202);
    // An unknown context gives a null pointer, so the test must stop here before grid is
    // dereferenced.
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->title, "Grid Size");
    EXPECT_EQ(grid->keywords, (std::vector<std::string>{"grid", "grid size", "snapping"}));
    // A line starting with a dot, such as .5, can still be body text. The inner blank line is
    // kept, and no line end follows the last line.
    EXPECT_EQ(grid->text, "Width and height.\n.5 is half a unit.\n\n- a list item");
    EXPECT_EQ(file.Find(999), nullptr);
}

TEST(HelpFileTest, WriteThenReadGivesTheSameFile)
{
    TempDir dir;
    const HelpFile first = ParseHelpFile(kSmallHelp);
    WriteHelpFile(dir.File("VELMORA.HLP"), first);
    const HelpFile second = ReadHelpFile(dir.File("VELMORA.HLP"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(HelpFileText(second), HelpFileText(first));
}

TEST(HelpFileTest, FaultsAreReportedWithTheirLine)
{
    const struct {
        const char* name;
        std::string text;
        std::string line;
    } rows[] = {
        {"Empty", "", "line 1:"},
        {"NoSignature", "HELP\n.topic 2\n.title A\n", "line 1:"},
        {"TextBeforeTopic", "VELMORA HELP 1\nsome text\n", "line 2:"},
        {"ContextNotNumber", "VELMORA HELP 1\n.topic two\n", "line 2:"},
        {"ContextZero", "VELMORA HELP 1\n.topic 0\n", "line 2:"},
        {"ContextTwice", "VELMORA HELP 1\n.topic 2\n.title A\n.topic 2\n.title B\n", "line 4:"},
        {"UnknownDirective", "VELMORA HELP 1\n.topic 2\n.title A\ntext\n.title again\n", "line 5:"},
        {"NoTitle", "VELMORA HELP 1\n.topic 2\ntext\n", "line 3:"},
        {"NoTopics", "VELMORA HELP 1\n# nothing\n", "line 2:"},
        {"ContentsNotInFile", "VELMORA HELP 1\n.contents 9\n.topic 2\n.title A\n", "line 2:"},
    };
    for (const auto& row : rows) {
        try {
            ParseHelpFile(row.text);
            ADD_FAILURE() << row.name << ": no error";
        } catch (const VelmoraError& e) {
            EXPECT_EQ(e.Code(), ErrTypeMismatch) << row.name;
            EXPECT_EQ(e.Detail().rfind(row.line, 0), 0u) << row.name << ": " << e.Detail();
        }
    }
}

TEST(HelpFileTest, MissingAndOversizedFilesAreRefused)
{
    TempDir dir;
    try {
        ReadHelpFile(dir.File("VELMORA.HLP"));
        ADD_FAILURE() << "no error";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), ErrFileNotFound);
    }
    // The signature line puts the file 15 bytes over the limit. ErrOutOfMemory is expected, not
    // the ErrTypeMismatch of a text without topics, so size is judged before content.
    dir.Write("BIG.HLP", std::string("VELMORA HELP 1\n") + std::string(kMaxHelpFileBytes, '#'));
    try {
        ReadHelpFile(dir.File("BIG.HLP"));
        ADD_FAILURE() << "no error";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), ErrOutOfMemory);
    }
}

TEST(HelpFileTest, KeywordSearchStartsFromAPartialKey)
{
    const HelpFile file = ParseHelpFile(kSmallHelp);
    // Matching is by prefix and ignores case, so GRID S leaves out Grid. Sorting ignores case too,
    // which puts SC before sched. coeff.
    const struct {
        const char* partial;
        std::vector<std::string> expected;
    } rows[] = {
        {"gr", {"Grid", "grid size"}},
        {"GRID S", {"grid size"}},
        {"s", {"SC", "sched. coeff.", "snapping"}},
        {"zz", {}},
        {"", {"contents", "Grid", "grid size", "SC", "sched. coeff.", "snapping"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Keywords(FindKeywords(file, row.partial)), row.expected) << "\"" << row.partial << "\"";
    // "Grid" of the contents and "grid" of Grid Size are one keyword leading to both topics.
    const auto grid = FindKeywords(file, "grid");
    ASSERT_FALSE(grid.empty());
    EXPECT_EQ(grid.front().contexts, (std::vector<int>{2, 1202}));
}

} // namespace
