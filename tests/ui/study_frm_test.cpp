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
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <QXYSeries>
#include <gtest/gtest.h>

#include "cli/cli_support.h"
#include "core/numtext.h"
#include "core/store.h"
#include "dialogs/study_frm.h"
#include "layoutwin/grid_editing.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/head_commands.h"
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

// The plot's spacing axis ticks at round numbers (1, 2, 2.5 or 5 times a power
// of ten apart, from a multiple of that) over at least `from` to `to`.
void ExpectRoundTicks(const Study_Frm& study, double from, double to)
{
    const QList<QAbstractAxis*> horizontal = study.Chart()->axes(Qt::Horizontal);
    ASSERT_EQ(horizontal.size(), 1);
    const auto* axis = static_cast<QValueAxis*>(horizontal[0]);
    ASSERT_GT(axis->tickCount(), 1);
    const double tick = (axis->max() - axis->min()) / (axis->tickCount() - 1);
    const double mantissa = tick / std::pow(10.0, std::floor(std::log10(tick)));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 2.5) < 1e-9 ||
                std::fabs(mantissa - 5) < 1e-9)
        << tick;
    EXPECT_NEAR(std::remainder(axis->min(), tick), 0, 1e-9) << axis->min();
    EXPECT_LE(axis->min(), from);
    EXPECT_GE(axis->max(), to);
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
    w.window->Editing().PlaceAt(1, 0, x, y); // the anchor of the fill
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

    // Best CU first, the arrow pointing down the falling figures, and the best row selected.
    auto* table = study->findChild<QTableWidget*>("Grd_Results");
    std::vector<double> cu = Column(table, 3);
    EXPECT_TRUE(std::is_sorted(cu.rbegin(), cu.rend()));
    EXPECT_EQ(table->horizontalHeaderItem(3)->text(), QString::fromUtf8("CU \u25BC"));
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Spacing");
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
    const bool rising = std::is_sorted(spacing.begin(), spacing.end());
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QString::fromUtf8(rising ? "Spacing \u25B2" : "Spacing \u25BC"));
    EXPECT_EQ(table->horizontalHeaderItem(3)->text(), "CU");
    if (!rising)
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

    // The plot: CU, DU lq and DU lh at every spacing, its ticks at round spacings.
    const QList<QAbstractSeries*> series = study->Chart()->series();
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(static_cast<QXYSeries*>(series[0])->count(), 5);
    ExpectRoundTicks(*study, 30, 50);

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
    // Opened again in the session, it offers the pattern and ranges it was left with.
    w.Find<QAction>("Mnu_Study")->trigger();
    Study_Frm* again = w.window->StudyWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Pattern(), SpacingPattern::Triangular);
    EXPECT_EQ(again->findChild<QLineEdit*>("Txt_Spacing(0)")->text(), "30");
    EXPECT_EQ(again->findChild<QLineEdit*>("Txt_Spacing(1)")->text(), "50");
    EXPECT_EQ(again->findChild<QLineEdit*>("Txt_Spacing(2)")->text(), "5");
    EXPECT_EQ(again->findChild<QLineEdit*>("Txt_SC")->text(), "100");
    again->close();
    QTest::qWait(50);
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

// The Fill Across and Down dialog's three fields as Ctrl+B presets them; the
// dialog is cancelled.
std::vector<QString> AcrossAndDownPresets(Window& w)
{
    std::vector<QString> texts;
    QTimer::singleShot(0, [&texts] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        for (int i = 0; i < 3; ++i)
            texts.push_back(modal->findChild<QLineEdit*>(QStringLiteral("Txt_Fill(%1)").arg(i))->text());
        modal->findChild<QPushButton*>("Cmd_Cancel")->click();
    });
    w.Find<QAction>("Mnu_AandD")->trigger();
    return texts;
}

TEST(StudyFrm, UseForFillKeepsItsDistancesAndSaysWhatItSetAndHowItSnaps)
{
    Window w;
    // The half slot holds the same rotor, so that another slot tool can be chosen.
    w.store.ListEntries(1, 0) = ListEntry{FixedText<12>("FULL1.DT1"), 0};
    w.store.SprinklerLists[1].Items = {"FULL1.DT1"};
    w.store.SprinklerLists[1].Selected = 0;
    w.store.Slots[1].ListIndexField = 0;
    Window::AnswerDialog({{"Txt_Grid(0)", "150"}, {"Txt_Grid(1)", "150"}});
    w.Find<QPushButton>("Cmd_New")->click();
    w.Find<QPushButton>("Cmd_Spr")->click(); // Draw Sprinklers
    ASSERT_TRUE(w.store.HeadsMode) << w.host.LastMessage();
    QTest::mouseClick(w.Find<QWidget>("Img_Tools(3)"), Qt::LeftButton); // Full
    ASSERT_EQ(w.window->State().CurrentTool, 3);
    float x = 10, y = 10;
    w.window->Editing().PlaceAt(1, 0, x, y);
    ASSERT_EQ(w.store.SnapStep, 1.0f);
    const float unit = w.store.UnitLength;
    const std::string feet = Trim(w.store.Units.LengthSymbol.Str());
    const HeadEditing& editing = w.window->State().Editing;

    // A triangle whose row offset falls between whole divisions: the question
    // offers the snapping that holds it, and Yes sets it as a step of its own.
    w.host.answers = {IdYes};
    w.window->Heads().UseSpacingForFill(7 * unit, 6 * unit, 3.5f * unit);
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_NE(w.host.LastMessage().find("cannot hold 7 x 6 divisions with rows shifted 3.5"), std::string::npos)
        << w.host.LastMessage();
    EXPECT_NE(w.host.LastMessage().find("Snap to 0.5 divisions instead?"), std::string::npos) << w.host.LastMessage();
    EXPECT_EQ(w.store.SnapStep, 0.5f);
    EXPECT_EQ(w.Find<QAction>("Mnu_Undo")->text(), "&Undo Snapping");
    auto number = [](float v) {
        const std::string text = Trim(NumberToText(v));
        return text[0] == '.' ? "0" + text : text;
    };
    EXPECT_EQ(w.window->State().StatusText, "Use for Fill: " + number(7 * unit) + feet + " across, " +
                                                number(6 * unit) + feet + " down, every other row shifted " +
                                                number(3.5f * unit) + feet + "; snapping 0.5");

    // The tool in use chosen again keeps all three; Ctrl+B offers them.
    QTest::mouseClick(w.Find<QWidget>("Img_Tools(3)"), Qt::LeftButton);
    EXPECT_FLOAT_EQ(editing.FillAcrossStep, 7);
    EXPECT_FLOAT_EQ(editing.FillDownStep, 6);
    EXPECT_FLOAT_EQ(editing.RowOffset, 3.5f);
    x = 40;
    y = 40;
    w.window->Editing().PlaceAt(1, 0, x, y);
    EXPECT_EQ(AcrossAndDownPresets(w), (std::vector<QString>{"7.0", "6.0", "3.5"}));

    // Another slot tool sets all three as the fills start: one throw radius, no offset.
    QTest::mouseClick(w.Find<QWidget>("Img_Tools(1)"), Qt::LeftButton);
    ASSERT_EQ(w.window->State().CurrentTool, 1);
    const float radius = w.store.Slots[1].Radius / unit;
    EXPECT_GT(radius, 0);
    EXPECT_FLOAT_EQ(editing.FillAcrossStep, radius);
    EXPECT_FLOAT_EQ(editing.FillDownStep, radius);
    EXPECT_EQ(editing.RowOffset, 0);

    // Declined, the snapping stays and the status text says that the pattern is off.
    w.store.SnapStep = 1;
    w.host.messages.clear();
    w.host.answers = {IdNo};
    w.window->Heads().UseSpacingForFill(7.3f * unit, 6 * unit, 0);
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_NE(w.host.LastMessage().find("Snap to 0.1 divisions instead?"), std::string::npos) << w.host.LastMessage();
    EXPECT_EQ(w.store.SnapStep, 1.0f);
    EXPECT_NE(w.window->State().StatusText.find("; snapped to 1.0, off the pattern studied"), std::string::npos)
        << w.window->State().StatusText;

    // Distances the snapping holds ask nothing.
    w.host.messages.clear();
    w.window->Heads().UseSpacingForFill(8 * unit, 8 * unit, 0);
    EXPECT_TRUE(w.host.messages.empty()) << w.host.LastMessage();
    EXPECT_EQ(w.window->State().StatusText,
              "Use for Fill: " + number(8 * unit) + feet + " across, " + number(8 * unit) + feet + " down");
}

// A library record is a radial profile: a part-circle record is studied as
// its full circle, and the window says so beside the figures.
TEST(StudyFrm, APartCircleRecordIsStudiedAsItsFullCircleAndSaysSo)
{
    Window w;
    std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/samples/data/SAMPLE.PRF",
                               w.program.File("SAMPLE.PRF"));
    w.store.ListEntries(0, 0) = ListEntry{FixedText<12>("SAMPLE.PRF"), 1}; // the 90-degree record
    w.store.SprinklerLists[0].Items = {"SAMPLE.PRF 1"};
    w.store.SprinklerLists[0].Selected = 0;
    w.store.Slots[0].ListIndexField = 0;
    w.Find<QAction>("Mnu_Study")->trigger();
    Study_Frm* study = w.window->StudyWindow();
    ASSERT_NE(study, nullptr);
    auto* note = study->findChild<QLabel*>("Lbl_Note");
    ASSERT_TRUE(study->StudySlot(Slot::QuarterCircle)) << w.host.LastMessage();
    EXPECT_TRUE(note->isVisibleTo(study));
    EXPECT_TRUE(note->text().startsWith("Record 1 was tested as a 90-degree part circle: the study takes its radial "
                                        "profile as a full circle"))
        << note->text().toStdString();
    study->findChild<QLineEdit*>("Txt_Spacing(0)")->setText("10");
    study->findChild<QLineEdit*>("Txt_Spacing(1)")->setText("105");
    study->findChild<QLineEdit*>("Txt_Spacing(2)")->setText("5");
    study->findChild<QPushButton*>("Cmd_Run")->click();
    EXPECT_EQ(study->Results().size(), 20u) << w.host.LastMessage();
    ExpectRoundTicks(*study, 10, 105);

    ASSERT_TRUE(study->StudySlot(Slot::FullCircle));
    EXPECT_FALSE(note->isVisibleTo(study)) << "a full-circle test needs no word";
    study->close();
}

// Closed while its file dialog is up, the window loads nothing into itself
// and goes only once the command has returned.
TEST(StudyFrm, ClosedWhileItsFileDialogIsUpItLoadsNothingAndGoesAfter)
{
    Window w;
    w.Find<QAction>("Mnu_Study")->trigger();
    QPointer<Study_Frm> study = w.window->StudyWindow();
    ASSERT_FALSE(study.isNull());
    w.host.fileAnswers = {w.program.File("FULL1.DT1")};
    bool hiddenAndKept = false;
    w.host.whileShown = [&] {
        w.host.whileShown = nullptr;
        study->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        hiddenAndKept = study && study->isHidden();
    };
    study->findChild<QPushButton*>("Cmd_File")->click();
    EXPECT_TRUE(hiddenAndKept);
    ASSERT_FALSE(study.isNull()) << "deleted before the command returned";
    EXPECT_FALSE(study->Sprinkler().has_value());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(study.isNull());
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
