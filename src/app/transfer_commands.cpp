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

TransferCommands::TransferCommands(WindowServices& window, AppState& state, Prompter& prompter,
                                   DataHistory& history, FileCommands& files,
                                   InterchangeCommands& checks)
    : QObject(window.mainWidget()), window_(window), files_(files), checks_(checks), state_(state),
      prompter_(prompter), history_(history), engine_(link_, *this, state.workspace.Identity) {
    link_.setEngine(&engine_);
    waitSaveDataTimer_ = new QTimer(this);
    waitSaveDataTimer_->setObjectName(QStringLiteral("WaitSaveDataTimer"));
    waitSaveDataTimer_->setSingleShot(true);
    waitSaveDataTimer_->setInterval(100);
    connect(waitSaveDataTimer_, &QTimer::timeout, this, &TransferCommands::writeSecondStage);
}

void TransferCommands::takePortSettings() {
    engine_.setPort({state_.setup.ComPort, state_.setup.Handshaking, state_.setup.StopBits});
    engine_.setEnteredPassword(state_.enteredPassword);
}

QWidget* TransferCommands::questionParent() const {
    return progress_ ? static_cast<QWidget*>(progress_.data()) : window_.mainWidget();
}

// The progress window closes only when the transfer has ended.
bool TransferCommands::runTransfer(T caption, CloneOp op) {
    ended_ = false;
    succeeded_ = false;
    stopped_ = false;
    runningOp_ = op;
    TransferProgressDialog dialog(Txt(caption), window_.mainWidget());
    progress_ = &dialog;
    connect(&dialog, &TransferProgressDialog::stopRequested, this, &TransferCommands::stopTransfer);
    QTimer::singleShot(0, &dialog, [this] { engine_.startTransfer(); });
    dialog.exec();
    progress_ = nullptr;
    runningOp_ = CloneOp::None;
    state_.enteredPassword = engine_.enteredPassword();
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
    engine_.stop();
}

void TransferCommands::readFromRadio() {
    window_.CloseCurAllWindows();
    takePortSettings();
    engine_.setTestMode(state_.workspace.TestModeOn);
    if (!engine_.prepareTransfer(CloneOp::Read)) return;
    link_.closePort();
    if (!files_.mayDiscardData()) {
        engine_.abandon();
        return;
    }
    if (prompter_.ask(window_.mainWidget(), Txt(T::ReadQuestion), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) != Prompter::Answer::Ok) {
        engine_.abandon();
        return;
    }
    engine_.clearImage();
    if (!runTransfer(T::ReadCaption, CloneOp::Read)) return;
    AdoptReadImage(state_.workspace, engine_, state_.featureFlags);
    window_.showNewData();
    prompter_.tell(window_.mainWidget(), Txt(T::ReadCompleted));
    emit readSucceeded();
}

void TransferCommands::writeToRadio() {
    window_.commitPendingInput();
    waitSaveDataTimer_->start();
}

void TransferCommands::writeSecondStage() {
    if (!HasChannelToWrite(state_.workspace)) {
        prompter_.tell(window_.mainWidget(), Txt(T::NeedOneChannel));
        return;
    }
    if (!checks_.confirmWrite()) return;
    takePortSettings();
    engine_.setTestMode(state_.workspace.TestModeOn);
    if (!engine_.prepareTransfer(CloneOp::Write)) return;
    link_.closePort();
    if (prompter_.ask(window_.mainWidget(), Txt(T::WriteQuestion), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) != Prompter::Answer::Ok) {
        engine_.abandon();
        return;
    }
    PrepareWriteImage(state_.workspace, engine_);
    if (runTransfer(T::WriteCaption, CloneOp::Write))
        emit writeSucceeded(); // backup, verify, "Write Data Completed."
    else if (stopped_)
        prompter_.tell(window_.mainWidget(), Txt(T::WriteNotCompleted),
                       Prompter::Icon::Exclamation);
}

void TransferCommands::readRadioInformation() {
    takePortSettings();
    if (!engine_.prepareTransfer(CloneOp::RadioInfo)) return;
    engine_.clearImage();
    ended_ = false;
    succeeded_ = false;
    RunTransfer(engine_, ended_);
    state_.enteredPassword = engine_.enteredPassword();
    if (!succeeded_) return;
    state_.workspace.Info = DecodeRadioInfo(engine_.image(), engine_.radio().firmwareVersion);
    CompleteFeatureFlags(state_.featureFlags, engine_.image());
    ShowRadioInformation(state_, window_.mainWidget());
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
