#include <QApplication>

#include "core/store.h"
#include "layoutwin/grid_frm.h"
#include "platform/qt_host.h"

// The desktop program: one store, one host, one main window. Everything it
// needs comes from its own directory (VELMORA.INI, VELMORA.HLP, ZIR); it takes
// no command-line arguments.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    QApplication::setStyle("Fusion");

    Store store;
    QtHost host;
    Grid_Frm window(store, host, host);
    QObject::connect(&window, &Grid_Frm::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.StartUp();
    window.show();
    return app.exec();
}
