// The window's document: what its signals say after an edit, an undo and a
// redo, a replaced layout, a save and an analysis.

#include <string>
#include <vector>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/grid_size_rules.h"
#include "core/store.h"
#include "layoutwin/layout_document.h"
#include "tests/scripted_host.h"

namespace {

// Ties a real LayoutDocument to a plain Store and a scripted host, and records what its signals
// report, so a test can edit, undo or replace and then compare the recordings with the store. The
// tests change the store through the document's calls, or directly while a history step is open.
// Recordings pile up over a test's life, so a test either clears them or counts from a known size.
struct Document {
    Store store;
    ScriptedHost host;
    EditingMark mark;
    // Stays below the store, host and mark: members are built in declaration order, and this one
    // is handed the first two and a callback that reads the third.
    LayoutDocument document{store, host, [this] { return mark; }, nullptr};
    std::vector<LayoutChange> changes;
    std::vector<bool> saved;
    // Both signals write to this one list because separate lists could not show which came first.
    std::vector<std::string> order;

    Document()
    {
        QObject::connect(&document, &LayoutDocument::layoutChanged, [this](const LayoutChange& change) {
            changes.push_back(change);
            order.push_back("layout");
        });
        QObject::connect(&document, &LayoutDocument::stepShown,
                         [this](const LayoutEdit&, const EditingMark&) { order.push_back("step"); });
        QObject::connect(&document, &LayoutDocument::savedChanged, [this](bool s) { saved.push_back(s); });
    }
};

PlacedHead HeadAt(float x, float y)
{
    PlacedHead head;
    head.X = x;
    head.Y = y;
    return head;
}

} // namespace

// Each change says which parts of the layout it touched, and whether the tool drew it.
TEST(LayoutDocument, AnEditSignalsThePartsItChanged)
{
    Document d;
    d.document.Edit("Place Head", [](Store& store) { store.Heads.push_back(HeadAt(2, 3)); });
    // An ASSERT, since the lines after it index the vector and must not run if it is empty.
    ASSERT_EQ(d.changes.size(), 1u);
    EXPECT_TRUE(d.changes[0].Heads);
    EXPECT_FALSE(d.changes[0].Outlines || d.changes[0].Area || d.changes[0].Grid || d.changes[0].Drawn);

    d.document.Edit("Outline Point", [](Store& store) { store.OutlinePoints.push_back({1, 1, false}); });
    ASSERT_EQ(d.changes.size(), 2u);
    EXPECT_TRUE(d.changes[1].Outlines);
    EXPECT_FALSE(d.changes[1].Heads);

    GridSize size = GridSizeOf(d.store.LayoutValue());
    // Ten more than the current width makes the edit a real difference; an edit that changes
    // nothing signals nothing. The sum is an int, hence the cast back.
    size.GridWidth = static_cast<std::int16_t>(size.GridWidth + 10);
    d.document.Edit("Grid", [&](Store& store) { SetGridSize(store.LayoutValue(), size); });
    ASSERT_EQ(d.changes.size(), 3u);
    EXPECT_TRUE(d.changes[2].Grid);

    {
        // A tool's press it has drawn itself.
        const EditHistory::Step step(
            d.document.History(), [](const LayoutEdit&) { return QStringLiteral("Place Head"); }, true);
        // Written straight to the store while the step is alive; the closing brace ends the step,
        // and the fourth change is counted only after that.
        d.store.Heads.push_back(HeadAt(4, 4));
    }
    ASSERT_EQ(d.changes.size(), 4u);
    EXPECT_TRUE(d.changes[3].Heads && d.changes[3].Drawn);

    // Nothing changed: no step, no signal.
    d.document.Edit("Clear", [](Store&) {});
    EXPECT_EQ(d.changes.size(), 4u);
    // Still the tool's step, so the empty edit left no "Clear" on the history.
    EXPECT_EQ(d.document.History().UndoName(), "Place Head");
}

// An undo tells the window which step it took before the views draw the layout it leads to.
TEST(LayoutDocument, UndoAndRedoShowTheStepBeforeTheLayout)
{
    Document d;
    // Starts from a saved layout, so that undoing the one edit has a saved state to return to.
    d.document.Started("", true);
    d.document.Edit("Place Head", [](Store& store) { store.Heads.push_back(HeadAt(2, 3)); });
    EXPECT_FALSE(d.store.LayoutSaved);
    // Drops what Started and Edit recorded, leaving index 0 to the undo. The saved list is not
    // cleared, so it is read from its back.
    d.order.clear();
    d.changes.clear();
    d.document.Undo();
    EXPECT_TRUE(d.store.Heads.empty());
    EXPECT_EQ(d.order, (std::vector<std::string>{"step", "layout"}));
    ASSERT_EQ(d.changes.size(), 1u);
    EXPECT_TRUE(d.changes[0].Heads);
    EXPECT_FALSE(d.changes[0].Drawn) << "an undo is drawn by the views";
    EXPECT_TRUE(d.store.LayoutSaved);
    EXPECT_TRUE(d.saved.back());
    d.document.Redo();
    EXPECT_EQ(d.store.Heads.size(), 1u);
    EXPECT_FALSE(d.saved.back());
}

// New and Open replace the layout (all of it changed), then start its session.
TEST(LayoutDocument, AReplacedLayoutStartsWithoutHistory)
{
    Document d;
    // Gives the history a step to lose; without it the CanUndo check below would prove nothing.
    d.document.Edit("Place Head", [](Store& store) { store.Heads.push_back(HeadAt(2, 3)); });
    QSignalSpy started(&d.document, &LayoutDocument::started);
    QSignalSpy file(&d.document, &LayoutDocument::fileNameChanged);

    EXPECT_FALSE(d.document.Replace([](Store&) { return false; })) << "nothing replaced";
    // Taken after the refused replacement, so the one extra change belongs to the accepted one.
    const std::size_t before = d.changes.size();
    EXPECT_TRUE(d.document.Replace([](Store& store) {
        store.Heads.clear();
        return true;
    }));
    ASSERT_EQ(d.changes.size(), before + 1);
    // A reference into the vector, good only until another change is recorded, so it is checked
    // before Started is called.
    const LayoutChange& all = d.changes.back();
    EXPECT_TRUE(all.Replaced && all.Heads && all.Outlines && all.Area && all.Grid && !all.Drawn);

    d.document.Started("/tmp/field.lyt", true);
    EXPECT_EQ(started.count(), 1);
    ASSERT_EQ(file.count(), 1);
    EXPECT_EQ(file.at(0).at(0).toString(), "/tmp/field.lyt");
    EXPECT_EQ(d.document.FileName(), "/tmp/field.lyt");
    EXPECT_FALSE(d.document.History().CanUndo());
    EXPECT_TRUE(d.store.LayoutSaved);

    d.document.Started("", false);
    EXPECT_FALSE(d.store.LayoutSaved) << "a new layout differs from the file it has not got";
    EXPECT_FALSE(d.saved.back());

    d.document.SavedTo("/tmp/new.lyt");
    EXPECT_TRUE(d.store.LayoutSaved);
    EXPECT_EQ(d.document.FileName(), "/tmp/new.lyt");
}
