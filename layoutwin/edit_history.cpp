/*
 * Records layout changes on a Qt undo stack by comparing the layout before and after an action, so
 * that an action need not describe what it did. A Step captures the layout when it is built; when
 * it ends, it compares that with the store and pushes a command if they differ. Undo and Redo
 * first check that the store still holds what the command expects. Nested steps share one depth
 * counter, which also blocks undo while an action runs.
 */
#include "layoutwin/edit_history.h"

#include <QUndoStack>

#include "core/host.h"
#include "core/store.h"

LayoutEditCommand::LayoutEditCommand(EditHistory& history, Store& store, LayoutEdit edit, EditingMark before,
                                     EditingMark after, const QString& text)
    : QUndoCommand(text), history_(history), store_(store), edit_(std::move(edit)), before_(before), after_(after)
{
}

void LayoutEditCommand::undo()
{
    RevertEdit(store_, edit_);
    // Lets the next redo() through; applied_ starts true because push() calls redo() at once.
    applied_ = false;
    emit history_.shown(edit_, before_);
}

void LayoutEditCommand::redo()
{
    if (applied_)
        return; // the action itself made the change
    ApplyEdit(store_, edit_);
    applied_ = true;
    emit history_.shown(edit_, after_);
}

// ---- The history -------------------------------------------------------------------

EditHistory::EditHistory(Store& store, Host& host, std::function<EditingMark()> marks, QObject* parent)
    : QObject(parent), store_(store), host_(host), marks_(std::move(marks)), stack_(new QUndoStack(this))
{
    connect(stack_, &QUndoStack::indexChanged, this, [this] { AfterChange(); });
    connect(stack_, &QUndoStack::cleanChanged, this, [this] { AfterChange(); });
}

void EditHistory::AfterChange()
{
    emit changed();
}

EditHistory::Step::Step(EditHistory& history, Name name, bool drawn)
    : history_(history), drawn_(drawn), name_(std::move(name))
{
    // With a fill's step open at depth 1, a head's step raises it to 2, captures nothing and
    // records nothing.
    outer_ = history_.depth_++ == 0;
    if (!outer_)
        return;
    before_ = std::make_unique<LayoutState>(CaptureLayout(history_.store_));
    if (history_.marks_)
        mark_ = history_.marks_();
}

EditHistory::Step::Step(EditHistory& history, const char* name)
    : Step(history, [text = QString::fromLatin1(name)](const LayoutEdit&) { return text; })
{
}

EditHistory::Step::~Step()
{
    // Lowered before the push, so that a listener of changed() who asks CanUndo() is not refused
    // by the step just ending.
    --history_.depth_;
    if (!outer_)
        return;
    const LayoutEdit* recorded = nullptr;
    // A destructor is noexcept by default: an exception leaving it would end the program.
    try {
        LayoutEdit edit = DiffLayout(*before_, history_.store_);
        if (!edit.Empty()) {
            const EditingMark after = history_.marks_ ? history_.marks_() : EditingMark{};
            const QString text = name_ ? name_(edit) : QString();
            auto* command = new LayoutEditCommand(history_, history_.store_, std::move(edit), mark_, after, text);
            history_.stack_->push(command);
            // The edit was moved into the command, which the stack now owns; the pointer holds as
            // long as the command stays there.
            recorded = &command->Edit();
        }
    } catch (...) {
        // Out of memory while recording: the step is lost, and with it the
        // way back past it.
        history_.OutOfStep();
    }
    // Whatever the action did to the saved flag, it follows the history.
    history_.AfterChange();
    if (recorded)
        emit history_.recorded(*recorded, drawn_);
}

// Never in the middle of an action (a dialog of a command is open).
bool EditHistory::CanUndo() const
{
    return enabled_ && depth_ == 0 && stack_->canUndo();
}

bool EditHistory::CanRedo() const
{
    return enabled_ && depth_ == 0 && stack_->canRedo();
}

QString EditHistory::UndoName() const
{
    return stack_->undoText();
}

QString EditHistory::RedoName() const
{
    return stack_->redoText();
}

void EditHistory::Undo()
{
    if (!CanUndo())
        return;
    // The index counts the steps done: at index 3, command 2 is the one to undo and command 3 the
    // one to redo.
    const auto* step = static_cast<const LayoutEditCommand*>(stack_->command(stack_->index() - 1));
    if (!HoldsEditResult(store_, step->Edit()))
        return OutOfStep();
    BusyGuard busy(host_);
    stack_->undo();
}

void EditHistory::Redo()
{
    if (!CanRedo())
        return;
    const auto* step = static_cast<const LayoutEditCommand*>(stack_->command(stack_->index()));
    if (!HoldsEditStart(store_, step->Edit()))
        return OutOfStep();
    BusyGuard busy(host_);
    stack_->redo();
}

void EditHistory::OutOfStep()
{
    ReportMessage(host_, "The layout no longer matches the undo history; the history has been emptied.");
    // Asked before clear(), which leaves the stack clean whatever it was.
    const bool saved = stack_->isClean();
    stack_->clear();
    // Emptied, the history stands at its start; the layout is still changed.
    if (!saved)
        stack_->resetClean();
    AfterChange();
}

void EditHistory::Clear(bool saved)
{
    stack_->clear();
    if (!saved)
        stack_->resetClean();
    AfterChange();
}

void EditHistory::MarkSaved()
{
    stack_->setClean();
    // setClean() signals nothing when the stack is clean already, so changed() is raised here in
    // any case.
    AfterChange();
}

bool EditHistory::Saved() const
{
    return stack_->isClean();
}
