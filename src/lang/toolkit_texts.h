// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace zelk7m {

// Qt's own texts (Yes/No, file dialogs, the child windows' menu) in the
// program's language: Qt's Chinese translation is loaded from Qt's
// translations folder while the language is Chinese, and removed for
// English. False when Chinese is wanted and the translation is not installed.
bool useToolkitLanguage(int langIndex);

// Makes a window at least as wide as its title needs, with room for the
// title bar's icon and buttons, so the caption shows whole.
void fitWindowToTitle(QWidget* window);
// The width that takes.
int titleWidth(const QWidget* window);

} // namespace zelk7m
