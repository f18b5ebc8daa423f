// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone_engine.h"

#include "model/radio_info.h"
#include "model/text_codecs.h"

#include <cmath>

namespace zelk7m {

namespace {
constexpr char OpenMessage[] = "PROGRAM";
constexpr quint8 Ack = 0x06;
constexpr quint8 Identify = 0x02;
constexpr quint8 End = 'E';
constexpr int IdentificationLength = 14;
constexpr int IdentificationCopyAddress = 0x0A50;
constexpr int IdentificationBandByte = 6;
// Of the password block a radio-information read keeps the bytes before the
// password (manufacture and user code); the password itself is never stored.
constexpr int PasswordOffset = 12;

int firstAddress(CloneOp op) {
    return op == CloneOp::RadioInfo ? 0x1A10 : 0;
}
} // namespace

QString EnglishText(const LinkNotice& notice) {
    switch (notice.kind) {
    case LinkNotice::CannotOpenPort:
        return notice.detail.isEmpty()
                   ? QStringLiteral("Cannot Open Communication Port.")
                   : QStringLiteral("Cannot Open Communication Port.\n") + notice.detail;
    case LinkNotice::ModelTypeWrong:
        return QStringLiteral("Model type is wrong.\nPC is %1\nRadio is %2")
            .arg(notice.pc, notice.radio);
    case LinkNotice::VersionWrong:
        return QStringLiteral("PC Version is %1\nRadio Version is %2").arg(notice.pc, notice.radio);
    case LinkNotice::BandDifferent:
        return QStringLiteral("Frequency band is different!");
    case LinkNotice::PasswordFailure:
        return QStringLiteral("PassWord Failure!");
    case LinkNotice::CheckConnection:
        return QStringLiteral("Check Connection. Retry or Cancel?");
    }
    return {};
}

CloneEngine::CloneEngine(LinkIo& io, LinkPrompts& prompts, const RadioIdentity& identity)
    : io_(io), prompts_(prompts), identity_(identity) {}

// ---- Set-up and sending ----------------------------------------------------

bool CloneEngine::PrepareCloneTransfer(CloneOp op) {
    CloneOp_ = op;
    switch (op) {
    case CloneOp::Read:
        CloneBlockSize = 64, CloneEndAddr = 6640;
        break;
    case CloneOp::Write:
        CloneBlockSize = 16, CloneEndAddr = 6640;
        break;
    case CloneOp::RadioInfo:
        CloneBlockSize = 16, CloneEndAddr = 6928;
        break;
    default:
        CloneOp_ = CloneOp::None;
        return false;
    }
    CloneAddr = firstAddress(op) - CloneBlockSize;
    ProgressLast = 0;
    AwaitingReply = false;
    io_.closePort();
    QString reason;
    if (!io_.openPort(Port, &reason)) {
        prompts_.notify({LinkNotice::CannotOpenPort, {}, {}, reason});
        CloneOp_ = CloneOp::None;
        return false;
    }
    return true;
}

void CloneEngine::StartCloneTransfer() {
    if (!io_.isPortOpen()) {
        QString reason;
        if (!io_.openPort(Port, &reason)) {
            prompts_.notify({LinkNotice::CannotOpenPort, {}, {}, reason});
            EndCloneTransfer(false);
            return;
        }
    }
    LinkRetryCount = 0;
    SendOpen();
}

void CloneEngine::Abandon() {
    io_.closePort();
    io_.stopReplyTimer();
    CloneOp_ = CloneOp::None;
    ReadStep = WriteStep = 0;
    AwaitingReply = false;
}

void CloneEngine::Stop() {
    if (CloneOp_ == CloneOp::None) return;
    if (CloneOp_ == CloneOp::PortSearch) {
        // The search stands in for the read or write it interrupted.
        CloneOp_ = SavedCloneOp;
        prompts_.searching(false);
    }
    EndCloneTransfer(false);
}

void CloneEngine::sendMessage(QByteArrayView bytes, int replyLength) {
    io_.startReplyTimer();
    replyLength_ = replyLength;
    io_.send(bytes, replyLength);
}

void CloneEngine::SendOpen() {
    if (CloneOp_ == CloneOp::Write)
        WriteStep = 1, ReadStep = 0;
    else
        ReadStep = 1, WriteStep = 0;
    AwaitingReply = true;
    sendMessage(OpenMessage, 1);
}

void CloneEngine::sendIdentify() {
    const char byte = char(Identify);
    sendMessage(QByteArrayView(&byte, 1), IdentificationLength);
}

void CloneEngine::sendAcknowledge() {
    const char byte = char(Ack);
    sendMessage(QByteArrayView(&byte, 1), 1);
}

void CloneEngine::sendEnd(int& step) {
    step = 69;
    const char byte = End;
    sendMessage(QByteArrayView(&byte, 1), 1);
}

void CloneEngine::requestBlock(int address) {
    const char request[] = {'R', char(address >> 8), char(address), char(CloneBlockSize)};
    sendMessage(QByteArrayView(request, 4), CloneBlockSize + 4);
}

void CloneEngine::sendBlock(int address, QByteArrayView data) {
    QByteArray block;
    block.reserve(4 + data.size());
    block.append('W').append(char(address >> 8)).append(char(address)).append(char(data.size()));
    block.append(data);
    sendMessage(block, 1);
}

// ---- Receiving -------------------------------------------------------------

bool CloneEngine::isAcknowledge(QByteArrayView reply) const {
    return reply.size() == 1 && quint8(reply[0]) == Ack;
}

bool CloneEngine::isIdentification(QByteArrayView reply) const {
    return reply.size() == IdentificationLength && reply[0] == 'P';
}

// A data block for that address whose length byte matches its size.
bool CloneEngine::isBlockFor(QByteArrayView reply, int address) const {
    return reply.size() >= 4 && reply[0] == 'W' && quint8(reply[1]) == ((address >> 8) & 0xFF) &&
           quint8(reply[2]) == (address & 0xFF) && reply.size() == quint8(reply[3]) + 4;
}

int& CloneEngine::currentStep() {
    return CloneOp_ == CloneOp::Write ? WriteStep : ReadStep;
}

void CloneEngine::OnReceive(QByteArrayView input) {
    if (!AwaitingReply || CloneOp_ == CloneOp::None) return;
    const QByteArrayView reply = input.first(std::min<qsizetype>(input.size(), replyLength_));
    const bool readOrWrite = CloneOp_ == CloneOp::Read || CloneOp_ == CloneOp::Write;

    if (CloneOp_ == CloneOp::PortSearch) {
        if (isIdentification(reply)) takeIdentification(reply, true);
        if (isAcknowledge(reply) || isIdentification(reply)) SearchReply(reply);
        return;
    }
    if (isAcknowledge(reply)) {
        AdvanceStep();
    } else if (isIdentification(reply)) {
        takeIdentification(reply, readOrWrite);
        AdvanceStep();
    } else if (reply.size() >= 20 && isBlockFor(reply, TestDataAddress) &&
               (!readOrWrite || currentStep() == 4)) {
        std::copy_n(reply.data() + 4, TestData.size(), reinterpret_cast<char*>(TestData.data()));
        AdvanceStep();
    } else if (reply.size() >= 20 && isBlockFor(reply, PasswordBlockAddress) &&
               (!readOrWrite || currentStep() == 32)) {
        passwordBlock(reply);
    } else if (isBlockFor(reply, CloneAddr) && quint8(reply[3]) == CloneBlockSize) {
        storeBlock(reply);
        if (readOrWrite) updateProgress();
        AdvanceStep();
    }
    // Anything else is ignored: the reply timer will fire.
}

void CloneEngine::takeIdentification(QByteArrayView reply, bool copyToImage) {
    RadioModelCode = QString::fromLatin1(reply.sliced(1, 5));
    RadioBandCode = quint8(reply[IdentificationBandByte]);
    RadioFirmwareVersion = reply.sliced(8, 4).toByteArray();
    RadioVersion = NormalizeVersion(QString::fromLatin1(RadioFirmwareVersion));
    if (!copyToImage) return;
    for (int i = 0; i < IdentificationLength; ++i)
        if (i != IdentificationBandByte)
            Image.setU8(IdentificationCopyAddress + i, quint8(reply[i]));
}

void CloneEngine::storeBlock(QByteArrayView reply) {
    for (int i = 0; i < CloneBlockSize; ++i)
        Image.setU8(CloneAddr + i, quint8(reply[4 + i]));
}

void CloneEngine::passwordBlock(QByteArrayView reply) {
    if (PasswordMatches(reply, EnteredPassword)) {
        if (CloneOp_ == CloneOp::RadioInfo)
            for (int i = 0; i < PasswordOffset; ++i)
                Image.setU8(PasswordBlockAddress + i, quint8(reply[4 + i]));
        AdvanceStep();
        return;
    }
    io_.stopReplyTimer();
    if (const std::optional<QString> entered = prompts_.askPassword(EnteredPassword))
        EnteredPassword = PasswordEntry(*entered);
    if (PasswordMatches(reply, EnteredPassword)) {
        restartFromOpen();
        return;
    }
    prompts_.notify({LinkNotice::PasswordFailure, {}, {}, {}});
    EndCloneTransfer(false);
}

// ---- The step machine ------------------------------------------------------

void CloneEngine::AdvanceStep() {
    io_.stopReplyTimer();
    switch (CloneOp_) {
    case CloneOp::Read:
        advanceRead();
        break;
    case CloneOp::Write:
        advanceWrite();
        break;
    case CloneOp::RadioInfo:
        advanceRadioInfo();
        break;
    default:
        break;
    }
}

void CloneEngine::advanceRead() {
    switch (ReadStep) {
    case 1:
        ReadStep = 2, sendIdentify();
        break;
    case 2:
        ReadStep = 31, sendAcknowledge();
        break;
    case 31:
        ReadStep = 32, requestBlock(PasswordBlockAddress);
        break;
    case 32:
        ReadStep = 3, sendAcknowledge();
        break;
    case 3:
        if (!CheckRadioIdentity()) return EndCloneTransfer(false);
        ReadStep = 4;
        if (TestModeOn)
            requestBlock(TestDataAddress);
        else
            requestNextBlock();
        break;
    case 4:
        ReadStep = 5, sendAcknowledge();
        break;
    case 5:
        ReadStep = 4, requestNextBlock();
        break;
    case 69:
        EndCloneTransfer(true);
        break;
    default:
        EndCloneTransfer(false);
        break;
    }
}

void CloneEngine::advanceWrite() {
    switch (WriteStep) {
    case 1:
        WriteStep = 2, sendIdentify();
        break;
    case 2:
        WriteStep = 31, sendAcknowledge();
        break;
    case 31:
        WriteStep = 32, requestBlock(PasswordBlockAddress);
        break;
    case 32:
        WriteStep = 3, sendAcknowledge();
        break;
    case 3:
        if (!CheckRadioIdentity()) return EndCloneTransfer(false);
        WriteStep = 4;
        if (TestModeOn) {
            QByteArray block(CloneBlockSize, '\0');
            std::copy_n(reinterpret_cast<const char*>(TestData.data()),
                        std::min<int>(CloneBlockSize, int(TestData.size())), block.data());
            sendBlock(TestDataAddress, block);
        } else {
            sendNextBlock();
        }
        break;
    case 4:
        sendNextBlock();
        break;
    case 69:
        EndCloneTransfer(true);
        break;
    default:
        EndCloneTransfer(false);
        break;
    }
}

void CloneEngine::advanceRadioInfo() {
    switch (ReadStep) {
    case 1:
        ReadStep = 2, sendIdentify();
        break;
    case 2:
        ReadStep = 3, sendAcknowledge();
        break;
    case 3:
    case 5:
        ReadStep = 4, requestNextBlock();
        break;
    case 4:
        ReadStep = 5, sendAcknowledge();
        break;
    case 69:
        EndCloneTransfer(true);
        break;
    default:
        EndCloneTransfer(false);
        break;
    }
}

void CloneEngine::requestNextBlock() {
    CloneAddr += CloneBlockSize;
    if (CloneAddr < CloneEndAddr)
        requestBlock(CloneAddr);
    else
        sendEnd(ReadStep);
}

void CloneEngine::sendNextBlock() {
    CloneAddr += CloneBlockSize;
    if (CloneAddr >= CloneEndAddr) return sendEnd(WriteStep);
    updateProgress();
    sendBlock(CloneAddr, Image.slice(CloneAddr, CloneBlockSize));
}

// Model, version and band of the radio against the program's. A compatible
// radio that differs only in band is read (the read adopts its band) but not
// written.
bool CloneEngine::CheckRadioIdentity() {
    io_.stopReplyTimer();
    const QString pcModel = TrimAtNul(identity_.ModelCode);
    const QString radioModel = TrimAtNul(RadioModelCode);
    const bool modelDiffers = pcModel != radioModel;
    const bool versionOk = VersionCompatible(identity_.SoftwareVersion, RadioVersion);
    const bool bandDiffers = RadioBandCode != identity_.bandIndex();
    if (!modelDiffers && versionOk && !bandDiffers) return true;
    if (modelDiffers) {
        prompts_.notify({LinkNotice::ModelTypeWrong, pcModel, radioModel, {}});
        return false;
    }
    if (!versionOk) {
        prompts_.notify({LinkNotice::VersionWrong,
                         TrimAtNul(identity_.SoftwareVersion),
                         TrimAtNul(RadioVersion),
                         {}});
        return false;
    }
    if (CloneOp_ == CloneOp::Write) {
        prompts_.notify({LinkNotice::BandDifferent, {}, {}, {}});
        return false;
    }
    return true;
}

void CloneEngine::updateProgress() {
    const int percent = int(std::nearbyint(double(CloneAddr) * 100.0 / CloneEndAddr));
    if (percent - ProgressLast < 1) return;
    ProgressLast = percent;
    prompts_.progress(percent);
}

// A retried transfer opens the configured port again: whatever the radio
// was still sending is left behind, and a port search that found nothing
// leaves no probed port in its place.
void CloneEngine::restartFromOpen() {
    AwaitingReply = false;
    CloneAddr = firstAddress(CloneOp_) - CloneBlockSize;
    ProgressLast = 0;
    prompts_.progress(0);
    io_.closePort();
    StartCloneTransfer();
}

void CloneEngine::askRetryOrEnd() {
    AwaitingReply = false;
    if (prompts_.askRetry())
        restartFromOpen();
    else
        EndCloneTransfer(false);
}

void CloneEngine::EndCloneTransfer(bool success) {
    io_.closePort();
    io_.stopReplyTimer();
    const CloneOp ended = CloneOp_;
    CloneOp_ = CloneOp::None;
    ReadStep = 0;
    WriteStep = 0;
    AwaitingReply = false;
    LinkRetryCount = 0;
    prompts_.transferEnded(ended, success);
}

// ---- The reply timer -------------------------------------------------------

void CloneEngine::OnReplyTimeout() {
    io_.stopReplyTimer();
    const int step = currentStep();
    switch (CloneOp_) {
    case CloneOp::Read:
    case CloneOp::Write: {
        const bool retryStep =
            step == 3 || step == 4 || step == 32 || (CloneOp_ == CloneOp::Read && step == 5);
        if (step == 1 && ++LinkRetryCount < 3)
            SendOpen();
        else if (step == 1 || step == 2 || step == 31) {
            if (PortSearchAllowed)
                StartPortSearch();
            else
                askRetryOrEnd();
        } else if (retryStep)
            askRetryOrEnd();
        else if (step == 69)
            EndCloneTransfer(true); // End never acknowledged
        else
            EndCloneTransfer(false);
        break;
    }
    case CloneOp::RadioInfo:
        if (step == 1 && ++LinkRetryCount < 3) {
            SendOpen();
        } else if (step == 69) {
            EndCloneTransfer(true);
        } else {
            prompts_.notify({LinkNotice::CheckConnection, {}, {}, {}});
            EndCloneTransfer(false);
        }
        break;
    case CloneOp::PortSearch:
        searchTimeout();
        break;
    case CloneOp::None:
        break;
    }
}

// ---- Port search -----------------------------------------------------------

void CloneEngine::StartPortSearch() {
    SavedCloneOp = CloneOp_;
    CloneOp_ = CloneOp::PortSearch;
    CandidateFound = false;
    prompts_.searching(true);
    io_.closePort();
    SearchPorts = io_.listPorts();
    if (SearchPorts.isEmpty()) return searchExhausted();
    SearchIndex = 0;
    Search = {SearchPorts.first(), 0, 1};
    NextCombination(false);
}

// Every port with stop bits 1 and handshaking 0 to 3, then stop bits 2 and
// handshaking 0 to 3; a port that cannot be opened is left at once.
void CloneEngine::NextCombination(bool failed) {
    if (failed && ++Search.Handshaking > 3) {
        Search.Handshaking = 0;
        if (++Search.StopBits > 2) {
            Search.StopBits = 1;
            if (++SearchIndex >= SearchPorts.size()) return searchExhausted();
            Search.Port = SearchPorts.at(SearchIndex);
        }
    }
    while (!TryOpenPort(Search)) {
        if (++SearchIndex >= SearchPorts.size()) return searchExhausted();
        Search = {SearchPorts.at(SearchIndex), 0, 1};
    }
    prompts_.searchTrying(Search);
    LinkRetryCount = 0;
    SendOpen();
}

bool CloneEngine::TryOpenPort(const PortSettings& settings) {
    io_.closePort();
    return io_.openPort(settings, nullptr);
}

void CloneEngine::SearchReply(QByteArrayView reply) {
    if (ReadStep == 1 && isAcknowledge(reply)) {
        io_.stopReplyTimer();
        ReadStep = 2;
        sendIdentify();
    } else if (ReadStep == 2 && isIdentification(reply)) {
        io_.stopReplyTimer();
        ReadStep = 3;
        sendAcknowledge();
    } else if (ReadStep == 3 && isAcknowledge(reply)) {
        io_.stopReplyTimer();
        if (TrimAtNul(identity_.ModelCode) == TrimAtNul(RadioModelCode)) return radioFound();
        if (!CandidateFound) {
            CandidateFound = true;
            Candidate = Search;
        }
        NextCombination(true);
    }
}

void CloneEngine::searchTimeout() {
    if (ReadStep == 1 && ++LinkRetryCount < 3) {
        sendMessage(OpenMessage, 1);
        return;
    }
    NextCombination(true);
}

// The search's Open and identification stand in for the transfer's: it goes
// on from its password step on the port that answered.
void CloneEngine::radioFound() {
    CloneOp_ = SavedCloneOp;
    if (CloneOp_ == CloneOp::Write)
        WriteStep = 31, ReadStep = 0;
    else
        ReadStep = 31, WriteStep = 0;
    Port = Search;
    prompts_.portSettingsFound(Search);
    prompts_.searching(false);
    AdvanceStep();
}

void CloneEngine::searchExhausted() {
    CloneOp_ = SavedCloneOp;
    prompts_.searching(false);
    io_.closePort(); // the last port tried is not the radio's
    if (CandidateFound) {
        Port = Candidate;
        prompts_.portSettingsFound(Candidate);
        currentStep() = 1;
        if (TryOpenPort(Candidate)) return StartCloneTransfer();
    }
    askRetryOrEnd();
}

} // namespace zelk7m
