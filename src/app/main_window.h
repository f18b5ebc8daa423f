// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "file_commands.h"
#include "prompter.h"
#include "transfer_commands.h"
#include "window_services.h"

#include "files/app_state.h"

#include "lang/texts.h"
#include "link/clone_engine.h"
#include "link/serial_link.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelk7m {

class ChannelEditing;
class ChannelRowCommands;
class DataHistory;
class InterchangeCommands;

// The main window: menus, toolbar, the tree of editors and the child
// windows; it routes each command to the object that carries it out and
// gives those objects what they need of it (WindowServices).
class MainWindow : public QMainWindow, public WindowServices {
    Q_OBJECT
  public:
    MainWindow(AppState& state, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Re-applies every text of the current language.
    void changeLanguage();
    // Room for the channel grid window beside the tree.
    QSize sizeHint() const override;

    // WindowServices
    QWidget* mainWidget() override { return this; }
    QMdiArea* mdiArea() const override { return mdi_; }
    void showEditor(const QString& name) override;
    QMdiSubWindow* editor(const QString& name) const override;
    // Closes every child window.
    void closeCurAllWindows() override;
    // Window > Cascade: every child window inside the window area.
    void cascadeChildWindows() override;
    void commitPendingInput() override;
    void loadNewDoc(bool freshVfo) override;
    void showNewData() override;
    void updateCaption() override;
    void updateStatus() override;
    void showStatusMessage(const QString& text) override;
    ChannelEditing& channels() override { return *channels_; }
    DataHistory& history() override { return *history_; }

    // Commands: the file and radio commands live in their own objects.
    void newWithQuestion() { files_->newWithQuestion(); }
    void openFile() { files_->openFile(); }
    bool openPath(const QString& path) { return files_->openPath(path); }
    void save() { files_->save(); }
    void saveAs() { files_->saveAs(); }
    // Before the working data is replaced: offers to save changed data.
    bool mayDiscardData() { return files_->mayDiscardData(); }
    void readFromRadio() { transfers_->readFromRadio(); }
    void writeToRadio() { transfers_->writeToRadio(); }
    void readRadioInformation() { transfers_->readRadioInformation(); }
    // Runs a prepared transfer under the modal progress window.
    bool runTransfer(T caption, CloneOp op) { return transfers_->runTransfer(caption, op); }
    void groupWrite();
    void setPassword();
    void setCom();
    void checkCable();
    void setLanguage();
    void about();

    QTreeWidget* tree() const { return tree_; }
    CloneEngine& engine() { return transfers_->engine(); }
    SerialLink& link() { return transfers_->link(); }

  signals:
    // Every text is to follow the current language (after changeLanguage
    // has set the window's own).
    void languageChanged();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QAction* action(const char* name, T text, void (MainWindow::*slot)());
    void buildMenus();
    void buildToolbar();
    void buildTree();
    void hideUnusedEntries();
    void fitPaneToTree();
    void restoreGeometryFromSettings();
    void saveGeometryToSettings();
    QMdiSubWindow* makeEditor(const QString& name);
    // The commands that fill the menus with entries of their own.
    void installCommands();

    AppState& state_;
    Prompter& prompter_;
    ChannelEditing* channels_;
    DataHistory* history_;
    FileCommands* files_;
    TransferCommands* transfers_ = nullptr;
    InterchangeCommands* interchange_ = nullptr;
    ChannelRowCommands* rowCommands_ = nullptr;
    MainMenus menus_;

    QMdiArea* mdi_;
    QSplitter* splitter_;
    QWidget* pane_;
    int paneWidth_ = 0;
    QTreeWidget* tree_;
    QToolBar* toolbar_;
    QLabel* statusPort_;
    QLabel* statusModel_;
    QHash<QString, QAction*> actions_;
    QHash<QString, T> actionTexts_;
    QHash<QString, QPointer<QMdiSubWindow>> editors_;
};

} // namespace zelk7m
