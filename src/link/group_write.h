// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clone_engine.h"
#include "serial_link.h"
#include "verify.h"

#include "files/fleet_log.h"
#include "files/workspace.h"

#include <QDateTime>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zelk7m {

// The data a group write puts into every radio, and the data file bytes it
// stands for (the log names them by their SHA-256).
struct FleetData {
    Workspace workspace; // curData and identity are written
    QByteArray dataFile;
    QByteArray sha256Hex() const;
};
// The data set of a workspace, as a save would write it.
FleetData fleetDataOf(const Workspace& source);
// The data set of a data file.
FileResult loadFleetData(const QString& path, FleetData& data);

enum class FleetOutcome { WrittenAndVerified, Written, Refused, Failed };

// One radio of a group write: who it is and how it ended.
struct FleetRadio {
    QString port;
    QDateTime time;
    QString serial;
    QString model;
    int band = -1;
    QString version;
    FleetOutcome outcome = FleetOutcome::Failed;
    QString detail;

    bool written() const {
        return outcome == FleetOutcome::WrittenAndVerified || outcome == FleetOutcome::Written;
    }
};

// "written and verified", "written", "refused", "failed".
QString outcomeText(FleetOutcome outcome, int langIndex);
// The band as the log names it ("144 - 146 MHz"; an unknown code by number).
QString fleetBandText(int band, int langIndex);
// The log row of a radio; the result in English words, the detail in the
// language it was written in.
FleetLogRow logRowOf(const FleetRadio& radio, const FleetData& data);

// What a port is doing, for its progress display.
enum class FleetStage { Waiting, Identifying, Writing, Verifying, Done };

class FleetPort;

// Writes one data set into radio after radio: per radio a radio-information
// read (serial number, model, band, firmware version), a refusal for another
// model, band or an incompatible version, the write and, when asked, a read
// back compared with what was written. A round programs one radio on every
// port at once: one clone engine and serial port per port, all on the
// caller's event loop; the round ends when every port has ended. Nothing is
// asked of the user except a password the radio refuses and whether to write
// a serial number again that this run has already written.
class GroupWriter : public QObject {
  public:
    explicit GroupWriter(FleetData data, QObject* parent = nullptr);
    ~GroupWriter() override;

    const FleetData& data() const { return data_; }
    bool verify = true;
    QString enteredPassword; // the programming password; a new one given on a refusal stays
    int langIndex = 1;       // the language of the details

    // Asked before writing a serial number this run has written already;
    // false leaves the radio as it is (logged as refused). Unset: write.
    std::function<bool(const FleetRadio& radio)> confirmRewrite;
    // Asked when a radio refuses the password; nothing for Cancel.
    std::function<std::optional<QString>(const QString& current)> askPassword;
    // Each radio as soon as it has ended, in the order they end.
    std::function<void(const FleetRadio& radio)> radioEnded;
    // A port's stage and its percentage (write and verify).
    std::function<void(int portIndex, FleetStage stage, int percent)> progress;
    std::function<void()> roundEnded;

    // The ports of the next rounds; not while a round runs.
    void setPorts(const QStringList& ports);
    QStringList ports() const;

    // Starts one radio on every port; returns at once.
    void startRound();
    bool running() const;
    // Stops every running port now; each radio ends as failed ("stopped").
    void stop();
    // Runs one round to its end in a local event loop and returns its radios.
    QList<FleetRadio> runRound();

    // Serial numbers written (and verified, when verifying) in this run.
    const QSet<QString>& writtenSerials() const { return written_; }

  private:
    friend class FleetPort;
    std::optional<QString> refusalOf(const FleetRadio& radio) const;
    void portEnded(const FleetRadio& radio);

    FleetData data_;
    std::vector<std::unique_ptr<FleetPort>> ports_;
    QSet<QString> written_;
    int running_ = 0;
};

} // namespace zelk7m
