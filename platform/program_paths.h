#pragma once

#include <QString>

// Where the program finds what it ships with and keeps the user's settings.
struct ProgramPaths {
    // VELMORA.HLP: the install's share/velmora, or the build folder when the
    // program runs from there.
    QString dataDir;
    // The bundled data directory, which also holds the default settings:
    // share/velmora/samples, or bundled-samples in the build folder.
    QString samplesDir;
    // The ZIR library: the install's lib/velmora, or the build folder.
    QString libDir;
    // The user's VELMORA.INI and velmora.conf ($XDG_CONFIG_HOME/velmora).
    QString configDir;
    // Where the first start puts the user's own copy of the samples
    // ($XDG_DATA_HOME/velmora).
    QString userDataDir;

    // The user guide's HTML pages: the install's share/doc/velmora/guide, or
    // guide/ in the build folder.
    QString guideDir;

    QString UserSamplesDir() const { return userDataDir + "/samples"; }

    // Everything in one directory (the window tests).
    static ProgramPaths InOneDirectory(const QString& dir);
};

// The paths of the running program: its data beside it in the build folder,
// or in the install's share/velmora and lib/velmora relative to its bin/
// folder (so an install works wherever its prefix lies); the user's folders
// from QStandardPaths under the application name.
ProgramPaths RunningProgramPaths();
