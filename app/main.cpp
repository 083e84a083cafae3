#include <QApplication>

#include "dialogs/about_box.h"
#include "platform/program_icon.h"

// A stand-in until the main window arrives: shows the About box.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(ProgramIcon());
    AboutBox about;
    about.ShowAsAbout();
    QObject::connect(&about, &QDialog::finished, &app, &QApplication::quit);
    return app.exec();
}
