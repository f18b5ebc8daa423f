// SPDX-License-Identifier: GPL-3.0-or-later
#include "history_commands.h"

#include "window_services.h"

#include "editors/data_history.h"
#include "editors/shows_working_data.h"
#include "lang/texts.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace zelk7m {

namespace {
// The entry's text and its plain form (tool tip, status bar); a step's own
// "&" stays a character in the menu.
void name(QAction* action, T withName, T without, const QString& step) {
    // With no step to name, the menu shows the plain Undo or Redo text. Otherwise the text names
    // the step.
    if (step.isEmpty()) {
        action->setText(txt(without));
        action->setToolTip(withoutKeyMark(txt(without)));
    } else {
        QString escaped = step;
        // The "&" is doubled only in the menu text, so a step named "A&B" shows its ampersand
        // instead of making B the access key. The tool tip gets the step as it is.
        escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
        action->setText(txt(withName).arg(escaped));
        action->setToolTip(withoutKeyMark(txt(withName)).arg(step));
    }
    action->setStatusTip(action->toolTip());
}
} // namespace

HistoryCommands::HistoryCommands(WindowServices& window, DataHistory& history, QMenu* editMenu)
    : QObject(window.mainWidget()), window_(window), history_(history) {
    setObjectName(QStringLiteral("HistoryCommands"));
    undo_ = new QAction(window_.mainWidget());
    undo_->setObjectName(QStringLiteral("mnuUndo"));
    undo_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z"), QKeySequence::PortableText));
    redo_ = new QAction(window_.mainWidget());
    redo_->setObjectName(QStringLiteral("mnuRedo"));
    redo_->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z"), QKeySequence::PortableText),
                         QKeySequence(QStringLiteral("Ctrl+Y"), QKeySequence::PortableText)});
    if (editMenu) {
        // The entries go before the menu's first action. For an empty menu, first is null and
        // insertAction appends them.
        QAction* first = editMenu->actions().value(0);
        editMenu->insertAction(first, undo_);
        editMenu->insertAction(first, redo_);
        editMenu->insertSeparator(first);
    }
    connect(undo_, &QAction::triggered, this, &HistoryCommands::undo);
    connect(redo_, &QAction::triggered, this, &HistoryCommands::redo);
    // Every change to the history renames the entries and re-enables or disables them.
    connect(&history_, &DataHistory::changed, this, &HistoryCommands::retranslate);
    connect(&history_, &DataHistory::restored, this, &HistoryCommands::showDataAgain);
    retranslate();
}

void HistoryCommands::undo() {
    // What is still typed is stored before the step is undone, so it is not lost under the
    // restored data.
    window_.commitPendingInput();
    history_.undo();
}

void HistoryCommands::redo() {
    window_.commitPendingInput();
    history_.redo();
}

void HistoryCommands::retranslate() {
    name(undo_, T::UndoStep, T::MenuUndo, history_.undoName());
    name(redo_, T::RedoStep, T::MenuRedo, history_.redoName());
    undo_->setEnabled(history_.canUndo());
    redo_->setEnabled(history_.canRedo());
}

void HistoryCommands::showDataAgain() {
    // Only windows whose content implements ShowsWorkingData reload. Other child windows are left
    // as they are.
    for (QMdiSubWindow* sub : window_.mdiArea()->subWindowList())
        if (auto* editor = dynamic_cast<ShowsWorkingData*>(sub->widget())) editor->reloadData();
}

} // namespace zelk7m
