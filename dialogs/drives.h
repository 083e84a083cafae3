#pragma once

#include <string>
#include <vector>

// One mounted file system as the system lists it.
struct MountedVolume {
    std::string Device;
    std::string Root;
};

// The drives the directory choosers (Data Directory, Modify File) list: the
// root and every mounted disk or medium, each once, sorted. A mount is a disk
// when it is a file system of a real device (/dev/...) or mounted where disks
// and media go (/home, /media, /mnt, /run/media).
std::vector<std::string> DrivesOfVolumes(const std::vector<MountedVolume>& volumes);
// The drives of this system (DrivesOfVolumes of what QStorageInfo lists).
std::vector<std::string> SystemDrives();
// The drive of `dir`: the longest of `drives` that contains it ("/" when none).
std::string DriveOf(const std::string& dir, const std::vector<std::string>& drives);
