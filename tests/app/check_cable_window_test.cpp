// SPDX-License-Identifier: GPL-3.0-or-later
// Setting > Check Cable and the port list of Set COM, on a system laid out
// as a folder tree (ZELK7M_SYSTEM_ROOT).
#include "link/system_tree.h"
#include "support/main_window_fixture.h"
#include "support/printers.h"

#include "app/check_cable_window.h"
#include "app/dialogs.h"
#include "lang/texts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cerrno>

#include <gtest/gtest.h>

using namespace zelk7m;
using test::SystemTree;

namespace {

// The program reads its system from the tree while the test runs.
class OnTree : public test::MainWindowFixture {
  protected:
    SystemTree tree;
    void prepareState() override {
        qputenv("ZELK7M_SYSTEM_ROOT", QFile::encodeName(tree.root()));
        tree.user(true, false); // in the group, not yet in this login
        tree.process(1, "systemd");
        tree.usbAdapter({});
    }
    void TearDown() override {
        test::MainWindowFixture::TearDown();
        qunsetenv("ZELK7M_SYSTEM_ROOT");
    }
    static QStringList row(const QTableWidget* table, int r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->item(r, c)->text();
        return cells;
    }
    static int rowOf(const QTableWidget* table, const QString& check) {
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 2)->text() == check) return r;
        return -1;
    }
};

} // namespace

// The window shows the doctor's findings, each with what to do, in the
// program's language; its lists are labelled for screen readers.
TEST_F(OnTree, CheckCableShowsEveryFindingWithItsFix) {
    for (const int lang : {1, 2}) {
        setLangIndex(lang);
        CheckCableDialog cable(state.setup.comPort);
        const QTableWidget* table = cable.findingsTable();
        EXPECT_EQ(table->rowCount(), cable.findings().size());
        const int permission = rowOf(table, txtIn(T::DrCheckPermission, lang));
        ASSERT_GE(permission, 0) << lang;
        EXPECT_EQ(row(table, permission),
                  (QStringList{txtIn(T::DrProblem, lang), QStringLiteral("/dev/ttyUSB0"),
                               txtIn(T::DrCheckPermission, lang),
                               txtIn(T::DrGroupNotInLogin, lang)
                                   .arg(QStringLiteral("dialout"), QStringLiteral("ann")),
                               txtIn(T::DrFixLogInAgain, lang)}));
        EXPECT_EQ(cable.summaryLabel()->text(), txtIn(T::CcSummaryProblems, lang).arg(1));
        EXPECT_EQ(table->horizontalHeaderItem(4)->text(), txtIn(T::CcColFix, lang));
        EXPECT_EQ(cable.portList()->itemText(1),
                  QStringLiteral("/dev/ttyUSB0 — ") +
                      txtIn(T::PortUsbChip, lang)
                          .arg(QStringLiteral("CH340"), QStringLiteral("1a86:7523")));
        // A fix can be copied, to run its command.
        cable.findingsTable()->selectRow(permission);
        cable.findingsTable()->findChild<QAction*>(QStringLiteral("ActionCopy"))->trigger();
        EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(
            u'\t' + txtIn(T::DrFixLogInAgain, lang) + u'\n'));
        QList<const QWidget*> labelled;
        for (const QLabel* label : cable.findChildren<QLabel*>())
            labelled << label->buddy();
        EXPECT_TRUE(labelled.contains(cable.portList()));
        EXPECT_TRUE(labelled.contains(cable.findingsTable()));
    }
}

// "Ask the Radio" probes the chosen port only; "All ports" checks each.
TEST_F(OnTree, AskTheRadioProbesTheChosenPort) {
    tree.user(true, true);
    CheckCableDialog cable(state.setup.comPort);
    QStringList asked;
    cable.setProber([&asked](const QString& port) {
        asked << port;
        RadioProbe probe;
        probe.opened = probe.answered = true;
        probe.model = QStringLiteral("VM517");
        probe.band = 2;
        probe.version = QStringLiteral("V300");
        probe.answeredWith = {port, 0, 1};
        return probe;
    });
    EXPECT_EQ(cable.summaryLabel()->text(), txt(T::CcSummaryOk));
    cable.portList()->setCurrentIndex(1);
    cable.findChild<QPushButton*>(QStringLiteral("CommandProbe"))->click();
    EXPECT_EQ(asked, QStringList{QStringLiteral("/dev/ttyUSB0")});
    const QTableWidget* table = cable.findingsTable();
    const int radio = rowOf(table, txt(T::DrCheckRadio));
    ASSERT_GE(radio, 0);
    EXPECT_EQ(table->item(radio, 3)->text(),
              QStringLiteral("Radio answered: VM517, 400 - 480 MHz, V300 (stop bits 1, "
                             "handshaking None)."));
    EXPECT_EQ(rowOf(table, txt(T::DrCheckPorts)), -1); // one port, not the list
    EXPECT_TRUE(cable.findChild<QPushButton*>(QStringLiteral("CommandClose"))->isEnabled());
}

// Set COM names each port's adapter, follows a cable plugged in and pulled
// while it is open, and stores the bare port name.
TEST_F(OnTree, SetComFollowsPlugInAndRemoval) {
    PortSettingsDialog com(QStringLiteral("/dev/ttyUSB0"), 0);
    QComboBox* list = com.portList();
    EXPECT_EQ(list->currentText(), QStringLiteral("/dev/ttyUSB0 — CH340 USB serial (1a86:7523)"));
    EXPECT_EQ(com.port(), QStringLiteral("/dev/ttyUSB0"));

    SystemTree::Usb ftdi;
    ftdi.name = QStringLiteral("ttyUSB1");
    ftdi.usbDevice = QStringLiteral("1-3");
    ftdi.vendor = "0403";
    ftdi.product = "6001";
    ftdi.driver = QStringLiteral("ftdi_sio");
    tree.usbAdapter(ftdi);
    EXPECT_TRUE(waitFor([list] { return list->count() == 2; }, 10000));
    EXPECT_EQ(list->itemText(1), QStringLiteral("/dev/ttyUSB1 — FTDI USB serial (0403:6001)"));
    EXPECT_EQ(com.port(), QStringLiteral("/dev/ttyUSB0")); // the choice stays
    list->setCurrentIndex(1);
    EXPECT_EQ(com.port(), QStringLiteral("/dev/ttyUSB1"));

    tree.remove(QStringLiteral("/sys/class/tty/ttyUSB0"));
    EXPECT_TRUE(waitFor([list] { return list->count() == 1; }, 10000));
    EXPECT_EQ(com.port(), QStringLiteral("/dev/ttyUSB1"));
}

TEST_F(OnTree, SettingMenuOpensCheckCable) {
    bool shown = false;
    QTimer closer; // the window is modal: look at it once it shows
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<CheckCableDialog*>(QApplication::activeModalWidget())) {
            shown = w->findingsTable()->rowCount() > 0;
            w->reject();
        }
    });
    closer.start(20);
    act("mnuCheckCable")->trigger();
    EXPECT_TRUE(shown);
}

// The check starts from the configured port, whether the system lists it or
// not (a virtual radio's terminal never is), and says when it does not
// exist; the port list offers it first.
TEST_F(OnTree, CheckCableStartsFromTheConfiguredPort) {
    tree.deviceNode(QStringLiteral("/dev/pts/7"));
    for (const int lang : {1, 2}) {
        setLangIndex(lang);
        CheckCableDialog radio(QStringLiteral("/dev/pts/7"));
        EXPECT_EQ(radio.portList()->currentData().toString(), QStringLiteral("/dev/pts/7"));
        ASSERT_FALSE(radio.findings().isEmpty());
        for (const Finding& f : radio.findings())
            EXPECT_EQ(f.port, QStringLiteral("/dev/pts/7")) << checkName(f.check).toStdString();
        EXPECT_EQ(radio.findings().first().verdict, Verdict::Ok);
        EXPECT_EQ(radio.portList()->currentText(),
                  QStringLiteral("/dev/pts/7 — ") + txtIn(T::PortPseudoTerminal, lang));

        CheckCableDialog unplugged(QStringLiteral("/dev/ttyUSB9"));
        const QTableWidget* table = unplugged.findingsTable();
        ASSERT_GE(table->rowCount(), 1);
        EXPECT_EQ(
            row(table, 0),
            (QStringList{txtIn(T::DrProblem, lang), QStringLiteral("/dev/ttyUSB9"),
                         txtIn(T::DrCheckDevice, lang),
                         txtIn(T::DrConfiguredMissing, lang).arg(QStringLiteral("/dev/ttyUSB9")),
                         txtIn(T::DrFixConfiguredMissing, lang)}));
        EXPECT_EQ(unplugged.summaryLabel()->text(), txtIn(T::CcSummaryProblems, lang).arg(1));
    }
}

// Enter in the port box checks the typed port again, and adds nothing to
// the list.
TEST_F(OnTree, EnterInThePortBoxChecksAgain) {
    tree.deviceNode(QStringLiteral("/dev/pts/7"));
    CheckCableDialog cable(state.setup.comPort);
    cable.show();
    QComboBox* list = cable.portList();
    const int entries = list->count();
    list->setFocus();
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), QStringLiteral("/dev/pts/7"));
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(cable.findings().isEmpty());
    for (const Finding& f : cable.findings())
        EXPECT_EQ(f.port, QStringLiteral("/dev/pts/7")) << checkName(f.check).toStdString();
    EXPECT_EQ(list->count(), entries);
    EXPECT_TRUE(cable.isVisible());
}

// Findings that could not be told are not "nothing found".
TEST_F(OnTree, TheSummarySaysWhatCouldNotBeTold) {
    tree.user(true, true);
    tree.file(QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/idVendor"), "zz9z\n");
    for (const int lang : {1, 2}) {
        setLangIndex(lang);
        CheckCableDialog cable(state.setup.comPort);
        EXPECT_EQ(cable.summaryLabel()->text(), txtIn(T::CcSummaryUnknown, lang).arg(1));
    }
}

// The Chinese window shows no English words of the system: the driver's
// refusal of the low-latency mode and the handshaking "None" are Chinese
// texts, in Check Cable and in Set COM.
TEST_F(OnTree, TheChineseWindowsShowNoEnglishSystemTexts) {
    tree.user(true, true);
    setLangIndex(2);
    CheckCableDialog cable(state.setup.comPort);
    cable.setProber([](const QString& port) {
        RadioProbe probe;
        probe.opened = probe.answered = true;
        probe.model = QStringLiteral("VM517");
        probe.band = 3;
        probe.version = QStringLiteral("V300");
        probe.answeredWith = {port, 0, 1};
        probe.lowLatency = {LowLatency::State::Refused,
                            QStringLiteral("Inappropriate ioctl for device"), ENOTTY};
        return probe;
    });
    cable.askRadio();
    const QTableWidget* table = cable.findingsTable();
    ASSERT_GE(rowOf(table, txt(T::DrCheckLowLatency)), 0);
    for (int r = 0; r < table->rowCount(); ++r)
        for (const QString& cell : row(table, r)) {
            EXPECT_FALSE(cell.contains(QStringLiteral("Inappropriate"))) << cell.toStdString();
            EXPECT_FALSE(cell.contains(QStringLiteral("None"))) << cell.toStdString();
        }
    PortSettingsDialog com(QStringLiteral("/dev/ttyUSB0"), 0);
    const auto* handshaking = com.findChild<QComboBox*>(QStringLiteral("handshaking"));
    ASSERT_TRUE(handshaking);
    EXPECT_EQ(handshaking->itemText(0), QStringLiteral("无"));
}

// Set COM warns about a port that does not exist, as it is typed or chosen
// and as the cable is plugged in.
TEST_F(OnTree, SetComWarnsAboutAPortThatDoesNotExist) {
    for (const int lang : {1, 2}) {
        setLangIndex(lang);
        PortSettingsDialog com(QStringLiteral("/dev/ttyUSB9"), 0);
        com.show();
        const auto* warning = com.findChild<QLabel*>(QStringLiteral("LabelPortMissing"));
        ASSERT_TRUE(warning);
        EXPECT_TRUE(warning->isVisible());
        EXPECT_EQ(warning->text(), txtIn(T::PortMissing, lang).arg(QStringLiteral("/dev/ttyUSB9")));
        QComboBox* list = com.portList();
        list->setCurrentIndex(list->findData(QStringLiteral("/dev/ttyUSB0")));
        EXPECT_FALSE(warning->isVisible());
        list->setCurrentText(QStringLiteral("/dev/ttyUSB1"));
        EXPECT_TRUE(warning->isVisible());
        SystemTree::Usb ftdi;
        ftdi.name = QStringLiteral("ttyUSB1");
        ftdi.usbDevice = QStringLiteral("1-3");
        ftdi.vendor = "0403";
        ftdi.product = "6001";
        ftdi.driver = QStringLiteral("ftdi_sio");
        tree.usbAdapter(ftdi);
        EXPECT_TRUE(waitFor([warning] { return !warning->isVisible(); }, 10000));
        tree.remove(QStringLiteral("/sys/class/tty/ttyUSB1"));
        tree.remove(QStringLiteral("/dev/ttyUSB1"));
    }
}

// Set COM's list is as wide as its longest entry: each port is read with
// its whole adapter.
TEST_F(OnTree, SetComShowsWholeEntries) {
    SystemTree::Usb board;
    board.name = QStringLiteral("ttyACM0");
    board.usbDevice = QStringLiteral("1-4");
    board.vendor = "2341";
    board.product = "0043";
    board.driver = QStringLiteral("cdc_acm");
    board.manufacturer = "Arduino";
    board.productName = "Arduino Mega 2560 R3";
    board.modemClass = true;
    tree.usbAdapter(board);
    PortSettingsDialog com(QStringLiteral("/dev/ttyUSB0"), 0);
    com.show();
    QApplication::processEvents();
    const QComboBox* list = com.portList();
    ASSERT_EQ(list->count(), 2);
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = true;
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), field.width())
            << list->itemText(i).toStdString();
}
