// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zelk7m-cli with its standard error on a terminal (a pseudo-terminal the
// test reads), as a user at a terminal runs it: it draws its progress, and
// the test sends it Ctrl-C's signal in the middle of a transfer.
#include "cli_runner.h"

#include <QProcess>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

namespace zelk7m::test {

class TerminalRun {
  public:
    QProcess process;
    QByteArray shown; // what the terminal showed so far

    ~TerminalRun() {
        process.kill();
        process.waitForFinished(5000);
        if (master_ >= 0) ::close(master_);
    }

    bool start(const QStringList& args) {
        int slave = -1;
        if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) return false;
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        process.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
        process.start(BuiltProgram("zelk7m-cli"), args);
        ::close(slave);
        return process.waitForStarted(5000);
    }
    // Reads the terminal until it shows `text`; false after 30 s without it.
    bool waitFor(const QByteArray& text) {
        for (int waited = 0; !shown.contains(text); waited += 100) {
            if (waited > 30000 || !readTerminal(100)) return shown.contains(text);
        }
        return true;
    }
    // Standard input, as the user types it.
    void type(const QByteArray& keys) {
        process.write(keys);
        process.waitForBytesWritten(5000);
    }
    void signal(int number) { ::kill(pid_t(process.processId()), number); }
    // The exit status once the program ended (-1 when it crashed or hung).
    int finish() {
        process.closeWriteChannel();
        const bool ended = process.waitForFinished(30000);
        while (readTerminal(0)) {
        }
        if (!ended || process.exitStatus() != QProcess::NormalExit) return -1;
        return process.exitCode();
    }

  private:
    // False when the terminal is closed (the program ended).
    bool readTerminal(int timeoutMs) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return timeoutMs > 0;
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        shown.append(buffer, n);
        return true;
    }
    int master_ = -1;
};

} // namespace zelk7m::test
