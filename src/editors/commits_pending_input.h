// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zelk7m {

// An editor window that may hold input not yet stored (a cell being typed):
// a write to the radio stores it first.
class CommitsPendingInput {
  public:
    virtual ~CommitsPendingInput() = default;
    virtual void commitPendingInput() = 0;
};

} // namespace zelk7m
