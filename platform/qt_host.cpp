#include "platform/qt_host.h"

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QPushButton>
#include <QWidget>

#include "draw/qt_text.h"
#include "platform/file_dialogs.h"
#include "platform/help_context.h"
#include "platform/printer_setup.h"

namespace {

QString MessageText(const std::string& text)
{
    // The pair is replaced before the lone carriage return; the other way round each "\r\n" would
    // become two line breaks.
    QString result = FromEngineText(text);
    result.replace("\r\n", "\n");
    result.replace('\r', '\n');
    return result;
}

bool HasWildcard(const std::string& name)
{
    return name.find_first_of("*?") != std::string::npos;
}

// The user's input while the program is busy: only the modal dialog in front
// (and its menus and lists) takes it; the rest is dropped, as the hourglass
// says. Long operations let pending events run so that their progress is
// painted, and a command started from there would change what they work on.
class InputWhileBusy : public QObject {
  public:
    explicit InputWhileBusy(const QtHost& host) : host_(host) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (host_.BusyDepth() == 0 || !IsUserInput(event->type()))
            return false;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return true;
        // A widget of the dialog, a popup opened from it, or an action of one of them.
        for (QObject* o = watched; o; o = o->isWidgetType() ? static_cast<QWidget*>(o)->parentWidget() : o->parent())
            if (o == modal)
                return false;
        return true;
    }

  private:
    static bool IsUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

    const QtHost& host_;
};

} // namespace

// The flags hold separate fields: the low four bits choose the buttons, 0x70 the icon, and 0x100
// and 0x200 the default button. MbYesNo with MbIconQuestion and 256, for example, gives Yes and
// No, the question icon, and No as the default.
MessageBoxLayout LayoutForFlags(int flags)
{
    using B = QMessageBox;
    MessageBoxLayout layout;
    QList<B::StandardButton> order;
    switch (flags & 0x0F) {
    case MbOkCancel:
        order = {B::Ok, B::Cancel};
        layout.escapeButton = B::Cancel;
        break;
    // This set and MbYesNo name no escape button. MessageBox then skips setEscapeButton and leaves
    // Escape to Qt's own rule.
    case MbAbortRetryIgnore:
        order = {B::Abort, B::Retry, B::Ignore};
        break;
    case MbYesNoCancel:
        order = {B::Yes, B::No, B::Cancel};
        layout.escapeButton = B::Cancel;
        break;
    case MbYesNo:
        order = {B::Yes, B::No};
        break;
    case MbRetryCancel:
        order = {B::Retry, B::Cancel};
        layout.escapeButton = B::Cancel;
        break;
    // Button codes not listed above also end here and get a lone OK.
    default:
        order = {B::Ok};
        layout.escapeButton = B::Ok;
        break;
    }
    for (const auto button : order)
        layout.buttons |= button;
    // The first button is the default unless the flags name the second (256) or third (512).
    const int defaultIndex = (flags & 0x200) ? 2 : (flags & 0x100) ? 1 : 0;
    // 512 wins when both bits are set. An index past the end falls back to the first button, so
    // 512 with MbOkCancel makes OK the default.
    layout.defaultButton = order.value(defaultIndex, order.front());

    switch (flags & 0x70) {
    case MbIconStop:
        layout.icon = B::Critical;
        break;
    case MbIconQuestion:
        layout.icon = B::Question;
        break;
    case MbIconExclamation:
        layout.icon = B::Warning;
        break;
    case MbIconInformation:
        layout.icon = B::Information;
        break;
    default:
        layout.icon = B::NoIcon;
        break;
    }
    return layout;
}

int AnswerForButton(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return IdOk;
    case QMessageBox::Cancel:
        return IdCancel;
    case QMessageBox::Abort:
        return IdAbort;
    case QMessageBox::Retry:
        return IdRetry;
    case QMessageBox::Ignore:
        return IdIgnore;
    case QMessageBox::Yes:
        return IdYes;
    case QMessageBox::No:
        return IdNo;
    default:
        return IdCancel;
    }
}

// Walks the text in pairs. "Layout Files (*.lyt)|*.lyt" gives the patterns *.lyt and *.LYT, loses
// its own parentheses, and comes out as "Layout Files (*.lyt *.LYT)". A last description without a
// pattern gets "*".
QStringList ToQtNameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList result;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patternText = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString("*");
        QStringList patterns;
        for (QString pattern : patternText.split(';', Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            // In Qt "*.*" matches just the names that contain a dot, so it is widened to take in
            // files without an extension.
            if (pattern == "*.*")
                pattern = "*";
            // The lower-case form of "*.lyt" equals the pattern itself, and the contains test
            // drops such repeats. "*.Lyt" would give three forms.
            for (const QString& form : {pattern, pattern.toUpper(), pattern.toLower()})
                if (!form.isEmpty() && !patterns.contains(form))
                    patterns << form;
        }
        if (patterns.isEmpty())
            patterns << "*";
        // Qt reads the patterns from the parentheses, so the filter text shows exactly ours.
        const qsizetype open = description.lastIndexOf('(');
        // A description that starts with its only parenthesis is left whole, since cutting there
        // would leave no text.
        if (open > 0 && description.endsWith(')'))
            description = description.left(open).trimmed();
        if (description.isEmpty())
            description = patterns.join(' ');
        result << QString("%1 (%2)").arg(description, patterns.join(' '));
    }
    return result;
}

QtHost::QtHost(QWidget* window) : window_(window)
{
    InstallReadOnlyFileDialogs();
    if (qApp) {
        inputWhileBusy_ = std::make_unique<InputWhileBusy>(*this);
        qApp->installEventFilter(inputWhileBusy_.get());
    }
}

QtHost::~QtHost() = default;

// An open modal dialog comes first, so that a new dialog stacks above it and not behind it.
// window_ is a QPointer and reads as null once the window is deleted; the active window is then
// used, which may also be null.
QWidget* QtHost::DialogParent() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (window_)
        return window_;
    return QApplication::activeWindow();
}

void QtHost::Beep()
{
    QApplication::beep();
}

int QtHost::MessageBox(const std::string& text, int flags, const std::string& title)
{
    const MessageBoxLayout layout = LayoutForFlags(flags);
    QMessageBox box(layout.icon, FromEngineText(title), MessageText(text), layout.buttons, DialogParent());
    box.setObjectName("MessageBox");
    box.setDefaultButton(layout.defaultButton);
    if (layout.escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(layout.escapeButton);
    // A message stays readable while the hourglass is up.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // Override cursors form a stack. The arrow is pushed over the hourglass and popped after exec,
    // and the flag taken beforehand keeps the two calls paired.
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    QAbstractButton* clicked = box.clickedButton();
    // Without a clicked button the escape button stands in for it, or the default button where the
    // layout names no escape.
    const auto button =
        clicked ? box.standardButton(clicked)
                : (layout.escapeButton != QMessageBox::NoButton ? layout.escapeButton : layout.defaultButton);
    return AnswerForButton(button);
}

void QtHost::Busy(bool on)
{
    if (on) {
        // The cursor is pushed when the depth goes from 0 to 1 and popped when it returns to 0.
        // After on, on, off the hourglass is still up. A surplus off at depth 0 is ignored, so it
        // cannot pop a cursor that someone else pushed.
        if (busyDepth_++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        if (--busyDepth_ == 0)
            QApplication::restoreOverrideCursor();
    }
}

void QtHost::PumpEvents()
{
    // Pending handlers run before this returns, so a caller must expect its state to change
    // through user input during the call.
    QCoreApplication::processEvents();
}

void QtHost::SetStatus(const std::string& text)
{
    // Stored before the handler runs, so a handler that reads StatusText sees the new text.
    status_ = text;
    if (statusHandler_)
        statusHandler_(text);
}

std::optional<std::string> QtHost::ChooseFile(const FileDialogRequest& request)
{
    QFileDialog dialog(DialogParent(), FromEngineText(request.title), FromEngineText(request.initialDir));
    dialog.setObjectName("FileDialog");
    // Qt's own dialog, so that it can carry the Help button and behaves the same everywhere.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The caller asks its own "File Exists, Overwrite?" question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    MakeFileDialogReadOnly(dialog);
    QStringList filters = ToQtNameFilters(request.filter);
    // Without a filter, a wildcard name serves as both description and pattern: "*.lyt" becomes
    // "*.lyt (*.lyt *.LYT)".
    if (request.filter.empty())
        filters = HasWildcard(request.fileName) ? ToQtNameFilters(request.fileName + "|" + request.fileName)
                                                : QStringList{"All Files (*)"};
    dialog.setNameFilters(filters);
    if (!request.defaultExt.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
    // A pattern such as "*.lyt" only repeats the filter; a plain name is offered as the file name.
    if (!request.fileName.empty() && !HasWildcard(request.fileName))
        dialog.selectFile(FromEngineText(request.fileName));

    if (request.helpContext != 0 && helpHandler_) {
        SetHelpContext(&dialog, request.helpContext);
        // The button box can be found because the dialog is built from Qt widgets; a native dialog
        // would offer none. The connection ends with the dialog, so the captured host is used just
        // while this call runs.
        if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
            box->addButton(QDialogButtonBox::Help)->setObjectName("Cmd_Help");
            const int context = request.helpContext;
            QObject::connect(box, &QDialogButtonBox::helpRequested, &dialog,
                             [this, context] { helpHandler_(context); });
        }
    }

    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ToPathText(dialog.selectedFiles().front());
}

QFont PrinterFontStart(const FontChoice& current)
{
    QFont font(FromEngineText(current.name));
    // A size of zero or less leaves Qt's default point size in place.
    if (current.size > 0)
        font.setPointSizeF(current.size);
    // The family and face the name stands for on this machine: the regular face
    // ("Book" of some families) that text in this font is drawn with. Without
    // the face named, the dialog settles on whichever face it lists first,
    // which may be the oblique one.
    const QFontInfo mapped(font);
    font.setFamily(mapped.family());
    font.setStyleName(mapped.styleName());
    return font;
}

std::optional<FontChoice> QtHost::ChooseFont(const FontChoice& current)
{
    const QFont initial = PrinterFontStart(current);
    bool ok = false;
    // Scalable fonts only: the reports print at the printer's resolution.
    const QFont font = QFontDialog::getFont(&ok, initial, DialogParent(), "Printer Font",
                                            QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    if (!ok)
        return std::nullopt;
    return FontChoice{ToEngineText(font.family()), static_cast<float>(font.pointSizeF())};
}

bool QtHost::PrinterSetup()
{
    // Edits the host's own choice, so references from Printer() see the change at once. A
    // PrinterReportOutput holds a copy and keeps the choice it was built with.
    return RunPrinterSetup(printer_, DialogParent());
}
