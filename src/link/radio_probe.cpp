// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_probe.h"

#include "clone_engine.h"
#include "serial_link.h"
#include "transfer.h"

#include "model/band.h"
#include "model/text_codecs.h"

namespace zelk7m {

namespace {

// A probe asks nothing: no retry, no password; it only learns whether the
// port opened and how the transfer ended.
class ProbePrompts : public LinkPrompts {
  public:
    bool ended = false;
    QString openFailure;

    bool askRetry() override { return false; }
    std::optional<QString> askPassword(const QString&) override { return std::nullopt; }
    void notify(const LinkNotice& notice) override {
        if (notice.kind == LinkNotice::CannotOpenPort) openFailure = notice.detail;
    }
    void progress(int) override {}
    void searching(bool) override {}
    void portSettingsFound(const PortSettings&) override {}
    void transferEnded(CloneOp, bool) override { ended = true; }
};

} // namespace

QList<PortSettings> searchSettingsFor(const QString& port) {
    QList<PortSettings> settings;
    for (int stopBits = 1; stopBits <= 2; ++stopBits)
        for (int handshaking = 0; handshaking <= 3; ++handshaking)
            settings << PortSettings{port, handshaking, stopBits};
    return settings;
}

RadioProbe probeRadio(const QList<PortSettings>& settings) {
    RadioProbe probe;
    const RadioIdentity identity;
    SerialLink link;
    ProbePrompts prompts;
    CloneEngine engine(link, prompts, identity);
    link.setEngine(&engine);
    engine.setPortSearchAllowed(false);
    for (const PortSettings& tried : settings) {
        engine.setPort(tried);
        prompts.ended = false;
        if (!engine.prepareTransfer(CloneOp::RadioInfo)) {
            // A port that does not open with one setting opens with none.
            probe.openFailure = prompts.openFailure;
            return probe;
        }
        if (!probe.opened) probe.lowLatency = link.lowLatency();
        probe.opened = true;
        probe.tried << tried;
        runTransfer(engine, prompts.ended);
        // The identification is the answer, whatever the blocks after it did.
        if (!engine.radio().modelCode.isEmpty()) {
            probe.answered = true;
            probe.model = trimAtNul(engine.radio().modelCode);
            probe.band = engine.radio().bandCode;
            probe.version = trimAtNul(engine.radio().version);
            probe.answeredWith = tried;
            return probe;
        }
    }
    return probe;
}

} // namespace zelk7m
