/*
 * Checks that the eraser cursor comes from a shared library when one can be loaded, and that the
 * cross cursor stands in when it cannot. The first test needs the real library in the build root
 * and follows it through loading, lookup and freeing. The second tries directories with no library
 * or with a text file under a library's name.
 */
#include <string>

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "platform/aux_library.h"
#include "test_support.h"

namespace {

TEST(AuxLibraryTest, ZirBesideTheProgramGivesTheEraserCursor)
{
    AuxLibrary zir;
    ASSERT_TRUE(zir.Load(VELMORA_BUILD_ROOT)) << zir.ErrorText().toStdString();
    const auto eraser = zir.Cursor("eraser");
    ASSERT_TRUE(eraser.has_value());
    EXPECT_EQ(eraser->shape(), Qt::BitmapCursor);
    EXPECT_EQ(eraser->hotSpot(), QPoint(4, 27));
    const QImage picture = eraser->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(32, 32));
    // A drawn picture: transparent around the block, opaque on it.
    EXPECT_EQ(qAlpha(picture.pixel(30, 30)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(10, 21)), 255);
    // An unknown name gives an empty result even while the library is loaded.
    EXPECT_FALSE(zir.Cursor("pencil").has_value());

    // The cursor is a copy: it outlives the library freed at exit.
    zir.Free();
    EXPECT_FALSE(zir.IsLoaded());
    EXPECT_EQ(eraser->pixmap().size(), QSize(32, 32));
    // After Free the fallback applies again, although the copied eraser cursor remains usable.
    EXPECT_EQ(zir.EraserCursor().shape(), Qt::CrossCursor);
}

TEST(AuxLibraryTest, MissingOrForeignLibraryIsToleratedWithTheCrossCursor)
{
    const struct {
        const char* name;
        const char* fileName; // nullptr: no file at all
    } rows[] = {
        {"Missing", nullptr},
        {"NotALibrary", "libZIR.so"},
        {"NotALibraryWindows", "ZIR.dll"},
    };
    for (const auto& row : rows) {
        // A new directory for each row keeps an earlier row's file out of the search.
        TempDir dir;
        if (row.fileName)
            dir.Write(row.fileName, "not a shared library");
        AuxLibrary zir;
        EXPECT_FALSE(zir.Load(QString::fromStdString(dir.Path()))) << row.name;
        EXPECT_FALSE(zir.IsLoaded()) << row.name;
        EXPECT_FALSE(zir.ErrorText().isEmpty()) << row.name;
        EXPECT_FALSE(zir.Cursor("eraser").has_value()) << row.name;
        EXPECT_EQ(zir.EraserCursor().shape(), Qt::CrossCursor) << row.name;
    }
}

} // namespace
