// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link_host.h"
#include "serial_ports.h"

#include <QList>
#include <QString>

namespace zelk7m {

// What a port answered when the program asked for a radio's identification.
struct RadioProbe {
    bool opened = false;
    QString openFailure;   // why the port could not be opened
    LowLatency lowLatency; // what the driver did with the low-latency request
    bool answered = false;
    QString model;   // "VM517"
    int band = -1;   // the radio's band code
    QString version; // "V300"
    PortSettings answeredWith;
    QList<PortSettings> tried; // in the order they were tried
};

// The settings the port search tries on one port, in its order: stop bits 1
// with handshaking 0 to 3, then stop bits 2 with handshaking 0 to 3.
QList<PortSettings> searchSettingsFor(const QString& port);

// Opens the port with each setting in turn and asks for the radio's
// identification, as the port search does (three Opens 300 ms apart), and
// its information as Local Message reads it; the first setting that answers
// ends the probe. Nothing is written to the radio. Runs a local event loop.
RadioProbe probeRadio(const QList<PortSettings>& settings);

} // namespace zelk7m
