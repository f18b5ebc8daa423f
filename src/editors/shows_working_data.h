// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zelk7m {

// An editor window that shows the working data. After an undo or redo it
// shows the data again as it now is (lists of channels, autodial memories
// and work channels rebuilt) and stores nothing while doing so.
class ShowsWorkingData {
  public:
    virtual ~ShowsWorkingData() = default;
    virtual void reloadData() = 0;
};

} // namespace zelk7m
