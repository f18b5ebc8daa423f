// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link_host.h"

#include "files/ted_file.h"
#include "model/band.h"
#include "model/image.h"

#include <QByteArray>
#include <QList>

namespace zelk7m {

// Where a transfer waits: each step names the message just sent and the
// reply the radio owes for it.
enum class CloneStep {
    Idle,                 // no transfer runs
    Open,                 // "PROGRAM" sent; the radio acknowledges
    Identify,             // the identify byte sent; the radio identifies itself
    AcceptIdentification, // read and write: acknowledged; the radio acknowledges
    PasswordBlock,        // read and write: the password block requested
    Confirm,              // acknowledged; the radio acknowledges, then the blocks follow
    Block,                // a block requested (read) or sent (write)
    AcknowledgeBlock,     // read: the block acknowledged; the radio acknowledges
    End,                  // "E" sent: the transfer has succeeded, answered or not
};

// Where a transfer stands, for the windows and the tests.
struct CloneState {
    CloneOp op = CloneOp::None;
    CloneStep step = CloneStep::Idle;
    int address = 0;    // the block being transferred
    int blockSize = 0;  // bytes per block of this kind
    int endAddress = 0; // first address past the last block
    bool awaitingReply = false;
    int openRetries = 0;     // Opens sent again after a silence
    int progressPercent = 0; // the last percentage reported

    // A write is sending its blocks: the radio already holds part of the new data.
    bool writingBlocks() const { return op == CloneOp::Write && step == CloneStep::Block; }
};

// What the radio reported in its identification reply.
struct RadioIdentification {
    QString modelCode;
    int bandCode = -1;
    QString version;            // as the version check compares it
    QByteArray firmwareVersion; // the version bytes as the radio sent them
};

// The clone protocol: opening the radio's programming mode, identification,
// the password block, the identity check, the blocks of the radio image in
// either direction and the end; the 300 ms reply timer with its retries and
// the port search. A plain state machine: feed it received bytes and reply
// timeouts; it acts through LinkIo and asks through LinkPrompts.
class CloneEngine {
  public:
    static constexpr int kReplyTimeoutMs = 300;
    static constexpr int kPasswordBlockAddress = 0x1A40;
    static constexpr int kTestDataAddress = 0x1C10;

    CloneEngine(LinkIo& io, LinkPrompts& prompts, const RadioIdentity& identity);

    // What the transfer works with, set by the caller before it starts.
    // The image is received by a read (cleared by the caller before) and sent by a write.
    void setImage(const RadioImage& image) { image_ = image; }
    void clearImage() { image_.clear(); }
    // The configured port; a port search that finds the radio replaces it.
    void setPort(const PortSettings& port) { port_ = port; }
    // The password the user gave; a password asked for during the transfer replaces it.
    void setEnteredPassword(const QString& password) { enteredPassword_ = password; }
    // Whether reads and writes carry the 16 test bytes too.
    void setTestMode(bool on) { testModeOn_ = on; }
    // The test bytes a write sends.
    void setTestBytes(const TestBytes& bytes) { testBytes_ = bytes; }
    // Whether a radio that does not answer the opening is looked for on other ports.
    void setPortSearchAllowed(bool allowed) { portSearchAllowed_ = allowed; }

    const RadioImage& image() const { return image_; }
    const PortSettings& port() const { return port_; }
    const QString& enteredPassword() const { return enteredPassword_; }
    bool testModeOn() const { return testModeOn_; }
    const TestBytes& testBytes() const { return testBytes_; }
    bool portSearchAllowed() const { return portSearchAllowed_; }

    // The radio of the last transfer; empty until it identified itself.
    const RadioIdentification& radio() const { return radio_; }
    const CloneState& state() const { return state_; }
    bool isRunning() const { return state_.op != CloneOp::None; }

    // Sets the constants of the kind, forgets the last radio's identification
    // and opens the port; false (with the "Cannot Open Communication Port."
    // notice) when the port cannot be opened.
    bool prepareTransfer(CloneOp op);
    // Sends the Open on the open port, or on the configured port when none is
    // open. A retry (the user's, or after a password given late) always opens
    // the configured port again.
    void startTransfer();
    // The user declined after the port check: back to idle, nothing sent.
    void abandon();
    // The user stopped a running transfer: the reply timer stops, the port
    // closes, the steps reset and the transfer ends as not successful (told
    // once through transferEnded). Whatever the radio still sends is not
    // taken. Nothing happens when no transfer runs.
    void stop();

    // The port's receive event: everything waiting, at least the expected length.
    void onReceive(QByteArrayView input);
    // The reply timer fired.
    void onReplyTimeout();

  private:
    // Sending: start the reply timer, then send with the expected reply length.
    void sendMessage(QByteArrayView bytes, int replyLength);
    void sendOpen();
    void sendByte(quint8 byte, int replyLength);
    void sendEnd();
    void requestBlock(int address);
    void sendBlock(int address, QByteArrayView data);
    void enterHandshakeStep(CloneStep step);

    void takeIdentification(QByteArrayView reply, bool copyToImage);
    void passwordBlock(QByteArrayView reply);
    void storeBlock(QByteArrayView reply);

    void advanceStep();
    void beginBlocks();
    void sendTestBlock();
    void requestNextBlock();
    void sendNextBlock();
    bool checkRadioIdentity();
    void updateProgress();
    void restartFromOpen();
    void askRetryOrEnd();
    void endTransfer(bool success);
    void transferTimeout();
    void radioInfoTimeout();

    // Port search.
    void startPortSearch();
    void nextCombination(bool failed);
    bool tryOpenPort(const PortSettings& settings);
    void searchReply(QByteArrayView reply);
    void searchExhausted();
    void radioFound();
    void searchTimeout();

    LinkIo& io_;
    LinkPrompts& prompts_;
    const RadioIdentity& identity_;

    RadioImage image_;
    PortSettings port_;
    QString enteredPassword_;
    bool testModeOn_ = false;
    TestBytes testBytes_{};
    bool portSearchAllowed_ = true;

    RadioIdentification radio_;
    CloneState state_;
    int replyLength_ = 1;

    CloneOp searchedFor_ = CloneOp::None; // the transfer the port search stands in for
    QStringList searchPorts_;
    int searchIndex_ = 0;
    PortSettings searched_;
    bool candidateFound_ = false;
    PortSettings candidate_;
};

} // namespace zelk7m
