// The program's own files: VELMORA.INI in the user's configuration folder,
// made at the first start from the bundled samples, velmora.conf beside it,
// the recent layouts of the File menu and the print dialog's last choices.

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/store.h"
#include "datafiles/program_conf.h"
#include "datafiles/settings_file.h"
#include "dialogs/print_frm.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/printer_commands.h"
#include "platform/printer_choice.h"
#include "platform/program_paths.h"
#include "test_support.h"
#include "tests/scripted_host.h"
#include "tests/ui/test_window.h"

namespace fs = std::filesystem;

namespace {

// Every file below `dir`, relative to it.
std::set<std::string> FilesBelow(const std::string& dir)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files.insert(fs::relative(entry.path(), dir).string());
    return files;
}

// An install (share/ with the bundled samples, lib/) and a user's folders,
// all in one temporary directory, and the window started on them.
class Install {
  public:
    Install()
    {
        fs::create_directories(root.File("share/samples"));
        fs::create_directories(root.File("lib"));
        for (const auto& entry : fs::directory_iterator(std::string(VELMORA_SOURCE_DIR) + "/samples/data"))
            fs::copy_file(entry.path(), root.File("share/samples/" + entry.path().filename().string()));
        paths.dataDir = QString::fromStdString(root.File("share"));
        paths.samplesDir = QString::fromStdString(root.File("share/samples"));
        paths.libDir = QString::fromStdString(root.File("lib"));
        paths.configDir = QString::fromStdString(root.File("home/config/velmora"));
        paths.userDataDir = QString::fromStdString(root.File("home/data/velmora"));
    }

    void Start()
    {
        store = std::make_unique<Store>();
        window = std::make_unique<Grid_Frm>(*store, host, host, paths);
        window->StartUp();
    }
    // Closes the window as the user does (no unsaved layout).
    void Close()
    {
        ASSERT_TRUE(window->CloseMainWindow());
        window.reset();
    }

    QAction* Action(const char* name) const { return window->findChild<QAction*>(name); }
    std::vector<std::string> RecentCaptions() const
    {
        std::vector<std::string> captions;
        for (int i = 1; i <= 4; ++i) {
            QAction* recent = Action(QStringLiteral("Mnu_Recent(%1)").arg(i).toLatin1().constData());
            if (recent && recent->isVisible())
                captions.push_back(recent->text().toStdString());
        }
        return captions;
    }
    std::string Config(const std::string& name) const { return root.File("home/config/velmora/" + name); }
    std::string UserSamples() const { return root.File("home/data/velmora/samples"); }

    TempDir root;
    ProgramPaths paths;
    ScriptedHost host;
    std::unique_ptr<Store> store;
    std::unique_ptr<Grid_Frm> window;
};

TEST(ProgramFiles, FirstStartMakesTheSettingsFromTheBundledDefault)
{
    Install install;
    const std::set<std::string> shipped = FilesBelow(install.root.File("share"));
    install.Start();

    // The user's own copy of the samples is the data directory, named in the
    // settings made in the configuration folder.
    EXPECT_TRUE(install.host.messages.empty()) << install.host.LastMessage();
    EXPECT_EQ(install.store->DataDir, install.UserSamples());
    EXPECT_EQ(FilesBelow(install.UserSamples()), FilesBelow(install.root.File("share/samples")));
    const SettingsData made = ReadSettingsFile(install.root.File("home/config/velmora"));
    EXPECT_EQ(made.DataDir, install.UserSamples());
    const SettingsData bundled = ReadSettingsFile(install.root.File("share/samples"));
    EXPECT_EQ(made.Lists[3].Items, bundled.Lists[3].Items);
    EXPECT_EQ(made.Reserved, bundled.Reserved);
    EXPECT_FALSE(install.store->SprinklerLists[3].Items.empty()) << "the bundled lists are loaded";

    // Settings changed in the run are kept there, and nothing is written into the install.
    install.store->AutoRotate = false;
    install.Close();
    EXPECT_FALSE(ReadSettingsFile(install.root.File("home/config/velmora")).AutoRotate);
    EXPECT_EQ(FilesBelow(install.root.File("share")), shipped);
    EXPECT_TRUE(FilesBelow(install.root.File("lib")).empty());

    // The next start reads the user's settings, not the bundled ones; a copy
    // of the samples the user has changed stays as it is.
    std::ofstream(install.UserSamples() + "/MINE.DT1") << "x";
    install.Start();
    EXPECT_FALSE(install.store->AutoRotate);
    EXPECT_TRUE(fs::exists(install.UserSamples() + "/MINE.DT1"));
    install.Close();
}

TEST(ProgramFiles, RecentLayoutsFollowOpenAndSave)
{
    Install install;
    install.Start();
    EXPECT_TRUE(install.RecentCaptions().empty());
    EXPECT_FALSE(install.Action("Mnu_Recent(0)")->isVisible());
    const std::string a = install.UserSamples() + "/SAMPLE.LYT";
    ASSERT_TRUE(install.window->OpenLayoutFile(a));
    EXPECT_EQ(install.RecentCaptions(), std::vector<std::string>{"&1 " + a});
    EXPECT_EQ(install.Action("Mnu_Recent(1)")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_1));

    // Save As under a name with an ampersand: the menu shows it as it is.
    const std::string b = install.UserSamples() + "/B&W.LYT";
    install.host.fileAnswers = {b};
    install.Action("Mnu_Save(1)")->trigger();
    EXPECT_EQ(install.RecentCaptions(),
              (std::vector<std::string>{"&1 " + install.UserSamples() + "/B&&W.LYT", "&2 " + a}));
    EXPECT_EQ(RecentLayouts(ReadProgramConf(install.Config("velmora.conf"))), (std::vector<std::string>{b, a}))
        << "kept at once, not only at the end";

    // The second entry opens the layout again and heads the list.
    install.Action("Mnu_Recent(2)")->trigger();
    EXPECT_EQ(install.store->LayoutFile, a);
    EXPECT_EQ(ShownTitle(*install.window), "Velmora - " + a);
    EXPECT_EQ(RecentLayouts(install.window->Conf()), (std::vector<std::string>{a, b}));

    // One that is gone is reported and leaves the list; the open layout stays.
    fs::remove(b);
    install.Action("Mnu_Recent(2)")->trigger();
    ASSERT_FALSE(install.host.messages.empty());
    EXPECT_EQ(install.host.LastMessage(), b + " was not found; it has been removed from the recent files.");
    EXPECT_EQ(install.store->LayoutFile, a);
    EXPECT_EQ(install.RecentCaptions(), std::vector<std::string>{"&1 " + a});

    // Four are kept, over the next run.
    for (const char* name : {"C.LYT", "D.LYT", "E.LYT", "F.LYT"}) {
        install.host.fileAnswers = {install.UserSamples() + "/" + name};
        install.Action("Mnu_Save(1)")->trigger();
    }
    install.Close();
    install.Start();
    EXPECT_EQ(
        install.RecentCaptions(),
        (std::vector<std::string>{"&1 " + install.UserSamples() + "/F.LYT", "&2 " + install.UserSamples() + "/E.LYT",
                                  "&3 " + install.UserSamples() + "/D.LYT", "&4 " + install.UserSamples() + "/C.LYT"}));
    install.Close();
}

// A returning user is one click from the last layouts: the start screen
// offers Open and the recent layouts of the File menu.
TEST(ProgramFiles, TheStartScreenOffersOpenAndTheRecentLayouts)
{
    Install install;
    install.Start();
    auto button = [&](const char* name) { return install.window->findChild<QPushButton*>(name); };
    auto shown = [&](const char* name) { return button(name)->isVisibleTo(install.window.get()); };
    EXPECT_TRUE(shown("Cmd_New"));
    EXPECT_TRUE(shown("Cmd_Open"));
    EXPECT_FALSE(shown("Cmd_Recent(1)")) << "nothing opened yet";
    const std::string a = install.UserSamples() + "/SAMPLE.LYT";
    ASSERT_TRUE(install.window->OpenLayoutFile(a));
    EXPECT_FALSE(shown("Cmd_Open")) << "the start screen is gone";
    install.Close();

    install.Start();
    EXPECT_TRUE(shown("Cmd_Recent(1)"));
    EXPECT_TRUE(button("Cmd_Recent(1)")->text().endsWith("SAMPLE.LYT"));
    EXPECT_EQ(button("Cmd_Recent(1)")->toolTip().toStdString(), "Open " + a);
    EXPECT_FALSE(shown("Cmd_Recent(2)"));
    button("Cmd_Recent(1)")->click();
    EXPECT_EQ(install.store->LayoutFile, a);
    EXPECT_EQ(install.window->State().Mode, WindowMode::Heads);
    install.Close();

    install.Start();
    install.host.fileAnswers = {a};
    button("Cmd_Open")->click();
    ASSERT_FALSE(install.host.fileRequests.empty());
    EXPECT_EQ(install.store->LayoutFile, a);
    install.Close();
}

TEST(ProgramFiles, ThePrintDialogOpensWithTheChoicesOfTheLastRun)
{
    Install install;
    fs::create_directories(install.Config(""));
    std::ofstream(install.Config("velmora.conf"))
        << "# mine\nprint.reports=grid,list\nprint.heading=North field, 2nd try\n";
    install.Start();

    if (PrinterInstalled())
        GTEST_SKIP() << "a printer is installed: the report would go to it";
    // Only Identify Sprinkler Heads ticked offers no Print; with the grid
    // listing ticked, Print keeps what the dialog was left with, even when the
    // save dialog is then cancelled.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Frm_Print*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        auto box = [&](int k) { return dialog->findChild<QCheckBox*>(QString("Chk_Prnt(%1)").arg(k)); };
        std::array<bool, 5> ticked{};
        for (int k = 0; k < 5; ++k)
            ticked[static_cast<std::size_t>(k)] = box(k)->isChecked();
        EXPECT_EQ(ticked, (std::array<bool, 5>{false, true, false, true, false}));
        auto* heading = dialog->findChild<QLineEdit*>("Txt_Heading");
        EXPECT_EQ(heading->text(), "North field, 2nd try");
        for (int k = 1; k < 5; ++k)
            box(k)->setChecked(false);
        box(0)->setChecked(true);
        heading->setText("South");
        auto* print = dialog->findChild<QPushButton*>("Cmd_Print");
        EXPECT_FALSE(print->isEnabled());
        box(3)->setChecked(true);
        print->click();
        dialog->findChild<QPushButton*>("Cmd_Cancel")->click();
    });
    install.window->Printing().PrintCommand();
    ASSERT_TRUE(shown);
    const ProgramConf conf = ReadProgramConf(install.Config("velmora.conf"));
    EXPECT_EQ(conf.Get("print.reports"), "grid");
    EXPECT_EQ(conf.Get("print.identify-heads"), "1");
    EXPECT_EQ(conf.Get("print.heading"), "South");
    EXPECT_EQ(conf.Text().rfind("# mine\n", 0), 0u) << "the other lines stay";
    install.Close();
}

TEST(ProgramFiles, AnUnreadableConfIsReportedAndNotWrittenOver)
{
    Install install;
    fs::create_directories(install.Config("velmora.conf")); // a folder where the file should be
    install.Start();
    ASSERT_EQ(install.host.messages.size(), 1u);
    EXPECT_EQ(install.host.messages[0].text, install.Config("velmora.conf") + ": Path/File access error");

    // The run keeps its recent layouts in memory only.
    ASSERT_TRUE(install.window->OpenLayoutFile(install.UserSamples() + "/SAMPLE.LYT"));
    EXPECT_EQ(install.RecentCaptions().size(), 1u);
    EXPECT_EQ(install.host.messages.size(), 1u);
    install.Close();
    EXPECT_TRUE(fs::is_directory(install.Config("velmora.conf")));
}

// A folder of the user's that the user may not write into. Root ignores mode
// bits, so the window starts and closes as an ordinary user (AsOrdinaryUser)
// in the tests below; home/ itself is open to that user.
void OpenHome(const Install& install)
{
    fs::create_directories(install.root.File("home"));
    fs::permissions(install.root.File("home"), fs::perms::all);
}
void SetMode(const std::string& folder, fs::perms perms)
{
    fs::create_directories(folder);
    fs::permissions(folder, perms);
}
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

// The first start's copy of the samples cannot be made (~/.local/share is
// read-only): said once, the bundled folder serves meanwhile, and a later
// start that can make the copy works there from then on.
TEST(ProgramFiles, ACopyOfTheSamplesThatCannotBeMadeIsSaidOnceAndTriedAgain)
{
    Install install;
    OpenHome(install);
    SetMode(install.root.File("home/data"), kReadOnly);
    const std::string bundled = install.root.File("share/samples");
    // The bundled folder, the data directory meanwhile, takes the exit's
    // write of its settings here; only the copy's messages are counted.
    fs::permissions(bundled, fs::perms::all);
    for (const auto& entry : fs::directory_iterator(bundled))
        fs::permissions(entry.path(), fs::perms::all);
    const std::string settings = install.root.File("home/config/velmora");
    {
        AsOrdinaryUser user;
        install.Start();
        install.Close();
    }
    ASSERT_EQ(install.host.messages.size(), 1u);
    EXPECT_EQ(install.host.messages[0].text, install.UserSamples() +
                                                 ": Permission denied\nThe samples could not be "
                                                 "copied there; " +
                                                 bundled +
                                                 " is the data directory for now, and the copy is tried again at "
                                                 "the next start.");
    EXPECT_EQ(install.host.messages[0].flags, MbIconExclamation);
    EXPECT_EQ(ReadSettingsFile(settings).DataDir, bundled);
    EXPECT_FALSE(fs::exists(install.root.File("home/data/velmora")));

    // Still read-only: tried again, nothing said again.
    {
        AsOrdinaryUser user;
        install.Start();
        EXPECT_EQ(install.store->DataDir, bundled);
        install.Close();
    }
    EXPECT_EQ(install.host.messages.size(), 1u) << install.host.LastMessage();

    // Writable again: the copy is made and becomes the data directory at once.
    fs::permissions(install.root.File("home/data"), fs::perms::all);
    {
        AsOrdinaryUser user;
        install.Start();
        EXPECT_EQ(install.store->DataDir, install.UserSamples());
        EXPECT_EQ(ReadSettingsFile(settings).DataDir, install.UserSamples());
        EXPECT_FALSE(install.store->SprinklerLists[3].Items.empty());
        install.Close();
    }
    EXPECT_EQ(install.host.messages.size(), 1u) << install.host.LastMessage();
    EXPECT_EQ(FilesBelow(install.UserSamples()), FilesBelow(bundled));
}

// ~/.config/velmora cannot be made: the message gives the system's reason,
// once; opening layouts (the recent list) and the exit say nothing more.
TEST(ProgramFiles, AConfigurationFolderThatCannotBeMadeGivesTheRealReason)
{
    Install install;
    OpenHome(install);
    SetMode(install.root.File("home/config"), kReadOnly);
    {
        AsOrdinaryUser user;
        install.Start();
        ASSERT_TRUE(install.window->OpenLayoutFile(install.UserSamples() + "/SAMPLE.LYT"));
        EXPECT_EQ(install.RecentCaptions().size(), 1u);
        install.Close();
    }
    ASSERT_EQ(install.host.messages.size(), 1u) << install.host.LastMessage();
    EXPECT_EQ(install.host.messages[0].text, install.root.File("home/config/velmora") +
                                                 ": Permission denied\nThe settings of this session cannot be "
                                                 "kept.");
    EXPECT_FALSE(fs::exists(install.root.File("home/config/velmora")));
}

} // namespace
