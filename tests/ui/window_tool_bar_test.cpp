#include <memory>
#include <vector>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "layoutwin/window_modes.h"
#include "layoutwin/window_state.h"
#include "layoutwin/window_tool_bar.h"

namespace {

// The tool bar alone in a client area, with Tool menu actions of its own.
struct Bench {
    QWidget client;
    WindowState state;
    ToolMenuActions actions{};
    WindowToolBar bar{&client, state, actions};
    std::vector<std::unique_ptr<QAction>> owned;

    Bench()
    {
        for (QAction*& action : actions) {
            owned.push_back(std::make_unique<QAction>());
            action = owned.back().get();
            action->setCheckable(true);
        }
        client.resize(640, 100);
        client.show();
        bar.Bar()->show();
        bar.FitWidth(640);
    }
    QWidget* Find(const char* name) const { return client.findChild<QWidget*>(name); }
};

// A press reports the tool position it fell on, unless a Tool menu action
// takes it: on a button outside the mode's set, and on the bar itself where
// a button would stand (the buttons hidden), in whole button widths.
TEST(WindowToolBar, APressNoActionTakesReportsItsToolPosition)
{
    Bench b;
    b.state.Mode = WindowMode::Area;
    b.bar.ShowToolSet(LookOf(WindowMode::Area)); // three area tools
    QSignalSpy pressed(&b.bar, &WindowToolBar::toolPressed);
    QSignalSpy areaTool(b.actions[1], &QAction::triggered);

    QTest::mouseClick(b.Find("Img_Tools(1)"), Qt::LeftButton);
    EXPECT_EQ(areaTool.count(), 1);
    EXPECT_EQ(pressed.count(), 0);
    QTest::mouseClick(b.Find("Img_Tools(5)"), Qt::LeftButton);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].toInt(), 5);

    for (int i = 0; i < 8; ++i)
        b.Find(QStringLiteral("Img_Tools(%1)").arg(i).toLatin1().constData())->hide();
    pressed.clear();
    for (const int x : {1, 23, 24, 191, 192, 300})
        QTest::mouseClick(b.bar.Bar(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 20));
    ASSERT_EQ(pressed.count(), 4);
    const std::vector<int> expected = {0, 0, 1, 7};
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(pressed[static_cast<int>(k)][0].toInt(), expected[k]) << k;
}

// Anchor asks for the typed position as Enter in Y does; Enter in X moves on to Y.
TEST(WindowToolBar, AnchorAndEnterInYAskForThePlace)
{
    Bench b;
    b.Find("Pic_XY")->show();
    QSignalSpy anchor(&b.bar, &WindowToolBar::anchorRequested);
    QTest::keyClick(b.bar.XField(), Qt::Key_Return);
    EXPECT_EQ(anchor.count(), 0);
    QTest::keyClick(b.bar.YField(), Qt::Key_Return);
    EXPECT_EQ(anchor.count(), 1);
    b.bar.AnchorButton()->click();
    EXPECT_EQ(anchor.count(), 2);
}

} // namespace
