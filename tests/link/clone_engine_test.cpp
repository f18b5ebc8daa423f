// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_link.h"
#include "support/printers.h"

#include "model/radio_info.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace zelk7m;
using test::FakeLink;

namespace {

// A radio memory whose every byte tells its address apart.
void fillPattern(sim::RadioProtocol& radio, int seed) {
    // Writes (i * 7 + seed) & 0xFF at every address; with seed 3, address 10 holds 73. A read can
    // then be compared byte for byte against the radio's memory.
    for (int i = 0; i < RadioImage::kSize; ++i)
        radio.memory[i] = char((i * 7 + seed) & 0xFF);
    // The four password bytes at 0x1A4C take the radio's configured password characters, and 0xFF
    // where the password is shorter. An empty password gives FF FF FF FF, which the PasswordCheck
    // cases treat as no password.
    for (int i = 0; i < 4; ++i)
        radio.memory[0x1A4C + i] =
            i < radio.options.password.size() ? radio.options.password[i] : '\xFF';
}

// Builds a four-byte block header: kind, address high byte, address low byte, length. For example,
// block('R', 0x1A40, 64) is 'R', 0x1A, 0x40, 64. Write requests append the data after this header.
QByteArray block(char kind, int address, int length) {
    return QByteArray(1, kind) + char(address >> 8) + char(address) + char(length);
}

// Counts messages equal to the whole of message, so countOf(Sent, "PROGRAM") counts Open commands,
// not substrings of other messages.
int countOf(const QList<QByteArray>& sent, const QByteArray& message) {
    return int(std::count(sent.begin(), sent.end(), message));
}

// Each test gets a fresh FakeLink, identity and engine. Parameterised suites derive from this
// fixture, so the helpers below are shared by all of them.
class CloneEngineTest : public ::testing::Test {
  protected:
    FakeLink link;
    RadioIdentity identity;
    // The one FakeLink is passed as both of the engine's first two constructor arguments, so
    // whatever the engine sends, reports or asks lands in the same recorder that the tests
    // inspect.
    CloneEngine engine{link, link, identity};

    // Every test starts with COM1 and the port settings 0 and 1 configured; the search tests
    // compare against these when the radio sits elsewhere.
    void SetUp() override { engine.setPort({QStringLiteral("COM1"), 0, 1}); }

    // Adds a radio to the link with the given options and fills its memory with the seed-3
    // pattern. The shared pointer lets tests edit the radio's memory and inspect it after the
    // transfer.
    std::shared_ptr<sim::RadioProtocol> radio(sim::RadioOptions options = {}) {
        auto r = link.addRadio(std::move(options));
        fillPattern(*r, 3);
        return r;
    }

    // As the commands run it: prepare (opens the port), close, then start.
    bool transfer(CloneOp op) {
        // prepareTransfer opens the port and may fail; in that case nothing is started and false
        // is returned, leaving the caller's assertion to fail.
        if (!engine.prepareTransfer(op)) return false;
        // Read and Write close the port again before starting, just as the commands run them. A
        // RadioInfo transfer keeps the port that prepare opened.
        if (op != CloneOp::RadioInfo) link.closePort();
        engine.startTransfer();
        return link.run(engine);
    }

    // A read keeps the radio's first 0x1A00 bytes and leaves everything above zero, so the
    // password at 0x1A4C never reaches the image.
    void expectImageIsRadioMemory(const sim::RadioProtocol& r) {
        EXPECT_TRUE(engine.image().slice(0, 0x1A00) == r.memory.left(0x1A00));
        EXPECT_EQ(engine.image().slice(0x1A00, RadioImage::kSize - 0x1A00),
                  QByteArray(RadioImage::kSize - 0x1A00, '\0'));
    }
};

} // namespace

TEST_F(CloneEngineTest, ReadFollowsTheStepTable) {
    const auto r = radio();
    ASSERT_TRUE(transfer(CloneOp::Read));
    EXPECT_EQ(link.Ended, true);
    // The 214 messages are five handshake messages, 104 block requests of 64 bytes (0x1A00 / 64),
    // each followed by an ack, and the final "E".
    ASSERT_EQ(link.Sent.size(), 5 + 104 * 2 + 1);
    EXPECT_EQ(link.Sent[0], QByteArray("PROGRAM"));
    EXPECT_EQ(link.Sent[1], QByteArray("\x02"));
    EXPECT_EQ(link.Sent[2], QByteArray("\x06"));
    EXPECT_EQ(link.Sent[3], block('R', 0x1A40, 64));
    EXPECT_EQ(link.Sent[4], QByteArray("\x06"));
    EXPECT_EQ(link.Sent[5], block('R', 0x0000, 64));
    EXPECT_EQ(link.Sent[6], QByteArray("\x06"));
    EXPECT_EQ(link.Sent[7], block('R', 0x0040, 64));
    // The last request sits at 5 + 103 * 2 = 211 and asks for address 103 * 64 = 6592, the block
    // that ends at 0x1A00.
    EXPECT_EQ(link.Sent[5 + 103 * 2], block('R', 6592, 64));
    EXPECT_EQ(link.Sent.last(), QByteArray("E"));
    expectImageIsRadioMemory(*r);
    // A read's progress stops at 99 while a write reaches 100. The values must never go down.
    EXPECT_EQ(link.Progress.last(), 99);
    EXPECT_TRUE(std::is_sorted(link.Progress.begin(), link.Progress.end()));
    // The model code comes from the radio's identification reply, not from the image.
    EXPECT_EQ(engine.radio().modelCode, QStringLiteral("VM517"));
    EXPECT_FALSE(link.isPortOpen());
}

namespace {
using StepSent = std::pair<CloneStep, QByteArray>;

// Pairs a transfer kind with the steps it must report. Each step carries the message that was sent
// on entering it.
struct HandshakeCase {
    CloneOp op;
    QList<StepSent> steps; // each step with the message that enters it, to the first block
};

// Gives the parameter a readable name in test output; only the numeric kind is printed.
void PrintTo(const HandshakeCase& c, std::ostream* os) {
    *os << "kind " << int(c.op);
}

class Handshake : public CloneEngineTest, public ::testing::WithParamInterface<HandshakeCase> {};

const QByteArray kOpen("PROGRAM");
const QByteArray kIdentify("\x02");
const QByteArray kAck("\x06");
} // namespace

// Each kind of transfer walks the handshake in the radio's order, one message
// per step, and the step it reports names the message it waits on.
TEST_P(Handshake, EachKindSendsItsStepsInOrder) {
    // The transfer is started by hand, without link.run, so the test can stop after each radio
    // reply and look at the engine's state.
    const HandshakeCase c = GetParam();
    radio();
    ASSERT_TRUE(engine.prepareTransfer(c.op));
    link.closePort();
    engine.startTransfer();
    QList<StepSent> walked;
    for (qsizetype i = 0; i < c.steps.size(); ++i) {
        // The first step, Open, needs no reply. Every later step is entered only after the radio
        // has answered the step before it.
        if (i > 0) {
            ASSERT_TRUE(link.step(engine)); // the radio answers the step before
        }
        // Exactly one new message per step: with i = 3 the fourth message, the password-block
        // request, must already be out and nothing beyond it.
        ASSERT_EQ(link.Sent.size(), i + 1);
        walked.append({engine.state().step, link.Sent.last()});
    }
    EXPECT_EQ(walked, c.steps);
}

// Read asks for the password area in 64-byte blocks and Write in 16-byte ones. A write's first
// block carries 16 data bytes from the still-zero image. RadioInfo skips the identification ack
// and the password block and starts its blocks at 0x1A10.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Handshake,
    ::testing::Values(HandshakeCase{CloneOp::Read,
                                    {{CloneStep::Open, kOpen},
                                     {CloneStep::Identify, kIdentify},
                                     {CloneStep::AcceptIdentification, kAck},
                                     {CloneStep::PasswordBlock, block('R', 0x1A40, 64)},
                                     {CloneStep::Confirm, kAck},
                                     {CloneStep::Block, block('R', 0x0000, 64)}}},
                      HandshakeCase{
                          CloneOp::Write,
                          {{CloneStep::Open, kOpen},
                           {CloneStep::Identify, kIdentify},
                           {CloneStep::AcceptIdentification, kAck},
                           {CloneStep::PasswordBlock, block('R', 0x1A40, 16)},
                           {CloneStep::Confirm, kAck},
                           {CloneStep::Block, block('W', 0x0000, 16) + QByteArray(16, '\0')}}},
                      HandshakeCase{CloneOp::RadioInfo,
                                    {{CloneStep::Open, kOpen},
                                     {CloneStep::Identify, kIdentify},
                                     {CloneStep::Confirm, kAck},
                                     {CloneStep::Block, block('R', 0x1A10, 16)}}}));

// The image to write differs from the radio's pattern at each address (i * 13 + 1), so each
// written byte shows where it came from.
TEST_F(CloneEngineTest, WriteSendsTheImageWithTheRadiosOwnIdentification) {
    const auto r = radio();
    const QByteArray before = r->memory;
    RadioImage sentImage;
    for (int i = 0; i < RadioImage::kSize; ++i)
        sentImage.setU8(i, unsigned(i * 13 + 1));
    engine.setImage(sentImage);
    ASSERT_TRUE(transfer(CloneOp::Write));
    EXPECT_EQ(link.Ended, true);
    // Before writing, the engine reads the password block, using a 16-byte length.
    EXPECT_EQ(link.Sent[3], block('R', 0x1A40, 16));
    EXPECT_EQ(link.Sent[5], block('W', 0, 16) + sentImage.slice(0, 16));
    // 415 blocks of 16 bytes cover 6640 = 0x19F0 bytes, so a write never touches 0x19F0 and above.
    EXPECT_EQ(r->blocksWritten, 415);
    EXPECT_EQ(link.Progress.last(), 100);
    // The identification area carries the radio's bytes except the band byte.
    QByteArray expected = sentImage.slice(0, 0x19F0);
    const QByteArray id = r->identification();
    // The 14 bytes at 0x0A50 are replaced by the radio's identification, except byte 6, which
    // keeps the value from the image being written.
    for (int i = 0; i < 14; ++i)
        if (i != 6) expected[0x0A50 + i] = id[i];
    EXPECT_TRUE(r->memory.left(0x19F0) == expected);
    EXPECT_EQ(r->memory.mid(0x19F0, 16), before.mid(0x19F0, 16)); // never written
    EXPECT_EQ(r->memory.mid(0x1A4C, 4), QByteArray(4, '\xFF'));   // the password neither
}

namespace {
// Sets the Open attempt the radio first answers, whether the transfer should succeed, and how many
// Opens are expected.
struct OpenCase {
    int answerAt;
    bool succeeds;
    int opensSent;
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << "answers Open " << c.answerAt;
}

class OpenAttempts : public CloneEngineTest, public ::testing::WithParamInterface<OpenCase> {};
} // namespace

// With the port search disabled, three unanswered Opens lead straight to the retry question, which
// is answered No here.
TEST_P(OpenAttempts, ThreeOpensThenTheRetryQuestion) {
    const OpenCase c = GetParam();
    sim::RadioOptions options;
    options.answerOpenAt = c.answerAt;
    radio(options);
    engine.setPortSearchAllowed(false);
    link.RetryAnswers = {false};
    transfer(CloneOp::Read);
    EXPECT_EQ(link.Ended, c.succeeds);
    EXPECT_EQ(countOf(link.Sent, "PROGRAM"), c.opensSent);
    EXPECT_EQ(link.RetryQuestions, c.succeeds ? 0 : 1);
}

// Answering the first or third Open succeeds with that many Opens sent; answering only the fourth
// is too late, so three Opens go out and the question is asked once.
INSTANTIATE_TEST_SUITE_P(Attempts, OpenAttempts,
                         ::testing::Values(OpenCase{1, true, 1}, OpenCase{3, true, 3},
                                           OpenCase{4, false, 3}));

// The radio appends five extra bytes after each reply; the read must still finish and match
// memory.
TEST_F(CloneEngineTest, TrailingBytesAfterAReplyAreAccepted) {
    sim::RadioOptions options;
    options.trailingBytes = 5;
    const auto r = radio(options);
    ASSERT_TRUE(transfer(CloneOp::Read));
    EXPECT_EQ(link.Ended, true);
    expectImageIsRadioMemory(*r);
}

namespace {
// Chooses the radio fault, a block reply with the wrong address or a malformed one, and the user's
// answer to the retry question.
struct BadBlockCase {
    bool wrongAddress;
    bool retry;
};

void PrintTo(const BadBlockCase& c, std::ostream* os) {
    *os << (c.wrongAddress ? "wrong address" : "malformed") << (c.retry ? ", retry" : ", cancel");
}

class BadBlocks : public CloneEngineTest, public ::testing::WithParamInterface<BadBlockCase> {};
} // namespace

TEST_P(BadBlocks, AreIgnoredAndLeadToTheRetryQuestion) {
    const BadBlockCase c = GetParam();
    sim::RadioOptions options;
    (c.wrongAddress ? options.wrongAddressBlock : options.malformedBlock) = 4;
    const auto r = radio(options);
    // One answer is queued, so the question may be asked only once.
    link.RetryAnswers = {c.retry};
    transfer(CloneOp::Read);
    EXPECT_EQ(link.RetryQuestions, 1);
    EXPECT_EQ(link.Ended, c.retry);
    if (c.retry) {
        expectImageIsRadioMemory(*r);
        // Retry restarts the whole handshake, so a second Open is sent and the read completes
        // against the same memory.
        EXPECT_EQ(countOf(link.Sent, "PROGRAM"), 2); // started over from the Open
        // Progress 0 appears only once across the restart.
        EXPECT_EQ(link.Progress.count(0), 1);
    } else {
        // Cancelling sends nothing more; the last message stays the request for 0x80.
        EXPECT_EQ(link.Sent.last(), block('R', 0x80, 64)); // nothing after the question
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, BadBlocks,
                         ::testing::Values(BadBlockCase{true, true}, BadBlockCase{true, false},
                                           BadBlockCase{false, true}, BadBlockCase{false, false}));

namespace {
// Describes the radio's model, band and firmware version, the transfer kind, the expected outcome,
// and, for a refusal, the notice kind with the PC-side and radio-side texts it must show.
struct IdentityCase {
    const char* model;
    int band;
    const char* version;
    CloneOp op;
    bool succeeds;
    std::optional<LinkNotice::Kind> notice;
    const char* pc;
    const char* radio;
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.model << " band " << c.band << ' ' << c.version
        << (c.op == CloneOp::Write ? " write" : " read");
}

class Identity : public CloneEngineTest, public ::testing::WithParamInterface<IdentityCase> {};
} // namespace

// Only one notice may be shown for a refused radio, and a refused write must not send any block.
TEST_P(Identity, ModelVersionAndBandOfTheRadio) {
    const IdentityCase c = GetParam();
    sim::RadioOptions options;
    options.modelCode = c.model;
    options.band = c.band;
    options.version = c.version;
    const auto r = radio(options);
    transfer(c.op);
    EXPECT_EQ(link.Ended, c.succeeds);
    if (c.notice) {
        ASSERT_EQ(link.Notices.size(), 1);
        EXPECT_EQ(link.Notices[0].kind, *c.notice);
        EXPECT_EQ(link.Notices[0].pc, QString::fromLatin1(c.pc));
        EXPECT_EQ(link.Notices[0].radio, QString::fromLatin1(c.radio));
        EXPECT_EQ(r->blocksWritten, 0);
    } else {
        EXPECT_TRUE(link.Notices.isEmpty());
    }
}

// The rows show that a read accepts another band or version V200 while a write refuses band 0 or
// 2. Version V400 is refused as VersionWrong against the PC's V300. A model code that differs,
// even as the shorter "VM51", is refused as ModelTypeWrong against VM517.
INSTANTIATE_TEST_SUITE_P(
    Radios, Identity,
    ::testing::Values(
        IdentityCase{"VM517", 3, "V200", CloneOp::Read, true, {}, "", ""},
        IdentityCase{"VM517", 3, "V100", CloneOp::Write, true, {}, "", ""},
        IdentityCase{"VM517", 0, "V100", CloneOp::Read, true, {}, "", ""},
        IdentityCase{"VM517", 0, "V200", CloneOp::Write, false, LinkNotice::BandDifferent, "", ""},
        IdentityCase{"VM517", 2, "V300", CloneOp::Write, false, LinkNotice::BandDifferent, "", ""},
        IdentityCase{"VM517", 3, "V400", CloneOp::Read, false, LinkNotice::VersionWrong, "V300",
                     "V400"},
        IdentityCase{"XX123", 3, "V300", CloneOp::Read, false, LinkNotice::ModelTypeWrong, "VM517",
                     "XX123"},
        IdentityCase{"VM51", 3, "V300", CloneOp::Write, false, LinkNotice::ModelTypeWrong, "VM517",
                     "VM51"}));

// Reading a radio of band 0 succeeds and records the band from the radio rather than keeping the
// engine's own.
TEST_F(CloneEngineTest, AReadFromAnotherBandReportsTheRadiosBand) {
    sim::RadioOptions options;
    options.band = 0;
    radio(options);
    ASSERT_TRUE(transfer(CloneOp::Read));
    EXPECT_EQ(engine.radio().bandCode, 0);
}

// When the radio never acknowledges "E", one reply timeout occurs and the transfer still counts as
// successful.
TEST_F(CloneEngineTest, AnEndNeverAcknowledgedStillSucceeds) {
    sim::RadioOptions options;
    options.neverAckEnd = true;
    radio(options);
    ASSERT_TRUE(transfer(CloneOp::Read));
    EXPECT_EQ(link.Ended, true);
    EXPECT_EQ(link.Timeouts, 1);
    // Ended is cleared so that the write's result is seen separately from the read's.
    link.Ended.reset();
    ASSERT_TRUE(transfer(CloneOp::Write));
    EXPECT_EQ(link.Ended, true);
}

namespace {
// Describes the four password bytes stored in the radio, the password already entered in the
// engine, the queued answers to the password question, the expected outcome, and how many times
// the question is asked.
struct PasswordCase {
    QByteArray radioPassword; // as the four bytes in the radio
    const char* entered;
    std::deque<QString> answers;
    bool succeeds;
    int questions;
};

void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << "radio " << c.radioPassword.toHex(' ').toStdString() << ", entered \"" << c.entered
        << "\", " << c.answers.size() << " answers";
}

class PasswordCheck : public CloneEngineTest, public ::testing::WithParamInterface<PasswordCase> {};
} // namespace

// Each case runs all three transfer kinds with the same engine, so the password rules must hold
// for Read, Write and RadioInfo alike.
TEST_P(PasswordCheck, AsksOnceThenRestartsOrFails) {
    const PasswordCase c = GetParam();
    for (CloneOp op : {CloneOp::Read, CloneOp::Write, CloneOp::RadioInfo}) {
        SCOPED_TRACE(int(op));
        // A new FakeLink between kinds clears every recorded message, notice and answer, and
        // removes the previous radio.
        link = FakeLink{};
        const auto r = radio();
        // The radio's password bytes are overwritten after the pattern fill, so the case controls
        // them exactly.
        r->memory.replace(0x1A4C, 4, c.radioPassword);
        engine.setEnteredPassword(QString::fromLatin1(c.entered));
        link.PasswordAnswers = c.answers;
        transfer(op);
        EXPECT_EQ(link.Ended, c.succeeds);
        EXPECT_EQ(link.PasswordQuestions, c.questions);
        // A correct answer to the question restarts the transfer from Open, giving two Opens. With
        // no question, or a wrong answer, only the first Open is sent.
        EXPECT_EQ(countOf(link.Sent, "PROGRAM"), c.questions && c.succeeds ? 2 : 1);
        const bool failureShown =
            !link.Notices.isEmpty() && link.Notices.last().kind == LinkNotice::PasswordFailure;
        EXPECT_EQ(failureShown, !c.succeeds);
        if (!c.succeeds) {
            EXPECT_EQ(r->blocksWritten, 0);
        }
        // However the password check went, the password bytes never stay in the image.
        EXPECT_EQ(engine.image().slice(0x1A4C, 4), QByteArray(4, '\0')); // never kept
    }
}

// All-0xFF and all-zero stored passwords ask nothing, even with "x" entered. Trailing spaces in
// the answer "12  " match the stored "12" with zero bytes. An empty answer or "0000" fails.
INSTANTIATE_TEST_SUITE_P(
    Passwords, PasswordCheck,
    ::testing::Values(PasswordCase{QByteArray(4, '\xFF'), "", {}, true, 0},
                      PasswordCase{QByteArray(4, '\0'), "x", {}, true, 0},
                      PasswordCase{QByteArray("12\0\0", 4), "12", {}, true, 0},
                      PasswordCase{QByteArray("12\0\0", 4), "", {QStringLiteral("12  ")}, true, 1},
                      PasswordCase{QByteArray("1234"), "", {QStringLiteral("0000")}, false, 1},
                      // Only the first four characters of an answer count.
                      PasswordCase{QByteArray("1234"), "", {QStringLiteral("12345")}, true, 1},
                      PasswordCase{QByteArray("1234"), "9", {QString()}, false, 1}));

// The radio-information area is seeded with a model code, a band index, a manufacture code and a
// user code, so decodeRadioInfo can be checked field by field.
TEST_F(CloneEngineTest, RadioInformationTransferReadsItsArea) {
    const auto r = radio();
    r->memory.replace(0x1A11, 5, "VM517");
    r->memory[0x1A16] = 2;
    r->memory.replace(0x1A40, 8, "03-1-E-1");
    r->memory.replace(0x1A48, 4, "001A");
    ASSERT_TRUE(transfer(CloneOp::RadioInfo));
    EXPECT_EQ(link.Ended, true);
    // Three handshake messages, 16 block requests each with an ack, and "E": 36 messages.
    EXPECT_EQ(link.Sent.size(), 3 + 16 * 2 + 1);
    EXPECT_EQ(link.Sent[3], block('R', 0x1A10, 16));
    EXPECT_EQ(link.Sent[5], block('R', 0x1A20, 16));
    // The blocks run from 0x1A10 in 16-byte steps, so the 16th request, at 3 + 15 * 2 = 33, asks
    // for 0x1A10 + 15 * 16 = 0x1B00.
    EXPECT_EQ(link.Sent[33], block('R', 0x1B00, 16));
    // The comparison covers 0x1A10 up to 0x1A4B and then 0x1A50 onward, leaving out the password
    // bytes at 0x1A4C.
    EXPECT_TRUE(engine.image().slice(0x1A10, 0x3C) == r->memory.mid(0x1A10, 0x3C));
    EXPECT_TRUE(engine.image().slice(0x1A50, 0xC0) == r->memory.mid(0x1A50, 0xC0));
    // The firmware version is passed in from the handshake; the default radio reports V300, which
    // the decoded info must carry.
    const RadioInfo info = decodeRadioInfo(engine.image(), engine.radio().firmwareVersion);
    EXPECT_EQ(info.infoModelCode, QByteArray("VM517"));
    EXPECT_EQ(info.bandIndex, 2);
    EXPECT_EQ(info.manufactureCode, QByteArray("03-1-E-1"));
    EXPECT_EQ(info.userCode, QByteArray("001A"));
    EXPECT_EQ(info.infoFirmwareVersion, QByteArray("V300"));
}

namespace {
// Describes the transfer kind, how many replies the radio gives before it goes silent, and what
// must follow: a port search, a number of retry questions, or a check-connection notice.
struct SilenceCase {
    CloneOp op;
    int repliesBeforeSilence;
    bool search;
    int retryQuestions;
    bool checkConnectionNotice;
};

void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << "kind " << int(c.op) << ", silent after " << c.repliesBeforeSilence << " replies";
}

class Silence : public CloneEngineTest, public ::testing::WithParamInterface<SilenceCase> {};
} // namespace

// Every row of the reply timer's table: where a silent radio leaves the transfer.
TEST_P(Silence, TheReplyTimerActsOnTheStep) {
    // Every row must end unsuccessfully with the port closed. The retry question, where it is
    // asked, is answered No.
    const SilenceCase c = GetParam();
    sim::RadioOptions options;
    options.silentAfterReplies = c.repliesBeforeSilence;
    radio(options);
    link.RetryAnswers = {false};
    transfer(c.op);
    EXPECT_EQ(link.Ended, false);
    // SearchCaption records the search window being shown, so a non-empty list means a port search
    // ran.
    EXPECT_EQ(!link.SearchCaption.isEmpty(), c.search);
    EXPECT_EQ(link.RetryQuestions, c.retryQuestions);
    const bool notice =
        !link.Notices.isEmpty() && link.Notices.last().kind == LinkNotice::CheckConnection;
    EXPECT_EQ(notice, c.checkConnectionNotice);
    EXPECT_FALSE(link.isPortOpen());
}

// Read and Write search ports only when silence falls in the first three steps; after that they go
// straight to the retry question. RadioInfo never searches or asks, and shows CheckConnection at
// every step instead.
INSTANTIATE_TEST_SUITE_P(
    Steps, Silence,
    ::testing::Values(SilenceCase{CloneOp::Read, 0, true, 1,
                                  false}, // Open: search, then the question
                      SilenceCase{CloneOp::Read, 1, true, 1, false},  // Identify
                      SilenceCase{CloneOp::Read, 2, true, 1, false},  // AcceptIdentification
                      SilenceCase{CloneOp::Read, 3, false, 1, false}, // PasswordBlock
                      SilenceCase{CloneOp::Read, 4, false, 1, false}, // Confirm
                      SilenceCase{CloneOp::Read, 5, false, 1, false}, // Block
                      SilenceCase{CloneOp::Read, 6, false, 1, false}, // AcknowledgeBlock
                      SilenceCase{CloneOp::Write, 1, true, 1, false},
                      SilenceCase{CloneOp::Write, 2, true, 1, false},
                      SilenceCase{CloneOp::Write, 3, false, 1, false},
                      SilenceCase{CloneOp::Write, 4, false, 1, false},
                      SilenceCase{CloneOp::Write, 5, false, 1, false},
                      SilenceCase{CloneOp::RadioInfo, 0, false, 0, true},
                      SilenceCase{CloneOp::RadioInfo, 1, false, 0, true},
                      SilenceCase{CloneOp::RadioInfo, 2, false, 0, true},
                      SilenceCase{CloneOp::RadioInfo, 3, false, 0, true},
                      SilenceCase{CloneOp::RadioInfo, 4, false, 0, true}));

// The radio answers only on COM3 and only with stop bits 2 and handshaking 1, so only one settings
// combination on one port succeeds.
TEST_F(CloneEngineTest, PortSearchFindsARadioOnTheThirdOfFourPorts) {
    link.Ports = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                  QStringLiteral("COM4")};
    sim::RadioOptions options;
    options.onlyStopBits = 2;
    options.onlyHandshaking = 1;
    const auto r = link.addRadio(options, QStringLiteral("COM3"));
    fillPattern(*r, 5);
    ASSERT_TRUE(transfer(CloneOp::Read));
    EXPECT_EQ(link.Ended, true);
    // The settings found are stored as the engine's port and reported once through Found.
    const PortSettings found{QStringLiteral("COM3"), 1, 2};
    EXPECT_EQ(link.Found, QList<PortSettings>{found});
    EXPECT_EQ(engine.port(), found);
    // Three Opens on the configured port, three for each of 8 + 8 + 5 silent
    // combinations, and the one that is answered.
    EXPECT_EQ(countOf(link.Sent, "PROGRAM"), 3 + 3 * 21 + 1);
    // The search caption is shown and then hidden again.
    EXPECT_EQ(link.SearchCaption, (QList<bool>{true, false}));
    EXPECT_TRUE(engine.image().slice(0, 0x1A00) == r->memory.left(0x1A00));
}

// COM2 cannot be opened, so the search skips it entirely: 8 silent combinations on COM1 and 5 on
// COM3 make 13.
TEST_F(CloneEngineTest, PortSearchLeavesAPortThatCannotBeOpenedAtOnce) {
    link.Ports = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")};
    link.Unopenable = {QStringLiteral("COM2")};
    sim::RadioOptions options;
    options.onlyStopBits = 2;
    options.onlyHandshaking = 1;
    link.addRadio(options, QStringLiteral("COM3"));
    ASSERT_TRUE(transfer(CloneOp::Write));
    EXPECT_EQ(link.Ended, true);
    EXPECT_EQ(countOf(link.Sent, "PROGRAM"), 3 + 3 * 13 + 1);
    for (const PortSettings& p : link.Opened)
        EXPECT_NE(p.port, QStringLiteral("COM2"));
}

// The radio on COM1 answers but reports another model; the search still names the radio's port,
// and the model notice follows.
TEST_F(CloneEngineTest, ARadioOfAnotherModelIsNamedAfterTheSearch) {
    link.Ports = {QStringLiteral("COM1"), QStringLiteral("COM2")};
    sim::RadioOptions options;
    options.modelCode = "XX123";
    link.addRadio(options, QStringLiteral("COM1"));
    // The configured port is moved to COM2 so that the radio is reachable only through the search.
    engine.setPort({QStringLiteral("COM2"), 0, 1});
    transfer(CloneOp::Read);
    EXPECT_EQ(link.Ended, false);
    const PortSettings candidate{QStringLiteral("COM1"), 0, 1};
    // Found lists COM1 with the settings it answered on, and COM1 is the last port opened, even
    // though the transfer then fails.
    EXPECT_EQ(link.Found, QList<PortSettings>{candidate});
    EXPECT_EQ(link.Opened.last().port, QStringLiteral("COM1"));
    ASSERT_FALSE(link.Notices.isEmpty());
    EXPECT_EQ(link.Notices.last().kind, LinkNotice::ModelTypeWrong);
    EXPECT_EQ(englishText(link.Notices.last()),
              QStringLiteral("Model type is wrong.\nPC is VM517\nRadio is XX123"));
}

// A radio on a port the system does not list (a pseudo-terminal, a cable the
// list missed) that answers late: the search over the listed ports finds
// nothing, and Retry goes back to the configured port, not to the last port
// the search tried.
TEST_F(CloneEngineTest, RetryAfterAFruitlessSearchOpensTheConfiguredPort) {
    // The unlisted port is the configured one but is absent from Ports, so the search over COM1
    // and COM2 cannot reach it.
    const QString unlisted = QStringLiteral("/dev/pts/7");
    link.Ports = {QStringLiteral("COM1"), QStringLiteral("COM2")};
    link.Unlisted = {unlisted};
    sim::RadioOptions options;
    options.answerOpenAt = 4; // the three Opens before the search go unanswered
    fillPattern(*link.addRadio(options, unlisted), 3);
    engine.setPort({unlisted, 0, 1});
    link.RetryAnswers = {true};
    ASSERT_TRUE(transfer(CloneOp::Read));
    EXPECT_EQ(link.Ended, true);
    EXPECT_EQ(link.RetryQuestions, 1);
    // The retry question comes after the search has closed the last port it tried.
    EXPECT_EQ(link.PortOpenWhenAsked, QList<bool>{false}); // the probed port was closed
    EXPECT_EQ(link.Opened.last(), engine.port());
    // No candidate is reported, so the configured settings are not replaced.
    EXPECT_TRUE(link.Found.isEmpty()); // the settings stay as they were
    EXPECT_TRUE(engine.image().slice(0, 0x1A00) == link.radio(unlisted)->memory.left(0x1A00));
}

// The radio never answers in time, and the search has no port to try, so the retry question ends
// the transfer.
TEST_F(CloneEngineTest, AnEmptyPortListEndsTheSearchWithTheRetryQuestion) {
    sim::RadioOptions options;
    options.answerOpenAt = 99;
    radio(options);
    // COM1 stays listed until the port has been opened by prepareTransfer.
    link.Ports.clear();
    link.Ports << QStringLiteral("COM1");
    engine.prepareTransfer(CloneOp::Read);
    // Emptying the list after prepare leaves the search with nothing to probe.
    link.Ports.clear(); // the cable was pulled after the port opened
    link.RetryAnswers = {false};
    engine.startTransfer();
    ASSERT_TRUE(link.run(engine));
    EXPECT_EQ(link.RetryQuestions, 1);
    EXPECT_EQ(link.Ended, false);
}

// In test mode the 16 test bytes are read first, from 0x1C10, ahead of the ordinary blocks.
TEST_F(CloneEngineTest, TestDataTravelsFirstInTestMode) {
    sim::RadioOptions options;
    for (int i = 0; i < 16; ++i)
        options.testData[i] = quint8(200 + i);
    const auto r = radio(options);
    engine.setTestMode(true);
    ASSERT_TRUE(transfer(CloneOp::Read));
    // The first block request goes to 0x1C10 with the read length of 64, even though only 16 test
    // bytes come back.
    EXPECT_EQ(link.Sent[5], block('R', 0x1C10, 64));
    EXPECT_EQ(engine.testBytes()[15], 215);
    expectImageIsRadioMemory(*r);

    // A write in test mode sends the engine's test bytes as its first 16-byte block and stores
    // them in the radio.
    TestBytes sevens;
    sevens.fill(7);
    engine.setTestBytes(sevens);
    link.Sent.clear();
    ASSERT_TRUE(transfer(CloneOp::Write));
    EXPECT_EQ(link.Sent[5], block('W', 0x1C10, 16) + QByteArray(16, '\x07'));
    EXPECT_EQ(r->memory.mid(0x1C10, 16), QByteArray(16, '\x07'));
}

// When prepare cannot open the port, the engine reports one notice, never starts, and sends
// nothing.
TEST_F(CloneEngineTest, APortThatCannotBeOpenedStopsBeforeAnything) {
    link.Unopenable = {QStringLiteral("COM1")};
    EXPECT_FALSE(engine.prepareTransfer(CloneOp::Read));
    ASSERT_EQ(link.Notices.size(), 1);
    // The notice's English text adds the system's error message on a second line.
    EXPECT_EQ(englishText(link.Notices[0]),
              QStringLiteral("Cannot Open Communication Port.\nNo such file or directory"));
    EXPECT_FALSE(engine.isRunning());
    EXPECT_TRUE(link.Sent.isEmpty());
}

// Whatever the radio sends, the transfer ends (success or a clean failure)
// and nothing lands outside the area read.
TEST_F(CloneEngineTest, GarbageFromTheRadioNeverHangsOrWritesOutsideTheImage) {
    // Seeds 1 to 300 make each run repeatable; each seed gets a new link and its own random
    // stream.
    for (quint32 seed = 1; seed <= 300; ++seed) {
        link = FakeLink{};
        QRandomGenerator random(seed);
        // Every engine message is answered by a reply picked at random; replyLength is the length
        // the engine expects back.
        link.Responder = [&](QByteArrayView sent, int replyLength) {
            QByteArray reply;
            // Values 0 to 3 pick a fixed kind of reply, and 4 and 5 both give random bytes, so
            // about a third of replies are noise.
            switch (random.bounded(6)) {
            case 0:
                return reply; // silence
            case 1:
                reply = QByteArray(1, '\x06');
                break;
            case 2:
                reply = sim::RadioProtocol().identification();
                break;
            case 3: // a block, often for the address asked
                // Half the time, when the request is a four-byte read, the block echoes the
                // requested address; otherwise it uses a random address. Its length is either the
                // expected data length or a random byte.
                reply = block('W',
                              random.bounded(2) && sent.size() == 4
                                  ? quint8(sent[1]) << 8 | quint8(sent[2])
                                  : int(random.bounded(0x10000)),
                              random.bounded(2) ? replyLength - 4 : int(random.bounded(256)));
                // The data appended matches the length byte actually put in the header, so the
                // block stays consistent with itself even when its length is wrong.
                reply += QByteArray(quint8(reply[3]), char(random.bounded(256)));
                break;
            default:
                reply = QByteArray(int(random.bounded(80)), '\0');
                for (char& b : reply)
                    b = char(random.bounded(256));
            }
            return reply;
        };
        // Five retries then No caps the restarts, and three password answers cover repeated
        // password questions, so every run has to end.
        link.RetryAnswers = {true, true, true, true, true, false};
        link.PasswordAnswers = {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")};
        engine.clearImage();
        // Seeds cycle through RadioInfo, Read and Write in turn.
        const CloneOp op = seed % 3 == 0   ? CloneOp::RadioInfo
                           : seed % 3 == 1 ? CloneOp::Read
                                           : CloneOp::Write;
        ASSERT_TRUE(engine.prepareTransfer(op));
        engine.startTransfer();
        ASSERT_TRUE(link.run(engine)) << "seed " << seed;
        ASSERT_TRUE(link.Ended.has_value()) << "seed " << seed;
        // Whatever arrives, a read never writes into 0x1A00 to 0x1BFF.
        if (op == CloneOp::Read) {
            EXPECT_EQ(engine.image().slice(0x1A00, 0x200), QByteArray(0x200, '\0'))
                << "seed " << seed;
        }
    }
}

namespace {
// Selects the transfer kind and the step, or the port search, at which the user stops the
// transfer.
struct StopCase {
    CloneOp op;
    CloneStep step; // the step the transfer waits in when the user stops it
    bool search; // stopped during the port search instead
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << "kind " << int(c.op);
    if (c.search)
        *os << ", in the port search";
    else
        *os << ", step " << ::testing::PrintToString(c.step);
}

class StopAt : public CloneEngineTest, public ::testing::WithParamInterface<StopCase> {};
} // namespace

// The user stops the transfer from the progress window: it ends once, as not
// successful, takes nothing the radio still sends, and the next one works.
TEST_P(StopAt, EndsOnceTakesNothingMoreAndTheNextTransferWorks) {
    // For the search case the radio sits on COM2, the second listed port, so the transfer is still
    // searching when it is stopped.
    const StopCase c = GetParam();
    if (c.search) {
        link.Ports = {QStringLiteral("COM1"), QStringLiteral("COM2")};
        fillPattern(*link.addRadio({}, QStringLiteral("COM2")), 3);
    } else {
        radio();
    }
    ASSERT_TRUE(engine.prepareTransfer(c.op));
    link.closePort();
    engine.startTransfer();
    // Tells whether the engine is in the chosen state, waiting for a reply, or is running the port
    // search.
    const auto waitingThere = [&] {
        if (c.search) return engine.state().op == CloneOp::PortSearch;
        const CloneState& state = engine.state();
        // The block steps are met in the middle of the blocks.
        const bool blockStep = c.step == CloneStep::Block || c.step == CloneStep::AcknowledgeBlock;
        // For the block steps, the test also waits until address 640 (ten 64-byte or forty 16-byte
        // blocks), so the stop lands among the blocks.
        return state.step == c.step && state.awaitingReply && (!blockStep || state.address >= 640);
    };
    while (!waitingThere())
        ASSERT_TRUE(link.step(engine)) << "the transfer never reached the step";
    // Records the messages and image at the moment of the stop, so anything that arrives later can
    // be shown to have no effect.
    const qsizetype sent = link.Sent.size();
    const RadioImage image = engine.image();

    // Stopping must end the transfer once as unsuccessful, close the port, stop the reply timer,
    // and return the step to Idle.
    engine.stop();
    EXPECT_EQ(link.EndedCount, 1);
    EXPECT_EQ(link.Ended, false);
    EXPECT_EQ(link.EndedOp, c.op);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_FALSE(link.isPortOpen());
    EXPECT_FALSE(link.timerRunning());
    EXPECT_EQ(engine.state().step, CloneStep::Idle);

    // Late replies, a late timer and a second stop change nothing.
    engine.onReceive(QByteArray(1, '\x06'));
    // An identification reply and a block for the current address, which would each have been
    // accepted before the stop, must now be ignored.
    engine.onReceive(sim::RadioProtocol().identification());
    engine.onReceive(block('W', engine.state().address, engine.state().blockSize) +
                     QByteArray(engine.state().blockSize, '\xAA'));
    engine.onReplyTimeout();
    engine.stop();
    EXPECT_EQ(link.Sent.size(), sent);
    EXPECT_EQ(link.EndedCount, 1);
    // The image is unchanged, so the late 0xAA block was not stored.
    EXPECT_TRUE(engine.image() == image);

    link.Ended.reset();
    // A Read starts again from a cleared image, so the check below sees only what the new transfer
    // read.
    if (c.op == CloneOp::Read) engine.clearImage();
    ASSERT_TRUE(transfer(c.op));
    EXPECT_EQ(link.Ended, true);
    EXPECT_EQ(link.EndedCount, 2);
    // After a search stop, the radio sits on COM2 and the image is not checked.
    if (c.op == CloneOp::Read && !c.search) expectImageIsRadioMemory(*link.radio());
}

// Write has no AcknowledgeBlock row: in the write walk, only the Block step waits among the
// blocks.
INSTANTIATE_TEST_SUITE_P(
    Stages, StopAt,
    ::testing::Values(StopCase{CloneOp::Read, CloneStep::Open, false},
                      StopCase{CloneOp::Read, CloneStep::Identify, false},
                      StopCase{CloneOp::Read, CloneStep::AcceptIdentification, false},
                      StopCase{CloneOp::Read, CloneStep::PasswordBlock, false},
                      StopCase{CloneOp::Read, CloneStep::Confirm, false},
                      StopCase{CloneOp::Read, CloneStep::Block, false},
                      StopCase{CloneOp::Read, CloneStep::AcknowledgeBlock, false},
                      StopCase{CloneOp::Read, CloneStep::End, false},
                      StopCase{CloneOp::Read, CloneStep::Idle, true},
                      StopCase{CloneOp::Write, CloneStep::Open, false},
                      StopCase{CloneOp::Write, CloneStep::Identify, false},
                      StopCase{CloneOp::Write, CloneStep::AcceptIdentification, false},
                      StopCase{CloneOp::Write, CloneStep::PasswordBlock, false},
                      StopCase{CloneOp::Write, CloneStep::Confirm, false},
                      StopCase{CloneOp::Write, CloneStep::Block, false},
                      StopCase{CloneOp::Write, CloneStep::End, false},
                      StopCase{CloneOp::Write, CloneStep::Idle, true}));
