#include "platform/file_dialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>

namespace {

// Whether a key sequence deletes in a file dialog: the platform's Delete
// binding (Del, and Ctrl+D on X11) or any key bound to it.
bool IsDeleteKey(const QKeySequence& key)
{
    return QKeySequence::keyBindings(QKeySequence::Delete).contains(key);
}

class ReadOnlyFileDialogs : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                MakeFileDialogReadOnly(*dialog);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MakeFileDialogReadOnly(QFileDialog& dialog)
{
    // A folder is chosen to write into, so such a chooser may make one as a Save dialog does.
    const bool save = dialog.acceptMode() == QFileDialog::AcceptSave || dialog.fileMode() == QFileDialog::Directory;
    // Qt's own read-only mode: the model refuses every change, so deleting,
    // renaming and dropping do nothing. It also takes away New Folder, which
    // a Save dialog keeps.
    if (!save)
        dialog.setOption(QFileDialog::ReadOnly, true);

    for (QShortcut* shortcut : dialog.findChildren<QShortcut*>())
        if (IsDeleteKey(shortcut->key()))
            shortcut->setEnabled(false);
    for (QAction* action : dialog.findChildren<QAction*>()) {
        const QString name = action->objectName();
        if (name == "qt_delete_action" || name == "qt_rename_action") {
            action->setEnabled(false);
            action->setVisible(false);
            action->setShortcut(QKeySequence());
        }
    }
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
        // The context menu offers Delete and Rename (and enables them itself).
        view->setContextMenuPolicy(Qt::NoContextMenu);
        // No rename by a click, F2 or typing; a new folder is still named as it is made.
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // A drop would move files.
        view->setDragDropMode(QAbstractItemView::NoDragDrop);
        view->setAcceptDrops(false);
        view->setDragEnabled(false);
    }
}

void InstallReadOnlyFileDialogs()
{
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new ReadOnlyFileDialogs(qApp);
    qApp->installEventFilter(installed);
}
