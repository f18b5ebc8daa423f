// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clone_engine.h"

#include "files/settings_files.h"

namespace zelk7m {

class Workspace;

// After a successful read: the image becomes the working data, the radio's
// model and band become the program's, the data counts as new ("new.dat",
// never saved), and feature flags that are 0 take the radio's bits.
void adoptReadImage(Workspace& workspace, const CloneEngine& engine, FeatureFlagArray& flags);

// Before a write: the image is cleared and built from the working data.
void prepareWriteImage(const Workspace& workspace, CloneEngine& engine);

// Whether the working data has a channel to write.
bool hasChannelToWrite(const Workspace& workspace);

// Starts the prepared transfer and runs a local event loop until `ended` is
// set by the prompts' transferEnded (for the command line and the tests; the
// desktop program runs it under its modal progress window).
void runTransfer(CloneEngine& engine, const bool& ended);

} // namespace zelk7m
