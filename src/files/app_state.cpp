// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_state.h"

#include "program_folder.h"

namespace zelk7m {

// Each path is resolved through programPath inside the program folder; templateFolders passes on
// currentTemplateFolders unchanged.
QString AppState::setupIniPath() const {
    return programPath(QStringLiteral("language/mysetup.ini"));
}
QString AppState::settingIniPath() const {
    return programPath(QStringLiteral("Setting.ini"));
}
QString AppState::initFolder() const {
    return programPath(QStringLiteral("Init"));
}
QStringList AppState::templateFolders() const {
    return currentTemplateFolders();
}

} // namespace zelk7m
