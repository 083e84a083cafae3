#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QFont>
#include <QObject>
#include <QString>

class QContextMenuEvent;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;
class Host;
struct Store;

// The input rules every dialog of the program shares: focus selection, the
// per-field key filters, reading numbers from entry fields, messages, window
// frames and positions, and how Cancel reaches the caller.

// ---------------------------------------------------------------------------
// Focus and key rules

// The line edit that holds a field's text: the field itself, or the edit part
// of an editable combo box; nullptr for anything else.
QLineEdit* FieldEditor(QWidget* field);

// Selects the whole text of `field` whenever it receives the focus, so that
// typing replaces the old value.
void SelectAllOnFocus(QWidget* field);

// The key rule of one entry field. Every character that reaches the field
// passes through it: typed, typed with Alt (refused outright: an Alt key that
// matches no access key does nothing), or pasted (Ctrl+V, Shift+Insert, the
// context menu, the middle button), one character at a time. Text dropped on
// the field is not taken. Navigation keys and other shortcuts pass.
struct KeyRule {
    enum class Chars {
        Listed, // the characters in `accepted`, and erase-left
        Any,    // every character
        None,   // nothing at all, erase-left and Enter included: the value comes from a list
    };
    enum class Length {
        None,
        // A character that would make the text longer than `maxLength` is refused
        // while nothing is selected.
        RefuseWhileUnselected,
        // Once the text holds `maxLength` characters every character is refused,
        // even while text is selected.
        AtMost,
        // As RefuseWhileUnselected, but with a beep, and checked before the
        // character rule so that any character beeps.
        BeepWhileUnselected,
        // While nothing is selected, a character is refused when the number formed
        // by the text followed by it would be `limit` or more.
        NumberBelowLimit,
    };
    enum class Enter {
        NotSpecial, // Enter goes on to the field and the dialog (default button)
        Discard,    // Enter is swallowed
        MoveFocus,  // Enter is swallowed and the focus moves to `enterFocus`
        Perform,    // Enter is swallowed and `enterAction` runs
    };

    Chars chars = Chars::Listed;
    QString accepted;
    Length length = Length::None;
    int maxLength = 0;
    double limit = 0;
    Enter enter = Enter::NotSpecial;
    QWidget* enterFocus = nullptr;
    std::function<void()> enterAction;
    // Arrow keys that move the focus to another field (nullptr: not special).
    QWidget* upFocus = nullptr;
    QWidget* downFocus = nullptr;
};

// The accepted-character sets of the dialogs.
inline const QString kDigits = QStringLiteral("0123456789");
inline const QString kDigitsAndPoint = QStringLiteral("0123456789.");
inline const QString kNonZeroDigits = QStringLiteral("123456789");
inline const QString kNonZeroDigitsAndPoint = QStringLiteral("123456789.");

// The event filter that applies a KeyRule to a field. It sees each typed
// character before the field does and discards what the rule refuses.
class KeyFilter : public QObject {
    Q_OBJECT
  public:
    KeyFilter(QWidget* field, KeyRule rule, Host* host);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether the rule lets `ch` into the field as it stands now (beeping where
    // the rule says so). Erase-left is '\b'.
    bool Accepts(QChar ch);
    bool HandleEnter();
    bool LengthAllows(QChar ch);
    // Inserts the characters of `text` the rule lets in, as typing them would.
    void InsertFiltered(const QString& text);
    bool ShowContextMenu(const QContextMenuEvent* event);

    QWidget* field_;
    KeyRule rule_;
    Host* host_;
};

// Installs `rule` on `field`; `host` is needed only for rules that beep.
// The filter belongs to the field.
KeyFilter* InstallKeyFilter(QWidget* field, KeyRule rule, Host* host = nullptr);

// ---------------------------------------------------------------------------
// Numbers typed into fields

// The numeric value of an entry text: its longest leading decimal number, 0 when
// it has none ("12.5 ft" gives 12.5). A number past the double range ("1e400")
// raises ErrOverflow.
double EntryValue(const QString& text);
// As EntryValue, but a number past the double range is an infinity of its sign.
// For fields whose checks refuse such values anyway.
double EntryValueHeld(const QString& text);
// The value as a single-precision number; a number past the single range
// raises ErrOverflow, as one past the double range does.
float EntrySingle(const QString& text);
// The value rounded to a 16-bit integer, halves to the even neighbour; raises
// ErrOverflow outside the 16-bit range.
std::int16_t EntryInteger(const QString& text);
// The value rounded as EntryInteger, but a value beyond the 16-bit range is held
// at the nearer end of it. For fields whose checks refuse such values anyway:
// a pasted "99999" then fails the range check instead of overflowing.
std::int16_t EntryIntegerHeld(const QString& text);

// Texts of numbers as the dialogs show them.
QString NumberField(double value);                 // " 10", " .5"
QString MaskField(double value, const char* mask); // "1.0" for "0.0"

// ---------------------------------------------------------------------------
// Messages

// Beep, then a box with an OK button, the exclamation icon and the title
// "Velmora": the form of every validation message.
void ShowDialogMessage(Host& host, const std::string& text);

// ---------------------------------------------------------------------------
// Window frame, sizes and positions

// The dialogs' own font: "MS Sans Serif" 8.25 as PictureFont maps it, drawn
// smooth (only the grid picture needs unsmoothed text).
QFont DialogFont();

inline constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(int twips);

// A fixed double border without minimise or maximise buttons; without the
// system menu (and its close button) unless `systemMenu`. The client area is
// fixed at the designed size.
void ApplyDialogFrame(QDialog& dialog, int widthTwips, int heightTwips, bool systemMenu);
// Places a control at its designed position and size, in twips of its parent.
void PlaceTwips(QWidget& widget, int left, int top, int width, int height);
// A button with its objectName and caption at its designed place, in twips.
QPushButton* MakeDialogButton(QWidget& parent, const char* name, const char* caption, int left, int top, int width,
                              int height);
// Left = (screen width - window width) / 2, top likewise, on the screen the
// window is (or will be) shown on.
void CentreOnScreen(QWidget& window);

// Buttons of a dialog: autoDefault off everywhere, so that Enter presses only
// `defaultButton` (none when nullptr) or a button that has the focus.
void SetDialogButtons(QDialog& dialog, QPushButton* defaultButton);
// Enter on `button` while it has the focus presses it, as Space does (unless it
// is a default button, which Enter presses anyway).
void PressOnEnter(QPushButton* button);

// ---------------------------------------------------------------------------
// Cancel

// Cancel closes the dialog without what was typed.
void CancelDialog(QDialog& dialog);
// Shows the dialog modally; true when its OK accepted what was typed. A dialog
// closed any other way (Cancel, the window manager, Esc) gives nothing.
bool RunModal(QDialog& dialog);
