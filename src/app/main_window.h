// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "file_commands.h"
#include "prompter.h"
#include "transfer_commands.h"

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
class DataHistory;

// The main window: menus, toolbar, the tree of editors and the child
// windows; it routes each command to the object that carries it out.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(AppState& state, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Re-applies every text of the current language.
    void Change_Language();
    // Closes every child window.
    void CloseCurAllWindows();
    // A new data set; `freshVfo` replaces a template's VFO with the default one.
    void LoadNewDoc(bool freshVfo);
    void ShowEditor(const QString& name);
    // Window > Cascade: every child window inside the window area.
    void cascadeChildWindows();
    QMdiSubWindow* editor(const QString& name) const;
    // Every open editor stores what is still typed in its controls.
    void commitPendingInput();
    // Room for the channel grid window beside the tree.
    QSize sizeHint() const override;

    // The working data was replaced by a file's or the radio's: no steps to
    // undo, and the channel grid shows it.
    void showNewData();
    void updateCaption();
    void updateStatus();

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

    QMdiArea* mdiArea() const { return mdi_; }
    QTreeWidget* tree() const { return tree_; }
    CloneEngine& engine() { return transfers_->engine(); }
    ChannelEditing& channels() { return *channels_; }
    DataHistory& history() { return *history_; }
    SerialLink& link() { return transfers_->link(); }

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

    AppState& state_;
    Prompter& prompter_;
    ChannelEditing* channels_;
    DataHistory* history_;
    FileCommands* files_;
    TransferCommands* transfers_;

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
