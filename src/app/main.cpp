// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m: the desktop program that programs the ZEL-K7M radio.
#include "main_window.h"
#include "startup.h"

#include <memory>

int main(int argc, char** argv) {
    return zelk7m::runProgram(argc, argv, [](zelk7m::AppState& state, zelk7m::Prompter& prompter) {
        auto window = std::make_unique<zelk7m::MainWindow>(state, prompter);
        zelk7m::MainWindow* opener = window.get();
        return zelk7m::ProgramWindow{
            std::move(window), [opener](const QString& path) { return opener->openPath(path); }};
    });
}
