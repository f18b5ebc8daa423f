// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer's side of a benchmark: no questions, notices on stderr, and
// whether the transfer has ended and how.
#pragma once

#include "link/clone_engine.h"

#include <cstdio>

namespace zelk7m::bench {

class QuietPrompts : public LinkPrompts {
  public:
    bool Ended = false;
    bool Succeeded = false;
    bool askRetry() override { return false; }
    std::optional<QString> askPassword(const QString&) override { return std::nullopt; }
    void notify(const LinkNotice& n) override {
        std::fprintf(stderr, "%s\n", qPrintable(englishText(n)));
    }
    void progress(int) override {}
    void searching(bool) override {}
    void portSettingsFound(const PortSettings&) override {}
    void transferEnded(CloneOp, bool success) override { Ended = true, Succeeded = success; }
};

} // namespace zelk7m::bench
