// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/clone_engine.h"
#include "sim/radio_protocol.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace zelk7m {

inline void PrintTo(CloneStep step, std::ostream* os) {
    static constexpr const char* kNames[] = {"Idle",
                                             "Open",
                                             "Identify",
                                             "AcceptIdentification",
                                             "PasswordBlock",
                                             "Confirm",
                                             "Block",
                                             "AcknowledgeBlock",
                                             "End"};
    *os << kNames[int(step)];
}

} // namespace zelk7m

namespace zelk7m::test {

// The user's side of a transfer answered from a script, recording what the
// user was shown. A question the script does not answer fails the test (and
// is answered Cancel): the transfer asked something the test did not expect.
class ScriptedPrompts : public LinkPrompts {
  public:
    // The user's answers, taken in order.
    std::deque<bool> RetryAnswers;
    // A null QString stands for Cancel.
    std::deque<QString> PasswordAnswers;

    QList<LinkNotice> Notices;
    QList<int> Progress;
    QList<PortSettings> Found;
    int RetryQuestions = 0;
    int PasswordQuestions = 0;
    QList<bool> SearchCaption;
    std::optional<bool> Ended;
    int EndedCount = 0;
    CloneOp EndedOp = CloneOp::None;
    bool EndedFlag = false; // for runTransfer

    bool askRetry() override {
        ++RetryQuestions;
        if (RetryAnswers.empty()) {
            ADD_FAILURE() << "unscripted question: Check Connection. Retry or Cancel?";
            return false;
        }
        const bool answer = RetryAnswers.front();
        RetryAnswers.pop_front();
        return answer;
    }
    std::optional<QString> askPassword(const QString&) override {
        ++PasswordQuestions;
        if (PasswordAnswers.empty()) {
            ADD_FAILURE() << "unscripted password question";
            return std::nullopt;
        }
        const QString answer = PasswordAnswers.front();
        PasswordAnswers.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer;
    }
    void notify(const LinkNotice& notice) override { Notices.append(notice); }
    void progress(int percent) override { Progress.append(percent); }
    void searching(bool on) override { SearchCaption.append(on); }
    void portSettingsFound(const PortSettings& settings) override { Found.append(settings); }
    void transferEnded(CloneOp op, bool success) override {
        Ended = success;
        EndedOp = op;
        ++EndedCount;
        EndedFlag = true;
    }
};

// A host for the clone engine without hardware or time: ports by name, each
// with an optional in-process radio, a reply timer that fires when nothing is
// waiting, and a script of the user's answers.
class FakeLink : public LinkIo, public ScriptedPrompts {
  public:
    // Ports, in the order the system lists them.
    QStringList Ports = {QStringLiteral("COM1")};
    QMap<QString, std::shared_ptr<sim::RadioProtocol>> Radios;
    QSet<QString> Unopenable;
    // Ports that open but that the system does not list (a pseudo-terminal).
    QSet<QString> Unlisted;
    // When set, answers every send instead of the radios (garbage tests).
    std::function<QByteArray(QByteArrayView sent, int replyLength)> Responder;

    // What happened.
    QList<QByteArray> Sent;
    QList<PortSettings> Opened;
    int Timeouts = 0;
    QList<bool> PortOpenWhenAsked; // at each retry question

    std::shared_ptr<sim::RadioProtocol> radio(const QString& port = QStringLiteral("COM1")) {
        return Radios.value(port);
    }
    std::shared_ptr<sim::RadioProtocol> addRadio(sim::RadioOptions options = {},
                                                 const QString& port = QStringLiteral("COM1")) {
        auto r = std::make_shared<sim::RadioProtocol>(std::move(options));
        Radios.insert(port, r);
        return r;
    }

    // Runs the engine until the transfer ends; false when it stalls with no
    // reply waiting and no timer running (a hang) or runs away.
    bool run(CloneEngine& engine, int limit = 200000) {
        for (int i = 0; i < limit && engine.isRunning(); ++i)
            if (!step(engine)) return false;
        return !engine.isRunning();
    }
    // One event: the waiting reply, else the reply timer; false when neither.
    bool step(CloneEngine& engine) {
        if (!pending_.isEmpty() && pending_.size() >= expected_) {
            const QByteArray input = std::exchange(pending_, {});
            engine.onReceive(input);
        } else if (timerRunning_) {
            timerRunning_ = false;
            ++Timeouts;
            engine.onReplyTimeout();
        } else {
            return false;
        }
        return true;
    }
    bool timerRunning() const { return timerRunning_; }

    bool askRetry() override {
        PortOpenWhenAsked.append(isPortOpen());
        return ScriptedPrompts::askRetry();
    }

    // LinkIo
    bool openPort(const PortSettings& settings, QString* reason) override {
        if ((!Ports.contains(settings.port) && !Unlisted.contains(settings.port)) ||
            Unopenable.contains(settings.port)) {
            if (reason) *reason = QStringLiteral("No such file or directory");
            return false;
        }
        open_ = settings;
        Opened.append(settings);
        return true;
    }
    void closePort() override { open_.reset(); }
    bool isPortOpen() const override { return open_.has_value(); }
    void send(QByteArrayView bytes, int replyLength) override {
        Sent.append(bytes.toByteArray());
        pending_.clear();
        expected_ = replyLength;
        if (!open_) return;
        if (Responder) {
            pending_ = Responder(bytes, replyLength);
            return;
        }
        const auto r = Radios.value(open_->port);
        if (r && r->options.acceptsPort(open_->stopBits, open_->handshaking))
            pending_ = r->feed(bytes);
    }
    void startReplyTimer() override { timerRunning_ = true; }
    void stopReplyTimer() override { timerRunning_ = false; }
    QStringList listPorts() override { return Ports; }

  private:
    std::optional<PortSettings> open_;
    QByteArray pending_;
    int expected_ = 1;
    bool timerRunning_ = false;
};

} // namespace zelk7m::test
