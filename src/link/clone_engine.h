// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link_host.h"

#include "files/ted_file.h"
#include "model/band.h"
#include "model/image.h"

#include <QByteArray>
#include <QList>

namespace zelk7m {

// The clone protocol: opening the radio's programming mode, identification,
// the password block, the identity check, the blocks of the radio image in
// either direction and the end; the 300 ms reply timer with its retries and
// the port search. A plain state machine: feed it received bytes and reply
// timeouts; it acts through LinkIo and asks through LinkPrompts.
class CloneEngine {
  public:
    static constexpr int ReplyTimeoutMs = 300;
    static constexpr int PasswordBlockAddress = 0x1A40;
    static constexpr int TestDataAddress = 0x1C10;

    CloneEngine(LinkIo& io, LinkPrompts& prompts, const RadioIdentity& identity);

    // What the transfer works with, set by the caller before it starts.
    RadioImage Image;        // cleared before a read; built before a write
    PortSettings Port;       // the configured port (updated by the port search)
    QString EnteredPassword; // the password the user gave
    bool TestModeOn = false; // transfer the 16 test bytes too
    TestBytes TestData{};    // sent in a write, received in a read
    bool PortSearchAllowed = true;

    // Sets the constants of the kind and opens the port; false (with the
    // "Cannot Open Communication Port." notice) when the port cannot be opened.
    bool PrepareCloneTransfer(CloneOp op);
    // Sends the Open on the open port, or on the configured port when none is
    // open. A retry (the user's, or after a password given late) always opens
    // the configured port again.
    void StartCloneTransfer();
    // The user declined after the port check: back to idle, nothing sent.
    void Abandon();
    // The user stopped a running transfer: the reply timer stops, the port
    // closes, the steps reset and the transfer ends as not successful (told
    // once through transferEnded). Whatever the radio still sends is not
    // taken. Nothing happens when no transfer runs.
    void Stop();
    bool isRunning() const { return CloneOp_ != CloneOp::None; }

    // The port's receive event: everything waiting, at least the expected length.
    void OnReceive(QByteArrayView input);
    // The reply timer fired.
    void OnReplyTimeout();

    // What the radio reported in its identification reply.
    QString RadioModelCode;
    int RadioBandCode = -1;
    QString RadioVersion;
    QByteArray RadioFirmwareVersion; // the version bytes as the radio sent them

    // Transfer state, visible for the windows and the tests.
    CloneOp op() const { return CloneOp_; }
    int ReadStep = 0;
    int WriteStep = 0;
    int CloneAddr = 0;
    int CloneBlockSize = 0;
    int CloneEndAddr = 0;
    bool AwaitingReply = false;
    int LinkRetryCount = 0;
    int ProgressLast = 0;

  private:
    // Sending: start the reply timer, then send with the expected reply length.
    void sendMessage(QByteArrayView bytes, int replyLength);
    void SendOpen();
    void sendIdentify();
    void sendAcknowledge();
    void sendEnd(int& step);
    void requestBlock(int address);
    void sendBlock(int address, QByteArrayView data);

    bool isAcknowledge(QByteArrayView reply) const;
    bool isIdentification(QByteArrayView reply) const;
    bool isBlockFor(QByteArrayView reply, int address) const;
    void takeIdentification(QByteArrayView reply, bool copyToImage);
    void passwordBlock(QByteArrayView reply);
    void storeBlock(QByteArrayView reply);
    int& currentStep();

    void AdvanceStep();
    void advanceRead();
    void advanceWrite();
    void advanceRadioInfo();
    void requestNextBlock();
    void sendNextBlock();
    bool CheckRadioIdentity();
    void updateProgress();
    void restartFromOpen();
    void askRetryOrEnd();
    void EndCloneTransfer(bool success);

    // Port search.
    void StartPortSearch();
    void NextCombination(bool failed);
    bool TryOpenPort(const PortSettings& settings);
    void SearchReply(QByteArrayView reply);
    void searchExhausted();
    void radioFound();
    void searchTimeout();

    LinkIo& io_;
    LinkPrompts& prompts_;
    const RadioIdentity& identity_;
    CloneOp CloneOp_ = CloneOp::None;
    int replyLength_ = 1; // RThreshold

    CloneOp SavedCloneOp = CloneOp::None;
    QStringList SearchPorts;
    int SearchIndex = 0;
    PortSettings Search;
    bool CandidateFound = false;
    PortSettings Candidate;
};

} // namespace zelk7m
