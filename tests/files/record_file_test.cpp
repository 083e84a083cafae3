/*
 * Writes files of fixed-length profile records, reads them back by number and checks the error for
 * each number or file that does not fit. Records pass through ProfileRecord and back to bytes, so
 * the copy must equal the first file byte for byte.
 */
#include "files/record_file.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "test_support.h"

namespace {

ProfileRecord::Bytes Record(const std::string& manufacturer, const std::string& model)
{
    ProfileRecord r;
    r.Manufacturer = manufacturer;
    r.Model = model;
    r.ProfileType = " 1";
    // The length is given because the second byte is zero and would otherwise end the string.
    r.SpacingCode = std::string("\x02\x00", 2); // binary spacing bytes survive
    return r.ToBytes();
}

TEST(RecordFile, WritesAndReadsRecordsByNumber)
{
    TempDir dir;
    const std::vector<ProfileRecord::Bytes> records = {Record("First", "F1"), Record("Second", "S2"),
                                                       Record("Third", "T3")};
    const std::string path = dir.File("LIB.PRF");
    WriteRecordFile(path, records);
    // Three records of 500 bytes, with no header or separator between them.
    EXPECT_EQ(dir.Read("LIB.PRF").size(), 1500u);
    ASSERT_EQ(RecordCount(path), 3);
    // Record numbers start at 1, vector indexes at 0.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(ReadRecordBytes(path, n), records[static_cast<std::size_t>(n) - 1]) << n;

    // read → write → read
    std::vector<ProfileRecord::Bytes> again;
    for (int n = 1; n <= RecordCount(path); ++n)
        again.push_back(ProfileRecord::FromBytes(ReadRecordBytes(path, n)).ToBytes());
    WriteRecordFile(dir.File("COPY.PRF"), again);
    EXPECT_EQ(dir.Read("COPY.PRF"), dir.Read("LIB.PRF"));
    // Fields have a fixed width, so the padding is trimmed before comparing.
    EXPECT_EQ(ProfileRecord::FromBytes(ReadRecordBytes(dir.File("COPY.PRF"), 2)).Manufacturer.Trimmed(), "Second");
}

TEST(RecordFile, Errors)
{
    TempDir dir;
    const std::string good = dir.Write("GOOD.PRF", std::string(1000, ' '));
    // One full record of 500 bytes and a single byte of a second.
    const std::string odd = dir.Write("ODD.PRF", std::string(501, ' '));
    const std::string empty = dir.Write("EMPTY.PRF", "");
    EXPECT_EQ(ErrorOf([&] { RecordCount(dir.File("NONE.PRF")); }), ErrFileNotFound);
    EXPECT_EQ(ErrorOf([&] { ReadRecordBytes(dir.File("NONE.PRF"), 1); }), ErrFileNotFound);
    // A byte after the last whole record: the record before it stays readable,
    // the one cut short is too short, and nothing lies beyond.
    EXPECT_EQ(RecordCount(odd), 1);
    // ErrorOf gives 0 when the call raises no error.
    EXPECT_EQ(ErrorOf([&] { ReadRecordBytes(odd, 1); }), 0);
    EXPECT_EQ(ErrorOf([&] { ReadRecordBytes(odd, 2); }), ErrBadRecordLength);
    EXPECT_EQ(ErrorOf([&] { ReadRecordBytes(odd, 3); }), ErrBadRecordNumber);
    // The 1000 bytes hold records 1 and 2, so 0, 3 and -1 all fall outside.
    EXPECT_EQ(ErrorOf([&] { ReadRecordBytes(good, 0); }), ErrBadRecordNumber);
    EXPECT_EQ(ErrorOf([&] { ReadRecordBytes(good, 3); }), ErrBadRecordNumber);
    EXPECT_EQ(ErrorOf([&] { ReadRecordBytes(good, -1); }), ErrBadRecordNumber);
    // An empty file is a valid file of no records; only reading from it fails.
    EXPECT_EQ(RecordCount(empty), 0);
    EXPECT_EQ(ErrorOf([&] { ReadRecordBytes(empty, 1); }), ErrBadRecordNumber);
    EXPECT_EQ(ErrorOf([&] { ReadRecordBytes(good, 2); }), 0);
}

} // namespace
