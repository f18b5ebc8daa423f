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
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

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
