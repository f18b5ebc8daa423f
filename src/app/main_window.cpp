#include "main_window.h"

#include "dialogs.h"
#include "editors.h"
#include "group_write_window.h"
#include "history_commands.h"
#include "interchange_commands.h"
#include "program_icon.h"
#include "safety_commands.h"
#include "window_placement.h"

#include "editors/channels/channel_editing.h"
#include "editors/channels/channel_grid.h"
#include "editors/channels/model_info_window.h"
#include "editors/data_history.h"

#include "files/program_folder.h"
#include "lang/language_dialog.h"
#include "lang/texts.h"
#include "lang/toolkit_texts.h"
#include "link/transfer.h"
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

namespace zelk7m {

namespace {
constexpr int TwipsPerPixel = 15;

// The editor windows: window name, menu entry (none: opened otherwise) and text.
struct EditorEntry {
    const char* window;
    const char* menu;
    T text;
};
constexpr EditorEntry editorTable[] = {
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

QString withoutAmpersand(const QString& text) {
    QString t = RemoveText(text, QStringLiteral("&"));
    // "文件(F)" reads better without the emptied mnemonic brackets.
    return t.endsWith(QLatin1Char(')')) && t.size() > 3 && t[t.size() - 3] == QLatin1Char('(')
               ? t.left(t.size() - 3)
               : t;
}

// "COM3" reads "COM3" / "通信口3" as the radio's program shows a port
// number; a device path ("/dev/ttyUSB0") is shown as it is.
QString PortStatusText(const QString& port) {
    static const QRegularExpression windowsName(QStringLiteral("^COM(\\d+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = windowsName.match(port);
    return m.hasMatch() ? Txt(T::StatusCom) + m.captured(1) : port;
}

QIcon themed(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(name),
                            QApplication::style()->standardIcon(fallback));
}
} // namespace

MainWindow::MainWindow(AppState& state, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), state_(state), prompter_(prompter),
      engine_(link_, *this, state.workspace.Identity) {
    setObjectName(QStringLiteral("frmMain"));
    setAcceptDrops(true);
    link_.setEngine(&engine_);
    state_.prevLangIndex = LangIndex();
    channels_ = new ChannelEditing(
        state_,
        [this](const QString& text) { prompter_.tell(this, text, Prompter::Icon::Exclamation); },
        this);
    history_ = new DataHistory(state_.workspace, this);
    channels_->setHistory(history_);
    connect(history_, &DataHistory::changed, this, &MainWindow::updateCaption);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    mdi_->setAccessibleName(QStringLiteral("Editors"));
    pane_ = new QWidget(this);
    pane_->setObjectName(QStringLiteral("Frame1"));
    auto* paneToolbar = new QToolBar(pane_);
    paneToolbar->setObjectName(QStringLiteral("Toolbar2"));
    QAction* hidePane =
        paneToolbar->addAction(themed("window-close", QStyle::SP_TitleBarCloseButton), {});
    hidePane->setObjectName(QStringLiteral("删除"));
    tree_ = new QTreeWidget(pane_);
    tree_->setObjectName(QStringLiteral("TreeView1"));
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
    splitter_->setChildrenCollapsible(false);
    pane_->setMinimumWidth(300 / TwipsPerPixel);
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);

    statusPort_ = new QLabel(this);
    statusPort_->setObjectName(QStringLiteral("StatusPanel1"));
    statusModel_ = new QLabel(this);
    statusModel_->setObjectName(QStringLiteral("StatusPanel2"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Permanent, so a menu's status tip never hides them.
    statusBar()->addPermanentWidget(statusPort_);
    statusBar()->addPermanentWidget(statusModel_);

    waitSaveDataTimer_ = new QTimer(this);
    waitSaveDataTimer_->setObjectName(QStringLiteral("WaitSaveDataTimer"));
    waitSaveDataTimer_->setSingleShot(true);
    waitSaveDataTimer_->setInterval(100);
    connect(waitSaveDataTimer_, &QTimer::timeout, this, &MainWindow::writeSecondStage);

    buildMenus();
    buildToolbar();
    buildTree();
    connect(hidePane, &QAction::triggered, this,
            [this] { actions_.value(QStringLiteral("mnuTreeView"))->setChecked(false); });
    hideUnusedEntries();
    InstallInterchangeCommands(*this, state_, prompter_);
    InstallSafetyCommands(*this, state_, prompter_);
    InstallHistoryCommands(*this, *history_);
    setWindowIcon(ProgramIcon());
    QApplication::setWindowIcon(ProgramIcon()); // dialogs and message boxes too
    LoadNewDoc(false);
    fitPaneToTree();
    restoreGeometryFromSettings();
}

// The editors close first, storing what is still typed while every window is
// whole.
MainWindow::~MainWindow() {
    CloseCurAllWindows();
}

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
    file->addAction(action("mnuFileNew", T::MenuNew, &MainWindow::newWithQuestion));
    file->addAction(action("mnuFileOpen", T::MenuOpen, &MainWindow::openFile));
    file->addAction(action("mnuFileSave", T::MenuSave, &MainWindow::save));
    file->addAction(action("mnuFileSaveAs", T::MenuSaveAs, &MainWindow::saveAs));
    file->addAction(action("mnuFilePrint", T::MenuPrint, nullptr));
    file->addSeparator();
    file->addAction(action("mnuFileExit", T::MenuExit, nullptr));
    connect(actions_.value(QStringLiteral("mnuFileExit")), &QAction::triggered, this,
            &QWidget::close);
    // The usual keys, the same on every desktop.
    const std::pair<const char*, const char*> shortcuts[] = {{"mnuFileNew", "Ctrl+N"},
                                                             {"mnuFileOpen", "Ctrl+O"},
                                                             {"mnuFileSave", "Ctrl+S"},
                                                             {"mnuFileSaveAs", "Ctrl+Shift+S"},
                                                             {"mnuFileExit", "Ctrl+Q"}};
    for (const auto& [name, keys] : shortcuts)
        actions_.value(QString::fromLatin1(name))
            ->setShortcut(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText));

    QMenu* model = menu("mnuModel", T::MenuModel);
    model->addAction(action("mnuModelInfo", T::MenuModelInfo, nullptr));

    QMenu* edit = menu("mnuEdit", T::MenuEdit);
    for (const EditorEntry& e : editorTable) {
        if (!e.menu || QLatin1String(e.window) == QLatin1String("FrmModelInfo")) continue;
        QAction* a = action(e.menu, e.text, nullptr);
        const QString window = QString::fromLatin1(e.window);
        connect(a, &QAction::triggered, this, [this, window] { ShowEditor(window); });
        edit->addAction(a);
        if (QLatin1String(e.window) == QLatin1String("FrmEmbMsg")) {
            edit->addAction(action("mnuEMG", T::MenuEMG, &MainWindow::readRadioInformation));
            edit->addAction(action("mnuFleetSync", T::MenuFleetSync, nullptr));
        }
    }
    const QString modelInfo = QStringLiteral("FrmModelInfo");
    connect(actions_.value(QStringLiteral("mnuModelInfo")), &QAction::triggered, this,
            [this, modelInfo] { ShowEditor(modelInfo); });

    QMenu* program = menu("mnuProgram", T::MenuProgram);
    program->addAction(
        action("mnuReadFromRadio", T::MenuReadFromRadio, &MainWindow::readFromRadio));
    program->addAction(action("mnuWriteToRadio", T::MenuWriteToRadio, &MainWindow::writeToRadio));
    program->addAction(action("mnuGroupWrite", T::MenuGroupWrite, nullptr));
    program->addAction(
        action("mnuGroupWriteFleet", T::MenuGroupWriteFleet, &MainWindow::groupWrite));
    program->addAction(action("MnuProPassWord", T::MenuPassWord, &MainWindow::setPassword));

    menu("mnuTestMode", T::MenuTestMode);
    QMenu* tools = menu("mnuTools", T::MenuTools);
    tools->addAction(action("mnuRadioInfo", T::MenuRadioInfo, nullptr));

    QMenu* set = menu("mnuSet", T::MenuSet);
    set->addAction(action("mnuComm", T::MenuComm, &MainWindow::setCom));
    set->addAction(action("mnuLanguage", T::MenuLanguage, &MainWindow::setLanguage));

    QMenu* view = menu("mnuView", T::MenuView);
    QAction* treeView = action("mnuTreeView", T::MenuTreeView, nullptr);
    QAction* toolbarView = action("mnuViewToolbar", T::MenuViewToolbar, nullptr);
    QAction* statusView = action("mnuViewStatusBar", T::MenuViewStatusBar, nullptr);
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
    window->addAction(action("mnuCloseAll", T::MenuCloseAll, &MainWindow::CloseCurAllWindows));
    connect(actions_.value(QStringLiteral("mnuWindowCascade")), &QAction::triggered, mdi_,
            &QMdiArea::cascadeSubWindows);

    QMenu* help = menu("mnuHelp", T::MenuHelp);
    help->addAction(action("mnuHelpTopics", T::MenuHelpTopics, nullptr));
    help->addAction(action("mnuHelpAbout", T::MenuHelpAbout, &MainWindow::about));
}

void MainWindow::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    struct Key {
        const char* key;
        const char* icon;
        QStyle::StandardPixmap fallback;
        T tip;
        void (MainWindow::*slot)();
    };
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
        if (QLatin1String(k.key) == QLatin1String("打开") ||
            QLatin1String(k.key) == QLatin1String("保存") ||
            QLatin1String(k.key) == QLatin1String("WriteRadio"))
            toolbar_->addSeparator();
    }
    // The toolbar's New replaces the data without asking whether to clear it
    // (changed data is still offered for saving).
    connect(actions_.value(QStringLiteral("新建")), &QAction::triggered, this, [this] {
        if (mayDiscardData()) LoadNewDoc(true);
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
    constexpr Node nodes[] = {
        {"N1", "mnuChannelInfo", QStyle::SP_FileDialogDetailedView},
        {"N2", "mnuOptFeature", QStyle::SP_FileDialogDetailedView},
        {"N3", "mnuKeyAssignm", QStyle::SP_FileDialogDetailedView},
        {"N7", "mnuRadioSet", QStyle::SP_FileDialogDetailedView},
        {"N5", "mnuDTMF", QStyle::SP_FileDialogDetailedView},
        {"N8", "mnuEmbeddedMsg", QStyle::SP_FileDialogDetailedView},
        {"N10", "mnuTestData", QStyle::SP_FileDialogDetailedView},
        {"N9", "mnuEMG", QStyle::SP_MessageBoxInformation},
    };
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_);
    root->setData(0, Qt::UserRole, QStringLiteral("N0"));
    root->setIcon(0, themed("computer", QStyle::SP_ComputerIcon));
    for (const Node& node : nodes) {
        if (QLatin1String(node.key) == QLatin1String("N10") && !state_.workspace.TestModeOn)
            continue;
        auto* item = new QTreeWidgetItem(root);
        item->setData(0, Qt::UserRole, QString::fromLatin1(node.key));
        item->setData(0, Qt::UserRole + 1, QString::fromLatin1(node.menu));
        item->setIcon(0, QApplication::style()->standardIcon(node.icon));
    }
    root->setExpanded(true);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString menu = item->data(0, Qt::UserRole + 1).toString();
        if (QAction* a = actions_.value(menu)) a->trigger();
    });
}

void MainWindow::hideUnusedEntries() {
    for (const char* name :
         {"mnuFleetSync", "mnuGroupWrite", "mnuTestMode", "mnuTools", "mnuHelpTopics",
          "mnuWindowTileHorizontal", "mnuWindowTileVertical", "mnuWindowArrangeIcons"})
        actions_.value(QString::fromLatin1(name))->setVisible(false);
    actions_.value(QStringLiteral("mnuTestData"))->setVisible(state_.workspace.TestModeOn);
}

void MainWindow::Change_Language() {
    UseToolkitLanguage(LangIndex());
    for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it) {
        const QString text = Txt(actionTexts_.value(it.key()));
        it.value()->setText(text);
        it.value()->setToolTip(withoutAmpersand(text));
        it.value()->setStatusTip(withoutAmpersand(text));
    }
    for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it)
        if (it.key().startsWith(QStringLiteral("mnu")) ||
            it.key().startsWith(QStringLiteral("Mnu")))
            it.value()->setIconText(withoutAmpersand(it.value()->text()));
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    root->setText(0, Txt(T::TreeTitle));
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* item = root->child(i);
        item->setText(0, withoutAmpersand(
                             actions_.value(item->data(0, Qt::UserRole + 1).toString())->text()));
    }
    RetranslateInterchangeCommands(*this);
    RetranslateSafetyCommands(*this);
    RetranslateHistoryCommands(*this);
    updateCaption();
    updateStatus();
}

// Changed data shows "*" after the file name.
void MainWindow::updateCaption() {
    setWindowTitle(state_.workspace.Caption(Txt(T::FileName), state_.workspace.DataDiffers()));
}

void MainWindow::updateStatus() {
    statusPort_->setText(PortStatusText(state_.setup.ComPort));
    statusModel_->setText(state_.workspace.Identity.ProductName + QLatin1Char('[') +
                          state_.workspace.Identity.BandText + QLatin1Char(']'));
}

// ---- Child windows ---------------------------------------------------------

QMdiSubWindow* MainWindow::editor(const QString& name) const {
    return editors_.value(name);
}

QMdiSubWindow* MainWindow::makeEditor(const QString& name) {
    QString caption;
    T text = T::Count_;
    for (const EditorEntry& e : editorTable)
        if (name == QLatin1String(e.window)) caption = withoutAmpersand(Txt(text = e.text));
    QWidget* content = nullptr;
    {
        // What an editor corrects when it opens is one step of its own.
        const DataHistory::Group opening(history_, OpeningStep(text));
        content = CreateEditor(name, state_, *channels_, prompter_);
    }
    content->setObjectName(name);
    content->setAccessibleName(caption);
    auto* sub = new EditorSubWindow;
    sub->setWidget(content);
    sub->setWindowIcon(ProgramIcon());
    mdi_->addSubWindow(sub);
    sub->setObjectName(name + QStringLiteral("Window"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (content->windowTitle().isEmpty()) content->setWindowTitle(caption);
    sub->setWindowTitle(content->windowTitle());
    sub->resize(sub->sizeHint());
    if (auto* grid = qobject_cast<FrmCommChInfo*>(content))
        connect(grid, &FrmCommChInfo::channelEditRequested, this,
                [this] { ShowEditor(QStringLiteral("FrmCHInfoEdit")); });
    // A new band or model: a new data set once the dialog has closed.
    if (auto* model = qobject_cast<FrmModelInfo*>(content))
        connect(
            model, &FrmModelInfo::newDataRequested, this, [this] { LoadNewDoc(false); },
            Qt::QueuedConnection);
    return sub;
}

void MainWindow::ShowEditor(const QString& name) {
    if (QMdiSubWindow* open = editors_.value(name)) {
        mdi_->setActiveSubWindow(open);
        return;
    }
    QMdiSubWindow* sub = makeEditor(name);
    editors_.insert(name, sub);
    sub->show();
    sub->resize(sub->sizeHint());
    mdi_->cascadeSubWindows();
}

void MainWindow::CloseCurAllWindows() {
    mdi_->closeAllSubWindows();
    editors_.clear();
}

void MainWindow::commitPendingInput() {
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (auto* pending = dynamic_cast<CommitsPendingInput*>(sub->widget()))
            pending->commitPendingInput();
}

void MainWindow::LoadNewDoc(bool freshVfo) {
    CloseCurAllWindows();
    Change_Language();
    const QString templatePath = state_.workspace.TemplateToLoad(state_.initFolder());
    const FileResult loaded = state_.workspace.NewData(state_.initFolder());
    // A template of the wrong length is reported; a missing one leaves the
    // defaults without a word.
    if (loaded.status == FileResult::Status::VersionError)
        prompter_.tell(this, Txt(T::FileVersionError) + QLatin1Char('\n') + templatePath,
                       Prompter::Icon::Exclamation);
    if (freshVfo) state_.workspace.ResetVfo();
    // New data counts as unchanged until it is edited; nothing before it can
    // be undone.
    state_.workspace.FileData = state_.workspace.CurData;
    state_.workspace.FileTestData = state_.workspace.TestData;
    history_->clear();
    ShowEditor(QStringLiteral("frmCommChInfo"));
    updateCaption();
    updateStatus();
    mdi_->cascadeSubWindows();
}

// ---- File commands ---------------------------------------------------------

QString MainWindow::dataFileFilter() const {
    return Txt(T::DataFile) + QStringLiteral(" (*.dat)");
}

void MainWindow::showFileResult(const FileResult& result) {
    if (result.ok()) return;
    prompter_.tell(
        this,
        Txt(result.status == FileResult::Status::VersionError ? T::FileVersionError : T::FileError),
        Prompter::Icon::Exclamation);
}

void MainWindow::newWithQuestion() {
    if (!mayDiscardData()) return;
    if (prompter_.ask(this, Txt(T::AllDataCleared), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Exclamation) == Prompter::Answer::Ok)
        LoadNewDoc(true);
}

// Before the working data is replaced (New, Open, a drop, a read) or the
// program ends: changed data is offered for saving first. The command goes
// on after No, or after Yes when the save succeeded; Cancel, a cancelled file
// dialog or a failed save stop it. What is still typed counts as changed.
bool MainWindow::mayDiscardData() {
    commitPendingInput();
    if (!state_.workspace.DataDiffers()) return true;
    switch (prompter_.ask(this, Txt(T::FileModified), Prompter::Buttons::YesNoCancel,
                          Prompter::Icon::Exclamation)) {
    case Prompter::Answer::Yes:
        return state_.workspace.DataModified ? saveUnderChosenName()
                                             : saveTo(state_.workspace.CurFileName);
    case Prompter::Answer::No:
        return true;
    default:
        return false;
    }
}

void MainWindow::openFile() {
    if (!mayDiscardData()) return;
    const QString path = prompter_.openFileName(this, dataFileFilter());
    if (!path.isEmpty()) openPath(path);
}

// The editors close before the file's data arrives, so nothing they still
// store lands in it; a file that cannot be read leaves them open.
bool MainWindow::openPath(const QString& path) {
    RadioData probe;
    FileResult result = ReadDataFile(path, probe);
    if (result.ok()) {
        CloseCurAllWindows();
        result = state_.workspace.OpenDataFile(path);
        if (!result.ok()) ShowEditor(QStringLiteral("frmCommChInfo"));
    }
    showFileResult(result);
    if (!result.ok()) return false;
    history_->clear();
    Change_Language();
    ShowEditor(QStringLiteral("frmCommChInfo"));
    mdi_->cascadeSubWindows();
    return true;
}

bool MainWindow::saveTo(const QString& path) {
    const FileResult result = state_.workspace.SaveDataFile(path);
    history_->settle(); // the model block the save puts into the data
    showFileResult(result);
    updateCaption();
    return result.ok();
}

void MainWindow::save() {
    if (state_.workspace.DataModified) return saveAs();
    const QString question = QLatin1Char('"') + FileTitleOf(state_.workspace.CurFileName) +
                             QLatin1Char('"') + Txt(T::FileOverwrite);
    if (prompter_.ask(this, question, Prompter::Buttons::OkCancel, Prompter::Icon::Question) ==
        Prompter::Answer::Ok)
        saveTo(state_.workspace.CurFileName);
}

void MainWindow::saveAs() {
    saveUnderChosenName();
}

// False when the dialog was cancelled or the save failed.
bool MainWindow::saveUnderChosenName() {
    const QString path =
        prompter_.saveFileName(this, state_.workspace.CurFileName, dataFileFilter());
    return !path.isEmpty() && saveTo(path);
}

// ---- Radio commands --------------------------------------------------------

// Runs the prepared transfer under the modal progress window, which closes
// only when the transfer has ended.
bool MainWindow::runTransfer(T caption, CloneOp op) {
    transferEndedFlag_ = false;
    transferSucceeded_ = false;
    transferStopped_ = false;
    runningOp_ = op;
    FrmProgress dialog(Txt(caption), this);
    progress_ = &dialog;
    connect(&dialog, &FrmProgress::stopRequested, this, &MainWindow::stopTransfer);
    QTimer::singleShot(0, &dialog, [this] { engine_.StartCloneTransfer(); });
    dialog.exec();
    progress_ = nullptr;
    runningOp_ = CloneOp::None;
    state_.enteredPassword = engine_.EnteredPassword;
    return transferSucceeded_;
}

// Cancel or Escape on the progress window. A read stops at once; a write
// first asks, since the radio keeps what it got so far.
void MainWindow::stopTransfer() {
    if (!engine_.isRunning()) {
        if (progress_) progress_->done(QDialog::Rejected);
        return;
    }
    if (runningOp_ == CloneOp::Write &&
        prompter_.ask(progress_, Txt(T::StopWriteQuestion), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) != Prompter::Answer::Ok)
        return;
    if (!engine_.isRunning()) return; // it ended while the question was open
    transferStopped_ = true;
    engine_.Stop();
}

void MainWindow::readFromRadio() {
    CloseCurAllWindows();
    engine_.Port = {state_.setup.ComPort, state_.setup.Handshaking, state_.setup.StopBits};
    engine_.EnteredPassword = state_.enteredPassword;
    engine_.TestModeOn = state_.workspace.TestModeOn;
    if (!engine_.PrepareCloneTransfer(CloneOp::Read)) return;
    link_.closePort();
    if (!mayDiscardData()) {
        engine_.Abandon();
        return;
    }
    if (prompter_.ask(this, Txt(T::ReadQuestion), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) != Prompter::Answer::Ok) {
        engine_.Abandon();
        return;
    }
    engine_.Image.clear();
    if (!runTransfer(T::ReadCaption, CloneOp::Read)) return;
    AdoptReadImage(state_.workspace, engine_, state_.featureFlags);
    history_->clear();
    Change_Language();
    ShowEditor(QStringLiteral("frmCommChInfo"));
    mdi_->cascadeSubWindows();
    prompter_.tell(this, Txt(T::ReadCompleted));
    KeepReadBackup(*this);
}

void MainWindow::writeToRadio() {
    // Editors store what is still typed in their controls before the write.
    commitPendingInput();
    waitSaveDataTimer_->start();
}

void MainWindow::writeSecondStage() {
    if (!HasChannelToWrite(state_.workspace)) {
        prompter_.tell(this, Txt(T::NeedOneChannel));
        return;
    }
    if (!ConfirmWriteDespiteProblems(*this)) return;
    engine_.Port = {state_.setup.ComPort, state_.setup.Handshaking, state_.setup.StopBits};
    engine_.EnteredPassword = state_.enteredPassword;
    engine_.TestModeOn = state_.workspace.TestModeOn;
    if (!engine_.PrepareCloneTransfer(CloneOp::Write)) return;
    link_.closePort();
    if (prompter_.ask(this, Txt(T::WriteQuestion), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) != Prompter::Answer::Ok) {
        engine_.Abandon();
        return;
    }
    PrepareWriteImage(state_.workspace, engine_);
    history_->settle(); // the forms the image takes back into the data
    if (runTransfer(T::WriteCaption, CloneOp::Write))
        FinishWrite(*this); // backup, verify, "Write Data Completed."
    else if (transferStopped_)
        prompter_.tell(this, Txt(T::WriteNotCompleted), Prompter::Icon::Exclamation);
}

void MainWindow::groupWrite() {
    ShowGroupWriteWindow(*this, state_, prompter_);
}

void MainWindow::readRadioInformation() {
    engine_.Port = {state_.setup.ComPort, state_.setup.Handshaking, state_.setup.StopBits};
    engine_.EnteredPassword = state_.enteredPassword;
    if (!engine_.PrepareCloneTransfer(CloneOp::RadioInfo)) return;
    engine_.Image.clear();
    transferEndedFlag_ = false;
    transferSucceeded_ = false;
    RunTransfer(engine_, transferEndedFlag_);
    state_.enteredPassword = engine_.EnteredPassword;
    if (!transferSucceeded_) return;
    state_.workspace.Info = DecodeRadioInfo(engine_.Image, engine_.RadioFirmwareVersion);
    CompleteFeatureFlags(state_.featureFlags, engine_.Image);
    ShowRadioInformation(state_, this);
}

// LinkPrompts --------------------------------------------------------------

bool MainWindow::askRetry() {
    return prompter_.ask(progress_ ? static_cast<QWidget*>(progress_.data()) : this,
                         Txt(T::CheckConnection), Prompter::Buttons::OkCancel,
                         Prompter::Icon::Question) == Prompter::Answer::Ok;
}

std::optional<QString> MainWindow::askPassword(const QString& current) {
    return prompter_.password(progress_ ? static_cast<QWidget*>(progress_.data()) : this, current);
}

void MainWindow::notify(const LinkNotice& notice) {
    QString text;
    Prompter::Icon icon = Prompter::Icon::Exclamation;
    switch (notice.kind) {
    case LinkNotice::CannotOpenPort:
        text = Txt(T::CannotOpenPort) +
               (notice.detail.isEmpty() ? QString() : QStringLiteral("\n") + notice.detail);
        icon = Prompter::Icon::Critical;
        break;
    case LinkNotice::ModelTypeWrong:
        text = Txt(T::ModelTypeWrong) + QStringLiteral("\r\n") + Txt(T::PcIs) + notice.pc +
               QStringLiteral("\r\n") + Txt(T::RadioIs) + notice.radio;
        break;
    case LinkNotice::VersionWrong:
        text = Txt(T::PcVersionIs) + notice.pc + QStringLiteral("\r\n") + Txt(T::RadioVersionIs) +
               notice.radio;
        break;
    case LinkNotice::BandDifferent:
        text = Txt(T::BandDifferent);
        break;
    case LinkNotice::PasswordFailure:
        text = Txt(T::PassWordFailure);
        break;
    case LinkNotice::CheckConnection:
        text = Txt(T::CheckConnection);
        break;
    }
    prompter_.tell(progress_ ? static_cast<QWidget*>(progress_.data()) : this, text, icon);
}

void MainWindow::progress(int percent) {
    if (progress_) progress_->SetProgressValue(percent);
}

void MainWindow::searching(bool on) {
    if (progress_) progress_->setSearching(on);
}

void MainWindow::searchTrying(const PortSettings& settings) {
    if (progress_) progress_->setSearchTrying(settings);
}

void MainWindow::portSettingsFound(const PortSettings& settings) {
    state_.setup.ComPort = settings.Port;
    state_.setup.Handshaking = settings.Handshaking;
    state_.setup.StopBits = settings.StopBits;
    WritePortSettings(state_.setupIniPath(), settings.Port, settings.Handshaking,
                      settings.StopBits);
    updateStatus();
}

void MainWindow::transferEnded(CloneOp, bool success) {
    transferEndedFlag_ = true;
    transferSucceeded_ = success;
    if (progress_) progress_->done(success ? QDialog::Accepted : QDialog::Rejected);
}

// ---- Settings dialogs ------------------------------------------------------

void MainWindow::setPassword() {
    if (const std::optional<QString> entry = prompter_.password(this, state_.enteredPassword))
        state_.enteredPassword = *entry;
}

void MainWindow::setCom() {
    FrmComSet dialog(state_.setup.ComPort, state_.setup.Handshaking, this);
    if (dialog.exec() != QDialog::Accepted) return;
    state_.setup.ComPort = dialog.port();
    state_.setup.Handshaking = dialog.handshaking();
    WriteSetupKey(state_.setupIniPath(), QStringLiteral("comPort"),
                  PortSettingText(state_.setup.ComPort));
    WriteSetupKey(state_.setupIniPath(), QStringLiteral("Handshaking"),
                  QString::number(state_.setup.Handshaking));
    updateStatus();
}

void MainWindow::setLanguage() {
    FrmSetLanguage dialog(this);
    dialog.exec();
    // The change applies when this window is next activated.
    QTimer::singleShot(0, this, [this] {
        QEvent event(QEvent::ActivationChange);
        changeEvent(&event);
    });
}

void MainWindow::about() {
    QString text = QStringLiteral("ZEL_K7M\n") + Txt(T::AboutText);
    if (LangIndex() == 2)
        text += QStringLiteral("\n") + Txt(T::Version) + QCoreApplication::applicationVersion();
    prompter_.tell(this, text);
}

// ---- Events ----------------------------------------------------------------

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || LangIndex() == state_.prevLangIndex) return;
    state_.prevLangIndex = LangIndex();
    Change_Language();
    CloseCurAllWindows();
    ShowEditor(QStringLiteral("frmCommChInfo"));
    mdi_->cascadeSubWindows();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!mayDiscardData()) {
        event->ignore();
        return;
    }
    saveGeometryToSettings();
    WriteFeatureFlags(state_.settingIniPath(), state_.featureFlags);
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
            return event->acceptProposedAction();
}

// A dropped data file opens as Open does, after the same question (asked once
// the drop is over, so the dragging program is not kept waiting).
void MainWindow::dropEvent(QDropEvent* event) {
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
    tree_->expandAll();
    const int width = std::max(
        {static_cast<QAbstractItemView*>(tree_)->sizeHintForColumn(0) + 2 * tree_->frameWidth() + 8,
         pane_->minimumWidth(), pane_->minimumSizeHint().width()});
    paneWidth_ = width;
    splitter_->setSizes({width, 1000});
}

// Room for the channel grid window with its buttons beside the tree, so the
// first window shows it whole.
QSize MainWindow::sizeHint() const {
    const QSize hint = minimumSizeHint();
    const QMdiSubWindow* grid = editors_.value(QStringLiteral("frmCommChInfo"));
    if (!grid) return QMainWindow::sizeHint();
    ensurePolished(); // sizes as the window will show them
    const QSize child = grid->sizeHint();
    const int pane = actions_.value(QStringLiteral("mnuTreeView"))->isChecked()
                         ? paneWidth_ + splitter_->handleWidth()
                         : 0;
    const int bars = menuBar()->sizeHint().height() + toolbar_->sizeHint().height() +
                     statusBar()->sizeHint().height();
    const int frame = 2 * mdi_->frameWidth();
    return hint.expandedTo(QSize(pane + frame + child.width(), bars + frame + child.height()));
}

// The stored place and size (twips), or the default place with room for the
// channel grid; always with the frame's title bar on the screen. The
// position is the frame's, the size the client area's, as they are saved.
void MainWindow::restoreGeometryFromSettings() {
    QSettings settings;
    settings.beginGroup(QStringLiteral("Settings"));
    const auto stored = [&](const char* key, int otherwise) {
        return settings.value(QString::fromLatin1(key), otherwise).toInt() / TwipsPerPixel;
    };
    QRect wanted(QPoint(stored("MainLeft", 100), stored("MainTop", 100)), sizeHint());
    if (settings.contains(QStringLiteral("MainWidth")) &&
        settings.contains(QStringLiteral("MainHeight")))
        wanted.setSize(
            QSize(std::max(stored("MainWidth", 0), 400), std::max(stored("MainHeight", 0), 300)));
    const QRect placed = PlaceOnScreen(wanted, screen()->availableGeometry());
    resize(placed.size());
    move(placed.topLeft());
}

void MainWindow::saveGeometryToSettings() {
    if (isMinimized()) return;
    QSettings settings;
    settings.beginGroup(QStringLiteral("Settings"));
    const auto store = [&](const char* key, int pixels) {
        settings.setValue(QString::fromLatin1(key), QString::number(pixels * TwipsPerPixel));
    };
    store("MainLeft", pos().x()); // the frame's corner
    store("MainTop", pos().y());
    store("MainWidth", width());
    store("MainHeight", height());
}

} // namespace zelk7m
