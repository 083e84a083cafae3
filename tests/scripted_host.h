#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/host.h"
#include "platform/ui_dialogs.h"

// A Host for tests and batch runs: records every message and status text and
// answers questions from a script (or with a default answer).
class ScriptedHost : public Host, public UiDialogs {
  public:
    struct Message {
        std::string text;
        int flags = 0;
        std::string title;
    };

    void Beep() override { ++beeps; }
    int MessageBox(const std::string& text, int flags, const std::string& title) override;
    void Busy(bool on) override { busyDepth += on ? 1 : -1; }
    void PumpEvents() override { ++pumps; }
    void SetStatus(const std::string& text) override { statusTexts.push_back(text); }
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& current) override;
    bool PrinterSetup() override { return printerSetupAnswer; }

    // Answers for MessageBox, in order; when empty, defaultAnswer. A box with
    // only an OK button always answers IdOk and consumes a scripted answer only
    // when the next one is IdOk.
    std::deque<int> answers;
    int defaultAnswer = IdOk;
    // Answers for ChooseFile, in order; std::nullopt means Cancel. When empty, Cancel.
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<FileDialogRequest> fileRequests;
    std::optional<FontChoice> fontAnswer;
    bool printerSetupAnswer = true;
    // Runs while each message or file dialog is up, as what is pending runs
    // in a real one's event loop (a test closes the window there). It may
    // clear itself.
    std::function<void()> whileShown;

    std::vector<Message> messages;
    std::vector<std::string> statusTexts;
    int beeps = 0;
    int busyDepth = 0;
    int pumps = 0;

    std::string LastMessage() const { return messages.empty() ? std::string() : messages.back().text; }

  private:
    void RunWhileShown()
    {
        if (std::function<void()> hook = whileShown)
            hook();
    }
};
