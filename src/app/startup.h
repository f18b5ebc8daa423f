// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace zelk7m {

class Prompter;
struct FolderTakeOver;
struct AppState;

// The main window as start-up sees it: shown once the splash gives way, and
// opening the data file named on the command line.
struct ProgramWindow {
    std::unique_ptr<QWidget> widget;
    std::function<bool(const QString& path)> openPath;
};
using ProgramWindowFactory = std::function<ProgramWindow(AppState& state, Prompter& prompter)>;

// The program: start-up in its order, the main window (made by
// `makeWindow`), and the write-backs at exit. Options: --no-splash,
// --virtual-radio (where the virtual radio is built), a data file to open.
int runProgram(int argc, char** argv, const ProgramWindowFactory& makeWindow);

// The port start-up keeps: the configured one when the system lists it or its
// device exists (a pseudo-terminal or a Bluetooth serial link is never
// listed); otherwise the first listed port; the configured one when none is.
QString startupPort(const QString& configured, const QStringList& listed);

// After the take-over of a 0.1.0 per-user folder: tells which program files
// the user had changed and are used instead of the installed ones. Nothing
// when none was kept.
void tellKeptProgramFiles(const FolderTakeOver& done, Prompter& prompter);

} // namespace zelk7m
