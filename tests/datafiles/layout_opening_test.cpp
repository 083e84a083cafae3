/*
 * Runs OpenLayoutInDirectory against a scripted opener and checks both the callbacks it makes and
 * what it leaves in the store. Each row sets the opener's answers and the state of the file and
 * directories, then states the result and the exact call list. The opener only records and
 * answers, so a change in the store comes from the open itself.
 */
#include "datafiles/layout_opening.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datafiles/layout_file.h"
#include "scripted_host.h"
#include "test_support.h"

namespace {

// Records what the open asked of its caller, in order, and answers as told.
struct RecordingOpener : LayoutOpener {
    // These two fields are the scripted answers and have to be set before the open. A default
    // units choice neither cancels nor names a unit system, so no UseUnits call is expected after
    // it.
    LayoutUnitsChoice units;
    DirectoryRead directoryRead = DirectoryRead::ListsRead;
    std::vector<std::string> calls;

    void ReadFailed(const std::string&) override { calls.push_back("read failed"); }
    LayoutUnitsChoice ChooseUnits(const std::string&, std::optional<bool> recorded, const std::string&) override
    {
        // Keeps three cases apart: units recorded as metric, recorded as English, or not recorded
        // in the layout.
        calls.push_back(recorded ? (*recorded ? "choose (metric)" : "choose (english)") : "choose");
        return units;
    }
    void LeavingDirectory() override { calls.push_back("leave"); }
    DirectoryRead ReadDirectory(const std::string&, bool unitsKnown) override
    {
        calls.push_back(unitsKnown ? "read directory (units known)" : "read directory");
        return directoryRead;
    }
    void LoadSlots() override { calls.push_back("load slots"); }
    void UseUnits(bool metric) override { calls.push_back(metric ? "metric" : "english"); }
    void ReplacingLayout() override { calls.push_back("replace"); }
};

// Records metric units in the file, which is why the rows with a readable layout expect "choose
// (metric)" whatever the scripted answer is.
std::string WriteLayout(const TempDir& dir, int cellPixels)
{
    LayoutData d;
    d.GridWidth = 30;
    d.GridHeight = 20;
    d.CellPixels = static_cast<std::int16_t>(cellPixels);
    d.Metric = true;
    return dir.Write("A.LYT", LayoutFileText(d));
}

} // namespace

// Every caller's step comes in one order, and what stops the open (a damaged
// file, a cancel, a refused directory) stops it before the store changes.
TEST(LayoutOpeningTest, StepsInOrderAndNothingChangesBeforeTheyAllow)
{
    struct Row {
        const char* name;
        bool damaged;
        LayoutUnitsChoice units;
        DirectoryRead directoryRead;
        bool sameDirectory;
        LayoutOpenResult result;
        std::vector<std::string> calls;
    };
    // In the first row the choice {false, true} means not cancelled and metric, so the directory
    // is read with the units known, then the slots load and UseUnits gets true. With ListsKept and
    // no units chosen, both of those later calls drop out.
    const Row rows[] = {
        {"opened in another directory",
         false,
         {false, true},
         DirectoryRead::ListsRead,
         false,
         LayoutOpenResult::Opened,
         {"choose (metric)", "leave", "read directory (units known)", "load slots", "metric", "replace"}},
        {"units kept, lists kept",
         false,
         {},
         DirectoryRead::ListsKept,
         false,
         LayoutOpenResult::Opened,
         {"choose (metric)", "leave", "read directory", "replace"}},
        {"in the data directory already",
         false,
         {},
         DirectoryRead::ListsRead,
         true,
         LayoutOpenResult::Opened,
         {"choose (metric)", "replace"}},
        {"damaged", true, {}, DirectoryRead::ListsRead, false, LayoutOpenResult::Unreadable, {"read failed"}},
        {"cancelled",
         false,
         {true, std::nullopt},
         DirectoryRead::ListsRead,
         false,
         LayoutOpenResult::Cancelled,
         {"choose (metric)"}},
        {"directory refused",
         false,
         {false, false},
         DirectoryRead::Failed,
         false,
         LayoutOpenResult::DirectoryFailed,
         {"choose (metric)", "leave", "read directory (units known)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir layoutDir, otherDir;
        // The damaged text ends after two of the five numbers on the first line, so reading fails
        // before the opener is asked about units.
        const std::string path = row.damaged ? layoutDir.Write("A.LYT", "30,20\r\n") : WriteLayout(layoutDir, 12);
        Store store;
        // When the layout's directory is already the data directory, the leave, read and load
        // steps are skipped.
        store.DataDir = row.sameDirectory ? layoutDir.Path() : otherDir.Path();
        const std::string dataDirBefore = store.DataDir;
        ScriptedHost host;
        RecordingOpener opener;
        opener.units = row.units;
        opener.directoryRead = row.directoryRead;

        EXPECT_EQ(OpenLayoutInDirectory(store, host, path, layoutDir.Path(), opener), row.result);
        EXPECT_EQ(opener.calls, row.calls);
        // The busy state must be balanced on the failing and cancelled paths as well as on
        // success.
        EXPECT_EQ(host.busyDepth, 0);
        EXPECT_EQ(store.DataDir, dataDirBefore); // the opener alone switches it
        if (row.result == LayoutOpenResult::Opened) {
            EXPECT_EQ(store.GridWidth, 30);
            EXPECT_EQ(store.CellPixels, 12);
            // ApplyLayout alone leaves SavedCellPixels as it was, so this value shows that the
            // open also completes that later step.
            EXPECT_EQ(store.SavedCellPixels, 12);
        } else {
            // This relies on a new Store having a width other than 30; otherwise a wrongly applied
            // layout would go unnoticed here.
            EXPECT_NE(store.GridWidth, 30);
            EXPECT_EQ(store.SavedCellPixels, Store{}.SavedCellPixels);
        }
    }
}
