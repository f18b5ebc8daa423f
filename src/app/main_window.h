#pragma once

#include "files/app_state.h"
#include "prompter.h"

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
class FrmProgress;

// The main window: menus, toolbar, the tree of editors, the child windows
// and every command.
class MainWindow : public QMainWindow, private LinkPrompts {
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
    QMdiSubWindow* editor(const QString& name) const;
    // Every open editor stores what is still typed in its controls.
    void commitPendingInput();
    // Room for the channel grid window beside the tree.
    QSize sizeHint() const override;

    // Commands.
    void newWithQuestion();
    void openFile();
    bool openPath(const QString& path);
    void save();
    void saveAs();
    void readFromRadio();
    void writeToRadio();
    void groupWrite();
    void readRadioInformation();
    void setPassword();
    void setCom();
    void setLanguage();
    void about();
    // Runs a prepared transfer under the modal progress window.
    bool runTransfer(T caption, CloneOp op);
    // Before the working data is replaced: offers to save changed data.
    bool mayDiscardData();

    QMdiArea* mdiArea() const { return mdi_; }
    QTreeWidget* tree() const { return tree_; }
    CloneEngine& engine() { return engine_; }
    ChannelEditing& channels() { return *channels_; }
    DataHistory& history() { return *history_; }
    SerialLink& link() { return link_; }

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
    void updateCaption();
    void updateStatus();
    bool saveTo(const QString& path);
    bool saveUnderChosenName();
    void showFileResult(const FileResult& result);
    QString dataFileFilter() const;
    void stopTransfer();
    void writeSecondStage();
    void fitPaneToTree();
    void restoreGeometryFromSettings();
    void saveGeometryToSettings();
    QMdiSubWindow* makeEditor(const QString& name);

    // LinkPrompts: the clone transfer's questions and messages.
    bool askRetry() override;
    std::optional<QString> askPassword(const QString& current) override;
    void notify(const LinkNotice& notice) override;
    void progress(int percent) override;
    void searching(bool on) override;
    void searchTrying(const PortSettings& settings) override;
    void portSettingsFound(const PortSettings& settings) override;
    void transferEnded(CloneOp op, bool success) override;

    AppState& state_;
    Prompter& prompter_;
    SerialLink link_;
    CloneEngine engine_;
    ChannelEditing* channels_;
    DataHistory* history_;
    QPointer<FrmProgress> progress_;
    bool transferEndedFlag_ = false;
    bool transferSucceeded_ = false;
    bool transferStopped_ = false; // the user stopped it from the progress window
    CloneOp runningOp_ = CloneOp::None;
    QTimer* waitSaveDataTimer_;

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
