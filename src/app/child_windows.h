// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lang/texts.h"

#include <QSize>
#include <QStringList>

class QAction;
class QMdiSubWindow;
class QTreeWidget;
class QWidget;

namespace zelk7m {

class WindowServices;

// Shows `content` as a new child window of the main window, named `name`
// (its frame `name` + "Window"), closed for good when the user closes it;
// at least `minimum` large, and moved back into the window area where its
// place would put part of it outside.
QMdiSubWindow* showChildWindow(WindowServices& window, QWidget* content, const QString& name,
                               QSize minimum = {});

// A read-only list of rows under column captions, as the result windows
// (checks, comparison, backups, verify report) show them.
QTreeWidget* newResultList(QWidget* parent, const char* name, const QStringList& headers);
// Every column but the last as wide as its contents; the last takes the rest.
void fitResultColumns(QTreeWidget* list);

// A menu entry's text in the current language, with its tip and icon text.
void setActionText(QAction* action, T text);

} // namespace zelk7m
