#pragma once

#include <iosfwd>
#include <string>

#include "core/host.h"

// The Host of the command-line program: messages go to standard error,
// questions get the safe answer (No, Cancel), and nothing waits for a user.
class CliHost : public Host {
  public:
    explicit CliHost(std::ostream& err);

    void Beep() override {}
    int MessageBox(const std::string& text, int flags, const std::string& title) override;
    void Busy(bool) override {}
    void PumpEvents() override {}
    void SetStatus(const std::string&) override {}
    // A failure about a file names the file before the system text:
    // "Velmora: /data/A.LYT: File not found".
    void ReportError(const ErrorReport& error) override;

    // A remark of the command itself on standard error ("velmora-cli: " + text);
    // it is no message of the engine and does not count as one.
    void Note(const std::string& text);

    // How many messages the engine reported; a command that reported one failed.
    int MessageCount() const { return messageCount_; }

  private:
    std::ostream& err_;
    int messageCount_ = 0;
};

// The answer a user who is not there gives to a box of these buttons: the one
// that changes nothing.
int SafeAnswer(int flags);
