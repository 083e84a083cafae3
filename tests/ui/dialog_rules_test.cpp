/*
 * Drives the shared dialog helpers with real Qt widgets and simulated keys, focus moves and
 * events. Most field tests build a fresh window, attach a key rule or focus rule, send input and
 * compare the text, focus or beeps that result. Number entry, messages, frame size, default
 * buttons and modal results are tested apart from those rules. Where a call blocks in its own
 * event loop, as a context menu or modal dialog does, a zero-delay timer is queued first and acts
 * from inside that loop.
 */
#include "dialogs/dialog_rules.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/store.h"
#include "tests/scripted_host.h"

namespace {

// A shown, active dialog with one line edit, one editable combo box and a button.
struct Bench {
    // The widgets are children of the dialog, which deletes them, so the raw pointers are valid
    // for as long as the Bench lives. The dialog must be active before a test begins, because the
    // focus checks ask the application for its focus widget, and only an active window has one.
    Bench()
    {
        dialog.setObjectName("Bench");
        edit = new QLineEdit(&dialog);
        edit->setObjectName("Txt_A");
        edit->setGeometry(10, 10, 80, 20);
        combo = new QComboBox(&dialog);
        combo->setEditable(true);
        combo->setObjectName("Cmb_A");
        combo->setGeometry(10, 40, 80, 20);
        other = new QLineEdit(&dialog);
        other->setObjectName("Txt_B");
        other->setGeometry(10, 70, 80, 20);
        button = new QPushButton("&OK", &dialog);
        button->setObjectName("Cmd_OK");
        button->setGeometry(100, 10, 60, 25);
        dialog.resize(200, 100);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    QDialog dialog;
    QLineEdit* edit = nullptr;
    QComboBox* combo = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* button = nullptr;
};

// Builds a rule that accepts just the listed characters. With the default length kind no length is
// enforced, so the maximum of 0 does not mean that the field must stay empty.
KeyRule Listed(const QString& chars, KeyRule::Length length = KeyRule::Length::None, int maxLength = 0)
{
    KeyRule rule;
    rule.accepted = chars;
    rule.length = length;
    rule.maxLength = maxLength;
    return rule;
}

// Types `keys` into a field that holds `start`; '\b' stands for the erase-left key.
void TypeKeys(QWidget* field, const std::string& keys)
{
    // Characters are sent one at a time so that the filter judges each against the text left by
    // the one before. A refused key therefore does not stop the later ones.
    for (char ch : keys) {
        if (ch == '\b')
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, QString(QChar(ch)));
    }
}

} // namespace

TEST(KeyFilterTest, AppliesEachRuleToTypedCharacters)
{
    // The limit concerns the number that the key would form. From "3", the key 6 gives 36 and
    // passes, 9 would give 369 and is refused, and the last 6 would give 366 and is refused too,
    // which leaves "36".
    KeyRule below360 = Listed(kDigits, KeyRule::Length::NumberBelowLimit);
    below360.limit = 360;
    KeyRule none;
    none.chars = KeyRule::Chars::None;
    KeyRule any;
    any.chars = KeyRule::Chars::Any;

    struct Row {
        const char* name;
        KeyRule rule;
        const char* start;
        bool selectAll;
        std::string keys;
        const char* expected;
        int beeps;
    };
    // The length kinds differ in how they treat a selection and whether they beep. With "1234"
    // fully selected, AtMost still refuses a 5, while the two WhileUnselected kinds let a key
    // replace the selection. In the full "12.5" field both 7 and x beep, although x is not an
    // accepted character: a full field beeps before the character itself matters. An unaccepted
    // character in a field with room is dropped silently.
    const std::vector<Row> rows = {
        {"digits refuse letters and the point", Listed(kDigits), "", false, "1a2.3-", "123", 0},
        {"digits and point", Listed(kDigitsAndPoint), "", false, "1.5x", "1.5", 0},
        {"non-zero digits refuse zero", Listed(kNonZeroDigits), "", false, "102", "12", 0},
        {"any character passes", any, "", false, "a-1 .", "a-1 .", 0},
        {"no typing at all, not even erase-left", none, "12", false, "3\b", "12", 0},
        {"fourth character refused while unselected", Listed(kDigits, KeyRule::Length::RefuseWhileUnselected, 3), "",
         false, "1234", "123", 0},
        {"selected text is replaced despite the length", Listed(kDigits, KeyRule::Length::RefuseWhileUnselected, 3),
         "123", true, "45", "45", 0},
        {"erase-left always passes", Listed(kDigits, KeyRule::Length::RefuseWhileUnselected, 3), "123", false, "\b4",
         "124", 0},
        {"at most four even while selected", Listed(kDigits, KeyRule::Length::AtMost, 4), "1234", true, "5", "1234", 0},
        {"at most four still erases", Listed(kDigits, KeyRule::Length::AtMost, 4), "1234", false, "\b5", "1235", 0},
        {"full field beeps for any character", Listed(kDigitsAndPoint, KeyRule::Length::BeepWhileUnselected, 4), "12.5",
         false, "7x", "12.5", 2},
        {"beep rule lets selected text be replaced", Listed(kDigitsAndPoint, KeyRule::Length::BeepWhileUnselected, 4),
         "12.5", true, "50", "50", 0},
        {"number formed must stay below the limit", below360, "3", false, "696", "36", 0},
        {"limit does not apply to selected text", below360, "35", true, "9", "9", 0},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        ScriptedHost host;
        InstallKeyFilter(bench.edit, row.rule, &host);
        // Setting the text leaves the cursor at its end with nothing selected, so typed keys
        // append unless the row asks for a selection.
        bench.edit->setText(row.start);
        if (row.selectAll)
            bench.edit->selectAll();
        TypeKeys(bench.edit, row.keys);
        EXPECT_EQ(bench.edit->text().toStdString(), row.expected);
        EXPECT_EQ(host.beeps, row.beeps);
    }
}

TEST(KeyFilterTest, WorksOnTheEditOfAComboBox)
{
    Bench bench;
    InstallKeyFilter(bench.combo, Listed(kNonZeroDigits, KeyRule::Length::RefuseWhileUnselected, 2));
    bench.combo->setEditText("");
    // The 1 is taken, 0 is not an accepted digit, 5 fills the second place and the last 1 is one
    // too many, so "15" remains.
    TypeKeys(bench.combo, "1051");
    EXPECT_EQ(bench.combo->currentText().toStdString(), "15");
}

TEST(KeyFilterTest, EnterAndArrowKeys)
{
    struct Row {
        const char* name;
        KeyRule::Enter enter;
        bool expectAction;
        bool expectFocusMoved;
        bool expectButtonPressed;
    };
    const std::vector<Row> rows = {
        {"discarded", KeyRule::Enter::Discard, false, false, false},
        {"moves the focus", KeyRule::Enter::MoveFocus, false, true, false},
        {"performs the action", KeyRule::Enter::Perform, true, false, false},
        {"not special: the default button takes it", KeyRule::Enter::NotSpecial, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        // OK is the default button in each row, so an Enter that the filter lets through shows up
        // as a press.
        SetDialogButtons(bench.dialog, bench.button);
        int actions = 0;
        int presses = 0;
        QObject::connect(bench.button, &QPushButton::clicked, [&] { ++presses; });
        KeyRule rule = Listed(kDigits);
        rule.enter = row.enter;
        // The focus target and the action are both set whatever the row says, which proves that
        // the Enter kind alone decides which of them is used.
        rule.enterFocus = bench.other;
        rule.enterAction = [&] { ++actions; };
        InstallKeyFilter(bench.edit, rule);
        bench.edit->setFocus();
        bench.edit->setText("12");
        QTest::keyClick(bench.edit, Qt::Key_Return);
        EXPECT_EQ(bench.edit->text().toStdString(), "12");
        EXPECT_EQ(actions, row.expectAction ? 1 : 0);
        EXPECT_EQ(QApplication::focusWidget(), row.expectFocusMoved ? bench.other : bench.edit);
        EXPECT_EQ(presses, row.expectButtonPressed ? 1 : 0);
    }

    Bench bench;
    // Each field gets a rule for one direction only: Down leads from the first field to the
    // second, and Up leads back.
    KeyRule down = Listed(kDigits);
    down.downFocus = bench.other;
    InstallKeyFilter(bench.edit, down);
    KeyRule up = Listed(kDigits);
    up.upFocus = bench.edit;
    InstallKeyFilter(bench.other, up);
    bench.edit->setFocus();
    QTest::keyClick(bench.edit, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), bench.other);
    QTest::keyClick(bench.other, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), bench.edit);
}

// Pasted and Alt-typed characters meet the same rule as typed ones; an Alt
// key that is no access key of the dialog inserts nothing at all.
TEST(KeyFilterTest, PastedAndAltTypedCharactersPassTheRule)
{
    struct Row {
        const char* name;
        QKeyCombination key;
        const char* clipboard;
        const char* start;
        const char* expect;
    };
    // Pasted text is filtered character by character, not refused as a whole. "-12.5 ft" loses the
    // sign, the point and the letters and gives "125"; "9a8b7c6" gives "987", because the 6 would
    // be a fourth digit.
    const Row rows[] = {
        {"Ctrl+V keeps the digits up to the length", Qt::ControlModifier | Qt::Key_V, "-12.5 ft", "", "125"},
        {"Shift+Insert likewise", Qt::ShiftModifier | Qt::Key_Insert, "9a8b7c6", "", "987"},
        {"pasting over a selection replaces it", Qt::ControlModifier | Qt::Key_V, "4x", "123", "4"},
        {"Alt+Z inserts nothing", Qt::AltModifier | Qt::Key_Z, "", "4", "4"},
        {"Alt+digit inserts nothing either", Qt::AltModifier | Qt::Key_5, "", "4", "4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        InstallKeyFilter(bench.edit, Listed(kDigits, KeyRule::Length::RefuseWhileUnselected, 3));
        InstallKeyFilter(bench.combo, Listed(kDigits, KeyRule::Length::RefuseWhileUnselected, 3));
        QApplication::clipboard()->setText(row.clipboard);
        // The same keys go to a plain edit and to a combo box. The combo box receives them itself,
        // while the text is set and read through its inner editor.
        for (QWidget* field : {static_cast<QWidget*>(bench.edit), static_cast<QWidget*>(bench.combo)}) {
            QLineEdit* editor = FieldEditor(field);
            editor->setText(row.start);
            field->setFocus();
            editor->selectAll();
            // The Alt rows need unselected text with the cursor behind it, so that an inserted
            // character would show as an addition to "4". The other rows keep the selection, which
            // lets the paste over "123" replace it.
            if (std::string(row.start) == "4")
                editor->end(false);
            QTest::keyClick(field, row.key.key(), row.key.keyboardModifiers());
            EXPECT_EQ(editor->text().toStdString(), row.expect) << field->objectName().toStdString();
        }
    }
    // The context menu's Paste passes the rule too.
    {
        Bench bench;
        InstallKeyFilter(bench.edit, Listed(kDigits, KeyRule::Length::RefuseWhileUnselected, 3));
        QApplication::clipboard()->setText("7x8y9z0");
        bench.edit->setFocus();
        bool triggered = false;
        // Sending the context menu event does not return until the menu closes, so the timer has
        // to be queued beforehand. A failed ASSERT leaves only the lambda; the flag, set after the
        // paste, tells the test that the whole path ran.
        QTimer::singleShot(0, [&triggered] {
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            auto* paste = popup->findChild<QAction*>("edit-paste");
            ASSERT_NE(paste, nullptr);
            paste->trigger();
            triggered = true;
            popup->close();
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), bench.edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(bench.edit, &menu);
        EXPECT_TRUE(triggered);
        EXPECT_EQ(bench.edit->text().toStdString(), "789");
    }
    // A program's own text is not typing.
    Bench bench;
    // The filter acts on input events, so text set by code keeps its sign and point even under a
    // digits rule. Drops are switched off on a filtered field, which leaves dragged text no way
    // in.
    InstallKeyFilter(bench.edit, Listed(kDigits));
    bench.edit->setText("-12.5");
    EXPECT_EQ(bench.edit->text().toStdString(), "-12.5");
    EXPECT_FALSE(bench.edit->acceptDrops());
}

// A window closed and deleted while a field's context menu is up (a click of
// its Close still under way lands in the menu's loop) takes the menu with it.
TEST(KeyFilterTest, AContextMenuGoesWithItsWindow)
{
    // The QPointer turns null when the window is destroyed, which lets the test see the deletion
    // without touching freed memory. The edit is a child and goes with the window, so its plain
    // pointer must not be used after the event returns.
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* edit = new QLineEdit(window);
    InstallKeyFilter(edit, Listed(kDigits));
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    bool menuUp = false;
    QTimer::singleShot(0, [&] {
        // The popup is looked up before the close, since closing the window may take the menu
        // away.
        menuUp = QApplication::activePopupWidget() != nullptr;
        window->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &menu);
    EXPECT_TRUE(menuUp);
    EXPECT_TRUE(window.isNull());
    // Does nothing when the pointer is already null, and frees the window if the close did not
    // delete it.
    delete window;
}

TEST(SelectAllOnFocusTest, SelectsTheWholeTextWhenTheProgramMovesTheFocus)
{
    Bench bench;
    SelectAllOnFocus(bench.edit);
    SelectAllOnFocus(bench.combo);
    // Focus is parked on the third field first, so that each later move is a real focus change.
    // The texts are set afterwards, because setting text clears a selection.
    bench.other->setFocus(Qt::OtherFocusReason);
    bench.edit->setText(" 20");
    bench.combo->setEditText("1.0");
    bench.other->setText("keep");

    bench.edit->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(bench.edit->selectedText().toStdString(), " 20");
    bench.combo->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(bench.combo->lineEdit()->selectedText().toStdString(), "1.0");
    // The edit lost its selection when the focus moved on to the combo box.
    EXPECT_FALSE(bench.edit->hasSelectedText());
    // A field without the rule keeps its cursor.
    bench.other->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(bench.other->hasSelectedText());
    // Typing replaces the selected value.
    bench.edit->setFocus(Qt::OtherFocusReason);
    // Returning to the field selected " 20" again; without that, the 7 would have been added to
    // the old text.
    QTest::keyClicks(bench.edit, "7");
    EXPECT_EQ(bench.edit->text().toStdString(), "7");
}

TEST(EntryNumberTest, ReadsTheLeadingNumber)
{
    struct Row {
        const char* text;
        double value;
        int integer;
    };
    // Leading blanks are skipped, reading stops at the first character that is not part of a
    // number, and text without a number counts as 0. Integers round halves to the even neighbour:
    // 2.5 gives 2, 3.5 gives 4 and .5 gives 0.
    const std::vector<Row> rows = {
        {"", 0, 0},      {"abc", 0, 0},  {" 20", 20, 20}, {"12.5 ft", 12.5, 12}, {"2.5", 2.5, 2},
        {"3.5", 3.5, 4}, {".5", 0.5, 0}, {"-7", -7, -7},  {"1.5e1", 15, 15},     {"32767", 32767, 32767},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_DOUBLE_EQ(EntryValue(row.text), row.value);
        EXPECT_EQ(EntrySingle(row.text), static_cast<float>(row.value));
        EXPECT_EQ(EntryInteger(row.text), row.integer);
        EXPECT_EQ(EntryIntegerHeld(row.text), row.integer);
    }

    try {
        // Integers are held to the 16-bit range. The plain reading throws beyond it, while the
        // held one stops at the nearer end, 32767 or -32768.
        EntryInteger("99999");
        ADD_FAILURE() << "no overflow";
    } catch (const VelmoraError& error) {
        EXPECT_EQ(error.Code(), ErrOverflow);
    }
    EXPECT_EQ(EntryIntegerHeld("99999"), 32767);
    EXPECT_EQ(EntryIntegerHeld("-99999"), -32768);

    // Past the double range: the plain reading overflows, the held one does not.
    try {
        EntryValue("1e400");
        ADD_FAILURE() << "no overflow";
    } catch (const VelmoraError& error) {
        EXPECT_EQ(error.Code(), ErrOverflow);
    }
    // The held reading yields an infinity with the sign of the entry, and the held integer then
    // stops at its own limit instead of failing.
    EXPECT_EQ(EntryValueHeld("1e400"), HUGE_VAL);
    EXPECT_EQ(EntryValueHeld(" -1e400"), -HUGE_VAL);
    EXPECT_EQ(EntryValueHeld("2.5x"), 2.5);
    EXPECT_EQ(EntryIntegerHeld("1e400"), 32767);
    EXPECT_EQ(EntryIntegerHeld("-1e400"), -32768);

    // Past the single range a single overflows; the largest single is still one.
    for (const char* text : {"1e39", "-1e39", "340282400000000000000000000000000000000"}) {
        try {
            EntrySingle(text);
            ADD_FAILURE() << text << ": no overflow";
        } catch (const VelmoraError& error) {
            EXPECT_EQ(error.Code(), ErrOverflow) << text;
        }
    }
    // This text lies slightly below the largest float and rounds to it, so it must not count as an
    // overflow.
    EXPECT_EQ(EntrySingle("3.4028234e38"), std::numeric_limits<float>::max());
}

TEST(DialogMessageTest, BeepsAndShowsAnExclamationBox)
{
    ScriptedHost host;
    ShowDialogMessage(host, "Can't have a zero value!");
    // An ASSERT, because the lines below index the first message and need it to exist.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Can't have a zero value!");
    EXPECT_EQ(host.messages[0].flags, 48);
    EXPECT_EQ(host.messages[0].title, "Velmora");
    EXPECT_EQ(host.beeps, 1);
}

TEST(DialogFrameTest, FixedDesignedSizeWithoutExtraButtons)
{
    // A pixel is 15 twips, so 4455 / 15 = 297. Fractions go to the nearest pixel: 7 twips are 0.47
    // and give 0, 8 twips are 0.53 and give 1.
    EXPECT_EQ(TwipsToPixels(4455), 297);
    EXPECT_EQ(TwipsToPixels(1785), 119);
    EXPECT_EQ(TwipsToPixels(7), 0);
    EXPECT_EQ(TwipsToPixels(8), 1);

    for (bool systemMenu : {false, true}) {
        QDialog dialog;
        ApplyDialogFrame(dialog, 4455, 1785, systemMenu);
        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
        EXPECT_EQ(bool(flags & Qt::WindowSystemMenuHint), systemMenu);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), systemMenu);
        // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
        EXPECT_EQ(dialog.minimumSize(), QSize(297, 119));
        EXPECT_EQ(dialog.maximumSize(), QSize(297, 119));
    }

    QWidget window;
    window.resize(300, 200);
    CentreOnScreen(window);
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(window.x(), screen.x() + (screen.width() - 300) / 2);
    EXPECT_EQ(window.y(), screen.y() + (screen.height() - 200) / 2);
}

TEST(DialogButtonsTest, EnterPressesOnlyAFocusedButtonWhenThereIsNoDefault)
{
    Bench bench;
    auto* cancel = new QPushButton("C&ancel", &bench.dialog);
    // A child added after its parent was shown stays hidden until it is shown itself, and a hidden
    // button could not take the focus below.
    cancel->show();
    // Qt makes push buttons in a dialog auto-default, so Enter in an edit could press one of them.
    // With no default button given, that must not happen, yet a focused button still answers to
    // Enter.
    SetDialogButtons(bench.dialog, nullptr);
    int okPresses = 0;
    int cancelPresses = 0;
    QObject::connect(bench.button, &QPushButton::clicked, [&] { ++okPresses; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancelPresses; });

    bench.edit->setFocus();
    QTest::keyClick(bench.edit, Qt::Key_Return);
    EXPECT_EQ(okPresses + cancelPresses, 0);
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(cancelPresses, 1);
    EXPECT_EQ(okPresses, 0);
}

TEST(RunModalTest, TrueOnlyWhenOkAccepted)
{
    struct Row {
        const char* name;
        std::function<void(QDialog&)> close;
        bool expected;
    };
    const std::vector<Row> rows = {
        {"Cancel gives nothing", [](QDialog& d) { CancelDialog(d); }, false},
        {"OK accepts", [](QDialog& d) { d.accept(); }, true},
        {"closed without OK counts as cancelled", [](QDialog& d) { d.reject(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDialog dialog;
        // RunModal blocks until the dialog closes, so the closing step is queued first and runs
        // inside the modal loop. It also checks that the active modal window is the dialog under
        // test before closing it.
        QTimer::singleShot(0, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_EQ(modal, &dialog);
            row.close(*modal);
        });
        EXPECT_EQ(RunModal(dialog), row.expected);
        EXPECT_FALSE(dialog.isVisible());
    }
}
