// zelk7m-virtual-radio: a ZEL-K7M radio on a pseudo-terminal, for tests,
// demonstrations and users without a radio at hand.
#include "virtual_radio.h"

#include "model/image.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace zelk7m;

namespace {
int signalPipe[2];
void onSignal(int) {
    [[maybe_unused]] auto n = ::write(signalPipe[1], "x", 1);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelk7m-virtual-radio"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "A ZEL-K7M radio on a pseudo-terminal. Prints the terminal's path; give it to zelk7m as "
        "the serial port. Writes to the radio are saved back to --memory."));
    p.addHelpOption();
    auto opt = [&](const char* name, const char* help, const char* value = nullptr,
                   const char* def = nullptr) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help));
        if (value) o.setValueName(QString::fromLatin1(value));
        if (def) o.setDefaultValue(QString::fromLatin1(def));
        p.addOption(o);
        return o;
    };
    const auto memory =
        opt("memory", "Radio memory: a 7168-byte image or a data file (.dat).", "FILE");
    const auto model = opt("model", "Model code the radio reports.", "CODE", "VM517");
    const auto band = opt("band", "Band the radio reports (0-3).", "N", "3");
    const auto version = opt("version", "Version the radio reports.", "VER", "V300");
    const auto password =
        opt("password", "Programming password of the radio (up to 4 characters).", "PW");
    const auto testData = opt("test-data", "16 test data bytes as 32 hex digits.", "HEX");
    const auto openAt = opt("answer-open-at", "Answer only the Nth Open.", "N", "1");
    const auto silent = opt("silent-after", "Go silent after K blocks.", "K", "-1");
    const auto malformed = opt("malformed-block", "Send block K one byte short (once).", "K", "-1");
    const auto wrongAddress =
        opt("wrong-address-block", "Send block K for the wrong address (once).", "K", "-1");
    const auto trailing = opt("trailing", "Append N bytes to every reply.", "N", "0");
    const auto neverAckEnd = opt("never-ack-end", "Never acknowledge the End.");
    const auto pace = opt("pace", "Send and receive at the real 9600-baud byte rate.");
    const auto onlyStop =
        opt("only-stop-bits", "Answer only while the port uses these stop bits.", "1|2", "0");
    const auto onlyHandshake = opt(
        "only-handshaking",
        "Answer only while RTS/CTS is as handshaking N sets it (0, 1: off; 2, 3: on).", "N", "-1");
    const auto link =
        opt("link", "Also make a symbolic link to the terminal at this path.", "PATH");
    p.process(app);

    sim::RadioOptions o;
    o.ModelCode = p.value(model).toLatin1();
    o.Band = p.value(band).toInt();
    o.Version = p.value(version).toLatin1();
    o.Password = p.value(password).toLatin1().left(4);
    const QByteArray test = QByteArray::fromHex(p.value(testData).toLatin1());
    for (int i = 0; i < 16 && i < test.size(); ++i)
        o.TestData[i] = quint8(test[i]);
    o.AnswerOpenAt = p.value(openAt).toInt();
    o.SilentAfterBlocks = p.value(silent).toInt();
    o.MalformedBlock = p.value(malformed).toInt();
    o.WrongAddressBlock = p.value(wrongAddress).toInt();
    o.TrailingBytes = p.value(trailing).toInt();
    o.NeverAckEnd = p.isSet(neverAckEnd);
    o.OnlyStopBits = p.value(onlyStop).toInt();
    o.OnlyHandshaking = p.value(onlyHandshake).toInt();

    sim::VirtualRadio radio(o);
    radio.setPaced(p.isSet(pace));
    QByteArray& mem = radio.protocol().Memory;
    const QString memoryFile = p.value(memory);
    QString error;
    if (!memoryFile.isEmpty() && QFile::exists(memoryFile)) {
        if (!sim::LoadRadioMemory(memoryFile, mem, &error)) {
            std::fprintf(stderr, "zelk7m-virtual-radio: %s: %s\n", qPrintable(memoryFile),
                         qPrintable(error));
            return 1;
        }
    } else {
        const QByteArray demo = sim::DemoRadioMemory(o.Band);
        mem.replace(0, 0x1A4C, demo.left(0x1A4C)); // the password stays as --password set it
        mem.replace(0x1A50, RadioImage::Size - 0x1A50, demo.mid(0x1A50));
    }
    if (!radio.start(&error)) {
        std::fprintf(stderr, "zelk7m-virtual-radio: cannot open a pseudo-terminal: %s\n",
                     qPrintable(error));
        return 1;
    }
    if (p.isSet(link)) {
        QFile::remove(p.value(link));
        QFile::link(radio.portPath(), p.value(link));
    }
    std::printf("%s\n", qPrintable(radio.portPath()));
    std::fflush(stdout);

    QObject::connect(&radio, &sim::VirtualRadio::transferEnded, [&](bool written) {
        if (!written || memoryFile.isEmpty()) return;
        QString saveError;
        if (!sim::SaveRadioMemory(memoryFile, mem, &saveError))
            std::fprintf(stderr, "zelk7m-virtual-radio: %s: %s\n", qPrintable(memoryFile),
                         qPrintable(saveError));
    });

    ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QSocketNotifier quit(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&quit, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    const int status = app.exec();
    if (p.isSet(link)) QFile::remove(p.value(link));
    return status;
}
