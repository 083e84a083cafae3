/*
 * Drives the print dialog with simulated clicks and keystrokes, lets it write PDFs into temporary
 * directories, and checks which reports start, in what order, what the status label says and which
 * files result. PrintSession bundles the store, scripted host and recording output; a test using
 * that output must set the session's dialog pointer before Print is clicked, since the file-name
 * callback reads the label through it. The last test enters through ShowPrintDialog instead and
 * acts on the modal window from a timer. The summary text and the file question are tested as
 * plain functions, with no dialog.
 */
#include "dialogs/print_frm.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/store.h"
#include "platform/printer_choice.h"
#include "reports/report_page.h"
#include "test_support.h"
#include "tests/scripted_host.h"

namespace {

// An analysed 10 × 8 field with one head, every point at 100.
Store AnalysedField()
{
    Store store;
    store.GridWidth = store.LayoutWidth = 10;
    store.GridHeight = store.LayoutHeight = 8;
    ResetAppRate(store);
    // Both bounds are inclusive: a field 10 wide and 8 high has 11 × 9 = 99 grid points.
    for (int y = 0; y <= 8; ++y)
        for (int x = 0; x <= 10; ++x)
            store.Rates(x, y) = 100;
    store.Heads.resize(1);
    store.Heads[0].X = 5;
    store.Heads[0].Y = 4;
    store.Heads[0].Slot = Slot::FullCircle;
    store.HeadSummary.assign(1, HeadSummaryEntry{});
    store.HeadSummary[0].KindNo = 1;
    LoadEnglishUnits(store.Units);
    // The folder need not exist: PrintSession takes only the file name from this path, so the
    // sprinkler list becomes FIELD-list.pdf in the temporary directory.
    store.LayoutFile = "/fields/FIELD.LYT";
    return store;
}

// The output's callback captures `this`, so a session must stay where it was built and not be
// copied or moved. Tests declare the dialog after the session, so it is destroyed before the
// store, host and output it was given.
struct PrintSession {
    Store store = AnalysedField();
    ScriptedHost host;
    TempDir dir;
    std::vector<ReportKind> started;
    std::vector<std::string> progress; // the status label as each report starts
    std::function<void(ReportKind)> onStart;
    // Set by the test before printing, because the callback below dereferences it unchecked.
    Frm_Print* dialog = nullptr;
    // Called as each report starts, to supply its file. It records the kind and label first and
    // returns the path last, so a hook that cancels still leaves the current report recorded and
    // with a file to write.
    PdfReportOutput output{[this](ReportKind kind) -> std::optional<std::string> {
                               started.push_back(kind);
                               auto* status = dialog->findChild<QLabel*>("Lbl_Status");
                               progress.push_back(status->text().toStdString());
                               // The whole text shows while the report prints.
                               EXPECT_TRUE(status->isVisible());
                               // Compares the text's pixel width in the label's own font with the
                               // label's width; a wider text would be cut off.
                               EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()), status->width())
                                   << status->text().toStdString();
                               if (onStart)
                                   onStart(kind);
                               return dir.File(ReportFileName(store.LayoutFile, kind));
                           },
                           PdfPageLayout(QPageSize::Letter)};
};

// Box numbers are not the printing order: 0 is the heads option, 1 the sprinkler list, 2 the
// densogram, 3 the grid listing and 4 the layout.
void Tick(Frm_Print& dialog, std::initializer_list<int> boxes)
{
    for (int box : boxes)
        dialog.findChild<QCheckBox*>(QString("Chk_Prnt(%1)").arg(box))->setChecked(true);
}

TEST(PrintDialog, PrintsTheTickedReportsInTheirFixedOrder)
{
    PrintSession s;
    Frm_Print dialog(s.store, s.host, s.output);
    s.dialog = &dialog;
    // The window has to be shown, or the label's isVisible() in the callback would be false.
    dialog.show();
    // Ticked in another order: Densogram, Sprinkler List, Grid Listing, Layout.
    Tick(dialog, {2, 1, 3, 4, 0});
    QTest::keyClicks(dialog.findChild<QLineEdit*>("Txt_Heading"), "North Field");
    // The click is delivered synchronously, so the expectations below can read the results at
    // once, without waiting.
    QTest::mouseClick(dialog.findChild<QPushButton*>("Cmd_Print"), Qt::LeftButton);

    // In box numbers the fixed order is 1, 4, 3, 2. Box 0 was ticked too but starts no report; it
    // shows up only in Options().
    EXPECT_EQ(s.started, (std::vector<ReportKind>{ReportKind::SprinklerList, ReportKind::Layout,
                                                  ReportKind::GridListing, ReportKind::Densogram}));
    EXPECT_EQ(s.progress, (std::vector<std::string>{"Printing Sprinkler List...", "Printing Layout...",
                                                    "Printing Grid Listing...", "Printing Densogram..."}));
    for (const char* name : {"FIELD-list.pdf", "FIELD-layout.pdf", "FIELD-grid.pdf", "FIELD-densogram.pdf"})
        EXPECT_TRUE(std::filesystem::is_regular_file(s.dir.File(name))) << name;
    EXPECT_EQ(dialog.Options().Heading, "North Field");
    EXPECT_TRUE(dialog.Options().IdentifyHeads);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(s.host.messages.empty());
}

// The sub-heading reaches the reports as it was typed, beyond the 8-bit code page too.
TEST(PrintDialog, TheSubHeadingKeepsEveryCharacterTyped)
{
    PrintSession s;
    Frm_Print dialog(s.store, s.host, s.output);
    s.dialog = &dialog;
    dialog.show();
    Tick(dialog, {1});
    // Byte escapes make the text independent of the source file's encoding. The space after each
    // group also ends the escape; a hex digit there would be read as part of it.
    const QString typed = QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9");
    dialog.findChild<QLineEdit*>("Txt_Heading")->setText(typed);
    QTest::mouseClick(dialog.findChild<QPushButton*>("Cmd_Print"), Qt::LeftButton);
    // The heading is held as a byte string, so it is turned back into a QString before comparing.
    EXPECT_EQ(ReportText(dialog.Options().Heading), typed);
}

// Print waits for a report to be ticked (the heads option is none) and says so.
TEST(PrintDialog, NothingTickedOrOnlyTheHeadsOptionOffersNoPrint)
{
    // Each round gets a fresh session: first with no box ticked, then with only box 0.
    for (bool identify : {false, true}) {
        PrintSession s;
        Frm_Print dialog(s.store, s.host, s.output);
        s.dialog = &dialog;
        dialog.show();
        if (identify)
            Tick(dialog, {0});
        auto* print = dialog.findChild<QPushButton*>("Cmd_Print");
        auto* status = dialog.findChild<QLabel*>("Lbl_Status");
        EXPECT_FALSE(print->isEnabled());
        EXPECT_EQ(status->text(), "Tick the reports to print.");
        EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()), status->width());
        // Both ways to start printing are tried, the mouse on the disabled button and Return on
        // the dialog, which could otherwise trigger a default button.
        QTest::mouseClick(print, Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(s.started.empty());
        EXPECT_EQ(EntriesIn(s.dir.Path()), 0u);
        EXPECT_TRUE(dialog.isVisible());

        // Ticking one report enables Print and clears the hint at once. Unticking it must disable
        // Print again, in the second round even though box 0 is still ticked.
        Tick(dialog, {3});
        EXPECT_TRUE(print->isEnabled());
        EXPECT_EQ(status->text(), "");
        dialog.findChild<QCheckBox*>("Chk_Prnt(3)")->setChecked(false);
        EXPECT_FALSE(print->isEnabled());
    }
}

TEST(PrintDialog, PrintedTextNamesTheFolderAndTheFilesWritten)
{
    // Built by hand with a failure between two successes, to show that the failed layout is left
    // out of both wordings.
    PrintOutcome outcome;
    outcome.Reports = {{ReportKind::SprinklerList, ReportState::Printed, ""},
                       {ReportKind::Layout, ReportState::Failed, "Printer Error"},
                       {ReportKind::Densogram, ReportState::Printed, ""}};
    EXPECT_EQ(PrintedText(outcome, ReportFiles{"/fields", "NORTH"}, ""),
              "Reports written to /fields: NORTH-list.pdf, NORTH-densogram.pdf");
    // Without file names the text lists report titles and the printer's name instead.
    EXPECT_EQ(PrintedText(outcome, std::nullopt, "Office"), "Reports sent to Office: Sprinkler List, Densogram");
    // With no report printed the result is empty, not a sentence with nothing after the colon.
    EXPECT_EQ(PrintedText(PrintOutcome{}, ReportFiles{"/fields", "NORTH"}, ""), "");
}

TEST(PrintDialog, CancelDuringAReportStopsTheReportsNotYetStarted)
{
    PrintSession s;
    Frm_Print dialog(s.store, s.host, s.output);
    s.dialog = &dialog;
    dialog.show();
    Tick(dialog, {1, 4, 3, 2});
    // Runs inside the print loop, just before the layout's file name is returned. The sprinkler
    // list is done by then, while the grid listing and densogram are still to come.
    s.onStart = [&](ReportKind kind) {
        if (kind == ReportKind::Layout)
            dialog.findChild<QPushButton*>("Cmd_Cancel")->click();
    };
    QTest::mouseClick(dialog.findChild<QPushButton*>("Cmd_Print"), Qt::LeftButton);
    EXPECT_EQ(s.started, (std::vector<ReportKind>{ReportKind::SprinklerList, ReportKind::Layout}));
    EXPECT_TRUE(std::filesystem::is_regular_file(s.dir.File("FIELD-layout.pdf"))); // it finishes
    // The dialog counts as cancelled even though two reports were written.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PrintDialog, AReportThatCannotBeWrittenIsReportedAndTheNextOneStillPrints)
{
    // Lends its store, host, directory and record of started reports. Its own output is not used
    // here, so its dialog pointer can stay null.
    PrintSession s;
    // The sprinkler list's file lies in a directory that does not exist.
    PdfReportOutput output(
        [&](ReportKind kind) -> std::optional<std::string> {
            s.started.push_back(kind);
            // Two paths are enough, as only boxes 1 and 2 are ticked.
            return kind == ReportKind::SprinklerList ? s.dir.File("missing/FIELD-list.pdf")
                                                     : s.dir.File("FIELD-densogram.pdf");
        },
        PdfPageLayout(QPageSize::A4));
    Frm_Print failing(s.store, s.host, output);
    failing.show();
    Tick(failing, {1, 2});
    QTest::mouseClick(failing.findChild<QPushButton*>("Cmd_Print"), Qt::LeftButton);
    EXPECT_EQ(s.started, (std::vector<ReportKind>{ReportKind::SprinklerList, ReportKind::Densogram}));
    ASSERT_EQ(s.host.messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(s.dir.File("FIELD-densogram.pdf")));
}

// The one question of the PDF path: the folder and base name from the save
// dialog ("X", "X.pdf" and an earlier "X-grid.pdf" all give X), and one
// "File Exists, Overwrite?" naming only the chosen reports' files that exist;
// No asks for another name, Cancel prints nothing.
TEST(ReportFilesQuestion, AsksOnceAndOverwritesOnlyWhenTold)
{
    TempDir dir;
    // Two earlier files share the base name OLD, but only the grid listing is among the chosen
    // reports.
    dir.Write("OLD-grid.pdf", "%PDF");
    dir.Write("OLD-layout.pdf", "%PDF");
    const std::vector<ReportKind> chosen = {ReportKind::SprinklerList, ReportKind::GridListing};
    const ReportFiles proposed{dir.Path(), "FIELD"};

    ScriptedHost host;
    // NEW.pdf gives the base NEW. Neither NEW-list.pdf nor NEW-grid.pdf exists, so no overwrite
    // question follows.
    host.fileAnswers = {dir.File("NEW.pdf")};
    EXPECT_EQ(AskReportFiles(host, host, chosen, proposed), (ReportFiles{dir.Path(), "NEW"}));
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(host.fileRequests.size(), 1u);
    EXPECT_TRUE(host.fileRequests[0].save);
    EXPECT_EQ(host.fileRequests[0].initialDir, dir.Path());
    EXPECT_EQ(host.fileRequests[0].fileName, "FIELD");

    // An existing grid file: No, then another name.
    ScriptedHost no;
    // The first answer reduces to OLD, whose grid file exists, so the question appears. No leads
    // to a second save dialog, answered with OTHER.
    no.fileAnswers = {dir.File("OLD-grid.pdf"), dir.File("OTHER")};
    no.answers = {IdNo};
    EXPECT_EQ(AskReportFiles(no, no, chosen, proposed), (ReportFiles{dir.Path(), "OTHER"}));
    ASSERT_EQ(no.messages.size(), 1u);
    EXPECT_EQ(no.messages[0].text, "File Exists, Overwrite?\n\nOLD-grid.pdf"); // not the layout: not chosen
    // The second save dialog starts from the name just refused, not from the proposed FIELD.
    EXPECT_EQ(no.fileRequests[1].fileName, "OLD");

    ScriptedHost yes;
    yes.fileAnswers = {dir.File("OLD")};
    yes.answers = {IdYes};
    EXPECT_EQ(AskReportFiles(yes, yes, chosen, proposed), (ReportFiles{dir.Path(), "OLD"}));
    EXPECT_EQ(yes.messages.size(), 1u);

    // With no file answer scripted, the host acts as a cancelled save dialog.
    ScriptedHost cancel;
    EXPECT_EQ(AskReportFiles(cancel, cancel, chosen, proposed), std::nullopt);
}

// Print in the PDF path with every box ticked: one save dialog, four files
// beside the layout under its name; the dialog comes back with its ticks and
// sub-heading; a cancelled save dialog prints nothing and leaves the dialog open.
TEST(PrintDialog, OneQuestionForFourPdfsAndTheChoicesAreKept)
{
    if (PrinterInstalled())
        GTEST_SKIP() << "a printer is installed: the reports would go to it";
    Store store = AnalysedField();
    TempDir dir;
    // The layout file is only named, not created, so the directory holds nothing but the PDFs when
    // its entries are counted.
    store.LayoutFile = dir.File("FIELD.LYT");
    ScriptedHost host;
    // Outlives both dialogs and carries the ticks and sub-heading from the first run to the
    // second.
    PrintMemory memory;
    // ShowPrintDialog blocks until the dialog closes, so the action is queued first and fires
    // inside the modal event loop. Each action must end by closing the dialog, or the call would
    // not return.
    const auto run = [&](const std::function<void(QWidget*)>& act) {
        QTimer::singleShot(0, [&] { act(QApplication::activeModalWidget()); });
        ShowPrintDialog(store, host, host, PrinterChoice{}, nullptr, &memory);
    };

    host.fileAnswers = {dir.File("FIELD")};
    run([](QWidget* modal) {
        ASSERT_NE(modal, nullptr);
        for (int k = 0; k <= 4; ++k)
            modal->findChild<QCheckBox*>(QString("Chk_Prnt(%1)").arg(k))->setChecked(true);
        QTest::keyClicks(modal->findChild<QLineEdit*>("Txt_Heading"), "North");
        modal->findChild<QPushButton*>("Cmd_Print")->click();
    });
    EXPECT_EQ(host.fileRequests.size(), 1u);
    EXPECT_EQ(host.fileRequests[0].fileName, "FIELD");
    EXPECT_EQ(EntriesIn(dir.Path()), 4u);
    for (const char* name : {"FIELD-list.pdf", "FIELD-layout.pdf", "FIELD-grid.pdf", "FIELD-densogram.pdf"})
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.File(name))) << name;

    bool stayed = false;
    run([&](QWidget* modal) {
        ASSERT_NE(modal, nullptr);
        for (int k = 0; k <= 4; ++k)
            EXPECT_TRUE(modal->findChild<QCheckBox*>(QString("Chk_Prnt(%1)").arg(k))->isChecked()) << k;
        EXPECT_EQ(modal->findChild<QLineEdit*>("Txt_Heading")->text(), "North");
        modal->findChild<QPushButton*>("Cmd_Print")->click(); // the save dialog is cancelled
        // Read before Cancel is clicked, since that click closes the dialog and ends the run.
        stayed = modal->isVisible();
        modal->findChild<QPushButton*>("Cmd_Cancel")->click();
    });
    EXPECT_TRUE(stayed);
    // Four files of that name exist by now, yet no overwrite question came up: the save dialog was
    // cancelled before there was a name to check.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(EntriesIn(dir.Path()), 4u);
}

} // namespace
