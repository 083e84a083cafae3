#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "core/errors.h"
#include "datafiles/help_file.h"
#include "platform/help_context.h"
#include "platform/help_viewer.h"
#include "test_support.h"
#include "tests/help_fixture.h"
#include "tests/scripted_host.h"

namespace {

// The shipped help file, as the build copies it beside the program, has a
// topic for every context number that the windows, menus and the Help menu name.
TEST(HelpFileTest, ShippedHelpFileHasEveryContext)
{
    const HelpFile file = ReadHelpFile(std::string(VELMORA_BUILD_ROOT) + "/VELMORA.HLP");
    EXPECT_EQ(file.contents, 2);
    for (const int context : {2,    3,    4,    1000, 1001, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1200,
                              1201, 1202, 1204, 1207, 1208, 1300, 1301, 1302, 1303, 1401, 1502, 1503})
        EXPECT_NE(file.Find(context), nullptr) << context;
    // Every link leads to a topic of the file.
    for (const HelpTopic& topic : file.topics) {
        std::size_t at = 0;
        while ((at = topic.text.find("[[", at)) != std::string::npos) {
            at += 2;
            const int target = std::stoi(topic.text.substr(at));
            EXPECT_NE(file.Find(target), nullptr) << "topic " << topic.context << " links to " << target;
        }
    }
}

class HelpViewerTest : public ::testing::Test {
  protected:
    void SetUp() override { helpPath = QString::fromStdString(dir.Write("VELMORA.HLP", kSmallHelp)); }
    TempDir dir;
    QString helpPath;
    ScriptedHost host;
};

TEST_F(HelpViewerTest, ShowsContextsContentsAndItsOwnTopic)
{
    HelpViewer viewer(host);
    viewer.OpenHelp(helpPath);
    ASSERT_TRUE(viewer.ShowContext(1202));
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.CurrentContext(), 1202);
    const auto* text = viewer.findChild<QTextBrowser*>("Txt_HelpText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().startsWith("Grid Size"));
    EXPECT_TRUE(text->toPlainText().contains(".5 is half a unit."));

    ASSERT_TRUE(viewer.ShowContents());
    EXPECT_EQ(viewer.CurrentContext(), 2);
    viewer.HelpOnHelp();
    EXPECT_EQ(viewer.CurrentContext(), HelpViewer::kHelpOnHelpContext);
    EXPECT_TRUE(text->toPlainText().startsWith("Using Help"));
    EXPECT_TRUE(host.messages.empty());

    // A context the file lacks is reported; the topic shown stays.
    EXPECT_FALSE(viewer.ShowContext(1203));
    EXPECT_EQ(viewer.CurrentContext(), HelpViewer::kHelpOnHelpContext);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].flags, MbIconExclamation);
    EXPECT_EQ(host.beeps, 1);

    viewer.QuitHelp();
    EXPECT_FALSE(viewer.isVisible());
}

TEST_F(HelpViewerTest, KeywordSearchListsMatchesAndOpensTheChosenTopic)
{
    HelpViewer viewer(host);
    viewer.OpenHelp(helpPath);
    ASSERT_TRUE(viewer.SearchKeyword("sn"));
    auto* keywords = viewer.findChild<QListWidget*>("Lst_HelpKeywords");
    auto* found = viewer.findChild<QListWidget*>("Lst_HelpFound");
    auto* field = viewer.findChild<QLineEdit*>("Txt_HelpSearch");
    ASSERT_TRUE(keywords && found && field);
    ASSERT_EQ(keywords->count(), 1);
    EXPECT_EQ(keywords->item(0)->text(), "snapping");
    ASSERT_EQ(found->count(), 1);
    EXPECT_EQ(found->item(0)->text(), "Grid Size");

    // Typing narrows the list from the partial key; Enter opens the first topic found.
    field->clear();
    QTest::keyClicks(field, "g");
    EXPECT_EQ(keywords->count(), 2);
    EXPECT_EQ(found->count(), 2); // "Grid": the contents and Grid Size
    QTest::keyClicks(field, "RID S");
    ASSERT_EQ(keywords->count(), 1);
    EXPECT_EQ(keywords->item(0)->text(), "grid size");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(viewer.CurrentContext(), 1202);
}

// Over a modal dialog (F1 in Grid Size, Help in a file dialog) the help window
// must take input itself, so it opens modal; beside the main window it is not.
TEST_F(HelpViewerTest, OpensModalOnlyOverAModalDialog)
{
    HelpViewer viewer(host);
    viewer.OpenHelp(helpPath);
    Qt::WindowModality overDialog = Qt::NonModal;
    QDialog dialog;
    QTimer::singleShot(0, [&] {
        viewer.ShowContext(1202);
        overDialog = viewer.windowModality();
        viewer.QuitHelp();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(overDialog, Qt::ApplicationModal);
    viewer.ShowContext(1300);
    EXPECT_EQ(viewer.windowModality(), Qt::NonModal);
    EXPECT_TRUE(viewer.isVisible());
}

TEST_F(HelpViewerTest, MissingHelpFileIsReported)
{
    HelpViewer viewer(host);
    viewer.OpenHelp(QString::fromStdString(dir.File("NONE.HLP")));
    EXPECT_FALSE(viewer.ShowContents());
    EXPECT_FALSE(viewer.isVisible());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("Cannot find the help file"), std::string::npos);
    EXPECT_EQ(host.messages[0].title, "Velmora");
}

TEST(HelpKeyTest, F1OpensTheNearestContextOfTheFocusedWidget)
{
    std::vector<int> opened;
    HelpKeyFilter filter([&](int context) { opened.push_back(context); });
    qApp->installEventFilter(&filter);

    QWidget window;
    SetHelpContext(&window, 1000);
    auto* withContext = new QLineEdit(&window);
    SetHelpContext(withContext, 1301);
    auto* inherits = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(withContext);
    layout->addWidget(inherits);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    withContext->setFocus();
    QTest::keyClick(withContext, Qt::Key_F1);
    inherits->setFocus();
    QTest::keyClick(inherits, Qt::Key_F1);
    EXPECT_EQ(opened, (std::vector<int>{1301, 1000}));

    // Without any context F1 is left to the widget.
    SetHelpContext(&window, 0);
    QTest::keyClick(inherits, Qt::Key_F1);
    EXPECT_EQ(opened.size(), 2u);
    qApp->removeEventFilter(&filter);
}

} // namespace
