// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_control.h"

#include "files/file_io.h"

#include <QSocketNotifier>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk7m::sim {

namespace {
// Turns text control lines into changes to a running virtual radio. ControlFifo opens a named pipe
// and, each time its notifier fires, reads the waiting bytes and passes them to ControlLines.
// ControlLines splits them at newlines, drops lines that are too long, and hands each non-blank
// line to applyRadioCommand. That function edits the RadioProtocol's options or memory in place,
// and the result is reported through the applied or refused callbacks. open must succeed before
// anything is read, and takeVersionRequest is separate: it rewrites command-line arguments before
// they are parsed.
constexpr int kSerialAddress = 0x1A20;
constexpr int kSerialLength = 16;
constexpr int kInfoBandAddress = 0x1A16;
constexpr int kProgrammableEnd = 0x1A00;

// Decimal, or hexadecimal after "0x", within min..max; "0x1A" gives 26. On failure value is left
// as it was.
bool number(const QString& text, int min, int max, int& value) {
    bool ok = false;
    const int n = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)
                      ? text.mid(2).toInt(&ok, 16)
                      : text.toInt(&ok, 10);
    if (!ok || n < min || n > max) return false;
    value = n;
    return true;
}

// A text of one byte a character, at most `max` of them.
bool latin1(const QString& text, int max, QByteArray& bytes) {
    bytes = text.toLatin1();
    // Empty text is refused, and the round-trip compare catches any character that toLatin1 could
    // not keep.
    return !text.isEmpty() && text.size() <= max && QString::fromLatin1(bytes) == text;
}
} // namespace

QString radioCommandHelp() {
    return QStringLiteral("serial TEXT, band N, model CODE, blank, corrupt-write ADDR|off, "
                          "silent-after K|off");
}

// "--version=V300" becomes "--firmware=V300", and "--version V300" becomes "--firmware V300". A
// bare "--version", or one followed by an option, is removed and reported as a request. Scanning
// stops at "--".
bool takeVersionRequest(QStringList& args) {
    bool asked = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--")) break;
        if (arg.startsWith(QLatin1String("--version="))) {
            args[i] = QStringLiteral("--firmware=") + arg.mid(10);
        } else if (arg == QLatin1String("--version")) {
            if (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1Char('-'))) {
                args[i] = QStringLiteral("--firmware");
                ++i;
            } else {
                asked = true;
                // The i-- makes the loop look next at the argument that moved into slot i.
                args.removeAt(i--);
            }
        }
    }
    return asked;
}

// The first space splits the command word from its value. A refused line returns before anything
// is changed. "blank" takes no value, so "blank x" is an unknown command.
bool applyRadioCommand(RadioProtocol& radio, const QString& line, QString* error) {
    const QString trimmed = line.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QString command = trimmed.left(space < 0 ? trimmed.size() : space);
    const QString value = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
    auto refuse = [&](const QString& why) {
        if (error) *error = QStringLiteral("\"%1\": %2").arg(trimmed, why);
        return false;
    };
    RadioOptions& o = radio.options;
    if (command == QLatin1String("serial")) {
        QByteArray bytes;
        if (!latin1(value, kSerialLength, bytes))
            return refuse(QStringLiteral("the serial number has 1 to 16 characters"));
        // Short serials are padded with 0xFF to 16 bytes: "AB" becomes 'A', 'B' and then fourteen
        // 0xFF bytes.
        radio.memory.replace(kSerialAddress, kSerialLength,
                             bytes.leftJustified(kSerialLength, '\xFF'));
    } else if (command == QLatin1String("band")) {
        int band = 0;
        if (!number(value, 0, 3, band)) return refuse(QStringLiteral("the band is 0 to 3"));
        o.band = band;
        // The band is kept in both places, the reported option and the information byte in memory.
        radio.memory[kInfoBandAddress] = char(band);
    } else if (command == QLatin1String("model")) {
        QByteArray bytes;
        if (!latin1(value, 5, bytes))
            return refuse(QStringLiteral("the model code has 1 to 5 characters"));
        o.modelCode = bytes;
    } else if (command == QLatin1String("blank") && value.isEmpty()) {
        // Only the bytes below kProgrammableEnd are erased. The serial and information bytes above
        // it stay.
        radio.memory.replace(0, kProgrammableEnd, QByteArray(kProgrammableEnd, '\xFF'));
    } else if (command == QLatin1String("corrupt-write")) {
        int address = -1;
        // "off" leaves the address at -1.
        if (value != QLatin1String("off") &&
            !number(value, 0, RadioProtocol::kMemorySize - 1, address))
            return refuse(QStringLiteral("an address (0x0000-0x1FFF) or \"off\""));
        o.corruptWriteAddress = address;
    } else if (command == QLatin1String("silent-after")) {
        int blocks = -1;
        if (value != QLatin1String("off") && !number(value, 0, 1000000, blocks))
            return refuse(QStringLiteral("a number of blocks or \"off\""));
        // Counted from now: the radio has served blocks to earlier transfers.
        o.silentAfterBlocks = blocks < 0 ? -1 : radio.blocksServed + blocks;
        o.silentAfterReplies = -1;
    } else {
        return refuse(QStringLiteral("unknown command; the commands are ") + radioCommandHelp());
    }
    return true;
}

// pending_ carries a partial line across calls, so "band 2\nmod" applies "band 2" and keeps "mod"
// for later. Once a line exceeds the limit, the rest of it is discarded up to its newline, and the
// exchange ends skipping there.
void ControlLines::feed(QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
        if (!skipping_) {
            if (pending_.size() + piece.size() > kMaxLineBytes) {
                pending_.clear();
                skipping_ = true;
                refuseLongLine();
            } else {
                pending_.append(piece);
            }
        }
        if (end < 0) return;
        bytes = bytes.sliced(end + 1);
        if (!std::exchange(skipping_, false)) takeLine(std::exchange(pending_, {}));
    }
}

void ControlLines::refuseLongLine() {
    if (refused)
        refused(QStringLiteral("a control line longer than %1 bytes; ignored").arg(kMaxLineBytes));
}

void ControlLines::takeLine(QByteArrayView bytes) {
    const QString line = QString::fromUtf8(bytes).trimmed();
    if (line.isEmpty()) return;
    QString error;
    if (applyRadioCommand(radio_, line, &error)) {
        if (applied) applied(line);
    } else if (refused) {
        refused(error);
    }
}

ControlFifo::ControlFifo(QString path, RadioProtocol& radio)
    : lines(radio), path_(std::move(path)) {}

// The notifier goes first, so it cannot fire on a descriptor that is about to close. Matching
// device and inode ensures that only the FIFO opened here is unlinked.
ControlFifo::~ControlFifo() {
    notifier_.reset();
    // Only the FIFO this radio made goes, and only while it is still at its
    // path: whatever the user has put there since stays.
    const QByteArray name = encodeFileName(path_);
    struct stat opened {
    }, there{};
    if (made_ && fd_ >= 0 && ::fstat(fd_, &opened) == 0 && ::lstat(name.constData(), &there) == 0 &&
        S_ISFIFO(there.st_mode) && there.st_dev == opened.st_dev && there.st_ino == opened.st_ino)
        ::unlink(name.constData());
    if (fd_ >= 0) ::close(fd_);
}

// A missing path gets a new FIFO with mode 0600, and made_ marks it for removal later. An existing
// path must be a FIFO of this user. After opening, fstat confirms the check again on the opened
// descriptor.
bool ControlFifo::open(QString* error) {
    const QByteArray name = encodeFileName(path_);
    const auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("cannot use the control FIFO %1: %2").arg(path_, why);
        return false;
    };
    const auto systemError = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (::mkfifo(name.constData(), 0600) != 0) return fail(systemError());
        made_ = true;
    } else if (!S_ISFIFO(st.st_mode)) {
        return fail(QStringLiteral("it exists and is not a FIFO"));
    } else if (st.st_uid != ::geteuid()) {
        return fail(QStringLiteral("a FIFO of another user"));
    }
    // Read and write: the FIFO never reports an end when a writer closes.
    // Not following a link: what was checked above is what is opened.
    fd_ = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return fail(systemError());
    struct stat opened {};
    if (::fstat(fd_, &opened) != 0 || !S_ISFIFO(opened.st_mode) || opened.st_uid != ::geteuid()) {
        ::close(std::exchange(fd_, -1));
        return fail(QStringLiteral("it changed while it was opened"));
    }
    // The notifier has no parent; the unique_ptr owns it.
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readAvailable(); });
    return true;
}

void ControlFifo::readAvailable() {
    char buffer[4096];
    ssize_t n;
    // The descriptor is non-blocking, so the loop drains everything written and stops when read
    // returns 0 or fails with nothing left.
    while ((n = ::read(fd_, buffer, sizeof buffer)) > 0)
        lines.feed(QByteArrayView(buffer, n));
}

} // namespace zelk7m::sim
