#include "layoutwin/grid_frm.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/store.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/layout_file.h"
#include "dialogs/modify_frm.h"
#include "layoutwin/help_commands.h"
#include "layoutwin/tool_pictures.h"
#include "platform/canvas_widget.h"
#include "platform/help_context.h"
#include "test_support.h"
#include "tests/scripted_host.h"
#include "ui/test_window.h"

namespace {

namespace fs = std::filesystem;

// A settings file whose data directory is `dataDir`, the lists empty.
std::string SettingsText(const std::string& dataDir, bool autoRotate)
{
    std::string text =
        "[Velmora settings]\r\n0\r\n\"" + dataDir.substr(0, 2) + "\"\r\n\"" + dataDir + "\"\r\nArial\r\n10\r\n0\r\n";
    for (int k = 0; k < 6; ++k)
        text += "0,-1\r\n";
    text += std::string("0,") + (autoRotate ? "-1" : "0") + ",15\r\n";
    return text;
}

// The program directory with its settings, a data directory, and the main
// window started on them with a scripted host.
class Harness : public TestWindow {
  public:
    explicit Harness(bool withSettings = true, bool autoRotate = true)
    {
        dataDir = program.File("data");
        fs::create_directory(dataDir);
        if (withSettings)
            program.Write("VELMORA.INI", SettingsText(dataDir, autoRotate));
        Start(QSize(800, 560));
        // A window of known size: the tests do not depend on the screen.
    }

    QWidget* Widget(const QString& name) const { return Find<QWidget>(name.toLatin1().constData()); }
    QAction* Action(const QString& name) const { return Find<QAction>(name.toLatin1().constData()); }
    // The picture box, and the drawing area inside its border that takes the mouse.
    QWidget* Picture() const { return Find<QWidget>("Pic_Grid"); }
    CanvasWidget* Grid() const { return Find<CanvasWidget>("Pic_Grid_Drawing"); }

    // New with the grid-size dialog answered: width, height, point size.
    void NewGrid(const QString& width, const QString& height, const QString& points = " 10")
    {
        QTimer::singleShot(0, [=] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            ASSERT_EQ(modal->objectName(), "Grid_Size");
            modal->findChild<QLineEdit*>("Txt_Grid(0)")->setText(width);
            modal->findChild<QLineEdit*>("Txt_Grid(1)")->setText(height);
            modal->findChild<QComboBox*>("Cmb_Point")->setEditText(points);
            modal->findChild<QPushButton*>("Cmd_OK")->click();
        });
        Find<QPushButton>("Cmd_New")->click();
        // The main window is active again once the dialog has gone.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A press on the grid picture at the grid position (x, y).
    void Press(double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Grid(), button, {}, window->GridCanvas().ToDevice(x, y));
    }

    std::string dataDir;
};

QStringList Indexed(const char* name, int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
    return names;
}

// ---- The four window modes -------------------------------------------------------

struct ModeRow {
    std::string name;
    std::function<void(Harness&)> enter;
    QStringList shown, hidden;           // controls
    QStringList menusShown, menusHidden; // menus and menu items (visible)
    QStringList enabled, disabled;       // menu items
    std::vector<std::pair<QString, QString>> captions;
    std::vector<std::pair<QString, int>> lefts; // tool bar buttons' left edges
};

TEST(MainWindow, EachModeShowsItsToolBarAndMenus)
{
    const std::vector<ModeRow> rows = {
        {"StartScreen",
         [](Harness&) {},
         {"Img_ZIR", "Img_Lyt", "Cmd_New", "Cmd_Open"},
         {"Pic_ToolBar", "Pic_Grid", "HScroll1", "VScroll1", "Frm_Sprs", "Pic_Gray(0)"},
         {"Mnu_File", "Mnu_Edit", "Mnu_Units", "Mnu_Hlp"},
         {"Mnu_Tool", "Mnu_Fill"},
         {"Mnu_New", "Mnu_Open", "Mnu_Fonts", "Mnu_Rotate(1)", "Mnu_Data(1)", "Mnu_Edit_Spr"},
         {"Mnu_Save(0)", "Mnu_Save(1)", "Mnu_Undo", "Mnu_Redo", "Mnu_Heads", "Mnu_Grid_Size", "Mnu_Run_Time",
          "Mnu_Across", "Mnu_Edit_Layout"},
         {},
         {}},
        {"AreaDrawing",
         [](Harness& h) { h.NewGrid("40", "30"); },
         QStringList{"Pic_ToolBar", "Cmd_Spr", "Cmd_Clear", "Pic_XY", "Cmd_Anchor", "Lbl_Xy(4)", "Pic_Grid",
                     "Lbl_Grid"} +
             Indexed("Img_Tools", 0, 2),
         {"Img_ZIR", "Img_Lyt", "Cmd_New", "Cmd_Open", "Cmd_Close", "Cmd_Copy", "Cmd_SC", "Lbl_Xy(1)", "Frm_Sprs"},
         QStringList{"Mnu_File", "Mnu_Edit", "Mnu_Tool", "Mnu_Hlp"} + Indexed("Mnu_Spr", 0, 2),
         QStringList{"Mnu_Units", "Mnu_Fill"} + Indexed("Mnu_Spr", 3, 10),
         {"Mnu_Save(0)", "Mnu_Save(1)", "Mnu_Grid_Size", "Mnu_Run_Time"},
         {"Mnu_Heads", "Mnu_Undo", "Mnu_Redo", "Mnu_Across", "Mnu_Edit_Layout"},
         {{"Cmd_Clear", "C&lear"}, {"Cmd_Anchor", "&Anchor"}, {"Cmd_Spr", "Dra&w Sprinklers"}},
         {{"Cmd_Clear", 193}}},
        {"HeadsMode",
         [](Harness& h) {
             h.NewGrid("40", "30");
             h.store.HeadsMode = true;
             h.window->EnterMode(WindowMode::Heads);
         },
         QStringList{"Cmd_Clear", "Cmd_Close", "Pic_XY", "Pic_Grid"} + Indexed("Img_Tools", 0, 7),
         {"Cmd_Spr", "Cmd_Copy", "Cmd_SC", "Cmd_Edit_Layout"},
         QStringList{"Mnu_Tool", "Mnu_Fill", "Mnu_Edit"} + Indexed("Mnu_Spr", 3, 10),
         QStringList{"Mnu_Units"} + Indexed("Mnu_Spr", 0, 2),
         {"Mnu_Save(0)", "Mnu_Heads", "Mnu_Grid_Size", "Mnu_Run_Time", "Mnu_Deg(1)"},
         {"Mnu_Across", "Mnu_Down", "Mnu_AandD"}, // nothing placed to fill from
         {{"Cmd_Close", "&Done"}, {"Cmd_Anchor", "&Place"}, {"Cmd_Clear", "C&lear"}},
         {{"Cmd_Clear", 192}, {"Cmd_Close", 233}}},
        {"ResultsView",
         [](Harness& h) {
             h.NewGrid("40", "30");
             h.store.HeadsMode = true;
             h.window->EnterMode(WindowMode::Heads);
             h.window->EnterMode(WindowMode::Results);
         },
         {"Cmd_Close", "Cmd_Clear", "Cmd_Edit_Layout", "Cmd_Copy", "Cmd_SC"},
         QStringList{"Pic_XY", "Lbl_Grid", "HScroll1", "VScroll1", "Cmd_Spr"} + Indexed("Img_Tools", 0, 7) +
             Indexed("Pic_Gray", 0, 2),
         {"Mnu_File", "Mnu_Hlp"},
         {"Mnu_Tool", "Mnu_Edit", "Mnu_Fill", "Mnu_Units"},
         {"Mnu_Save(0)", "Mnu_Save(1)", "Mnu_New", "Mnu_Edit_Layout"},
         {"Mnu_Undo", "Mnu_Redo"},
         {{"Cmd_Close", "E&xit"}, {"Cmd_Clear", "&Print"}, {"Cmd_Edit_Layout", "&Edit Layout"}},
         {{"Cmd_Close", 0}, {"Cmd_Clear", 41}, {"Cmd_Edit_Layout", 82}, {"Cmd_Copy", 155}, {"Cmd_SC", 196}}},
    };

    for (const ModeRow& row : rows) {
        SCOPED_TRACE(row.name);
        Harness h;
        row.enter(h);
        for (const QString& name : row.shown)
            EXPECT_TRUE(h.Widget(name)->isVisible()) << name.toStdString() << " shown";
        for (const QString& name : row.hidden)
            EXPECT_FALSE(h.Widget(name)->isVisible()) << name.toStdString() << " hidden";
        for (const QString& name : row.menusShown)
            EXPECT_TRUE(h.Action(name)->isVisible()) << name.toStdString() << " menu shown";
        for (const QString& name : row.menusHidden)
            EXPECT_FALSE(h.Action(name)->isVisible()) << name.toStdString() << " menu hidden";
        for (const QString& name : row.enabled)
            EXPECT_TRUE(h.Action(name)->isEnabled()) << name.toStdString() << " enabled";
        for (const QString& name : row.disabled)
            EXPECT_FALSE(h.Action(name)->isEnabled()) << name.toStdString() << " disabled";
        for (const auto& [name, caption] : row.captions)
            EXPECT_EQ(h.Find<QPushButton>(name.toLatin1().constData())->text(), caption) << name.toStdString();
        for (const auto& [name, left] : row.lefts)
            EXPECT_EQ(h.Widget(name)->x(), left) << name.toStdString();
    }
}

// The buttons whose role the mode gives them (Clear, Print, Done, Exit) are live
// in every mode they show in.
TEST(MainWindow, TheRoleButtonsAreLiveInEveryMode)
{
    Harness h;
    h.NewGrid("20", "20");
    h.Press(2, 2);
    h.Find<QPushButton>("Cmd_Clear")->click(); // back into area mode by Clear
    EXPECT_TRUE(h.Widget("Cmd_Clear")->isEnabled());

    h.store.HeadsMode = true;
    h.window->EnterMode(WindowMode::Heads);
    EXPECT_TRUE(h.Widget("Cmd_Close")->isEnabled()); // "&Done"
    EXPECT_TRUE(h.Widget("Cmd_Clear")->isEnabled());

    h.window->EnterMode(WindowMode::Results);
    EXPECT_TRUE(h.Widget("Cmd_Clear")->isEnabled()); // "&Print"
    EXPECT_TRUE(h.Widget("Cmd_Close")->isEnabled()); // "E&xit"
}

TEST(MainWindow, MenusCarryTheirShortcutsAndMarks)
{
    Harness h;
    const std::pair<const char*, const char*> shortcuts[] = {
        {"Mnu_Open", "Ctrl+F12"},    {"Mnu_Save(0)", "Shift+F12"}, {"Mnu_Save(1)", "F12"},
        {"Mnu_Exit(1)", "Ctrl+F4"},  {"Mnu_Undo", "Ctrl+Z"},       {"Mnu_Redo", "Ctrl+Y"},
        {"Mnu_Data(1)", "Ctrl+I"},   {"Mnu_Heads", "Ctrl+H"},      {"Mnu_Grid_Size", "Ctrl+G"},
        {"Mnu_Run_Time", "Ctrl+T"},  {"Mnu_Edit_Spr", "Ctrl+S"},   {"Mnu_Across", "Ctrl+A"},
        {"Mnu_Down", "Ctrl+D"},      {"Mnu_AandD", "Ctrl+B"},      {"Mnu_Deg(1)", "Ctrl+E"},
        {"Mnu_Rotate(1)", "Ctrl+O"}, {"Mnu_Outside", "Ctrl+P"},
    };
    for (const auto& [name, keys] : shortcuts)
        EXPECT_EQ(h.Action(name)->shortcut(), QKeySequence(keys)) << name;
    EXPECT_TRUE(h.Action("Mnu_English")->isChecked());
    EXPECT_FALSE(h.Action("Mnu_Metric")->isChecked());
    EXPECT_FALSE(h.Action("Mnu_Outside")->isChecked());

    // Auto Rotate toggles and its mark follows.
    ASSERT_TRUE(h.Action("Mnu_Rotate(1)")->isChecked());
    h.Action("Mnu_Rotate(1)")->trigger();
    EXPECT_FALSE(h.store.AutoRotate);
    EXPECT_FALSE(h.Action("Mnu_Rotate(1)")->isChecked());

    // The units switch loads the other table and moves the mark.
    h.Action("Mnu_Metric")->trigger();
    EXPECT_TRUE(h.store.MetricMode);
    EXPECT_EQ(h.store.Units.RateScale, 10);
    EXPECT_TRUE(h.Action("Mnu_Metric")->isChecked());
    EXPECT_FALSE(h.Action("Mnu_English")->isChecked());
}

// The menus are built from one table of commands: every item is named, and
// no key is given to two of them (the second would never run).
TEST(MainWindow, EveryMenuItemIsNamedAndEveryKeyRunsOneCommand)
{
    Harness h;
    std::map<QString, QString> owner; // key → the item it runs
    for (QAction* menuAction : h.window->menuBar()->actions()) {
        ASSERT_NE(menuAction->menu(), nullptr);
        for (QAction* item : menuAction->menu()->actions()) {
            EXPECT_FALSE(item->objectName().isEmpty()) << item->text().toStdString();
            if (item->isSeparator())
                continue;
            for (const QKeySequence& key : item->shortcuts()) {
                const auto [at, added] = owner.emplace(key.toString(), item->objectName());
                EXPECT_TRUE(added) << key.toString().toStdString() << ": " << at->second.toStdString() << " and "
                                   << item->objectName().toStdString();
            }
        }
    }
    EXPECT_EQ(owner.at("Ctrl+Shift+Z"), "Mnu_Redo");
    EXPECT_EQ(owner.at("Alt+3"), "Mnu_Recent(3)");
}

// ---- Start-up -----------------------------------------------------------------------

TEST(MainWindow, StartUpReadsTheSettingsOrGoesOnWithoutThem)
{
    struct Row {
        const char* name;
        bool withSettings;
        bool autoRotate;
        std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"WithoutSettingsFile", false, true, {": File not Found"}},
        {"AutoRotateStoredOff", true, false, {}},
        {"AutoRotateStoredOn", true, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness h(row.withSettings, row.autoRotate);
        std::vector<std::string> messages;
        for (const auto& m : h.host.messages)
            messages.push_back(m.text);
        std::vector<std::string> expected;
        for (const std::string& m : row.messages)
            expected.push_back(h.program.File("VELMORA.INI") + m); // the message names the file
        EXPECT_EQ(messages, expected);
        EXPECT_EQ(h.store.AutoRotate, row.autoRotate);
        EXPECT_EQ(h.Action("Mnu_Rotate(1)")->isChecked(), row.autoRotate);
        EXPECT_EQ(h.store.CellPixels, 10);
        EXPECT_EQ(h.store.SnapStep, 1.0f);
        EXPECT_EQ(h.store.Slots[1].StartAngle, -PiValue);
        EXPECT_EQ(h.host.busyDepth, 0);
        // The start screen is centred across the window, New and Open side by side.
        const int width = h.window->centralWidget()->width();
        for (const char* name : {"Img_ZIR", "Img_Lyt"}) {
            QWidget* w = h.Widget(name);
            EXPECT_LE(std::abs(w->x() + w->width() / 2 - width / 2), 1) << name;
        }
        const QWidget* newButton = h.Widget("Cmd_New");
        const QWidget* openButton = h.Widget("Cmd_Open");
        EXPECT_EQ(openButton->y(), newButton->y());
        EXPECT_GT(openButton->x(), newButton->x() + newButton->width());
        EXPECT_LE(std::abs((newButton->x() + openButton->x() + openButton->width()) / 2 - width / 2), 1);
    }
}

// ---- The grid view -----------------------------------------------------------------

TEST(MainWindow, NewShowsTheGridWithItsScrollBars)
{
    Harness h;
    h.NewGrid("40", "30");
    // (40 + 2 × 3) × 10 by (30 + 2 × 3) × 10 pixels.
    EXPECT_EQ(h.Picture()->size(), QSize(460, 360));
    EXPECT_EQ(h.Grid()->size(), QSize(458, 358)); // inside the picture's border
    EXPECT_EQ(h.Find<QLabel>("Lbl_Grid")->text(), "&Grid Size: 40.0' x 30.0', 1 Unit = 1.0'");
    // Not saved yet: the title marks it.
    EXPECT_EQ(ShownTitle(*h.window), "Velmora*");
    EXPECT_FALSE(h.store.LayoutSaved);

    auto* hBar = h.Find<QScrollBar>("HScroll1");
    auto* vBar = h.Find<QScrollBar>("VScroll1");
    EXPECT_EQ(hBar->minimum(), -1);
    EXPECT_EQ(vBar->minimum(), -4);

    // A window smaller than the picture: both bars, all three corner squares,
    // and the picture one division from the left, clear of the tool bar.
    h.window->resize(400, 300);
    QApplication::processEvents();
    const int w = h.window->centralWidget()->width();
    const int ht = h.window->centralWidget()->height();
    EXPECT_TRUE(hBar->isVisible());
    EXPECT_TRUE(vBar->isVisible());
    for (const QString& box : Indexed("Pic_Gray", 0, 2))
        EXPECT_TRUE(h.Widget(box)->isVisible()) << box.toStdString();
    EXPECT_EQ(hBar->maximum(), static_cast<int>(std::nearbyint(48 - w / 10.0)));
    EXPECT_EQ(vBar->maximum(), static_cast<int>(std::nearbyint(36 - ht / 10.0 + 2)));
    EXPECT_EQ(h.Picture()->pos(), QPoint(10, 40));
    EXPECT_EQ(h.Widget("Pic_Gray(0)")->pos(), QPoint(w - 17, ht - 17));

    // Scrolling moves the picture by whole divisions and wipes the temporary layer.
    h.Press(2, 2);
    QTest::mouseMove(h.Grid(), h.window->GridCanvas().ToDevice(5, 5));
    ASSERT_FALSE(h.window->GridCanvas().Overlay().isNull());
    hBar->setValue(5);
    vBar->setValue(2);
    EXPECT_EQ(h.Picture()->pos(), QPoint(-50, -20));
    const QImage overlay = h.window->GridCanvas().Overlay();
    bool empty = true;
    for (int y = 0; y < overlay.height() && empty; ++y)
        for (int x = 0; x < overlay.width() && empty; ++x)
            empty = qAlpha(overlay.pixel(x, y)) == 0;
    EXPECT_TRUE(empty);

    // The mouse wheel scrolls three divisions a notch, down and (with Shift) across.
    // A wheel over the grid reaches the window (the picture does not take it);
    // Qt passes a synthesized wheel event to no parent, so it goes to the window here.
    auto wheel = [&](QPoint angle, Qt::KeyboardModifiers modifiers) {
        const QPointF at = h.window->mapFromGlobal(h.Grid()->mapToGlobal(QPointF(20, 20)));
        QWheelEvent event(at, h.window->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(h.window.get(), &event);
    };
    wheel(QPoint(0, -120), Qt::NoModifier);
    EXPECT_EQ(vBar->value(), 5);
    wheel(QPoint(0, 120), Qt::NoModifier);
    EXPECT_EQ(vBar->value(), 2);
    wheel(QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(hBar->value(), 8);
    EXPECT_EQ(vBar->value(), 2);

    // A window larger than the picture: no bars, no squares, both bars at their minimum.
    h.window->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_FALSE(hBar->isVisible());
    EXPECT_FALSE(vBar->isVisible());
    for (const QString& box : Indexed("Pic_Gray", 0, 2))
        EXPECT_FALSE(h.Widget(box)->isVisible()) << box.toStdString();
    EXPECT_EQ(hBar->value(), -1);
    EXPECT_EQ(vBar->value(), -4);
    EXPECT_EQ(h.Picture()->pos(), QPoint(10, 40));
}

TEST(MainWindow, NewCancelledKeepsTheStartScreen)
{
    Harness h;
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->findChild<QPushButton*>("Cmd_Cancel")->click();
    });
    h.Find<QPushButton>("Cmd_New")->click();
    EXPECT_TRUE(h.Widget("Cmd_New")->isVisible());
    EXPECT_FALSE(h.Widget("Pic_Grid")->isVisible());
}

// ---- Outlines with the mouse, the typed coordinates and the keys -------------------

TEST(MainWindow, PolygonIsDrawnClosedAndTakenBackWithTheMouse)
{
    Harness h;
    h.NewGrid("20", "20");
    QAction* undo = h.Action("Mnu_Undo");
    ASSERT_FALSE(undo->isEnabled());

    h.Press(2, 2);
    h.Press(9.3, 2.2); // snapped to (9, 2)
    EXPECT_EQ(h.Find<QLineEdit>("Txt_XY(0)")->text(), "9.0");
    EXPECT_EQ(h.Find<QLineEdit>("Txt_XY(1)")->text(), "2.0");
    h.Press(9, 8);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(std::ssize(h.store.OutlinePoints), 3);
    h.Press(2, 2);
    EXPECT_EQ(h.store.Polygons, (std::vector<Polygon>{Polygon{{{2, 2}, {9, 2}, {9, 8}}, {2, 2}, 0}}));
    EXPECT_FALSE(h.store.LayoutSaved);
    // The grey fill is in the picture the area step reads.
    EXPECT_EQ(h.window->GridCanvas().ColourAt(7.5, 3.5), std::optional<QRgb>(qRgb(128, 128, 128)));

    // Typed coordinates: Enter in X moves to Y, Enter in Y anchors there.
    QLineEdit* x = h.Find<QLineEdit>("Txt_XY(0)");
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, "12a.5"); // the letter is refused
    EXPECT_EQ(x->text(), "12.5");
    QTest::keyClick(x, Qt::Key_Return);
    QLineEdit* y = h.Find<QLineEdit>("Txt_XY(1)");
    EXPECT_TRUE(y->hasFocus());
    y->selectAll();
    QTest::keyClicks(y, "14");
    QTest::keyClick(y, Qt::Key_Return);
    ASSERT_EQ(std::ssize(h.store.OutlinePoints), 1);
    EXPECT_EQ(h.store.OutlinePoints[0], (OutlinePoint{12, 14, false})); // 12.5 snaps to the even 12
    EXPECT_TRUE(x->hasFocus());

    // Insert adds a point at the last mouse position; Delete takes the last one back.
    QTest::mouseMove(h.Grid(), h.window->GridCanvas().ToDevice(15, 14));
    QTest::keyClick(h.Grid(), Qt::Key_Insert);
    EXPECT_EQ(std::ssize(h.store.OutlinePoints), 2);
    QTest::keyClick(h.Grid(), Qt::Key_Delete);
    EXPECT_EQ(std::ssize(h.store.OutlinePoints), 1);

    // The right button takes back the last point, then the polygon.
    h.Press(3, 3, Qt::RightButton);
    EXPECT_EQ(std::ssize(h.store.OutlinePoints), 0);
    EXPECT_FALSE(h.store.OutlineOpen);
    const std::vector<Polygon> polygon = h.store.Polygons;
    h.Press(3, 3, Qt::RightButton);
    EXPECT_TRUE(h.store.Polygons.empty());
    EXPECT_EQ(h.window->GridCanvas().ColourAt(7.5, 3.5), std::optional<QRgb>(qRgb(255, 255, 255)));
    // Undo brings the polygon back, and draws it.
    EXPECT_EQ(undo->text(), "&Undo Take Back Outline");
    undo->trigger();
    EXPECT_EQ(h.store.Polygons, polygon);
    EXPECT_EQ(h.window->GridCanvas().ColourAt(7.5, 3.5), std::optional<QRgb>(qRgb(128, 128, 128)));
    EXPECT_EQ(h.host.busyDepth, 0);
}

TEST(MainWindow, ToolChoicePressesItsButton)
{
    Harness h;
    h.NewGrid("20", "20");
    EXPECT_EQ(h.Widget("Img_Tools(2)")->toolTip(), "Non-Filled Polygon");
    QTest::mouseClick(h.Widget("Img_Tools(2)"), Qt::LeftButton);
    EXPECT_EQ(h.window->State().CurrentTool, 2);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(h.Action(QStringLiteral("Mnu_Spr(%1)").arg(k))->isChecked(), k == 2) << k;
    const QPixmap shown = h.Find<QLabel>("Img_Tools(2)")->pixmap();
    ASSERT_EQ(shown.size(), QSize(kToolPictureWidth, kToolPictureHeight));
    EXPECT_EQ(shown.toImage(), ToolPicture(2, true).toImage());
    EXPECT_EQ(h.Find<QLabel>("Img_Tools(0)")->pixmap().toImage(), ToolPicture(0, false).toImage());
    EXPECT_NE(ToolPicture(0, false).toImage(), ToolPicture(0, true).toImage());
    h.Action("Mnu_Spr(1)")->trigger();
    EXPECT_EQ(h.window->State().CurrentTool, 1);
    // A closed polygon takes the style of the tool.
    for (auto [x, y] : {std::pair{1, 1}, {5, 1}, {5, 5}, {1, 1}})
        h.Press(x, y);
    ASSERT_EQ(h.store.Polygons.size(), 1u);
    EXPECT_EQ(h.store.Polygons[0].Vertices.size(), 3u);
    EXPECT_EQ(h.store.Polygons[0].Style, 1);
}

TEST(MainWindow, HeadToolOfAnEmptySlotIsRefused)
{
    Harness h;
    h.NewGrid("20", "20");
    h.store.HeadsMode = true;
    h.window->EnterMode(WindowMode::Heads);
    ASSERT_LT(h.store.Slots[1].ListIndexField, 0);
    const QImage before = h.Find<QLabel>("Img_Tools(1)")->pixmap().toImage();

    QTest::mouseClick(h.Widget("Img_Tools(1)"), Qt::LeftButton);
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_EQ(h.host.messages[0].text, "No sprinkler selected");
    EXPECT_EQ(h.host.messages[0].flags, MbIconExclamation);
    EXPECT_EQ(h.host.messages[0].title, "Velmora");
    EXPECT_EQ(h.host.beeps, 1);
    EXPECT_EQ(h.window->State().CurrentTool, 0);
    EXPECT_EQ(h.Find<QLabel>("Img_Tools(1)")->pixmap().toImage(), before);
    EXPECT_TRUE(h.Action("Mnu_Spr(3)")->isChecked());
    EXPECT_FALSE(h.Action("Mnu_Spr(4)")->isChecked());

    // The Eraser and the Pointer need no sprinkler; the Pointer shows the arrow.
    h.Action("Mnu_Spr(10)")->trigger();
    EXPECT_EQ(h.window->State().CurrentTool, 7);
    EXPECT_EQ(h.host.messages.size(), 1u);
    EXPECT_EQ(h.Find<QLabel>("Img_Tools(7)")->pixmap().toImage(), ToolPicture(10, true).toImage());
    EXPECT_EQ(h.Grid()->cursor().shape(), Qt::ArrowCursor);
}

// F1 on a tool button or on "&Anchor" / "&Place" opens the topic of the tool set shown.
TEST(MainWindow, ToolBarHelpFollowsTheMode)
{
    Harness h;
    h.NewGrid("20", "20");
    auto contexts = [&] {
        return std::pair{HelpContextOf(h.Widget("Img_Tools(0)")), HelpContextOf(h.Widget("Cmd_Anchor"))};
    };
    EXPECT_EQ(contexts(), (std::pair{1301, 1301}));
    h.store.HeadsMode = true;
    h.window->EnterMode(WindowMode::Heads);
    EXPECT_EQ(contexts(), (std::pair{1303, 1302}));
    // Clear without heads returns to area mode.
    h.Find<QPushButton>("Cmd_Clear")->click();
    ASSERT_FALSE(h.store.HeadsMode);
    EXPECT_EQ(contexts(), (std::pair{1301, 1301}));
}

TEST(MainWindow, PrinterFontIsKeptWhenTheDialogIsCancelled)
{
    Harness h;
    const std::string name = h.store.PrinterFontName;
    const std::int16_t size = h.store.PrinterFontSize;
    h.host.fontAnswer = std::nullopt;
    h.Action("Mnu_Fonts")->trigger();
    EXPECT_EQ(h.store.PrinterFontName, name);
    EXPECT_EQ(h.store.PrinterFontSize, size);
    EXPECT_TRUE(h.host.messages.empty());

    h.host.fontAnswer = FontChoice{"Courier", 12};
    h.Action("Mnu_Fonts")->trigger();
    EXPECT_EQ(h.store.PrinterFontName, "Courier");
    EXPECT_EQ(h.store.PrinterFontSize, 12);
}

// A failure of a placement typed with Enter is reported like one of the
// "&Anchor" button, and goes no further than the command. A number past the
// single range has no single to become and is refused the same way.
TEST(MainWindow, FailureOfATypedPlacementIsReported)
{
    struct Row {
        const char* name;
        const char* field;
        QString text;
        bool typed; // typed key by key, else pasted
    };
    const Row rows[] = {
        {"PastedBeyondAnyRange", "Txt_XY(1)", "1e999", false},
        {"TypedBeyondTheSingleRange", "Txt_XY(0)", "1" + QString(39, '0'), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness h;
        h.NewGrid("20", "20");
        QLineEdit* field = h.Find<QLineEdit>(row.field);
        field->setFocus();
        field->selectAll();
        if (row.typed)
            QTest::keyClicks(field, row.text);
        else
            field->setText(row.text);
        EXPECT_EQ(field->text(), row.text);
        QLineEdit* y = h.Find<QLineEdit>("Txt_XY(1)");
        y->setFocus();
        QTest::keyClick(y, Qt::Key_Return);
        ASSERT_EQ(h.host.messages.size(), 1u);
        EXPECT_EQ(h.host.messages[0].text, ErrorText(ErrOverflow));
        EXPECT_EQ(h.host.messages[0].flags, MbIconExclamation);
        EXPECT_EQ(std::ssize(h.store.OutlinePoints), 0);
        EXPECT_EQ(h.host.busyDepth, 0);
    }
}

// Typed coordinates snap as the singles they are held in: ten times 0.35 is
// 3.5 in single precision and rounds up, as does ten times 1.15.
TEST(MainWindow, TypedCoordinatesSnapToTenthsOfTheirSingleValue)
{
    Harness h;
    h.NewGrid("20", "20");
    h.store.SnapStep = 0.1f;
    QLineEdit* x = h.Find<QLineEdit>("Txt_XY(0)");
    QLineEdit* y = h.Find<QLineEdit>("Txt_XY(1)");
    x->setFocus();
    QTest::keyClicks(x, "0.35");
    QTest::keyClick(x, Qt::Key_Return);
    QTest::keyClicks(y, "1.15");
    QTest::keyClick(y, Qt::Key_Return);
    ASSERT_EQ(std::ssize(h.store.OutlinePoints), 1);
    EXPECT_EQ(h.store.OutlinePoints[0], (OutlinePoint{0.4f, 1.2f, false}));
    EXPECT_EQ(x->text(), "0.4");
    EXPECT_EQ(y->text(), "1.2");
}

// ---- Keys and presses on the main window ------------------------------------------

// After a typed placement the focus is in Txt_XY(0); the menu keys must still
// reach their commands rather than the field's own undo and select-all.
TEST(MainWindow, MenuShortcutsWinOverTheCoordinateFields)
{
    Harness h;
    h.NewGrid("20", "20");
    h.Press(2, 2);
    h.Press(5, 2);
    QLineEdit* x = h.Find<QLineEdit>("Txt_XY(0)");
    x->setFocus();
    QTest::keyClicks(x, "7");
    QTest::keyClick(x, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(std::ssize(h.store.OutlinePoints), 1); // Undo took the last point back
    EXPECT_EQ(x->text(), "7");                       // and the field kept its text
    QTest::keyClick(x, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(std::ssize(h.store.OutlinePoints), 2); // Redo, by either key
    QTest::keyClick(x, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(x, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(std::ssize(h.store.OutlinePoints), 2);
    EXPECT_EQ(x->text(), "7");

    // Fill Across in heads mode, where its menu is shown.
    h.store.HeadsMode = true;
    h.window->EnterMode(WindowMode::Heads);
    QAction* across = h.Action("Mnu_Across");
    QSignalSpy triggered(across, &QAction::triggered);
    x->setFocus();
    // While Fill Across is off, Ctrl+A stays the field's select-all.
    ASSERT_FALSE(across->isEnabled());
    QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(x->selectedText(), x->text());
    EXPECT_EQ(triggered.count(), 0);
    across->setEnabled(true);
    QTest::keyClick(x, Qt::Key_End);
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->windowTitle(), "Fill Across");
        modal->findChild<QPushButton*>("Cmd_Cancel")->click();
    });
    QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(x->selectedText().isEmpty());
}

TEST(MainWindow, GridCaptionTakesItsOwnPresses)
{
    Harness h;
    h.NewGrid("20", "20");
    QWidget* caption = h.Widget("Lbl_Grid");
    ASSERT_TRUE(caption->isVisible());
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(4, caption->height() / 2));
    QTest::mouseClick(caption, Qt::RightButton, {}, QPoint(4, caption->height() / 2));
    EXPECT_EQ(std::ssize(h.store.OutlinePoints), 0);
    EXPECT_TRUE(h.store.Polygons.empty());
    EXPECT_FALSE(h.Action("Mnu_Undo")->isEnabled());
}

// Enter on a focused button of the main window presses it, as Space does.
TEST(MainWindow, EnterPressesTheFocusedButton)
{
    struct Row {
        const char* name;
        const char* button;
        std::function<void(Harness&)> before;
        std::function<void(Harness&)> check;
    };
    const std::vector<Row> rows = {
        {"NewLayoutAtStartUp", "Cmd_New", [](Harness&) {}, [](Harness& h) { EXPECT_TRUE(h.Picture()->isVisible()); }},
        {"Anchor", "Cmd_Anchor",
         [](Harness& h) {
             h.NewGrid("20", "20");
             h.Find<QLineEdit>("Txt_XY(0)")->setText("3");
             h.Find<QLineEdit>("Txt_XY(1)")->setText("4");
         },
         [](Harness& h) {
             ASSERT_EQ(std::ssize(h.store.OutlinePoints), 1);
             EXPECT_EQ(h.store.OutlinePoints[0], (OutlinePoint{3, 4, false}));
         }},
        {"Clear", "Cmd_Clear",
         [](Harness& h) {
             h.NewGrid("20", "20");
             h.Press(2, 2);
         },
         [](Harness& h) { EXPECT_EQ(std::ssize(h.store.OutlinePoints), 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness h;
        row.before(h);
        auto* button = h.Find<QPushButton>(row.button);
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        // The grid-size dialog that New opens is answered.
        QTimer::singleShot(0, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != "Grid_Size")
                return;
            modal->findChild<QLineEdit*>("Txt_Grid(0)")->setText("10");
            modal->findChild<QLineEdit*>("Txt_Grid(1)")->setText("10");
            modal->findChild<QPushButton*>("Cmd_OK")->click();
        });
        QTest::keyClick(button, Qt::Key_Return);
        row.check(h);
    }
}

// Home, End and Page Down scroll the view; an arrow key moves the pointer by
// one snapping step, and the read-out follows it.
TEST(MainWindow, GridKeysScrollTheViewAndStepThePointer)
{
    Harness h;
    h.NewGrid("40", "30");
    h.window->resize(400, 300);
    QApplication::processEvents();
    auto* hBar = h.Find<QScrollBar>("HScroll1");
    auto* vBar = h.Find<QScrollBar>("VScroll1");
    ASSERT_TRUE(hBar->isVisible() && vBar->isVisible());
    CanvasWidget* grid = h.Grid();
    grid->setFocus();

    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(hBar->value(), hBar->maximum());
    EXPECT_EQ(vBar->value(), vBar->maximum());
    QTest::keyClick(grid, Qt::Key_Home);
    EXPECT_EQ(hBar->value(), hBar->minimum());
    EXPECT_EQ(vBar->value(), vBar->minimum());
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(vBar->value(), std::min(vBar->maximum(), vBar->minimum() + 10));
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_EQ(vBar->value(), vBar->minimum());

    // The pointer over the point (5, 5), then one step right and one down.
    QCursor::setPos(grid->mapToGlobal(h.window->GridCanvas().ToDevice(5, 5)));
    QApplication::processEvents();
    ASSERT_EQ(h.Find<QLineEdit>("Txt_XY(0)")->text(), "5.0");
    QTest::keyClick(grid, Qt::Key_Right);
    QApplication::processEvents();
    QTest::keyClick(grid, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(h.Find<QLineEdit>("Txt_XY(0)")->text(), "6.0");
    EXPECT_EQ(h.Find<QLineEdit>("Txt_XY(1)")->text(), "6.0");

    // Within a division of the left edge of a view scrolled across, Left
    // scrolls it back one division and the pointer stays where it is, as
    // Right does at the right edge.
    QWidget* client = h.Widget("Grid_Frm_Client");
    QTest::keyClick(grid, Qt::Key_End);
    for (int x : {3, 10}) {
        SCOPED_TRACE(x);
        const QPoint at(x, client->height() / 2);
        QCursor::setPos(client->mapToGlobal(at));
        QApplication::processEvents();
        const int before = hBar->value();
        QTest::keyClick(grid, Qt::Key_Left);
        QApplication::processEvents();
        EXPECT_EQ(hBar->value(), before - 1);
        EXPECT_EQ(client->mapFromGlobal(QCursor::pos()), at);
    }
    const QPoint right(h.Find<QScrollBar>("VScroll1")->x() - 3, client->height() / 2);
    QCursor::setPos(client->mapToGlobal(right));
    QApplication::processEvents();
    const int before = hBar->value();
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(hBar->value(), before + 1);
}

// Help ▸ About shows the one About box, again and again.
TEST(MainWindow, AboutShowsTheOneAboutBox)
{
    Harness h;
    h.Action("Mnu_About")->trigger();
    h.Action("Mnu_About")->trigger();
    const QList<QDialog*> boxes = h.window->findChildren<QDialog*>("AboutBox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->isVisible());
    boxes[0]->findChild<QPushButton*>("Cmd_OK")->click();
    EXPECT_FALSE(boxes[0]->isVisible());
    h.Action("Mnu_About")->trigger();
    EXPECT_EQ(h.window->findChildren<QDialog*>("AboutBox").size(), 1);
    EXPECT_TRUE(boxes[0]->isVisible());
}

// Help ▸ User Guide hands the guide's index to the desktop's browser; a guide
// that is missing or that no browser opens is reported.
TEST(MainWindow, UserGuideOpensTheIndexInTheBrowser)
{
    Harness h;
    std::vector<QUrl> opened;
    bool browserOpens = true;
    h.window->Help().SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return browserOpens;
    });
    QAction* guide = h.Action("Mnu_User_Guide");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->text(), "User &Guide");
    EXPECT_TRUE(guide->isEnabled());
    const std::string index = h.program.File("guide/index.html");

    guide->trigger();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(h.host.LastMessage(), "The user guide is not installed: " + index);

    fs::create_directory(h.program.File("guide"));
    std::ofstream(index) << "<html></html>";
    h.host.messages.clear();
    guide->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(index)));
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_TRUE(h.host.messages.empty()) << h.host.LastMessage();

    browserOpens = false;
    guide->trigger();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(h.host.LastMessage(), "No web browser could open the user guide: " + index);
}

// The help window stands beside the work: clear of the menu and the tool bar,
// closed by Esc or its Close button.
TEST(MainWindow, HelpWindowOpensClearOfTheMenuAndToolBar)
{
    Harness h;
    {
        std::ifstream shipped(VELMORA_BUILD_ROOT "/VELMORA.HLP", std::ios::binary);
        ASSERT_TRUE(shipped);
        std::ofstream(h.program.File("VELMORA.HLP"), std::ios::binary) << shipped.rdbuf();
    }
    h.NewGrid("20", "20");
    QWidget* toolBar = h.Widget("Pic_ToolBar");
    const int commandsBottom = toolBar->mapToGlobal(QPoint(0, toolBar->height())).y();
    h.Action("Mnu_Help(2)")->trigger();
    auto* help = h.window->findChild<QWidget*>("Help_Frm");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    EXPECT_GE(help->frameGeometry().top(), commandsBottom);

    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    h.Action("Mnu_Help(3)")->trigger();
    ASSERT_TRUE(help->isVisible());
    EXPECT_TRUE(h.host.messages.empty()) << h.host.LastMessage();
    h.Find<QPushButton>("Cmd_HelpClose")->click();
    EXPECT_FALSE(help->isVisible());
}

// ---- Save, Save As and the save question ----------------------------------------

TEST(MainWindow, SaveWritesALayoutThatReadsBack)
{
    Harness h;
    h.NewGrid("30", "20");
    for (auto [x, y] : {std::pair{2, 2}, {8, 2}, {8, 6}, {2, 2}, {12, 12}, {15, 13}})
        h.Press(x, y);
    const std::string path = h.program.File("yard.lyt");
    h.host.fileAnswers = {path};
    h.Action("Mnu_Save(0)")->trigger(); // untitled: Save asks for a name

    ASSERT_EQ(h.host.fileRequests.size(), 1u);
    const FileDialogRequest& request = h.host.fileRequests[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.filter, "Layout Files (*.lyt)|*.lyt");
    EXPECT_EQ(request.defaultExt, "lyt");
    EXPECT_EQ(request.initialDir, h.dataDir);
    EXPECT_TRUE(h.store.LayoutSaved);
    EXPECT_EQ(h.store.LayoutFile, path);
    EXPECT_EQ(ShownTitle(*h.window), "Velmora - " + path);

    const LayoutData read = ReadLayoutFile(path);
    EXPECT_EQ(read.GridWidth, 30);
    EXPECT_EQ(read.GridHeight, 20);
    EXPECT_EQ(read.Polygons.size(), 1u);
    EXPECT_EQ(read.Polygons, h.store.Polygons);
    EXPECT_EQ(read.Outline, (std::vector<OutlinePoint>{{12, 12, false}, {15, 13, true}}));
    EXPECT_FALSE(read.HeadsMode);

    // A titled layout is saved again without a dialog.
    h.Press(17, 13);
    EXPECT_FALSE(h.store.LayoutSaved);
    QTest::keyClick(h.window.get(), Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(h.host.fileRequests.size(), 1u);
    EXPECT_TRUE(h.store.LayoutSaved);
    EXPECT_EQ(ReadLayoutFile(path).Outline.size(), 3u);
}

// The layout counts as saved exactly while the history stands at the step
// that was saved: the title's mark and the save question follow it.
TEST(MainWindow, TheSavedStateFollowsTheHistory)
{
    Harness h;
    h.NewGrid("20", "20");
    h.Press(2, 2);
    h.Press(6, 2);
    const std::string path = h.program.File("steps.lyt");
    h.host.fileAnswers = {path};
    h.Action("Mnu_Save(1)")->trigger();
    ASSERT_TRUE(h.store.LayoutSaved);

    QAction* undo = h.Action("Mnu_Undo");
    QAction* redo = h.Action("Mnu_Redo");
    h.Press(6, 8);
    EXPECT_EQ(ShownTitle(*h.window), "Velmora - " + path + "*");
    undo->trigger(); // back at the saved step
    EXPECT_TRUE(h.store.LayoutSaved);
    EXPECT_EQ(ShownTitle(*h.window), "Velmora - " + path);
    EXPECT_TRUE(h.window->ConfirmSave());
    EXPECT_TRUE(h.host.messages.empty()) << "no question while nothing differs from the file";

    undo->trigger(); // before the saved step: changed again
    EXPECT_FALSE(h.store.LayoutSaved);
    h.host.answers = {IdNo};
    EXPECT_TRUE(h.window->ConfirmSave());
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_EQ(h.host.messages[0].text, "The current file has not been saved, save it now?");
    redo->trigger();
    EXPECT_TRUE(h.store.LayoutSaved);

    // The Grid command is a step: its undo gives the old size and picture back.
    const QSize picture = h.Picture()->size();
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        modal->findChild<QLineEdit*>("Txt_Grid(0)")->setText("30");
        modal->findChild<QPushButton*>("Cmd_OK")->click();
    });
    h.Action("Mnu_Grid_Size")->trigger();
    ASSERT_EQ(h.store.GridWidth, 30);
    EXPECT_EQ(undo->text(), "&Undo Grid");
    EXPECT_FALSE(h.store.LayoutSaved);
    undo->trigger();
    EXPECT_EQ(h.store.GridWidth, 20);
    EXPECT_EQ(h.store.AppRate.FirstHigh(), 21);
    EXPECT_EQ(h.Picture()->size(), picture);
    EXPECT_TRUE(h.store.LayoutSaved);

    // Open starts a history of its own.
    h.host.fileAnswers = {path};
    h.Action("Mnu_Open")->trigger();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_TRUE(h.store.LayoutSaved);
}

// A layout changed behind the history's back is not "undone" into another one.
TEST(MainWindow, UndoRefusesALayoutItsHistoryDoesNotDescribe)
{
    Harness h;
    h.NewGrid("20", "20");
    h.Press(2, 2);
    h.Press(6, 2);
    h.store.OutlinePoints[1].X = 7; // by no command
    h.Action("Mnu_Undo")->trigger();
    EXPECT_EQ(std::ssize(h.store.OutlinePoints), 2);
    EXPECT_EQ(h.store.OutlinePoints[1].X, 7);
    EXPECT_EQ(h.host.LastMessage(), "The layout no longer matches the undo history; the history has been emptied.");
    EXPECT_FALSE(h.Action("Mnu_Undo")->isEnabled());
    EXPECT_FALSE(h.store.LayoutSaved) << "still not saved";
}

TEST(MainWindow, SaveAsOverAnExistingFileAsksAndLoopsBack)
{
    Harness h;
    h.NewGrid("10", "10");
    const std::string existing = h.program.Write("old.lyt", "old contents");
    h.host.fileAnswers = {existing, std::nullopt};
    h.host.answers = {IdNo};
    h.Action("Mnu_Save(1)")->trigger();

    EXPECT_EQ(h.host.fileRequests.size(), 2u); // No showed the dialog again
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_EQ(h.host.messages[0].text, "File Exists, Overwrite?");
    EXPECT_EQ(h.host.messages[0].flags, MbYesNo | MbIconStop);
    EXPECT_EQ(h.host.messages[0].title, "Velmora");
    EXPECT_EQ(h.program.Read("old.lyt"), "old contents");
    EXPECT_FALSE(h.store.LayoutSaved);
    EXPECT_TRUE(h.store.LayoutFile.empty());

    // Yes replaces it.
    h.host.fileAnswers = {existing};
    h.host.answers = {IdYes};
    h.Action("Mnu_Save(1)")->trigger();
    EXPECT_TRUE(h.store.LayoutSaved);
    EXPECT_EQ(ReadLayoutFile(existing).GridWidth, 10);
}

TEST(MainWindow, FailedSaveReportsAndKeepsTheOldFile)
{
    Harness h;
    h.NewGrid("10", "10");
    const std::string locked = h.program.File("locked");
    fs::create_directory(locked);
    const std::string old = locked + "/plan.lyt";
    {
        std::ofstream(old) << "old plan";
    }
    chmod(h.program.Path().c_str(), 0755);
    chmod(old.c_str(), 0644);
    chmod(locked.c_str(), 0555);

    h.host.fileAnswers = {old};
    h.host.answers = {IdYes};
    {
        AsOrdinaryUser user;
        h.Action("Mnu_Save(1)")->trigger();
    }
    ASSERT_EQ(h.host.messages.size(), 2u);
    EXPECT_EQ(h.host.messages[0].text, "File Exists, Overwrite?");
    EXPECT_EQ(h.host.messages[1].text, old + ": Permission denied");
    EXPECT_EQ(h.host.messages[1].flags, MbIconExclamation);
    EXPECT_EQ(h.program.Read("locked/plan.lyt"), "old plan");
    EXPECT_FALSE(h.store.LayoutSaved);
    EXPECT_TRUE(h.store.LayoutFile.empty());
    EXPECT_EQ(ShownTitle(*h.window), "Velmora*");
    EXPECT_EQ(h.host.busyDepth, 0);

    // A close guarded by that save is abandoned.
    h.host.fileAnswers = {old};
    h.host.answers = {IdYes, IdYes};
    {
        AsOrdinaryUser user;
        EXPECT_FALSE(h.window->close());
    }
    EXPECT_TRUE(h.window->isVisible());
}

// New on an unsaved layout asks first: Cancel, and Yes with a cancelled Save As,
// abandon it before the grid dialog; Yes with a save and No go on to the dialog.
TEST(MainWindow, NewAsksToSaveTheOpenLayoutFirst)
{
    struct Row {
        std::string name;
        int answer;
        bool chooseFile; // Save As is answered with a file name, else cancelled
        bool gridDialog, saved;
    };
    const std::vector<Row> rows = {
        {"Cancel", IdCancel, false, false, false},
        {"YesThenSaveAsCancelled", IdYes, false, false, false},
        {"YesThenSaved", IdYes, true, true, true},
        {"No", IdNo, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness h;
        h.NewGrid("10", "10");
        h.Press(3, 3);
        const std::string path = h.program.File("plan.lyt");
        h.host.answers = {row.answer};
        if (row.chooseFile)
            h.host.fileAnswers = {path};
        // The grid dialog, when it comes, is cancelled: the open layout stays.
        bool gridDialog = false;
        QTimer cancelGrid;
        cancelGrid.setSingleShot(true);
        QObject::connect(&cancelGrid, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == "Grid_Size") {
                gridDialog = true;
                modal->findChild<QPushButton*>("Cmd_Cancel")->click();
            }
        });
        cancelGrid.start(0);
        h.Action("Mnu_New")->trigger();

        ASSERT_EQ(h.host.messages.size(), 1u);
        EXPECT_EQ(h.host.messages[0].text, "The current file has not been saved, save it now?");
        EXPECT_EQ(h.host.fileRequests.size(), row.answer == IdYes ? 1u : 0u);
        EXPECT_EQ(gridDialog, row.gridDialog);
        EXPECT_EQ(fs::exists(path), row.saved);
        EXPECT_EQ(h.store.LayoutSaved, row.saved);
        EXPECT_EQ(std::ssize(h.store.OutlinePoints), 1);
        EXPECT_TRUE(h.Picture()->isVisible());
    }
}

TEST(MainWindow, ClosingWithUnsavedChangesAsksFirst)
{
    Harness h;
    h.NewGrid("10", "10");
    h.Press(3, 3);
    fs::remove(h.program.File("VELMORA.INI"));
    QSignalSpy ended(h.window.get(), &Grid_Frm::programEnded);

    h.host.answers = {IdCancel};
    EXPECT_FALSE(h.window->close());
    EXPECT_TRUE(h.window->isVisible());
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_EQ(h.host.messages[0].text, "The current file has not been saved, save it now?");
    EXPECT_EQ(h.host.messages[0].flags, MbYesNoCancel | MbIconExclamation);
    EXPECT_EQ(h.host.beeps, 1);
    EXPECT_FALSE(fs::exists(h.program.File("VELMORA.INI")));
    EXPECT_EQ(ended.count(), 0);

    h.host.answers = {IdNo};
    EXPECT_TRUE(h.window->close());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(h.host.fileRequests.empty());
    // Both settings files: the program's own and the data directory's.
    ASSERT_TRUE(fs::exists(h.program.File("VELMORA.INI")));
    ASSERT_TRUE(fs::exists(h.dataDir + "/VELMORA.INI"));
    EXPECT_EQ(h.program.Read("VELMORA.INI"), SettingsText(h.dataDir, true));
}

TEST(MainWindow, ClearInAreaModeRemovesTheOutlines)
{
    Harness h;
    h.NewGrid("10", "10");
    for (auto [x, y] : {std::pair{1, 1}, {4, 1}, {4, 4}, {1, 1}, {6, 6}})
        h.Press(x, y);
    h.store.LayoutSaved = true;
    h.Find<QPushButton>("Cmd_Clear")->click();
    EXPECT_TRUE(h.store.Polygons.empty());
    EXPECT_EQ(std::ssize(h.store.OutlinePoints), 0);
    EXPECT_FALSE(h.store.LayoutSaved);
    EXPECT_EQ(h.window->GridCanvas().ColourAt(2.5, 1.5), std::optional<QRgb>(qRgb(255, 255, 255)));
    EXPECT_EQ(h.host.busyDepth, 0);
}

} // namespace

// File > Modify Grid File as a new user meets it: one window on the data
// directory's grid files; the bundled turned test, turned by 45 degrees, spun
// and saved, gives the three-quarter file ending in m; Close ends the window.
TEST(MainWindow, ModifyGridFileTurnsAndSavesAGridOfTheDataDirectory)
{
    Harness h;
    fs::copy_file(std::string(VELMORA_SOURCE_DIR) + "/samples/data/TURN270.DTA", h.dataDir + "/TURN270.DTA");
    h.Action("Mnu_Modify(1)")->trigger();
    h.Action("Mnu_Modify(1)")->trigger();
    ASSERT_EQ(h.window->findChildren<Modify_Frm*>().size(), 1u) << "one window, raised again";
    Modify_Frm* frm = h.window->findChild<Modify_Frm*>();
    auto* files = frm->findChild<QListWidget*>("File1");
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->currentItem()->text(), "TURN270.DTA");

    frm->findChild<QPushButton*>("Cmd_View")->click();
    for (int k = 0; k < 45; ++k)
        frm->findChild<QPushButton*>("Cmd_Rot(0)")->click();
    EXPECT_EQ(frm->SpinAngle(), 45);
    frm->findChild<QPushButton*>("Cmd_Spin")->click();
    frm->findChild<QPushButton*>("Cmd_Save")->click();
    EXPECT_TRUE(h.host.messages.empty()) << h.host.LastMessage();

    // What the search asks of a three-quarter grid file: arc 270, a code other
    // than " 3", and a name ending in m.
    SprinklerGrid saved = ReadDataGridFile(h.dataDir + "/TURN270.DTm");
    EXPECT_EQ(saved.Profile.Arc.TrimRight(), "270");
    EXPECT_NE(saved.DataCode, " 3");
    // Turned back by 45 degrees, the dry quarter lies above and right of the
    // head, where the program's three-quarter heads leave it.
    const int r = static_cast<int>(saved.HeadRow), c = static_cast<int>(saved.HeadCol);
    EXPECT_EQ(saved.DataGrid(r - 4, c + 4), 0);
    EXPECT_GT(saved.DataGrid(r + 4, c + 4), 0);
    EXPECT_GT(saved.DataGrid(r - 4, c - 4), 0);

    QPointer<Modify_Frm> watch(frm);
    frm->findChild<QPushButton*>("Cmd_Close")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}
