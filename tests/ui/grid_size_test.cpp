/*
 * Drives the Grid_Size dialog through its real widgets and checks what it shows, refuses and hands
 * back. The fixture holds a Store, a ScriptedHost that records messages and beeps, and the dialog
 * built from both. A test fills the store and `use`, calls Open, enters text by paste or key
 * events, then presses OK or cancels. On acceptance a handler copies the result into the store and
 * takes a snapshot, so the store shows the whole path from field to layout. Several tests run a
 * table of rows with a fresh dialog per row over the same fixture members, so state left by one
 * row has to be reset or known to be unchanged.
 */
#include "dialogs/grid_size.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/grid_size_rules.h"
#include "core/store.h"
#include "dialogs/dialog_rules.h"
#include "platform/help_context.h"
#include "tests/scripted_host.h"

namespace {

// The store values the dialog may change.
struct GridValues {
    std::int16_t GridWidth, GridHeight, LayoutWidth, LayoutHeight, CellPixels, SavedCellPixels;
    float SnapStep, UnitLength;
    // Compares the floats exactly, which suits its use here: a snapshot is compared with a later
    // one of the same store, so an untouched value is equal bit for bit.
    bool operator==(const GridValues&) const = default;
};

// Fills the aggregate by position, so the order here must follow the member order of GridValues.
// Six members share one type, and swapping two of them would still compile.
GridValues ValuesOf(const Store& s)
{
    return {s.GridWidth,  s.GridHeight,      s.LayoutWidth, s.LayoutHeight,
            s.CellPixels, s.SavedCellPixels, s.SnapStep,    s.UnitLength};
}

// A layout of 50 x 40 units at 10 points, snapping to whole units, 2 ft per unit.
void SetLayout(Store& store)
{
    // Grid and layout sizes are set as a pair, as are the two point sizes below. Rows that need
    // the two to differ overwrite one of them afterwards.
    store.GridWidth = store.LayoutWidth = 50;
    store.GridHeight = store.LayoutHeight = 40;
    store.CellPixels = store.SavedCellPixels = 10;
    store.SnapStep = 1;
    store.UnitLength = 2;
}

// Fixture shared by the tests. Its members are public because the cancel rows reach them through a
// GridSizeTest&, and a class derived from the fixture could not use protected members through such
// a reference.
class GridSizeTest : public ::testing::Test {
  public:
    // Builds a dialog from the current store and `use`, so both must be set before the call. It
    // may be called repeatedly: the new dialog is constructed first, then the assignment destroys
    // the previous one, and widget pointers found earlier become invalid.
    void Open()
    {
        dialog_ = std::make_unique<Grid_Size>(store, host, use);
        // As its commands do: the size accepted goes into the layout, then the
        // picture is sized.
        QObject::connect(dialog_.get(), &QDialog::accepted, [this] {
            // A failed ASSERT leaves just this handler, not the test that pressed OK; the test
            // then notices through `sized`, which stays unchanged.
            ASSERT_TRUE(dialog_->Accepted());
            SetGridSize(store.LayoutValue(), *dialog_->Accepted());
            ++sized;
            // The snapshot is taken after SetGridSize, so it holds the values as the picture would
            // find them. The handler runs inside the accepting click or key press, so tests can
            // read it straight afterwards.
            sizedWith = ValuesOf(store);
        });
        dialog_->show();
        // Focus and access keys depend on an active window, so the dialog is activated and waited
        // for before any test sends input.
        QApplication::setActiveWindow(dialog_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }

    // Looks a widget up by object name, and by type where the caller needs more than QWidget. A
    // miss is recorded as a non-fatal failure and gives null, so the failure output carries the
    // name that was sought.
    template <class T = QWidget> T* Find(const char* name)
    {
        T* widget = dialog_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Gives the line editor behind a field, whether the field is a plain edit or a combo box. That
    // lets Text and Paste treat \"Txt_Grid(0)\" and \"Cmb_Point\" alike.
    QLineEdit* Edit(const char* name)
    {
        QWidget* field = Find(name);
        return FieldEditor(field);
    }
    std::string Text(const char* name) { return Edit(name)->text().toStdString(); }
    // Asks the dialog for its focus widget, not the application, so the answer is the dialog's own
    // record of its focused child. Gives an empty string if there is none.
    std::string FocusName() const
    {
        QWidget* focus = dialog_->focusWidget();
        return focus ? focus->objectName().toStdString() : std::string();
    }
    // Puts text into a field the way pasting does, past the key rules.
    void Paste(const char* name, const std::string& text) { Edit(name)->setText(QString::fromStdString(text)); }
    // Sends a real mouse press and release, so it also takes the path of a user's click, including
    // any focus change that a click brings.
    void ClickOk() { QTest::mouseClick(Find<QPushButton>("Cmd_OK"), Qt::LeftButton); }

    // Declared ahead of dialog_, as is host, so that the dialog is destroyed first, while the
    // objects it was built with still exist.
    Store store;
    ScriptedHost host;
    Grid_Size::Use use = Grid_Size::Use::NewLayout;
    std::unique_ptr<Grid_Size> dialog_;
    // Counts acceptances since the fixture was made. A test that accepts in several rows must set
    // it back to 0 itself.
    int sized = 0;
    GridValues sizedWith{};
};

} // namespace

// Pins the look of the dialog: captions with their access keys, geometry, tab order and list
// entries. A deliberate change to the design has to be repeated in these tables.
TEST_F(GridSizeTest, ControlsAsDesigned)
{
    Open();
    EXPECT_EQ(dialog_->objectName().toStdString(), "Grid_Size");
    EXPECT_EQ(dialog_->windowTitle().toStdString(), "Grid Size");
    EXPECT_EQ(dialog_->size(), QSize(297, 119));
    EXPECT_EQ(HelpContextOf(Find("Cmb_Spc")), 1202);
    EXPECT_FALSE(dialog_->windowFlags() & Qt::WindowSystemMenuHint);

    struct Control {
        const char* name;
        const char* caption;
        QRect geometry; // in pixels of its parent
    };
    // The label indexes run opposite to the field indexes: Label1(1) is the width caption beside
    // Txt_Grid(0), and Label1(0) is the height caption beside Txt_Grid(1).
    const std::vector<Control> controls = {
        {"Frm_Grid", "Grid Size", {8, 8, 161, 73}},
        {"Label1(1)", "&Width", {16, 24, 73, 19}},
        {"Txt_Grid(0)", "", {96, 24, 49, 19}},
        {"Label1(0)", "&Height", {16, 48, 73, 19}},
        {"Txt_Grid(1)", "", {96, 48, 49, 19}},
        {"Lbl_Combo(0)", "&Points", {176, 16, 56, 21}},
        {"Lbl_Combo(1)", "&Divisions", {176, 40, 56, 21}},
        {"Lbl_Combo(2)", "&Ratio", {176, 64, 56, 21}},
        {"Cmb_Point", "", {232, 16, 57, 21}},
        {"Cmb_Div", "", {232, 40, 57, 21}},
        {"Cmb_Spc", "", {232, 64, 57, 21}},
        {"Cmd_OK", "&OK", {80, 88, 49, 25}},
        {"Cmd_Cancel", "C&ancel", {160, 88, 49, 25}},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = Find(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.geometry);
        // Stays empty for a widget that is neither label, button nor group box, which is what the
        // rows for edits and combo boxes expect.
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(widget))
            caption = label->text();
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            caption = button->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            caption = frame->title();
        EXPECT_EQ(caption.toStdString(), c.caption);
    }

    // Tab order from the first field round to it again.
    std::vector<std::string> order{FocusName()};
    // Seven stops need seven presses. The eighth name recorded equals the first, which proves that
    // the chain closes.
    for (int i = 0; i < 7; ++i) {
        // The key goes to whichever widget has the focus now, since each press moves it on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(FocusName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Txt_Grid(0)", "Txt_Grid(1)", "Cmb_Point", "Cmb_Div", "Cmb_Spc",
                                               "Cmd_OK", "Cmd_Cancel", "Txt_Grid(0)"}));

    // Collects the entries exactly as stored. The point sizes carry a leading space, even \" 10\",
    // and code that searches the list must include it.
    auto items = [](QComboBox* combo) {
        std::vector<std::string> texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdString());
        return texts;
    };
    EXPECT_EQ(items(Find<QComboBox>("Cmb_Point")),
              (std::vector<std::string>{" 6", " 7", " 8", " 9", " 10", " 11", " 12", " 13", " 14", " 15"}));
    EXPECT_EQ(items(Find<QComboBox>("Cmb_Div")), (std::vector<std::string>{"0.1", "0.5", "1.0"}));
    EXPECT_EQ(items(Find<QComboBox>("Cmb_Spc")), (std::vector<std::string>{"1:1", "1:2", "1:3", "1:4", "1:5"}));
}

// Checks how stored values become field text. The point size shown is SavedCellPixels, or
// CellPixels when the saved one is 0: 6 and 12 show \" 12\", 8 and 0 show \" 8\". Ratio entry 1:n
// stands for n feet, or n halves of a metre in metric mode, so 1.5 m shows 1:3. A length of 9 lies
// beyond the list and shows its nearest entry, 1:5.
TEST_F(GridSizeTest, LoadShowsTheStoredValues)
{
    struct Row {
        const char* name;
        std::function<void(Store&)> setup;
        const char *width, *height, *points, *divisions, *ratio;
    };
    const std::vector<Row> rows = {
        {"new layout: empty size fields", [](Store&) {}, "", "", " 10", "1.0", "1:1"},
        {"current layout", SetLayout, " 50", " 40", " 10", "1.0", "1:2"},
        {"half-unit snapping, 5 ft",
         [](Store& s) {
             SetLayout(s);
             s.SnapStep = 0.5f;
             s.UnitLength = 5;
         },
         " 50", " 40", " 10", "0.5", "1:5"},
        {"metric 1.5 m per unit",
         [](Store& s) {
             SetLayout(s);
             s.MetricMode = true;
             s.UnitLength = 1.5f;
         },
         " 50", " 40", " 10", "1.0", "1:3"},
        {"results view shows the editing point size",
         [](Store& s) {
             SetLayout(s);
             s.CellPixels = 6;
             s.SavedCellPixels = 12;
         },
         " 50", " 40", " 12", "1.0", "1:2"},
        {"no point size confirmed yet",
         [](Store& s) {
             s.SavedCellPixels = 0;
             s.CellPixels = 8;
         },
         "", "", " 8", "1.0", "1:1"},
        {"unit length outside the list shows the nearest entry", [](Store& s) { s.UnitLength = 9; }, "", "", " 10",
         "1.0", "1:5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = Store();
        row.setup(store);
        // Taken after the row's setup but before Open, so that a write made while loading would
        // show up in the last check of the loop.
        const GridValues before = ValuesOf(store);
        Open();
        EXPECT_EQ(Text("Txt_Grid(0)"), row.width);
        EXPECT_EQ(Text("Txt_Grid(1)"), row.height);
        EXPECT_EQ(Text("Cmb_Point"), row.points);
        EXPECT_EQ(Text("Cmb_Div"), row.divisions);
        EXPECT_EQ(Find<QComboBox>("Cmb_Spc")->currentText().toStdString(), row.ratio);
        EXPECT_EQ(FocusName(), "Txt_Grid(0)");
        // The selection must cover the whole text, leading space included, so that the first key
        // typed replaces the old width. For a new layout both sides are empty.
        EXPECT_EQ(Edit("Txt_Grid(0)")->selectedText().toStdString(), row.width);
        EXPECT_TRUE(ValuesOf(store) == before); // loading changes nothing
    }
}

// Each check, its message, the field it repairs and where the focus goes.
TEST_F(GridSizeTest, EachCheckRefusesWithItsMessage)
{
    struct Row {
        const char* name;
        std::function<void(Store&)> setup;
        const char *width, *height, *points, *divisions;
        std::string message;
        const char* repairedField; // "" when no field is repaired
        const char* repairedText;
        const char* focus; // "" when the focus stays where it was
    };
    // Captures the fixture because the row has to change `use` as well as the store. Reductions
    // are refused for ResizeLayout, so rows about drawn items start from this 50 x 40 layout.
    auto resizing = [this](Store& s) {
        SetLayout(s);
        use = Grid_Size::Use::ResizeLayout;
    };
    // Size times point size may reach 2000 but not pass it: 182 x 11 is 2002 and 134 x 15 is 2010,
    // both refused, while another test accepts 133 x 15, which is 1995. Oversized text must be
    // judged before it is narrowed: 99999 cut to 16 bits would be -31073 and would draw the zero
    // message instead. A repaired point size is written without the leading space that loading
    // shows.
    const std::vector<Row> rows = {
        {"divisions .2",
         {},
         "20",
         "20",
         "10",
         ".2",
         "Divisions can only be 0.1, 0.5, or 1.0!",
         "Cmb_Div",
         "1.0",
         "Cmb_Div"},
        {"divisions 2",
         {},
         "20",
         "20",
         "10",
         "2",
         "Divisions can only be 0.1, 0.5, or 1.0!",
         "Cmb_Div",
         "1.0",
         "Cmb_Div"},
        {"divisions restored to the stored step", [](Store& s) { s.SnapStep = 0.1f; }, "20", "20", "10", "0.25",
         "Divisions can only be 0.1, 0.5, or 1.0!", "Cmb_Div", "0.1", "Cmb_Div"},
        {"point size 5",
         {},
         "20",
         "20",
         "5",
         "1.0",
         "Point size must be between 6 and 15!",
         "Cmb_Point",
         "10",
         "Cmb_Point"},
        {"point size 16 restored to the loaded one", [](Store& s) { s.SavedCellPixels = 7; }, "20", "20", "16", "1.0",
         "Point size must be between 6 and 15!", "Cmb_Point", "7", "Cmb_Point"},
        {"empty width", {}, "", "20", "10", "1.0", "Can't have a zero value!", "", "", "Txt_Grid(0)"},
        {"zero height", {}, "20", "0", "10", "1.0", "Can't have a zero value!", "", "", "Txt_Grid(1)"},
        {"pasted negative width", {}, "-5", "20", "10", "1.0", "Can't have a zero value!", "", "", "Txt_Grid(0)"},
        {"width 201", {}, "201", "20", "10", "1.0", "Maximum grid size is 200 x 200", "", "", "Txt_Grid(0)"},
        {"height 250", {}, "20", "250", "10", "1.0", "Maximum grid size is 200 x 200", "", "", "Txt_Grid(1)"},
        {"pasted width past 16 bits",
         {},
         "99999",
         "20",
         "10",
         "1.0",
         "Maximum grid size is 200 x 200",
         "",
         "",
         "Txt_Grid(0)"},
        {"pasted divisions past any range",
         {},
         "20",
         "20",
         "10",
         "1e400",
         "Divisions can only be 0.1, 0.5, or 1.0!",
         "Cmb_Div",
         "1.0",
         "Cmb_Div"},
        {"pasted height past any range",
         {},
         "20",
         "1e400",
         "10",
         "1.0",
         "Maximum grid size is 200 x 200",
         "",
         "",
         "Txt_Grid(1)"},
        {"width 190 at 11 points",
         {},
         "190",
         "20",
         "11",
         "1.0",
         "Maximum grid size for a point size of  11 is 182 x 182",
         "",
         "",
         "Txt_Grid(0)"},
        {"height 182 at 11 points",
         {},
         "20",
         "182",
         "11",
         "1.0",
         "Maximum grid size for a point size of  11 is 182 x 182",
         "",
         "",
         "Txt_Grid(1)"},
        {"height 134 at 15 points",
         {},
         "100",
         "134",
         "15",
         "1.0",
         "Maximum grid size for a point size of  15 is 133 x 133",
         "",
         "",
         "Txt_Grid(1)"},
        {"outline drawn: width reduced",
         [&](Store& s) {
             resizing(s);
             // Each of these three rows uses a different kind of drawn item, and one kind alone is
             // enough to forbid shrinking. Here the width drops from 50 to 49 while the height
             // grows to 60, so growth on one side does not make up for a loss on the other.
             s.OutlinePoints = {{1, 1, false}, {4, 4, true}};
         },
         "49", "60", "10", "1.0", "Grid Size cannot be reduced, only expanded!", "", "", ""},
        {"polygon drawn: height reduced",
         [&](Store& s) {
             resizing(s);
             // One polygon is enough, and so is one unit: the width stays at 50 and the height
             // goes from 40 to 39.
             s.Polygons.resize(1);
         },
         "50", "39", "10", "1.0", "Grid Size cannot be reduced, only expanded!", "", "", ""},
        {"head placed: height reduced",
         [&](Store& s) {
             resizing(s);
             s.Heads.resize(1);
         },
         "80", "10", "10", "1.0", "Grid Size cannot be reduced, only expanded!", "", "", ""},
        {"first failing check wins",
         {},
         "0",
         "300",
         "20",
         "3",
         "Divisions can only be 0.1, 0.5, or 1.0!",
         "Cmb_Div",
         "1.0",
         "Cmb_Div"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = Store();
        // Set back for every row, because a row that calls `resizing` leaves ResizeLayout behind.
        use = Grid_Size::Use::NewLayout;
        // Rows written with {} hold an empty std::function, and calling that would throw.
        if (row.setup)
            row.setup(store);
        // Clears the recorded messages and beeps, so the counts of exactly one below belong to
        // this row.
        host = ScriptedHost();
        Open();
        Paste("Txt_Grid(0)", row.width);
        Paste("Txt_Grid(1)", row.height);
        Paste("Cmb_Point", row.points);
        Paste("Cmb_Div", row.divisions);
        // Gives the focus a known starting place, which rows with an empty `focus` expect to find
        // unchanged.
        Find("Txt_Grid(1)")->setFocus();
        const GridValues before = ValuesOf(store);
        // Uses click() in place of ClickOk because it sends no mouse press, which could move the
        // focus to the button and hide where the dialog left it.
        Find<QPushButton>("Cmd_OK")->click();

        // Must be fatal, since the next lines index the first message.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, row.message);
        EXPECT_EQ(host.messages[0].flags, MbIconExclamation);
        EXPECT_EQ(host.messages[0].title, "Velmora");
        EXPECT_EQ(host.beeps, 1);
        // An empty name means that the row expects no repair, and then there is no field to look
        // up.
        if (*row.repairedField) {
            EXPECT_EQ(Text(row.repairedField), row.repairedText);
        }
        EXPECT_EQ(FocusName(), *row.focus ? row.focus : "Txt_Grid(1)");
        EXPECT_TRUE(dialog_->isVisible());
        EXPECT_TRUE(ValuesOf(store) == before);
        // Never reset in this loop: no row may be accepted, so the count has to stay 0 from the
        // first row to the last.
        EXPECT_EQ(sized, 0);
    }
}

// With heads placed the Grid command shows the size but does not let it be
// entered; the drawing size still changes, and the size stays as it was.
TEST_F(GridSizeTest, SizeIsFixedInHeadsMode)
{
    SetLayout(store);
    store.HeadsMode = true;
    use = Grid_Size::Use::ResizeLayout;
    Open();
    // The captions are disabled together with their fields, so both kinds are checked.
    for (const char* name : {"Txt_Grid(0)", "Txt_Grid(1)", "Label1(0)", "Label1(1)"})
        EXPECT_FALSE(Find(name)->isEnabled()) << name;
    EXPECT_EQ(Text("Txt_Grid(0)"), " 50");
    EXPECT_EQ(Text("Txt_Grid(1)"), " 40");
    // With the size fields disabled, the first stop that can take the focus is the point size.
    EXPECT_EQ(FocusName(), "Cmb_Point");
    Paste("Cmb_Point", "12");
    ClickOk();
    EXPECT_TRUE(host.messages.empty());
    // The accepted result still carries a size, taken here from the disabled fields, so storing it
    // leaves 50 x 40 in place while the point size changes from 10 to 12.
    EXPECT_EQ(store.GridWidth, 50);
    EXPECT_EQ(store.GridHeight, 40);
    EXPECT_EQ(store.CellPixels, 12);

    // Before heads are placed both fields are open.
    store.HeadsMode = false;
    // A second dialog over the same store. `use` is still ResizeLayout, so the difference in the
    // fields comes from HeadsMode alone.
    Open();
    EXPECT_TRUE(Find("Txt_Grid(0)")->isEnabled());
    EXPECT_TRUE(Find("Txt_Grid(1)")->isEnabled());
}

// Follows accepted input all the way into the store. Text is read leniently: \" 25 units\" gives
// 25 and \"1.0 \" gives 1. The ratio index counts from 0, so index 3 is 1:4 and stores 4, while
// index 2 in metric mode is 1:3 and stores 1.5.
TEST_F(GridSizeTest, AcceptedOkStoresEverythingAndSizesThePicture)
{
    struct Row {
        const char* name;
        std::function<void(Store&)> setup;
        const char *width, *height, *points, *divisions;
        int ratioIndex;
        std::int16_t cellPixels;
        float snapStep, unitLength;
    };
    auto resizing = [this](Store& s) {
        SetLayout(s);
        use = Grid_Size::Use::ResizeLayout;
    };
    const std::vector<Row> rows = {
        {"largest grid at 10 points", {}, "200", "200", "10", "1.0", 0, 10, 1.0f, 1.0f},
        {"half divisions typed as .5, 4 ft", {}, "30", "20", "12", ".5", 3, 12, 0.5f, 4.0f},
        {"tenth divisions, metric 1:3", [](Store& s) { s.MetricMode = true; }, "133", "20", "15", "0.1", 2, 15, 0.1f,
         1.5f},
        {"leading numbers of pasted text", {}, " 25 units", "7.5", "8.5", "1.0 ", 1, 8, 1.0f, 2.0f},
        {"new layout ignores what is drawn",
         [](Store& s) {
             // Drawn items and heads mode would restrict a ResizeLayout dialog. `use` stays
             // NewLayout in this row, so a 5 x 5 grid is accepted and the size fields can be used.
             s.HeadsMode = true;
             s.Polygons.resize(3);
         },
         "5", "5", "6", "1.0", 0, 6, 1.0f, 1.0f},
        {"grid command enlarges a drawn layout",
         [&](Store& s) {
             resizing(s);
             // Width grows from 50 to 60 and height stays at 40; an equal side does not count as a
             // reduction.
             s.Polygons.resize(1);
         },
         "60", "40", "9", "1.0", 4, 9, 1.0f, 5.0f},
        {"heads placed: same size, new points",
         [&](Store& s) {
             resizing(s);
             s.HeadsMode = true;
         },
         "50", "40", "14", "0.5", 1, 14, 0.5f, 2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = Store();
        use = Grid_Size::Use::NewLayout;
        if (row.setup)
            row.setup(store);
        host = ScriptedHost();
        // Each row is accepted once, so the count has to start from 0 for the check of exactly one
        // sizing.
        sized = 0;
        Open();
        Paste("Txt_Grid(0)", row.width);
        Paste("Txt_Grid(1)", row.height);
        Paste("Cmb_Point", row.points);
        Paste("Cmb_Div", row.divisions);
        // Chosen by index because the ratio list takes no typed text.
        Find<QComboBox>("Cmb_Spc")->setCurrentIndex(row.ratioIndex);
        ClickOk();

        EXPECT_TRUE(host.messages.empty()) << host.LastMessage();
        // The expected size comes from the shared rounding rule, not from a number in the row. The
        // check after the loop therefore pins that rule to a literal value.
        const std::int16_t width = static_cast<std::int16_t>(EntryIntegerHeld(QString(row.width)));
        const std::int16_t height = static_cast<std::int16_t>(EntryIntegerHeld(QString(row.height)));
        EXPECT_EQ(store.GridWidth, width);
        EXPECT_EQ(store.GridHeight, height);
        EXPECT_EQ(store.LayoutWidth, width);
        EXPECT_EQ(store.LayoutHeight, height);
        EXPECT_EQ(store.CellPixels, row.cellPixels);
        // Both point sizes must be written. Loading prefers the saved one, so a stale value there
        // would reappear the next time the dialog opens.
        EXPECT_EQ(store.SavedCellPixels, row.cellPixels);
        // An exact float comparison: \"0.1\" has to end up as the same float as 0.1f, with no
        // tolerance.
        EXPECT_EQ(store.SnapStep, row.snapStep);
        EXPECT_EQ(store.UnitLength, row.unitLength);
        // The picture is sized once, from the stored sizes.
        EXPECT_EQ(sized, 1);
        EXPECT_EQ(sizedWith.GridWidth, width);
        EXPECT_EQ(sizedWith.CellPixels, row.cellPixels);
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    }
    // "7.5" rounds to the even 8, "8.5" to 8.
    EXPECT_EQ(EntryIntegerHeld("7.5"), 8);
}

// A refusal must leave the dialog usable: the text typed so far stays, the focus goes to the
// missing field, and a second OK succeeds.
TEST_F(GridSizeTest, RefusedOkThenGoodOkStoresTheValues)
{
    Open();
    QTest::keyClicks(Find("Txt_Grid(0)"), "120");
    ClickOk(); // no height yet
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.LastMessage(), "Can't have a zero value!");
    EXPECT_EQ(FocusName(), "Txt_Grid(1)");
    // The width of 120 was valid, yet it is not stored while the height is missing. Values are
    // taken over together or not at all.
    EXPECT_EQ(store.GridWidth, 0);

    QTest::keyClicks(Find("Txt_Grid(1)"), "80");
    ClickOk();
    // The count is still one, so the second OK added no message.
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(store.GridWidth, 120);
    EXPECT_EQ(store.GridHeight, 80);
    EXPECT_EQ(sized, 1);
    EXPECT_FALSE(dialog_->isVisible());
}

// Covers the three ways out without accepting. The point sizes start out different, 6 and 12, so
// that copying one over the other would also be noticed.
TEST_F(GridSizeTest, CancelAfterTypingStoresNothing)
{
    struct Row {
        const char* name;
        // Takes the fixture as an argument because the dialog to cancel is created later, once per
        // row.
        std::function<void(GridSizeTest&)> cancel;
    };
    const std::vector<Row> rows = {
        {"Cancel button",
         [](GridSizeTest& t) { QTest::mouseClick(t.Find<QPushButton>("Cmd_Cancel"), Qt::LeftButton); }},
        {"Esc key", [](GridSizeTest& t) { QTest::keyClick(t.Find("Cmb_Point"), Qt::Key_Escape); }},
        {"window closed", [](GridSizeTest& t) { t.dialog_->close(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = Store();
        SetLayout(store);
        store.CellPixels = 6; // as in the results view
        store.SavedCellPixels = 12;
        const GridValues before = ValuesOf(store);
        Open();
        QTest::keyClicks(Find("Txt_Grid(0)"), "150");
        // Return in the width field moves on to the height and does not press OK; otherwise the
        // size would already be stored before the cancel.
        QTest::keyClick(Find("Txt_Grid(0)"), Qt::Key_Return);
        QTest::keyClicks(Find("Txt_Grid(1)"), "90");
        Find("Cmb_Point")->setFocus();
        QTest::keyClicks(Find("Cmb_Point"), "8");
        Find<QComboBox>("Cmb_Spc")->setCurrentIndex(4);
        row.cancel(*this);

        EXPECT_TRUE(ValuesOf(store) == before);
        EXPECT_EQ(sized, 0);
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_TRUE(host.messages.empty());
    }
}

// Types keys one by one and checks what survives. Size fields keep digits up to three characters,
// so \"1.5-\" leaves \"15\". The point and division lists drop a typed 0: \"105\" leaves \"15\"
// and \"1.05\" leaves \"1.5\". A lone refused key leaves the old text standing, as \" 10\" shows.
// The ratio list ignores typing altogether.
TEST_F(GridSizeTest, KeyRulesOfEachField)
{
    struct Row {
        const char* field;
        const char* keys;
        const char* expected;
    };
    // Each field is entered by the program, which selects its text first.
    const std::vector<Row> rows = {
        {"Txt_Grid(0)", "12a3", "123"}, {"Txt_Grid(0)", "1234", "123"}, {"Txt_Grid(0)", "1.5-", "15"},
        {"Txt_Grid(1)", "0075", "007"}, {"Cmb_Point", "0", " 10"},      {"Cmb_Point", "105", "15"},
        {"Cmb_Point", "123", "12"},     {"Cmb_Div", ".5", ".5"},        {"Cmb_Div", "0.5", ".5"},
        {"Cmb_Div", "1.05", "1.5"},     {"Cmb_Div", "1.55", "1.5"},     {"Cmb_Spc", "3", "1:1"},
        {"Cmb_Spc", "1:3", "1:1"},
    };
    // Gives the size fields text to replace. Typing over the selected \" 50\" must leave \"123\",
    // not the old text with digits added.
    store.GridWidth = store.LayoutWidth = 50;
    store.GridHeight = store.LayoutHeight = 40;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.field) + " typed " + row.keys);
        Open();
        QWidget* field = Find(row.field);
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field, row.keys);
        EXPECT_EQ(Edit(row.field)->text().toStdString(), row.expected);
    }

    // Erase-left passes in a full field, and the ratio list ignores it.
    Open();
    QWidget* width = Find("Txt_Grid(0)");
    Paste("Txt_Grid(0)", "123");
    // The field is at its three-character limit, yet Backspace has to work: \"123\" becomes
    // \"12\", and then there is room for the 9.
    QTest::keyClick(width, Qt::Key_Backspace);
    QTest::keyClicks(width, "9");
    EXPECT_EQ(Text("Txt_Grid(0)"), "129");
    QTest::keyClick(Find("Cmb_Spc"), Qt::Key_Backspace);
    EXPECT_EQ(Text("Cmb_Spc"), "1:1");

    // Alt with a letter that is no access key inserts nothing; one that is
    // moves to its field.
    Open();
    // Looked up again because Open destroyed the dialog that the earlier pointer belonged to.
    width = Find("Txt_Grid(0)");
    width->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(width, "4");
    QTest::keyClick(width, Qt::Key_Z, Qt::AltModifier);
    QTest::keyClick(width, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(Text("Txt_Grid(0)"), "4");
    // H is the access key in \"&Height\", so the focus moves to that label's field, and no letter
    // is added to the width.
    QTest::keyClick(width, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(FocusName(), "Txt_Grid(1)");
    EXPECT_EQ(Text("Txt_Grid(0)"), "4");
}

// A 0 cannot be typed into the point list, so a size of ten has to be picked from the popup. The
// test makes that choice with the mouse and follows it through OK.
TEST_F(GridSizeTest, TenPointsChosenFromTheList)
{
    Open();
    Paste("Txt_Grid(0)", "30");
    Paste("Txt_Grid(1)", "30");
    auto* points = Find<QComboBox>("Cmb_Point");
    points->setFocus();
    // The list already shows \" 10\" after loading, so another value is typed first; otherwise the
    // later check would pass without the choice having any effect.
    QTest::keyClicks(points, "7");
    points->showPopup();
    QAbstractItemView* list = points->view();
    // The search text needs the leading space of the stored entry. Without a match the index would
    // be invalid, which the next line stops on.
    const QModelIndex ten = list->model()->index(points->findText(" 10"), 0);
    ASSERT_TRUE(ten.isValid());
    // Item views receive mouse events on their viewport, and visualRect is given in viewport
    // coordinates, so the two belong together. The popup has to be open by now.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(ten).center());
    EXPECT_EQ(Text("Cmb_Point"), " 10");
    ClickOk();
    EXPECT_TRUE(host.messages.empty()) << host.LastMessage();
    EXPECT_EQ(store.CellPixels, 10);
}

// Return means something different in each size field: in the width it moves to the height, in the
// height it performs OK. Up and Down move between the two without accepting.
TEST_F(GridSizeTest, EnterAndArrowsMoveThroughTheSizeFields)
{
    Open();
    QTest::keyClicks(Find("Txt_Grid(0)"), "64");
    QTest::keyClick(Find("Txt_Grid(0)"), Qt::Key_Return);
    EXPECT_EQ(FocusName(), "Txt_Grid(1)");
    EXPECT_EQ(Text("Txt_Grid(0)"), "64");
    QTest::keyClick(Find("Txt_Grid(1)"), Qt::Key_Up);
    EXPECT_EQ(FocusName(), "Txt_Grid(0)");
    // Coming back to a field selects its text again, so that typing replaces it.
    EXPECT_EQ(Edit("Txt_Grid(0)")->selectedText().toStdString(), "64");
    QTest::keyClick(Find("Txt_Grid(0)"), Qt::Key_Down);
    EXPECT_EQ(FocusName(), "Txt_Grid(1)");
    EXPECT_EQ(sized, 0);

    QTest::keyClicks(Find("Txt_Grid(1)"), "48");
    QTest::keyClick(Find("Txt_Grid(1)"), Qt::Key_Return); // performs OK
    EXPECT_TRUE(host.messages.empty()) << host.LastMessage();
    EXPECT_EQ(store.GridWidth, 64);
    EXPECT_EQ(store.GridHeight, 48);
    EXPECT_EQ(sized, 1);
    EXPECT_FALSE(dialog_->isVisible());
}

// Return in the division list must neither accept the dialog nor alter the list, even though both
// sizes are valid and OK would succeed.
TEST_F(GridSizeTest, EnterInAListDoesNotPressOk)
{
    Open();
    Paste("Txt_Grid(0)", "30");
    Paste("Txt_Grid(1)", "30");
    Find("Cmb_Div")->setFocus();
    QTest::keyClick(Find("Cmb_Div"), Qt::Key_Return);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(store.GridWidth, 0);
    // An editable QComboBox may add its text as a new entry on Return. A count of three shows that
    // this did not happen.
    EXPECT_EQ(Find<QComboBox>("Cmb_Div")->count(), 3);
}

// Runs the dialog modally without Open, so no handler is connected and nothing copies the result
// into the store. That isolates what RunModal and Accepted report by themselves.
TEST_F(GridSizeTest, RunModalReportsCancel)
{
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "accepted");
        store = Store();
        Grid_Size dialog(store, host, Grid_Size::Use::NewLayout, nullptr);
        // Queued before RunModal blocks, so it runs inside the modal event loop, when the dialog
        // is already the active modal widget. Without it the call would wait for input that never
        // comes.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_EQ(modal, &dialog);
            if (cancel) {
                QTest::keyClick(modal, Qt::Key_Escape);
            } else {
                modal->findChild<QLineEdit*>("Txt_Grid(0)")->setText("10");
                modal->findChild<QLineEdit*>("Txt_Grid(1)")->setText("10");
                modal->findChild<QPushButton*>("Cmd_OK")->click();
            }
        });
        EXPECT_EQ(RunModal(dialog), !cancel);
        // The result is present just after an acceptance, so a caller can tell a cancel from
        // either the return value or the empty optional.
        EXPECT_EQ(dialog.Accepted().has_value(), !cancel);
        if (dialog.Accepted()) {
            // Typed input supplies the 10 x 10 size; the other values are those a default Store
            // loads, namely 10 points, division 1.0 and ratio 1:1.
            EXPECT_EQ(*dialog.Accepted(), (GridSize{10, 10, 10, 10, 1, 1, 10, 10}));
        }
        EXPECT_EQ(store.GridWidth, 0) << "the dialog leaves the layout to its command";
    }
}
