/*
 * Exercises the atomic file writer on real files in a temporary folder, checking the error code of
 * each refusal as well as what is left on disk. A write must either replace the whole target or
 * leave it untouched, so the tests read the target back and then count the folder's entries, where
 * a stray temporary file would show up as one too many. Permissions are set up before the switch
 * to an ordinary user, since root is not held back by mode bits.
 */
#include "files/atomic_file.h"

#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(WriteFileAtomic, CreatesAndReplacesLeavingNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.File("LAYOUT.LYT");
    // The explicit length keeps the embedded NUL from ending the string: 9 written characters plus
    // the literal's own terminator make 10.
    WriteFileAtomic(path, std::string("first\r\n\0\xff", 10));
    EXPECT_EQ(ReadWholeFile(path), std::string("first\r\n\0\xff", 10));
    chmod(path.c_str(), 0640);
    WriteFileAtomic(path, "second");
    EXPECT_EQ(dir.Read("LAYOUT.LYT"), "second");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's permissions are kept";
    WriteFileAtomic(path, "");
    EXPECT_EQ(ReadWholeFile(path), "");
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(dir.Path()));
    EXPECT_FALSE(FileExists(dir.File("none")));
}

TEST(WriteFileAtomic, FailuresKeepTheOldFileAndRemoveTheTemporary)
{
    TempDir dir;
    const std::string old = dir.Write("OLD.LYT", "old contents");
    fs::create_directory(dir.File("ASDIR.LYT"));
    dir.Write("plain", "x");
    fs::create_directory(dir.File("locked"));
    const std::string lockedFile = dir.Write("locked/KEEP.INI", "kept");
    // Without write permission on the folder no entry can be created or renamed in it, so KEEP.INI
    // has to be written before this.
    chmod(dir.File("locked").c_str(), 0555);

    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(dir.File("missing/A.LYT"), "x"); }), ErrPathNotFound);
    // A regular file used as a folder gives the same error as a missing folder.
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(dir.File("plain/A.LYT"), "x"); }), ErrPathNotFound);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(dir.File("ASDIR.LYT"), "x"); }), ErrPathFileAccess);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic("", "x"); }), ErrBadFileName);
    {
        AsOrdinaryUser user;
        EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(lockedFile, "new"); }), ErrPermissionDenied);
    }
    EXPECT_EQ(dir.Read("locked/KEEP.INI"), "kept");
    EXPECT_EQ(EntriesIn(dir.File("locked")), 1u);
    EXPECT_TRUE(fs::is_directory(dir.File("ASDIR.LYT")));
    EXPECT_EQ(ReadWholeFile(old), "old contents");
    // The four are OLD.LYT, ASDIR.LYT, plain and locked; KEEP.INI inside locked is not counted.
    EXPECT_EQ(EntriesIn(dir.Path()), 4u) << "no temporary file left behind";
}

// A file the user may not write is not replaced though its folder lets the
// rename through; through a link the file it points to decides.
TEST(WriteFileAtomic, RefusesAFileTheUserMayNotWrite)
{
    TempDir dir;
    chmod(dir.Path().c_str(), 0777);
    const std::string locked = dir.Write("KEEP.LYT", "kept");
    chmod(locked.c_str(), 0444);
    std::filesystem::create_symlink(locked, dir.File("LINK.LYT"));
    {
        AsOrdinaryUser user;
        EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(locked, "new"); }), ErrPermissionDenied);
        EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(dir.File("LINK.LYT"), "new"); }), ErrPermissionDenied);
        // Never committed: the refusal already comes from the constructor.
        EXPECT_EQ(ErrorOf([&] { PendingFile(locked, "new"); }), ErrPermissionDenied);
    }
    EXPECT_EQ(dir.Read("KEEP.LYT"), "kept");
    EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "no temporary file left behind";
}

// Files written in two steps are in place only once committed; one never
// committed leaves the old file and no temporary file.
TEST(PendingFile, GoesIntoPlaceOnlyWhenCommitted)
{
    TempDir dir;
    dir.Write("A.PDF", "old a");
    {
        PendingFile a(dir.File("A.PDF"), "new a");
        PendingFile b(dir.File("B.PDF"), "new b");
        EXPECT_EQ(dir.Read("A.PDF"), "old a");
        EXPECT_FALSE(FileExists(dir.File("B.PDF")));
        // Only b is committed, so a is dropped at the closing brace and A.PDF keeps its old
        // contents.
        b.Commit();
        EXPECT_EQ(dir.Read("B.PDF"), "new b");
    }
    EXPECT_EQ(dir.Read("A.PDF"), "old a");
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

TEST(ReadWholeFile, ReportsMissingFilesAndDirectories)
{
    TempDir dir;
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(dir.File("none.txt")); }), ErrFileNotFound);
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(dir.Path()); }), ErrPathFileAccess);
    const std::string locked = dir.Write("secret.txt", "x");
    chmod(locked.c_str(), 0);
    // Declared after dir, so it is destroyed first and the folder is cleaned up under the original
    // user.
    AsOrdinaryUser user;
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(locked); }), ErrPermissionDenied);
}

} // namespace
