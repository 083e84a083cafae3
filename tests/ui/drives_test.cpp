#include "dialogs/drives.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/test_support.h"

TEST(SystemDrives, DirectoriesBelongToTheLongestDriveHoldingThem)
{
    const std::vector<std::string> drives = {"/", "/media/usb", "/mnt/d"};
    EXPECT_EQ(DriveOf("/media/usb/data", drives), "/media/usb");
    EXPECT_EQ(DriveOf("/media/usb", drives), "/media/usb");
    EXPECT_EQ(DriveOf("/media/usb2/data", drives), "/");
    EXPECT_EQ(DriveOf("/home/data", drives), "/");
    EXPECT_EQ(SystemDrives().front(), "/");
}

// Both directory choosers list the same drives: the root, then each disk or
// medium once, in path order; pseudo file systems and a device bound onto a
// single file are left out.
TEST(SystemDrives, TheRootAndEveryDiskOrMediumOnce)
{
    TempDir dir;
    const std::string usb = dir.File("usb");
    const std::string share = dir.File("share");
    std::filesystem::create_directories(usb);
    std::filesystem::create_directories(share);
    const std::string hosts = dir.Write("hosts", "x");
    const std::vector<MountedVolume> volumes = {
        {"/dev/sdb1", usb}, {"proc", "/proc"},       {"tmpfs", "/run"}, {"/dev/vda", hosts},
        {"/dev/sdb1", usb}, {"server:/data", share}, {"/dev/vda", "/"}, {"tmpfs", "/nowhere/media"},
    };
    EXPECT_EQ(DrivesOfVolumes(volumes), (std::vector<std::string>{"/", usb}));
    const std::vector<std::string> media = DrivesOfVolumes({{"server:/data", "/home"}, {"//nas/x", "/tmp"}});
    EXPECT_EQ(media, (std::vector<std::string>{"/", "/home"}));
}
