#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QUndoCommand>

#include "editing/layout_edit.h"

class QUndoStack;
class EditHistory;
class Host;
struct Store;

// What the window remembers about editing that a step takes back with it:
// where the fills start and whether they are offered.
struct EditingMark {
    float AnchorX = 0;
    float AnchorY = 0;
    bool FillsEnabled = false;
};

// One step of the undo history: the edit one user action made (editing/),
// with the editing marks before and after it. Undo reverts the edit and redo
// applies it again; after either the history says so (EditHistory::shown).
// A step is pushed after its action ran, so its first redo has nothing to do.
class LayoutEditCommand final : public QUndoCommand {
  public:
    LayoutEditCommand(EditHistory& history, Store& store, LayoutEdit edit, EditingMark before, EditingMark after,
                      const QString& text);

    void undo() override;
    void redo() override;

    const LayoutEdit& Edit() const { return edit_; }

  private:
    EditHistory& history_;
    Store& store_;
    LayoutEdit edit_;
    EditingMark before_;
    EditingMark after_;
    bool applied_ = true;
};

// The main window's undo history: one step per user action that changed the
// layout, for the whole session of one layout (emptied by New and Open, kept
// across Save). The layout counts as saved exactly while the history stands at
// the step that was saved.
class EditHistory : public QObject {
    Q_OBJECT
  public:
    // `marks` gives the window's editing marks now.
    EditHistory(Store& store, Host& host, std::function<EditingMark()> marks, QObject* parent);

    // One user action, from its construction to its end: what the action
    // changed in the layout becomes one step, named by `name` (given the edit)
    // or nothing when it changed nothing. Steps begun inside a step (the heads
    // of a fill) belong to the outer one. The step is recorded however the
    // action ends, a raised error included, so that the history never misses
    // a change that was made. `drawn`: the action has drawn its change on
    // the grid itself (a tool's press), which the views need not draw again.
    class Step {
      public:
        using Name = std::function<QString(const LayoutEdit&)>;
        Step(EditHistory& history, Name name, bool drawn = false);
        Step(EditHistory& history, const char* name);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

      private:
        EditHistory& history_;
        bool outer_ = false;
        bool drawn_ = false;
        Name name_;
        std::unique_ptr<LayoutState> before_;
        EditingMark mark_;
    };

    // Undo and redo of one step. A step whose edit the layout no longer holds
    // is refused with a message, and the history, out of step, is emptied.
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // "Erase Head": the name of the step Undo or Redo would take.
    QString UndoName() const;
    QString RedoName() const;

    // A new or opened layout: no steps. An opened layout is its file; a new
    // one differs from its file, which it has not got, until it is saved.
    void Clear(bool saved);
    // The layout was saved at the current step.
    void MarkSaved();
    bool Saved() const;
    // Whether the history takes steps now (off while the results are shown).
    void SetEnabled(bool on) { enabled_ = on; }

  signals:
    // Undo, Redo or the saved state may have changed.
    void changed();
    // A step was recorded (`drawn` as its Step said).
    void recorded(const LayoutEdit& edit, bool drawn);
    // An undo or redo changed the layout by `edit`; `mark` is what it brings back.
    void shown(const LayoutEdit& edit, const EditingMark& mark);

  private:
    friend class LayoutEditCommand;
    void AfterChange();
    void OutOfStep();

    Store& store_;
    Host& host_;
    std::function<EditingMark()> marks_;
    QUndoStack* stack_ = nullptr;
    int depth_ = 0;
    bool enabled_ = true;
};
