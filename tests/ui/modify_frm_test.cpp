#include "dialogs/modify_frm.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/store.h"
#include "core/units.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/grid_spin.h"
#include "datafiles/profile_prep.h"
#include "draw/canvas.h"
#include "tests/scripted_host.h"
#include "tests/test_support.h"
#include "tests/turned_grid_check.h"

namespace {

// A three-quarter test of 11 × 11 cans, the head in the middle, wet from the
// direction across clockwise through 270 degrees but standing turned.
SprinklerGrid PartCircleTest(const std::string& code = "1", const std::string& pressure = "45")
{
    SprinklerGrid g;
    g.DataRows = g.DataCols = 11;
    g.DataSpacing = 3;
    g.DataCode = code;
    g.DataGrid.Resize(0, 12, 0, 12, 0.0f);
    for (int i = 1; i <= 11; ++i)
        for (int j = 1; j <= 11; ++j)
            if (!(i < 6 && j < 6)) // dry quarter above left
                g.DataGrid(i, j) = static_cast<float>(20 + 3 * i + 2 * j);
    g.DataGrid(6, 6) = 9999;
    g.HeadRow = g.HeadCol = 6;
    g.DataMax = 75;
    g.Profile.Manufacturer = "Demo Rotors";
    g.Profile.Model = "VR30";
    g.Profile.Nozzle = "#5";
    g.Profile.Pressure = pressure;
    g.Profile.FlowRate = "2.25";
    g.Profile.TestMinutes = "60";
    g.Profile.Arc = "270";
    g.Profile.TestDate = "07/10/95";
    return g;
}

class ModifyFrmTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        LoadEnglishUnits(store.Units);
        store.DataDir = dir.Path();
        WriteDataGridRaw(PartCircleTest(), dir.File("PART.DTA"));
        WriteDataGridRaw(PartCircleTest(" 5", "300"), dir.File("wet.dt5"));
        std::filesystem::create_directory(dir.File("sub"));
    }
    void TearDown() override { delete window; }

    void Open()
    {
        window = new Modify_Frm(store, host);
        window->show();
        window->resize(1000, 700);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    template <class T> T* Find(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListWidget* Files() const { return Find<QListWidget>("File1"); }
    QLineEdit* Rot() const { return Find<QLineEdit>("Txt_Rot"); }
    void Click(const char* button) { Find<QPushButton>(button)->click(); }
    void Choose(const QString& name)
    {
        auto found = Files()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        Files()->setCurrentItem(found.front());
    }
    // Enter in a field, through its key rule.
    void Enter(QLineEdit* field) { QTest::keyClick(field, Qt::Key_Return); }

    TempDir dir;
    Store store;
    ScriptedHost host;
    QPointer<Modify_Frm> window;
};

} // namespace

// Opened on the data directory: its grid files listed, the first one's header
// shown (seven labelled lines on the header picture), English units.
TEST_F(ModifyFrmTest, OpensOnTheDataDirectoryWithTheFirstFilesHeader)
{
    Open();
    ASSERT_EQ(Files()->count(), 2);
    EXPECT_EQ(Files()->currentItem()->text(), "PART.DTA");
    EXPECT_EQ(window->ShownFile(), dir.File("PART.DTA"));
    EXPECT_EQ(Find<QLineEdit>("Txt_File_Name")->text(), "PART.DTA");
    EXPECT_EQ(Find<QLabel>("Lbl_Measure")->text(), "English");
    EXPECT_TRUE(Find<QWidget>("Pic_Spr")->isVisible());
    EXPECT_FALSE(Find<QWidget>("Pic_Densogram")->isVisible());
    // The picture's scale runs from 0.5 to 8.5 down: line n starts at (n - 0.5) / 8 of its height.
    const QImage header = window->Header().Image();
    const int lineHeight = header.height() / 8;
    int inkedLines = 0;
    for (int line = 1; line <= 8; ++line) {
        const int top = static_cast<int>((line - 0.5) * header.height() / 8.0);
        bool inked = false;
        for (int y = top; y < std::min(top + lineHeight, header.height()) && !inked; ++y)
            for (int x = 0; x < header.width() && !inked; ++x)
                inked = (header.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        inkedLines += inked;
    }
    EXPECT_EQ(inkedLines, 7);
    EXPECT_TRUE(host.messages.empty());
}

// A typed name without an extension gets ".dta" and is looked up ignoring case;
// a found file is viewed; a missing one is named in upper case, title "Grid".
TEST_F(ModifyFrmTest, TypedNamesAreLookedUpInUpperCase)
{
    struct Case {
        QString typed, selected, message;
    };
    const Case cases[] = {
        {"part", "PART.DTA", ""},
        {"WET.DT5", "wet.dt5", ""},
        {"none", "", "NONE.DTA does not exist!"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        host.messages.clear();
        Files()->setCurrentRow(-1);
        QLineEdit* name = Find<QLineEdit>("Txt_File_Name");
        name->setText(c.typed);
        Enter(name);
        if (c.message.isEmpty()) {
            ASSERT_NE(Files()->currentItem(), nullptr);
            EXPECT_EQ(Files()->currentItem()->text(), c.selected);
            EXPECT_TRUE(Find<QWidget>("Pic_Densogram")->isVisible()) << "viewed";
            EXPECT_TRUE(window->windowTitle().startsWith("Modify File - Demo Rotors VR30 #5 @ "));
            EXPECT_TRUE(host.messages.empty());
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, c.message.toStdString());
            EXPECT_EQ(host.messages[0].title, "Grid");
            EXPECT_EQ(host.messages[0].flags, MbIconExclamation);
            EXPECT_EQ(name->selectedText(), name->text()) << "the name selected again";
        }
    }
}

// The angle steps by the buttons, wrapping past 360 and below 0; typing keeps it
// below 360, and every change draws the wedge again.
TEST_F(ModifyFrmTest, TurningWrapsAndRedrawsTheWedge)
{
    Open();
    Click("Cmd_View");
    EXPECT_EQ(Rot()->text(), "0");
    EXPECT_TRUE(Rot()->hasFocus());
    const QImage atZero = window->Densogram().Overlay();
    Click("Cmd_Rot(1)");
    EXPECT_EQ(Rot()->text(), "359");
    EXPECT_EQ(window->SpinAngle(), 359);
    Click("Cmd_Rot(0)");
    EXPECT_EQ(Rot()->text(), "360");
    EXPECT_EQ(window->Densogram().Overlay(), atZero) << "the wedge drawn anew, not added to";
    Click("Cmd_Rot(0)");
    EXPECT_EQ(Rot()->text(), "1");
    EXPECT_NE(window->Densogram().Overlay(), atZero);

    Rot()->selectAll();
    QTest::keyClicks(Rot(), "36");
    QTest::keyClicks(Rot(), "0");
    EXPECT_EQ(Rot()->text(), "36") << "360 cannot be typed";
    QTest::keyClicks(Rot(), "x");
    EXPECT_EQ(Rot()->text(), "36");
    EXPECT_EQ(window->SpinAngle(), 36);
}

// The header stays in view beside the picture; Alt+L pressed quicker than a
// button's animation still steps once a press; Save says what it wrote.
TEST_F(ModifyFrmTest, ViewKeepsTheHeaderStepsEachKeyPressAndSaveSaysWhere)
{
    Open();
    Choose("PART.DTA");
    Click("Cmd_View");
    QWidget* header = Find<QWidget>("Pic_Spr");
    QWidget* picture = Find<QWidget>("Pic_Densogram");
    ASSERT_TRUE(picture->isVisible());
    EXPECT_TRUE(header->isVisible());
    EXPECT_FALSE(header->geometry().intersects(picture->geometry()));
    EXPECT_TRUE(window->rect().contains(header->geometry()));

    for (int press = 0; press < 3; ++press)
        QTest::keyClick(window, Qt::Key_L, Qt::AltModifier);
    QTest::qWait(250); // past any animated click
    EXPECT_EQ(window->SpinAngle(), 3);
    EXPECT_EQ(Rot()->text(), "3");

    Click("Cmd_Spin");
    Click("Cmd_Save");
    ASSERT_TRUE(host.messages.empty()) << host.LastMessage();
    EXPECT_EQ(Find<QLabel>("Lbl_Status")->text(), "Saved as PART.DTm");
    Choose("wet.dt5");
    EXPECT_EQ(Find<QLabel>("Lbl_Status")->text(), "");
}

namespace {
class SpinSaveTest : public ModifyFrmTest, public ::testing::WithParamInterface<int> {};
} // namespace

// Spin and Save write the grid turned back by the angle under the name ending
// in "m", which the list then shows and selects; the file keeps what the
// search asks of a part circle: its code, its arc and the name's last letter.
TEST_P(SpinSaveTest, SavesTheTurnedGrid)
{
    const int angle = GetParam();
    Open();
    Rot()->setText(QString::number(angle));
    Click("Cmd_Spin");
    EXPECT_EQ(Rot()->text(), "0") << "the turned grid is viewed";
    Click("Cmd_Save");
    ASSERT_TRUE(host.messages.empty()) << host.LastMessage();

    const std::string saved = dir.File("PART.DTm");
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(Files()->currentItem()->text(), "PART.DTm");
    EXPECT_EQ(window->ShownFile(), saved);

    SprinklerGrid expected = RotateDataGrid(ReadDataGridFile(dir.File("PART.DTA")), static_cast<float>(360 - angle));
    expected.DataGrid(6, 6) = 9999; // the head marked again, at the middle of 0..12
    SprinklerGrid read = ReadDataGridFile(saved);
    EXPECT_TRUE(HoldsTurnedGrid(read, expected));
    EXPECT_EQ(read.DataCode, "1");
    EXPECT_EQ(read.Profile.Arc.TrimRight(), "270");
    EXPECT_EQ(read.Profile.Manufacturer.TrimRight(), "Demo Rotors");
}

INSTANTIATE_TEST_SUITE_P(Angles, SpinSaveTest, ::testing::Values(0, 90, 135, 360),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Degrees" + std::to_string(info.param);
                         });

// The command line's spin writes the same file as the window for the same angle.
TEST_F(ModifyFrmTest, CommandLineSpinWritesTheWindowsFile)
{
    Open();
    Rot()->setText("90");
    Click("Cmd_Spin");
    Click("Cmd_Save");
    const std::string windowBytes = dir.Read("PART.DTm");
    QProcess cli;
    cli.start(VELMORA_CLI, QStringList{"spin", QString::fromStdString(dir.File("PART.DTA")), "90", "--out",
                                       QString::fromStdString(dir.File("cli.dtm"))});
    ASSERT_TRUE(cli.waitForFinished());
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_EQ(dir.Read("cli.dtm"), windowBytes);
}

// Saving again asks first; No writes nothing, and the window then shows the
// file it would have written, so that Spin reads that one.
TEST_F(ModifyFrmTest, SavingAgainAsksAndNoKeepsTheFile)
{
    Open();
    Rot()->setText("90");
    Click("Cmd_Spin");
    Click("Cmd_Save");
    const std::string first = dir.Read("PART.DTm");
    Choose("PART.DTA");
    host.answers = {IdNo};
    Click("Cmd_Save");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "File " + dir.File("PART.DTm") + " already exists!, Overwrite?");
    EXPECT_EQ(host.messages[0].flags, MbYesNo);
    EXPECT_EQ(dir.Read("PART.DTm"), first);
    EXPECT_EQ(window->ShownFile(), dir.File("PART.DTm"));

    Click("Cmd_Spin");
    ASSERT_TRUE(window->Grid().has_value());
    EXPECT_EQ(*window->Grid(), SpinGrid(ReadDataGridFile(dir.File("PART.DTm")), 0));
}

TEST_F(ModifyFrmTest, SavingBeforeAFileIsChosenSaysSo)
{
    store.DataDir = dir.File("sub");
    Open();
    EXPECT_EQ(Files()->count(), 0);
    EXPECT_FALSE(Find<QWidget>("Pic_Spr")->isVisible());
    Click("Cmd_Save");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].flags, MbOk);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(EntriesIn(dir.File("sub")), 0u);
}

// A metric file is shown in metric units with the window's own unit values:
// the store's units, and the reports' resolution flag, stay as they were.
TEST_F(ModifyFrmTest, MetricFileUsesTheWindowsOwnUnits)
{
    store.RaisedResolution = true;
    const UnitTable before = store.Units;
    Open();
    Choose("wet.dt5");
    EXPECT_EQ(Find<QLabel>("Lbl_Measure")->text(), "Metric");
    Click("Cmd_View");
    EXPECT_EQ(window->windowTitle(), "Modify File - Demo Rotors VR30 #5 @ 2068.5 kPa");
    EXPECT_EQ(store.Units.PressureUnit.Str(), before.PressureUnit.Str());
    EXPECT_EQ(store.Units.PressureFactor, before.PressureFactor);
    EXPECT_TRUE(store.RaisedResolution);
    Choose("PART.DTA");
    EXPECT_EQ(Find<QLabel>("Lbl_Measure")->text(), "English");
    Click("Cmd_View");
    EXPECT_EQ(window->windowTitle(), "Modify File - Demo Rotors VR30 #5 @ 45.0 psi");
}

// The directory list opens a directory by Enter: no grid files there, nothing shown.
TEST_F(ModifyFrmTest, EnterInTheDirectoryListOpensIt)
{
    Open();
    QListWidget* dirs = Find<QListWidget>("Dir1");
    auto sub = dirs->findItems("sub", Qt::MatchEndsWith);
    ASSERT_EQ(sub.size(), 1);
    dirs->setCurrentItem(sub.front());
    dirs->setFocus();
    QTest::keyClick(dirs, Qt::Key_Return);
    EXPECT_EQ(window->CurrentDirectory(), dir.File("sub"));
    EXPECT_EQ(Files()->count(), 0);
    EXPECT_EQ(window->ShownFile(), "");
    EXPECT_TRUE(Find<QLineEdit>("Txt_File_Name")->text().isEmpty());
    EXPECT_FALSE(Find<QWidget>("Pic_Spr")->isVisible());
}

// The checks of the file shown stand under its header: the turned test's water
// outside its arc, and no warnings for the bundled clean full circle.
TEST_F(ModifyFrmTest, ShowsTheTestDataChecksUnderTheHeader)
{
    std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/samples/data/FULL1.DT1", dir.File("CLEAN.DT1"));
    Open();
    Choose("PART.DTA");
    auto* checks = Find<QLabel>("Lbl_Checks");
    ASSERT_TRUE(window->Checks().has_value());
    EXPECT_TRUE(checks->isVisible());
    EXPECT_TRUE(checks->text().contains("\narc: ")) << checks->text().toStdString();

    Choose("CLEAN.DT1");
    EXPECT_TRUE(window->Checks()->Warnings.empty());
    EXPECT_TRUE(checks->text().startsWith("Test-data checks: no warnings; 98.3 % of the stated 4.20 gpm caught"))
        << checks->text().toStdString();
}
