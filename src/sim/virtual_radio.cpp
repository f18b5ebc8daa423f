// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtual_radio.h"

#include "files/data_file.h"
#include "files/program_folder.h"
#include "files/workspace.h"
#include "model/image.h"

#include <QElapsedTimer>

#include "model/frequency.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cmath>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

namespace zelk7m::sim {

namespace {
constexpr int kIdentificationBandAddress = 0x0A56; // the band of the identification copy
constexpr int kInfoAreaStart = 0x1A10;
constexpr int kInfoAreaEnd = 0x1B10;
constexpr int kInfoBandAddress = 0x1A16;
constexpr int kPasswordAddress = 0x1A4C;

qint64 nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
// The factory information a dealer sees with "Local Message".
void writeFactoryInformation(QByteArray& memory) {
    const auto put = [&memory](int address, QByteArrayView text) {
        memory.replace(address, text.size(), text.toByteArray());
    };
    put(0x1A11, "VM517");
    put(0x1A18, "0086");
    put(0x1A20, "2026121200000001");
    put(0x1A30, "2026-12-12");
    put(0x1A40, "12-1-E-1");
    put(0x1A48, "001A");
    put(0x1A50, "2026-12-12");
    put(0x1A60, "VIRTUAL");
    put(0x1A70, "2026-12-12");
    put(0x1A80, "2026-12-12");
    put(0x1A90, "zelk7m");
    put(0x1AA0, "A virtual radio for tests and demonstrations.");
}
} // namespace

VirtualRadio::VirtualRadio(RadioOptions options, QObject* parent)
    : QObject(parent), protocol_(std::move(options)) {}

VirtualRadio::~VirtualRadio() {
    readNotifier_.reset();
    timerNotifier_.reset();
    watchNotifier_.reset();
    for (int fd : {master_, slave_, timerFd_, watchFd_})
        if (fd >= 0) ::close(fd);
}

bool VirtualRadio::start(QString* error) {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Raw before the program opens it; the slave stays open here so the
    // master never reads EIO while the program has the port closed.
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B9600);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    path_ = QString::fromLocal8Bit(name);

    timerFd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    // Pacing wants each byte on its microsecond, not the default 50 us timer slack.
    if (paced_) ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    readNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this,
            &VirtualRadio::onMasterReadable);
    timerNotifier_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
    connect(timerNotifier_.get(), &QSocketNotifier::activated, this, &VirtualRadio::onTimer);
    // The terminal's own file tells when the program closes its port.
    watchFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd_ >= 0 && ::inotify_add_watch(watchFd_, name, IN_CLOSE_WRITE) >= 0) {
        watchNotifier_ = std::make_unique<QSocketNotifier>(watchFd_, QSocketNotifier::Read);
        connect(watchNotifier_.get(), &QSocketNotifier::activated, this,
                &VirtualRadio::onPortEvents);
    }
    return true;
}

void VirtualRadio::setPaced(bool paced) {
    if (paced_ && !paced) dropQueuedReply();
    paced_ = paced;
}

void VirtualRadio::onPortEvents() {
    alignas(inotify_event) char events[4096];
    bool closed = false;
    ssize_t n;
    while ((n = ::read(watchFd_, events, sizeof events)) > 0)
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            closed = closed || (event->mask & IN_CLOSE_WRITE);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    if (!closed) return;
    dropQueuedReply();
    // The program that closed the port may have ended without closing it
    // (killed by SIGKILL) and left the terminal exclusive: this radio keeps
    // the terminal open, so the flag would outlive the program and refuse
    // the port to everyone else but the administrator. It goes with the
    // program.
    if (slave_ >= 0) ::ioctl(slave_, TIOCNXCL);
}

// The program closed the port (or pacing went off): what the radio was still
// sending is lost, and so is a command it had only partly received.
void VirtualRadio::dropQueuedReply() {
    outgoing_.clear();
    unsent_.clear();
    protocol_.reset();
    if (timerFd_ >= 0) armTimer();
    if (slave_ >= 0) ::tcflush(slave_, TCIFLUSH);
    rxBusyUntil_ = txBusyUntil_ = 0;
}

int VirtualRadio::stopBits() const {
    termios t{};
    if (::tcgetattr(master_, &t) != 0) return 1;
    return (t.c_cflag & CSTOPB) ? 2 : 1;
}

int VirtualRadio::handshaking() const {
    termios t{};
    if (::tcgetattr(master_, &t) != 0) return 0;
    const bool rts = t.c_cflag & CRTSCTS;
    const bool xon = t.c_iflag & IXON;
    return rts && xon ? 3 : rts ? 2 : xon ? 1 : 0;
}

void VirtualRadio::onMasterReadable() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        const QByteArray bytes(buffer, int(n));
        if (!protocol_.options.acceptsLine(stopBits(), handshaking() >= 2)) continue;
        // Paced, the bytes arrive one after another at the line's rate; a
        // reply can start once the last byte of its command is in. Times are
        // kept on the ideal line clock, so a late wake-up never adds up.
        if (paced_) rxBusyUntil_ = std::max(nowNs(), rxBusyUntil_) + kByteNs * bytes.size();
        process(bytes);
    }
}

void VirtualRadio::process(const QByteArray& bytes) {
    const bool wasInProgram = protocol_.inProgramMode;
    if (!wasInProgram) writtenAtStart_ = protocol_.blocksWritten;
    const QByteArray reply = protocol_.feed(bytes);
    // At the End the memory is kept (saved) before the acknowledgement goes out.
    if (wasInProgram && protocol_.endReceived && !protocol_.inProgramMode)
        emit transferEnded(protocol_.blocksWritten != writtenAtStart_);
    if (!reply.isEmpty()) queueReply(reply);
}

void VirtualRadio::queueReply(const QByteArray& reply) {
    if (!paced_) return writeToMaster(reply);
    const bool idle = outgoing_.empty();
    const qint64 start = std::max(rxBusyUntil_, txBusyUntil_);
    for (int i = 0; i < reply.size(); ++i)
        outgoing_.push_back({start + kByteNs * (i + 1), reply.mid(i, 1)});
    txBusyUntil_ = start + kByteNs * reply.size();
    if (idle) armTimer();
}

void VirtualRadio::onTimer() {
    quint64 expirations = 0;
    [[maybe_unused]] const ssize_t n = ::read(timerFd_, &expirations, sizeof expirations);
    flushDue();
}

void VirtualRadio::flushDue() {
    const qint64 now = nowNs();
    QByteArray due;
    while (!outgoing_.empty() && outgoing_.front().at <= now) {
        due += outgoing_.front().bytes;
        outgoing_.pop_front();
    }
    if (!due.isEmpty()) writeToMaster(due);
    armTimer();
}

void VirtualRadio::armTimer() {
    itimerspec due{};
    if (!outgoing_.empty()) {
        const qint64 next = std::max(outgoing_.front().at, nowNs() + 1);
        due.it_value.tv_sec = next / 1'000'000'000;
        due.it_value.tv_nsec = next % 1'000'000'000;
    }
    ::timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &due, nullptr);
}

void VirtualRadio::writeToMaster(const QByteArray& bytes) {
    unsent_ += bytes;
    while (!unsent_.isEmpty()) {
        const ssize_t n = ::write(master_, unsent_.constData(), size_t(unsent_.size()));
        if (n <= 0) break; // the terminal is full: the rest goes with the next write
        unsent_.remove(0, int(n));
    }
}

// A radio fresh from the dealer: the model template of its band with a full
// channel list that passes every check of the data.
QByteArray demoRadioMemory(int band) {
    Workspace w;
    w.identity.setBandIndex(band);
    w.newData(currentTemplateFolders());
    // A dealer's full set: simplex and repeater channels on the 12.5 kHz
    // grid with names, CTCSS and DCS tones, mixed power and scan settings.
    // Every channel has a receive frequency of its own: 7 steps apart,
    // wrapping round inside the band (the 2 MHz band has 144 steps for 128
    // channels), and a repeater sends 0.6 MHz below, or above where below
    // would leave the band.
    constexpr int kStepsPerMHz = 80;
    const int low = int(std::lround(w.identity.bandLowMHz * kStepsPerMHz));
    const int high = int(std::lround(w.identity.bandHighMHz * kStepsPerMHz));
    const int margin = kStepsPerMHz / 10;
    const int offset = kStepsPerMHz * 6 / 10;
    const int steps = high - low - 2 * margin;
    for (int n = 1; n <= kMaxChannels; ++n) {
        const int rx = low + margin + n * 7 % steps;
        ChannelRecord ch = newChannelRecord(formatMHz(double(rx) / kStepsPerMHz), n, 0);
        const bool repeater = n % 4 == 0;
        ch.duplex = qint16(!repeater ? 0 : rx - offset >= low ? 1 : 2);
        ch.offsetFreq.assign(repeater ? "0.60000" : "0.00000");
        ch.rxTone = qint16(n % 3 == 0 ? 1 + n % 50 : n % 5 == 0 ? 51 + n % 116 : 0);
        ch.txTone = ch.rxTone;
        ch.txPower = qint16(n % 8 == 0 ? 0 : 1);
        ch.scanAdd = qint16(n % 10 == 0 ? 0 : 1);
        ch.spacing = qint16(n % 6 == 0 ? 0 : 1);
        ch.pttId = qint16(n % 16 == 0 ? 1 : 0);
        ch.chName.assign((repeater ? QByteArray("RPT") : QByteArray("CH")) +
                         QByteArray::number(n).rightJustified(3, '0').right(repeater ? 3 : 4));
        w.curData.channels[n - 1] = ch;
    }
    w.curData.channelCount = kMaxChannels;
    w.curData.messages.message1.assign("ZEL-K7M");
    RadioImage image;
    encodeImage(w.curData, w.identity, image);
    QByteArray memory = image.toByteArray();
    writeFactoryInformation(memory);
    memory[kInfoBandAddress] = char(band);
    return memory;
}

int radioMemoryBand(const QByteArray& memory) {
    if (memory.size() <= kIdentificationBandAddress) return -1;
    const int band = quint8(memory[kIdentificationBandAddress]);
    return band < kBandCount ? band : -1;
}

void completeFactoryInformation(QByteArray& memory, int band) {
    if (memory.size() < kInfoAreaEnd) return;
    // The password bytes inside the area are the radio's, not information.
    bool blank = true;
    for (int address = kInfoAreaStart; address < kInfoAreaEnd && blank; ++address)
        blank = memory[address] == '\0' ||
                (address >= kPasswordAddress && address < kPasswordAddress + 4);
    if (blank) writeFactoryInformation(memory);
    memory[kInfoBandAddress] = char(band);
}

bool loadRadioMemory(const QString& path, QByteArray& memory, QString* error) {
    QByteArray bytes;
    qint64 size = 0;
    const FileResult read = readFileBytes(path, kDataFileSize + 1, bytes, size);
    if (!read.ok()) {
        if (error) *error = read.detail;
        return false;
    }
    if (size == RadioImage::kSize) {
        memory.replace(0, RadioImage::kSize, bytes);
        return true;
    }
    if (size >= kDataFileSize) {
        Workspace w;
        const FileResult opened = w.openDataFile(path);
        if (!opened.ok()) {
            if (error) *error = opened.message();
            return false;
        }
        RadioImage image;
        encodeImage(w.curData, w.identity, image);
        memory.replace(0, 0x1A00, image.slice(0, 0x1A00)); // keep the radio's information area
        return true;
    }
    if (error) *error = QStringLiteral("neither a 7168-byte radio image nor a data file");
    return false;
}

bool saveRadioMemory(const QString& path, const QByteArray& memory, QString* error) {
    FileResult result;
    if (path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) {
        // The image carries only part of a data file: scan settings, fleet
        // data and the rest stay as the file had them.
        Workspace w;
        const bool existing = w.openDataFile(path).ok();
        w.identity.modelCode = QString::fromLatin1(memory.mid(0x0A51, 5)).remove(QChar(0));
        w.identity.setBandIndex(quint8(memory[0x0A56]));
        if (!existing) fillNewDataDefaults(w.curData, w.identity);
        decodeImage(RadioImage::fromByteArray(memory.left(RadioImage::kSize)), w.curData);
        result = w.saveDataFile(path);
    } else {
        result = writeFileAtomically(path, memory.left(RadioImage::kSize));
    }
    if (!result.ok() && error) *error = result.message();
    return result.ok();
}

} // namespace zelk7m::sim
