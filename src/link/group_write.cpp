// SPDX-License-Identifier: GPL-3.0-or-later
#include "group_write.h"

#include "files/data_file.h"
#include "lang/texts.h"
#include "model/band.h"
#include "model/radio_info.h"
#include "model/text_codecs.h"
#include "transfer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <utility>

namespace zelk7m {

// ---- The data --------------------------------------------------------------

QByteArray FleetData::sha256Hex() const {
    // Hashes the serialized data file bytes, not the workspace, and does so again on each call;
    // logRowOf calls it once per log row.
    return QCryptographicHash::hash(dataFile, QCryptographicHash::Sha256).toHex();
}

// The copy's model block is rebuilt from its own identity before serializing, so dataFile and its
// hash cover the bytes with that block in place.
FleetData fleetDataOf(const Workspace& source) {
    FleetData fleet{source, {}};
    RadioData& d = fleet.workspace.curData;
    d.model = modelBlockOf(fleet.workspace.identity);
    fleet.dataFile = serializeRadioData(d);
    return fleet;
}

// The file is opened into a scratch workspace; data is replaced only when the open succeeds and is
// left as it was on failure.
FileResult loadFleetData(const QString& path, FleetData& data) {
    Workspace workspace;
    const FileResult loaded = workspace.openDataFile(path);
    if (loaded.ok()) data = fleetDataOf(workspace);
    return loaded;
}

// Failed, and any value the switch does not name, both reach the failed text after the switch.
QString outcomeText(FleetOutcome outcome, int langIndex) {
    switch (outcome) {
    case FleetOutcome::WrittenAndVerified:
        return txtIn(T::GwWrittenVerified, langIndex);
    case FleetOutcome::Written:
        return txtIn(T::GwWritten, langIndex);
    case FleetOutcome::Refused:
        return txtIn(T::GwRefused, langIndex);
    case FleetOutcome::Failed:
        break;
    }
    return txtIn(T::GwFailed, langIndex);
}

// Band -1, the default of a radio not yet identified, gives an empty text; codes below kBandCount
// get their band range, and a code at or above it gets the GwBandCode text with the number filled
// in.
QString fleetBandText(int band, int langIndex) {
    if (band < 0) return {};
    return band < kBandCount ? bandTextOf(band) : txtIn(T::GwBandCode, langIndex).arg(band);
}

// Result and band words use language index 1 whatever langIndex is; detail keeps the text finish
// stored in the writer's language.
FleetLogRow logRowOf(const FleetRadio& radio, const FleetData& data) {
    return {radio.time,    radio.serial,
            radio.model,   fleetBandText(radio.band, 1),
            radio.version, outcomeText(radio.outcome, 1),
            radio.detail,  data.sha256Hex()};
}

// ---- One port --------------------------------------------------------------

// One cable: its serial port and clone engine, and the steps of one radio.
class FleetPort : private LinkPrompts {
  public:
    // link_ is declared before engine_, so it exists when the engine takes it as its LinkIo; the
    // port search is off because every FleetPort keeps its own fixed port.
    FleetPort(GroupWriter& writer, int index, QString port)
        : writer_(writer), index_(index), port_(std::move(port)),
          engine_(link_, *this, writer.data_.workspace.identity) {
        link_.setEngine(&engine_);
        engine_.setPortSearchAllowed(false);
    }

    QString port() const { return port_; }
    bool running() const { return stage_ != FleetStage::Done && stage_ != FleetStage::Waiting; }

    // The round has this port; it starts from the event loop.
    void queue() { queued_ = true; }

    // Each radio starts from a fresh FleetRadio and empty reasons_, on handshaking 0 and stop bits
    // 1; if the port will not open, finish takes the CannotOpenPort reason that notify collected.
    void start() {
        if (!std::exchange(queued_, false)) return; // stopped before it started
        radio_ = FleetRadio{};
        radio_.port = port_;
        stopped_ = false;
        reasons_.clear();
        setStage(FleetStage::Identifying, 0);
        engine_.setPort({port_, 0, 1});
        engine_.setTestMode(false); // the factory test bytes are each radio's own
        engine_.setEnteredPassword(writer_.enteredPassword);
        if (!engine_.prepareTransfer(CloneOp::RadioInfo)) return finish(FleetOutcome::Failed);
        engine_.clearImage();
        engine_.startTransfer();
    }

    // A queued port ends at once; a running transfer is stopped and ends through transferEnded
    // with stopDetail_; between transfers, while afterTransfer is still pending, finish runs now
    // and that pending call then finds stage Done.
    void stop() {
        if (std::exchange(queued_, false)) {
            radio_ = FleetRadio{};
            radio_.port = port_;
            return finish(FleetOutcome::Failed, txtIn(T::GwStopped, lang()));
        }
        if (!running()) return;
        stopped_ = true;
        stopDetail_ = txtIn(T::GwStopped, lang());
        // Blocks already sent: the radio holds part of the new data.
        if (stage_ == FleetStage::Writing && engine_.state().writingBlocks())
            stopDetail_ = txtIn(T::GwStoppedMidWrite, lang()).arg(writePercent());
        if (engine_.isRunning())
            engine_.stop();
        else
            finish(FleetOutcome::Failed, txtIn(T::GwStopped, lang()));
    }

  private:
    int lang() const { return writer_.langIndex; }

    // index_ is the port's position in the writer's ports_, which is what the progress callback
    // receives as portIndex.
    void setStage(FleetStage stage, int percent) {
        stage_ = stage;
        if (writer_.progress) writer_.progress(index_, stage, percent);
    }

    // The next step runs once the engine has left its event handler.
    void transferEnded(CloneOp, bool success) override {
        // A password the user typed on a refusal is copied back, so later transfers and the other
        // ports use it too.
        writer_.enteredPassword = engine_.enteredPassword();
        if (stopped_) return finish(FleetOutcome::Failed, stopDetail_);
        // With link_ as the timer's context, the pending step is dropped if this port is destroyed
        // first.
        QTimer::singleShot(0, &link_, [this, success] { afterTransfer(success); });
    }

    // Done and Waiting fall to default and do nothing, e.g. when stop already finished the radio
    // before this deferred call ran.
    void afterTransfer(bool success) {
        switch (stage_) {
        case FleetStage::Identifying:
            return success ? identified() : finish(FleetOutcome::Failed);
        case FleetStage::Writing:
            return success ? written() : finish(FleetOutcome::Failed);
        case FleetStage::Verifying:
            return success ? compare()
                           : finish(FleetOutcome::Failed,
                                    txtIn(T::GwNotVerified, lang()).arg(reason()));
        default:
            break;
        }
    }

    // The serial number comes from the image of the RadioInfo read; the model, band and firmware
    // version come from the identification reply.
    void identified() {
        const RadioInfo info = decodeRadioInfo(engine_.image(), engine_.radio().firmwareVersion);
        radio_.serial = AnsiCodec::toUnicode(info.serialNumber);
        radio_.model = trimAtNul(engine_.radio().modelCode);
        radio_.band = engine_.radio().bandCode;
        radio_.version = trimAtNul(QString::fromLatin1(engine_.radio().firmwareVersion));
        if (const std::optional<QString> refusal = writer_.refusalOf(radio_))
            return finish(FleetOutcome::Refused, *refusal);
        // The rewrite question is asked only for a non-empty serial already written in this run;
        // with no confirmRewrite set, the radio is written.
        if (!radio_.serial.isEmpty() && writer_.written_.contains(radio_.serial) &&
            writer_.confirmRewrite && !writer_.confirmRewrite(radio_))
            return finish(FleetOutcome::Refused, txtIn(T::GwRewriteDeclined, lang()));
        // The user may have stopped the port while the rewrite dialog was open.
        if (stopped_) return finish(FleetOutcome::Failed, txtIn(T::GwStopped, lang()));
        setStage(FleetStage::Writing, 0);
        if (!engine_.prepareTransfer(CloneOp::Write)) return finish(FleetOutcome::Failed);
        // The image is built after prepareTransfer and before startTransfer.
        prepareWriteImage(writer_.data_.workspace, engine_);
        engine_.startTransfer();
    }

    void written() {
        if (!writer_.verify) return finish(FleetOutcome::Written);
        // The written data is taken before clearImage, because the read-back replaces the engine's
        // image.
        written_ = takeWrittenData(engine_);
        setStage(FleetStage::Verifying, 0);
        if (!engine_.prepareTransfer(CloneOp::Read))
            return finish(FleetOutcome::Failed, txtIn(T::GwNotVerified, lang()).arg(reason()));
        engine_.clearImage();
        engine_.startTransfer();
    }

    // Example: five differences show the first three texts plus "…", and the count argument is 5.
    void compare() {
        const QList<WriteMismatch> differences = compareReadBack(written_, engine_, lang());
        if (differences.isEmpty()) return finish(FleetOutcome::WrittenAndVerified);
        // The first few name the fault; the verify window of a single write lists them all.
        constexpr int kShown = 3;
        QStringList texts;
        for (const WriteMismatch& m :
             differences.first(std::min<qsizetype>(kShown, differences.size())))
            texts << m.text();
        if (differences.size() > kShown) texts << QStringLiteral("…");
        finish(FleetOutcome::Failed, txtIn(T::GwVerifyDiffers, lang())
                                         .arg(differences.size())
                                         .arg(texts.join(QStringLiteral("; "))));
    }

    int writePercent() const {
        // Rounded share of the end address already reached, e.g. address 0x800 of end 0x2000 gives
        // 25.
        return int(std::lround(engine_.state().address * 100.0 / engine_.state().endAddress));
    }

    // Why the last transfer failed, from what the engine reported.
    QString reason() const {
        // reasons_ is cleared only in start, so it collects every notice from the identify, write
        // and verify of one radio.
        return reasons_.isEmpty() ? txtIn(T::GwNoAnswer, lang())
                                  : reasons_.join(QStringLiteral("; "));
    }

    // A failure without a detail takes the collected reasons; portEnded comes last because it may
    // end the whole round.
    void finish(FleetOutcome outcome, const QString& detail = {}) {
        radio_.outcome = outcome;
        radio_.detail = detail.isEmpty() && outcome == FleetOutcome::Failed ? reason() : detail;
        radio_.time = QDateTime::currentDateTime();
        engine_.abandon();
        setStage(FleetStage::Done, 100);
        writer_.portEnded(radio_);
    }

    // LinkPrompts: a group write never retries on its own; the radio is
    // logged and the next one comes.
    bool askRetry() override {
        // Returning false makes the engine end the transfer, so the reason is recorded here before
        // it does.
        if (stage_ == FleetStage::Writing && engine_.state().writingBlocks())
            reasons_ << txtIn(T::GwWriteStopped, lang()).arg(writePercent());
        else
            reasons_ << txtIn(T::GwNoAnswer, lang());
        return false;
    }
    std::optional<QString> askPassword(const QString& current) override {
        // Without an askPassword callback the answer counts as Cancel.
        return writer_.askPassword ? writer_.askPassword(current) : std::nullopt;
    }
    void notify(const LinkNotice& notice) override {
        switch (notice.kind) {
        case LinkNotice::CannotOpenPort:
            reasons_ << txtIn(T::CannotOpenPort, lang()) + QLatin1Char(' ') + notice.detail;
            break;
        case LinkNotice::ModelTypeWrong:
            reasons_ << txtIn(T::GwOtherModel, lang()).arg(notice.radio, notice.pc);
            break;
        case LinkNotice::VersionWrong:
            reasons_ << txtIn(T::GwOtherVersion, lang()).arg(notice.radio, notice.pc);
            break;
        case LinkNotice::BandDifferent:
            reasons_ << txtIn(T::BandDifferent, lang());
            break;
        case LinkNotice::PasswordFailure:
            reasons_ << txtIn(T::PassWordFailure, lang());
            break;
        case LinkNotice::CheckConnection:
            reasons_ << txtIn(T::GwNoAnswer, lang());
            break;
        }
    }
    void progress(int percent) override {
        // Identifying reports no percentages; its stage stays at 0 until it is done.
        if (stage_ == FleetStage::Writing || stage_ == FleetStage::Verifying)
            setStage(stage_, percent);
    }
    // The search callbacks stay empty because the constructor turned the port search off.
    void searching(bool) override {}
    void portSettingsFound(const PortSettings&) override {}

    GroupWriter& writer_;
    int index_;
    QString port_;
    SerialLink link_;
    CloneEngine engine_;
    FleetStage stage_ = FleetStage::Waiting;
    FleetRadio radio_;
    WrittenData written_;
    QStringList reasons_;
    bool stopped_ = false;
    QString stopDetail_;
    // Set by queue and cleared by start or stop, whichever comes first; that is how a stop beats a
    // start still waiting in the event loop.
    bool queued_ = false;
};

// ---- The writer ------------------------------------------------------------

GroupWriter::GroupWriter(FleetData data, QObject* parent)
    : QObject(parent), data_(std::move(data)) {}

// stop can finish radios, and finish reaches portEnded and the callbacks, so they are cleared
// first.
GroupWriter::~GroupWriter() {
    // No callback reaches a caller that is going away.
    radioEnded = nullptr;
    roundEnded = nullptr;
    progress = nullptr;
    stop();
}

// Each FleetPort's index is its position in the list, which is what progress reports.
void GroupWriter::setPorts(const QStringList& ports) {
    if (running()) return;
    ports_.clear();
    for (const QString& port : ports)
        ports_.push_back(std::make_unique<FleetPort>(*this, int(ports_.size()), port));
}

QStringList GroupWriter::ports() const {
    QStringList names;
    for (const auto& p : ports_)
        names << p->port();
    return names;
}

bool GroupWriter::running() const {
    return running_ > 0;
}

void GroupWriter::startRound() {
    if (running() || ports_.empty()) return;
    // running_ counts the ports not yet ended; portEnded counts it down and ends the round at
    // zero.
    running_ = int(ports_.size());
    // Every port starts from the event loop, so the round is running when
    // this returns, even when a port fails at once.
    for (const auto& p : ports_) {
        p->queue();
        // With this as the context, a start still pending is dropped if the writer is destroyed
        // first.
        QTimer::singleShot(0, this, [port = p.get()] { port->start(); });
    }
}

// Ports that are waiting or already done ignore the call.
void GroupWriter::stop() {
    for (const auto& p : ports_)
        p->stop();
}

QList<FleetRadio> GroupWriter::runRound() {
    QList<FleetRadio> radios;
    const auto previous = radioEnded;
    // radioEnded is wrapped only for this round, so the caller's own callback still sees each
    // radio; with no ports the round never starts and the list comes back empty.
    radioEnded = [&](const FleetRadio& radio) {
        radios << radio;
        if (previous) previous(radio);
    };
    startRound();
    while (running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    radioEnded = previous;
    return radios;
}

// The checks run as model, band, version, and only the first mismatch is reported; model codes are
// compared after trimming at the first NUL.
std::optional<QString> GroupWriter::refusalOf(const FleetRadio& radio) const {
    const RadioIdentity& ours = data_.workspace.identity;
    if (radio.model != trimAtNul(ours.modelCode))
        return txtIn(T::GwOtherModel, langIndex).arg(radio.model, trimAtNul(ours.modelCode));
    if (radio.band != ours.bandIndex())
        return txtIn(T::GwOtherBand, langIndex)
            .arg(fleetBandText(radio.band, langIndex), ours.bandText);
    const QString version = normalizeVersion(radio.version);
    if (!versionCompatible(ours.softwareVersion, version))
        return txtIn(T::GwOtherVersion, langIndex).arg(radio.version, ours.softwareVersion);
    return std::nullopt;
}

void GroupWriter::portEnded(const FleetRadio& radio) {
    // Written counts both outcomes, so without verification a serial number is remembered after
    // the write alone.
    if (radio.written() && !radio.serial.isEmpty()) written_.insert(radio.serial);
    if (radioEnded) radioEnded(radio);
    if (--running_ == 0 && roundEnded) roundEnded();
}

} // namespace zelk7m
