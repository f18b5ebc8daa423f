// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/commits_pending_input.h"
#include "editors/functions/radio_info_window.h"

#include <QString>

class QWidget;

namespace zelk7m {

struct AppState;

class ChannelEditing;
class Prompter;

// The content of an editor child window by its window name; editors not
// built yet say so. The editors record their changes in the channel hub's
// undo history.
QWidget* createEditor(const QString& name, AppState& state, ChannelEditing& channels,
                      Prompter& prompter);

} // namespace zelk7m
