#pragma once

#include <functional>
#include <string>

#include <QObject>
#include <QString>

#include "layoutwin/edit_history.h"

class Host;
struct AnalysisJobResult;
struct AnalysisRequest;
struct AnalysisResult;
struct Layout;
struct Store;

// What one change did to the layout, as the views that show it need to know.
struct LayoutChange {
    bool Heads = false;
    bool Outlines = false;
    bool Area = false;
    bool Grid = false;
    // Another layout altogether (New, Open): the view starts again from its corner.
    bool Replaced = false;
    // The tool that made the change has drawn it on the grid already (a press of a tool).
    bool Drawn = false;

    bool Any() const { return Heads || Outlines || Area || Grid || Replaced; }
};

// The main window's document: the layout the window edits, the result of its
// analysis and the undo history. The window changes the layout only through
// it — an edit is one history step (Edit), New and Open replace the layout
// (Replace, then Started), Save marks it saved, Done and Edit Layout set and
// drop the result — and the grid view, the title, the menus' states, the
// panels and the results view follow its signals rather than being redrawn,
// retitled or re-enabled by the commands.
// The layout and the result live in the program's Store (the record the
// engine's functions work on and the command line shares); the document is
// the window's only way to change them.
class LayoutDocument : public QObject {
    Q_OBJECT
  public:
    // `marks` gives the window's editing marks now, which each step keeps.
    LayoutDocument(Store& store, Host& host, std::function<EditingMark()> marks, QObject* parent);

    const Layout& Value() const;
    const AnalysisResult& Result() const;
    const std::string& FileName() const;
    bool Saved() const;

    // One user action that may change the layout: `change(store)` runs as one
    // history step named `name` (nothing recorded when it changed nothing),
    // and what it changed is signalled when the step ends.
    template <class Change> void Edit(const char* name, Change&& change)
    {
        const EditHistory::Step step(*history_, name);
        change(store_);
    }
    // The history itself, for the steps a tool or a panel opens around its own work.
    EditHistory& History() { return *history_; }

    void Undo();
    void Redo();

    // New and Open: `replace(store)` puts another layout in place (false:
    // nothing was replaced, nothing is signalled); then every view shows it.
    template <class Replacement> bool Replace(Replacement&& replace)
    {
        if (!replace(store_))
            return false;
        LayoutChange all;
        all.Heads = all.Outlines = all.Area = all.Grid = all.Replaced = true;
        emit layoutChanged(all);
        return true;
    }
    // The replaced layout starts its session: no history, the file it came
    // from (empty for a new one) and saved when it is that file.
    void Started(const std::string& file, bool saved);
    // The layout was written to `file`: saved at the current step.
    void SavedTo(const std::string& file);

    // Done: the analysis of the layout as the request asks; the result is the document's.
    AnalysisJobResult Analyze(const AnalysisRequest& request);
    // Edit Layout: the result is dropped; Done finds it again.
    void ForgetResult();

  signals:
    void layoutChanged(const LayoutChange& change);
    // After an undo or a redo, before layoutChanged: the step taken and the
    // editing marks it brings back.
    void stepShown(const LayoutEdit& edit, const EditingMark& mark);
    void resultChanged();
    // The saved state may have changed (after every change of the history).
    void savedChanged(bool saved);
    void fileNameChanged(const QString& file);
    // Undo, Redo or their names may have changed.
    void historyChanged();
    // A layout replaced by New or Open started its session.
    void started();

  private:
    Store& store_;
    Host& host_;
    EditHistory* history_ = nullptr;
};

// What the edit changed, part by part.
LayoutChange ChangeOf(const LayoutEdit& edit);
