// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-virtual-radio: a ZEL-K7M radio on a pseudo-terminal, for tests,
// demonstrations and users without a radio at hand.
#include "radio_control.h"
#include "virtual_radio.h"

#include "files/file_io.h"
#include "files/program_folder.h"
#include "model/image.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelk7m;

namespace {
int signalPipe[2];
void onSignal(int) {
    [[maybe_unused]] auto n = ::write(signalPipe[1], "x", 1);
}

constexpr int kUsageError = 2;

void complain(const QString& message) {
    std::fprintf(stderr, "zelk7m-virtual-radio: %s\n", message.toLocal8Bit().constData());
}

// The options and the checks of their values.
class RadioCommandLine {
  public:
    QCommandLineParser p;
    QString error;

    QCommandLineOption add(const char* name, const char* help, const char* value = nullptr,
                           const char* def = nullptr) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help));
        if (value) o.setValueName(QString::fromLatin1(value));
        if (def) o.setDefaultValue(QString::fromLatin1(def));
        p.addOption(o);
        return o;
    }
    QCommandLineOption addOption(const QCommandLineOption& o) {
        p.addOption(o);
        return o;
    }

    // A whole number from `min` to `max`; anything else is refused.
    void number(const QCommandLineOption& o, int min, int max, int& target) {
        bool ok = false;
        const int n = p.value(o).toInt(&ok);
        if (ok && n >= min && n <= max) {
            target = n;
            return;
        }
        refuse(o, QStringLiteral("a whole number from %1 to %2").arg(min).arg(max));
    }
    // A text of at most `max` characters of one byte each.
    void text(const QCommandLineOption& o, int max, QByteArray& target) {
        const QString value = p.value(o);
        const QByteArray bytes = value.toLatin1();
        if (value.size() <= max && QString::fromLatin1(bytes) == value) {
            target = bytes;
            return;
        }
        refuse(o, QStringLiteral("at most %1 characters").arg(max));
    }
    // A radio address, decimal or hexadecimal with "0x", from 0 to `max`.
    void address(const QCommandLineOption& o, int max, int& target) {
        if (!p.isSet(o)) return;
        const QString value = p.value(o).trimmed();
        bool ok = false;
        const int n = value.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)
                          ? value.mid(2).toInt(&ok, 16)
                          : value.toInt(&ok, 10);
        if (ok && n >= 0 && n <= max) {
            target = n;
            return;
        }
        refuse(o, QStringLiteral("an address from 0 to 0x%1").arg(max, 0, 16));
    }
    void testData(const QCommandLineOption& o, std::array<quint8, 16>& target) {
        if (!p.isSet(o)) return;
        static const QRegularExpression kHex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
        if (!kHex.match(p.value(o)).hasMatch()) return refuse(o, QStringLiteral("32 hex digits"));
        const QByteArray bytes = QByteArray::fromHex(p.value(o).toLatin1());
        for (int i = 0; i < 16; ++i)
            target[size_t(i)] = quint8(bytes[i]);
    }

  private:
    void refuse(const QCommandLineOption& o, const QString& what) {
        if (error.isEmpty())
            error = QStringLiteral("--%1 must be %2, not \"%3\"")
                        .arg(o.names().constFirst(), what, p.value(o));
    }
};

// Makes `path` a symbolic link to the terminal. Only a link is replaced: a
// file or anything else at that path is the user's and stays.
bool makeLink(const QString& path, const QString& terminal) {
    const QByteArray name = encodeFileName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            complain(
                QStringLiteral("%1 exists and is not a symbolic link; not replacing it").arg(path));
            return false;
        }
        ::unlink(name.constData());
    }
    if (::symlink(QFile::encodeName(terminal).constData(), name.constData()) != 0) {
        complain(QStringLiteral("cannot make the link %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    return true;
}

// Removes the link at exit when it still leads to this radio's terminal.
void removeLink(const QString& path, const QString& terminal) {
    const QByteArray name = encodeFileName(path);
    char target[4096];
    const ssize_t n = ::readlink(name.constData(), target, sizeof target);
    if (n > 0 && QByteArray(target, int(n)) == QFile::encodeName(terminal))
        ::unlink(name.constData());
}

// The program's options, in the order of its help text.
struct CommandOptions {
    explicit CommandOptions(RadioCommandLine& line);

    const QCommandLineOption help, memory, model, band, firmware, password, testData, openAt,
        silent, malformed, wrongAddress, trailing, neverAckEnd, corruptWrite, pace, onlyStop,
        onlyHandshake, link, control, version;
};

QString controlHelp() {
    return QStringLiteral("Read commands that turn the radio into the next radio of a bench from "
                          "this FIFO (made when missing; an existing one must be your own), one a "
                          "line: ") +
           sim::radioCommandHelp() + QStringLiteral(".");
}

CommandOptions::CommandOptions(RadioCommandLine& line)
    : help(line.p.addHelpOption()),
      memory(line.add("memory",
                      "Radio memory: an existing 7168-byte image or data file (.dat). Without it "
                      "the radio holds demo data.",
                      "FILE")),
      model(line.add("model", "Model code the radio reports.", "CODE", "VM517")),
      band(line.add("band",
                    "Band the radio reports (0-3); by default the band of --memory, else 3.", "N",
                    "3")),
      firmware(line.add("firmware",
                        "Firmware version the radio reports (--version VER says the same).", "VER",
                        "V300")),
      password(line.add("password",
                        "Programming password of the radio (up to 4 characters); it replaces the "
                        "one in --memory.",
                        "PW")),
      testData(line.add("test-data", "16 test data bytes as 32 hex digits.", "HEX")),
      openAt(line.add("answer-open-at", "Answer only the Nth Open.", "N", "1")),
      silent(line.add("silent-after", "Go silent after K blocks.", "K", "-1")),
      malformed(line.add("malformed-block", "Send block K one byte short (once).", "K", "-1")),
      wrongAddress(
          line.add("wrong-address-block", "Send block K for the wrong address (once).", "K", "-1")),
      trailing(line.add("trailing", "Append N bytes to every reply.", "N", "0")),
      neverAckEnd(line.add("never-ack-end", "Never acknowledge the End.")),
      corruptWrite(line.add("corrupt-write",
                            "Store the byte written to this address (decimal, or hexadecimal "
                            "with 0x) with its lowest bit flipped, as a failing memory cell would.",
                            "ADDRESS")),
      pace(line.add("pace", "Send and receive at the real 9600-baud byte rate.")),
      onlyStop(line.add("only-stop-bits",
                        "Answer only while the port uses these stop bits (0: any).", "1|2", "0")),
      onlyHandshake(
          line.add("only-handshaking",
                   "Answer only while RTS/CTS is as handshaking N sets it (0, 1: off; 2, 3: on).",
                   "N", "-1")),
      link(line.add("link",
                    "Also make a symbolic link to the terminal at this path (only a link is "
                    "replaced).",
                    "PATH")),
      control(line.addOption(
          QCommandLineOption(QStringLiteral("control"), controlHelp(), QStringLiteral("PATH")))),
      version(line.addOption(QCommandLineOption(
          QStringLiteral("version"),
          QStringLiteral("Print the program's version. With a value: the same as --firmware.")))) {}

// Parses the arguments as the system gives them: a file name that is not
// UTF-8 keeps its bytes. Returns the status to exit with when the command
// line ends the program (help, version or a usage error).
std::optional<int> parseArguments(RadioCommandLine& line, const CommandOptions& o, int argc,
                                  char** argv) {
    QCommandLineParser& p = line.p;
    QStringList args{QStringLiteral("zelk7m-virtual-radio")};
    for (int i = 1; i < argc; ++i)
        args << decodeFileName(argv[i]);
    const bool versionAsked = sim::takeVersionRequest(args);
    if (!p.parse(args)) {
        complain(p.errorText());
        return kUsageError;
    }
    if (p.isSet(o.help)) {
        std::fputs(p.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (versionAsked) {
        std::printf("zelk7m-virtual-radio %s\n", ZELK7M_VERSION);
        return 0;
    }
    if (!p.positionalArguments().isEmpty()) {
        complain(QStringLiteral("unexpected argument '%1'").arg(p.positionalArguments().first()));
        return kUsageError;
    }
    return std::nullopt;
}

// The radio's behaviour from the options; false (after saying why) when a
// value is out of range.
bool readRadioOptions(RadioCommandLine& line, const CommandOptions& o, sim::RadioOptions& radio) {
    line.text(o.model, 5, radio.modelCode);
    line.number(o.band, 0, 3, radio.band);
    line.text(o.firmware, 4, radio.version);
    line.text(o.password, 4, radio.password);
    line.testData(o.testData, radio.testData);
    line.number(o.openAt, 1, 1000, radio.answerOpenAt);
    line.number(o.silent, -1, 1000000, radio.silentAfterBlocks);
    line.number(o.malformed, -1, 1000000, radio.malformedBlock);
    line.number(o.wrongAddress, -1, 1000000, radio.wrongAddressBlock);
    line.number(o.trailing, 0, 1000, radio.trailingBytes);
    line.number(o.onlyStop, 0, 2, radio.onlyStopBits);
    line.number(o.onlyHandshake, -1, 3, radio.onlyHandshaking);
    line.address(o.corruptWrite, sim::RadioProtocol::kMemorySize - 1, radio.corruptWriteAddress);
    radio.neverAckEnd = line.p.isSet(o.neverAckEnd);
    if (line.error.isEmpty()) return true;
    complain(line.error);
    return false;
}

// Fills the radio's memory from --memory, or with demo data of its band.
bool fillMemory(sim::VirtualRadio& radio, const QCommandLineParser& p, const CommandOptions& o) {
    QByteArray& mem = radio.protocol().memory;
    const sim::RadioOptions& options = radio.protocol().options;
    if (p.isSet(o.memory)) {
        const QString memoryFile = p.value(o.memory);
        // A mistyped name must not quietly give a radio of demo data.
        if (::access(encodeFileName(memoryFile).constData(), F_OK) != 0) {
            complain(QStringLiteral("%1: %2 (--memory takes an existing radio image or data "
                                    "file; without --memory the radio holds demo data)")
                         .arg(memoryFile, QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        QString error;
        if (!sim::loadRadioMemory(memoryFile, mem, &error)) {
            complain(memoryFile + QStringLiteral(": ") + error);
            return false;
        }
        // The radio is of the band its data is for, unless --band says otherwise.
        if (!p.isSet(o.band) && sim::radioMemoryBand(mem) >= 0)
            radio.protocol().options.band = sim::radioMemoryBand(mem);
    } else {
        const QByteArray demo = sim::demoRadioMemory(options.band);
        if (const QString note = programFoldersTakenOver().keptNote(); !note.isEmpty())
            complain(note);
        mem.replace(0, 0x1A4C, demo.left(0x1A4C)); // the password stays as --password set it
        mem.replace(0x1A50, RadioImage::kSize - 0x1A50, demo.mid(0x1A50));
    }
    sim::completeFactoryInformation(mem, options.band);
    // A password given here is the radio's, whatever the memory file held.
    if (p.isSet(o.password)) sim::setRadioPassword(mem, options.password);
    return true;
}

// Opens the control FIFO. Each applied control line is echoed on standard
// output as "applied: LINE", so a script knows when the radio has taken it.
std::unique_ptr<sim::ControlFifo> openControl(const QString& path, sim::VirtualRadio& radio) {
    auto fifo = std::make_unique<sim::ControlFifo>(path, radio.protocol());
    fifo->lines.applied = [](const QString& text) {
        std::printf("applied: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    };
    fifo->lines.refused = complain;
    QString error;
    if (fifo->open(&error)) return fifo;
    complain(error);
    return nullptr;
}

// Saves the memory back to `memoryFile` after each write to the radio.
void saveWritesTo(sim::VirtualRadio& radio, const QString& memoryFile) {
    if (memoryFile.isEmpty()) return;
    QObject::connect(&radio, &sim::VirtualRadio::transferEnded, [&radio, memoryFile](bool written) {
        if (!written) return;
        QString saveError;
        if (!sim::saveRadioMemory(memoryFile, radio.protocol().memory, &saveError))
            complain(memoryFile + QStringLiteral(": ") + saveError);
    });
}

// SIGINT, SIGTERM and SIGHUP (the terminal it runs in closed) end the
// event loop, so the link and the control FIFO are removed at exit.
void quitOnSignals(QCoreApplication& app) {
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
    auto* quit = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(quit, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelk7m-virtual-radio"));
    RadioCommandLine line;
    QCommandLineParser& p = line.p;
    p.setApplicationDescription(QStringLiteral(
        "A ZEL-K7M radio on a pseudo-terminal. Prints the terminal's path; give it to zelk7m as "
        "the serial port. Writes to the radio are saved back to --memory."));
    const CommandOptions o(line);
    if (const std::optional<int> status = parseArguments(line, o, argc, argv)) return *status;

    sim::RadioOptions options;
    if (!readRadioOptions(line, o, options)) return kUsageError;
    sim::VirtualRadio radio(options);
    radio.setPaced(p.isSet(o.pace));
    if (!fillMemory(radio, p, o)) return 1;
    QString error;
    if (!radio.start(&error)) {
        complain(QStringLiteral("cannot open a pseudo-terminal: ") + error);
        return 1;
    }
    // From here on a signal ends the event loop (once it runs), so whatever
    // is made below goes at exit, however soon the signal comes.
    quitOnSignals(app);
    if (p.isSet(o.link) && !makeLink(p.value(o.link), radio.portPath())) return 1;
    std::unique_ptr<sim::ControlFifo> fifo;
    if (p.isSet(o.control) && !(fifo = openControl(p.value(o.control), radio))) return 1;
    std::printf("%s\n", qPrintable(radio.portPath()));
    std::fflush(stdout);

    saveWritesTo(radio, p.value(o.memory));
    const int status = app.exec();
    if (p.isSet(o.link)) removeLink(p.value(o.link), radio.portPath());
    return status;
}
