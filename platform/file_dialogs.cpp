#include "platform/file_dialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QFileSystemModel>
#include <QKeySequence>
#include <QMimeDatabase>
#include <QPointer>
#include <QShortcut>

namespace {

// Whether a key sequence deletes in a file dialog: the platform's Delete
// binding (Del, and Ctrl+D on X11) or any key bound to it.
bool IsDeleteKey(const QKeySequence& key)
{
    return QKeySequence::keyBindings(QKeySequence::Delete).contains(key);
}

// Types and icons by the file's name alone. Qt's own provider reads the start
// of a file whose name does not tell its type, and a file whose read never
// ends (/proc/kmsg read as root, a stalled network file) then hangs the dialog
// and the whole program with it.
class IconsByName : public QFileIconProvider {
  public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::icon(info); // folders and drives: nothing is read
        const QMimeType type = TypeOf(info);
        QIcon icon = QIcon::fromTheme(type.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(type.genericIconName());
        return icon.isNull() ? QFileIconProvider::icon(QAbstractFileIconProvider::File) : icon;
    }

    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType type = TypeOf(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

  private:
    QMimeType TypeOf(const QFileInfo& info) const
    {
        return types_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }
    QMimeDatabase types_;
};

// One for every dialog, for as long as the program runs (a dialog does not own its provider).
QAbstractFileIconProvider* SharedIconsByName()
{
    static auto* provider = new IconsByName;
    return provider;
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
    if (dialog.iconProvider() != SharedIconsByName())
        dialog.setIconProvider(SharedIconsByName());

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
