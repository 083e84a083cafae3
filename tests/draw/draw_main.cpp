#include <cstdlib>

#include <QGuiApplication>
#include <gtest/gtest.h>

// Drawing needs a QGuiApplication (text); the offscreen platform needs no display.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
