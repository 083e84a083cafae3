/*
 * Turns a file name into a path in one data directory and passes it to the grid or library reader.
 * Find raises for a name it can't use, before a reader is called.
 */
#include "datafiles/sprinkler_source.h"

#include <optional>
#include <utility>

#include "core/errors.h"
#include "datafiles/library_file.h"
#include "files/dir_listing.h"

DataDirSource::DataDirSource(std::string dir) : dir_(std::move(dir)) {}

std::string DataDirSource::Find(const std::string& name) const
{
    if (!IsPlainFileName(name))
        throw VelmoraError(ErrBadFileName, name);
    std::optional<std::string> path = FindFile(dir_, name);
    if (!path)
        throw VelmoraError(ErrFileNotFound, PathOf(name));
    return *path;
}

SprinklerGrid DataDirSource::ReadGrid(const std::string& name)
{
    return ReadDataGridFile(Find(name));
}

ProfileRecord DataDirSource::ReadRecord(const std::string& name, int recordNo)
{
    return ReadLibraryRecord(Find(name), recordNo);
}

std::string DataDirSource::PathOf(const std::string& name) const
{
    // Error messages need a path for a bad or missing name too, so this falls back to a plain join
    // where Find would raise.
    std::optional<std::string> path = IsPlainFileName(name) ? FindFile(dir_, name) : std::nullopt;
    return path ? *path : JoinPath(dir_, name);
}
