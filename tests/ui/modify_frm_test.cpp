#include "dialogs/modify_frm.h"

#include <algorithm>
#include <filesystem>
#include <functional>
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
#include <QTimer>
#include <gtest/gtest.h>

#include "core/store.h"
#include "core/units.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/grid_spin.h"
#include "datafiles/profile_prep.h"
#include "dialogs/import_csv_frm.h"
#include "draw/canvas.h"
#include "platform/canvas_widget.h"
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

// Whether every pixel of a picture is of one colour.
bool Uniform(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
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
        window = new Modify_Frm(store, host, host);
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
    EXPECT_TRUE(checks->text().startsWith("Test-data checks: no warnings; 96.1 % of the stated 4.30 gpm caught"))
        << checks->text().toStdString();
}

// Import CSV: the spreadsheet chosen, the form filled in with the preview
// following each change (a fault with its row and column, then the grid and
// its header), Import writing the file, which the window then lists and views.
TEST_F(ModifyFrmTest, ImportCsvPreviewsAndWritesTheReadings)
{
    Open();
    const std::string csv =
        dir.Write("lab readings.csv", "\xEF\xBB\xBF;0;3;6\n0;10;20,5;30\n3;40;9999;60\n6;70;80;90\n");
    host.fileAnswers.push_back(csv);
    std::string faultShown;
    bool previewed = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<ImportCsv_Frm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        auto field = [&](const char* name) { return form->findChild<QLineEdit*>(name); };
        // No spacing yet: the preview says what is missing, Import waits.
        faultShown = form->findChild<QLabel*>("Lbl_Preview")->text().toStdString();
        EXPECT_FALSE(form->findChild<QPushButton*>("Cmd_Import")->isEnabled());
        field("Txt_Spacing")->setText("3");
        field("Txt_Minutes")->setText("60");
        field("Txt_Maker")->setText("Demo Rotors");
        field("Txt_Flow")->setText("0.1");
        EXPECT_EQ(form->findChild<QLabel*>("Lbl_Extension")->text(), ".DT1");
        ASSERT_TRUE(form->Preview().has_value()) << form->Fault();
        EXPECT_EQ(form->Preview()->DataRows, 3);
        EXPECT_EQ(form->Preview()->DataGrid(1, 2), 20.5f);
        EXPECT_FALSE(Uniform(form->Densogram().Image())) << "the densogram as View shows it";
        EXPECT_FALSE(Uniform(form->Header().Image())) << "the header as View shows it";
        previewed = true;
        field("Txt_Name")->setText("LAB3.dt1");
        EXPECT_EQ(form->TargetName(), "LAB3.DT1") << "the extension typed is the code's";
        form->findChild<QPushButton*>("Cmd_Import")->click();
    });
    Click("Cmd_Import_Csv");
    EXPECT_TRUE(previewed);
    EXPECT_NE(faultShown.find("spacing"), std::string::npos) << faultShown;
    ASSERT_EQ(host.fileRequests.size(), 1u);
    EXPECT_EQ(host.fileRequests[0].initialDir, dir.Path());

    const SprinklerGrid written = ReadDataGridFile(dir.File("LAB3.DT1"));
    EXPECT_EQ(written.HeadRow, 2.0f);
    EXPECT_EQ(written.DataGrid(3, 3), 90.0f);
    EXPECT_EQ(written.Profile.Manufacturer.Str(), "Demo Rotors         ");
    EXPECT_EQ(window->ShownFile(), dir.File("LAB3.DT1"));
    EXPECT_EQ(Find<QLabel>("Lbl_Status")->text(), "Imported as LAB3.DT1");
    EXPECT_TRUE(Find<CanvasWidget>("Pic_Densogram")->isVisible());

    // A bad cell: named with its row and column, and nothing written.
    const std::string bad = dir.Write("bad.csv", "1,2\n3,x\n");
    host.fileAnswers.push_back(bad);
    std::string fault;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<ImportCsv_Frm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->findChild<QLineEdit*>("Txt_Spacing")->setText("3");
        form->findChild<QLineEdit*>("Txt_Minutes")->setText("60");
        fault = form->Fault();
        EXPECT_FALSE(form->findChild<QPushButton*>("Cmd_Import")->isEnabled());
        form->findChild<QPushButton*>("Cmd_Cancel")->click();
    });
    Click("Cmd_Import_Csv");
    EXPECT_EQ(fault, bad + ": row 2, column 2: \"x\" is not a number");
    EXPECT_FALSE(std::filesystem::exists(dir.File("BAD.DT1")));
}

// Closed while one of its own messages or file dialogs is up (a click still
// under way lands in that loop), the window hides at once, the command goes
// on to its end on widgets that are still there, and only then the window
// goes; a file chosen for a window already closed is not imported.
TEST_F(ModifyFrmTest, ClosedWhileItsMessageIsUpTheWindowGoesOnlyAfterTheCommand)
{
    struct Case {
        const char* what;
        std::function<void()> command;
        std::size_t messages;
    };
    const Case cases[] = {
        {"a typed name that does not exist",
         [this] {
             QLineEdit* name = Find<QLineEdit>("Txt_File_Name");
             name->setText("none");
             Enter(name);
         },
         1},
        {"Spin of a file gone meanwhile",
         [this] {
             std::filesystem::remove(dir.File("PART.DTA"));
             Enter(Rot());
         },
         1},
        {"a spreadsheet chosen for Import CSV",
         [this] {
             host.fileAnswers.push_back(dir.Write("late.csv", "1,2\n3,4\n"));
             Click("Cmd_Import_Csv");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        window->setAttribute(Qt::WA_DeleteOnClose);
        host.messages.clear();
        bool hiddenAndKept = false;
        host.whileShown = [&] {
            host.whileShown = nullptr;
            window->close();
            // What the message's own event loop would do with a window let go.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            hiddenAndKept = window && window->isHidden();
        };
        bool dialogOpened = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogOpened = true;
                modal->close();
            }
        });
        c.command();
        EXPECT_TRUE(hiddenAndKept);
        EXPECT_EQ(host.messages.size(), c.messages) << host.LastMessage();
        EXPECT_FALSE(dialogOpened) << "nothing more opened for a closed window";
        ASSERT_FALSE(window.isNull()) << "deleted before the command returned";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "still there after the command";
        delete window;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("LATE.DT1")));
}

// The checks follow the grid shown: the bundled turned test spun to where its
// arc belongs loses its arc warning at once, as velmora-cli check of the saved
// file says, and Save keeps the picture of the file it wrote.
TEST_F(ModifyFrmTest, SpinAndSaveKeepTheChecksAndThePictureOfTheGridShown)
{
    std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/samples/data/TURN270.DTA", dir.File("TURN.DTA"));
    Open();
    Choose("TURN.DTA");
    auto* checks = Find<QLabel>("Lbl_Checks");
    ASSERT_TRUE(checks->text().contains("\narc: ")) << checks->text().toStdString();

    Rot()->setText("45");
    Click("Cmd_Spin");
    ASSERT_TRUE(window->Checks().has_value() && window->Grid().has_value());
    EXPECT_EQ(window->Checks()->Warnings, CheckDataGrid(*window->Grid()).Warnings);
    EXPECT_TRUE(checks->isVisible());
    EXPECT_FALSE(checks->text().contains("arc: ")) << checks->text().toStdString();

    Click("Cmd_Save");
    ASSERT_TRUE(host.messages.empty()) << host.LastMessage();
    EXPECT_TRUE(Find<QWidget>("Pic_Densogram")->isVisible()) << "the picture stays after Save";
    EXPECT_TRUE(checks->isVisible());
    QProcess cli;
    cli.start(VELMORA_CLI, QStringList{"check", QString::fromStdString(dir.File("TURN.DTm"))});
    ASSERT_TRUE(cli.waitForFinished());
    const QString said = QString::fromLocal8Bit(cli.readAllStandardOutput());
    EXPECT_FALSE(said.contains("arc: ")) << said.toStdString();
    EXPECT_EQ(window->Checks()->Warnings, CheckDataGrid(ReadDataGridFile(dir.File("TURN.DTm"))).Warnings);
}

// The controls fit what they show: every caption inside its button, the
// folders' and files' names inside their lists, the name field apart from the
// list under it and framed so that it shows, and a strip test viewed as a strip.
TEST_F(ModifyFrmTest, ControlsHoldTheirTextsAndAStripShowsAsAStrip)
{
    const std::string deep = dir.File("samples of the field trials");
    std::filesystem::create_directory(deep);
    store.DataDir = deep;
    SprinklerGrid strip = PartCircleTest();
    strip.DataRows = 5;
    strip.DataCols = 31;
    strip.DataGrid.Resize(0, 6, 0, 32, 0.0f);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 31; ++j)
            strip.DataGrid(i, j) = 40;
    strip.DataGrid(3, 16) = 9999;
    strip.HeadRow = 3;
    strip.HeadCol = 16;
    strip.DataMax = 40;
    strip.Profile.Arc = "360";
    WriteDataGridRaw(strip, dir.File("samples of the field trials/STRIP.DT1"));
    WriteDataGridRaw(PartCircleTest(), dir.File("samples of the field trials/PART.DTA"));
    Open();

    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        const QString caption = button->text().remove(QLatin1Char('&'));
        EXPECT_LE(button->fontMetrics().horizontalAdvance(caption) + 8, button->width()) << caption.toStdString();
    }
    for (const char* name : {"Dir1", "File1"}) {
        QListWidget* list = Find<QListWidget>(name);
        for (int row = 0; row < list->count(); ++row)
            EXPECT_LE(list->fontMetrics().horizontalAdvance(list->item(row)->text()) + 8, list->viewport()->width())
                << list->item(row)->text().toStdString();
    }
    QWidget* field = Find<QWidget>("Txt_File_Name");
    EXPECT_LT(field->geometry().bottom(), Files()->geometry().top());
    const QImage shown = field->grab().toImage();
    EXPECT_LT(qGray(shown.pixel(0, shown.height() / 2)), 200) << "the field's frame shows on the white window";

    Choose("STRIP.DT1");
    Click("Cmd_View");
    EXPECT_TRUE(window->ShowsStrip());
    Choose("PART.DTA");
    EXPECT_FALSE(window->ShowsStrip());
}
