// SPDX-License-Identifier: GPL-3.0-or-later
// A write and its verify (the radio read back and compared) against the
// paced virtual radio: the elapsed time over the wire time of both
// transfers. The verify should cost no more than the read-back's own bytes.
#include "quiet_prompts.h"

#include "files/workspace.h"
#include "link/serial_link.h"
#include "link/transfer.h"
#include "link/verify.h"
#include "sim/virtual_radio.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace zelk7m;

namespace {

using bench::QuietPrompts;

// Time the counted bytes would take on the wire in both directions, at kByteNs nanoseconds each,
// converted to milliseconds; for example, 1000 bytes give 1000 × kByteNs / 1e6 ms.
double wireMs(const SerialLink& link) {
    return double(link.bytesSent + link.bytesReceived) * double(sim::VirtualRadio::kByteNs) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sim::VirtualRadio radio;
    // Pacing makes every byte take its real 9600-baud time, so the elapsed time can be compared
    // with the wire time.
    radio.setPaced(true);
    radio.start();
    Workspace workspace;
    SerialLink link;
    QuietPrompts prompts;
    CloneEngine engine(link, prompts, workspace.identity);
    link.setEngine(&engine);
    engine.setPort({radio.portPath(), 0, 1});
    // Search is off, so only the virtual radio's own port is used.
    engine.setPortSearchAllowed(false);
    workspace.curData.channelCount = 1;
    // One channel gives the write real data to send and the verify something to compare.
    workspace.curData.channels[0] = newChannelRecord("145.00000", 1, 0);

    // A false result from prepareTransfer ends the step before anything runs. Before a read the
    // engine's image is cleared, so the bytes left over from the write cannot pass for the
    // read-back.
    auto transfer = [&](CloneOp op) {
        if (!engine.prepareTransfer(op)) return false;
        link.closePort();
        if (op == CloneOp::Write)
            prepareWriteImage(workspace, engine);
        else
            engine.clearImage();
        // The finished write leaves Ended set, and runTransfer is given this flag to wait on;
        // without the reset the read-back would not be waited for.
        prompts.Ended = false;
        runTransfer(engine, prompts.Ended);
        return prompts.Succeeded;
    };

    // The counters are zeroed once, so they add up both transfers.
    link.bytesSent = link.bytesReceived = 0;
    QElapsedTimer clock;
    clock.start();
    const bool wrote = transfer(CloneOp::Write);
    // The write's share is taken before the read-back adds its bytes; the read time printed below
    // is the total minus this value.
    const double writeWire = wireMs(link);
    // What was written is taken before the read-back runs, so it can be compared with what comes
    // back.
    const WrittenData written = takeWrittenData(engine);
    const bool readBack = wrote && transfer(CloneOp::Read);
    // -1 stands for no comparison when the write or the read-back failed.
    const qsizetype differences = readBack ? compareReadBack(written, engine, 1).size() : -1;
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    const double totalWire = wireMs(link);
    if (!readBack) std::fprintf(stderr, "transfer failed\n");

    std::printf("%-22s %11s %9s %9s %8s %12s\n", "paced", "elapsed ms", "write ms", "read ms",
                "ratio", "differences");
    std::printf("%-22s %11.1f %9.1f %9.1f %8.4f %12lld\n", "write + verify", elapsed, writeWire,
                totalWire - writeWire, elapsed / totalWire, static_cast<long long>(differences));
    // Exits with 0 only when both transfers succeeded and the read-back matched with no
    // differences.
    return readBack && differences == 0 ? 0 : 1;
}
