/*
 * Checks the about box in three steps: the text built from a set of system facts, the reading of
 * those facts from the machine, and the dialog that shows them. The first tests feed fixed facts
 * or sample text to plain functions, so their results do not depend on the machine. The last one
 * builds a single box from fixed facts and shows it twice, first as a splash and then as the About
 * window, closing it in between.
 */
#include <string>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "dialogs/about_box.h"

namespace {

TEST(AboutBoxTest, InfoLinesPutTheValuesBesideTheirCaptions)
{
    const struct {
        const char* name;
        // The facts are the mode line, the free memory in bytes and the coprocessor flag. With 16
        // GB plus 1500 bytes, 16777216 KB and 1.46 KB more give 16777217 KB: the part kilobyte is
        // dropped.
        SystemFacts facts;
        std::string info;
        std::string values;
    } rows[] = {
        {"ThreeMegabytesNoCoprocessor",
         {"Standard Mode", 3u * 1024 * 1024, false},
         "Standard Mode\r\nFree Memory:\r\nMath Co-processor:",
         "\r\n 3072 KB\r\nNone"},
        // Whole kilobytes, every digit, however much memory there is.
        {"SixteenGigabytesAndAPart",
         {"Running on Debian GNU/Linux 12 (bookworm), X11", 16ull * 1024 * 1024 * 1024 + 1500, true},
         "Running on Debian GNU/Linux 12 (bookworm), X11\r\nFree Memory:\r\nMath Co-processor:",
         "\r\n 16777217 KB\r\nPresent"},
    };
    for (const auto& row : rows) {
        // Captions and values are two separate texts that line up row by row, so the values start
        // with an empty line beside the mode.
        EXPECT_EQ(AboutInfoText(row.facts), row.info) << row.name;
        EXPECT_EQ(AboutInfoValues(row.facts), row.values) << row.name;
    }
}

TEST(AboutBoxTest, MachineFactsAreRead)
{
    EXPECT_EQ(ModeLine("Debian GNU/Linux 12 (bookworm)", "xcb"), "Running on Debian GNU/Linux 12 (bookworm), X11");
    EXPECT_EQ(ModeLine("Windows 11 Version 23H2", "windows"), "Running on Windows 11 Version 23H2, Windows");
    EXPECT_EQ(MemAvailableBytes("MemTotal:  8000 kB\nMemFree:  100 kB\nMemAvailable:    3072 kB\n"),
              std::optional<std::uint64_t>(3072ull * 1024));
    // Without a MemAvailable line there is no result; MemFree does not stand in for it.
    EXPECT_EQ(MemAvailableBytes("MemTotal:  8000 kB\nMemFree:  100 kB\n"), std::nullopt);

    const SystemFacts facts = ReadSystemFacts();
    // A search limited to position 0 makes this a test of the prefix alone.
    EXPECT_EQ(facts.mode.rfind("Running on ", 0), 0u);
    EXPECT_EQ(facts.mode,
              ModeLine(QSysInfo::prettyProductName().toStdString(), QGuiApplication::platformName().toStdString()));
    EXPECT_GT(facts.freeBytes, 0u);
#if defined(__x86_64__) || defined(_M_X64)
    EXPECT_TRUE(facts.coprocessor);
#endif
}

TEST(AboutBoxTest, SplashHidesOkAndTheMenuShowsIt)
{
    const SystemFacts facts{"Standard Mode", 3u * 1024 * 1024, true};
    AboutBox box(facts);
    EXPECT_EQ(box.windowTitle(), "Velmora");
    for (const char* name : {"Pic_Icon", "Lbl_WINVELMORA", "Lbl_Version", "Line1", "Lbl_Info", "Lbl_InfoValues"})
        EXPECT_NE(box.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(box.findChild<QLabel*>("Lbl_WINVELMORA")->text(), "Velmora");
    EXPECT_EQ(box.findChild<QLabel*>("Lbl_Version")->text(), "Version 1.0");
    EXPECT_EQ(box.findChild<QLabel*>("Lbl_QtVersion")->text(), QString("Qt ") + qVersion());
    const auto* licence = box.findChild<QLabel*>("Lbl_Licence");
    ASSERT_NE(licence, nullptr);
    EXPECT_EQ(licence->text(), "Free software under the GNU GPL, version 3 or later");
    EXPECT_LE(licence->sizeHint().width(), licence->width()); // whole, not cut
    // The labels break lines with a bare newline, where the text functions return a carriage
    // return as well.
    EXPECT_EQ(box.findChild<QLabel*>("Lbl_Info")->text(), "Standard Mode\nFree Memory:\nMath Co-processor:");
    EXPECT_EQ(box.findChild<QLabel*>("Lbl_InfoValues")->text(), "\n 3072 KB\nPresent");
    EXPECT_EQ(box.minimumSize(), box.maximumSize()); // fixed border
    auto* ok = box.findChild<QPushButton*>("Cmd_OK");
    ASSERT_NE(ok, nullptr);

    box.ShowAsSplash();
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(ok->isVisible());
    EXPECT_FALSE(box.isModal());
    const QRect screen = box.screen()->geometry();
    EXPECT_EQ(box.x(), screen.left() + (screen.width() - box.width()) / 2);
    EXPECT_EQ(box.y(), screen.top() + (screen.height() - box.height()) / 2);
    box.close();

    box.ShowAsAbout();
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(ok->isDefault());
    // Escape would close a plain QDialog; here only the click on OK below may hide the box.
    QTest::keyClick(&box, Qt::Key_Escape); // no Cancel button
    EXPECT_TRUE(box.isVisible());
    ok->click();
    EXPECT_FALSE(box.isVisible());
}

} // namespace
