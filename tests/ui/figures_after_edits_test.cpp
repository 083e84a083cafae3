// The window's figures after sequences of commands, each compared with
// velmora-cli analyze of the layout the window saved.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/host.h"
#include "core/store.h"
#include "datafiles/layout_file.h"
#include "layoutwin/grid_frm.h"
#include "test_support.h"
#include "tests/scripted_host.h"
#include "ui/test_window.h"

namespace {

namespace fs = std::filesystem;

const std::string kSamples = std::string(VELMORA_SOURCE_DIR) + "/samples/data";

// A settings file naming `dataDir`, with FULL1.DT1 selected in the full-circle slot.
std::string SettingsText(const std::string& dataDir, bool metric)
{
    std::string text = "[Velmora settings]\r\n" + std::string(metric ? "-1" : "0") + "\r\n\"" + dataDir.substr(0, 2) +
                       "\"\r\n\"" + dataDir + "\"\r\nArial\r\n10\r\n0\r\n";
    for (int k = 0; k < 6; ++k)
        text += k == 3 ? "1,0\r\nFULL1.DT1\r\n\"FULL1.DT1\"\r\n0\r\n" : "0,-1\r\n";
    return text + "0,-1,15\r\n";
}

void CopySamples(const std::string& to)
{
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(kSamples))
        fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// The first line velmora-cli analyze prints (DU and CU), empty on failure.
std::string CliFigures(const std::string& arguments)
{
    const std::string command = std::string(VELMORA_CLI) + " analyze " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), n);
    if (pclose(pipe) != 0)
        return {};
    return out.substr(0, out.find('\n'));
}

// The main window on a program directory whose settings name `home`.
class Window : public TestWindow {
  public:
    explicit Window(const std::string& home)
    {
        program.Write("VELMORA.INI", SettingsText(home, false));
        Start(QSize(900, 700));
        host.messages.clear(); // the slot's file lies in the data directory, not here
    }

    std::string Status() const { return Find<QLabel>("Lbl_Xy(4)")->text().toStdString(); }

    void Open(const std::string& path)
    {
        host.fileAnswers.push_back(path);
        window->findChild<QAction*>("Mnu_Open")->trigger();
    }

    void SaveAs(const std::string& path)
    {
        host.fileAnswers.push_back(path);
        window->findChild<QAction*>("Mnu_Save(1)")->trigger();
    }

    // Done; the status text it leaves.
    std::string Done()
    {
        Find<QPushButton>("Cmd_Close")->click();
        return Status();
    }

    // The Grid command with `points` chosen as the point size.
    void GridPointSize(int points)
    {
        QTimer::singleShot(0, [points] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            ASSERT_EQ(modal->objectName(), "Grid_Size");
            modal->findChild<QComboBox*>("Cmb_Point")->setEditText(QString::number(points));
            modal->findChild<QPushButton*>("Cmd_OK")->click();
        });
        window->findChild<QAction*>("Mnu_Grid_Size")->trigger();
    }
};

// Each test works on its own copy of the bundled samples.
class FiguresAfterEdits : public ::testing::Test {
  protected:
    FiguresAfterEdits() : data(work.File("data")) { CopySamples(data); }

    // The data directory's own settings, with FULL1.DT1 in the full-circle slot.
    void WriteDataSettings(bool metric) const
    {
        std::ofstream(data + "/VELMORA.INI", std::ios::binary) << SettingsText(data, metric);
    }

    TempDir work;
    const std::string data;
};

// ---- Units ----------------------------------------------------------------------------

// A layout drawn in English and opened after its directory was switched to
// metric: the question, and each answer.
TEST_F(FiguresAfterEdits, ALayoutReopensInTheUnitsItWasDrawnIn)
{
    const std::string field = data + "/FIELD.lyt";
    std::string english;
    {
        Window w(work.Path());
        w.Open(data + "/SAMPLE.LYT");
        ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
        ASSERT_FALSE(w.store.MetricMode);
        w.SaveAs(field);
        ASSERT_TRUE(w.store.LayoutSaved) << w.host.LastMessage();
        english = w.Done();
    }
    EXPECT_EQ(ReadLayoutFile(field).Metric, std::optional<bool>(false));
    EXPECT_EQ(CliFigures(field), english);

    WriteDataSettings(true);
    // The command line reads the layout's own units under either setting.
    EXPECT_EQ(CliFigures(field), english);
    EXPECT_EQ(CliFigures(field + " --units metric").rfind("DU = ", 0), 0u);

    const std::string question =
        "FIELD.lyt was drawn in English units; Velmora is set to Metric. Open it in English units?";
    struct Row {
        int answer;
        WindowMode mode;
        bool metric;
    };
    for (const Row& row : {Row{IdYes, WindowMode::Heads, false}, Row{IdNo, WindowMode::Heads, true},
                           Row{IdCancel, WindowMode::StartScreen, false}}) {
        SCOPED_TRACE(row.answer);
        Window w(work.Path());
        w.host.answers.push_back(row.answer);
        const QString title = w.window->windowTitle();
        w.Open(field);
        ASSERT_FALSE(w.host.messages.empty());
        EXPECT_EQ(w.host.messages.front().text, question);
        EXPECT_EQ(w.host.messages.front().flags, MbYesNoCancel | MbIconQuestion);
        EXPECT_EQ(w.window->State().Mode, row.mode);
        EXPECT_EQ(w.store.MetricMode, row.metric);
        EXPECT_EQ(w.window->findChild<QAction*>("Mnu_Metric")->isChecked(), row.metric);
        if (row.answer == IdCancel) {
            EXPECT_EQ(w.store.DataDir, work.Path()) << "nothing opened";
            EXPECT_EQ(w.window->windowTitle(), title);
            continue;
        }
        EXPECT_EQ(w.store.DataDir, data);
        // The slots hold their sprinkler in the units now in force: 50 ft or 15.24 m.
        EXPECT_NEAR(w.store.Slots[3].Radius, row.metric ? 15.24 : 50, 0.01);
        if (row.answer == IdYes) {
            EXPECT_EQ(w.Done(), english);
        }
    }

    // A layout that records no units opens without a question, as before.
    Window w(work.Path());
    w.Open(data + "/SAMPLE.LYT");
    EXPECT_EQ(w.window->State().Mode, WindowMode::Heads);
    EXPECT_TRUE(w.store.MetricMode);
    for (const ScriptedHost::Message& m : w.host.messages)
        EXPECT_EQ(m.text.find("drawn in"), std::string::npos) << m.text;
}

// ---- The Grid command in heads mode ---------------------------------------------------

// A 12 × 7 field with a slanted outline whose edge runs close to the centres
// of divisions, so that the area found depends on the point size.
std::string SlantedField(const std::string& dir)
{
    LayoutData layout;
    layout.GridWidth = 12;
    layout.GridHeight = 7;
    layout.CellPixels = 15;
    layout.UnitLength = 5;
    layout.Polygons = {Polygon{{PointS{0, 0}, PointS{12, 6.9f}, PointS{0, 7}}, PointS{0, 0}, 1}};
    for (float x : {0.0f, 6.0f, 12.0f}) {
        PlacedHead head;
        head.X = x;
        head.Y = 0;
        head.Slot = Slot::FullCircle;
        head.EndAngle = TwoPi;
        head.DataFile = "FULL1.DT1";
        head.Radius = 48;
        layout.Heads.push_back(head);
    }
    layout.HeadsMode = true;
    layout.Metric = false;
    const std::string path = dir + "/SLANT.LYT";
    std::ofstream(path, std::ios::binary) << LayoutFileText(layout);
    return path;
}

int OutsidePoints(const Store& store)
{
    int n = 0;
    for (int y = 0; y <= store.GridHeight; ++y)
        for (int x = 0; x <= store.GridWidth; ++x)
            n += store.AppRate(x, y) < 0 ? 1 : 0;
    return n;
}

TEST_F(FiguresAfterEdits, TheGridCommandFindsTheAreaAgainAtTheNewPointSize)
{
    const std::string saved = data + "/AT6.LYT";
    Window w(work.Path());
    w.Open(SlantedField(data));
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
    const int outsideAt15 = OutsidePoints(w.store);

    w.GridPointSize(6);
    ASSERT_EQ(w.store.CellPixels, 6);
    EXPECT_NE(OutsidePoints(w.store), outsideAt15) << "the outline's edge falls elsewhere at 6 points";
    w.SaveAs(saved);
    EXPECT_EQ(w.Done(), CliFigures(saved));
}

// ---- The fills ----------------------------------------------------------------------

// An empty 120 × 100 field in heads mode.
std::string OpenField(const std::string& dir)
{
    LayoutData layout;
    layout.GridWidth = 120;
    layout.GridHeight = 100;
    layout.CellPixels = 6;
    layout.HeadsMode = true;
    layout.Metric = false;
    const std::string path = dir + "/OPEN.LYT";
    std::ofstream(path, std::ios::binary) << LayoutFileText(layout);
    return path;
}

// Answers the next modal dialog: its fields by name, then OK.
void AnswerDialog(std::vector<std::pair<QString, QString>> fields)
{
    QTimer::singleShot(0, [fields] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        for (const auto& [name, text] : fields)
            modal->findChild<QLineEdit*>(name)->setText(text);
        modal->findChild<QPushButton*>("Cmd_OK")->click();
    });
}

// A full circle typed in at (x, y).
void PlaceTyped(Window& w, const char* x, const char* y)
{
    QLineEdit* fx = w.Find<QLineEdit>("Txt_XY(0)");
    QLineEdit* fy = w.Find<QLineEdit>("Txt_XY(1)");
    fx->setText(x);
    fy->setText(y);
    w.Find<QPushButton>("Cmd_Anchor")->click();
}

std::vector<std::pair<float, float>> Positions(const Store& store)
{
    std::vector<std::pair<float, float>> out;
    for (std::size_t k = 0; k < store.Heads.size(); ++k)
        out.emplace_back(store.Heads[k].X, store.Heads[k].Y);
    return out;
}

// Across and Down reaches the last column Fill Across reaches.
TEST_F(FiguresAfterEdits, AcrossAndDownFillsEveryRowToTheEdge)
{
    WriteDataSettings(false);
    Window w(work.Path());
    w.Open(OpenField(data));
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
    ASSERT_EQ(w.window->State().CurrentTool, 3);
    PlaceTyped(w, "20", "20");
    ASSERT_EQ(std::ssize(w.store.Heads), 1);
    AnswerDialog({{"Txt_Fill(0)", "80"}, {"Txt_Fill(1)", "40"}, {"Txt_Fill(2)", "0"}});
    w.Find<QAction>("Mnu_AandD")->trigger();
    EXPECT_EQ(Positions(w.store), (std::vector<std::pair<float, float>>{{20, 20}, {100, 20}, {20, 60}, {100, 60}}));

    const std::string saved = data + "/FILLED.LYT";
    w.SaveAs(saved);
    EXPECT_EQ(w.Done(), CliFigures(saved));
}

// A fill that meets the head limit ends with a message, and Undo takes all
// of it back at once.
TEST_F(FiguresAfterEdits, AFillStopsCleanlyAtTheHeadLimit)
{
    WriteDataSettings(false);
    Window w(work.Path());
    w.Open(OpenField(data));
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
    PlaceTyped(w, "10", "50");
    ASSERT_EQ(std::ssize(w.store.Heads), 1);
    // As many heads as the layout holds, less three.
    const PlacedHead first = w.store.Heads[0];
    w.store.Heads.assign(32764, first);

    AnswerDialog({{"Txt_Fill", "10"}});
    w.host.messages.clear();
    w.Find<QAction>("Mnu_Across")->trigger();
    EXPECT_EQ(std::ssize(w.store.Heads), 32767);
    EXPECT_EQ(w.host.LastMessage(), "At most 32,767 heads: the fill stopped at (50, 50)"); // 20, 30 and 40 placed
    EXPECT_FALSE(w.Find<QAction>("Mnu_Across")->isEnabled());
    EXPECT_EQ(w.host.busyDepth, 0);

    w.Find<QAction>("Mnu_Undo")->trigger();
    EXPECT_EQ(std::ssize(w.store.Heads), 32764) << "the fill is one undo step";
}

// ---- The SC window ---------------------------------------------------------------

// An area beyond the largest window searched: the status text says what was
// searched, as velmora-cli does.
TEST_F(FiguresAfterEdits, TheSCLineSaysWhichWindowWasSearched)
{
    Window w(work.Path());
    w.Open(data + "/SAMPLE.LYT");
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
    w.Done();
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        modal->findChild<QLineEdit*>("Txt_Window")->setText("5000");
        modal->findChild<QPushButton*>("Cmd_OK")->click();
    });
    w.Find<QPushButton>("Cmd_SC")->click();
    EXPECT_NE(w.Status().find(" for 19 x 19 points (361 sq ft), the largest window searched"), std::string::npos)
        << w.Status();
    EXPECT_EQ(w.Status(), CliFigures(data + "/SAMPLE.LYT --sc 5000"));
}

// ---- Done without heads --------------------------------------------------------------

TEST_F(FiguresAfterEdits, DoneWithoutHeadsSaysSo)
{
    WriteDataSettings(false);
    Window w(work.Path());
    const std::string field = OpenField(data);
    w.Open(field);
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
    EXPECT_EQ(w.Done(), CliFigures(field) + " (the layout has no heads: every rate is 0)");
}

// ---- Slots ----------------------------------------------------------------------------

// Search, Close on a line whose file is gone by then: the slot holds no
// sprinkler (never the new file with the old radius) and places no heads.
TEST_F(FiguresAfterEdits, ASlotWhoseNewLineFailsToLoadHoldsNoSprinkler)
{
    WriteDataSettings(false);
    Window w(work.Path());
    w.Open(OpenField(data));
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
    PlaceTyped(w, "20", "20");
    ASSERT_FLOAT_EQ(w.store.Slots[3].Radius, 50);

    w.Find<QAction>("Mnu_Edit_Spr")->trigger();
    w.Find<QComboBox>("Cmb_Sprs(3)")->setFocus();
    bool searched = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        ASSERT_EQ(modal->objectName(), "Srch_Frm");
        auto* grids = modal->findChild<QListWidget*>("Lst_Grid");
        for (int i = 0; i < grids->count(); ++i)
            grids->item(i)->setSelected(grids->item(i)->text().contains("VM11"));
        fs::remove(data + "/FULL5.DT5");
        searched = true;
        modal->findChild<QPushButton*>("Cmd_Close")->click();
    });
    w.Find<QPushButton>("Cmd_Srch")->click();
    ASSERT_TRUE(searched);
    EXPECT_NE(w.host.LastMessage().find("FULL5.DT5: File not found"), std::string::npos) << w.host.LastMessage();
    EXPECT_EQ(w.store.Slots[3].ListIndexField, -1);
    EXPECT_EQ(w.store.Slots[3].Radius, 0);
    EXPECT_EQ(w.Find<QComboBox>("Cmb_Sprs(3)")->currentIndex(), -1);

    ASSERT_EQ(w.window->State().CurrentTool, 3);
    PlaceTyped(w, "60", "60");
    EXPECT_EQ(std::ssize(w.store.Heads), 1) << "a slot without a sprinkler places nothing";
    const std::string saved = data + "/AFTER.LYT";
    w.SaveAs(saved);
    EXPECT_EQ(w.Done(), CliFigures(saved));
}

// The open layout follows a switch of units, and an undo after it keeps them:
// the file saved records the units the layout was switched to.
TEST_F(FiguresAfterEdits, ALayoutIsSavedInTheUnitsSwitchedToAfterAnUndo)
{
    Window w(work.Path());
    w.Open(data + "/SAMPLE.LYT");
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
    ASSERT_FALSE(w.store.LayoutMetric);
    const std::vector<PlacedHead> heads = w.store.Heads;
    ASSERT_FALSE(heads.empty());
    w.Find<QPushButton>("Cmd_Clear")->click();
    ASSERT_TRUE(w.store.Heads.empty());
    w.window->findChild<QAction*>("Mnu_Metric")->trigger();
    EXPECT_TRUE(w.store.LayoutMetric);
    w.window->findChild<QAction*>("Mnu_Undo")->trigger();
    EXPECT_EQ(w.store.Heads, heads);
    EXPECT_TRUE(w.store.LayoutMetric) << "the undo takes back the Clear, not the units";

    const std::string field = data + "/SWITCHED.lyt";
    w.SaveAs(field);
    const LayoutData saved = ReadLayoutFile(field);
    EXPECT_EQ(saved.Metric, std::optional<bool>(true));
    EXPECT_EQ(saved.Heads, heads);
}

// A unit switch whose reload fails leaves the slot empty, not with the radius
// in the units it left.
TEST_F(FiguresAfterEdits, AUnitSwitchThatCannotReloadASlotEmptiesIt)
{
    Window w(data);
    ASSERT_EQ(w.store.Slots[3].ListIndexField, 0);
    ASSERT_FLOAT_EQ(w.store.Slots[3].Radius, 50);
    fs::remove(data + "/FULL1.DT1");
    w.window->findChild<QAction*>("Mnu_Metric")->trigger();
    EXPECT_TRUE(w.store.MetricMode);
    EXPECT_NE(w.host.LastMessage().find("FULL1.DT1: File not found"), std::string::npos) << w.host.LastMessage();
    EXPECT_EQ(w.store.Slots[3].ListIndexField, -1);
    EXPECT_EQ(w.store.Slots[3].Radius, 0);
}

} // namespace
