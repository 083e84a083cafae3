/*
 * Checks that comma-separated items and raw lines are read from text or a file, that failures
 * surface as VelmoraError codes, and that written text reads back unchanged. Most reader cases are
 * table rows: a string of operation letters drives ReadAll over one TextReader, whose position
 * carries over from letter to letter, so the order of the letters is part of the case. ErrorOf
 * runs the same letters but keeps only the error code. The writer tests build text by chained
 * calls, compare it exactly, then pass it through a file, a reader and a second writer.
 */
#include "files/text_file.h"

#include <filesystem>
#include <limits>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/numtext.h"
#include "test_support.h"

namespace {

// Reads `text` with one operation per letter of `ops` (N number, S string,
// F single, L line) and returns what each gave, numbers as file text.
std::vector<std::string> ReadAll(TextReader& in, const std::string& ops)
{
    std::vector<std::string> out;
    // The last branch takes every letter other than N, F and S as L, so a mistyped letter reads a
    // line.
    for (char op : ops) {
        if (op == 'N')
            out.push_back(NumberToFileText(in.ReadNumber()));
        else if (op == 'F')
            out.push_back(NumberToFileText(in.ReadSingle()));
        else if (op == 'S')
            out.push_back(in.ReadString());
        else
            out.push_back(in.ReadLine());
    }
    return out;
}

// Gives the code of the first error the operations raise, or 0 when all succeed. Items read before
// the error are lost with the exception, so the code does not tell which operation failed.
int ErrorOf(const std::string& text, const std::string& ops)
{
    TextReader in = TextReader::FromText(text);
    try {
        ReadAll(in, ops);
    } catch (const VelmoraError& e) {
        return e.Code();
    }
    return 0;
}

// One case: running ops over text must give items, one per letter. Numbers are listed as
// NumberToFileText writes them, so 2.5e-1 is expected as .25.
struct ReadRow {
    const char* name;
    std::string text;
    std::string ops;
    std::vector<std::string> items;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const ReadRow& row, std::ostream* os)
{
    *os << row.name;
}

class TextReaderTest : public testing::TestWithParam<ReadRow> {};

TEST_P(TextReaderTest, ReadsItemsAndLines)
{
    TextReader in = TextReader::FromText(GetParam().text);
    EXPECT_EQ(ReadAll(in, GetParam().ops), GetParam().items);
    // Catches rows whose letters leave text unread. A line end after the last item must be used up
    // with it: "1 2  3\n" read by NNN leaves nothing.
    EXPECT_TRUE(in.AtEnd());
}

// In NumbersThenLines the third number uses up its line end, so the first L gives " 0" with its
// blank and not an empty line. In EmptyItemIsZero the second comma ends an item with nothing in
// it, which reads as 0. A hex escape takes in all hex digits after it, so a letter a to f directly
// behind \xe9 would change the byte. Row names become test names: keep them unique, with letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextReaderTest,
    testing::Values(ReadRow{"NumbersThenLines", "40,30,2\r\n 0\r\nNAME\r\n", "NNNLL", {"40", "30", "2", " 0", "NAME"}},
                    ReadRow{"BlanksSeparateNumbers", "1 2  3\n", "NNN", {"1", "2", "3"}},
                    ReadRow{"BlankBeforeComma", "1 , 2\n", "NN", {"1", "2"}},
                    ReadRow{"EmptyLinesBeforeNumber", "\r\n\r\n  7\r\n", "N", {"7"}},
                    ReadRow{"EmptyItemIsZero", "1,,3", "NNN", {"1", "0", "3"}},
                    ReadRow{"NumberForms", "-.5,1E+08,\"12\",2.5e-1\r\n", "NNNN", {"-.5", "1E+08", "12", ".25"}},
                    ReadRow{"QuotedKeepsCommasAndBlanks", "\" A, B \" , \"C\"\r\n", "SS", {" A, B ", "C"}},
                    ReadRow{"AfterClosingQuoteToItemEnd", "\"AB\"xyz,5\n", "SN", {"AB", "5"}},
                    ReadRow{"QuotedRunsOverLineEnd", "\"A\r\nB\"\r\n", "S", {"A\r\nB"}},
                    ReadRow{"UnquotedTrimmed", "  D E  ,F\r\n", "SS", {"D E", "F"}},
                    ReadRow{"UnquotedKeepsQuoteInside", "it\"s\r\n", "S", {"it\"s"}},
                    ReadRow{"EmptyStringAtComma", ",X\r\n", "SS", {"", "X"}},
                    ReadRow{"EmptyStringAtLineEnd", "\r\nX", "SS", {"", "X"}},
                    ReadRow{"LineFeedOnly", "a\nb", "LL", {"a", "b"}}, ReadRow{"EmptyLine", "\r\n\r\n", "LL", {"", ""}},
                    ReadRow{"EightBitKept", "\xe9t\xe9,\"\xff\"\r\n\x80\r\n", "SSL", {"\xe9t\xe9", "\xff", "\x80"}},
                    ReadRow{"Singles", "1.5,-.25 3.4E38\r\n", "FFF", {"1.5", "-.25", NumberToFileText(3.4e38f)}},
                    ReadRow{"LineAfterString", "\"A\",\"B\"\r\nrest of line\r\n", "SSL", {"A", "B", "rest of line"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextReader, ErrorsPastEndAndOnText)
{
    struct Row {
        const char* text;
        const char* ops;
        int code;
    };
    // Some rows fail only at a later letter: "5\r\n" gives 5 to the first N and runs out at the
    // second, and trailing blanks or empty lines do not count as an item. 3E65 fits a double but
    // not a single, whose largest value is about 3.4E38, so F overflows.
    const Row rows[] = {
        {"", "N", ErrInputPastEnd},       {"5\r\n", "NN", ErrInputPastEnd}, {"5\r\n\r\n  ", "NN", ErrInputPastEnd},
        {"", "S", ErrInputPastEnd},       {"x", "SS", ErrInputPastEnd},     {"", "L", ErrInputPastEnd},
        {"a\r\n", "LL", ErrInputPastEnd}, {"abc", "N", ErrTypeMismatch},    {"12abc,1", "N", ErrTypeMismatch},
        {"1e", "N", ErrTypeMismatch},     {"-", "N", ErrTypeMismatch},      {"\"x\"", "N", ErrTypeMismatch},
        {"3E65", "F", ErrOverflow},       {"-1E39", "F", ErrOverflow},      {"x", "F", ErrTypeMismatch},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ErrorOf(r.text, r.ops), r.code) << r.text << " / " << r.ops;
}

TEST(TextReader, IntegersRoundHalfToEvenAndOverflow)
{
    // Rounding halves up would turn 2.5 into 3, so the expected 2 tells the two rules apart. 40000
    // is above 32767, the largest 16-bit value, and must raise an error instead of wrapping to a
    // negative number.
    TextReader in = TextReader::FromText("2.5,3.5,-7\r\n40000\r\n");
    EXPECT_EQ(in.ReadInt16(), 2);
    EXPECT_EQ(in.ReadInt16(), 4);
    EXPECT_EQ(in.ReadInt16(), -7);
    try {
        in.ReadInt16();
        FAIL() << "no error";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), ErrOverflow);
    }
}

TEST(TextReader, OpensFiles)
{
    TempDir dir;
    // An old editor's end-of-file character is not part of the text.
    TextReader in(dir.Write("old.txt", "1,2\r\n\x1a"));
    EXPECT_EQ(in.ReadNumber(), 1);
    EXPECT_EQ(in.ReadNumber(), 2);
    EXPECT_TRUE(in.AtEnd());

    // Nothing is read from r, so the constructor itself has to raise the error.
    auto codeOf = [](const std::string& path) {
        try {
            TextReader r(path);
        } catch (const VelmoraError& e) {
            return e.Code();
        }
        return 0;
    };
    EXPECT_EQ(codeOf(dir.File("missing.txt")), ErrFileNotFound);
    // A folder exists but is no readable file, so its code must differ from that of a missing one.
    std::filesystem::create_directory(dir.File("sub"));
    EXPECT_EQ(codeOf(dir.File("sub")), ErrPathFileAccess);
}

TEST(TextWriter, WritesItemsAndLinesThatReadBack)
{
    TextWriter w;
    // The writer puts in the commas itself, and EndLine adds CR LF. Flag writes -1 for true and 0
    // for false, which is why the flags are read back below as integers compared with 0.
    w.Number(1.5).Integer(-2).Flag(true).Flag(false).Quoted("A, B").EndLine();
    w.Line(" raw line");
    w.Number(0.25).Number(-0.125).Number(3e9).EndLine();
    w.Quoted("").Quoted("\xe9").EndLine();
    const std::string expected = "1.5,-2,-1,0,\"A, B\"\r\n raw line\r\n.25,-.125,3E+09\r\n\"\",\"\xe9\"\r\n";
    EXPECT_EQ(w.Text(), expected);

    TempDir dir;
    w.Commit(dir.File("out.txt"));
    EXPECT_EQ(dir.Read("out.txt"), expected);

    // read → write → read gives the same file.
    TextReader in(dir.File("out.txt"));
    TextWriter again;
    // Since C++17 the object of a member call is evaluated before the arguments, so these reads
    // run from left to right in file order. Two reads inside the arguments of one call would have
    // no such fixed order.
    again.Number(in.ReadNumber()).Integer(in.ReadInt16()).Flag(in.ReadInt16() != 0).Flag(in.ReadInt16() != 0);
    again.Quoted(in.ReadString()).EndLine();
    // ReadString has used up the line end after its item, so this gives the raw line with its
    // leading blank.
    again.Line(in.ReadLine());
    again.Number(in.ReadNumber()).Number(in.ReadNumber()).Number(in.ReadNumber()).EndLine();
    again.Quoted(in.ReadString()).Quoted(in.ReadString()).EndLine();
    EXPECT_TRUE(in.AtEnd());
    again.Commit(dir.File("again.txt"));
    EXPECT_EQ(dir.Read("again.txt"), expected);
}

TEST(TextWriter, RawLineEndsAnOpenLineOfItems)
{
    TextWriter w;
    w.Integer(1).Line("x");
    EXPECT_EQ(w.Text(), "1\r\nx\r\n");
}

TEST(TextWriter, RefusesNumbersThatCannotBeReadBack)
{
    TextWriter w;
    for (double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        try {
            w.Number(v);
            ADD_FAILURE() << "no error";
        } catch (const VelmoraError& e) {
            EXPECT_EQ(e.Code(), ErrOverflow);
        }
    }
    // Both values went to the same writer, so empty text shows that a refused number leaves no
    // digits and no comma behind.
    EXPECT_EQ(w.Text(), "");
}

} // namespace
