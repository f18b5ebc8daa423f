// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A transfer that runs on and on (a retry answered again and again, a radio
// that never ends) fails its test with a message and is stopped, instead of
// hanging the test until the test runner kills it without a word.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace zelk7m::test {

class TransferWatchdog {
  public:
    // Far above the longest transfer of any test: a paced write and its
    // verify take about 20 s of line time.
    static constexpr int kLimitMs = 120000;

    // `running` tells whether a transfer runs; `stop` stops it as the user's
    // Cancel would.
    TransferWatchdog(std::function<bool()> running, std::function<void()> stop,
                     int limitMs = kLimitMs)
        : running_(std::move(running)), stop_(std::move(stop)), limitMs_(limitMs) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { check(); });
        poll_.start(100);
    }

    bool fired() const { return fired_; }

  private:
    void check() {
        if (!running_()) {
            runningFor_.invalidate();
            return;
        }
        if (!runningFor_.isValid()) runningFor_.start();
        if (runningFor_.elapsed() < limitMs_) return;
        runningFor_.invalidate();
        fired_ = true;
        ADD_FAILURE() << "a transfer ran for more than " << limitMs_ / 1000
                      << " s; the watchdog stopped it";
        stop_();
    }

    std::function<bool()> running_;
    std::function<void()> stop_;
    int limitMs_;
    QTimer poll_;
    QElapsedTimer runningFor_;
    bool fired_ = false;
};

} // namespace zelk7m::test
