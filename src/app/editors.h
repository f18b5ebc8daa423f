#pragma once

#include "editors/commits_pending_input.h"

#include <QString>

class QWidget;

namespace zelk7m {

struct AppState;

class ChannelEditing;
class Prompter;

// The content of an editor child window by its window name; editors not
// built yet say so.
QWidget* CreateEditor(const QString& name, AppState& state, ChannelEditing& channels,
                      Prompter& prompter);

// The radio information read from the radio, read-only.
void ShowRadioInformation(AppState& state, QWidget* parent);

} // namespace zelk7m
