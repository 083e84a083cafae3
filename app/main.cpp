#include <cstring>
#include <iostream>
#include <string>

#include <QApplication>
#include <QStringList>

#include "core/store.h"
#include "files/atomic_file.h"
#include "layoutwin/command_guard.h"
#include "layoutwin/grid_frm.h"
#include "platform/program_paths.h"
#include "platform/qt_host.h"
#include "platform/qt_text.h"

namespace {

constexpr const char* kUsage = "usage: velmora [LAYOUT.lyt]\n"
                               "       velmora --help | --version\n"
                               "Starts Velmora and, given a layout file, opens it as File Open does.\n";

} // namespace

// The desktop program: one store, one host, one main window. What it ships
// with (VELMORA.HLP, the samples, ZIR) comes from the install's data folders
// or the build folder; the user's settings live in the user's configuration
// folder. A layout named on the command line (as a file manager passes one)
// is opened at once.
int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    // Answered before any window system is asked for, so that they work
    // without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "velmora " << VELMORA_VERSION << '\n';
            return 0;
        }
    }

    // Qt takes its own options (-platform, -style …) out of the arguments.
    QApplication app(argc, argv);
    QStringList words = QApplication::arguments();
    words.removeFirst();
    if (words.size() > 1 || (!words.isEmpty() && words.front().startsWith('-'))) {
        std::cerr << (words.size() > 1 ? "velmora: only one layout can be opened\n"
                                       : "velmora: unknown option \"" + words.front().toStdString() + "\"\n")
                  << kUsage;
        return 2;
    }
    // The name under which the user's folders are found ($XDG_CONFIG_HOME/velmora)
    // and the desktop entry that the window belongs to.
    QApplication::setApplicationName("velmora");
    QApplication::setApplicationVersion(VELMORA_VERSION);
    QGuiApplication::setDesktopFileName("velmora");
    QApplication::setStyle("Fusion");

    Store store;
    QtHost host;
    Grid_Frm window(store, host, host, RunningProgramPaths());
    QObject::connect(&window, &Grid_Frm::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.StartUp();
    window.show();
    if (!words.isEmpty()) {
        const std::string layout = ToPathText(words.front());
        RunGuarded(host, [&] { window.OpenLayoutFile(layout); });
    }
    return app.exec();
}
