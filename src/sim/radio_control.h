// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio_protocol.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace zelk7m::sim {

// Turns the virtual radio into another radio between transfers, so one
// virtual radio stands in for a dealer's bench of radios in turn. One
// command a line:
//   serial TEXT        the serial number in the radio information (16 characters at most)
//   band N             the band it reports and keeps in its information (0-3)
//   model CODE         the model code it reports (5 characters at most)
//   blank              erase the programmable memory (every byte 0xFF)
//   corrupt-write ADDR store the byte written to ADDR with its lowest bit flipped; "off": none
//   silent-after K     stop answering after K more blocks (the cable pulled); "off": answer again
// Returns false with `error` set for a line it does not know; the radio is
// then unchanged.
bool applyRadioCommand(RadioProtocol& radio, const QString& line, QString* error);

// The commands, one a line, for the program's help.
QString radioCommandHelp();

// The program's own arguments (the first is its name): "--version" alone
// asks for the program's version (it is taken out of `args`, and the result
// says so); "--version VER" and "--version=VER", the radio's firmware
// version as it was once given, become "--firmware VER".
bool takeVersionRequest(QStringList& args);

// Control lines as they arrive, in pieces of any size: each whole line is
// applied to the radio. A line longer than kMaxLineBytes is refused whole
// (once) and never held in memory.
class ControlLines {
  public:
    static constexpr qsizetype kMaxLineBytes = 4096;

    explicit ControlLines(RadioProtocol& radio) : radio_(radio) {}
    void feed(QByteArrayView bytes);
    qsizetype pendingBytes() const { return pending_.size(); }

    // Each applied line, and why a line was refused.
    std::function<void(const QString& line)> applied;
    std::function<void(const QString& why)> refused;

  private:
    void takeLine(QByteArrayView line);
    void refuseLongLine();

    RadioProtocol& radio_;
    QByteArray pending_;
    bool skipping_ = false; // inside a line that is too long, until its end
};

// Lines written to the control FIFO change the radio between transfers (the
// next radio of a bench). The FIFO is made when nothing is at its path, and
// removed at the end while that same FIFO is still there; an existing one is
// used (and kept) only when it is this user's own (another user could
// otherwise steer the radio).
class ControlFifo {
  public:
    ControlFifo(QString path, RadioProtocol& radio);
    ~ControlFifo();
    ControlFifo(const ControlFifo&) = delete;
    ControlFifo& operator=(const ControlFifo&) = delete;

    // False with `error` set when the path cannot be used.
    bool open(QString* error);

    ControlLines lines;

  private:
    void readAvailable();

    QString path_;
    int fd_ = -1;
    bool made_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace zelk7m::sim
