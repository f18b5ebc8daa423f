// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace zelk7m::cli {

// Ctrl-C (SIGINT), SIGTERM and SIGHUP while a verb talks to a radio. The
// signal handler only notes the signal and writes a byte into a pipe; the
// event loop sees the byte and calls `stop`, which stops the transfer and
// with it closes the port (a port left open would stay in exclusive use).
// A blocking read of the terminal (a question, the password) returns at
// once, as if the user had cancelled. A second signal of the same kind ends
// the program at once, as without this handler. One at a time. Unix only:
// on Windows nothing is caught.
class Interruption {
  public:
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // Called from the event loop after a signal arrived.
    std::function<void()> stop;

    // The signal that arrived first; 0 when none did.
    int signal() const;
    bool interrupted() const { return signal() != 0; }
    // The exit status a shell gives a program ended by the signal: 128 + its
    // number (130 for Ctrl-C, 143 for SIGTERM).
    int exitStatus() const { return 128 + signal(); }

  private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace zelk7m::cli
