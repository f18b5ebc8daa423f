// SPDX-License-Identifier: GPL-3.0-or-later
#include "group_write_window.h"

#include "child_windows.h"
#include "prompter.h"
#include "window_services.h"

#include "files/app_state.h"
#include "files/same_file.h"
#include "lang/texts.h"
#include "link/serial_link.h"
#include "link/transfer.h"
#include "model/text_codecs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelk7m {

namespace {
// The detail comes last: it takes the room that is left.
constexpr T kColumns[] = {T::ColTime,    T::ColPort,   T::ColSerial, T::ColBand,
                          T::ColVersion, T::ColResult, T::ColDetail};

// Strips the "&" key marks from a text, for places that show no mnemonic: the window title,
// accessible names and the log file filter.
QString plain(T id) {
    return removeText(txt(id), QStringLiteral("&"));
}
} // namespace

GroupWriteWindow::GroupWriteWindow(AppState& state, Prompter& prompter,
                             std::function<void()> commitEditors, QWidget* parent)
    : QWidget(parent), state_(state), prompter_(prompter),
      commitEditors_(std::move(commitEditors)) {
    // Every control gets an object name, so code outside the window can look it up with findChild.
    setObjectName(QStringLiteral("FrmGroupWrite"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildDataBox());
    verify_ = new QCheckBox(this);
    verify_->setObjectName(QStringLiteral("CheckVerify"));
    // The box starts checked. writeNextRadio copies it into the writer at every press, so it can
    // be changed between radios.
    verify_->setChecked(true);
    layout->addWidget(verify_);
    layout->addWidget(buildPortBox());

    auto* logRow = new QHBoxLayout;
    logLabel_ = new QLabel(this);
    logLabel_->setObjectName(QStringLiteral("LabelLogFile"));
    logEdit_ = new QLineEdit(this);
    logEdit_->setObjectName(QStringLiteral("TextLogFile"));
    // The log path is never typed here. It is changed only by chooseLogPath or by
    // updateDefaultLogPath.
    logEdit_->setReadOnly(true);
    logLabel_->setBuddy(logEdit_);
    changeLog_ = new QPushButton(this);
    changeLog_->setObjectName(QStringLiteral("CommandChangeLog"));
    logRow->addWidget(logLabel_);
    logRow->addWidget(logEdit_, 1);
    logRow->addWidget(changeLog_);
    layout->addLayout(logRow);

    writeNext_ = new QPushButton(this);
    writeNext_->setObjectName(QStringLiteral("CommandWriteNext"));
    writeNext_->setDefault(true);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(writeNext_);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    // This holds one progress bar per port. buildProgressBars rebuilds the bars at every press of
    // Write Next.
    progressLayout_ = new QVBoxLayout;
    layout->addLayout(progressLayout_);

    // There are seven columns, in kColumns order. retranslate fills their header texts.
    table_ = new QTableWidget(0, int(std::size(kColumns)), this);
    table_->setObjectName(QStringLiteral("GridLog"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    // With the last section stretched, the detail column takes the width left over. roundEnded
    // sizes every other column to its contents.
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setMinimumHeight(160);
    layout->addWidget(table_, 1);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LabelSummary"));
    layout->addWidget(summary_);

    connect(writeNext_, &QPushButton::clicked, this, &GroupWriteWindow::writeNextRadio);
    connect(changeLog_, &QPushButton::clicked, this, &GroupWriteWindow::chooseLogPath);
    // This runs only after every control exists, because retranslate sets text on all of them and
    // looks up the "FrameData" box by name. Called earlier, that lookup would find nothing.
    retranslate();
    // The default log path depends on the data-source choice built above, so it is set after the
    // boxes are built.
    updateDefaultLogPath();
    updateControls();
}

GroupWriteWindow::~GroupWriteWindow() {
    // Radios still being written are stopped and logged before the window goes.
    if (writer_) writer_->stop();
}

QWidget* GroupWriteWindow::buildDataBox() {
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("FrameData"));
    auto* grid = new QGridLayout(box);
    workingData_ = new QRadioButton(box);
    workingData_->setObjectName(QStringLiteral("OptionWorkingData"));
    workingData_->setChecked(true);
    dataFile_ = new QRadioButton(box);
    dataFile_->setObjectName(QStringLiteral("OptionDataFile"));
    dataFileEdit_ = new QLineEdit(box);
    dataFileEdit_->setObjectName(QStringLiteral("TextDataFile"));
    browse_ = new QPushButton(box);
    browse_->setObjectName(QStringLiteral("CommandBrowse"));
    // The working-data option spans all three columns of row 0. Row 1 holds the data-file option,
    // its path and Browse. Column 1 stretches so the path gets the spare width.
    grid->addWidget(workingData_, 0, 0, 1, 3);
    grid->addWidget(dataFile_, 1, 0);
    grid->addWidget(dataFileEdit_, 1, 1);
    grid->addWidget(browse_, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(browse_, &QPushButton::clicked, this, &GroupWriteWindow::browseDataFile);
    // Both radio buttons share one parent, so Qt makes them exclusive. Watching only dataFile_
    // therefore catches every switch of source, which moves the default log beside the chosen
    // data.
    connect(dataFile_, &QRadioButton::toggled, this, [this] {
        updateDefaultLogPath();
        updateControls();
    });
    connect(dataFileEdit_, &QLineEdit::textChanged, this, [this] {
        // Typing or browsing a path selects the data-file option. Clearing the path does not
        // switch back to the working data.
        if (!dataFileEdit_->text().isEmpty()) dataFile_->setChecked(true);
        updateDefaultLogPath();
        updateControls();
    });
    return box;
}

QWidget* GroupWriteWindow::buildPortBox() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("FramePorts"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    portLabel_ = new QLabel(box);
    portLabel_->setObjectName(QStringLiteral("LabelPorts"));
    portCombo_ = new QComboBox(box);
    portCombo_->setObjectName(QStringLiteral("ComboPort"));
    portCombo_->setEditable(true); // a device path may be typed (pseudo-terminals are never listed)
    portCombo_->addItems(listSerialPorts());
    // The combo is editable, so the setup's port is shown even when listSerialPorts does not list
    // it.
    portCombo_->setCurrentText(state_.setup.comPort);
    portLabel_->setBuddy(portCombo_);
    addPort_ = new QPushButton(box);
    addPort_->setObjectName(QStringLiteral("CommandAddPort"));
    removePort_ = new QPushButton(box);
    removePort_->setObjectName(QStringLiteral("CommandRemovePort"));
    ports_ = new QListWidget(box);
    ports_->setObjectName(QStringLiteral("ListPorts"));
    ports_->setMaximumHeight(64);
    // The setup's port is preset as the only port, so Write Next can be pressed at once. With no
    // port in the setup the list starts empty, and writeNextRadio refuses with GwNoPort.
    if (!state_.setup.comPort.isEmpty()) ports_->addItem(state_.setup.comPort);
    grid->addWidget(portLabel_, 0, 0);
    grid->addWidget(portCombo_, 0, 1);
    grid->addWidget(addPort_, 0, 2);
    grid->addWidget(ports_, 1, 1);
    grid->addWidget(removePort_, 1, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    connect(addPort_, &QPushButton::clicked, this, &GroupWriteWindow::addPort);
    connect(removePort_, &QPushButton::clicked, this, &GroupWriteWindow::removePort);
    connect(ports_, &QListWidget::itemSelectionChanged, this, &GroupWriteWindow::updateControls);
    return box;
}

void GroupWriteWindow::retranslate() {
    setWindowTitle(plain(T::GwTitle));
    // The data box has no member pointer, so it is found through the object name set in
    // buildDataBox.
    findChild<QGroupBox*>(QStringLiteral("FrameData"))->setTitle(txt(T::GwData));
    workingData_->setText(txt(T::GwWorkingData));
    dataFile_->setText(txt(T::GwDataFile));
    dataFileEdit_->setAccessibleName(plain(T::GwDataFile));
    browse_->setText(txt(T::GwBrowse));
    verify_->setText(txt(T::GwVerify));
    portLabel_->setText(txt(T::GwPorts));
    addPort_->setText(txt(T::GwAddPort));
    removePort_->setText(txt(T::GwRemovePort));
    ports_->setAccessibleName(plain(T::GwPorts));
    logLabel_->setText(txt(T::GwLogFile));
    changeLog_->setText(txt(T::GwChangeLog));
    writeNext_->setText(txt(T::GwWriteNext));
    QStringList headers;
    for (T c : kColumns)
        headers << txt(c);
    table_->setHorizontalHeaderLabels(headers);
}

// This is false before the first radio. It is also false between rounds: writer_ stays after a
// round and only its running() changes.
bool GroupWriteWindow::running() const {
    return writer_ && writer_->running();
}

QString GroupWriteWindow::logPath() const {
    return logEdit_->text();
}

void GroupWriteWindow::updateControls() {
    const bool busy = running();
    const bool fixed = writer_ != nullptr; // the data and the log of this run
    // From the first radio on, writer_ exists for the rest of the window's life. These controls
    // therefore stay locked: the data and the log cannot change within a run.
    for (QWidget* w : {static_cast<QWidget*>(workingData_), static_cast<QWidget*>(dataFile_),
                       static_cast<QWidget*>(dataFileEdit_), static_cast<QWidget*>(browse_),
                       static_cast<QWidget*>(changeLog_)})
        w->setEnabled(!fixed);
    // The ports, the combo and Verify are locked only while a round runs. Between radios they can
    // be changed again.
    for (QWidget* w : {static_cast<QWidget*>(portCombo_), static_cast<QWidget*>(addPort_),
                       static_cast<QWidget*>(verify_)})
        w->setEnabled(!busy);
    removePort_->setEnabled(!busy && ports_->currentItem());
    // logBroken_ is never cleared, so after a failed log write Write Next stays disabled until the
    // window is closed.
    writeNext_->setEnabled(!busy && !logBroken_);
}

void GroupWriteWindow::addPort() {
    // The text is trimmed, and empty or exactly duplicated names are ignored. For example, " COM3
    // " is added as "COM3", and adding "COM3" a second time does nothing.
    const QString port = portCombo_->currentText().trimmed();
    if (port.isEmpty() || !ports_->findItems(port, Qt::MatchExactly).isEmpty()) return;
    ports_->addItem(port);
    updateControls();
}

void GroupWriteWindow::removePort() {
    // With no current item this deletes a null pointer and does nothing. The button is disabled
    // then anyway.
    delete ports_->currentItem();
    updateControls();
}

void GroupWriteWindow::browseDataFile() {
    const QString path =
        prompter_.openFileName(this, txt(T::DataFile) + QStringLiteral(" (*.dat)"));
    // Setting the text fires textChanged, which selects the data-file option and updates the
    // default log path.
    if (!path.isEmpty()) dataFileEdit_->setText(path);
}

void GroupWriteWindow::chooseLogPath() {
    const QString path = prompter_.saveFileName(this, logEdit_->text(),
                                                plain(T::GwLogFilter) + QStringLiteral(" (*.csv)"));
    if (path.isEmpty()) return;
    // Once a log path is chosen, updateDefaultLogPath no longer overwrites it, whatever data
    // source is picked later.
    logChosen_ = true;
    logEdit_->setText(path);
}

// Beside the data file; for working data that was never saved, in the home folder.
void GroupWriteWindow::updateDefaultLogPath() {
    // The log is fixed once the user chose one or a run started.
    if (logChosen_ || writer_) return;
    // dataModified is the state in which Save asks for a name (see FileCommands::save). So the
    // current file name then lends only its title, and the log goes into the home folder.
    QString source = state_.workspace.dataModified
                         ? QDir::home().filePath(fileTitleOf(state_.workspace.curFileName))
                         : state_.workspace.curFileName;
    // A non-empty data-file path takes precedence over the working data. An empty path falls back
    // to the source computed above.
    if (dataFile_->isChecked() && !dataFileEdit_->text().isEmpty()) source = dataFileEdit_->text();
    // The default path is derived from the data source and today's date.
    logEdit_->setText(defaultFleetLogPath(source, QDate::currentDate()));
}

// The data and the log of the run: fixed by its first radio. False (after a
// message) when either cannot be had; nothing is written then.
bool GroupWriteWindow::startRun() {
    FleetData fleet;
    // The log is appended to: named as the data file, it would destroy it.
    if (dataFile_->isChecked() && sameFile(dataFileEdit_->text(), logEdit_->text())) {
        prompter_.tell(this, txt(T::GwLogIsDataFile), Prompter::Icon::Exclamation);
        return false;
    }
    // A data file is read fresh here. A read failure names the file on a second line of the
    // message.
    if (dataFile_->isChecked()) {
        const FileResult loaded = loadFleetData(dataFileEdit_->text(), fleet);
        if (!loaded.ok()) {
            prompter_.tell(this,
                           txt(loaded.status == FileResult::Status::VersionError
                                   ? T::FileVersionError
                                   : T::FileError) +
                               QLatin1Char('\n') + dataFileEdit_->text(),
                           Prompter::Icon::Exclamation);
            return false;
        }
    } else {
        // Before the working data is taken, what open editors still hold in their controls is
        // stored, so typed values reach the radios. A null function is skipped.
        if (commitEditors_) commitEditors_();
        fleet = fleetDataOf(state_.workspace);
    }
    // A fleet with no channel to write is refused before the log is opened.
    if (!hasChannelToWrite(fleet.workspace)) {
        prompter_.tell(this, txt(T::NeedOneChannel));
        return false;
    }
    // The log opens only after both data checks passed. A failure leaves writer_ null, so the next
    // press starts over from the data choice.
    if (const FileResult opened = log_.open(logEdit_->text()); !opened.ok()) {
        prompter_.tell(this, txt(T::GwLogFailed).arg(logEdit_->text(), opened.message()),
                       Prompter::Icon::Critical);
        return false;
    }
    // writer_ is created only after every check passed. Its existence is what marks the run as
    // started for updateControls and updateDefaultLogPath, so each earlier return leaves the
    // window unchanged.
    writer_ = std::make_unique<GroupWriter>(std::move(fleet));
    // The writer's questions and reports come back through these callbacks, and each dialog opens
    // with this window as its parent.
    writer_->confirmRewrite = [this](const FleetRadio& radio) {
        return prompter_.ask(this, txt(T::GwAlreadyWritten).arg(radio.serial),
                             Prompter::Buttons::OkCancel,
                             Prompter::Icon::Question) == Prompter::Answer::Ok;
    };
    writer_->askPassword = [this](const QString& current) {
        return prompter_.password(this, current);
    };
    writer_->progress = [this](int port, FleetStage stage, int percent) {
        showProgress(port, stage, percent);
    };
    writer_->radioEnded = [this](const FleetRadio& radio) { radioEnded(radio); };
    writer_->roundEnded = [this] { roundEnded(); };
    return true;
}

void GroupWriteWindow::writeNextRadio() {
    if (running() || logBroken_) return;
    QStringList ports;
    // Ports are taken in list order. Index i here is the port index used by showProgress and
    // bars_.
    for (int i = 0; i < ports_->count(); ++i)
        ports << ports_->item(i)->text();
    if (ports.isEmpty()) {
        prompter_.tell(this, txt(T::GwNoPort), Prompter::Icon::Exclamation);
        return;
    }
    // Only the first press calls startRun. Later presses reuse writer_, so their data and log stay
    // those of the first radio.
    if (!writer_ && !startRun()) return;
    writer_->verify = verify_->isChecked();
    writer_->langIndex = langIndex();
    // The password is handed over at every round and read back in roundEnded, so one entered
    // during a round carries over to the next.
    writer_->enteredPassword = state_.enteredPassword;
    writer_->setPorts(ports);
    // The bars are rebuilt before startRound, so the first progress callback already finds a bar
    // for each port index.
    buildProgressBars(ports);
    writer_->startRound();
    updateControls();
}

void GroupWriteWindow::buildProgressBars(const QStringList& ports) {
    // Deleting the old bars also removes them from progressLayout_, so a changed port list leaves
    // no stale bar.
    qDeleteAll(bars_);
    bars_.clear();
    for (int i = 0; i < ports.size(); ++i) {
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("ProgressPort%1").arg(i));
        // The bar keeps its port's name, which every stage text and the final outcome text show.
        bar->setProperty("port", ports[i]);
        progressLayout_->addWidget(bar);
        bars_ << bar;
        showProgress(i, FleetStage::Waiting, 0);
    }
}

void GroupWriteWindow::showProgress(int port, FleetStage stage, int percent) {
    // QList::value returns a null pointer for an index out of range, so progress for a port
    // without a bar is ignored.
    QProgressBar* bar = bars_.value(port);
    if (!bar) return;
    const QString name = bar->property("port").toString();
    switch (stage) {
    case FleetStage::Waiting:
        bar->setFormat(txt(T::GwStageWaiting).arg(name));
        break;
    case FleetStage::Identifying:
        bar->setFormat(txt(T::GwStageInfo).arg(name));
        break;
    case FleetStage::Writing:
        bar->setFormat(txt(T::GwStageWrite).arg(name));
        break;
    case FleetStage::Verifying:
        bar->setFormat(txt(T::GwStageVerify).arg(name));
        break;
    case FleetStage::Done:
        // Done does not set a value; radioEnded sets the bar to 100 and writes the outcome.
        return; // the row in the table says how it ended
    }
    bar->setValue(percent);
}

void GroupWriteWindow::radioEnded(const FleetRadio& radio) {
    // counts_ is indexed by the outcome and never reset, so the counts cover every round of this
    // window.
    ++counts_[int(radio.outcome)];
    // If the port is not in the writer's list, indexOf gives -1 and no bar is updated, but the
    // radio still gets its table row and log line.
    const int port = int(writer_->ports().indexOf(radio.port));
    if (QProgressBar* bar = bars_.value(port)) {
        bar->setValue(100);
        bar->setFormat(radio.port + QStringLiteral(": ") + outcomeText(radio.outcome, langIndex()));
    }
    const QStringList cells = {radio.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                               radio.port,
                               radio.serial,
                               fleetBandText(radio.band, langIndex()),
                               radio.version,
                               outcomeText(radio.outcome, langIndex()),
                               radio.detail};
    const int row = table_->rowCount();
    table_->insertRow(row);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setToolTip(cells[c]); // a long detail is read whole here
        table_->setItem(row, c, item);
    }
    table_->scrollToBottom();
    // Each radio is written to the log file as soon as it ends, not at the end of the round.
    const FileResult logged = log_.append(logRowOf(radio, writer_->data()));
    // Only the first failure shows a message. Later radios of the same round are still attempted
    // in the log, while Write Next stays blocked.
    if (!logged.ok() && !logBroken_) {
        // Without its log a run would lose what it did: no further radio.
        logBroken_ = true;
        prompter_.tell(this, txt(T::GwLogFailed).arg(log_.path(), logged.message()),
                       Prompter::Icon::Critical);
    }
}

void GroupWriteWindow::roundEnded() {
    // The password is kept in the application state, so the next round and other windows reuse it.
    state_.enteredPassword = writer_->enteredPassword;
    // Example: two radios written and verified, one written, one refused and none failed give a
    // total of 4, "written" 3, refused 1 and failed 0.
    const int total = counts_[0] + counts_[1] + counts_[2] + counts_[3];
    summary_->setText(txt(T::GwSummary)
                          .arg(total)
                          .arg(counts_[int(FleetOutcome::WrittenAndVerified)] +
                               counts_[int(FleetOutcome::Written)])
                          .arg(counts_[int(FleetOutcome::Refused)])
                          .arg(counts_[int(FleetOutcome::Failed)]));
    // The last column is left out so that it keeps stretching over the remaining width.
    for (int c = 0; c + 1 < table_->columnCount(); ++c)
        table_->resizeColumnToContents(c);
    updateControls();
    // Focus goes back to Write Next, ready for the next radio.
    writeNext_->setFocus();
}

void GroupWriteWindow::closeEvent(QCloseEvent* event) {
    // Closing is always accepted, even mid-round. The writer is stopped first.
    if (writer_) writer_->stop();
    event->accept();
}

// ---- The command -----------------------------------------------------------

void showGroupWriteWindow(WindowServices& window, AppState& state, Prompter& prompter) {
    QMdiArea* mdi = window.mdiArea();
    // Only one Group Write window exists. An open one is brought to the front instead of building
    // a second.
    if (auto* open = mdi->findChild<QMdiSubWindow*>(QStringLiteral("FrmGroupWriteWindow"))) {
        mdi->setActiveSubWindow(open);
        return;
    }
    // This callback stores what the editors still hold. startRun calls it only when the working
    // data is the source.
    auto* content = new GroupWriteWindow(state, prompter, [&window] { window.commitPendingInput(); });
    // The window opens at 720 by 520 as a child window of the main window.
    showChildWindow(window, content, QStringLiteral("FrmGroupWrite"), QSize(720, 520));
}

} // namespace zelk7m
