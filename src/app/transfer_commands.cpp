// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer_commands.h"

#include "dialogs.h"
#include "interchange_commands.h"
#include "main_window.h"
#include "safety_commands.h"

#include "editors/data_history.h"
#include "editors/functions/radio_info_window.h"
#include "files/app_state.h"
#include "link/serial_ports.h"
#include "link/transfer.h"
#include "model/option_features.h"
#include "model/radio_info.h"

#include <QTimer>

namespace zelk7m {

TransferCommands::TransferCommands(MainWindow& window, AppState& state, Prompter& prompter,
                                   DataHistory& history)
    : QObject(&window), window_(window), state_(state), prompter_(prompter), history_(history),
      engine_(link_, *this, state.workspace.Identity) {
    link_.setEngine(&engine_);
    waitSaveDataTimer_ = new QTimer(this);
    waitSaveDataTimer_->setObjectName(QStringLiteral("WaitSaveDataTimer"));
    waitSaveDataTimer_->setSingleShot(true);
    waitSaveDataTimer_->setInterval(100);
    connect(waitSaveDataTimer_, &QTimer::timeout, this, &TransferCommands::writeSecondStage);
}

void TransferCommands::takePortSettings() {
    engine_.Port = {state_.setup.ComPort, state_.setup.Handshaking, state_.setup.StopBits};
    engine_.EnteredPassword = state_.enteredPassword;
}

QWidget* TransferCommands::questionParent() const {
    return progress_ ? static_cast<QWidget*>(progress_.data()) : &window_;
}

// The progress window closes only when the transfer has ended.
bool TransferCommands::runTransfer(T caption, CloneOp op) {
    ended_ = false;
    succeeded_ = false;
    stopped_ = false;
    runningOp_ = op;
    FrmProgress dialog(Txt(caption), &window_);
    progress_ = &dialog;
    connect(&dialog, &FrmProgress::stopRequested, this, &TransferCommands::stopTransfer);
    QTimer::singleShot(0, &dialog, [this] { engine_.StartCloneTransfer(); });
    dialog.exec();
    progress_ = nullptr;
    runningOp_ = CloneOp::None;
    state_.enteredPassword = engine_.EnteredPassword;
    return succeeded_;
}

// Cancel or Escape on the progress window. A read stops at once; a write
// first asks, since the radio keeps what it got so far.
void TransferCommands::stopTransfer() {
    if (!engine_.isRunning()) {
        if (progress_) progress_->done(QDialog::Rejected);
        return;
    }
    if (runningOp_ == CloneOp::Write &&
        prompter_.ask(progress_, Txt(T::StopWriteQuestion), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) != Prompter::Answer::Ok)
        return;
    if (!engine_.isRunning()) return; // it ended while the question was open
    stopped_ = true;
    engine_.Stop();
}

void TransferCommands::readFromRadio() {
    window_.CloseCurAllWindows();
    takePortSettings();
    engine_.TestModeOn = state_.workspace.TestModeOn;
    if (!engine_.PrepareCloneTransfer(CloneOp::Read)) return;
    link_.closePort();
    if (!window_.mayDiscardData()) {
        engine_.Abandon();
        return;
    }
    if (prompter_.ask(&window_, Txt(T::ReadQuestion), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) != Prompter::Answer::Ok) {
        engine_.Abandon();
        return;
    }
    engine_.Image.clear();
    if (!runTransfer(T::ReadCaption, CloneOp::Read)) return;
    AdoptReadImage(state_.workspace, engine_, state_.featureFlags);
    window_.showNewData();
    prompter_.tell(&window_, Txt(T::ReadCompleted));
    KeepReadBackup(window_);
}

void TransferCommands::writeToRadio() {
    window_.commitPendingInput();
    waitSaveDataTimer_->start();
}

void TransferCommands::writeSecondStage() {
    if (!HasChannelToWrite(state_.workspace)) {
        prompter_.tell(&window_, Txt(T::NeedOneChannel));
        return;
    }
    if (!ConfirmWriteDespiteProblems(window_)) return;
    takePortSettings();
    engine_.TestModeOn = state_.workspace.TestModeOn;
    if (!engine_.PrepareCloneTransfer(CloneOp::Write)) return;
    link_.closePort();
    if (prompter_.ask(&window_, Txt(T::WriteQuestion), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) != Prompter::Answer::Ok) {
        engine_.Abandon();
        return;
    }
    PrepareWriteImage(state_.workspace, engine_);
    history_.settle(); // the forms the image takes back into the data
    if (runTransfer(T::WriteCaption, CloneOp::Write))
        FinishWrite(window_); // backup, verify, "Write Data Completed."
    else if (stopped_)
        prompter_.tell(&window_, Txt(T::WriteNotCompleted), Prompter::Icon::Exclamation);
}

void TransferCommands::readRadioInformation() {
    takePortSettings();
    if (!engine_.PrepareCloneTransfer(CloneOp::RadioInfo)) return;
    engine_.Image.clear();
    ended_ = false;
    succeeded_ = false;
    RunTransfer(engine_, ended_);
    state_.enteredPassword = engine_.EnteredPassword;
    if (!succeeded_) return;
    state_.workspace.Info = DecodeRadioInfo(engine_.Image, engine_.RadioFirmwareVersion);
    CompleteFeatureFlags(state_.featureFlags, engine_.Image);
    ShowRadioInformation(state_, &window_);
}

// LinkPrompts --------------------------------------------------------------

bool TransferCommands::askRetry() {
    return prompter_.ask(questionParent(), Txt(T::CheckConnection), Prompter::Buttons::OkCancel,
                         Prompter::Icon::Question) == Prompter::Answer::Ok;
}

std::optional<QString> TransferCommands::askPassword(const QString& current) {
    return prompter_.password(questionParent(), current);
}

void TransferCommands::notify(const LinkNotice& notice) {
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
    prompter_.tell(questionParent(), text, icon);
}

void TransferCommands::progress(int percent) {
    if (progress_) progress_->SetProgressValue(percent);
}

void TransferCommands::searching(bool on) {
    if (progress_) progress_->setSearching(on);
}

void TransferCommands::searchTrying(const PortSettings& settings) {
    if (progress_) progress_->setSearchTrying(settings, describePort(settings.Port, LangIndex()));
}

void TransferCommands::portSettingsFound(const PortSettings& settings) {
    state_.setup.ComPort = settings.Port;
    state_.setup.Handshaking = settings.Handshaking;
    state_.setup.StopBits = settings.StopBits;
    WritePortSettings(state_.setupIniPath(), settings.Port, settings.Handshaking,
                      settings.StopBits);
    window_.updateStatus();
}

void TransferCommands::transferEnded(CloneOp, bool success) {
    ended_ = true;
    succeeded_ = success;
    if (progress_) progress_->done(success ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace zelk7m
