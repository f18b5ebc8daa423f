// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m: the desktop program that programs the ZEL-K7M radio.
#include "startup.h"

int main(int argc, char** argv) {
    return zelk7m::RunProgram(argc, argv);
}
