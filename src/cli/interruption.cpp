// SPDX-License-Identifier: GPL-3.0-or-later
#include "interruption.h"

#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zelk7m::cli {

#ifdef Q_OS_UNIX
namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t caughtSignal = 0;
int wakeRead = -1;
int wakeWrite = -1;
std::array<struct sigaction, kSignals.size()> previous{};
std::array<bool, kSignals.size()> handled{};

bool makeWakePipe() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    for (const int fd : fds) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    wakeRead = fds[0];
    wakeWrite = fds[1];
    return true;
}

void noteSignal(int number) {
    const int savedErrno = errno;
    if (caughtSignal == 0) caughtSignal = number;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    errno = savedErrno;
}

} // namespace

Interruption::Interruption() {
    caughtSignal = 0;
    if (!makeWakePipe()) return;
    notifier_ = std::make_unique<QSocketNotifier>(wakeRead, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (::read(wakeRead, bytes, sizeof bytes) > 0) {
        }
        if (stop) stop();
    });
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read of the terminal returns instead of waiting on.
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        // A signal the caller ignores (a job started in the background, nohup)
        // stays ignored.
        ::sigaction(kSignals[i], nullptr, &previous[i]);
        handled[i] = previous[i].sa_handler != SIG_IGN;
        if (handled[i]) ::sigaction(kSignals[i], &action, nullptr);
    }
}

Interruption::~Interruption() {
    if (wakeRead < 0) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (handled[i]) ::sigaction(kSignals[i], &previous[i], nullptr);
    notifier_.reset();
    ::close(wakeRead);
    ::close(wakeWrite);
    wakeRead = wakeWrite = -1;
}

int Interruption::signal() const {
    return caughtSignal;
}

#else
// Windows has neither sigaction nor SIGHUP: Ctrl-C ends the program there at
// once, as without this handler, and the system closes the port with it.
Interruption::Interruption() = default;
Interruption::~Interruption() = default;

int Interruption::signal() const {
    return 0;
}
#endif

} // namespace zelk7m::cli
