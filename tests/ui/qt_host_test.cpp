#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QShortcut>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/printer_setup.h"
#include "platform/qt_host.h"
#include "test_support.h"

namespace {

// Runs `act` on the modal widget that the next call opens.
void OnNextModal(std::function<void(QWidget*)> act)
{
    // A zero timer fires once an event loop runs, here the one the dialog starts, so this must be
    // queued right before the opening call. The action is copied because the parameter is gone by
    // then. It has to close the dialog, or the opening call never returns.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        // A failed ASSERT inside a lambda leaves only the lambda, not the test.
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

// One case of the message box test: the flags passed in, what the box must then show, the button
// to press and the code the host must answer with.
struct MessageRow {
    const char* name;
    int flags;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton expectedDefault;
    QMessageBox::StandardButton press; // NoButton: the Esc key
    int answer;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const MessageRow& row, std::ostream* os)
{
    *os << row.name;
}

class QtHostMessageTest : public ::testing::TestWithParam<MessageRow> {};

TEST_P(QtHostMessageTest, FlagsChooseButtonsAndIconAndTheAnswerFollowsThePress)
{
    const MessageRow& row = GetParam();
    QtHost host;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString title;
    QString text;
    // Capturing by reference is sound because the action runs during the MessageBox call below,
    // while these locals are alive.
    OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        buttons = box->standardButtons();
        icon = box->icon();
        // The box gives its default as a button pointer; standardButton() turns it into the enum
        // value that a row can be compared with.
        defaultButton = box->standardButton(box->defaultButton());
        title = box->windowTitle();
        text = box->text();
        if (row.press == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(row.press)->click();
    });
    // Returns only after the queued action has pressed a button, so the captured values are filled
    // in from here on. The text goes in with CR LF and is expected in the box with a bare LF.
    const int answer = host.MessageBox("Grid width must be\r\nbetween 1 and 200", row.flags, "Grid");
    EXPECT_EQ(buttons, row.buttons);
    EXPECT_EQ(icon, row.icon);
    EXPECT_EQ(defaultButton, row.expectedDefault);
    EXPECT_EQ(title, "Grid");
    EXPECT_EQ(text, "Grid width must be\nbetween 1 and 200");
    EXPECT_EQ(answer, row.answer);
}

using B = QMessageBox;
// Seven rows expect the first button as default; the one with 256 in its flags expects the second,
// so Yes and No start on No while pressing Yes still answers IdYes. The two Esc rows cover a lone
// Ok, which answers IdOk, and a box with Cancel, which answers IdCancel. The last argument names
// the tests after the rows, so row names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Flags, QtHostMessageTest,
    ::testing::Values(
        MessageRow{"OkExclamation", MbOk | MbIconExclamation, B::Ok, B::Warning, B::Ok, B::Ok, IdOk},
        MessageRow{"OkEscapeIsOk", MbOk, B::Ok, B::NoIcon, B::Ok, B::NoButton, IdOk},
        MessageRow{"OkCancelStop", MbOkCancel | MbIconStop, B::Ok | B::Cancel, B::Critical, B::Ok, B::Cancel, IdCancel},
        MessageRow{"AbortRetryIgnoreQuestion", MbAbortRetryIgnore | MbIconQuestion, B::Abort | B::Retry | B::Ignore,
                   B::Question, B::Abort, B::Ignore, IdIgnore},
        MessageRow{"YesNoCancelEscapeIsCancel", MbYesNoCancel | MbIconExclamation, B::Yes | B::No | B::Cancel,
                   B::Warning, B::Yes, B::NoButton, IdCancel},
        MessageRow{"YesNoStopAnswersNo", MbYesNo | MbIconStop, B::Yes | B::No, B::Critical, B::Yes, B::No, IdNo},
        MessageRow{"YesNoSecondDefault", MbYesNo | 256, B::Yes | B::No, B::NoIcon, B::No, B::Yes, IdYes},
        MessageRow{"RetryCancelInformation", MbRetryCancel | MbIconInformation, B::Retry | B::Cancel, B::Information,
                   B::Retry, B::Retry, IdRetry}),
    [](const ::testing::TestParamInfo<MessageRow>& info) { return std::string(info.param.name); });

TEST(QtHostTest, BusyPointerNestsAndIsRestoredByTheOutermostEnd)
{
    QtHost host;
    // The override cursor belongs to the whole application, so one left behind earlier would spoil
    // the checks below.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyGuard outer(host);
        BusyGuard inner(host);
        // Stops here on null, since the next line dereferences the cursor.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(host.BusyDepth(), 2);
    }
    // Qt keeps override cursors on a stack, so null here shows that nothing pushed by either guard
    // was left on it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    host.Busy(false); // one end too many changes nothing
    EXPECT_EQ(host.BusyDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A long operation lets pending events run so that its progress is painted;
// the user's keys and clicks must not start another command under it (the
// random run of the window opened a layout in the middle of an analysis).
// Only a modal dialog in front, such as a message box, takes input then.
TEST(QtHostTest, WhileBusyOnlyTheModalDialogInFrontTakesInput)
{
    QtHost host;
    QWidget window;
    auto* button = new QPushButton("Go", &window);
    auto* field = new QLineEdit(&window);
    field->move(0, 40);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    window.activateWindow();
    field->setFocus();

    auto tryAll = [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_X);
    };
    host.Busy(true);
    tryAll();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(field->text().isEmpty());

    // A question asked in the middle of the work is answered as usual.
    OnNextModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        // Should the click have been dropped, the test ends instead of waiting.
        if (box->isVisible())
            box->reject();
    });
    EXPECT_EQ(host.MessageBox("Go on?", MbYesNo | MbIconQuestion, "Velmora"), IdYes);
    host.Busy(false);

    tryAll();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field->text(), "x");
}

TEST(QtHostTest, StatusTextGoesToTheWindowOnceItListens)
{
    QtHost host;
    // Set while no handler is registered, so storing a status must work without a window.
    host.SetStatus("Reading VELMORA.INI");
    std::string shown;
    host.SetStatusHandler([&](const std::string& text) { shown = text; });
    host.SetStatus("DU = 85%");
    EXPECT_EQ(shown, "DU = 85%");
    EXPECT_EQ(host.StatusText(), "DU = 85%");
}

TEST(QtHostTest, FileFiltersBecomeQtNameFilters)
{
    // The text holds pairs of description and pattern separated by bars. Each pattern is followed
    // by its twin in the other case, so *.DT? gives "*.DT? *.dt?"; semicolons become spaces, and
    // *.* becomes a single * without a twin. A pattern list already in the description is
    // replaced, and a description without one gains it.
    const struct {
        const char* filter;
        QStringList expected;
    } rows[] = {
        {"Layout Files (*.lyt)|*.lyt", {"Layout Files (*.lyt *.LYT)"}},
        {"Data Grids|*.DT?|All Files (*.*)|*.*", {"Data Grids (*.DT? *.dt?)", "All Files (*)"}},
        {"Libraries (*.prf)|*.prf;*.lib", {"Libraries (*.prf *.PRF *.lib *.LIB)"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ToQtNameFilters(row.filter), row.expected) << row.filter;
}

TEST(QtHostTest, FileDialogTakesTheRequestAndOffersHelp)
{
    TempDir dir;
    dir.Write("FIELD.LYT", "x");
    QtHost host;
    std::vector<int> helpAsked;
    // Collecting the contexts in a list lets the test check that Help was asked for exactly once,
    // not just with the right number.
    host.SetHelpHandler([&](int context) { helpAsked.push_back(context); });

    FileDialogRequest request;
    request.save = true;
    request.title = "Save Layout As";
    request.filter = "Layout Files (*.lyt)|*.lyt";
    request.defaultExt = "lyt";
    request.initialDir = dir.Path();
    request.fileName = "north";
    request.helpContext = 1100;

    QStringList filters;
    QString suffix;
    QString directory;
    // Starts as the opposite of the expected mode, so the check fails if the action never reads
    // the dialog.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        directory = dialog->directory().absolutePath();
        mode = dialog->acceptMode();
        auto* help = dialog->findChild<QPushButton*>("Cmd_Help");
        ASSERT_NE(help, nullptr);
        // Help is pressed while the dialog is open and must leave it open, since it is accepted
        // right afterwards.
        help->click();
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept() is protected
    });
    const auto chosen = host.ChooseFile(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, dir.File("north.lyt")); // the preset name with the default extension
    EXPECT_EQ(filters, QStringList{"Layout Files (*.lyt *.LYT)"});
    EXPECT_EQ(suffix, "lyt");
    // Both sides pass through QDir, so a difference in how the same path is written does not
    // count.
    EXPECT_EQ(directory, QDir(QString::fromStdString(dir.Path())).absolutePath());
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    EXPECT_EQ(helpAsked, std::vector<int>{1100});

    // Cancel gives nothing; without a help context there is no Help button.
    request.helpContext = 0;
    // Starts true so that only a dialog actually searched can make it false.
    bool hadHelp = true;
    OnNextModal([&](QWidget* modal) {
        hadHelp = modal->findChild<QPushButton*>("Cmd_Help") != nullptr;
        qobject_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(host.ChooseFile(request).has_value());
    EXPECT_FALSE(hadHelp);
}

// Whatever is pressed in a file dialog of the program, the files stay: the keys
// that delete in Qt's own dialog (Delete, and Ctrl+D where the platform binds it
// so) on a file and on a folder, with any question answered Yes, and F2 to rename.
// The Save dialogs keep their New Folder button.
TEST(FileDialogs, NothingCanBeDeletedOrRenamed)
{
    TempDir dir;
    dir.Write("SAMPLE.LYT", "layout");
    // The folder is made before the file in it is written, and it is not empty, so deleting it
    // would also lose KEEP.DT1.
    std::filesystem::create_directory(dir.File("SUB"));
    dir.Write("SUB/KEEP.DT1", "grid");
    QtHost host;
    FileDialogRequest open;
    open.title = "Open";
    open.filter = "Layout Files (*.lyt)|*.lyt";
    open.initialDir = dir.Path();
    FileDialogRequest save = open;
    save.save = true;
    save.title = "Save Layout As";

    // In each row, save also tells whether the New Folder button must be enabled, and open blocks
    // until the dialog is closed.
    struct Row {
        const char* name;
        bool save;
        std::function<void()> open;
    };
    const Row rows[] = {
        {"Open", false, [&] { host.ChooseFile(open); }},
        {"SaveAs", true, [&] { host.ChooseFile(save); }},
        // One that Qt's own dialogs open (the print dialog's file chooser).
        {"QtsOwn", true,
         [&] {
             // Does not go through ChooseFile, so the protection must also reach dialogs opened
             // elsewhere. The option rules out the platform's native dialog, which would offer no
             // widgets to search.
             QFileDialog::getSaveFileName(nullptr, "Print To File ...", QString::fromStdString(dir.Path()), QString(),
                                          nullptr, QFileDialog::DontUseNativeDialog);
         }},
    };
    const QKeyCombination keys[] = {QKeyCombination(Qt::ControlModifier, Qt::Key_D),
                                    QKeyCombination(Qt::NoModifier, Qt::Key_Delete)};
    // Whatever question a key brings up is answered Yes.
    QTimer yes;
    // A question would open its own event loop inside the key click, holding up the test code, so
    // a repeating timer has to answer it.
    yes.setInterval(20);
    QObject::connect(&yes, &QTimer::timeout, [] {
        // Usually the active modal widget is the file dialog itself; the cast then gives null and
        // nothing is pressed.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (QAbstractButton* button = box->button(QMessageBox::Yes))
                button->click();
    });
    yes.start();

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Becomes true only at the end of the action, so a failed ASSERT in it, or an action that
        // never ran, shows up after the dialog closes.
        bool checked = false;
        OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* view = dialog->findChild<QListView*>("listView");
            ASSERT_NE(view, nullptr);
            for (const char* name : {"SAMPLE.LYT", "SUB"}) {
                // The dialog's own shortcuts act in its active window.
                dialog->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
                // Clicked in the list, as a user picks it.
                auto* model = qobject_cast<QFileSystemModel*>(view->model());
                ASSERT_NE(model, nullptr);
                const QString path = QString::fromStdString(dir.File(name));
                // QFileSystemModel gathers entries in the background, so the name may take a
                // moment to appear.
                EXPECT_TRUE(QTest::qWaitFor([&] { return model->index(path).isValid(); }, 5000)) << name;
                view->setFocus();
                view->setCurrentIndex(model->index(path));
                // The current item and the selection are separate in Qt, and a key may act on
                // either, so both are set. Whole rows are selected because selectedRows() counts
                // only rows selected in full; clearing first keeps SAMPLE.LYT out of the turn of
                // SUB.
                view->selectionModel()->select(model->index(path),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                for (const QKeyCombination key : keys)
                    QTest::keyClick(view, key.key(), key.keyboardModifiers());
                QTest::keyClick(view, Qt::Key_F2);
                // Renaming in place would put a line edit inside the list's viewport.
                EXPECT_TRUE(view->viewport()->findChildren<QLineEdit*>().isEmpty())
                    << name << ": no name editor opened";
            }
            EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu);
            // Whatever the platform binds to deleting (X11: Ctrl+D), no shortcut of the dialog acts on it.
            for (const QShortcut* shortcut : dialog->findChildren<QShortcut*>()) {
                // A disabled shortcut may keep its key, as it cannot fire.
                if (!shortcut->isEnabled())
                    continue;
                for (const QKeySequence& key : shortcut->keys()) {
                    EXPECT_NE(key, QKeySequence(Qt::CTRL | Qt::Key_D));
                    EXPECT_NE(key, QKeySequence(Qt::Key_Delete));
                }
            }
            auto* newFolder = dialog->findChild<QAbstractButton*>("newFolderButton");
            ASSERT_NE(newFolder, nullptr);
            // Disabled for Open, enabled for both save dialogs: blocking deletion must not take
            // away creating folders.
            EXPECT_EQ(newFolder->isEnabled(), row.save);
            checked = true;
            dialog->reject();
        });
        row.open();
        EXPECT_TRUE(checked);
        EXPECT_EQ(dir.Read("SAMPLE.LYT"), "layout");
        EXPECT_EQ(dir.Read("SUB/KEEP.DT1"), "grid");
    }
}

// The file dialogs tell a file's type and icon by its name and read no file:
// a file whose read never ends (/proc/kmsg, as root) hung the program.
TEST(FileDialogs, TellFilesByTheirNamesAndReadNone)
{
    TempDir dir;
    // A picture's first bytes in a file whose name says nothing.
    dir.Write("PICTURE", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    QtHost host;
    FileDialogRequest open;
    open.title = "Open";
    open.initialDir = dir.Path();
    const std::function<void()> dialogs[] = {
        [&] { host.ChooseFile(open); },
        [&] {
            QFileDialog::getSaveFileName(nullptr, "Print To File ...", QString::fromStdString(dir.Path()), QString(),
                                         nullptr, QFileDialog::DontUseNativeDialog);
        },
    };
    const QString png = QMimeDatabase().mimeTypeForName("image/png").comment();
    for (const auto& show : dialogs) {
        QString type;
        OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* model = dialog->findChild<QFileSystemModel*>();
            ASSERT_NE(model, nullptr);
            const QString path = QString::fromStdString(dir.File("PICTURE"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !model->type(model->index(path)).isEmpty(); }, 5000));
            type = model->type(model->index(path));
            dialog->reject();
        });
        show();
        EXPECT_FALSE(type.isEmpty());
        EXPECT_NE(type.toStdString(), png.toStdString()) << "read to tell its type";
    }
}

// The printer font dialog starts on the regular face of the family the stored
// name maps to, not on whichever face of it comes first.
TEST(QtHostTest, PrinterFontDialogStartsOnTheRegularFace)
{
    QtHost host;
    QFont shown;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->currentFont();
        dialog->reject();
    });
    EXPECT_FALSE(host.ChooseFont(FontChoice{"Arial", 10}).has_value());
    // Arial may not be installed, so the expected family is the one Qt resolves that name to on
    // this machine.
    EXPECT_EQ(shown.family(), QFontInfo(QFont("Arial")).family());
    EXPECT_FALSE(shown.italic());
    EXPECT_EQ(shown.weight(), QFont::Normal);
    EXPECT_EQ(shown.pointSizeF(), 10.0);
}

TEST(QtHostTest, PrinterSetupWithoutPrinterChoosesPdfFiles)
{
    if (PrinterInstalled())
        GTEST_SKIP() << "a printer is installed here";
    QtHost host;
    // Portrait is set first so that Landscape at the end can only come from the dialog.
    host.Printer().pageLayout.setOrientation(QPageLayout::Portrait);

    // The first round is cancelled and must leave the choice untouched: toPdf stays false.
    OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(host.PrinterSetup());
    EXPECT_FALSE(host.Printer().toPdf);

    OnNextModal([](QWidget* modal) {
        auto* pdf = modal->findChild<QRadioButton*>("Opt_Pdf");
        ASSERT_NE(pdf, nullptr);
        // PDF is preselected although toPdf is still false, because there is no printer to offer.
        EXPECT_TRUE(pdf->isChecked());
        modal->findChild<QRadioButton*>("Opt_Landscape")->setChecked(true);
        modal->findChild<QPushButton*>("Cmd_OK")->click();
    });
    EXPECT_TRUE(host.PrinterSetup());
    EXPECT_TRUE(host.Printer().toPdf);
    EXPECT_EQ(host.Printer().pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(ReportsToPdf(host.Printer()));
}

// With printers the dialog lists them: the one chosen is where the reports
// go, until PDF files are chosen again.
TEST(QtHostTest, PrinterSetupListsThePrintersAndKeepsTheOneChosen)
{
    // Calls the dialog function with a fixed list of names, so the outcome does not depend on the
    // printers installed here. "PDF" in that list is a printer's name, not the choice of PDF
    // files.
    PrinterChoice choice;
    choice.toPdf = true;
    OnNextModal([](QWidget* modal) {
        auto* list = modal->findChild<QComboBox*>("Cmb_Printer");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 2);
        EXPECT_TRUE(modal->findChild<QRadioButton*>("Opt_Pdf")->isChecked());
        list->setCurrentIndex(1);
        modal->findChild<QRadioButton*>("Opt_Printer")->setChecked(true);
        modal->findChild<QPushButton*>("Cmd_OK")->click();
    });
    EXPECT_TRUE(RunPrinterSetup(choice, nullptr, {"PDF", "Office"}));
    EXPECT_FALSE(choice.toPdf);
    EXPECT_EQ(choice.printerName, "Office");

    // The same choice object goes in again, so the dialog must open on the printer stored by the
    // first round.
    OnNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->findChild<QComboBox*>("Cmb_Printer")->currentText(), "Office");
        EXPECT_TRUE(modal->findChild<QRadioButton*>("Opt_Printer")->isChecked());
        modal->findChild<QRadioButton*>("Opt_Pdf")->setChecked(true);
        modal->findChild<QPushButton*>("Cmd_OK")->click();
    });
    EXPECT_TRUE(RunPrinterSetup(choice, nullptr, {"PDF", "Office"}));
    EXPECT_TRUE(choice.toPdf);
}

} // namespace
