/*
 * Finds the program's folders from where its executable lies, choosing between the installed
 * layout and the build folder by one test.
 */
#include "platform/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef VELMORA_INSTALL_DATADIR
// Must be a quoted string, as it is joined to the "../" literal below.
#define VELMORA_INSTALL_DATADIR "share/velmora"
#endif
#ifndef VELMORA_INSTALL_GUIDEDIR
#define VELMORA_INSTALL_GUIDEDIR "share/doc/velmora/guide"
#endif
#ifndef VELMORA_INSTALL_LIBDIR
#define VELMORA_INSTALL_LIBDIR "lib/velmora"
#endif

ProgramPaths ProgramPaths::InOneDirectory(const QString& dir)
{
    // Filled in the order the members are declared, so guideDir comes last.
    return {dir, dir + "/samples", dir, dir, dir + "/user", dir + "/guide"};
}

ProgramPaths RunningProgramPaths()
{
    const QDir bin(QCoreApplication::applicationDirPath());
    ProgramPaths paths;
    // With the program in /usr/bin this gives /usr/share/velmora.
    const QString installed = QDir::cleanPath(bin.absoluteFilePath("../" VELMORA_INSTALL_DATADIR));
    // The help file decides for all four folders, so the two layouts never mix.
    if (QFileInfo(installed + "/VELMORA.HLP").isFile()) {
        paths.dataDir = installed;
        paths.samplesDir = installed + "/samples";
        paths.libDir = QDir::cleanPath(bin.absoluteFilePath("../" VELMORA_INSTALL_LIBDIR));
        paths.guideDir = QDir::cleanPath(bin.absoluteFilePath("../" VELMORA_INSTALL_GUIDEDIR));
    } else {
        paths.dataDir = bin.absolutePath();
        paths.samplesDir = bin.absoluteFilePath("bundled-samples");
        paths.libDir = bin.absolutePath();
        paths.guideDir = bin.absoluteFilePath("guide");
    }
    // Qt builds both from the application name, which must be set before this call.
    paths.configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    paths.userDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return paths;
}
