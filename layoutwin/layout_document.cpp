/*
 * Ties the undo history to the store and to the window's signals. The constructor forwards the
 * history's three signals, and it is there that the store's saved flag follows the history. Undo
 * and Redo therefore only call the history, while Replace, Started, SavedTo, Analyze and
 * ForgetResult emit signals of their own.
 */
#include "layoutwin/layout_document.h"

#include "core/store.h"
#include "draw/analysis_job.h"

// A switch of heads mode counts as a change of the area, so an edit that only toggles it sets Area
// and nothing else. Drawn and Replaced stay false here; the recorded handler fills in Drawn.
LayoutChange ChangeOf(const LayoutEdit& edit)
{
    LayoutChange change;
    change.Heads = !edit.Heads.Empty();
    change.Outlines = !edit.OutlinePoints.Empty() || edit.OutlineOpen.Changed() || !edit.CurrentPolygon.Empty() ||
                      !edit.Polygons.Empty() || !edit.PolygonListEnd.Empty();
    change.Area = edit.Area.has_value() || edit.HeadsMode.Changed();
    change.Grid = edit.Grid.has_value();
    return change;
}

// The history is a QObject child of the document, which deletes it.
LayoutDocument::LayoutDocument(Store& store, Host& host, std::function<EditingMark()> marks, QObject* parent)
    : QObject(parent), store_(store), host_(host), history_(new EditHistory(store, host, std::move(marks), this))
{
    connect(history_, &EditHistory::changed, this, [this] {
        // The layout counts as saved exactly while the history stands at the step saved.
        const bool saved = history_->Saved();
        // Written before the signals go out, so that a slot reading the store finds the new state.
        store_.LayoutSaved = saved;
        emit savedChanged(saved);
        emit historyChanged();
    });
    connect(history_, &EditHistory::recorded, this, [this](const LayoutEdit& edit, bool drawn) {
        LayoutChange change = ChangeOf(edit);
        change.Drawn = drawn;
        emit layoutChanged(change);
    });
    connect(history_, &EditHistory::shown, this, [this](const LayoutEdit& edit, const EditingMark& mark) {
        emit stepShown(edit, mark);
        emit layoutChanged(ChangeOf(edit));
    });
}

const Layout& LayoutDocument::Value() const
{
    return store_.LayoutValue();
}

const AnalysisResult& LayoutDocument::Result() const
{
    return store_.Results();
}

const std::string& LayoutDocument::FileName() const
{
    return store_.LayoutFile;
}

bool LayoutDocument::Saved() const
{
    return history_->Saved();
}

void LayoutDocument::Undo()
{
    history_->Undo();
}

void LayoutDocument::Redo()
{
    history_->Redo();
}

void LayoutDocument::Started(const std::string& file, bool saved)
{
    // Goes out first: a directly connected slot still finds the previous file name and history.
    emit started();
    history_->Clear(saved);
    store_.LayoutFile = file;
    emit fileNameChanged(QString::fromStdString(file));
}

void LayoutDocument::SavedTo(const std::string& file)
{
    // Set before MarkSaved, so whatever reacts to the new saved state already reads the new name.
    store_.LayoutFile = file;
    history_->MarkSaved();
    emit fileNameChanged(QString::fromStdString(file));
}

AnalysisJobResult LayoutDocument::Analyze(const AnalysisRequest& request)
{
    // The signal follows whatever outcome the job returns; the caller judges that outcome itself.
    AnalysisJobResult result = RunAnalysisJob(store_, host_, request);
    emit resultChanged();
    return result;
}

void LayoutDocument::ForgetResult()
{
    store_.Results() = AnalysisResult{};
    emit resultChanged();
}
