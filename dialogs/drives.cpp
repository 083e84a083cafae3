#include "dialogs/drives.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QStorageInfo>

namespace {

bool IsDiskMount(const MountedVolume& volume)
{
    const std::string& point = volume.Root;
    return volume.Device.starts_with("/dev/") || point == "/home" || point.starts_with("/media/") ||
           point.starts_with("/mnt/") || point.starts_with("/run/media/");
}

// A file system bound onto one file (a container's /etc/hosts) is no drive.
bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

std::vector<std::string> DrivesOfVolumes(const std::vector<MountedVolume>& volumes)
{
    std::vector<std::string> drives = {"/"};
    for (const MountedVolume& volume : volumes) {
        if (volume.Root.empty() || !IsDiskMount(volume) || !IsDirectory(volume.Root))
            continue;
        if (std::find(drives.begin(), drives.end(), volume.Root) == drives.end())
            drives.push_back(volume.Root);
    }
    std::sort(drives.begin() + 1, drives.end());
    return drives;
}

std::vector<std::string> SystemDrives()
{
    std::vector<MountedVolume> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid())
            volumes.push_back({volume.device().toStdString(), volume.rootPath().toStdString()});
    }
    return DrivesOfVolumes(volumes);
}

std::string DriveOf(const std::string& dir, const std::vector<std::string>& drives)
{
    std::string best = "/";
    for (const std::string& drive : drives) {
        bool inside = dir == drive || (dir.starts_with(drive) && (drive.ends_with('/') || dir[drive.size()] == '/'));
        if (inside && drive.size() > best.size())
            best = drive;
    }
    return best;
}
