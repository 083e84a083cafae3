#include "layoutwin/sprinkler_panel.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/store.h"
#include "datafiles/library_file.h"
#include "dialogs/data_dir_dialog.h"
#include "layoutwin/grid_editing.h"
#include "layoutwin/grid_frm.h"
#include "test_support.h"
#include "tests/scripted_host.h"
#include "ui/test_window.h"

namespace {

namespace fs = std::filesystem;

// Builds the objectName of a numbered control: "Cmb_Sprs" and 3 give "Cmb_Sprs(3)".
QString Indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// The main window started as a new user starts it: the program's settings
// name a copy of the bundled sample directory as the data directory.
class Samples : public TestWindow {
  public:
    // `prepare` changes the copy of the samples before the window starts.
    explicit Samples(const std::function<void(const std::string& dataDir)>& prepare = {})
    {
        dataDir = program.File("data");
        fs::copy(fs::path(VELMORA_SOURCE_DIR) / "samples" / "data", dataDir);
        if (prepare)
            prepare(dataDir);
        std::string ini = program.Read("data/VELMORA.INI");
        // Lines 3 and 4: the data drive and the data directory.
        auto lineStart = [&](int line) {
            std::size_t at = 0;
            for (int i = 1; i < line; ++i)
                at = ini.find("\r\n", at) + 2;
            return at;
        };
        ini = ini.substr(0, lineStart(3)) + "\"" + dataDir.substr(0, 2) + "\"\r\n\"" + dataDir + "\"\r\n" +
              ini.substr(lineStart(5));
        program.Write("VELMORA.INI", ini);
        Start(QSize(800, 560));
    }

    QComboBox* List(int k) const { return Find<QComboBox>(Indexed("Cmb_Sprs", k)); }
    void Trigger(const char* action) const { Find<QAction>(QString::fromLatin1(action))->trigger(); }

    // Runs `act` on the modal dialog `name` once it is up.
    void OnModal(const char* name, std::function<void(QDialog*)> act)
    {
        // Call this before the click or action that opens the dialog. That call does not return
        // while the dialog is up, and the zero timer fires inside the dialog's own event loop. The
        // lambda keeps a copy of the act but just the pointer to the name, so pass a string
        // literal.
        QTimer::singleShot(0, [=] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT here leaves this callback alone; the test body carries on after the
            // dialog call returns.
            ASSERT_NE(modal, nullptr);
            ASSERT_EQ(modal->objectName(), QString::fromLatin1(name));
            act(modal);
        });
    }

    // Path of the copied samples, which tests compare with the store's DataDir after a switch or a
    // refused switch.
    std::string dataDir;
};

TEST(SprinklerPanel, StartUpLoadsTheStoredSprinklersAndUnitsReloadThem)
{
    Samples s;
    EXPECT_TRUE(s.host.messages.empty()) << s.host.LastMessage();
    // Quarter: record 1 of SAMPLE.PRF (45 ft); full: FULL1.DT1 (21 × 21 at 5 ft, halved);
    // half strip: HSTRIP.DTM, 31 columns a foot apart, the head in column 16.
    const float radii[6] = {45, 45, 45, 50, 16, 16};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(s.store.Slots[k].ListIndexField, s.store.SprinklerLists[k].Selected) << k;
        EXPECT_FLOAT_EQ(s.store.Slots[k].Radius, radii[k]) << k;
    }
    // From column 16 of 31 there are 15 columns to either edge, a foot apart.
    EXPECT_FLOAT_EQ(s.store.Slots[4].FarX, 15);
    EXPECT_FLOAT_EQ(s.window->State().Editing.FillAcrossStep, 45);

    s.Trigger("Mnu_Edit_Spr");
    EXPECT_TRUE(s.Find<QWidget>("Frm_Sprs")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), s.List(0));
    // The full slot's stored list has four entries with the second one chosen, hence Items[1].
    EXPECT_EQ(s.List(3)->count(), 4);
    EXPECT_EQ(s.List(3)->currentText().toStdString(), s.store.SprinklerLists[3].Items[1]);

    // A radius of 45 ft is expected as 13.716 m, and then as 45 again once English units return.
    s.Trigger("Mnu_Metric");
    for (int k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ(s.store.Slots[k].Radius, radii[k] * 0.3048f) << k;
    s.Trigger("Mnu_English");
    EXPECT_FLOAT_EQ(s.store.Slots[0].Radius, 45);
}

// Esc closes the panel wherever the focus is in the window, not only on its
// own controls.
TEST(SprinklerPanel, EscClosesThePanelWhateverHasTheFocus)
{
    Samples s;
    QWidget* panel = s.Find<QWidget>("Frm_Sprs");
    for (const char* focus : {"Cmb_Sprs(0)", "Txt_XY(0)", "Grid_Frm"}) {
        SCOPED_TRACE(focus);
        s.Trigger("Mnu_Edit_Spr");
        ASSERT_TRUE(panel->isVisible());
        // The window itself has to be named separately, because findChild searches a widget's
        // descendants and not the widget it is called on.
        QWidget* widget = std::string(focus) == "Grid_Frm" ? s.window.get() : s.Find<QWidget>(focus);
        widget->setFocus();
        // The key goes to whatever holds the focus after setFocus, which need not be the widget
        // asked for; that widget is the fallback when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : widget, Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible());
    }
}

TEST(SprinklerPanel, EachSlotEnablesWhatItCanSearchFor)
{
    // What one slot should show once picked: the arc it searches for, whether choices 1 and 2 of
    // Opt_Srch are open, and whether the include box and the arc field with its caption are
    // enabled.
    struct Row {
        int slot;
        int searchArc;
        bool profileChoices, include, arcField;
    };
    // The part circle holds a library record in the samples, so its arc is editable.
    const Row rows[] = {{0, 90, true, false, false},  {1, 180, true, false, false},  {2, 0, true, true, true},
                        {3, 360, true, false, false}, {4, 180, false, false, false}, {5, 360, false, false, false}};
    Samples s;
    s.Trigger("Mnu_Edit_Spr");
    // Starting on choice 2 gives the check below its point: when slot 4, the first without profile
    // choices, is picked, the selection has to move to choice 0.
    s.Find<QRadioButton>("Opt_Srch(2)")->setChecked(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        // Clicking the slot's picture must do three things at once: focus its list, make it the
        // active slot and set the arc to search for.
        QTest::mouseClick(s.Find<QLabel>(Indexed("Img_Sprs", row.slot)), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), s.List(row.slot));
        EXPECT_EQ(SlotNumber(s.window->State().ActiveSlot), row.slot);
        EXPECT_EQ(s.window->State().SearchArc, row.searchArc);
        EXPECT_EQ(s.Find<QRadioButton>("Opt_Srch(1)")->isEnabled(), row.profileChoices);
        EXPECT_EQ(s.Find<QRadioButton>("Opt_Srch(2)")->isEnabled(), row.profileChoices);
        if (!row.profileChoices) {
            EXPECT_TRUE(s.Find<QRadioButton>("Opt_Srch(0)")->isChecked());
        }
        EXPECT_EQ(s.Find<QCheckBox>("Chk_Include")->isEnabled(), row.include);
        EXPECT_EQ(s.Find<QLineEdit>("Txt_Arc")->isEnabled(), row.arcField);
        EXPECT_EQ(s.Find<QLabel>("Lbl_Cap(3)")->isEnabled(), row.arcField);
    }
}

TEST(SprinklerPanel, ArcFieldTakesDigitsUpTo360AndSetsThePartCircle)
{
    Samples s;
    s.Trigger("Mnu_Edit_Spr");
    auto* arc = s.Find<QLineEdit>("Txt_Arc");
    s.List(2)->setFocus();
    EXPECT_EQ(arc->text(), "270");
    arc->setText("36");
    arc->setFocus();
    // Taking the focus may select the whole text, and the first key would then replace it.
    // Clearing the selection and moving to the end makes the keys append to "36".
    arc->deselect();
    arc->end(false);
    // The 4 would make 364, above the limit, and the letter and slash are not digits, so the text
    // stays "36". The 0 that follows makes 360, which is accepted.
    QTest::keyClicks(arc, "4a/");
    EXPECT_EQ(arc->text(), "36");
    QTest::keyClick(arc, Qt::Key_0);
    EXPECT_EQ(arc->text(), "360");
    EXPECT_FLOAT_EQ(s.store.Slots[2].StartAngle, 0);
}

TEST(SprinklerPanel, SearchOnTheQuarterSlotFillsItsList)
{
    Samples s;
    s.Trigger("Mnu_Edit_Spr");
    s.List(0)->setFocus();
    s.Find<QRadioButton>("Opt_Srch(2)")->setChecked(true);
    QStringList grids, profiles;
    QString caption;
    // Capturing by reference works because the callback runs before the Cmd_Srch click returns.
    // Texts are copied out here since the dialog's lists are not available to the checks
    // afterwards.
    s.OnModal("Srch_Frm", [&](QDialog* dialog) {
        caption = dialog->windowTitle();
        auto* lstGrid = dialog->findChild<QListWidget*>("Lst_Grid");
        auto* lstPrfs = dialog->findChild<QListWidget*>("Lst_Prfs");
        for (int i = 0; i < lstGrid->count(); ++i)
            grids << lstGrid->item(i)->text();
        for (int i = 0; i < lstPrfs->count(); ++i)
            profiles << lstPrfs->item(i)->text();
        // The pressure column is headed with its unit, clear of the nozzle's heading.
        for (const char* name : {"Lbl_Cap(2)", "Lbl_Cap(9)"}) {
            auto* pressure = dialog->findChild<QLabel*>(name);
            auto* nozzle = dialog->findChild<QLabel*>(std::string(name) == "Lbl_Cap(2)" ? "Lbl_Cap(1)" : "Lbl_Cap(8)");
            ASSERT_TRUE(pressure && nozzle) << name;
            EXPECT_EQ(pressure->text(), "Pressure (psi)");
            EXPECT_LT(nozzle->geometry().right(), pressure->geometry().left()) << name;
        }
        // The second and third profile with Ctrl+click, then Close.
        lstPrfs->item(1)->setSelected(true);
        lstPrfs->item(2)->setSelected(true);
        // Cmd_Close takes the selected rows over into the slot's list, so two selected profiles
        // become a list of two.
        dialog->findChild<QPushButton*>("Cmd_Close")->click();
    });
    s.Find<QPushButton>("Cmd_Srch")->click();

    EXPECT_EQ(caption, " 90 Degree Sprinklers");
    EXPECT_TRUE(grids.isEmpty()); // the samples have no quarter-circle grid
    // Asserted rather than expected, because the lines below index up to profiles[2].
    ASSERT_EQ(profiles.size(), 3);
    EXPECT_TRUE(profiles[0].endsWith("P1-90"));
    EXPECT_TRUE(profiles[2].endsWith("P2-90"));
    ASSERT_EQ(s.List(0)->count(), 2);
    EXPECT_EQ(s.List(0)->currentIndex(), 0);
    EXPECT_EQ(s.List(0)->itemText(0).size(), 53);
    // Entry 1 is the second profile selected, record 9; the first one selected is entry 0 and
    // becomes the current sprinkler.
    EXPECT_EQ(s.store.ListEntries(0, 1), (ListEntry{"SAMPLE.PRF", 9}));
    EXPECT_EQ(s.store.Slots[0].ListIndexField, 0);
    EXPECT_FLOAT_EQ(s.store.Slots[0].Radius, 30); // the " 4" family, 30 ft

    // Grid files only: nothing suits, the message is given and no dialog is shown.
    s.Find<QRadioButton>("Opt_Srch(0)")->setChecked(true);
    // No dialog script is queued, since a search without results must return by itself. The two
    // entries from the earlier search stay in the list.
    s.Find<QPushButton>("Cmd_Srch")->click();
    EXPECT_EQ(s.host.LastMessage(), "No  90 Degree Sprinklers Found");
    EXPECT_EQ(s.List(0)->count(), 2);
}

// The samples with record 5 of the library (the second quarter circle, in the
// quarter slot's list) stating more than its profile puts down.
void StateTooMuchForRecordFive(const std::string& dataDir)
{
    const std::string library = dataDir + "/SAMPLE.PRF";
    std::vector<ProfileRecord> records;
    for (int n = 1; n <= LibraryRecordCount(library); ++n)
        records.push_back(ReadLibraryRecord(library, n));
    records[4].FlowRate = "0.75";
    WriteLibraryFile(library, records);
}

// A listed test whose checks warn is marked, with the warnings as its
// tooltip, and still listed; the bundled samples all recover their stated flow.
TEST(SprinklerPanel, SearchMarksTestsWhoseChecksWarn)
{
    Samples s(StateTooMuchForRecordFive);
    s.Trigger("Mnu_Edit_Spr");
    s.List(0)->setFocus();
    s.Find<QRadioButton>("Opt_Srch(2)")->setChecked(true);
    QStringList tips;
    s.OnModal("Srch_Frm", [&](QDialog* dialog) {
        auto* lstPrfs = dialog->findChild<QListWidget*>("Lst_Prfs");
        for (int i = 0; i < lstPrfs->count(); ++i)
            tips << lstPrfs->item(i)->toolTip();
        dialog->findChild<QPushButton*>("Cmd_Cancel")->click();
    });
    s.Find<QPushButton>("Cmd_Srch")->click();
    ASSERT_EQ(tips.size(), 3);
    EXPECT_TRUE(tips[0].isEmpty()) << tips[0].toStdString();
    EXPECT_TRUE(tips[1].startsWith("mass-balance: the cans caught 0.650 gpm of the stated 0.750 gpm"))
        << tips[1].toStdString();
    EXPECT_TRUE(tips[2].isEmpty()) << tips[2].toStdString();
}

// The slot's own list, where the line is picked, marks it too: a "!" drawn at
// the line's end in the list and in the closed box, the warnings its tooltip.
TEST(SprinklerPanel, TheSlotListsMarkTestsWhoseChecksWarn)
{
    Samples clean;
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < clean.List(k)->count(); ++i)
            EXPECT_TRUE(clean.List(k)->itemData(i, Qt::ToolTipRole).toString().isEmpty())
                << "slot " << k << " line " << i << ": the bundled samples warn only where they are meant to";

    Samples s(StateTooMuchForRecordFive);
    QComboBox* quarter = s.List(0);
    ASSERT_EQ(quarter->count(), 2);
    EXPECT_TRUE(quarter->itemData(0, Qt::ToolTipRole).toString().isEmpty());
    EXPECT_TRUE(quarter->itemData(1, Qt::ToolTipRole).toString().startsWith("mass-balance: the cans caught 0.650 gpm"))
        << quarter->itemData(1, Qt::ToolTipRole).toString().toStdString();
    EXPECT_EQ(quarter->itemText(1).size(), 53) << "the line itself as it was";

    // The closed box shows the sign at the right end of its text field, past
    // the line's 53 characters (and a few more for the text's margin), only
    // while the marked line is chosen.
    s.Trigger("Mnu_Edit_Spr");
    QStyleOptionComboBox option;
    option.initFrom(quarter);
    option.rect = quarter->rect();
    const QRect field =
        quarter->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, quarter);
    const int lineEnd = field.left() + 57 * QFontMetrics(quarter->font()).horizontalAdvance(QLatin1Char('0'));
    ASSERT_LT(lineEnd, field.right() - 4);
    // Past the line the field is blank: each row of it one colour (the box may be shaded from top to bottom).
    auto inkPastTheLine = [&] {
        const QImage picture = quarter->grab().toImage();
        int ink = 0;
        for (int y = field.top(); y <= field.bottom(); ++y)
            for (int x = lineEnd; x < field.right(); ++x)
                ink += picture.pixel(x, y) != picture.pixel(lineEnd, y);
        return ink;
    };
    quarter->setCurrentIndex(0);
    EXPECT_EQ(inkPastTheLine(), 0);
    quarter->setCurrentIndex(1);
    EXPECT_GT(inkPastTheLine(), 0);
}

TEST(SprinklerPanel, ChangeHeadsGivesTheTickedSlotsHeadsTheirSprinkler)
{
    Samples s;
    s.store.HeadsMode = true;
    s.window->EnterMode(WindowMode::Heads);
    s.store.Heads.resize(3);
    for (std::size_t i = 0; i < 3; ++i) {
        s.store.Heads[i].Slot = i == 2 ? Slot::FullCircle : Slot::QuarterCircle;
        s.store.Heads[i].DataFile = "OLD.DT1";
    }
    s.Trigger("Mnu_Heads");
    auto* panel = s.Find<QWidget>("Frm_Sprs");
    EXPECT_TRUE(s.Find<QCheckBox>("Chk_Head(0)")->isVisible());
    EXPECT_EQ(panel->width(), 554);
    s.Find<QCheckBox>("Chk_Head(0)")->setChecked(true);
    s.List(0)->setCurrentIndex(1);
    emit s.List(0)->activated(1);
    s.Find<QPushButton>("Cmd_Close_Head")->click();

    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->width(), 513);
    EXPECT_FALSE(s.Find<QCheckBox>("Chk_Head(0)")->isVisible());
    for (std::size_t i : {0, 1}) {
        EXPECT_EQ(s.store.Heads[i].DataFile.TrimRight(), "SAMPLE.PRF");
        EXPECT_EQ(s.store.Heads[i].RecordNo, 5);
        EXPECT_FLOAT_EQ(s.store.Heads[i].Radius, 30);
    }
    EXPECT_EQ(s.store.Heads[2].DataFile.TrimRight(), "OLD.DT1");

    // A picked head: only its slot's list can be used until the panel closes.
    s.window->State().Editing.PickedHead = 2;
    s.window->Editing().ChangePickedHead();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(s.List(0)->isEnabled());
    EXPECT_TRUE(s.List(3)->isEnabled());
    QTest::keyClick(s.List(3), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(s.List(0)->isEnabled());
    EXPECT_EQ(s.store.Heads[2].DataFile.TrimRight(), "FULL1.DT1");
    EXPECT_EQ(s.window->State().Editing.PickedHead, -1);

    // Each closing of the panel that changed heads is one step.
    QAction* undo = s.window->findChild<QAction*>("Mnu_Undo");
    EXPECT_EQ(undo->text(), "&Undo Change Sprinkler");
    undo->trigger();
    EXPECT_EQ(s.store.Heads[2].DataFile.TrimRight(), "OLD.DT1");
    EXPECT_EQ(undo->text(), "&Undo Change Heads");
    undo->trigger();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(s.store.Heads[i].DataFile.TrimRight(), "OLD.DT1") << i;
}

TEST(DataDirectory, SwitchesToAnotherDirectoryAndBack)
{
    Samples s;
    const std::string other = s.program.File("other");
    fs::create_directory(other);
    // A directory of its own: one full-circle grid in the full slot, in Metric units.
    fs::copy_file(fs::path(s.dataDir) / "FULL5.DT5", fs::path(other) / "FULL5.DT5");
    std::string ini = "[Velmora settings]\r\n-1\r\n\"/x\"\r\n\"/x\"\r\nArial\r\n9\r\n0\r\n";
    for (int k = 0; k < 6; ++k)
        ini += k == 3 ? "1,0\r\nMetric line\r\n\"FULL5.DT5\"\r\n0\r\n" : "0,-1\r\n";
    ini += "0,-1,15\r\n";
    s.program.Write("other/VELMORA.INI", ini);

    const std::string samplesIni = s.program.Read("data/VELMORA.INI");
    auto choose = [&](const std::string& dir) {
        s.OnModal("Data_Dir", [dir](QDialog* dialog) {
            static_cast<Data_Dir*>(dialog)->OpenInList(dir);
            dialog->findChild<QPushButton*>("Cmd_Close")->click();
        });
        s.Trigger("Mnu_Data(1)");
    };
    choose(other);
    EXPECT_EQ(s.store.DataDir, other);
    EXPECT_TRUE(s.store.MetricMode);
    EXPECT_TRUE(s.Find<QAction>("Mnu_Metric")->isChecked());
    EXPECT_EQ(s.List(0)->count(), 0);
    EXPECT_EQ(s.List(3)->currentText(), "Metric line");
    EXPECT_FLOAT_EQ(s.store.Slots[3].Radius, 12); // 25 points a metre apart, halved
    // Nothing in the samples' settings changed, so the switch left their file as it was.
    EXPECT_EQ(s.program.Read("data/VELMORA.INI"), samplesIni);

    choose(s.dataDir);
    EXPECT_EQ(s.store.DataDir, s.dataDir);
    EXPECT_FALSE(s.store.MetricMode);
    EXPECT_EQ(s.List(0)->count(), 2);
    EXPECT_FLOAT_EQ(s.store.Slots[0].Radius, 45);
}

TEST(DataDirectory, ADirectoryWithoutSettings)
{
    struct Row {
        const char* name;
        std::vector<int> answers; // to the question, then Cancel when the dialog stays open
        bool accepted;
    };
    // Yes moves to the empty directory; Cancel and No both have to leave the old directory, lists
    // and selections in place.
    const Row rows[] = {{"Yes", {IdYes}, true}, {"Cancel", {IdCancel}, false}, {"NoThenCancel", {IdNo}, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Samples s;
        const std::string empty = s.program.File("empty");
        fs::create_directory(empty);
        const auto lists = s.store.SprinklerLists;
        // The scripted answers must be in place before the dialog is accepted, as the question
        // comes up during that click.
        s.host.answers.assign(row.answers.begin(), row.answers.end());
        s.OnModal("Data_Dir", [&](QDialog* dialog) {
            static_cast<Data_Dir*>(dialog)->OpenInList(empty);
            dialog->findChild<QPushButton*>("Cmd_Close")->click();
            // A refused directory can leave the dialog open, and the menu action below would then
            // not return until something closes it.
            if (dialog->isVisible())
                dialog->findChild<QPushButton*>("Cmd_Cancel")->click();
        });
        s.Trigger("Mnu_Data(1)");

        EXPECT_EQ(s.host.LastMessage(), "No sprinklers have been selected in directory " + empty + ",Continue?");
        EXPECT_EQ(s.store.DataDir, row.accepted ? empty : s.dataDir);
        for (int k = 0; k < 6; ++k) {
            // An accepted directory without settings empties all six lists and sets their index to
            // -1; otherwise the counts and indexes match those from before.
            EXPECT_EQ(s.List(k)->count(), row.accepted ? 0 : static_cast<int>(lists[k].Items.size()));
            EXPECT_EQ(s.store.Slots[k].ListIndexField, row.accepted ? -1 : lists[k].Selected);
        }
    }
}

// A directory whose settings cannot be read is reported by name and kept as it
// is, and the dialog stays open for another choice; one whose stored selection
// lies outside its list is taken with that slot unselected.
TEST(DataDirectory, ADirectoryWithSettingsThatCannotBeRead)
{
    struct Row {
        const char* name;
        std::string ini;
        bool accepted;
        // What follows the settings file's path in the message; an "@" stands for the directory,
        // which is known only once the fixture exists.
        std::string message;
    };
    std::string good = "[Velmora settings]\r\n0\r\n\"/x\"\r\n\"/x\"\r\nArial\r\n9\r\n0\r\n";
    for (int k = 0; k < 6; ++k)
        good += k == 3 ? "1,0\r\nKept line\r\n\"GONE.DT5\"\r\n0\r\n" : "0,-1\r\n";
    good += "0,-1,15\r\n";
    std::string badSelection = good;
    // Searching for "1,0" together with the start of the next line finds slot 3's entry. Replacing
    // its three characters with "1,7" selects index 7 in a list of one.
    badSelection.replace(badSelection.find("1,0\r\nKept"), 3, "1,7");
    const Row rows[] = {
        {"CutShort", good.substr(0, good.size() / 2), false,
         ": Input past end of file\nVELMORA.INI in @ could not be read and will not be changed"},
        {"SelectionOutsideItsList", badSelection, true, ": Invalid property value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Samples s;
        const std::string other = s.program.File("other");
        fs::create_directory(other);
        s.program.Write("other/VELMORA.INI", row.ini);
        // Messages from start-up are dropped so that messages[0] is the first one the directory
        // choice causes.
        s.host.messages.clear();
        s.OnModal("Data_Dir", [&](QDialog* dialog) {
            static_cast<Data_Dir*>(dialog)->OpenInList(other);
            dialog->findChild<QPushButton*>("Cmd_Close")->click();
            EXPECT_EQ(dialog->isVisible(), !row.accepted);
            if (dialog->isVisible())
                dialog->findChild<QPushButton*>("Cmd_Cancel")->click();
        });
        s.Trigger("Mnu_Data(1)");

        std::string message = other + "/VELMORA.INI" + row.message;
        if (const std::size_t at = message.find('@'); at != std::string::npos)
            message.replace(at, 1, other);
        ASSERT_FALSE(s.host.messages.empty());
        EXPECT_EQ(s.host.messages[0].text, message);
        EXPECT_EQ(s.store.DataDir, row.accepted ? other : s.dataDir);
        if (row.accepted) {
            EXPECT_EQ(s.List(3)->count(), 1);
            // The list is kept with its one entry, and just the impossible selection 7 becomes -1.
            EXPECT_EQ(s.store.SprinklerLists[3].Selected, -1);
        }
        // Closing comes before the file is read back, so a write made while closing would show up
        // in the comparison below.
        EXPECT_TRUE(s.window->close());
        if (!row.accepted) {
            EXPECT_EQ(s.program.Read("other/VELMORA.INI"), row.ini) << "kept as it was";
        }
    }
}

} // namespace

// The panel stands beside the field, never over it: the window's client area
// makes room for it, and the field picture keeps its place. Its search choice
// is the user's for the session: a strip slot shows grid files only, and the
// other slots, and the panel opened again, give the choice back.
TEST(SprinklerPanel, StandsBesideTheFieldAndKeepsItsSearchChoice)
{
    Samples s;
    ASSERT_TRUE(s.window->OpenLayoutFile(s.dataDir + "/SAMPLE.LYT")) << s.host.LastMessage();
    QWidget* field = s.Find<QWidget>("Pic_Grid");
    QWidget* client = s.window->centralWidget();
    const QPoint fieldAt = field->mapTo(s.window.get(), QPoint(0, 0));
    const int clientWidth = client->width();

    s.Trigger("Mnu_Edit_Spr");
    QWidget* panel = s.Find<QWidget>("Frm_Sprs");
    ASSERT_TRUE(panel->isVisible());
    QCoreApplication::processEvents();
    const QRect panelRect(panel->mapTo(s.window.get(), QPoint(0, 0)), panel->size());
    const QRect clientRect(client->mapTo(s.window.get(), QPoint(0, 0)), client->size());
    EXPECT_FALSE(panelRect.intersects(clientRect)) << "the panel lies beside the client area";
    EXPECT_LE(client->width(), clientWidth - panel->width());
    EXPECT_EQ(field->mapTo(s.window.get(), QPoint(0, 0)), fieldAt) << "the field stays where it was";
    EXPECT_EQ(panel->width(), 513);

    auto* both = s.Find<QRadioButton>("Opt_Srch(2)");
    both->click();
    s.List(4)->setFocus(); // a strip slot: grid files only
    EXPECT_TRUE(s.Find<QRadioButton>("Opt_Srch(0)")->isChecked());
    EXPECT_FALSE(both->isEnabled());
    s.List(3)->setFocus();
    EXPECT_TRUE(both->isChecked()) << "the user's choice comes back";
    s.Find<QPushButton>("Cmd_Close_Head")->click();
    EXPECT_FALSE(panel->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(client->width(), clientWidth) << "closed, the panel gives its room back";

    s.List(5)->setFocus();
    s.Trigger("Mnu_Edit_Spr");
    s.List(0)->setFocus();
    EXPECT_TRUE(both->isChecked());
}
