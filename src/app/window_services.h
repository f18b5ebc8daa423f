// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace zelk7m {

class ChannelEditing;
class DataHistory;

// What the commands need of the main window: its editors and window area,
// the working data's undo history and channel edits, and its caption and
// status bar. The main window implements it; a command never reaches the
// window itself.
class WindowServices {
  public:
    virtual ~WindowServices() = default;

    // The main window: parent of questions, dialogs and the commands' menu
    // entries.
    virtual QWidget* mainWidget() = 0;
    // The area that holds the editors and the other child windows.
    virtual QMdiArea* mdiArea() const = 0;

    // Opens the named editor, or brings it to the front.
    virtual void showEditor(const QString& name) = 0;
    // The open editor of that name, or none.
    virtual QMdiSubWindow* editor(const QString& name) const = 0;
    // Closes every child window; the editors store what is still typed.
    virtual void closeCurAllWindows() = 0;
    // Every child window inside the window area, cascaded.
    virtual void cascadeChildWindows() = 0;
    // Every open editor stores what is still typed in its controls.
    virtual void commitPendingInput() = 0;

    // A new data set; `freshVfo` replaces a template's VFO with the default one.
    virtual void loadNewDoc(bool freshVfo) = 0;
    // The working data was replaced by a file's or the radio's: no steps to
    // undo, and the channel grid shows it.
    virtual void showNewData() = 0;

    virtual void updateCaption() = 0;
    virtual void updateStatus() = 0;
    // A passing message in the status bar.
    virtual void showStatusMessage(const QString& text) = 0;

    virtual DataHistory& history() = 0;
    virtual ChannelEditing& channels() = 0;

  protected:
    WindowServices() = default;
    WindowServices(const WindowServices&) = default;
    WindowServices& operator=(const WindowServices&) = default;
};

// The main window's menus that the commands add their entries to, with the
// entries they place theirs beside.
struct MainMenus {
    QMenu* file = nullptr;
    // File > Print...: the interchange commands carry it out.
    QAction* filePrint = nullptr;
    QMenu* edit = nullptr;
    // Edit > Channel Information, the first editor entry.
    QAction* firstEditor = nullptr;
    QMenu* program = nullptr;
    QAction* writeToRadio = nullptr;
};

} // namespace zelk7m
