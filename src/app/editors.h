#pragma once

#include <QString>

class QWidget;

namespace zelk7m {

struct AppState;

// An editor window that may hold input not yet stored (a cell being typed):
// a write to the radio stores it first.
class CommitsPendingInput {
  public:
    virtual ~CommitsPendingInput() = default;
    virtual void commitPendingInput() = 0;
};

// The content of an editor child window by its window name. The channel
// window lists the channels; editors not built yet say so.
QWidget* CreateEditor(const QString& name, AppState& state);

// The radio information read from the radio, read-only.
void ShowRadioInformation(AppState& state, QWidget* parent);

} // namespace zelk7m
