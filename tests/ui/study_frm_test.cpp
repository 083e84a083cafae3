// The spacing study window through the real main window, offscreen: opened on
// a palette slot, a range run and sorted, its figures beside velmora-cli
// study's, and Use for Fill handing the spacing to Fill Across and Down.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QXYSeries>
#include <gtest/gtest.h>

#include "cli/cli_support.h"
#include "core/store.h"
#include "dialogs/study_frm.h"
#include "layoutwin/grid_frm.h"
#include "ui/test_window.h"

namespace {

// The main window with the bundled full-circle rotor in the Full slot.
class Window : public TestWindow {
  public:
    Window()
    {
        Start(QSize(900, 700));
        host.messages.clear(); // no settings file: "File not Found"
        store.DataDir = program.Path();
        std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/samples/data/FULL1.DT1",
                                   program.File("FULL1.DT1"));
        store.ListEntries.Resize(0, 5, 0, 0);
        store.ListEntries(3, 0) = ListEntry{FixedText<12>("FULL1.DT1"), 0};
        store.SprinklerLists[3].Items = {"FULL1.DT1"};
        store.SprinklerLists[3].Selected = 0;
        store.Slots[3].Radius = 50;
        store.Slots[3].ListIndexField = 0;
    }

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
};

std::vector<double> Column(QTableWidget* table, int column)
{
    std::vector<double> values;
    for (int row = 0; row < table->rowCount(); ++row)
        values.push_back(table->item(row, column)->data(Qt::UserRole).toDouble());
    return values;
}

TEST(StudyFrm, StudiesTheSlotsSprinklerAndHandsTheBestSpacingToTheFill)
{
    Window w;
    Window::AnswerDialog({{"Txt_Grid(0)", "150"}, {"Txt_Grid(1)", "150"}});
    w.Find<QPushButton>("Cmd_New")->click();
    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    QTest::keyClick(w.window.get(), Qt::Key_W, Qt::AltModifier); // Draw Sprinklers
    QTest::qWait(250);
    ASSERT_TRUE(w.store.HeadsMode) << w.host.LastMessage();
    ASSERT_EQ(w.window->State().CurrentTool, 3);
    float x = 10, y = 10;
    w.window->PlaceAt(1, 0, x, y); // the anchor of the fill
    ASSERT_EQ(std::ssize(w.store.Heads), 1);

    // Edit ▸ Spacing Study opens on the current tool's slot.
    w.Find<QAction>("Mnu_Study")->trigger();
    Study_Frm* study = w.window->StudyWindow();
    ASSERT_NE(study, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(study));
    ASSERT_TRUE(study->Sprinkler().has_value());
    EXPECT_TRUE(study->findChild<QLabel*>("Lbl_Sprinkler")->text().contains("FULL1.DT1"));

    study->findChild<QComboBox*>("Cmb_Pattern")->setCurrentIndex(2);       // Triangular
    EXPECT_TRUE(study->findChild<QLineEdit*>("Txt_Rows(0)")->isEnabled()); // blank: equilateral rows
    study->findChild<QLineEdit*>("Txt_Spacing(0)")->setText("30");
    study->findChild<QLineEdit*>("Txt_Spacing(1)")->setText("50");
    study->findChild<QLineEdit*>("Txt_Spacing(2)")->setText("5");
    study->findChild<QLineEdit*>("Txt_SC")->setText("100");
    study->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(study));
    study->findChild<QComboBox*>("Cmb_Pattern")->setFocus();
    QTest::qWait(100);                                  // the activation settles before the keys
    QTest::keyClick(study, Qt::Key_N, Qt::AltModifier); // Run (the button shows itself pressed first)
    QTest::qWait(250);
    EXPECT_TRUE(w.host.messages.empty()) << w.host.LastMessage();
    ASSERT_EQ(study->Results().size(), 5u);

    // Best CU first, and the best row selected.
    auto* table = study->findChild<QTableWidget*>("Grd_Results");
    std::vector<double> cu = Column(table, 3);
    EXPECT_TRUE(std::is_sorted(cu.rbegin(), cu.rend()));
    ASSERT_TRUE(study->Selected().has_value());
    double best = 0;
    for (const SpacingFigures& f : study->Results())
        best = std::max<double>(best, f.ChristiansenCU);
    EXPECT_EQ(study->Selected()->ChristiansenCU, best);
    const SpacingFigures chosen = *study->Selected();

    // A click on a heading sorts by that column.
    QHeaderView* header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    std::vector<double> spacing = Column(table, 0);
    if (!std::is_sorted(spacing.begin(), spacing.end()))
        std::reverse(spacing.begin(), spacing.end());
    EXPECT_EQ(spacing, (std::vector<double>{30, 35, 40, 45, 50}));
    table->sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(Column(table, 1), (std::vector<double>{25, 30, 35, 40, 45})) << "rows S·√3/2 to the nearest can";

    // The figures are velmora-cli study's for the same input.
    RunResult cli = RunCli({"study", w.program.File("FULL1.DT1"), "--pattern", "triangle", "--spacing", "30:50:5",
                            "--sc", "100", "--units", "english", "--json"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    const Json results = ParseJson(cli.out)["results"];
    ASSERT_EQ(results.items.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        const SpacingFigures& f = study->Results()[k];
        EXPECT_FLOAT_EQ(f.ChristiansenCU, static_cast<float>(results.items[k]["cu"].number));
        EXPECT_FLOAT_EQ(f.DistUniformity, static_cast<float>(results.items[k]["du"].number));
        EXPECT_FLOAT_EQ(*f.SchedCoeff, static_cast<float>(results.items[k]["sc"].number));
    }

    // The plot: CU, DU lq and DU lh at every spacing.
    const QList<QAbstractSeries*> series = study->Chart()->series();
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(static_cast<QXYSeries*>(series[0])->count(), 5);

    // The chosen spacing again, its cell drawn, then Use for Fill.
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->data(Qt::UserRole).toDouble() == chosen.Spacing)
            table->selectRow(row);
    ASSERT_EQ(study->Selected()->Spacing, chosen.Spacing);
    EXPECT_FALSE(study->findChild<QLabel*>("Pic_Cell")->pixmap().isNull());
    QTest::keyClick(study, Qt::Key_L, Qt::AltModifier); // Use for Fill
    QTest::qWait(250);
    const float unit = w.store.UnitLength;
    const HeadEditing& editing = w.window->State().Editing;
    EXPECT_FLOAT_EQ(editing.FillAcrossStep, chosen.Spacing / unit);
    EXPECT_FLOAT_EQ(editing.FillDownStep, chosen.RowSpacing / unit);
    EXPECT_FLOAT_EQ(editing.RowOffset, chosen.Spacing / 2 / unit);

    // Esc closes the study; Fill Across and Down takes the steps as they stand.
    QTest::keyClick(study, Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_EQ(w.window->StudyWindow(), nullptr);
    w.window->activateWindow();
    Window::AnswerDialog({});
    w.Find<QAction>("Mnu_AandD")->trigger();
    ASSERT_GT(std::ssize(w.store.Heads), 4);
    const float across = chosen.Spacing / unit;
    const float down = chosen.RowSpacing / unit;
    bool alongTheRow = false;
    bool shiftedRow = false;
    for (std::size_t k = 0; k < w.store.Heads.size(); ++k) {
        const PlacedHead& h = w.store.Heads[k];
        alongTheRow = alongTheRow || (h.Y == 10 && h.X == 10 + across);
        const float inRow = std::fmod(h.X - 10 + 10 * across, across);
        // The shifted row stands half a spacing along, to the snapping step.
        shiftedRow = shiftedRow || (h.Y == 10 + down && std::fabs(inRow - across / 2) <= w.store.SnapStep / 2);
    }
    EXPECT_TRUE(alongTheRow);
    EXPECT_TRUE(shiftedRow);
}

TEST(StudyFrm, RefusesWhatItCannotStudyAndKeepsItsSprinkler)
{
    Window w;
    w.Find<QAction>("Mnu_Study")->trigger(); // start screen: the active slot (quarter) holds nothing
    Study_Frm* study = w.window->StudyWindow();
    ASSERT_NE(study, nullptr);
    EXPECT_FALSE(study->Sprinkler().has_value());
    study->findChild<QPushButton*>("Cmd_Run")->click();
    EXPECT_EQ(w.host.LastMessage(), "Choose a sprinkler for the study first.");

    // A part circle chosen with the file dialog is refused with its reason.
    std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/samples/data/ARC270.DTM",
                               w.program.File("ARC270.DTM"));
    w.host.fileAnswers = {w.program.File("ARC270.DTM")};
    study->findChild<QPushButton*>("Cmd_File")->click();
    EXPECT_NE(w.host.LastMessage().find("for full circles: this test covers 270 degrees"), std::string::npos)
        << w.host.LastMessage();
    EXPECT_FALSE(study->Sprinkler().has_value());

    // A full circle wetting less far on one side is studied, its warning above the table.
    std::ostringstream windy;
    windy << "9,9,5\r\n1\r\nR\r\n01/02/95\r\nWindy test\r\nMaker\r\n45\r\n2.5\r\n60\r\nh\r\nh\r\nN\r\n";
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            windy << (r == 5 && c == 5 ? 9999 : r >= 4 && r <= 8 && c >= 2 && c <= 8 ? 40 + r + c : 0) << "\r\n";
    windy << "360\r\nt\r\nM\r\nLab\r\nnote\r\n";
    std::ofstream(w.program.File("WINDY.DT1"), std::ios::binary) << windy.str();
    w.host.messages.clear();
    w.host.fileAnswers = {w.program.File("WINDY.DT1")};
    study->findChild<QPushButton*>("Cmd_File")->click();
    EXPECT_TRUE(w.host.messages.empty()) << w.host.LastMessage();
    ASSERT_TRUE(study->Sprinkler().has_value());
    auto* warnings = study->findChild<QLabel*>("Lbl_Warnings");
    EXPECT_FALSE(warnings->isHidden());
    EXPECT_TRUE(warnings->text().startsWith("Warning: reach: the cans are wet 5 ft above the head but 15 ft below"))
        << warnings->text().toStdString();

    ASSERT_TRUE(study->StudySlot(Slot::FullCircle));
    EXPECT_TRUE(warnings->isHidden()) << "the bundled rotor wets evenly";
    study->findChild<QLineEdit*>("Txt_Spacing(0)")->setText("20");
    study->findChild<QLineEdit*>("Txt_Spacing(1)")->setText("60");
    study->findChild<QLineEdit*>("Txt_Spacing(2)")->setText("0");
    study->findChild<QPushButton*>("Cmd_Run")->click();
    EXPECT_EQ(w.host.LastMessage(), "The spacing never ends: its step must be above 0.");
    EXPECT_TRUE(study->Results().empty());
    study->findChild<QComboBox*>("Cmb_Pattern")->setCurrentIndex(1); // the rectangle needs rows
    study->findChild<QLineEdit*>("Txt_Spacing(2)")->setText("10");
    study->findChild<QPushButton*>("Cmd_Run")->click();
    EXPECT_EQ(w.host.LastMessage(), "Type the row spacing to study.");
    study->close();
}

} // namespace
