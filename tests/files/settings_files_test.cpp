// SPDX-License-Identifier: GPL-3.0-or-later
// mysetup.ini as a profile file written in place, and Habit.ini read as found.
#include "support/file_helpers.h"
#include "support/printers.h"

#include "files/settings_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace zelk7m;

namespace {

// A file as found, the port settings a search stores, the file expected.
struct SetupWriteCase {
    // name labels the case in test output through PrintTo.
    const char* name;
    const char* before; // nullptr: no file
    // after is the exact byte content expected once the port settings are written.
    const char* after;
};

// gtest prints the case's name through this, instead of the raw bytes of the struct.
void PrintTo(const SetupWriteCase& c, std::ostream* os) {
    *os << c.name;
}

class SetupIniWrite : public ::testing::TestWithParam<SetupWriteCase> {};

} // namespace

// Every case writes the same three values. It then checks both the exact bytes on disk and that
// readSetupIni reads those values back.
TEST_P(SetupIniWrite, OnlyTheValuesChange) {
    const SetupWriteCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mysetup.ini"));
    if (c.before) {
        ASSERT_TRUE(test::WriteWholeFile(path, c.before));
    }

    // The port, handshaking 2 and stop bits 2 match the checks below and the values in every
    // expected file.
    ASSERT_TRUE(writePortSettings(path, QStringLiteral("/dev/ttyUSB1"), 2, 2));

    // Comparing whole bytes proves several things are kept as found: comments, key order, other
    // sections, line endings and the letter case of existing names.
    EXPECT_EQ(test::ReadWholeFile(path), QByteArray(c.after));
    const SetupIni read = readSetupIni(path);
    EXPECT_EQ(read.comPort, QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(read.handshaking, 2);
    EXPECT_EQ(read.stopBits, 2);
}

// In the first case, keys are replaced in place and CRLF is kept. In the second, names match
// without regard to case, spaces around "=" stay, commented keys are ignored, and missing keys go
// at the end of the section, before its blank line. A file without the section gets one appended
// after its last line is ended. A missing file becomes a new CRLF file.
INSTANTIATE_TEST_SUITE_P(Files, SetupIniWrite,
                         ::testing::Values(SetupWriteCase{"as the Windows software leaves it",
                                                          "; port settings\r\n"
                                                          "[Language]\r\n"
                                                          "StopBit=1\r\n"
                                                          "IsFirstRun=0\r\n"
                                                          "comPort=3\r\n"
                                                          "Handshaking=0\r\n"
                                                          "\r\n"
                                                          "[other]\r\n"
                                                          "comPort=C:\\keep\\this\r\n",
                                                          "; port settings\r\n"
                                                          "[Language]\r\n"
                                                          "StopBit=2\r\n"
                                                          "IsFirstRun=0\r\n"
                                                          "comPort=/dev/ttyUSB1\r\n"
                                                          "Handshaking=2\r\n"
                                                          "\r\n"
                                                          "[other]\r\n"
                                                          "comPort=C:\\keep\\this\r\n"},
                                           SetupWriteCase{"keys missing, spaces and case",
                                                          "[LANGUAGE]\n"
                                                          "  COMPORT = 7\n"
                                                          ";Handshaking=3\n"
                                                          "\n"
                                                          "[next]\n"
                                                          "x=1",
                                                          "[LANGUAGE]\n"
                                                          "  COMPORT = /dev/ttyUSB1\n"
                                                          ";Handshaking=3\n"
                                                          "Handshaking=2\n"
                                                          "StopBit=2\n"
                                                          "\n"
                                                          "[next]\n"
                                                          "x=1"},
                                           SetupWriteCase{"no section",
                                                          "[other]\r\n"
                                                          "a=b",
                                                          "[other]\r\n"
                                                          "a=b\r\n"
                                                          "[language]\r\n"
                                                          "comPort=/dev/ttyUSB1\r\n"
                                                          "Handshaking=2\r\n"
                                                          "StopBit=2\r\n"},
                                           SetupWriteCase{"no file", nullptr,
                                                          "[language]\r\n"
                                                          "comPort=/dev/ttyUSB1\r\n"
                                                          "Handshaking=2\r\n"
                                                          "StopBit=2\r\n"}));

// Only the first section named language, in any case, is read, and key names match in any case.
// The quoted "12" becomes "COM12". A bad or missing key keeps its default and adds one line to
// problems, here in this order.
TEST(SetupIni, ReadsTheFirstLanguageSectionWithoutCaseAndNamesWhatIsWrong) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mysetup.ini"));
    ASSERT_TRUE(test::WriteWholeFile(path, "[language]\r\n"
                                           "isfirstrun = 1\r\n"
                                           "COMPORT=\"12\"\r\n"
                                           "Handshaking=x\r\n"
                                           "[Language]\r\n"
                                           "StopBit=2\r\n"));
    QStringList problems;
    const SetupIni setup = readSetupIni(path, &problems);
    EXPECT_TRUE(setup.isFirstRun);
    EXPECT_EQ(setup.comPort, QStringLiteral("COM12"));
    EXPECT_EQ(setup.handshaking, 0);
    EXPECT_EQ(setup.stopBits, 1); // the second section is not read
    EXPECT_EQ(problems, (QStringList{QStringLiteral("\"Handshaking\" is not a number: x"),
                                     QStringLiteral("\"StopBit\" is missing")}));
}

// A Habit.ini the reader may not write, in a folder it may not write either, must still be read,
// and left as it is.
TEST(SettingsFiles, AReadOnlyHabitFileIsRead) {
    QTemporaryDir dir;
    // 0755 leaves the folder writable by its owner alone, so a reader under another id can neither
    // replace the file nor add one beside it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString habit = dir.filePath(QStringLiteral("Habit.ini"));
    // loadHabits reads the ten bytes as five 16-bit values; the expected array takes the last two
    // bytes as -1.
    ASSERT_TRUE(test::WriteWholeFile(habit, QByteArray(8, '\0') + QByteArray("\xFF\xFF", 2)));
    ASSERT_EQ(::chmod(QFile::encodeName(habit).constData(), 0444), 0);
    // Root may write anything: read as an ordinary user would.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Only the effective user id changes, which a root process can set back below.
        ASSERT_EQ(::seteuid(65534), 0);
    }
    // loadHabits sits between the two switches, so only the read itself runs without root's
    // rights.
    const std::array<qint16, 5> flags = loadHabits(habit);
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(flags, (std::array<qint16, 5>{0, 0, 0, 0, -1}));
    // The unchanged size shows that the read did not rewrite or empty the file.
    EXPECT_EQ(test::ReadWholeFile(habit).size(), 10);
}
