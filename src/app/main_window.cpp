// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include "channel_row_commands.h"
#include "check_cable_window.h"
#include "dialogs.h"
#include "editors.h"
#include "file_commands.h"
#include "group_write_window.h"
#include "history_commands.h"
#include "interchange_commands.h"
#include "program_icon.h"
#include "safety_commands.h"
#include "transfer_commands.h"
#include "window_placement.h"

#include "editors/channels/channel_editing.h"
#include "editors/channels/channel_grid.h"
#include "editors/channels/model_info_window.h"
#include "editors/data_history.h"

#include "files/program_folder.h"
#include "lang/language_dialog.h"
#include "lang/texts.h"
#include "lang/toolkit_texts.h"
#include "model/text_codecs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zelk7m {

namespace {
// Builds the main window: a menu bar, a toolbar, a tree pane beside an MDI area of editor windows,
// and a status bar. action() and the menu lambda in buildMenus record every action by object name
// in actions_, with its text key in actionTexts_. changeLanguage walks those two maps to set the
// texts of these actions and the tree captions, then emits languageChanged for the command
// objects' own texts. showEditor keeps at most one sub-window per editor name in editors_ and
// cascades them. loadNewDoc, showNewData and changeEvent reopen the channel grid around a change
// of data or language. Geometry is kept in settings in twips, converted with kTwipsPerPixel.
constexpr int kTwipsPerPixel = 15;

// The editor windows: window name, menu entry (none: opened otherwise) and text.
struct EditorEntry {
    const char* window;
    const char* menu;
    T text;
};
// The order here is the Edit menu's order, so the first entry with a menu becomes
// menus_.firstEditor. makeEditor looks up a window's caption here; a name not listed gets an empty
// caption and the text T::Count.
constexpr EditorEntry kEditorTable[] = {
    {"frmCommChInfo", "mnuChannelInfo", T::MenuChannelInfo},
    {"FrmOptFeatures", "mnuOptFeature", T::MenuOptFeature},
    {"FrmKeyAssignm", "mnuKeyAssignm", T::MenuKeyAssignm},
    {"FrmScanInfo", "mnuScanInfo", T::MenuScanInfo},
    {"FrmRadio", "mnuRadioSet", T::MenuRadioSet},
    {"FrmDTMF", "mnuDTMF", T::MenuDTMF},
    {"FrmEmbMsg", "mnuEmbeddedMsg", T::MenuEmbeddedMsg},
    {"FrmTestData", "mnuTestData", T::MenuTestData},
    {"FrmModelInfo", "mnuModelInfo", T::MenuModelInfo},
    {"FrmCHInfoEdit", nullptr, T::ChannelEdit},
    {"FrmBatch", "MnuBatch", T::MenuBatch},
};

// Traces: "&File" becomes "File". "文件(&F)" becomes "文件(F)"; it ends in ')' with '(' three from the
// end and has more than 3 characters, so left(2) gives "文件". The size test keeps a text that is
// only "(F)" whole.
QString withoutAmpersand(const QString& text) {
    QString t = removeText(text, QStringLiteral("&"));
    // "文件(F)" reads better without the emptied mnemonic brackets.
    return t.endsWith(QLatin1Char(')')) && t.size() > 3 && t[t.size() - 3] == QLatin1Char('(')
               ? t.left(t.size() - 3)
               : t;
}

// "COM3" reads "COM3" / "通信口3" as the radio's program shows a port
// number; a device path ("/dev/ttyUSB0") is shown as it is.
QString portStatusText(const QString& port) {
    // Compiled once. The match ignores case, so "com3" matches too. "COM12" shows as StatusCom
    // followed by "12", while "/dev/ttyUSB0" or an empty port is shown unchanged.
    static const QRegularExpression kWindowsName(QStringLiteral("^COM(\\d+)$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kWindowsName.match(port);
    return m.hasMatch() ? txt(T::StatusCom) + m.captured(1) : port;
}

// The desktop theme's icon, or the style's standard pixmap when the theme has none by that name.
QIcon themed(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(name),
                            QApplication::style()->standardIcon(fallback));
}
} // namespace

// The order matters. buildMenus fills actions_ and menus_ before the hidePane connection and
// installCommands use them. buildTree comes before loadNewDoc, whose changeLanguage captions the
// tree. fitPaneToTree measures the captions that changeLanguage set. The geometry is restored last
// because sizeHint measures the open channel grid.
MainWindow::MainWindow(AppState& state, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("frmMain"));
    setAcceptDrops(true);
    // Recorded now, so changeEvent reacts only to a language chosen later.
    state_.prevLangIndex = langIndex();
    // Messages from channel editing appear as exclamation boxes over this window.
    channels_ = new ChannelEditing(
        state_,
        [this](const QString& text) { prompter_.tell(this, text, Prompter::Icon::Exclamation); },
        this);
    history_ = new DataHistory(state_.workspace, this);
    channels_->setHistory(history_);
    // The caption is rebuilt on every history change, so the "*" follows edits and undos.
    connect(history_, &DataHistory::changed, this, &MainWindow::updateCaption);
    files_ = new FileCommands(*this, state_, prompter_, *history_);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    mdi_->setAccessibleName(QStringLiteral("Editors"));
    // A child window moved or left beyond the area (or a main window made
    // smaller) can be scrolled to.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pane_ = new QWidget(this);
    pane_->setObjectName(QStringLiteral("editorPane"));
    auto* paneToolbar = new QToolBar(pane_);
    paneToolbar->setObjectName(QStringLiteral("editorPaneToolbar"));
    QAction* hidePane =
        paneToolbar->addAction(themed("window-close", QStyle::SP_TitleBarCloseButton), {});
    // The object name identifies the pane's close button; its text is left empty and only the icon
    // shows.
    hidePane->setObjectName(QStringLiteral("删除"));
    tree_ = new QTreeWidget(pane_);
    tree_->setObjectName(QStringLiteral("editorTree"));
    tree_->setAccessibleName(QStringLiteral("Editors tree"));
    tree_->setHeaderHidden(true);
    auto* paneLayout = new QVBoxLayout(pane_);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(paneToolbar);
    paneLayout->addWidget(tree_);
    splitter_ = new QSplitter(this);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    splitter_->addWidget(pane_);
    splitter_->addWidget(mdi_);
    // The pane cannot be dragged to nothing; it is hidden only through the View entry.
    splitter_->setChildrenCollapsible(false);
    // 300 twips / 15 = 20 pixels.
    pane_->setMinimumWidth(300 / kTwipsPerPixel);
    // Extra width goes to the editor area, not to the tree.
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);

    statusPort_ = new QLabel(this);
    statusPort_->setObjectName(QStringLiteral("portStatus"));
    statusModel_ = new QLabel(this);
    statusModel_->setObjectName(QStringLiteral("modelStatus"));
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    // Permanent, so a menu's status tip never hides them.
    statusBar()->addPermanentWidget(statusPort_);
    statusBar()->addPermanentWidget(statusModel_);

    buildMenus();
    buildToolbar();
    buildTree();
    connect(hidePane, &QAction::triggered, this,
            [this] { actions_.value(QStringLiteral("mnuTreeView"))->setChecked(false); });
    hideUnusedEntries();
    installCommands();
    setWindowIcon(programIcon());
    QApplication::setWindowIcon(programIcon()); // dialogs and message boxes too
    // false keeps the VFO as the new data brings it.
    loadNewDoc(false);
    fitPaneToTree();
    restoreGeometryFromSettings();
}

// Each command object gets the menus it fills and the peers it calls, and
// follows the language with its own texts.
void MainWindow::installCommands() {
    // Built in dependency order: transfers_ takes interchange_, and the safety commands take both.
    // menus_ must already be filled by buildMenus.
    interchange_ = new InterchangeCommands(*this, state_, prompter_, menus_);
    transfers_ = new TransferCommands(*this, state_, prompter_, *history_, *files_, *interchange_);
    auto* safety = new SafetyCommands(*this, state_, prompter_, *files_, *transfers_, *interchange_,
                                      menus_.program);
    auto* historyCommands = new HistoryCommands(*this, *history_, menus_.edit);
    rowCommands_ =
        new ChannelRowCommands(*this, state_, prompter_, menus_.edit, menus_.firstEditor);
    // These command objects set their own texts when changeLanguage emits languageChanged.
    connect(this, &MainWindow::languageChanged, interchange_, &InterchangeCommands::retranslate);
    connect(this, &MainWindow::languageChanged, safety, &SafetyCommands::retranslate);
    connect(this, &MainWindow::languageChanged, historyCommands, &HistoryCommands::retranslate);
    connect(this, &MainWindow::languageChanged, rowCommands_, &ChannelRowCommands::retranslate);
}

// The editors close first, storing what is still typed while every window is
// whole.
MainWindow::~MainWindow() {
    closeCurAllWindows();
}

// Each action is keyed by its object name. It has no text until changeLanguage runs. With a null
// slot the action is left unconnected here. A second action with the same name replaces the first
// in both maps, and the first then gets no text.
QAction* MainWindow::action(const char* name, T text, void (MainWindow::*slot)()) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromUtf8(name));
    actions_.insert(a->objectName(), a);
    actionTexts_.insert(a->objectName(), text);
    if (slot) connect(a, &QAction::triggered, this, slot);
    return a;
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    // Each menu's own action is recorded like any other, so its title is translated too.
    auto menu = [&](const char* name, T text) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(QString::fromLatin1(name));
        QAction* a = m->menuAction();
        a->setObjectName(QString::fromLatin1(name));
        actions_.insert(a->objectName(), a);
        actionTexts_.insert(a->objectName(), text);
        return m;
    };
    QMenu* file = menu("mnuFile", T::MenuFile);
    menus_.file = file;
    file->addAction(action("mnuFileNew", T::MenuNew, &MainWindow::newWithQuestion));
    file->addAction(action("mnuFileOpen", T::MenuOpen, &MainWindow::openFile));
    file->addAction(action("mnuFileSave", T::MenuSave, &MainWindow::save));
    file->addAction(action("mnuFileSaveAs", T::MenuSaveAs, &MainWindow::saveAs));
    // Print gets no slot here; it is kept in menus_ so others can reach it.
    menus_.filePrint = action("mnuFilePrint", T::MenuPrint, nullptr);
    file->addAction(menus_.filePrint);
    file->addSeparator();
    file->addAction(action("mnuFileExit", T::MenuExit, nullptr));
    // Exit closes the window, so it goes through closeEvent's question about unsaved data.
    connect(actions_.value(QStringLiteral("mnuFileExit")), &QAction::triggered, this,
            &QWidget::close);
    // The usual keys, the same on every desktop.
    const std::pair<const char*, const char*> shortcuts[] = {{"mnuFileNew", "Ctrl+N"},
                                                             {"mnuFileOpen", "Ctrl+O"},
                                                             {"mnuFileSave", "Ctrl+S"},
                                                             {"mnuFileSaveAs", "Ctrl+Shift+S"},
                                                             {"mnuFileExit", "Ctrl+Q"}};
    // PortableText parses "Ctrl+N" the same way in every language.
    for (const auto& [name, keys] : shortcuts)
        actions_.value(QString::fromLatin1(name))
            ->setShortcut(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText));

    QMenu* model = menu("mnuModel", T::MenuModel);
    model->addAction(action("mnuModelInfo", T::MenuModelInfo, nullptr));

    QMenu* edit = menu("mnuEdit", T::MenuEdit);
    menus_.edit = edit;
    for (const EditorEntry& e : kEditorTable) {
        // FrmCHInfoEdit has no menu entry, and FrmModelInfo belongs in the Model menu, where it is
        // connected below.
        if (!e.menu || QLatin1String(e.window) == QLatin1String("FrmModelInfo")) continue;
        QAction* a = action(e.menu, e.text, nullptr);
        const QString window = QString::fromLatin1(e.window);
        connect(a, &QAction::triggered, this, [this, window] { showEditor(window); });
        edit->addAction(a);
        // The first Edit entry added, the channel info entry.
        if (!menus_.firstEditor) menus_.firstEditor = a;
        // Emergency and FleetSync follow the Embedded Message entry directly.
        if (QLatin1String(e.window) == QLatin1String("FrmEmbMsg")) {
            edit->addAction(action("mnuEMG", T::MenuEMG, &MainWindow::readRadioInformation));
            edit->addAction(action("mnuFleetSync", T::MenuFleetSync, nullptr));
        }
    }
    const QString modelInfo = QStringLiteral("FrmModelInfo");
    connect(actions_.value(QStringLiteral("mnuModelInfo")), &QAction::triggered, this,
            [this, modelInfo] { showEditor(modelInfo); });

    QMenu* program = menu("mnuProgram", T::MenuProgram);
    menus_.program = program;
    program->addAction(
        action("mnuReadFromRadio", T::MenuReadFromRadio, &MainWindow::readFromRadio));
    menus_.writeToRadio = action("mnuWriteToRadio", T::MenuWriteToRadio, &MainWindow::writeToRadio);
    program->addAction(menus_.writeToRadio);
    program->addAction(action("mnuGroupWrite", T::MenuGroupWrite, nullptr));
    program->addAction(
        action("mnuGroupWriteFleet", T::MenuGroupWriteFleet, &MainWindow::groupWrite));
    program->addAction(action("MnuProPassWord", T::MenuPassWord, &MainWindow::setPassword));

    // Test Mode has no entries; hideUnusedEntries hides it.
    menu("mnuTestMode", T::MenuTestMode);
    QMenu* tools = menu("mnuTools", T::MenuTools);
    tools->addAction(action("mnuRadioInfo", T::MenuRadioInfo, nullptr));

    QMenu* set = menu("mnuSet", T::MenuSet);
    set->addAction(action("mnuComm", T::MenuComm, &MainWindow::setCom));
    set->addAction(action("mnuCheckCable", T::MenuCheckCable, &MainWindow::checkCable));
    set->addAction(action("mnuLanguage", T::MenuLanguage, &MainWindow::setLanguage));

    QMenu* view = menu("mnuView", T::MenuView);
    QAction* treeView = action("mnuTreeView", T::MenuTreeView, nullptr);
    QAction* toolbarView = action("mnuViewToolbar", T::MenuViewToolbar, nullptr);
    QAction* statusView = action("mnuViewStatusBar", T::MenuViewStatusBar, nullptr);
    // All three start checked because the tree, toolbar and status bar start visible.
    for (QAction* a : {treeView, toolbarView, statusView}) {
        a->setCheckable(true);
        a->setChecked(true);
        view->addAction(a);
    }
    connect(treeView, &QAction::toggled, pane_, &QWidget::setVisible);
    connect(statusView, &QAction::toggled, statusBar(), &QWidget::setVisible);

    QMenu* window = menu("mnuWindow", T::MenuWindow);
    window->addAction(action("mnuWindowCascade", T::MenuWindowCascade, nullptr));
    window->addAction(action("mnuWindowTileVertical", T::MenuTileVertical, nullptr));
    window->addAction(action("mnuWindowTileHorizontal", T::MenuTileHorizontal, nullptr));
    window->addAction(action("mnuWindowArrangeIcons", T::MenuArrangeIcons, nullptr));
    window->addAction(action("mnuCloseAll", T::MenuCloseAll, &MainWindow::closeCurAllWindows));
    connect(actions_.value(QStringLiteral("mnuWindowCascade")), &QAction::triggered, this,
            &MainWindow::cascadeChildWindows);

    QMenu* help = menu("mnuHelp", T::MenuHelp);
    help->addAction(action("mnuHelpTopics", T::MenuHelpTopics, nullptr));
    help->addAction(action("mnuHelpAbout", T::MenuHelpAbout, &MainWindow::about));
}

void MainWindow::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setMovable(false);
    struct Key {
        const char* key;
        const char* icon;
        QStyle::StandardPixmap fallback;
        T tip;
        void (MainWindow::*slot)();
    };
    // The key is the action's object name. New has no slot here because it is connected below with
    // its own behaviour.
    const Key keys[] = {
        {"新建", "document-new", QStyle::SP_FileIcon, T::MenuNew, nullptr},
        {"打开", "document-open", QStyle::SP_DialogOpenButton, T::MenuOpen, &MainWindow::openFile},
        {"保存", "document-save", QStyle::SP_DialogSaveButton, T::MenuSave, &MainWindow::save},
        {"ReadRadio", "go-down", QStyle::SP_ArrowDown, T::MenuReadFromRadio,
         &MainWindow::readFromRadio},
        {"CommSet", "preferences-system", QStyle::SP_ComputerIcon, T::MenuComm,
         &MainWindow::setCom},
        {"WriteRadio", "go-up", QStyle::SP_ArrowUp, T::MenuWriteToRadio, &MainWindow::writeToRadio},
        {"About", "help-about", QStyle::SP_MessageBoxInformation, T::MenuHelpAbout,
         &MainWindow::about},
    };
    for (const Key& k : keys) {
        QAction* a = action(k.key, k.tip, k.slot);
        a->setIcon(themed(k.icon, k.fallback));
        toolbar_->addAction(a);
        // A separator follows Open, Save and Write To Radio.
        if (QLatin1String(k.key) == QLatin1String("打开") ||
            QLatin1String(k.key) == QLatin1String("保存") ||
            QLatin1String(k.key) == QLatin1String("WriteRadio"))
            toolbar_->addSeparator();
    }
    // The toolbar's New replaces the data without asking whether to clear it
    // (changed data is still offered for saving).
    connect(actions_.value(QStringLiteral("新建")), &QAction::triggered, this, [this] {
        // true resets the VFO in the new data.
        if (mayDiscardData()) loadNewDoc(true);
    });
    connect(actions_.value(QStringLiteral("mnuViewToolbar")), &QAction::toggled, toolbar_,
            &QWidget::setVisible);
}

void MainWindow::buildTree() {
    // The nodes in their order, each doing what its menu entry does.
    struct Node {
        const char* key;
        const char* menu;
        QStyle::StandardPixmap icon;
    };
    // Each node stores its key under UserRole and its menu name under UserRole + 1. A click
    // triggers the action of that name.
    constexpr Node kNodes[] = {
        {"N1", "mnuChannelInfo", QStyle::SP_FileDialogDetailedView},
        {"N2", "mnuOptFeature", QStyle::SP_FileDialogDetailedView},
        {"N3", "mnuKeyAssignm", QStyle::SP_FileDialogDetailedView},
        {"N7", "mnuRadioSet", QStyle::SP_FileDialogDetailedView},
        {"N5", "mnuDTMF", QStyle::SP_FileDialogDetailedView},
        {"N8", "mnuEmbeddedMsg", QStyle::SP_FileDialogDetailedView},
        {"N10", "mnuTestData", QStyle::SP_FileDialogDetailedView},
        {"N9", "mnuEMG", QStyle::SP_MessageBoxInformation},
    };
    // Cleared first, so a rebuild does not add a second root.
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_);
    root->setData(0, Qt::UserRole, QStringLiteral("N0"));
    root->setIcon(0, themed("computer", QStyle::SP_ComputerIcon));
    for (const Node& node : kNodes) {
        // The Test Data node exists only when test mode is on, like its menu entry.
        if (QLatin1String(node.key) == QLatin1String("N10") && !state_.workspace.testModeOn)
            continue;
        auto* item = new QTreeWidgetItem(root);
        item->setData(0, Qt::UserRole, QString::fromLatin1(node.key));
        item->setData(0, Qt::UserRole + 1, QString::fromLatin1(node.menu));
        item->setIcon(0, QApplication::style()->standardIcon(node.icon));
    }
    root->setExpanded(true);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString menu = item->data(0, Qt::UserRole + 1).toString();
        // The root stores no menu name, so clicking it finds no action and does nothing.
        if (QAction* a = actions_.value(menu)) a->trigger();
    });
}

void MainWindow::hideUnusedEntries() {
    for (const char* name :
         {"mnuFleetSync", "mnuGroupWrite", "mnuTestMode", "mnuTools", "mnuHelpTopics",
          "mnuWindowTileHorizontal", "mnuWindowTileVertical", "mnuWindowArrangeIcons"})
        actions_.value(QString::fromLatin1(name))->setVisible(false);
    // The Test Data entry shows only in test mode; the other entries above are always hidden.
    actions_.value(QStringLiteral("mnuTestData"))->setVisible(state_.workspace.testModeOn);
}

// Switches the toolkit's own texts to the chosen language first.
void MainWindow::changeLanguage() {
    useToolkitLanguage(langIndex());
    for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it) {
        const QString text = txt(actionTexts_.value(it.key()));
        it.value()->setText(text);
        // Tool and status tips drop the mnemonic, e.g. "&Save" becomes "Save".
        it.value()->setToolTip(withoutAmpersand(text));
        it.value()->setStatusTip(withoutAmpersand(text));
    }
    // Icon texts are set only for menu actions, whose names start with "mnu" or "Mnu"; toolbar
    // keys such as "新建" keep theirs as they are.
    for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it)
        if (it.key().startsWith(QStringLiteral("mnu")) ||
            it.key().startsWith(QStringLiteral("Mnu")))
            it.value()->setIconText(withoutAmpersand(it.value()->text()));
    // The tree is captioned after the actions, since each node copies its action's new text.
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    root->setText(0, txt(T::TreeTitle));
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* item = root->child(i);
        item->setText(0, withoutAmpersand(
                             actions_.value(item->data(0, Qt::UserRole + 1).toString())->text()));
    }
    // The command objects retranslate before the caption and status are rebuilt.
    emit languageChanged();
    updateCaption();
    updateStatus();
}

// Changed data shows "*" after the file name.
void MainWindow::updateCaption() {
    setWindowTitle(state_.workspace.caption(txt(T::FileName), state_.workspace.dataDiffers()));
}

void MainWindow::showStatusMessage(const QString& text) {
    statusBar()->showMessage(text);
}

void MainWindow::updateStatus() {
    statusPort_->setText(portStatusText(state_.setup.comPort));
    // For example, product "X" and band "Y" give "X[Y]".
    statusModel_->setText(state_.workspace.identity.productName + QLatin1Char('[') +
                          state_.workspace.identity.bandText + QLatin1Char(']'));
}

// ---- Child windows ---------------------------------------------------------

QMdiSubWindow* MainWindow::editor(const QString& name) const {
    // Null when that editor is not open.
    return editors_.value(name);
}

QMdiSubWindow* MainWindow::makeEditor(const QString& name) {
    QString caption;
    T text = T::Count;
    for (const EditorEntry& e : kEditorTable)
        if (name == QLatin1String(e.window)) caption = withoutAmpersand(txt(text = e.text));
    QWidget* content = nullptr;
    {
        // What an editor corrects when it opens is one step of its own.
        const DataHistory::Group opening(history_, openingStep(text));
        content = createEditor(name, state_, *channels_, prompter_);
    }
    content->setObjectName(name);
    content->setAccessibleName(caption);
    auto* sub = new EditorSubWindow;
    sub->setEditor(content);
    sub->setWindowIcon(programIcon());
    mdi_->addSubWindow(sub);
    sub->setObjectName(name + QStringLiteral("Window"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // An editor's own title wins; otherwise it gets the table caption without the mnemonic.
    if (content->windowTitle().isEmpty()) content->setWindowTitle(caption);
    sub->setWindowTitle(content->windowTitle());
    sub->resize(sub->sizeHint());
    if (auto* grid = qobject_cast<ChannelGridWindow*>(content)) {
        // The grid's edit request opens the single channel editor, and the row commands start
        // serving this grid.
        connect(grid, &ChannelGridWindow::channelEditRequested, this,
                [this] { showEditor(QStringLiteral("FrmCHInfoEdit")); });
        rowCommands_->attach(*grid);
    }
    // A new band or model: changed data is offered for saving, and a new data
    // set comes once the dialog has closed.
    if (auto* model = qobject_cast<ModelInfoWindow*>(content)) {
        model->setMayDiscardData([this] { return mayDiscardData(); });
        // Queued, so loadNewDoc, which closes every editor including this one, runs only after the
        // emitting code has returned.
        connect(
            model, &ModelInfoWindow::newDataRequested, this, [this] { loadNewDoc(false); },
            Qt::QueuedConnection);
    }
    return sub;
}

void MainWindow::showEditor(const QString& name) {
    // Asking again for an open editor only brings it to the front.
    if (QMdiSubWindow* open = editors_.value(name)) {
        mdi_->setActiveSubWindow(open);
        return;
    }
    QMdiSubWindow* sub = makeEditor(name);
    editors_.insert(name, sub);
    sub->show();
    sub->resize(sub->sizeHint());
    // Every newly opened editor cascades all open windows again.
    cascadeChildWindows();
}

// Cascaded windows keep inside the window area: each is no larger than the
// area (an editor then scrolls its contents) and one that would reach past
// its edge moves back, so it is seen whole and as large as it can be.
void MainWindow::cascadeChildWindows() {
    // For example, with an 800×600 area, a 900×400 window at x = 100 is cut to 800×400, and x is
    // clamped into 0..0, so it moves to 0. Minimized and maximized windows are left alone.
    mdi_->cascadeSubWindows();
    const QRect area = mdi_->viewport()->rect();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->isMinimized() || sub->isMaximized()) continue;
        sub->resize(sub->size().boundedTo(area.size()));
        sub->move(std::clamp(sub->x(), 0, std::max(0, area.width() - sub->width())),
                  std::clamp(sub->y(), 0, std::max(0, area.height() - sub->height())));
    }
}

void MainWindow::closeCurAllWindows() {
    mdi_->closeAllSubWindows();
    // The names are forgotten too, so a later showEditor builds fresh windows.
    editors_.clear();
}

void MainWindow::commitPendingInput() {
    // Only editors that implement CommitsPendingInput are asked; the others are skipped.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (auto* pending = dynamic_cast<CommitsPendingInput*>(sub->widget()))
            pending->commitPendingInput();
}

void MainWindow::loadNewDoc(bool freshVfo) {
    // The old editors close before the data under them is replaced.
    closeCurAllWindows();
    changeLanguage();
    // The path is taken only so the message below can name the file.
    const QString templatePath = state_.workspace.templateToLoad(state_.templateFolders());
    const FileResult loaded = state_.workspace.newData(state_.templateFolders());
    // A template of the wrong length is reported; a missing one leaves the
    // defaults without a word.
    if (loaded.status == FileResult::Status::VersionError)
        prompter_.tell(this, txt(T::FileVersionError) + QLatin1Char('\n') + templatePath,
                       Prompter::Icon::Exclamation);
    // Only the toolbar's New asks for a fresh VFO.
    if (freshVfo) state_.workspace.resetVfo();
    // New data counts as unchanged until it is edited; nothing before it can
    // be undone.
    state_.workspace.fileData = state_.workspace.curData;
    state_.workspace.fileTestData = state_.workspace.testData;
    history_->clear();
    // The new data always opens with the channel grid.
    showEditor(QStringLiteral("frmCommChInfo"));
    updateCaption();
    updateStatus();
    cascadeChildWindows();
}

// The data of a file or of the radio replaces the working data: nothing
// before it can be undone, and the channel grid shows it.
void MainWindow::showNewData() {
    // Unlike loadNewDoc, the open editors stay and the data itself is not touched.
    history_->clear();
    changeLanguage();
    showEditor(QStringLiteral("frmCommChInfo"));
    cascadeChildWindows();
}

void MainWindow::groupWrite() {
    showGroupWriteWindow(*this, state_, prompter_);
}

// ---- Settings dialogs ------------------------------------------------------

void MainWindow::setPassword() {
    // A cancelled dialog returns no value and leaves the password as it was.
    if (const std::optional<QString> entry = prompter_.password(this, state_.enteredPassword))
        state_.enteredPassword = *entry;
}

void MainWindow::setCom() {
    PortSettingsDialog dialog(state_.setup.comPort, state_.setup.handshaking, this);
    // A cancelled dialog changes neither the setup nor the ini file.
    if (dialog.exec() != QDialog::Accepted) return;
    state_.setup.comPort = dialog.port();
    state_.setup.handshaking = dialog.handshaking();
    // Both values go to the setup ini at once, so the next start uses them too.
    writeSetupKey(state_.setupIniPath(), QStringLiteral("comPort"),
                  portSettingText(state_.setup.comPort));
    writeSetupKey(state_.setupIniPath(), QStringLiteral("Handshaking"),
                  QString::number(state_.setup.handshaking));
    updateStatus();
}

void MainWindow::checkCable() {
    CheckCableDialog dialog(state_.setup.comPort, this);
    dialog.exec();
}

void MainWindow::setLanguage() {
    LanguageDialog dialog(this);
    dialog.exec();
    // The change applies when this window is next activated.
    QTimer::singleShot(0, this, [this] {
        // A made-up activation event runs changeEvent's language path at once, after the dialog
        // has closed.
        QEvent event(QEvent::ActivationChange);
        changeEvent(&event);
    });
}

// The program, its version, its licence and where it lives on the web (a
// link the user can follow).
void MainWindow::about() {
    // Every text is HTML-escaped before it goes into the markup. The link is put into
    // AboutHomePage's %1 only after escaping, so its anchor tags stay markup.
    const QString home = QStringLiteral(ZELK7M_HOMEPAGE);
    const auto paragraph = [](const QString& html) {
        return QStringLiteral("<p>") + html + QStringLiteral("</p>");
    };
    const QString text =
        paragraph(QStringLiteral("<b>ZEL_K7M</b><br>") + txt(T::AboutText).toHtmlEscaped()) +
        paragraph((txt(T::Version) + QStringLiteral(ZELK7M_VERSION)).toHtmlEscaped()) +
        paragraph(txt(T::AboutLicence).arg(QStringLiteral("GPL-3.0-or-later")).toHtmlEscaped() +
                  QStringLiteral("<br>") + txt(T::AboutLicenceNotice).toHtmlEscaped()) +
        paragraph(txt(T::AboutHomePage)
                      .toHtmlEscaped()
                      .arg(QStringLiteral("<a href=\"%1\">%1</a>").arg(home.toHtmlEscaped())));
    prompter_.ask(this, text, Prompter::Buttons::Ok, Prompter::Icon::Information,
                  withoutAmpersand(txt(T::MenuHelpAbout)));
}

// ---- Events ----------------------------------------------------------------

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only activations matter, and only when the language index differs from the one last applied.
    if (event->type() != QEvent::ActivationChange || langIndex() == state_.prevLangIndex) return;
    state_.prevLangIndex = langIndex();
    changeLanguage();
    // Open editors were built with the old language's texts, so they are closed and the channel
    // grid is rebuilt.
    closeCurAllWindows();
    showEditor(QStringLiteral("frmCommChInfo"));
    cascadeChildWindows();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Declining keeps the window open, and neither geometry nor feature flags are written.
    if (!mayDiscardData()) {
        event->ignore();
        return;
    }
    saveGeometryToSettings();
    writeFeatureFlags(state_.settingIniPath(), state_.featureFlags);
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting the proposed action only for a local file ending in ".dat", in any case, refuses
    // every other drag.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
            return event->acceptProposedAction();
}

// A dropped data file opens as Open does, after the same question (asked once
// the drop is over, so the dragging program is not kept waiting).
void MainWindow::dropEvent(QDropEvent* event) {
    // Takes the first local file among the dropped URLs and ignores the rest.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            const QString path = url.toLocalFile();
            QTimer::singleShot(0, this, [this, path] {
                if (mayDiscardData()) openPath(path);
            });
            break;
        }
}

// The tree pane is as wide as its captions.
void MainWindow::fitPaneToTree() {
    // Everything is expanded first, so the column hint measures every caption.
    tree_->expandAll();
    // The widest of the caption width plus both frames and 8 pixels, the pane's minimum width, and
    // its layout's minimum.
    const int width = std::max(
        {static_cast<QAbstractItemView*>(tree_)->sizeHintForColumn(0) + 2 * tree_->frameWidth() + 8,
         pane_->minimumWidth(), pane_->minimumSizeHint().width()});
    paneWidth_ = width;
    // The 1000 only gives the editor area the larger share; the splitter scales both sizes to the
    // space it has.
    splitter_->setSizes({width, 1000});
}

// Room for the channel grid window with its buttons beside the tree, so the
// first window shows it whole.
QSize MainWindow::sizeHint() const {
    const QSize hint = minimumSizeHint();
    const auto* grid =
        qobject_cast<EditorSubWindow*>(editors_.value(QStringLiteral("frmCommChInfo")));
    // Until the channel grid is open, the plain QMainWindow hint is used.
    if (!grid) return QMainWindow::sizeHint();
    ensurePolished(); // sizes as the window will show them
    const QSize child = grid->wholeSizeHint();
    // The pane is counted only while it is shown.
    const int pane = actions_.value(QStringLiteral("mnuTreeView"))->isChecked()
                         ? paneWidth_ + splitter_->handleWidth()
                         : 0;
    const int bars = menuBar()->sizeHint().height() + toolbar_->sizeHint().height() +
                     statusBar()->sizeHint().height();
    const int frame = 2 * mdi_->frameWidth();
    // For example, a pane of 205, a frame of 2, a 700×500 grid and 80 pixels of bars give 907×582,
    // unless the minimum size hint is larger.
    return hint.expandedTo(QSize(pane + frame + child.width(), bars + frame + child.height()));
}

// The stored place and size (twips), or the default place with room for the
// channel grid; always with the frame's title bar on the screen. The
// position is the frame's, the size the client area's, as they are saved.
void MainWindow::restoreGeometryFromSettings() {
    QSettings settings;
    settings.beginGroup(QStringLiteral("Settings"));
    const auto stored = [&](const char* key, int otherwise) {
        // Twips become pixels: 1500 becomes 100. The default of 100 twips gives 6 pixels.
        return settings.value(QString::fromLatin1(key), otherwise).toInt() / kTwipsPerPixel;
    };
    QRect wanted(QPoint(stored("MainLeft", 100), stored("MainTop", 100)), sizeHint());
    // The stored size is used only when both keys exist, and never below 400×300 pixels.
    if (settings.contains(QStringLiteral("MainWidth")) &&
        settings.contains(QStringLiteral("MainHeight")))
        wanted.setSize(
            QSize(std::max(stored("MainWidth", 0), 400), std::max(stored("MainHeight", 0), 300)));
    const QRect placed = placeOnScreen(wanted, screen()->availableGeometry());
    resize(placed.size());
    move(placed.topLeft());
}

void MainWindow::saveGeometryToSettings() {
    // A minimized window stores nothing, so the values from before stay in settings.
    if (isMinimized()) return;
    QSettings settings;
    settings.beginGroup(QStringLiteral("Settings"));
    const auto store = [&](const char* key, int pixels) {
        // Pixels are stored as twips in text form, so 100 becomes "1500".
        settings.setValue(QString::fromLatin1(key), QString::number(pixels * kTwipsPerPixel));
    };
    store("MainLeft", pos().x()); // the frame's corner
    store("MainTop", pos().y());
    store("MainWidth", width());
    store("MainHeight", height());
}

} // namespace zelk7m
