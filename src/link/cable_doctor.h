// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio_probe.h"
#include "system_view.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace zelk7m {

// How a finding judges what it looked at: "unknown" when the system could
// not tell (a missing or unreadable file, a port that went away meanwhile).
enum class Verdict { Ok, Warning, Problem, Unknown };

// What a finding looked at.
enum class CableCheck {
    Ports,        // the system's serial ports
    Cable,        // a cable plugged in that got no serial port
    Device,       // the port's device exists
    Adapter,      // its adapter: chip, ids, driver
    Permission,   // this user may open it
    Holder,       // another program holds it
    Braille,      // the braille display service claims the adapter
    ModemManager, // ModemManager sends modem commands to it
    Latency,      // the adapter's latency timer
    LowLatency,   // the driver took the low-latency mode (after a probe)
    Radio,        // a radio answered (after a probe)
};

// One line of the cable check: what was found about a port (or the whole
// system), and what the user can do about it, in either language.
struct Finding {
    QString port; // empty for the whole system
    CableCheck check = CableCheck::Device;
    Verdict verdict = Verdict::Unknown;
    std::function<QString(int langIndex)> text;
    std::function<QString(int langIndex)> fix; // unset when nothing is to be done
    QVariantMap details;                       // the facts, for scripts

    QString textIn(int langIndex) const { return text ? text(langIndex) : QString(); }
    QString fixIn(int langIndex) const { return fix ? fix(langIndex) : QString(); }
};

// Asks a port for a radio (probeRadio with the search's settings, in the
// program; a script in tests).
using RadioProber = std::function<RadioProbe(const QString& port)>;
RadioProbe probeWithSearchSettings(const QString& port);

// Examines the ports given and the system around them: one finding per
// check and port, the port's findings in the order of CableCheck, the whole
// system's first. A port is named as the serial port's open takes it
// ("ttyUSB0" is /dev/ttyUSB0, "./vr0" lies in the current folder); the
// findings name its device path. When no port is given, the configured port
// (listed by the system or not) and every port the system lists are
// examined; a configured port that does not exist is a problem of its own.
// With a prober each port that exists and is a terminal is also asked for a
// radio.
QList<Finding> examineCable(const SystemView& system, const QStringList& ports,
                            const RadioProber& prober = {}, const QString& configuredPort = {});

// The worst verdict: a problem outweighs unknown (the cable may be stopped
// by what could not be told), which outweighs a warning and ok.
Verdict worstVerdict(const QList<Finding>& findings);
int countVerdict(const QList<Finding>& findings, Verdict verdict);

// The fixed English names scripts see: "ok", "warning", "problem", "unknown";
// "device", "permission", "modem-manager"...
QString verdictName(Verdict verdict);
QString checkName(CableCheck check);
// The names the user sees, in the language given.
QString verdictTitle(Verdict verdict, int langIndex);
QString checkTitle(CableCheck check, int langIndex);

// The findings as JSON for scripts, texts in English.
QJsonObject findingsJson(const QList<Finding>& findings, const QString& root);

} // namespace zelk7m
