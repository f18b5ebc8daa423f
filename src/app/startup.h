#pragma once

namespace zelk7m {

// The program: start-up in its order, the main window, and the write-backs
// at exit. Options: --no-splash, --virtual-radio, a data file to open.
int RunProgram(int argc, char** argv);

} // namespace zelk7m
