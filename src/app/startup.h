// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace zelk7m {

// The program: start-up in its order, the main window, and the write-backs
// at exit. Options: --no-splash, --virtual-radio (where the virtual radio is
// built), a data file to open.
int RunProgram(int argc, char** argv);

// The port start-up keeps: the configured one when the system lists it or its
// device exists (a pseudo-terminal or a Bluetooth serial link is never
// listed); otherwise the first listed port; the configured one when none is.
QString StartupPort(const QString& configured, const QStringList& listed);

} // namespace zelk7m
