// SPDX-License-Identifier: GPL-3.0-or-later
// A full read and a full write against the virtual radio on a pseudo-terminal.
// Paced, the radio takes the real 9600-baud time for every byte in either
// direction; the figure that matters is elapsed time over the wire time of
// the bytes exchanged (the program's own share). Unpaced, the figure is the
// program's speed alone.
#include "quiet_prompts.h"

#include "files/workspace.h"
#include "link/serial_link.h"
#include "link/transfer.h"
#include "sim/virtual_radio.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace zelk7m;

namespace {

using bench::QuietPrompts;

struct Figures {
    double elapsedMs = 0;
    double wireMs = 0;
    double programMs = 0; // from each complete reply to the next request
};

// Times the program's turnaround: from a complete reply to the next send.
class TimedSerialLink : public SerialLink {
  public:
    QElapsedTimer clock;
    qint64 replyAt = -1;
    qint64 programNs = 0;
    void send(QByteArrayView bytes, int replyLength) override {
        if (replyAt >= 0) programNs += clock.nsecsElapsed() - replyAt;
        replyAt = -1;
        SerialLink::send(bytes, replyLength);
    }
};

Figures runOnce(CloneOp op, bool paced) {
    sim::VirtualRadio radio;
    radio.setPaced(paced);
    radio.start();
    Workspace workspace;
    TimedSerialLink link;
    QuietPrompts prompts;
    CloneEngine engine(link, prompts, workspace.identity);
    link.setEngine(&engine);
    link.clock.start();
    link.onReply = [&](QByteArrayView reply) {
        link.replyAt = link.clock.nsecsElapsed();
        engine.onReceive(reply);
    };
    engine.setPort({radio.portPath(), 0, 1});
    engine.setPortSearchAllowed(false);
    workspace.curData.channelCount = 1;
    workspace.curData.channels[0] = newChannelRecord("145.00000", 1, 0);
    if (!engine.prepareTransfer(op)) return {};
    link.closePort();
    if (op == CloneOp::Write) prepareWriteImage(workspace, engine);
    link.bytesSent = link.bytesReceived = 0;
    QElapsedTimer clock;
    clock.start();
    runTransfer(engine, prompts.Ended);
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    if (!prompts.Succeeded) std::fprintf(stderr, "transfer failed\n");
    const double wire =
        double(link.bytesSent + link.bytesReceived) * double(sim::VirtualRadio::kByteNs) / 1e6;
    return {elapsed, wire, double(link.programNs) / 1e6};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // ratio: elapsed over wire time, everything included (the virtual radio's
    // timer wake-ups and the pseudo-terminal's latency too); program ratio:
    // wire time plus the program's own turnaround, over wire time.
    std::printf("%-16s %11s %9s %8s %11s %13s\n", "transfer", "elapsed ms", "wire ms", "ratio",
                "program ms", "program ratio");
    for (CloneOp op : {CloneOp::Read, CloneOp::Write}) {
        const Figures f = runOnce(op, true);
        std::printf("%-16s %11.1f %9.1f %8.4f %11.1f %13.4f\n",
                    op == CloneOp::Read ? "read, paced" : "write, paced", f.elapsedMs, f.wireMs,
                    f.elapsedMs / f.wireMs, f.programMs, (f.wireMs + f.programMs) / f.wireMs);
    }
    for (CloneOp op : {CloneOp::Read, CloneOp::Write}) {
        const Figures f = runOnce(op, false);
        std::printf("%-16s %11.1f %9s %8s %11.1f\n",
                    op == CloneOp::Read ? "read, unpaced" : "write, unpaced", f.elapsedMs, "-", "-",
                    f.programMs);
    }
    return 0;
}
