// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer_commands.h"

#include "dialogs.h"
#include "file_commands.h"
#include "interchange_commands.h"
#include "window_services.h"

#include "editors/data_history.h"
#include "editors/functions/radio_info_window.h"
#include "files/app_state.h"
#include "link/serial_ports.h"
#include "link/transfer.h"
#include "model/option_features.h"
#include "model/radio_info.h"

#include <QTimer>

namespace zelk7m {

// The engine talks to the port through link_ and reports back through this object's prompt and
// notice methods. The object is parented to the main widget.
TransferCommands::TransferCommands(WindowServices& window, AppState& state, Prompter& prompter,
                                   DataHistory& history, FileCommands& files,
                                   InterchangeCommands& checks)
    : QObject(window.mainWidget()), window_(window), files_(files), checks_(checks), state_(state),
      prompter_(prompter), history_(history), engine_(link_, *this, state.workspace.identity) {
    link_.setEngine(&engine_);
    // Single-shot 100 ms timer: writeToRadio() starts it after committing pending input, and
    // writeSecondStage() runs on its timeout.
    waitSaveDataTimer_ = new QTimer(this);
    waitSaveDataTimer_->setObjectName(QStringLiteral("WaitSaveDataTimer"));
    waitSaveDataTimer_->setSingleShot(true);
    waitSaveDataTimer_->setInterval(100);
    connect(waitSaveDataTimer_, &QTimer::timeout, this, &TransferCommands::writeSecondStage);
}

// Port, handshaking, stop bits and the remembered password are handed to the engine before each
// transfer.
void TransferCommands::takePortSettings() {
    engine_.setPort({state_.setup.comPort, state_.setup.handshaking, state_.setup.stopBits});
    engine_.setEnteredPassword(state_.enteredPassword);
}

// While the progress window is open, questions and notices are parented to it; otherwise they go
// to the main window.
QWidget* TransferCommands::questionParent() const {
    return progress_ ? static_cast<QWidget*>(progress_.data()) : window_.mainWidget();
}

// The progress window closes only when the transfer has ended.
bool TransferCommands::runTransfer(T caption, CloneOp op) {
    // The flags are reset so that a previous transfer's result cannot leak into this one.
    ended_ = false;
    succeeded_ = false;
    stopped_ = false;
    runningOp_ = op;
    TransferProgressDialog dialog(txt(caption), window_.mainWidget());
    // progress_ points at a dialog on the stack only while exec() runs. It is cleared afterwards,
    // so callbacks that check it do nothing once the dialog is gone.
    progress_ = &dialog;
    connect(&dialog, &TransferProgressDialog::stopRequested, this, &TransferCommands::stopTransfer);
    // The transfer starts from the dialog's own event loop. transferEnded() then closes the dialog
    // with done(), which ends exec().
    QTimer::singleShot(0, &dialog, [this] { engine_.startTransfer(); });
    dialog.exec();
    progress_ = nullptr;
    runningOp_ = CloneOp::None;
    // A password entered during the transfer is kept for the next one.
    state_.enteredPassword = engine_.enteredPassword();
    return succeeded_;
}

// Cancel or Escape on the progress window. A read stops at once; a write
// first asks, since the radio keeps what it got so far.
void TransferCommands::stopTransfer() {
    // If no transfer is running, Stop only closes the progress window.
    if (!engine_.isRunning()) {
        if (progress_) progress_->done(QDialog::Rejected);
        return;
    }
    if (runningOp_ == CloneOp::Write &&
        prompter_.ask(progress_, txt(T::StopWriteQuestion), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) != Prompter::Answer::Ok)
        return;
    // The engine is checked again because the question's event loop may have let the transfer
    // finish.
    if (!engine_.isRunning()) return; // it ended while the question was open
    stopped_ = true;
    engine_.stop();
}

// Order: close the open windows, take the port settings, prepare, then ask about discarding
// changed data and about the read. Each refusal after a successful prepareTransfer calls abandon()
// on the engine.
void TransferCommands::readFromRadio() {
    window_.closeCurAllWindows();
    takePortSettings();
    engine_.setTestMode(state_.workspace.testModeOn);
    if (!engine_.prepareTransfer(CloneOp::Read)) return;
    link_.closePort();
    if (!files_.mayDiscardData()) {
        engine_.abandon();
        return;
    }
    if (prompter_.ask(window_.mainWidget(), txt(T::ReadQuestion), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) != Prompter::Answer::Ok) {
        engine_.abandon();
        return;
    }
    // The image is emptied only after both questions are answered with OK.
    engine_.clearImage();
    if (!runTransfer(T::ReadCaption, CloneOp::Read)) return;
    // The read image becomes the working data only when the transfer succeeded.
    adoptReadImage(state_.workspace, engine_, state_.featureFlags);
    window_.showNewData();
    prompter_.tell(window_.mainWidget(), txt(T::ReadCompleted));
    emit readSucceeded();
}

// Starting the timer again while it is running only restarts it, so repeated calls lead to one
// second stage.
void TransferCommands::writeToRadio() {
    window_.commitPendingInput();
    waitSaveDataTimer_->start();
}

void TransferCommands::writeSecondStage() {
    // With no channel to write, the user is told, and nothing is prepared or asked.
    if (!hasChannelToWrite(state_.workspace)) {
        prompter_.tell(window_.mainWidget(), txt(T::NeedOneChannel));
        return;
    }
    if (!checks_.confirmWrite()) return;
    takePortSettings();
    engine_.setTestMode(state_.workspace.testModeOn);
    if (!engine_.prepareTransfer(CloneOp::Write)) return;
    link_.closePort();
    if (prompter_.ask(window_.mainWidget(), txt(T::WriteQuestion), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) != Prompter::Answer::Ok) {
        engine_.abandon();
        return;
    }
    // The write image is built from the workspace only after the user confirms.
    prepareWriteImage(state_.workspace, engine_);
    if (runTransfer(T::WriteCaption, CloneOp::Write))
        emit writeSucceeded(); // backup, verify, "Write Data Completed."
    else if (stopped_)
        prompter_.tell(window_.mainWidget(), txt(T::WriteNotCompleted),
                       Prompter::Icon::Exclamation);
}

// Runs without a progress window: progress_ stays null, so progress callbacks do nothing and
// questions go to the main window. The free function runTransfer drives the engine until ended_ is
// set.
void TransferCommands::readRadioInformation() {
    takePortSettings();
    if (!engine_.prepareTransfer(CloneOp::RadioInfo)) return;
    engine_.clearImage();
    ended_ = false;
    succeeded_ = false;
    zelk7m::runTransfer(engine_, ended_);
    state_.enteredPassword = engine_.enteredPassword();
    if (!succeeded_) return;
    // The radio information is decoded from the read image together with the radio's firmware
    // version.
    state_.workspace.info = decodeRadioInfo(engine_.image(), engine_.radio().firmwareVersion);
    completeFeatureFlags(state_.featureFlags, engine_.image());
    showRadioInformation(state_, window_.mainWidget());
}

// LinkPrompts --------------------------------------------------------------

bool TransferCommands::askRetry() {
    // Retry only when the answer is OK; any other answer gives false.
    return prompter_.ask(questionParent(), txt(T::CheckConnection), Prompter::Buttons::OkCancel,
                         Prompter::Icon::Question) == Prompter::Answer::Ok;
}

std::optional<QString> TransferCommands::askPassword(const QString& current) {
    return prompter_.password(questionParent(), current);
}

// Notices use the exclamation icon, except a port that cannot be opened, which is critical. Its
// detail is added on a new line only when it is not empty.
void TransferCommands::notify(const LinkNotice& notice) {
    QString text;
    Prompter::Icon icon = Prompter::Icon::Exclamation;
    switch (notice.kind) {
    case LinkNotice::CannotOpenPort:
        text = txt(T::CannotOpenPort) +
               (notice.detail.isEmpty() ? QString() : QStringLiteral("\n") + notice.detail);
        icon = Prompter::Icon::Critical;
        break;
    case LinkNotice::ModelTypeWrong:
        // The model lines are separated with "\r\n", as in the version notice.
        text = txt(T::ModelTypeWrong) + QStringLiteral("\r\n") + txt(T::PcIs) + notice.pc +
               QStringLiteral("\r\n") + txt(T::RadioIs) + notice.radio;
        break;
    case LinkNotice::VersionWrong:
        text = txt(T::PcVersionIs) + notice.pc + QStringLiteral("\r\n") + txt(T::RadioVersionIs) +
               notice.radio;
        break;
    case LinkNotice::BandDifferent:
        text = txt(T::BandDifferent);
        break;
    case LinkNotice::PasswordFailure:
        text = txt(T::PassWordFailure);
        break;
    case LinkNotice::CheckConnection:
        text = txt(T::CheckConnection);
        break;
    }
    prompter_.tell(questionParent(), text, icon);
}

void TransferCommands::progress(int percent) {
    if (progress_) progress_->setProgressValue(percent);
}

void TransferCommands::searching(bool on) {
    if (progress_) progress_->setSearching(on);
}

void TransferCommands::searchTrying(const PortSettings& settings) {
    if (progress_) progress_->setSearchTrying(settings, describePort(settings.port, langIndex()));
}

// Found settings go into both the program state and the setup file, so later transfers and later
// starts begin with them. The status display is refreshed afterwards.
void TransferCommands::portSettingsFound(const PortSettings& settings) {
    state_.setup.comPort = settings.port;
    state_.setup.handshaking = settings.handshaking;
    state_.setup.stopBits = settings.stopBits;
    writePortSettings(state_.setupIniPath(), settings.port, settings.handshaking,
                      settings.stopBits);
    window_.updateStatus();
}

// Records the outcome that runTransfer() returns. The dialog result follows the outcome, and
// done() ends the dialog's exec().
void TransferCommands::transferEnded(CloneOp, bool success) {
    ended_ = true;
    succeeded_ = success;
    if (progress_) progress_->done(success ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace zelk7m
