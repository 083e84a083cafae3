#include "files/record_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/errors.h"
#include "files/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// The size of the file in bytes.
std::uintmax_t FileBytes(const std::string& path)
{
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (path.empty() || !fs::exists(st))
        throw VelmoraError(ErrFileNotFound, path);
    if (fs::is_directory(st))
        throw VelmoraError(ErrPathFileAccess, path);
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        throw VelmoraError(ErrPathFileAccess, path);
    return size;
}

} // namespace

int RecordCount(const std::string& path)
{
    // Old editors end a file in an end-of-file character, and a copy may have
    // been cut short: what follows the last whole record is not a record.
    std::uintmax_t count = FileBytes(path) / ProfileRecord::kSize;
    if (count > static_cast<std::uintmax_t>(std::numeric_limits<int>::max()))
        throw VelmoraError(ErrBadRecordLength, path);
    return static_cast<int>(count);
}

ProfileRecord::Bytes ReadRecordBytes(const std::string& path, int recordNo)
{
    const std::uintmax_t size = FileBytes(path);
    if (recordNo < 1)
        throw VelmoraError(ErrBadRecordNumber, path + " record " + std::to_string(recordNo));
    const std::uintmax_t start = static_cast<std::uintmax_t>(recordNo - 1) * ProfileRecord::kSize;
    if (start >= size)
        throw VelmoraError(ErrBadRecordNumber, path + " record " + std::to_string(recordNo));
    // The record begins in the file but its end lies beyond the file's end.
    if (size - start < ProfileRecord::kSize)
        throw VelmoraError(ErrBadRecordLength, path + " record " + std::to_string(recordNo));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw VelmoraError(errno == EACCES ? ErrPermissionDenied : ErrPathFileAccess, path);
    ProfileRecord::Bytes bytes;
    in.seekg(static_cast<std::streamoff>(start));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The file shrank since it was measured.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size()))
        throw VelmoraError(ErrInputPastEnd, path);
    return bytes;
}

void WriteRecordFile(const std::string& path, const std::vector<ProfileRecord::Bytes>& records)
{
    std::string bytes;
    bytes.reserve(records.size() * ProfileRecord::kSize);
    for (const auto& r : records)
        bytes.append(r.data(), r.size());
    WriteFileAtomic(path, bytes);
}
