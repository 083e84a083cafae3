#pragma once

#include <string>
#include <string_view>

// Writes `bytes` to `path` through a temporary file beside it that is flushed
// and then renamed into place, so that a failed write leaves the old file
// intact. An existing file the user may not write is refused as a direct
// write would refuse it (70), though its folder would let the rename replace
// it. Raises VelmoraError naming the file (75 path/file access, 61 disk full,
// 70 permission denied, 76 path not found) on failure; the temporary file is
// removed on every failure.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// The same write in two steps, for files that go into place together: the
// constructor writes the temporary file beside `path` (raising as
// WriteFileAtomic does), Commit renames it into place. A file never committed
// is removed when the value goes, leaving the old file as it was.
class PendingFile {
  public:
    PendingFile(const std::string& path, std::string_view bytes);
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Puts the file in place; raises VelmoraError naming it.
    void Commit();
    // The name it was asked for.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::string target_; // the file a link points to, else path_
    std::string dir_;
    std::string temp_; // empty once committed or moved from
};

// Reads a whole file (53 not found, 70 permission denied, 75 cannot be read
// or a directory, 7 larger than any file of the program).
std::string ReadWholeFile(const std::string& path);

bool FileExists(const std::string& path);

// The error code of a failed write with this errno (61 for a full disk or a
// file-size limit, 70 permission denied …).
int WriteErrorCode(int err);

// Whether two names stand for one file (same device and inode, or the same
// canonical path for a name that does not exist yet), however they are spelt.
bool SameFile(const std::string& a, const std::string& b);

// Both programs call this first: a write beyond the file-size limit then fails
// as a full disk (and is reported, naming the file) instead of killing the program.
void IgnoreFileSizeSignal();

// The error a failed write, copy or new folder is reported as, from the
// system's error number (ENOENT 76 path not found, EACCES 70 permission
// denied, ENOSPC 61 disk full …).
int WriteErrorCodeOf(int err);

// Makes the folder `path` and every missing folder above it. Raises
// VelmoraError naming `path` with the system's reason on failure.
void MakeDirectories(const std::string& path);
