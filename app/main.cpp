#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>

#include "core/store.h"
#include "files/atomic_file.h"
#include "layoutwin/grid_frm.h"
#include "platform/command_guard.h"
#include "platform/program_paths.h"
#include "platform/qt_host.h"

namespace {

constexpr const char* kUsage = "usage: velmora [LAYOUT.lyt]\n"
                               "       velmora --help | --version\n"
                               "Starts Velmora and, given a layout file, opens it as File Open does.\n";

// The window system's own options, which QApplication takes out of the
// arguments; those in the first list are followed by a value. Either one or
// two leading dashes.
constexpr const char* kQtValueOptions[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qmljsdebugger",
                                           "style",
                                           "stylesheet",
                                           "session",
                                           "display",
                                           "geometry",
                                           "qwindowgeometry",
                                           "qwindowicon",
                                           "qwindowtitle",
                                           "title",
                                           "name",
                                           "bg",
                                           "background",
                                           "fg",
                                           "foreground",
                                           "btn",
                                           "button",
                                           "fn",
                                           "font",
                                           "visual",
                                           "cmap",
                                           "im",
                                           "inputstyle"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

bool IsOneOf(const std::string& word, const auto& names)
{
    for (const char* name : names)
        if (word == name)
            return true;
    return false;
}

struct CommandLine {
    enum class Kind { Run, Help, Version, Usage } kind = Kind::Run;
    std::string layout;  // Run: the layout to open, if any
    std::string problem; // Usage: what is wrong
};

// Read before any window system is asked for, so that --help, --version and
// every usage error work without a display.
CommandLine ReadCommandLine(int argc, char** argv)
{
    CommandLine line;
    std::vector<std::string> layouts;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h")
            return {CommandLine::Kind::Help, {}, {}};
        if (word == "--version")
            return {CommandLine::Kind::Version, {}, {}};
        if (word.size() < 2 || word[0] != '-') {
            layouts.push_back(word);
            continue;
        }
        const std::string name = word.substr(word[1] == '-' ? 2 : 1);
        if (IsOneOf(name, kQtFlags))
            continue;
        if (IsOneOf(name, kQtValueOptions) && i + 1 < argc) {
            ++i;
            continue;
        }
        if (line.problem.empty())
            line.problem = "unknown option \"" + word + "\"";
    }
    if (line.problem.empty() && layouts.size() > 1)
        line.problem = "only one layout can be opened";
    if (!line.problem.empty())
        line.kind = CommandLine::Kind::Usage;
    else if (!layouts.empty())
        line.layout = layouts.front();
    return line;
}

} // namespace

// The desktop program: one store, one host, one main window. What it ships
// with (VELMORA.HLP, the samples, ZIR) comes from the install's data folders
// or the build folder; the user's settings live in the user's configuration
// folder. A layout named on the command line (as a file manager passes one)
// is opened at once.
int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    const CommandLine line = ReadCommandLine(argc, argv);
    switch (line.kind) {
    case CommandLine::Kind::Help:
        std::printf("%s", kUsage);
        return 0;
    case CommandLine::Kind::Version:
        std::printf("velmora %s\n", VELMORA_VERSION);
        return 0;
    case CommandLine::Kind::Usage:
        std::fprintf(stderr, "velmora: %s\n%s", line.problem.c_str(), kUsage);
        return 2;
    case CommandLine::Kind::Run:
        break;
    }

    QApplication app(argc, argv);
    // The name under which the user's folders are found ($XDG_CONFIG_HOME/velmora)
    // and the desktop entry that the window belongs to.
    QApplication::setApplicationName("velmora");
    QApplication::setApplicationVersion(VELMORA_VERSION);
    QGuiApplication::setDesktopFileName("velmora");
    QApplication::setStyle("Fusion");

    Store store;
    QtHost host;
    Grid_Frm window(store, host, RunningProgramPaths());
    QObject::connect(&window, &Grid_Frm::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.StartUp();
    window.show();
    if (!line.layout.empty()) {
        RunGuarded(host, [&] { window.OpenLayoutFile(line.layout); });
    }
    return app.exec();
}
