#include "files/record_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/errors.h"
#include "files/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// The number of records, from the file size alone.
int CountRecords(const std::string& path)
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
    if (size % ProfileRecord::kSize != 0)
        throw VelmoraError(ErrBadRecordLength, path);
    std::uintmax_t count = size / ProfileRecord::kSize;
    if (count > static_cast<std::uintmax_t>(std::numeric_limits<int>::max()))
        throw VelmoraError(ErrBadRecordLength, path);
    return static_cast<int>(count);
}

} // namespace

int RecordCount(const std::string& path)
{
    return CountRecords(path);
}

ProfileRecord::Bytes ReadRecordBytes(const std::string& path, int recordNo)
{
    int count = CountRecords(path);
    if (recordNo < 1 || recordNo > count)
        throw VelmoraError(ErrBadRecordNumber, path + " record " + std::to_string(recordNo));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw VelmoraError(errno == EACCES ? ErrPermissionDenied : ErrPathFileAccess, path);
    ProfileRecord::Bytes bytes;
    in.seekg(static_cast<std::streamoff>(recordNo - 1) * static_cast<std::streamoff>(ProfileRecord::kSize));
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
