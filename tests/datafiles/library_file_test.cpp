/*
 * Checks that profile records survive being written to a library file and read back by record
 * number, counted from 1. Records come from one small builder and go to a temporary directory, so
 * each test starts from files it made itself. Damaged files are made by writing raw bytes, or by
 * adding a tail to a good file. The last test touches no file and checks only the naming and unit
 * rules.
 */
#include "datafiles/library_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "test_support.h"

namespace {

ProfileRecord Record(const char* manufacturer, const char* type, const char* points)
{
    ProfileRecord r;
    r.Manufacturer = manufacturer;
    r.Model = "M1";
    r.ProfileType = type;
    r.PointCount = points;
    r.SpacingCode = std::string("\x01\x2c", 2); // binary spacing bytes survive
    r.RadialValues = " 120  118  110   96";
    return r;
}

TEST(LibraryFile, WriteReadRoundTrip)
{
    TempDir dir;
    std::vector<ProfileRecord> records = {Record("ONE", " 1", " 10"), Record("TWO", " 2", " 20"),
                                          Record("THREE", " 4", " 30")};
    std::string path = dir.File("TEST.PRF");
    WriteLibraryFile(path, records);

    EXPECT_EQ(LibraryRecordCount(path), 3);
    EXPECT_EQ(dir.Read("TEST.PRF").size(), 3 * ProfileRecord::kSize);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(ReadLibraryRecord(path, i), records[i - 1]) << "record " << i;

    // Written again from what was read, the file is the same byte for byte.
    std::vector<ProfileRecord> back;
    for (int i = 1; i <= 3; ++i)
        back.push_back(ReadLibraryRecord(path, i));
    WriteLibraryFile(dir.File("AGAIN.PRF"), back);
    EXPECT_EQ(dir.Read("AGAIN.PRF"), dir.Read("TEST.PRF"));
}

TEST(LibraryFile, ReadErrors)
{
    TempDir dir;
    std::string good = dir.File("GOOD.PRF");
    WriteLibraryFile(good, {Record("ONE", " 1", " 10"), Record("TWO", " 1", " 10")});
    // 750 bytes must end inside record 2: the row that asks for it expects a length error, while a
    // number past a file of whole records gives ErrBadRecordNumber.
    std::string ragged = dir.Write("RAGGED.PRF", std::string(750, ' '));

    struct Row {
        const char* name;
        std::string path;
        int recordNo;
        int code;
    };
    const Row rows[] = {
        {"Missing", dir.File("NONE.PRF"), 1, ErrFileNotFound},
        {"RecordCutShortByTheEnd", ragged, 2, ErrBadRecordLength},
        {"RecordZero", good, 0, ErrBadRecordNumber},
        {"BeyondEnd", good, 3, ErrBadRecordNumber},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            ReadLibraryRecord(r.path, r.recordNo);
            // Reached only when the read returns; without it, a read that wrongly succeeds would
            // pass the test.
            ADD_FAILURE() << "no error";
        } catch (const VelmoraError& e) {
            EXPECT_EQ(e.Code(), r.code);
        }
    }
}

TEST(LibraryFile, BytesAfterTheLastRecordLeaveTheRecordsReadable)
{
    const std::vector<ProfileRecord> records = {Record("ONE", " 1", " 10"), Record("TWO", " 2", " 20")};
    struct Row {
        const char* name;
        std::string tail;
    };
    for (const Row& r : {Row{"EndOfFileCharacter", "\x1a"}, Row{"PartOfARecord", std::string(250, 'x')}}) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        WriteLibraryFile(dir.File("WHOLE.PRF"), records);
        const std::string path = dir.Write("LIB.PRF", dir.Read("WHOLE.PRF") + r.tail);
        EXPECT_EQ(LibraryRecordCount(path), 2);
        for (int i = 1; i <= 2; ++i)
            EXPECT_EQ(ReadLibraryRecord(path, i), records[i - 1]) << "record " << i;
        try {
            // Record 3 starts in the tail, so the error is about length. In ReadErrors the file
            // ends exactly after record 2, and the same request is a bad record number.
            ReadLibraryRecord(path, 3);
            ADD_FAILURE() << "the bytes after the records were read as one";
        } catch (const VelmoraError& e) {
            EXPECT_EQ(e.Code(), ErrBadRecordLength);
        }
    }
}

TEST(LibraryFile, NamesAndUnits)
{
    // Case and trailing blanks do not matter, but the dot does: RBPRF below is refused.
    for (const char* name : {"RB.PRF", "rb.prf", "Lib.Prf", "RB.PRF   "})
        EXPECT_TRUE(IsLibraryFileName(name)) << name;
    for (const char* name : {"RB.PRFX", "PRF", "RB.DT1", "", "RBPRF"})
        EXPECT_FALSE(IsLibraryFileName(name)) << name;

    for (const char* type : {" 1", " 4"})
        EXPECT_TRUE(IsEnglishProfile(Record("X", type, " 10"))) << type;
    // The type is compared as two characters with its leading blank, so "1" and "4 " are not
    // English although they hold the same digits as " 1" and " 4".
    for (const char* type : {" 2", " 5", "1", "4 ", ""})
        EXPECT_FALSE(IsEnglishProfile(Record("X", type, " 10"))) << '"' << type << '"';
}

} // namespace
