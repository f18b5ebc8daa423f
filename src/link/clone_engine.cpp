// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone_engine.h"

#include "model/radio_info.h"
#include "model/text_codecs.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zelk7m {

namespace {
constexpr char kOpenMessage[] = "PROGRAM";
constexpr quint8 kAck = 0x06;
constexpr quint8 kIdentify = 0x02;
constexpr quint8 kEnd = 'E';
constexpr int kIdentificationLength = 14;
constexpr int kIdentificationCopyAddress = 0x0A50;
constexpr int kIdentificationBandByte = 6;
// Of the password block a radio-information read keeps the bytes before the
// password (manufacture and user code); the password itself is never stored.
constexpr int kPasswordOffset = 12;

// What the program sends to enter a handshake step, and what the radio owes for it.
enum class Message { Open, Identify, Acknowledge, RequestPasswordBlock };
enum class Reply { Acknowledge, Identification, PasswordBlock };
// Which transfers take a step: reads and writes check the password; the
// radio information and the port search leave those steps out.
enum class TakenBy { All, ReadAndWrite };
// What a read or write does when the radio stays silent in a step: while
// the radio may sit on another port or settings, it looks for it (when
// allowed); later it asks whether to retry.
enum class OnSilence { SearchPort, AskRetry };

// The handshake before the blocks, shared by every kind of transfer. Each
// step is entered by sending its message once the radio has answered the
// step before.
struct HandshakeStep {
    CloneStep step;
    Message message;
    Reply reply;
    TakenBy takenBy;
    OnSilence onSilence;
};

constexpr HandshakeStep kHandshake[] = {
    {CloneStep::Open, Message::Open, Reply::Acknowledge, TakenBy::All, OnSilence::SearchPort},
    {CloneStep::Identify, Message::Identify, Reply::Identification, TakenBy::All,
     OnSilence::SearchPort},
    {CloneStep::AcceptIdentification, Message::Acknowledge, Reply::Acknowledge,
     TakenBy::ReadAndWrite, OnSilence::SearchPort},
    {CloneStep::PasswordBlock, Message::RequestPasswordBlock, Reply::PasswordBlock,
     TakenBy::ReadAndWrite, OnSilence::AskRetry},
    {CloneStep::Confirm, Message::Acknowledge, Reply::Acknowledge, TakenBy::All,
     OnSilence::AskRetry},
};

bool isReadOrWrite(CloneOp op) {
    return op == CloneOp::Read || op == CloneOp::Write;
}

const HandshakeStep* handshakeStep(CloneStep step) {
    for (const HandshakeStep& s : kHandshake)
        if (s.step == step) return &s;
    return nullptr;
}

// The handshake step after `step` in a transfer of that kind; none after the last.
const HandshakeStep* nextHandshakeStep(CloneOp op, CloneStep step) {
    const HandshakeStep* at = handshakeStep(step);
    if (!at) return nullptr;
    for (const HandshakeStep* s = at + 1; s != std::end(kHandshake); ++s)
        if (s->takenBy == TakenBy::All || isReadOrWrite(op)) return s;
    return nullptr;
}

int firstAddress(CloneOp op) {
    return op == CloneOp::RadioInfo ? 0x1A10 : 0;
}

bool isAcknowledge(QByteArrayView reply) {
    return reply.size() == 1 && quint8(reply[0]) == kAck;
}

bool isIdentification(QByteArrayView reply) {
    return reply.size() == kIdentificationLength && reply[0] == 'P';
}

// A data block for that address whose length byte matches its size.
bool isBlockFor(QByteArrayView reply, int address) {
    return reply.size() >= 4 && reply[0] == 'W' && quint8(reply[1]) == ((address >> 8) & 0xFF) &&
           quint8(reply[2]) == (address & 0xFF) && reply.size() == quint8(reply[3]) + 4;
}

bool isReply(QByteArrayView reply, Reply expected) {
    switch (expected) {
    case Reply::Acknowledge:
        return isAcknowledge(reply);
    case Reply::Identification:
        return isIdentification(reply);
    case Reply::PasswordBlock:
        return isBlockFor(reply, CloneEngine::kPasswordBlockAddress);
    }
    return false;
}
} // namespace

QString englishText(const LinkNotice& notice) {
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

bool CloneEngine::prepareTransfer(CloneOp op) {
    state_.op = op;
    switch (op) {
    case CloneOp::Read:
        state_.blockSize = 64, state_.endAddress = 6640;
        break;
    case CloneOp::Write:
        state_.blockSize = 16, state_.endAddress = 6640;
        break;
    case CloneOp::RadioInfo:
        state_.blockSize = 16, state_.endAddress = 6928;
        break;
    default:
        state_.op = CloneOp::None;
        return false;
    }
    state_.address = firstAddress(op) - state_.blockSize;
    state_.progressPercent = 0;
    state_.awaitingReply = false;
    radio_ = {};
    io_.closePort();
    QString reason;
    if (!io_.openPort(port_, &reason)) {
        prompts_.notify({LinkNotice::CannotOpenPort, {}, {}, reason});
        state_.op = CloneOp::None;
        return false;
    }
    return true;
}

void CloneEngine::startTransfer() {
    if (!io_.isPortOpen()) {
        QString reason;
        if (!io_.openPort(port_, &reason)) {
            prompts_.notify({LinkNotice::CannotOpenPort, {}, {}, reason});
            endTransfer(false);
            return;
        }
    }
    state_.openRetries = 0;
    sendOpen();
}

void CloneEngine::abandon() {
    io_.closePort();
    io_.stopReplyTimer();
    state_.op = CloneOp::None;
    state_.step = CloneStep::Idle;
    state_.awaitingReply = false;
}

void CloneEngine::stop() {
    if (state_.op == CloneOp::None) return;
    if (state_.op == CloneOp::PortSearch) {
        // The search stands in for the read or write it interrupted.
        state_.op = searchedFor_;
        prompts_.searching(false);
    }
    endTransfer(false);
}

void CloneEngine::sendMessage(QByteArrayView bytes, int replyLength) {
    io_.startReplyTimer();
    replyLength_ = replyLength;
    io_.send(bytes, replyLength);
}

void CloneEngine::sendOpen() {
    state_.awaitingReply = true;
    enterHandshakeStep(CloneStep::Open);
}

void CloneEngine::sendByte(quint8 byte, int replyLength) {
    const char message = char(byte);
    sendMessage(QByteArrayView(&message, 1), replyLength);
}

void CloneEngine::sendEnd() {
    state_.step = CloneStep::End;
    sendByte(kEnd, 1);
}

void CloneEngine::requestBlock(int address) {
    const int size = state_.blockSize;
    const char request[] = {'R', char(address >> 8), char(address), char(size)};
    sendMessage(QByteArrayView(request, 4), size + 4);
}

void CloneEngine::sendBlock(int address, QByteArrayView data) {
    QByteArray block;
    block.reserve(4 + data.size());
    block.append('W').append(char(address >> 8)).append(char(address)).append(char(data.size()));
    block.append(data);
    sendMessage(block, 1);
}

void CloneEngine::enterHandshakeStep(CloneStep step) {
    const HandshakeStep* entered = handshakeStep(step);
    if (!entered) return;
    state_.step = step;
    switch (entered->message) {
    case Message::Open:
        sendMessage(kOpenMessage, 1);
        break;
    case Message::Identify:
        sendByte(kIdentify, kIdentificationLength);
        break;
    case Message::Acknowledge:
        sendByte(kAck, 1);
        break;
    case Message::RequestPasswordBlock:
        requestBlock(kPasswordBlockAddress);
        break;
    }
}

// ---- Receiving -------------------------------------------------------------

void CloneEngine::onReceive(QByteArrayView input) {
    if (!state_.awaitingReply || state_.op == CloneOp::None) return;
    const QByteArrayView reply = input.first(std::min<qsizetype>(input.size(), replyLength_));
    const bool readOrWrite = isReadOrWrite(state_.op);

    if (state_.op == CloneOp::PortSearch) {
        if (isIdentification(reply)) takeIdentification(reply, true);
        if (isAcknowledge(reply) || isIdentification(reply)) searchReply(reply);
        return;
    }
    if (isAcknowledge(reply)) {
        advanceStep();
    } else if (isIdentification(reply)) {
        takeIdentification(reply, readOrWrite);
        advanceStep();
    } else if (reply.size() >= 20 && isBlockFor(reply, kTestDataAddress) &&
               (!readOrWrite || state_.step == CloneStep::Block)) {
        std::copy_n(reply.data() + 4, testBytes_.size(),
                    reinterpret_cast<char*>(testBytes_.data()));
        advanceStep();
    } else if (reply.size() >= 20 && isBlockFor(reply, kPasswordBlockAddress) &&
               (!readOrWrite || state_.step == CloneStep::PasswordBlock)) {
        passwordBlock(reply);
    } else if (isBlockFor(reply, state_.address) && quint8(reply[3]) == state_.blockSize) {
        storeBlock(reply);
        if (readOrWrite) updateProgress();
        advanceStep();
    }
    // Anything else is ignored: the reply timer will fire.
}

void CloneEngine::takeIdentification(QByteArrayView reply, bool copyToImage) {
    radio_.modelCode = QString::fromLatin1(reply.sliced(1, 5));
    radio_.bandCode = quint8(reply[kIdentificationBandByte]);
    radio_.firmwareVersion = reply.sliced(8, 4).toByteArray();
    radio_.version = normalizeVersion(QString::fromLatin1(radio_.firmwareVersion));
    if (!copyToImage) return;
    for (int i = 0; i < kIdentificationLength; ++i)
        if (i != kIdentificationBandByte)
            image_.setU8(kIdentificationCopyAddress + i, quint8(reply[i]));
}

void CloneEngine::storeBlock(QByteArrayView reply) {
    for (int i = 0; i < state_.blockSize; ++i)
        image_.setU8(state_.address + i, quint8(reply[4 + i]));
}

void CloneEngine::passwordBlock(QByteArrayView reply) {
    if (passwordMatches(reply, enteredPassword_)) {
        if (state_.op == CloneOp::RadioInfo)
            for (int i = 0; i < kPasswordOffset; ++i)
                image_.setU8(kPasswordBlockAddress + i, quint8(reply[4 + i]));
        advanceStep();
        return;
    }
    io_.stopReplyTimer();
    if (const std::optional<QString> entered = prompts_.askPassword(enteredPassword_))
        enteredPassword_ = passwordEntry(*entered);
    if (passwordMatches(reply, enteredPassword_)) {
        restartFromOpen();
        return;
    }
    prompts_.notify({LinkNotice::PasswordFailure, {}, {}, {}});
    endTransfer(false);
}

// ---- The step machine ------------------------------------------------------

void CloneEngine::advanceStep() {
    io_.stopReplyTimer();
    const CloneOp op = state_.op;
    if (!isReadOrWrite(op) && op != CloneOp::RadioInfo) return;
    if (const HandshakeStep* next = nextHandshakeStep(op, state_.step))
        return enterHandshakeStep(next->step);
    switch (state_.step) {
    case CloneStep::Confirm:
        beginBlocks();
        break;
    case CloneStep::Block:
        if (op == CloneOp::Write) {
            sendNextBlock();
        } else {
            state_.step = CloneStep::AcknowledgeBlock;
            sendByte(kAck, 1);
        }
        break;
    case CloneStep::AcknowledgeBlock:
        state_.step = CloneStep::Block;
        requestNextBlock();
        break;
    case CloneStep::End:
        endTransfer(true);
        break;
    default:
        endTransfer(false);
        break;
    }
}

// After the handshake: a read or write checks the radio's identity first; in
// test mode the 16 test bytes travel before the image.
void CloneEngine::beginBlocks() {
    const CloneOp op = state_.op;
    if (isReadOrWrite(op) && !checkRadioIdentity()) return endTransfer(false);
    state_.step = CloneStep::Block;
    if (op == CloneOp::Write)
        testModeOn_ ? sendTestBlock() : sendNextBlock();
    else if (op == CloneOp::Read && testModeOn_)
        requestBlock(kTestDataAddress);
    else
        requestNextBlock();
}

void CloneEngine::sendTestBlock() {
    const int size = state_.blockSize;
    QByteArray block(size, '\0');
    std::copy_n(reinterpret_cast<const char*>(testBytes_.data()),
                std::min<int>(size, int(testBytes_.size())), block.data());
    sendBlock(kTestDataAddress, block);
}

void CloneEngine::requestNextBlock() {
    state_.address += state_.blockSize;
    if (state_.address < state_.endAddress)
        requestBlock(state_.address);
    else
        sendEnd();
}

void CloneEngine::sendNextBlock() {
    state_.address += state_.blockSize;
    if (state_.address >= state_.endAddress) return sendEnd();
    updateProgress();
    sendBlock(state_.address, image_.slice(state_.address, state_.blockSize));
}

// Model, version and band of the radio against the program's. A compatible
// radio that differs only in band is read (the read adopts its band) but not
// written.
bool CloneEngine::checkRadioIdentity() {
    io_.stopReplyTimer();
    const QString pcModel = trimAtNul(identity_.modelCode);
    const QString radioModel = trimAtNul(radio_.modelCode);
    const bool modelDiffers = pcModel != radioModel;
    const bool versionOk = versionCompatible(identity_.softwareVersion, radio_.version);
    const bool bandDiffers = radio_.bandCode != identity_.bandIndex();
    if (!modelDiffers && versionOk && !bandDiffers) return true;
    if (modelDiffers) {
        prompts_.notify({LinkNotice::ModelTypeWrong, pcModel, radioModel, {}});
        return false;
    }
    if (!versionOk) {
        prompts_.notify({LinkNotice::VersionWrong,
                         trimAtNul(identity_.softwareVersion),
                         trimAtNul(radio_.version),
                         {}});
        return false;
    }
    if (state_.op == CloneOp::Write) {
        prompts_.notify({LinkNotice::BandDifferent, {}, {}, {}});
        return false;
    }
    return true;
}

void CloneEngine::updateProgress() {
    const int percent = int(std::nearbyint(double(state_.address) * 100.0 / state_.endAddress));
    if (percent - state_.progressPercent < 1) return;
    state_.progressPercent = percent;
    prompts_.progress(percent);
}

// A retried transfer opens the configured port again: whatever the radio
// was still sending is left behind, and a port search that found nothing
// leaves no probed port in its place.
void CloneEngine::restartFromOpen() {
    state_.awaitingReply = false;
    state_.address = firstAddress(state_.op) - state_.blockSize;
    state_.progressPercent = 0;
    prompts_.progress(0);
    io_.closePort();
    startTransfer();
}

void CloneEngine::askRetryOrEnd() {
    state_.awaitingReply = false;
    if (prompts_.askRetry())
        restartFromOpen();
    else
        endTransfer(false);
}

void CloneEngine::endTransfer(bool success) {
    io_.closePort();
    io_.stopReplyTimer();
    const CloneOp ended = state_.op;
    state_.op = CloneOp::None;
    state_.step = CloneStep::Idle;
    state_.awaitingReply = false;
    state_.openRetries = 0;
    prompts_.transferEnded(ended, success);
}

// ---- The reply timer -------------------------------------------------------

void CloneEngine::onReplyTimeout() {
    io_.stopReplyTimer();
    switch (state_.op) {
    case CloneOp::Read:
    case CloneOp::Write:
        transferTimeout();
        break;
    case CloneOp::RadioInfo:
        radioInfoTimeout();
        break;
    case CloneOp::PortSearch:
        searchTimeout();
        break;
    case CloneOp::None:
        break;
    }
}

// A silent radio during a read or write: three Opens, then the port search
// (when allowed) while the port is in doubt; later the retry question. An End
// never acknowledged still succeeds.
void CloneEngine::transferTimeout() {
    const CloneStep step = state_.step;
    const HandshakeStep* handshake = handshakeStep(step);
    if (step == CloneStep::Open && ++state_.openRetries < 3)
        sendOpen();
    else if (handshake && handshake->onSilence == OnSilence::SearchPort)
        portSearchAllowed_ ? startPortSearch() : askRetryOrEnd();
    else if (handshake || step == CloneStep::Block || step == CloneStep::AcknowledgeBlock)
        askRetryOrEnd();
    else
        endTransfer(step == CloneStep::End);
}

// A silent radio during the radio information read: three Opens, then
// "Check Connection." and the end. An End never acknowledged still succeeds.
void CloneEngine::radioInfoTimeout() {
    if (state_.step == CloneStep::Open && ++state_.openRetries < 3) {
        sendOpen();
    } else if (state_.step == CloneStep::End) {
        endTransfer(true);
    } else {
        prompts_.notify({LinkNotice::CheckConnection, {}, {}, {}});
        endTransfer(false);
    }
}

// ---- Port search -----------------------------------------------------------

void CloneEngine::startPortSearch() {
    searchedFor_ = state_.op;
    state_.op = CloneOp::PortSearch;
    candidateFound_ = false;
    prompts_.searching(true);
    io_.closePort();
    searchPorts_ = io_.listPorts();
    if (searchPorts_.isEmpty()) return searchExhausted();
    searchIndex_ = 0;
    searched_ = {searchPorts_.first(), 0, 1};
    nextCombination(false);
}

// Every port with stop bits 1 and handshaking 0 to 3, then stop bits 2 and
// handshaking 0 to 3; a port that cannot be opened is left at once.
void CloneEngine::nextCombination(bool failed) {
    if (failed && ++searched_.handshaking > 3) {
        searched_.handshaking = 0;
        if (++searched_.stopBits > 2) {
            searched_.stopBits = 1;
            if (++searchIndex_ >= searchPorts_.size()) return searchExhausted();
            searched_.port = searchPorts_.at(searchIndex_);
        }
    }
    while (!tryOpenPort(searched_)) {
        if (++searchIndex_ >= searchPorts_.size()) return searchExhausted();
        searched_ = {searchPorts_.at(searchIndex_), 0, 1};
    }
    prompts_.searchTrying(searched_);
    state_.openRetries = 0;
    sendOpen();
}

bool CloneEngine::tryOpenPort(const PortSettings& settings) {
    io_.closePort();
    return io_.openPort(settings, nullptr);
}

// The search walks the short handshake; a radio that confirms is the one
// looked for when its model is the program's, else a candidate.
void CloneEngine::searchReply(QByteArrayView reply) {
    const HandshakeStep* waiting = handshakeStep(state_.step);
    if (!waiting || !isReply(reply, waiting->reply)) return;
    io_.stopReplyTimer();
    if (const HandshakeStep* next = nextHandshakeStep(CloneOp::PortSearch, state_.step))
        return enterHandshakeStep(next->step);
    if (trimAtNul(identity_.modelCode) == trimAtNul(radio_.modelCode)) return radioFound();
    if (!candidateFound_) {
        candidateFound_ = true;
        candidate_ = searched_;
    }
    nextCombination(true);
}

void CloneEngine::searchTimeout() {
    if (state_.step == CloneStep::Open && ++state_.openRetries < 3) return sendOpen();
    nextCombination(true);
}

// The search's Open and identification stand in for the transfer's: it goes
// on from its password step on the port that answered.
void CloneEngine::radioFound() {
    state_.op = searchedFor_;
    state_.step = CloneStep::AcceptIdentification;
    port_ = searched_;
    prompts_.portSettingsFound(searched_);
    prompts_.searching(false);
    advanceStep();
}

void CloneEngine::searchExhausted() {
    state_.op = searchedFor_;
    prompts_.searching(false);
    io_.closePort(); // the last port tried is not the radio's
    if (candidateFound_) {
        port_ = candidate_;
        prompts_.portSettingsFound(candidate_);
        state_.step = CloneStep::Open;
        if (tryOpenPort(candidate_)) return startTransfer();
    }
    askRetryOrEnd();
}

} // namespace zelk7m
