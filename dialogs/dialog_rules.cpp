/*
 * Holds the behaviour the dialogs share: which keys a field takes, how its text becomes a number,
 * and how frames and buttons are set up. A KeyFilter stands in front of a field and tests typed,
 * pasted and composed text against its KeyRule; what passes is inserted by the field itself or,
 * for pastes, one character at a time. The filters are children of the widgets they watch and go
 * with them. Number readers come in two kinds: some let an overflow raise, the "Held" ones turn it
 * into a limit value.
 */
#include "dialogs/dialog_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "core/errors.h"
#include "core/host.h"
#include "core/numtext.h"
#include "core/store.h"
#include "draw/canvas.h"

namespace {

// Stands for the Backspace key when a rule is asked. Length rules do not apply to it, so a full
// field can still be shortened.
constexpr QChar kEraseLeft = QChar(8);

// Selects the field's text as the focus arrives; the field's own focus handling
// runs afterwards and keeps the selection.
class SelectAllFilter : public QObject {
  public:
    explicit SelectAllFilter(QWidget* field) : QObject(field), field_(field) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == field_ && event->type() == QEvent::FocusIn) {
            // A combo box without an edit part has nothing to select.
            if (QLineEdit* edit = FieldEditor(field_))
                edit->selectAll();
        }
        return false;
    }

  private:
    QWidget* field_;
};

// Enter on a focused button presses it, as Space does, even though no button
// of the dialog is a default button.
class PressOnEnterFilter : public QObject {
  public:
    explicit PressOnEnterFilter(QPushButton* button) : QObject(button), button_(button) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != button_ || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // A default button is left to QDialog, which presses it on Enter by itself.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !button_->isDefault()) {
            if (button_->isEnabled())
                button_->click();
            // Swallowed even when the button is disabled, so the dialog does not act on the key.
            return true;
        }
        return false;
    }

  private:
    QPushButton* button_;
};

bool HasCommandModifier(const QKeyEvent* key)
{
    return key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// Alt+letter (or the Meta key's) that no access key took: the field would
// insert the letter, but the user asked for a control, not a character.
// Ctrl+Alt is left alone, as some keyboards type characters with it.
bool IsUnmatchedAccessKey(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    return (mods & (Qt::AltModifier | Qt::MetaModifier)) && !(mods & Qt::ControlModifier) && !key->text().isEmpty() &&
           key->text().front() >= QChar(' ');
}

// The Paste item of a line edit's standard context menu: named so by newer
// Qt versions, else known by the paste key its text shows.
QAction* PasteActionOf(const QMenu& menu)
{
    // Menu texts carry their shortcut after a tab, as in "Paste" followed by a tab and "Ctrl+V".
    // Without a paste key only the tab would remain, so the text test is then skipped.
    const QString key = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String("edit-paste") ||
            (!key.trimmed().isEmpty() && action->text().endsWith(key))) {
            action->setObjectName(QStringLiteral("edit-paste"));
            return action;
        }
    }
    return nullptr;
}

} // namespace

// Null for a combo box that is not editable and for other kinds of widget, so callers must check.
QLineEdit* FieldEditor(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return nullptr;
}

void SelectAllOnFocus(QWidget* field)
{
    field->installEventFilter(new SelectAllFilter(field));
}

// The host is needed just for the beep and may be null; the field is then refused silently.
KeyFilter::KeyFilter(QWidget* field, KeyRule rule, Host* host)
    : QObject(field), field_(field), rule_(std::move(rule)), host_(host)
{
}

// A combo box has to be editable before this call, or its edit part gets no filter and mouse
// pastes pass unchecked.
KeyFilter* InstallKeyFilter(QWidget* field, KeyRule rule, Host* host)
{
    auto* filter = new KeyFilter(field, std::move(rule), host);
    field->installEventFilter(filter);
    // A combo box passes its keys on to its edit part, but the mouse (context
    // menu, middle-button paste) reaches the edit part directly.
    if (QLineEdit* edit = FieldEditor(field)) {
        if (edit != field)
            edit->installEventFilter(filter);
        edit->setAcceptDrops(false); // a dropped text would pass no rule
    }
    return filter;
}

void KeyFilter::InsertFiltered(const QString& text)
{
    QLineEdit* edit = FieldEditor(field_);
    if (!edit || edit->isReadOnly())
        return;
    // Each character as if typed, so that the length rules see the field grow.
    for (QChar ch : text) {
        // Control characters such as line breaks are dropped. With AtMost 5 and "123" in the
        // field, pasting "4567" leaves "12345": the rule sees five characters when the 6 arrives.
        // A selection is replaced by the first character that passes.
        if (ch >= QChar(' ') && ch != QChar(127) && Accepts(ch))
            edit->insert(QString(ch));
    }
}

bool KeyFilter::ShowContextMenu(const QContextMenuEvent* event)
{
    QLineEdit* edit = FieldEditor(field_);
    if (!edit)
        return false;
    // The menu is the field's child: closed while the menu is up, the field's
    // window may take it along inside the menu's own loop.
    QPointer<QMenu> menu = edit->createStandardContextMenu();
    if (QAction* paste = PasteActionOf(*menu)) {
        // The edit's own paste slot must go, or the text would also be inserted unchecked.
        QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { InsertFiltered(QGuiApplication::clipboard()->text()); });
    }
    // Runs its own event loop, in which the field and this filter may be destroyed; nothing of
    // this object is touched afterwards. If the menu went too, the pointer is null and deleting it
    // does nothing.
    menu->exec(event->globalPos());
    delete menu;
    return true;
}

// True means the key is used up. A rule with no target or action set still swallows it; only
// NotSpecial passes Enter on.
bool KeyFilter::HandleEnter()
{
    switch (rule_.enter) {
    case KeyRule::Enter::NotSpecial:
        return false;
    case KeyRule::Enter::Discard:
        return true;
    case KeyRule::Enter::MoveFocus:
        if (rule_.enterFocus)
            rule_.enterFocus->setFocus(Qt::OtherFocusReason);
        return true;
    case KeyRule::Enter::Perform:
        if (rule_.enterAction)
            rule_.enterAction();
        return true;
    }
    return true;
}

bool KeyFilter::LengthAllows(QChar ch)
{
    const QLineEdit* edit = FieldEditor(field_);
    if (!edit)
        return true;
    const QString text = edit->text();
    // A selection will be replaced by the typed character, so most length rules let it through
    // even when the field is full.
    const bool selected = edit->hasSelectedText();
    switch (rule_.length) {
    case KeyRule::Length::None:
    case KeyRule::Length::BeepWhileUnselected: // checked before the character rule
        return true;
    case KeyRule::Length::RefuseWhileUnselected:
        return selected || text.size() < rule_.maxLength;
    case KeyRule::Length::AtMost:
        // Here the selection does not help: a full field refuses the character even if it would
        // replace text.
        return text.size() < rule_.maxLength;
    case KeyRule::Length::NumberBelowLimit:
        // Tests the number as it would read with the character at the end, wherever the cursor
        // stands. With a limit of 100, "9" takes a 5 (95), but "95" refuses a 0 (950).
        return selected || EntryValue(text + ch) < rule_.limit;
    }
    return true;
}

// The order of the tests matters. Chars::None refuses even Backspace, any other rule lets
// Backspace through, and the full-field beep comes before the character test, so a full field
// beeps for an unsuitable character too.
bool KeyFilter::Accepts(QChar ch)
{
    if (rule_.chars == KeyRule::Chars::None)
        return false;
    if (ch == kEraseLeft)
        return true;
    if (rule_.length == KeyRule::Length::BeepWhileUnselected) {
        const QLineEdit* edit = FieldEditor(field_);
        if (edit && !edit->hasSelectedText() && edit->text().size() >= rule_.maxLength) {
            if (host_)
                host_->Beep();
            return false;
        }
    }
    if (!LengthAllows(ch))
        return false;
    return rule_.chars == KeyRule::Chars::Any || rule_.accepted.contains(ch);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // The edit part is looked up each time, as a combo box can be given another one.
    if (watched != field_ && watched != FieldEditor(field_))
        return false;

    // Pasted text passes the rule character by character, whichever way it comes.
    if (event->type() == QEvent::ContextMenu)
        return ShowContextMenu(static_cast<QContextMenuEvent*>(event));
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        if (QGuiApplication::clipboard()->supportsSelection())
            InsertFiltered(QGuiApplication::clipboard()->text(QClipboard::Selection));
        // Swallowed whether or not anything was inserted, so the edit does not paste by itself.
        return true;
    }
    // Keys are judged on the field alone; its edit part is watched for the mouse events above.
    if (watched != field_)
        return false;

    if (event->type() == QEvent::InputMethod) {
        // Text composed by an input method is typed text too.
        const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
        // One refused character drops the whole composed text. An unfinished composition has an
        // empty commit string and passes.
        for (QChar ch : commit) {
            if (!Accepts(ch))
                return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier does not count, since some platforms set it for the arrow keys.
    const bool plain = !HasCommandModifier(key) && !(key->modifiers() & Qt::ShiftModifier);
    // Without a target the key goes on, so a combo box can still step through its entries.
    if (plain && key->key() == Qt::Key_Up && rule_.upFocus) {
        rule_.upFocus->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (plain && key->key() == Qt::Key_Down && rule_.downFocus) {
        rule_.downFocus->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Has to come before the shortcut test below, which would hand Ctrl+V to the field unchecked.
    if (key->matches(QKeySequence::Paste)) {
        InsertFiltered(QGuiApplication::clipboard()->text());
        return true;
    }
    if (IsUnmatchedAccessKey(key))
        return true;
    // Other shortcuts (Ctrl+C, Ctrl+Z …) are not typing.
    if (HasCommandModifier(key) && !(key->modifiers() & Qt::AltModifier))
        return false;

    if (key->key() == Qt::Key_Backspace)
        return !Accepts(kEraseLeft);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // A field that takes no characters swallows Enter as well, even if the rule names an
        // action for it.
        if (rule_.chars == KeyRule::Chars::None)
            return true;
        // Under this rule Enter counts as a character: a full field beeps instead of acting, and
        // character 13 must be among the accepted ones unless any is allowed.
        if (rule_.length == KeyRule::Length::BeepWhileUnselected && !Accepts(QChar(13)))
            return true;
        return HandleEnter();
    }

    const QString text = key->text();
    if (text.isEmpty() || text.front() < QChar(' ') || text.front() == QChar(127))
        return false; // not a typed character: arrows, Delete, Tab, Esc …
    // One key press can deliver several code units; all must pass, as the field inserts them
    // together.
    for (QChar ch : text) {
        if (!Accepts(ch))
            return true;
    }
    return false;
}

double EntryValue(const QString& text)
{
    return LeadingNumber(text.toStdString());
}

float EntrySingle(const QString& text)
{
    const double value = EntryValue(text);
    // Beyond the single range the value has no single to become.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        throw VelmoraError(ErrOverflow);
    return static_cast<float>(value);
}

std::int16_t EntryInteger(const QString& text)
{
    return ToInt16(EntryValue(text));
}

double EntryValueHeld(const QString& text)
{
    try {
        return EntryValue(text);
    } catch (const VelmoraError& error) {
        if (error.Code() != ErrOverflow)
            throw;
        // No value came back from the failed conversion, so the sign is read from the text. The
        // infinity compares beyond any limit a caller tests.
        return text.trimmed().startsWith('-') ? -HUGE_VAL : HUGE_VAL;
    }
}

std::int16_t EntryIntegerHeld(const QString& text)
{
    const double value = EntryValueHeld(text);
    // Tested first because clamp lets NaN through, and casting it to an integer is undefined.
    // Values out of range are held at the ends: 40000 becomes 32767.
    if (std::isnan(value))
        return 0;
    return static_cast<std::int16_t>(std::clamp(RoundHalfEven(value), -32768.0, 32767.0));
}

QString NumberField(double value)
{
    return QString::fromStdString(NumberToText(value));
}

QString MaskField(double value, const char* mask)
{
    return QString::fromStdString(FormatMask(value, mask));
}

void ShowDialogMessage(Host& host, const std::string& text)
{
    ReportMessage(host, text, MbIconExclamation, kAppTitle);
}

QFont DialogFont()
{
    QFont font = PictureFont("MS Sans Serif", 8.25f);
    // Replaces whatever style strategy PictureFont has set.
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

int TwipsToPixels(int twips)
{
    // Divided as a double, so that the rounding still sees the fraction.
    return static_cast<int>(RoundHalfEven(static_cast<double>(twips) / kTwipsPerPixel));
}

void ApplyDialogFrame(QDialog& dialog, int widthTwips, int heightTwips, bool systemMenu)
{
    // CustomizeWindowHint switches off the default title bar buttons, so without a system menu
    // there is no close button either.
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Changing the flags hides a visible window, so this belongs before the dialog is shown.
    dialog.setWindowFlags(flags);
    dialog.setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    dialog.setSizeGripEnabled(false);
}

void PlaceTwips(QWidget& widget, int left, int top, int width, int height)
{
    widget.setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QPushButton* MakeDialogButton(QWidget& parent, const char* name, const char* caption, int left, int top, int width,
                              int height)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), &parent);
    button->setObjectName(QString::fromLatin1(name));
    PlaceTwips(*button, left, top, width, height);
    return button;
}

// Uses the current size, so the window must have its final size first.
void CentreOnScreen(QWidget& window)
{
    QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
}

// Reaches only buttons that already exist, so it is called after they are made. A null default
// leaves the dialog without one.
void SetDialogButtons(QDialog& dialog, QPushButton* defaultButton)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // Qt makes buttons in a dialog auto-default, and such a button would become the default as
        // soon as it gets the focus.
        button->setAutoDefault(false);
        button->setDefault(button == defaultButton);
        PressOnEnter(button);
    }
}

// Calling it twice for a button still gives one click per key press, because the filter that runs
// first swallows the key.
void PressOnEnter(QPushButton* button)
{
    button->installEventFilter(new PressOnEnterFilter(button));
}

void CancelDialog(QDialog& dialog)
{
    // Goes straight to done(), so a dialog's own reject() with its extra work does not run.
    dialog.done(QDialog::Rejected);
}

// Blocks in a loop of its own until the dialog closes; the caller keeps the dialog and can read
// its fields afterwards.
bool RunModal(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}
