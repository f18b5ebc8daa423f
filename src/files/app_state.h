// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/radio_info.h"
#include "settings_files.h"
#include "workspace.h"

#include <QString>

namespace zelk7m {

// The working data and settings of one program run, handed to the windows.
struct AppState {
    Workspace workspace;
    SetupIni setup;                     // port, handshaking, stop bits
    FeatureFlagArray featureFlags{};    // Setting.ini, completed from the radio
    std::array<qint16, 5> habitFlags{}; // Habit.ini
    QByteArray batchFunctions;          // BatchFun.ini
    QString enteredPassword;            // the programming password the user gave
    int prevLangIndex = 1;              // the language the main window last applied

    QString setupIniPath() const;
    QString settingIniPath() const;
    QString initFolder() const;
    QStringList templateFolders() const; // the user's own Init first, then the installed
    bool channelDisplayOffset() const { return habitFlags[4] != 0; }
};

} // namespace zelk7m
