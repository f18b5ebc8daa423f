// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "prompter.h"

#include "files/app_state.h"
#include "files/program_folder.h"
#include "lang/texts.h"
#include "lang/toolkit_texts.h"
#include "link/serial_link.h"
#include "model/text_codecs.h"
#ifdef ZELK7M_WITH_VIRTUAL_RADIO
#include "sim/virtual_radio.h"
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSplashScreen>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace zelk7m {

namespace {

// The splash picture of the language, or a drawn one when it is missing.
QPixmap splashPicture() {
    QPixmap picture(programPath(langIndex() == 2 ? QStringLiteral("StartC.jpg")
                                                 : QStringLiteral("StartE.jpg")));
    if (!picture.isNull()) return picture;
    picture = QPixmap(480, 240);
    picture.fill(QColor(0x1d, 0x3b, 0x5c));
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPointSize(28);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 40, 480, 80), Qt::AlignCenter, QStringLiteral("ZEL-K7M"));
    font.setPointSize(12);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(0, 130, 480, 60), Qt::AlignCenter, txt(T::AboutText));
    return picture;
}

// Start-up steps that read and fix the port settings (mysetup.ini).
void readSetup(AppState& state, Prompter& prompter) {
    QStringList problems;
    state.setup = readSetupIni(state.setupIniPath(), &problems);
    if (!problems.isEmpty())
        prompter.tell(nullptr,
                      txt(T::SetupProblem).arg(QDir::toNativeSeparators(state.setupIniPath())) +
                          QStringLiteral("\n") + problems.join(QLatin1Char('\n')),
                      Prompter::Icon::Exclamation);
    state.setup.comPort = startupPort(state.setup.comPort, listSerialPorts());
    if (state.setup.isFirstRun)
        writeSetupKey(state.setupIniPath(), QStringLiteral("IsFirstRun"), QStringLiteral("0"));
    writeSetupKey(state.setupIniPath(), QStringLiteral("comPort"),
                  portSettingText(state.setup.comPort));
}

// Resident memory of this process, from /proc (0 where there is none).
long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Runs an action when the watched widget is clicked.
class OnMousePress : public QObject {
  public:
    explicit OnMousePress(std::function<void()> action) : action_(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) action_();
        return false;
    }

  private:
    std::function<void()> action_;
};

#ifdef ZELK7M_WITH_VIRTUAL_RADIO
// A virtual radio of the workspace's band with the demonstration memory, on a
// pseudo-terminal that becomes the port.
std::unique_ptr<sim::VirtualRadio> startVirtualRadio(AppState& state) {
    sim::RadioOptions options;
    options.band = state.workspace.identity.bandIndex();
    auto radio = std::make_unique<sim::VirtualRadio>(options);
    const QByteArray demo = sim::demoRadioMemory(options.band);
    // Everything but the password bytes 0x1A4C-0x1A4F, which stay "none".
    radio->protocol().memory.replace(0, 0x1A4C, demo.left(0x1A4C));
    radio->protocol().memory.replace(0x1A50, 0x1B0, demo.mid(0x1A50, 0x1B0));
    if (radio->start()) state.setup.comPort = radio->portPath();
    return radio;
}
#endif

} // namespace

// A port that is gone (an unplugged cable) becomes the first one listed.
QString startupPort(const QString& configured, const QStringList& listed) {
    if (listed.isEmpty() || listed.contains(configured)) return configured;
    if (!configured.isEmpty() && QFileInfo::exists(configured)) return configured;
    return listed.first();
}

void tellKeptProgramFiles(const FolderTakeOver& done, Prompter& prompter) {
    if (done.kept.isEmpty()) return;
    prompter.tell(nullptr,
                  txt(T::KeptProgramFiles)
                      .arg(QDir::toNativeSeparators(done.from), done.kept.join(QLatin1Char('\n'))),
                  Prompter::Icon::Information);
}

int runProgram(int argc, char** argv, const ProgramWindowFactory& makeWindow) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    const auto nameProgram = [] {
        QCoreApplication::setOrganizationName(QStringLiteral("zelk7m"));
        QCoreApplication::setApplicationName(QStringLiteral("ZEL_K7M"));
        QCoreApplication::setApplicationVersion(QStringLiteral(ZELK7M_VERSION));
    };

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Programs the ZEL-K7M two-way radio."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption noSplash(QStringLiteral("no-splash"),
                                      QStringLiteral("Start without the splash window."));
    parser.addOption(noSplash);
    // Only where the virtual radio is built; elsewhere the option is unknown.
#ifdef ZELK7M_WITH_VIRTUAL_RADIO
    const QCommandLineOption virtualRadio(
        QStringLiteral("virtual-radio"),
        QStringLiteral("Also start a virtual radio on a pseudo-terminal and use it as the port."));
    parser.addOption(virtualRadio);
#endif
    const QCommandLineOption reportStart(
        QStringLiteral("report-start"),
        QStringLiteral(
            "Print the milliseconds until the main window shows, the memory in use and the "
            "caption, then quit (for benchmarks and checks)."));
    parser.addOption(reportStart);
    parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                 QStringLiteral("A data file to open."));
    // --help and --version are answered before the window system is
    // reached, so that they work without a display (over ssh, in a build).
    // Other options wait for the window system, which takes its own
    // ("-platform offscreen") out of the arguments first.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    if (parser.isSet(help) || parser.isSet(version)) {
        QCoreApplication core(argc, argv);
        nameProgram();
        parser.process(core); // prints and ends the program
        return 0;
    }

    QApplication app(argc, argv);
    nameProgram();
    // Desktops find the menu entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zelk7m.zelk7m"));
    parser.process(app);

    // Language and identity; texts become bytes in the code page of the locale.
    setLangIndex(langIndexForSystemLocale());
    useToolkitLanguage(langIndex());
    AnsiCodec::setPage(AnsiCodec::pageForSystemLocale());
    DialogPrompter prompter;
    AppState state;
    state.prevLangIndex = langIndex();
    currentProgramFolders();
    tellKeptProgramFiles(programFoldersTakenOver(), prompter);
    if (!decTableReadable(programPath(QStringLiteral("dec.tbl"))))
        prompter.tell(nullptr, txt(T::DecTblError));
    readSetup(state, prompter);

#ifdef ZELK7M_WITH_VIRTUAL_RADIO
    std::unique_ptr<sim::VirtualRadio> radio;
    if (parser.isSet(virtualRadio)) radio = startVirtualRadio(state);
#endif

    std::unique_ptr<QSplashScreen> splash;
    if (!parser.isSet(noSplash)) {
        splash = std::make_unique<QSplashScreen>(splashPicture());
        splash->setObjectName(QStringLiteral("frmSplash"));
        splash->show();
        app.processEvents();
    }
    state.workspace.testModeOn = QFile::exists(programPath(QStringLiteral("TestData.ini")));
    state.habitFlags = loadHabits(programPath(QStringLiteral("Habit.ini")));
    const ProgramWindow main = makeWindow(state, prompter);
    QWidget& window = *main.widget;
    state.batchFunctions = loadBatchFunctions(programPath(QStringLiteral("BatchFun.ini")));
    state.featureFlags = readFeatureFlags(state.settingIniPath());

    auto showMain = [&] {
        if (window.isVisible()) return;
        if (splash) splash->close();
        window.show();
        if (parser.isSet(reportStart))
            QTimer::singleShot(0, &window, [&] {
                std::printf("shown_ms %lld\nrss_kb %ld\ncaption %s\n", sinceStart.elapsed(),
                            residentKilobytes(), window.windowTitle().toUtf8().constData());
                std::fflush(stdout);
                window.close();
            });
        if (!parser.positionalArguments().isEmpty())
            main.openPath(parser.positionalArguments().first());
    };
    // The splash gives way after 2000 ms or at a click.
    OnMousePress click(showMain);
    if (splash) {
        QTimer::singleShot(2000, &window, showMain);
        splash->installEventFilter(&click);
    } else {
        showMain();
    }
    return app.exec();
}

} // namespace zelk7m
