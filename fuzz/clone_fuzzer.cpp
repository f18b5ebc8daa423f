// SPDX-License-Identifier: GPL-3.0-or-later
// The clone protocol's receive handler and reply timer fed arbitrary radio
// bytes, for reads, writes and radio-information reads.
//
// Input: 12 header bytes, then events. Header: [0] kind (read, write, radio
// information), [1] flags (bit 0 test data, bit 1 port search allowed, bits
// 2-3 how often the user answers Retry, bit 4 the user cancels the password
// question), [2] band, [3..6] the password given, [7..10] the password the
// user types when asked, [11] unused. Event: a byte N < 255 followed by N
// bytes the radio sends at once, or 255 for the reply timer firing.
#include "fuzz_support.h"

#include "link/clone_engine.h"

#include <optional>

using namespace zelk7m;
using namespace zelk7m::fuzz;

namespace {

constexpr int HeaderSize = 12;
constexpr quint8 TimerFires = 255;

QString latinText(const uint8_t* bytes, int length) {
    QByteArray text(reinterpret_cast<const char*>(bytes), length);
    return QString::fromLatin1(text.left(text.indexOf('\0') < 0 ? length : text.indexOf('\0')));
}

// The port, the timer and the user, scripted by the input; it checks every
// message the program sends.
class ScriptedLink : public LinkIo, public LinkPrompts {
  public:
    int RetriesLeft = 0;
    bool CancelPassword = false;
    QString TypedPassword;
    CloneOp Kind = CloneOp::None;

    bool Open = false;
    bool TimerRunning = false;
    int Endings = 0;
    int LastProgress = 0;

    bool openPort(const PortSettings& settings, QString* reason) override {
        Expect(!Open, "a port is opened twice");
        if (settings.port.isEmpty()) {
            if (reason) *reason = QStringLiteral("No such file or directory");
            return false;
        }
        Open = true;
        return true;
    }
    void closePort() override { Open = false; }
    bool isPortOpen() const override { return Open; }
    void send(QByteArrayView bytes, int replyLength) override {
        Expect(Open, "a message is sent on a closed port");
        checkMessage(bytes, replyLength);
    }
    void startReplyTimer() override { TimerRunning = true; }
    void stopReplyTimer() override { TimerRunning = false; }
    QStringList listPorts() override { return {QStringLiteral("COM1"), QStringLiteral("COM2")}; }

    bool askRetry() override {
        Expect(!TimerRunning, "the reply timer runs while the user is asked");
        return RetriesLeft-- > 0;
    }
    std::optional<QString> askPassword(const QString&) override {
        Expect(!TimerRunning, "the reply timer runs while the user is asked");
        if (CancelPassword) return std::nullopt;
        return TypedPassword;
    }
    void notify(const LinkNotice&) override {}
    void progress(int percent) override {
        Expect(percent >= 0 && percent <= 100, "progress is a percentage");
        Expect(percent == 0 || percent > LastProgress, "progress only grows until a restart");
        LastProgress = percent;
    }
    void searching(bool) override {}
    void portSettingsFound(const PortSettings& settings) override {
        Expect(listPorts().contains(settings.port), "the search found a port it was given");
    }
    void transferEnded(CloneOp op, bool) override {
        Expect(op == Kind, "the transfer ends as the kind it started");
        Expect(!Open && !TimerRunning, "an ended transfer leaves the port closed, the timer off");
        ++Endings;
    }

  private:
    // Open, identify, acknowledge, end, or a block request or data block
    // inside the radio's memory with a length that matches.
    void checkMessage(QByteArrayView m, int replyLength) {
        if (m == QByteArrayView("PROGRAM") || m == QByteArrayView("\x06") ||
            m == QByteArrayView("E")) {
            Expect(replyLength == 1, "a one-byte reply is awaited");
            return;
        }
        if (m == QByteArrayView("\x02")) {
            Expect(replyLength == 14, "the identification reply is awaited");
            return;
        }
        Expect(m.size() >= 4 && (m[0] == 'R' || m[0] == 'W'), "an unknown message is sent");
        const int address = quint8(m[1]) << 8 | quint8(m[2]);
        const int length = quint8(m[3]);
        Expect(length == 16 || length == 64, "a block has the transfer's block size");
        Expect(address + length <= 0x1C10 + 64, "a block lies inside the radio's memory");
        if (m[0] == 'R') {
            Expect(m.size() == 4 && replyLength == length + 4, "a block request awaits its block");
        } else {
            Expect(Kind == CloneOp::Write, "only a write sends data blocks");
            Expect(m.size() == length + 4 && replyLength == 1, "a data block carries its length");
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < HeaderSize) return 0;
    static const CloneOp kinds[] = {CloneOp::Read, CloneOp::Write, CloneOp::RadioInfo};
    ScriptedLink link;
    link.Kind = kinds[bytes[0] % 3];
    link.RetriesLeft = (bytes[1] >> 2) & 3;
    link.CancelPassword = bytes[1] & 0x10;
    link.TypedPassword = latinText(bytes + 7, 4);

    RadioIdentity identity;
    identity.setBandIndex(bytes[2] % kBandCount);
    CloneEngine engine(link, link, identity);
    engine.setPort({QStringLiteral("COM1"), 0, 1});
    engine.setTestMode(bytes[1] & 1);
    engine.setPortSearchAllowed(bytes[1] & 2);
    engine.setEnteredPassword(latinText(bytes + 3, 4));
    RadioImage image;
    for (int i = 0; i < RadioImage::kSize; ++i)
        image.setU8(i, unsigned(i * 7));
    engine.setImage(image);

    if (!engine.prepareTransfer(link.Kind)) Broken("the port opens");
    engine.startTransfer();
    size_t at = HeaderSize;
    while (at < size && engine.isRunning()) {
        const quint8 event = bytes[at++];
        if (event == TimerFires) {
            // A stopped timer never fires.
            if (link.TimerRunning) {
                link.TimerRunning = false;
                engine.onReplyTimeout();
            }
        } else {
            const size_t length = std::min<size_t>(event, size - at);
            engine.onReceive(QByteArrayView(bytes + at, qsizetype(length)));
            at += length;
        }
        // A running transfer always waits for something that will come: a
        // reply or the timer. Otherwise it would hang for good.
        if (engine.isRunning()) Expect(link.TimerRunning, "a running transfer has its timer on");
    }
    Expect(link.Endings == (engine.isRunning() ? 0 : 1), "a transfer ends once");
    return 0;
}
