#pragma once

// A print scheduler of the tests' own: cupsd with its own configuration,
// spool, state and socket in a temporary folder, filters run as the lp user,
// stopped (and waited for) when the object goes. Nothing of the machine's own
// print system is used or changed; CUPS_SERVER points programs at it.
#include <string>
#include <sys/types.h>

#include "test_support.h"

class PrivateScheduler {
  public:
    PrivateScheduler();
    ~PrivateScheduler();
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    // Whether it answers; when not, why it could not start.
    bool Running() const { return running_; }
    const std::string& WhyNot() const { return whyNot_; }
    // The domain socket, the value for CUPS_SERVER.
    const std::string& Socket() const { return socket_; }

    // Adds an enabled queue on the cups-pdf backend; its jobs become PDF files
    // in the submitting user's ~/PDF. Empty on success, otherwise lpadmin's words.
    std::string AddPdfQueue(const std::string& name);
    // Makes a queue refuse every job. Empty on success, otherwise the words of cupsreject.
    std::string RejectJobs(const std::string& name);
    // Waits until no job of the scheduler is pending; false after `seconds`.
    bool WaitForJobs(int seconds);
    // The last lines of the scheduler's error log, for failure messages.
    std::string LogTail() const;

  private:
    void Stop();

    TempDir dir_;
    std::string socket_;
    pid_t pid_ = 0;
    bool running_ = false;
    std::string whyNot_;
};
