// SPDX-License-Identifier: GPL-3.0-or-later
// Group writes against paced virtual radios (every byte takes its 9600-baud
// time in both directions): one radio written and verified, three radios in
// turn on one cable, and one round on three cables at once. The goals: three
// radios in turn take at most 1.05 x three single radios (nothing is lost
// between radios), and a round on three ports at most 1.10 x one radio on
// one port (the ports share one event loop without slowing each other).
#include "files/program_folder.h"
#include "link/group_write.h"
#include "sim/radio_control.h"
#include "sim/virtual_radio.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <vector>

using namespace zelk7m;

namespace {

FleetData benchData() {
    Workspace w;
    w.newData(programPath(QStringLiteral("Init")));
    for (int n = 1; n <= 16; ++n)
        w.curData.channels[n - 1] = newChannelRecord("145.00000", n, 0);
    w.curData.channelCount = 16;
    return fleetDataOf(w);
}

struct Bench {
    std::vector<std::unique_ptr<sim::VirtualRadio>> radios;
    GroupWriter writer{benchData()};

    explicit Bench(int ports) {
        QStringList names;
        for (int i = 0; i < ports; ++i) {
            auto radio = std::make_unique<sim::VirtualRadio>();
            radio->setPaced(true);
            radio->start();
            radio->protocol().memory.replace(0, RadioImage::kSize, sim::demoRadioMemory(3));
            names << radio->portPath();
            radios.push_back(std::move(radio));
        }
        writer.setPorts(names);
    }
    // Rounds, each after turning every radio into the next one; seconds.
    double run(int rounds) {
        QElapsedTimer clock;
        clock.start();
        for (int r = 0; r < rounds; ++r) {
            for (size_t i = 0; i < radios.size(); ++i) {
                QString error;
                sim::applyRadioCommand(radios[i]->protocol(),
                                       QStringLiteral("serial B%1-%2").arg(i).arg(r), &error);
            }
            for (const FleetRadio& radio : writer.runRound())
                if (radio.outcome != FleetOutcome::WrittenAndVerified)
                    std::fprintf(stderr, "%s: %s\n", qPrintable(radio.serial),
                                 qPrintable(radio.detail));
        }
        return double(clock.nsecsElapsed()) / 1e9;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double single = Bench(1).run(1);
    const double inTurn = Bench(1).run(3);
    const double threePorts = Bench(3).run(1);
    std::printf("%-34s %9s %8s %6s\n", "group write, paced", "seconds", "ratio", "goal");
    std::printf("%-34s %9.2f %8s %6s\n", "one radio, write and verify", single, "-", "-");
    std::printf("%-34s %9.2f %8.4f %6s\n", "three radios in turn, one port", inTurn,
                inTurn / (3 * single), "1.05");
    std::printf("%-34s %9.2f %8.4f %6s\n", "one round on three ports", threePorts,
                threePorts / single, "1.10");
    const bool met = inTurn <= 1.05 * 3 * single && threePorts <= 1.10 * single;
    std::printf("%s\n", met ? "goals met" : "GOALS MISSED");
    return met ? 0 : 1;
}
