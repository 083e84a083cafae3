#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include "core/host.h"
#include "platform/printer_choice.h"
#include "platform/ui_dialogs.h"

class QWidget;

// The Host of the desktop program: Qt's message boxes, the busy pointer, the
// event loop and the common dialogs. Every message box and file dialog of the
// program is opened here.
class QtHost : public Host, public UiDialogs {
  public:
    // Makes every file dialog of the application read-only (platform/file_dialogs.h).
    // While the program is busy (Busy), the user's keys and clicks reach only
    // the modal dialog in front, if any: what a long operation lets run so
    // that its progress is painted must not start another command under it.
    explicit QtHost(QWidget* window = nullptr);
    ~QtHost() override;

    void Beep() override;
    int MessageBox(const std::string& text, int flags = MbIconExclamation,
                   const std::string& title = kAppTitle) override;
    // The hourglass over the whole program; nested calls keep it until the outermost one ends.
    void Busy(bool on) override;
    void PumpEvents() override;
    void SetStatus(const std::string& text) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& current) override;
    bool PrinterSetup() override;

    // The window the dialogs belong to (when no modal dialog is open).
    void SetWindow(QWidget* window) { window_ = window; }
    // The window shows the status text; until it installs this, the text is only kept.
    void SetStatusHandler(std::function<void(const std::string&)> handler) { statusHandler_ = std::move(handler); }
    // Opens the help topic of a context number (the Help button of the file dialogs).
    void SetHelpHandler(std::function<void(int)> handler) { helpHandler_ = std::move(handler); }

    const std::string& StatusText() const { return status_; }
    int BusyDepth() const { return busyDepth_; }
    PrinterChoice& Printer() { return printer_; }
    const PrinterChoice& Printer() const { return printer_; }

  private:
    QWidget* DialogParent() const;

    QPointer<QWidget> window_;
    std::function<void(const std::string&)> statusHandler_;
    std::function<void(int)> helpHandler_;
    std::string status_;
    int busyDepth_ = 0;
    std::unique_ptr<QObject> inputWhileBusy_;
    PrinterChoice printer_;
};

// The pieces of a message box that the flags select (buttons 0..5, icons 16..64,
// default button 256 / 512), and the answer each button gives.
struct MessageBoxLayout {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
MessageBoxLayout LayoutForFlags(int flags);
int AnswerForButton(QMessageBox::StandardButton button);

// "Layout Files (*.lyt)|*.lyt" (description|pattern pairs) as Qt's name filters.
// Patterns also match the other letter case, as old data directories hold upper-case names.
QStringList ToQtNameFilters(const std::string& filter);

// The font the printer font dialog starts on: the family the stored name maps
// to on this machine, in its regular face.
QFont PrinterFontStart(const FontChoice& current);
