#include "files/atomic_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"

namespace fs = std::filesystem;

namespace {

// The largest file the program reads whole. Its files are a few hundred
// kilobytes at most; anything near this is not one of them.
constexpr std::uintmax_t kMaxReadSize = 64u * 1024u * 1024u;

// Every failure names the file it was writing.
[[noreturn]] void Raise(int code, const std::string& path)
{
    VelmoraError error(code, path);
    error.SetFile(path);
    throw error;
}

[[noreturn]] void Fail(int err, const std::string& path)
{
    Raise(WriteErrorCode(err), path);
}

// The mode a new file gets from the user's umask (mkstemp makes it 0600).
mode_t DefaultFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace

int WriteErrorCode(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrDiskFull;
    default:
        return ErrPathFileAccess;
    }
}

void WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    PendingFile(path, bytes).Commit();
}

PendingFile::PendingFile(const std::string& path, std::string_view bytes) : path_(path)
{
    if (path.empty())
        throw VelmoraError(ErrBadFileName);
    fs::path target(path);
    std::error_code ec;
    // Saving through a link replaces the file it points to, not the link.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    fs::file_status dirStatus = fs::status(dir, ec);
    if (!fs::exists(dirStatus) || !fs::is_directory(dirStatus))
        Raise(ErrPathNotFound, path);
    fs::file_status targetStatus = fs::status(target, ec);
    if (fs::is_directory(targetStatus))
        Raise(ErrPathFileAccess, path);
    // The rename needs only the folder's permission; an existing file is
    // replaced only where the user could also have written it directly.
    if (fs::exists(targetStatus) && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        Fail(errno, path);

    std::string tempName = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(tempName.data());
    if (fd < 0)
        Fail(errno, path);

    auto abandon = [&](int err) {
        close(fd);
        unlink(tempName.c_str());
        Fail(err, path);
    };

    // Keep the old file's permissions; a new file gets the usual ones.
    struct stat old {};
    mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : DefaultFileMode();
    if (fchmod(fd, mode) != 0)
        abandon(errno);

    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0)
        abandon(errno);
    if (close(fd) != 0) {
        int err = errno;
        unlink(tempName.c_str());
        Fail(err, path);
    }
    target_ = target.string();
    dir_ = dir.string();
    temp_ = std::move(tempName);
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_)), dir_(std::move(other.dir_)),
      temp_(std::exchange(other.temp_, std::string()))
{
}

PendingFile::~PendingFile()
{
    if (!temp_.empty())
        unlink(temp_.c_str());
}

void PendingFile::Commit()
{
    if (temp_.empty())
        return;
    if (rename(temp_.c_str(), target_.c_str()) != 0) {
        int err = errno;
        unlink(temp_.c_str());
        temp_.clear();
        Fail(err, path_);
    }
    temp_.clear();
    // Make the rename itself durable; a failure here loses nothing already written.
    int dfd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
}

std::string ReadWholeFile(const std::string& path)
{
    if (path.empty())
        throw VelmoraError(ErrBadFileName);
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st))
        Raise(ErrFileNotFound, path);
    if (fs::is_directory(st))
        Raise(ErrPathFileAccess, path);
    std::uintmax_t size = fs::is_regular_file(st) ? fs::file_size(path, ec) : 0;
    if (ec || size > kMaxReadSize)
        Raise(ec ? ErrPathFileAccess : ErrOutOfMemory, path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Raise(errno == EACCES ? ErrPermissionDenied : ErrPathFileAccess, path);
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxReadSize)
            Raise(ErrOutOfMemory, path);
    }
    if (in.bad())
        Raise(ErrDeviceIO, path);
    return text;
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    return fs::exists(st) && !fs::is_directory(st);
}

bool SameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    // Two names of one existing file: a link, "./", another letter case on a
    // volume that ignores it, a hard link.
    struct stat sa {};
    struct stat sb {};
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // A name that does not exist yet is another file, unless it is the same
    // name spelt another way.
    // Absolute first: "X" and "./X" are one name though neither exists yet.
    std::error_code ec;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
    if (ec)
        return false;
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && ca == cb;
}

void IgnoreFileSizeSignal()
{
    // Past a file-size limit, write() then fails with EFBIG, which the writers
    // report as a full disk, instead of the process being killed mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
}

int WriteErrorCodeOf(int err)
{
    return WriteErrorCode(err);
}

void MakeDirectories(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec)
        Fail(ec.value(), path);
    // A file of that name is no folder to write into.
    if (!fs::is_directory(path, ec))
        Raise(ErrPathFileAccess, path);
}
