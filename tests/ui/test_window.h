#pragma once

#include <memory>
#include <string>

#include <QSize>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/store.h"
#include "layoutwin/grid_frm.h"
#include "test_support.h"
#include "tests/scripted_host.h"

// The title as the window system shows it: the modified mark "[*]" as "*"
// while the window is modified, else nothing.
inline std::string ShownTitle(const QWidget& window)
{
    QString title = window.windowTitle();
    title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
    return title.toStdString();
}

// The main window of a window test: a program directory, the store, a
// scripted host answering for the user, and the window started on them.
class TestWindow {
  public:
    // Starts the window on the program directory (with the VELMORA.INI the
    // test wrote there, if any) and shows it active at a known size, so that
    // the tests do not depend on the screen.
    void Start(QSize size)
    {
        window = std::make_unique<Grid_Frm>(store, host, host, QString::fromStdString(program.Path()));
        window->StartUp();
        window->setWindowState(Qt::WindowNoState);
        window->show();
        window->resize(size);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A child of the window by its objectName; a missing one fails the test.
    template <class T> T* Find(const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    template <class T> T* Find(const char* name) const { return Find<T>(QString::fromLatin1(name)); }

    TempDir program;
    Store store;
    ScriptedHost host;
    std::unique_ptr<Grid_Frm> window;
};
