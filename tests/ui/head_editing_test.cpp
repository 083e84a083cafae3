// Placing and editing heads through the real main window, offscreen.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/store.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/layout_file.h"
#include "dialogs/fill_dialogs.h"
#include "dialogs/rot_frm.h"
#include "draw/grid_drawing.h"
#include "editing/layout_edit.h"
#include "layoutwin/grid_editing.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/head_commands.h"
#include "layoutwin/head_tools.h"
#include "platform/canvas_widget.h"
#include "platform/help_viewer.h"
#include "test_support.h"
#include "tests/scripted_host.h"
#include "ui/test_window.h"

namespace {

// An English test grid that gives slot k a 5 ft radius: 5 × 5 points for the
// quarter, 10 × 10 for the others (their radius is half the grid), 1 ft apart.
SprinklerGrid FiveFootGrid(int k)
{
    SprinklerGrid grid;
    const std::int16_t n = k == 0 ? 5 : 10;
    grid.DataCols = grid.DataRows = n;
    grid.DataSpacing = 1;
    grid.DataCode = "1";
    grid.DataGrid.Resize(0, n + 1, 0, n + 1);
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            grid.DataGrid(r, c) = 0.1f;
    grid.HeadRow = grid.HeadCol = k == 0 ? 1 : n / 2;
    grid.DataGrid(static_cast<int>(grid.HeadRow), static_cast<int>(grid.HeadCol)) = 9999;
    return grid;
}

// The main window on an empty program directory, its slots holding sprinklers
// as the palette would have loaded them (radius 5 feet, one list line each).
class Window : public TestWindow {
  public:
    Window()
    {
        Start(QSize(900, 700));
        host.messages.clear(); // no settings file: "File not Found"
        store.DataDir = program.Path();
        store.ListEntries.Resize(0, 5, 0, 0);
        for (int k = 0; k < 6; ++k) {
            const std::string name = "HEAD" + std::to_string(k) + ".DT1";
            WriteDataGridRaw(FiveFootGrid(k), program.File(name));
            store.Slots[k].Radius = 5;
            store.ListEntries(k, 0) = ListEntry{FixedText<12>(name), 0};
            store.SprinklerLists[static_cast<std::size_t>(k)].Items = {name};
            store.SprinklerLists[static_cast<std::size_t>(k)].Selected = 0;
        }
    }

    CanvasWidget* Grid() const { return Find<CanvasWidget>("Pic_Grid_Drawing"); }
    QPoint At(double x, double y) const { return window->GridCanvas().ToDevice(x, y); }

    // Answers the next modal dialog: fields by name, then OK.
    static void AnswerDialog(std::vector<std::pair<QString, QString>> fields)
    {
        QTimer::singleShot(0, [fields] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            for (const auto& [name, text] : fields)
                modal->findChild<QLineEdit*>(name)->setText(text);
            modal->findChild<QPushButton*>("Cmd_OK")->click();
        });
    }

    void NewGrid(int width, int height)
    {
        AnswerDialog({{"Txt_Grid(0)", QString::number(width)}, {"Txt_Grid(1)", QString::number(height)}});
        Find<QPushButton>("Cmd_New")->click();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A button's access key clicks it a moment later, as the button shows itself pressed.
    void PressAltW()
    {
        QTest::keyClick(window.get(), Qt::Key_W, Qt::AltModifier);
        QTest::qWait(250);
    }

    void Type(QWidget* widget, const char* text)
    {
        QTest::keyClicks(widget, text);
        QTest::keyClick(widget, Qt::Key_Return);
    }

    std::vector<std::pair<float, float>> Positions() const
    {
        std::vector<std::pair<float, float>> out;
        for (std::size_t k = 0; k < store.Heads.size(); ++k)
            out.emplace_back(store.Heads[k].X, store.Heads[k].Y);
        return out;
    }
};

// Something on the temporary layer within a pixel of `at` (the preview is dotted).
bool Drawn(const Canvas& canvas, QPoint at)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (qAlpha(canvas.Overlay().pixel(at + QPoint(dx, dy))) != 0)
                return true;
    return false;
}

// The whole keyboard path: Draw Sprinklers, a typed placement, Undo, the
// fill, the state Done starts from, and the saved layout read back.
TEST(HeadEditing, KeyboardPlacesFillsAndSavesHeads)
{
    Window w;
    w.NewGrid(30, 30);

    // Without a sprinkler in any slot, Draw Sprinklers stays in area mode.
    w.PressAltW();
    EXPECT_EQ(w.host.LastMessage(), "No sprinklers available");
    EXPECT_FALSE(w.store.HeadsMode);

    w.store.Slots[1].ListIndexField = 0;
    w.store.Slots[3].ListIndexField = 0;
    w.PressAltW();
    ASSERT_TRUE(w.store.HeadsMode);
    EXPECT_EQ(w.window->State().CurrentTool, 1); // the first slot with a sprinkler
    EXPECT_EQ(w.store.AppRate(30, 30), 0);       // the whole field is irrigated
    EXPECT_EQ(w.store.AppRate(31, 30), -1);
    EXPECT_EQ(w.Find<QPushButton>("Cmd_Anchor")->text(), "&Place");
    EXPECT_FALSE(w.Find<QAction>("Mnu_Across")->isEnabled());

    w.Find<QAction>("Mnu_Spr(6)")->trigger(); // Tool ▸ Full
    ASSERT_EQ(w.window->State().CurrentTool, 3);
    QLineEdit* x = w.Find<QLineEdit>("Txt_XY(0)");
    QLineEdit* y = w.Find<QLineEdit>("Txt_XY(1)");
    const std::pair<const char*, const char*> typed[] = {{"10", "10"}, {"20", "10"}, {"10", "20"}, {"20", "20"}};
    for (const auto& [tx, ty] : typed) {
        QTest::keyClick(w.window.get(), Qt::Key_X, Qt::AltModifier);
        ASSERT_TRUE(x->hasFocus());
        w.Type(x, tx);
        ASSERT_TRUE(y->hasFocus());
        w.Type(y, ty);
    }
    ASSERT_EQ(std::ssize(w.store.Heads), 4);
    EXPECT_EQ(w.store.Heads[0].Slot, Slot::FullCircle);
    EXPECT_EQ(w.store.Heads[0].DataFile, FixedText<12>("HEAD3.DT1"));
    // Drawn with its circle (radius 5 divisions) and its centre marker.
    const Canvas& canvas = w.window->GridCanvas();
    EXPECT_EQ(canvas.ColourAt(15, 10), HeadSymbolColour);
    EXPECT_EQ(canvas.ColourAt(10, 10), HeadMarkerColour);
    EXPECT_TRUE(w.Find<QAction>("Mnu_Across")->isEnabled());

    QTest::keyClick(x, Qt::Key_Z, Qt::ControlModifier); // Undo
    EXPECT_EQ(std::ssize(w.store.Heads), 3);
    EXPECT_NE(canvas.ColourAt(20, 20), HeadMarkerColour); // no longer shown

    // Fill across and down from the anchor (10, 20), 10 apart.
    Window::AnswerDialog({{"Txt_Fill(0)", "10"}, {"Txt_Fill(1)", "10"}, {"Txt_Fill(2)", "0"}});
    QTest::keyClick(x, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(w.Positions(), (std::vector<std::pair<float, float>>{{10, 10}, {20, 10}, {10, 20}, {20, 20}}));
    EXPECT_FALSE(w.Find<QAction>("Mnu_Across")->isEnabled());

    // Done starts from here: heads mode with the area, heads, and its button.
    QPushButton* done = w.Find<QPushButton>("Cmd_Close");
    EXPECT_TRUE(done->isVisible());
    EXPECT_EQ(done->text(), "&Done");

    const std::string path = w.program.File("heads.lyt");
    w.host.fileAnswers = {path};
    w.Find<QAction>("Mnu_Save(1)")->trigger();
    const LayoutData read = ReadLayoutFile(path);
    EXPECT_TRUE(read.HeadsMode);
    ASSERT_EQ(read.Heads.size(), 4u);
    for (std::size_t k = 0; k < read.Heads.size(); ++k)
        EXPECT_EQ(read.Heads[k], w.store.Heads[k]) << k;
}

// The mouse: Auto Rotate turns a corner head, the preview follows, the Eraser
// removes and the Pointer drags.
TEST(HeadEditing, MousePlacesErasesAndDragsHeads)
{
    Window w;
    w.NewGrid(20, 20);
    w.store.AutoRotate = true;
    w.store.Slots[0].ListIndexField = 0;
    w.window->Heads().DetermineArea();
    ASSERT_EQ(w.window->State().CurrentTool, 0);

    QTest::mouseMove(w.Grid(), w.At(20, 0));
    const Canvas& canvas = w.window->GridCanvas();
    EXPECT_TRUE(Drawn(canvas, w.At(20, 10))); // the preview's line down the field
    EXPECT_EQ(w.Find<QLineEdit>("Txt_XY(0)")->text(), "20.0");
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(20, 0));
    ASSERT_EQ(std::ssize(w.store.Heads), 1);
    EXPECT_EQ(w.store.Heads[0].Rotation, 90); // top-right corner: faces the field

    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(5, 5));
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(10, 10));
    ASSERT_EQ(std::ssize(w.store.Heads), 3);

    w.Find<QAction>("Mnu_Spr(9)")->trigger(); // Eraser
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(5.5, 4.5));
    EXPECT_EQ(w.Positions(), (std::vector<std::pair<float, float>>{{20, 0}, {10, 10}}));
    EXPECT_NE(canvas.ColourAt(5, 5), HeadMarkerColour);

    w.Find<QAction>("Mnu_Spr(10)")->trigger(); // Pointer
    QTest::mousePress(w.Grid(), Qt::LeftButton, {}, w.At(10, 10));
    EXPECT_EQ(w.window->State().StatusText, "HEAD0.DT1");
    QTest::mouseMove(w.Grid(), w.At(14, 12));
    EXPECT_TRUE(Drawn(canvas, w.At(14, 17))); // the carried head's preview
    QTest::mouseRelease(w.Grid(), Qt::LeftButton, {}, w.At(14, 12));
    EXPECT_EQ(w.Positions(), (std::vector<std::pair<float, float>>{{20, 0}, {14, 12}}));
    EXPECT_EQ(canvas.ColourAt(14, 12), HeadMarkerColour);
    EXPECT_FALSE(w.window->State().Editing.Dragging);

    // The move is one step: Undo puts the head back where it stood.
    QAction* undo = w.Find<QAction>("Mnu_Undo");
    EXPECT_EQ(undo->text(), "&Undo Move Head");
    undo->trigger();
    EXPECT_EQ(w.Positions(), (std::vector<std::pair<float, float>>{{20, 0}, {10, 10}}));
    EXPECT_EQ(canvas.ColourAt(10, 10), HeadMarkerColour);
}

// F1 on the grid opens the topic of the step: drawing the areas, placing
// heads, the results view.
TEST(HeadEditing, F1OnTheGridOpensTheTopicOfTheStep)
{
    Window w;
    {
        std::ifstream shipped(VELMORA_BUILD_ROOT "/VELMORA.HLP", std::ios::binary);
        ASSERT_TRUE(shipped);
        std::ofstream(w.program.File("VELMORA.HLP"), std::ios::binary) << shipped.rdbuf();
    }
    w.NewGrid(20, 20);
    auto f1 = [&w] {
        w.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
        w.Grid()->setFocus();
        QTest::keyClick(w.Grid(), Qt::Key_F1);
        auto* help = w.window->findChild<HelpViewer*>("Help_Frm");
        return help ? help->CurrentContext() : 0;
    };
    EXPECT_EQ(f1(), 1301);
    w.store.Slots[3].ListIndexField = 0;
    w.window->Heads().DetermineArea();
    EXPECT_EQ(f1(), 1303);
    float x = 10, y = 10;
    w.window->Editing().PlaceAt(1, 0, x, y);
    w.Find<QPushButton>("Cmd_Close")->click(); // Done
    ASSERT_EQ(w.window->State().Mode, WindowMode::Results);
    EXPECT_EQ(f1(), 1001);
}

// A head the Pointer picks is named by its data file, or by its library and record.
TEST(HeadEditing, PickedHeadIsNamedByItsFileAndRecord)
{
    PlacedHead head;
    head.DataFile = FixedText<12>("SPRAY.DT1");
    EXPECT_EQ(PickedHeadText(head), "SPRAY.DT1");
    head.DataFile = FixedText<12>("sample.prf");
    head.RecordNo = 3;
    EXPECT_EQ(PickedHeadText(head), "sample.prf, record 3");
}

// A fill made with the Pointer picks the heads on its way but leaves none
// held: no preview follows the mouse and the next click moves nothing.
TEST(HeadEditing, FillWithThePointerLeavesNoHeadHeld)
{
    Window w;
    w.NewGrid(20, 20);
    w.store.Slots[3].ListIndexField = 0;
    w.window->Heads().DetermineArea();
    for (float at : {10.0f, 15.0f, 5.0f}) {
        float x = at, y = 5;
        w.window->Editing().PlaceAt(1, 0, x, y);
    }
    w.Find<QAction>("Mnu_Spr(10)")->trigger(); // Pointer
    Window::AnswerDialog({{"Txt_Fill", "5"}});
    w.Find<QAction>("Mnu_Across")->trigger();
    EXPECT_FALSE(w.window->State().Editing.Dragging);
    const auto before = w.Positions();

    QTest::mouseMove(w.Grid(), w.At(12, 15));
    EXPECT_FALSE(Drawn(w.window->GridCanvas(), w.At(12, 15)));
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(12, 15));
    EXPECT_EQ(w.Positions(), before);
}

// Back from a dialog the grid follows the pointer again: the preview left
// where the pointer was is gone, and X and Y show where it is now, not the
// last position a fill placed at.
TEST(HeadEditing, AfterADialogThePreviewFollowsThePointerAgain)
{
    Window w;
    w.NewGrid(20, 20);
    w.store.Slots[3].ListIndexField = 0;
    w.window->Heads().DetermineArea();
    float x = 2, y = 2;
    w.window->Editing().PlaceAt(1, 0, x, y);
    QCursor::setPos(w.Grid()->mapToGlobal(w.At(5, 5)));
    QTest::mouseMove(w.Grid(), w.At(5, 5));
    const Canvas& canvas = w.window->GridCanvas();
    ASSERT_TRUE(Drawn(canvas, w.At(5, 16)));

    QTimer::singleShot(0, [&w] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        // The pointer moves on while the dialog is up: the grid does not see it.
        QCursor::setPos(w.Grid()->mapToGlobal(w.At(12, 8)));
        modal->findChild<QLineEdit*>("Txt_Fill")->setText("5");
        modal->findChild<QPushButton*>("Cmd_OK")->click();
    });
    w.Find<QAction>("Mnu_Across")->trigger();
    ASSERT_EQ(std::ssize(w.store.Heads), 4);
    EXPECT_EQ(w.Find<QLineEdit>("Txt_XY(0)")->text(), "12.0");
    EXPECT_EQ(w.Find<QLineEdit>("Txt_XY(1)")->text(), "8.0");
    EXPECT_FALSE(Drawn(canvas, w.At(5, 16)));
    EXPECT_TRUE(Drawn(canvas, w.At(12, 16)));
}

// Zoomed in, a press anywhere on a picture pixel's square places the head
// where the same press places it at actual size; the layout is unchanged by
// the zoom.
TEST(HeadEditing, ZoomIsADisplayScaleOnly)
{
    Window w;
    w.NewGrid(20, 20);
    w.store.Slots[0].ListIndexField = 0;
    w.window->Heads().DetermineArea();
    const std::int16_t cellPixels = w.store.CellPixels;
    const QSize actual = w.Grid()->size();
    QAction* zoomIn = w.Find<QAction>("Mnu_Zoom_In");
    QAction* zoomOut = w.Find<QAction>("Mnu_Zoom_Out");
    const std::vector<std::pair<float, float>> spots = {{3, 4}, {12, 7}, {20, 20}, {0, 15}};
    for (int k = 1; k <= 4; ++k) {
        if (k > 1)
            zoomIn->trigger();
        ASSERT_EQ(w.window->State().Zoom, k);
        EXPECT_EQ(w.Grid()->size(), actual * k);
        const auto [x, y] = spots[static_cast<std::size_t>(k - 1)];
        const QPoint pixel = w.At(x, y);
        QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, QPoint(pixel.x() * k + k - 1, pixel.y() * k + k / 2));
        ASSERT_EQ(std::ssize(w.store.Heads), k) << "zoom " << k;
        EXPECT_EQ(w.Positions().back(), std::make_pair(x, y)) << "zoom " << k;
    }
    zoomOut->trigger();
    EXPECT_EQ(w.window->State().Zoom, 3);
    w.Find<QAction>("Mnu_Actual_Size")->trigger();
    EXPECT_EQ(w.window->State().Zoom, 1);
    zoomOut->trigger();
    EXPECT_EQ(w.window->State().Zoom, 1) << "never below actual size";
    EXPECT_EQ(w.store.CellPixels, cellPixels);
    EXPECT_EQ(w.Grid()->size(), actual);
}

// Run times: every selected head takes the typed percentage; a head whose
// file is missing is listed by its name.
TEST(HeadEditing, RunTimeListSetsTheSelectedHeads)
{
    Window w;
    w.NewGrid(20, 20);
    w.store.Slots[3].ListIndexField = 0;
    w.window->Heads().DetermineArea();
    for (int k = 0; k < 3; ++k) {
        float x = 2.0f + 5 * k, y = 3;
        w.window->Editing().PlaceAt(1, 0, x, y);
    }
    std::filesystem::remove(w.program.File("HEAD3.DT1")); // gone since the heads were placed
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        auto* list = modal->findChild<QListWidget*>("Lst_Sprs");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text().toStdString(), "HEAD3.DT1 (cannot be read) ");
        EXPECT_EQ(modal->findChild<QLabel*>("Lbl_Pos")->text(), "X = 2.0  Y = 3.0");
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
        auto* runtime = modal->findChild<QLineEdit*>("Txt_Runtime");
        EXPECT_EQ(runtime->text(), "100.0");
        runtime->selectAll();
        QTest::keyClicks(runtime, "50");
        modal->findChild<QPushButton*>("Cmd_Close")->click();
    });
    w.Find<QAction>("Mnu_Run_Time")->trigger();
    EXPECT_EQ(w.store.Heads[0].RunPercent, 50);
    EXPECT_EQ(w.store.Heads[1].RunPercent, 100);
    EXPECT_EQ(w.store.Heads[2].RunPercent, 50);

    // The list's changes are one step.
    w.Find<QAction>("Mnu_Undo")->trigger();
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(w.store.Heads[k].RunPercent, 100) << k;
}

// The keys move through the run-time list as the mouse does: Down Down, Tab,
// 50 sets the third head, and the read-out shows that head. The headings
// stand over their columns.
TEST(HeadEditing, RunTimeListFollowsTheKeys)
{
    Window w;
    w.NewGrid(20, 20);
    w.store.Slots[3].ListIndexField = 0;
    w.window->Heads().DetermineArea();
    for (int k = 0; k < 3; ++k) {
        float x = 2.0f + 5 * k, y = 3.0f + k;
        w.window->Editing().PlaceAt(1, 0, x, y);
    }
    QString shown;
    QTimer::singleShot(0, [&shown] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        auto* list = modal->findChild<QListWidget*>("Lst_Sprs");
        ASSERT_EQ(list->count(), 3);
        // Columns of a line: the nozzle from 27, the pressure on 49..53, the arc on 55..59.
        const QFontMetrics metrics(list->font());
        auto columnX = [&](int column) {
            return list->mapTo(modal, list->visualItemRect(list->item(0)).topLeft()).x() +
                   metrics.horizontalAdvance(QString(column, QLatin1Char('0')));
        };
        const QRect nozzle = modal->findChild<QLabel*>("Lbl_Sprs(2)")->geometry();
        const QRect pressure = modal->findChild<QLabel*>("Lbl_Sprs(3)")->geometry();
        const QRect arc = modal->findChild<QLabel*>("Lbl_Sprs(4)")->geometry();
        EXPECT_NEAR(nozzle.left(), columnX(27), 4);
        EXPECT_NEAR(pressure.right(), columnX(54), 4);
        EXPECT_NEAR(arc.right(), columnX(60), 4);
        EXPECT_LT(pressure.right(), arc.left());

        QApplication::setActiveWindow(modal);
        ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentRow(), 2);
        shown = modal->findChild<QLabel*>("Lbl_Pos")->text();
        QTest::keyClick(list, Qt::Key_Tab);
        auto* runtime = modal->findChild<QLineEdit*>("Txt_Runtime");
        EXPECT_TRUE(runtime->hasFocus());
        QTest::keyClicks(runtime, "50");
        modal->findChild<QPushButton*>("Cmd_Close")->click();
    });
    w.Find<QAction>("Mnu_Run_Time")->trigger();
    const PlacedHead& third = w.store.Heads[2];
    EXPECT_EQ(third.RunPercent, 50);
    EXPECT_EQ(w.store.Heads[0].RunPercent, 100);
    EXPECT_EQ(w.store.Heads[1].RunPercent, 100);
    EXPECT_EQ(shown, QString("X = %1  Y = %2").arg(third.X, 0, 'f', 1).arg(third.Y, 0, 'f', 1));
}

// The Grid command keeps the size fixed in heads mode and refuses a smaller
// one once something is drawn; a larger grid in area mode is taken.
TEST(HeadEditing, GridCommandChangesOnlyWhatTheLayoutAllows)
{
    Window w;
    w.NewGrid(20, 20);
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(2, 2));
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(5, 2));
    auto answer = [](const char* width, bool cancelAfterwards) {
        QTimer::singleShot(0, [=] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            modal->findChild<QLineEdit*>("Txt_Grid(0)")->setText(width);
            modal->findChild<QPushButton*>("Cmd_OK")->click();
            if (cancelAfterwards)
                modal->findChild<QPushButton*>("Cmd_Cancel")->click();
        });
    };
    answer("15", true);
    w.Find<QAction>("Mnu_Grid_Size")->trigger();
    EXPECT_EQ(w.host.LastMessage(), "Grid Size cannot be reduced, only expanded!");
    EXPECT_EQ(w.store.GridWidth, 20);

    answer("25", false);
    w.Find<QAction>("Mnu_Grid_Size")->trigger();
    EXPECT_EQ(w.store.GridWidth, 25);
    EXPECT_EQ(w.store.AppRate.FirstHigh(), 26);
    EXPECT_FALSE(w.window->State().ResizingGrid);

    w.store.Slots[3].ListIndexField = 0;
    w.window->Heads().DetermineArea();
    const std::size_t messages = w.host.messages.size();
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        EXPECT_FALSE(modal->findChild<QLineEdit*>("Txt_Grid(0)")->isEnabled());
        EXPECT_FALSE(modal->findChild<QLineEdit*>("Txt_Grid(1)")->isEnabled());
        modal->findChild<QPushButton*>("Cmd_OK")->click();
    });
    const QString undoBefore = w.Find<QAction>("Mnu_Undo")->text();
    w.Find<QAction>("Mnu_Grid_Size")->trigger();
    EXPECT_EQ(w.host.messages.size(), messages);
    EXPECT_EQ(w.store.GridWidth, 25);
    // The grid as it was: no step, and the picture stays shown with the heads mode's area.
    EXPECT_EQ(w.Find<QAction>("Mnu_Undo")->text(), undoBefore);
    EXPECT_TRUE(w.Find<QWidget>("Pic_Grid")->isVisible());
    EXPECT_FALSE(w.window->State().ResizingGrid);
}

// The one-value dialogs of head editing: a value they refuse keeps the dialog
// open with its message and gives nothing; one they take closes it and is given.
TEST(HeadEditingDialogs, RefuseOutOfRangeValuesAndGiveTheRest)
{
    struct Row {
        const char* name;
        int dialog; // 0 Rot_Frm, 1 Fill Across, 2 Fill Down
        QString typed;
        const char* message; // nullptr: accepted
    };
    const Row rows[] = {
        {"RotationZero", 0, "0", "Must enter a value between 0 - 360"},
        {"RotationPast360", 0, "361", "Must enter a value between 0 - 360"},
        {"Rotation45", 0, "45", nullptr},
        {"FillAcrossZero", 1, "0", "Must enter a distance"},
        {"FillAcross2.5", 1, "2.5", nullptr},
        {"FillDown7", 2, "7", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedHost host;
        std::unique_ptr<QDialog> dialog;
        Rot_Frm* rotation = nullptr;
        Fill_Frm* fill = nullptr;
        if (row.dialog == 0) {
            dialog = std::make_unique<Rot_Frm>(host, std::int16_t{15});
            rotation = static_cast<Rot_Frm*>(dialog.get());
        } else {
            dialog =
                std::make_unique<Fill_Frm>(host, 5.0f, row.dialog == 1 ? FillDirection::Across : FillDirection::Down);
            fill = static_cast<Fill_Frm*>(dialog.get());
        }
        dialog->show();
        auto* field = dialog->findChild<QLineEdit*>("Txt_Fill");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), rotation ? "15" : "5.0");
        field->setText(row.typed);
        dialog->findChild<QPushButton*>("Cmd_OK")->click();
        if (row.message) {
            EXPECT_EQ(host.LastMessage(), row.message);
            EXPECT_EQ(host.beeps, 1);
            EXPECT_TRUE(dialog->isVisible());
            if (rotation) {
                EXPECT_FALSE(rotation->Step());
                EXPECT_EQ(field->text(), "15") << "the step it was opened with is shown again";
            } else {
                EXPECT_FALSE(fill->Distance());
            }
            continue;
        }
        EXPECT_TRUE(host.messages.empty()) << host.LastMessage();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        if (rotation)
            EXPECT_EQ(rotation->Step(), std::optional<std::int16_t>(45));
        else
            EXPECT_EQ(fill->Distance(), std::optional<float>(row.dialog == 1 ? 2.5f : 7.0f));
    }
}

// Fill Across and Down refuses a distance of 0 and stays open; cancelled then,
// it fills nothing, and the next fill starts from the distances refused.
TEST(HeadEditingDialogs, AcrossAndDownKeepsTheDistancesOfARefusedOk)
{
    Window w;
    w.NewGrid(30, 30);
    w.store.Slots[3].ListIndexField = 0;
    w.PressAltW();
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(5, 5));
    ASSERT_EQ(std::ssize(w.store.Heads), 1);
    ASSERT_TRUE(w.Find<QAction>("Mnu_AandD")->isEnabled());

    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        const char* typed[] = {"7", "0", "2"};
        for (int i = 0; i < 3; ++i)
            modal->findChild<QLineEdit*>(QStringLiteral("Txt_Fill(%1)").arg(i))->setText(typed[i]);
        modal->findChild<QPushButton*>("Cmd_OK")->click();
        stayedOpen = modal->isVisible();
        modal->findChild<QPushButton*>("Cmd_Cancel")->click();
    });
    w.Find<QAction>("Mnu_AandD")->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(w.host.LastMessage(), "Must enter a distance");
    EXPECT_EQ(std::ssize(w.store.Heads), 1) << "nothing filled";

    std::vector<QString> shown;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        for (int i = 0; i < 3; ++i)
            shown.push_back(modal->findChild<QLineEdit*>(QStringLiteral("Txt_Fill(%1)").arg(i))->text());
        modal->findChild<QPushButton*>("Cmd_Cancel")->click();
    });
    w.Find<QAction>("Mnu_AandD")->trigger();
    EXPECT_EQ(shown, (std::vector<QString>{"7.0", "0.0", "2.0"}));
    EXPECT_EQ(std::ssize(w.store.Heads), 1);
}

} // namespace

// ---- The undo history -------------------------------------------------------------

// Undo takes back the user's last action, whatever it was: an erase brings
// back the head erased (and no other), a Clear every head, Draw Sprinklers
// the outlines to draw; Redo makes them again.
TEST(HeadEditing, UndoAndRedoTakeBackAndMakeAgainEachAction)
{
    Window w;
    w.NewGrid(30, 30);
    w.store.Slots[3].ListIndexField = 0;
    w.PressAltW();
    ASSERT_EQ(w.window->State().CurrentTool, 3);
    const Array2D<std::int16_t> area = w.store.AppRate;
    for (int x : {5, 10, 15})
        QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(x, 5));
    ASSERT_EQ(std::ssize(w.store.Heads), 3);
    const std::vector<PlacedHead> three = w.store.Heads;

    w.Find<QAction>("Mnu_Spr(9)")->trigger(); // Eraser
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(10, 5));
    ASSERT_EQ(w.Positions(), (std::vector<std::pair<float, float>>{{5, 5}, {15, 5}}));
    QAction* undo = w.Find<QAction>("Mnu_Undo");
    QAction* redo = w.Find<QAction>("Mnu_Redo");
    EXPECT_EQ(undo->text(), "&Undo Erase Head");
    EXPECT_FALSE(redo->isEnabled());

    w.Find<QPushButton>("Cmd_Clear")->click();
    ASSERT_EQ(std::ssize(w.store.Heads), 0);
    EXPECT_EQ(undo->text(), "&Undo Clear");
    const Canvas& canvas = w.window->GridCanvas();
    undo->trigger();
    EXPECT_EQ(w.Positions(), (std::vector<std::pair<float, float>>{{5, 5}, {15, 5}}));
    EXPECT_EQ(canvas.ColourAt(15, 5), HeadMarkerColour);
    undo->trigger();
    EXPECT_EQ(w.store.Heads, three) << "the erased head in its place, the others as they were";
    EXPECT_EQ(redo->text(), "&Redo Erase Head");

    redo->trigger();
    redo->trigger();
    EXPECT_EQ(std::ssize(w.store.Heads), 0);
    EXPECT_NE(canvas.ColourAt(5, 5), HeadMarkerColour);
    EXPECT_FALSE(redo->isEnabled());

    // Clear without heads goes back to the outlines; Undo brings heads mode and its area.
    w.Find<QPushButton>("Cmd_Clear")->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Area);
    undo->trigger();
    EXPECT_EQ(w.window->State().Mode, WindowMode::Heads);
    EXPECT_TRUE(w.store.HeadsMode);
    EXPECT_EQ(w.store.AppRate, area);

    // All the way back: Draw Sprinklers taken back leaves the area tools.
    while (undo->isEnabled())
        undo->trigger();
    EXPECT_EQ(w.window->State().Mode, WindowMode::Area);
    EXPECT_FALSE(w.store.HeadsMode);
    EXPECT_TRUE(w.Find<QPushButton>("Cmd_Spr")->isVisible());
    EXPECT_EQ(std::ssize(w.store.Heads), 0);
    redo->trigger();
    EXPECT_EQ(w.window->State().Mode, WindowMode::Heads);
    EXPECT_EQ(w.store.AppRate, area);
    EXPECT_EQ(w.host.busyDepth, 0);

    // A new action after an undo leaves nothing to redo.
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(20, 20));
    EXPECT_EQ(std::ssize(w.store.Heads), 1);
    EXPECT_FALSE(redo->isEnabled());
}

// A fill is one step; after its undo the fill is offered again and starts
// from the same anchor head.
TEST(HeadEditing, UndoOfAFillOffersTheFillAgain)
{
    Window w;
    w.NewGrid(30, 30);
    w.store.Slots[3].ListIndexField = 0;
    w.PressAltW();
    QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, w.At(5, 5));
    QAction* across = w.Find<QAction>("Mnu_Across");
    ASSERT_TRUE(across->isEnabled());

    Window::AnswerDialog({{"Txt_Fill", "5"}});
    across->trigger();
    const std::vector<std::pair<float, float>> filled = w.Positions();
    ASSERT_EQ(filled, (std::vector<std::pair<float, float>>{{5, 5}, {10, 5}, {15, 5}, {20, 5}, {25, 5}}));
    EXPECT_FALSE(across->isEnabled());
    QAction* undo = w.Find<QAction>("Mnu_Undo");
    EXPECT_EQ(undo->text(), "&Undo Fill Across");

    undo->trigger();
    EXPECT_EQ(w.Positions(), (std::vector<std::pair<float, float>>{{5, 5}}));
    EXPECT_TRUE(across->isEnabled());
    EXPECT_NE(w.window->GridCanvas().ColourAt(20, 5), HeadMarkerColour);
    Window::AnswerDialog({{"Txt_Fill", "5"}});
    across->trigger();
    EXPECT_EQ(w.Positions(), filled);

    // Redo after an undo of the fill: disabled again, as after the fill.
    undo->trigger();
    w.Find<QAction>("Mnu_Redo")->trigger();
    EXPECT_EQ(w.Positions(), filled);
    EXPECT_FALSE(across->isEnabled());
}

// Random sessions through the window's own commands, undo and redo among
// them: every change passes through the history, so undoing every step gives
// the layout as New made it and redoing every step the last one.
TEST(HeadEditing, ARandomSessionUndoesToItsStartAndRedoesToItsEnd)
{
    Window w;
    w.NewGrid(30, 30);
    for (SlotInfo& slot : w.store.Slots)
        slot.ListIndexField = 0;
    const LayoutState start = CaptureLayout(w.store);
    QAction* undo = w.Find<QAction>("Mnu_Undo");
    QAction* redo = w.Find<QAction>("Mnu_Redo");
    std::mt19937 random(20);
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto point = [&] { return w.At(pick(31), pick(31)); };

    for (int step = 0; step < 150; ++step) {
        const bool heads = w.store.HeadsMode;
        switch (pick(10)) {
        case 0:
            undo->trigger();
            break;
        case 1:
            redo->trigger();
            break;
        case 2:
            if (pick(3) == 0)
                w.Find<QPushButton>("Cmd_Clear")->click();
            break;
        case 3: // the right button: a point taken back, or a slot turned
            QTest::mouseClick(w.Grid(), Qt::RightButton, {}, point());
            break;
        case 4:
            if (!heads) {
                w.window->Heads().DetermineArea();
            } else {
                w.Find<QAction>("Mnu_Spr(10)")->trigger(); // Pointer: a drag
                QTest::mousePress(w.Grid(), Qt::LeftButton, {}, point());
                QTest::mouseRelease(w.Grid(), Qt::LeftButton, {}, point());
            }
            break;
        case 5:
            if (heads && w.Find<QAction>("Mnu_Across")->isEnabled()) {
                Window::AnswerDialog({{"Txt_Fill", QString::number(3 + pick(5))}});
                w.Find<QAction>(pick(2) ? "Mnu_Across" : "Mnu_Down")->trigger();
            } else if (!heads && w.store.GridWidth < 40) {
                Window::AnswerDialog({{"Txt_Grid(0)", QString::number(w.store.GridWidth + 1 + pick(3))}});
                w.Find<QAction>("Mnu_Grid_Size")->trigger();
            }
            break;
        case 6:
            if (heads) {
                QTimer::singleShot(0, [] {
                    QWidget* modal = QApplication::activeModalWidget();
                    ASSERT_NE(modal, nullptr);
                    auto* list = modal->findChild<QListWidget*>("Lst_Sprs");
                    if (list->count() > 0) {
                        list->item(list->count() - 1)->setSelected(true);
                        modal->findChild<QLineEdit*>("Txt_Runtime")->setText("75");
                    }
                    modal->findChild<QPushButton*>("Cmd_Close")->click();
                });
                w.Find<QAction>("Mnu_Run_Time")->trigger();
            }
            break;
        default: { // a press of a head tool (the Eraser among them), or an outline point
            if (heads)
                w.Find<QAction>(QString("Mnu_Spr(%1)").arg(3 + pick(7)).toLatin1().constData())->trigger();
            QPoint at = point();
            // Now and then an earlier vertex of the open outline, which closes it.
            const std::vector<OutlinePoint>& points = w.store.OutlinePoints;
            const std::size_t n = points.size();
            if (!heads && n >= 3 && points[n - 1].Continued && points[n - 2].Continued && pick(2) == 0)
                at = w.At(points[n - 3].X, points[n - 3].Y);
            QTest::mouseClick(w.Grid(), Qt::LeftButton, {}, at);
            break;
        }
        }
    }
    while (redo->isEnabled())
        redo->trigger();
    const LayoutState end = CaptureLayout(w.store);
    ASSERT_NE(end, start);
    while (undo->isEnabled())
        undo->trigger();
    EXPECT_EQ(CaptureLayout(w.store), start);
    EXPECT_EQ(w.window->State().Mode, WindowMode::Area);
    while (redo->isEnabled())
        redo->trigger();
    EXPECT_EQ(CaptureLayout(w.store), end);
    for (const ScriptedHost::Message& message : w.host.messages)
        EXPECT_EQ(message.text.find("undo history"), std::string::npos) << message.text;
    EXPECT_EQ(w.host.busyDepth, 0);
}
