// SPDX-License-Identifier: GPL-3.0-or-later
// Working on many channels at once through the main window: rows selected
// in the channel grid, the Edit menu, the row menu and their keys, the
// clipboard, drags inside the grid, the undo steps and the refusals.
#include "support/main_window_fixture.h"
#include "support/printers.h"
#include "support/rich_data.h"
#include "support/scripted_prompter.h"
#include "support/widget_helpers.h"

#include "app/channel_row_commands.h"
#include "app/main_window.h"
#include "app/paste_channels_window.h"
#include "editors/channels/channel_edit_dialog.h"
#include "editors/channels/channel_grid.h"
#include "editors/channels/channel_table_model.h"
#include "editors/channels/scan_window.h"
#include "editors/channels/sort_channels_dialog.h"
#include "editors/data_history.h"
#include "editors/functions/option_features_window.h"
#include "files/data_file.h"
#include "interchange/channel_clipboard.h"
#include "model/text_codecs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace zelk7m;

namespace {

// Each test starts from test::referencedChannels(), saved to a data file and opened. The checks
// compare the data after each action with the copy kept in `opened`.
class GridRows : public test::MainWindowFixture {
  public:
    // A copy of the data as the file was opened. expectChannels and the paste and drag checks look
    // up source channels here, and each openData call replaces it.
    RadioData opened;

    void SetUp() override {
        MainWindowFixture::SetUp();
        QApplication::setActiveWindow(window.get());
        // Opening happens after the window is made active, so the grid the first select clicks in
        // belongs to the active window.
        openData();
    }
    // Opens test::referencedChannels() (changed so) as a data file.
    void openData(const std::function<void(RadioData&)>& change = {}) {
        RadioData d = test::referencedChannels();
        // The change is applied before writing, so the file itself holds the altered data and the
        // undo checks compare against it.
        if (change) change(d);
        // An ASSERT in this void helper ends only the helper, not the calling test.
        ASSERT_TRUE(writeDataFile(path("rows.dat"), d).ok());
        ASSERT_TRUE(window->openPath(path("rows.dat")));
        // Taken after openPath, so the copy is the data as read back from the file, not the
        // RadioData that was written.
        opened = state.workspace.curData;
        QApplication::processEvents();
    }
    RadioData& data() { return state.workspace.curData; }
    // Serializing the whole data lets the undo and refusal checks compare every byte, not only the
    // channels.
    QByteArray bytes() { return serializeRadioData(data()); }
    ChannelGridView* grid() {
        auto* gridWindow = content<ChannelGridWindow>("frmCommChInfo");
        return gridWindow ? gridWindow->grid() : nullptr;
    }
    QPoint numberCell(int channel) {
        // Model row N is channel N. Row 0 is the VFO, as SelectionByKeys shows: Ctrl+A leaves row
        // 0 unselected. Column 0 is the number column.
        const QModelIndex index = grid()->model()->index(channel, 0);
        // Scrolling first keeps far rows, such as channel 127 or 128, inside the viewport, so the
        // click lands on the row.
        grid()->scrollTo(index);
        return grid()->visualRect(index).center();
    }
    void clickNumber(int channel, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, numberCell(channel));
    }
    // Selects rows as a user does: a click on the first number, Ctrl and a
    // click on each further one.
    void select(const QList<int>& channels) {
        QApplication::setActiveWindow(window.get()); // as the user's click makes it
        window->mdiArea()->setActiveSubWindow(window->editor(QStringLiteral("frmCommChInfo")));
        // The first click replaces any selection and each later click adds its row with Ctrl.
        // select({3, 4}) therefore selects exactly rows 3 and 4.
        for (qsizetype i = 0; i < channels.size(); ++i)
            clickNumber(channels[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        // The comparison is between ordered lists, so the channels must be given in the order
        // selectedChannels reports them.
        ASSERT_EQ(grid()->selectedChannels(), channels);
    }
    void press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        // A key goes to the focused widget, or to the grid when nothing has focus. processEvents
        // lets the windows and the status line catch up before the checks.
        QTest::keyClick(focus ? focus : grid(), Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    QString statusLine() { return window->statusBar()->currentMessage(); }
    // Runs `act` on the modal dialog of type D once it shows.
    template <class D> void onModal(std::function<void(D*)> act) {
        // Every test arms this before the key or menu entry that opens the dialog.
        test::OnModal<D>(window.get(), std::move(act));
    }
    // Every channel of the data as `channels` says (after -> before), each
    // with every field of the channel it came from.
    void expectChannels(const std::map<int, int>& channels) {
        // Checking the count first makes any channel that holds data but is missing from the map
        // fail the test.
        ASSERT_EQ(data().usedChannels(), int(channels.size()));
        for (const auto& [number, source] : channels) {
            SCOPED_TRACE("channel " + std::to_string(number));
            const ChannelRecord* got = data().findChannel(number);
            ASSERT_NE(got, nullptr);
            // Only the number is rewritten, so every other field must match the source. In
            // DeleteChannels, {4, 6} means channel 4 now has every field of the opened channel 6,
            // with chNo 4.
            ChannelRecord expected = *opened.findChannel(source);
            expected.chNo = qint16(number);
            EXPECT_EQ(*got, expected);
        }
    }
    void setClipboardRows(const QList<ChannelRow>& rows) {
        // Only the rows format is set, with no text, so a paste of these rows is judged as copied
        // rows. The clipboard takes ownership of the mime data.
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kChannelRowsMimeType), encodeChannelRows(rows));
        QApplication::clipboard()->setMimeData(mime);
    }
};

// One parameter of the key test. `channels` maps each channel after the key to the channel it held
// before. `selectedAfter` is the selection the grid must keep.
struct KeyCase {
    const char* name;
    QList<int> selection;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* action; // the Edit menu entry of the key
    const char* undo;   // the Edit menu's Undo entry afterwards
    const char* status; // the result line
    std::map<int, int> channels;
    QList<int> selectedAfter;
};

// Lets gtest print a failing case by its name instead of by the bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class GridRowKeys : public GridRows, public ::testing::WithParamInterface<KeyCase> {};

} // namespace

// Each key does what its Edit menu entry says, as one step named in the Undo
// entry; the result line names the references that moved; undo gives back
// the file's bytes.
TEST_P(GridRowKeys, ChangeTheChannelsInOneStep) {
    const KeyCase& c = GetParam();
    select(c.selection);
    QAction* entry = act(c.action);
    ASSERT_NE(entry, nullptr);
    // The key pressed must be the entry's own shortcut, so the test covers both the key and the
    // menu entry.
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_EQ(entry->shortcut(), QKeySequence(QKeyCombination(c.modifiers, Qt::Key(c.key))));
    // Taken after select, because selecting rows does not change the data.
    const QByteArray before = bytes();

    press(c.key, c.modifiers);
    expectChannels(c.channels);
    EXPECT_EQ(act("mnuUndo")->text(), QString::fromUtf8(c.undo));
    EXPECT_EQ(statusLine(), QString::fromUtf8(c.status));
    EXPECT_TRUE(window->windowTitle().contains(QLatin1Char('*')));
    EXPECT_EQ(grid()->selectedChannels(), c.selectedAfter);
    // Every key must make one undo step, however many channels it moves.
    EXPECT_EQ(window->history().steps(), 1);

    act("mnuUndo")->trigger();
    // Undo must restore the file's bytes exactly and clear the modified mark in the title.
    EXPECT_EQ(bytes().toHex(), before.toHex());
    EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('*')));
}

// The opened data holds channels 2, 3, 4, 6 and 9. Deleting 3 and 4 closes the gap by two, so 6
// becomes 4 and 9 becomes 7, and the priority channel 4 ends on 2. Clearing 6 keeps the other
// channels where they were. Inserting at 3 pushes 3, 4, 6 and 9 up by one and leaves 3 empty.
// Moving 3 and 4 up swaps the block with channel 2. Moving 9 down puts it on the empty 10. Cutting
// 2 and 3 empties them without renumbering, so no reference is listed.
INSTANTIATE_TEST_SUITE_P(
    EditMenu, GridRowKeys,
    ::testing::Values(
        KeyCase{"DeleteChannels",
                {3, 4},
                Qt::Key_Delete,
                Qt::ControlModifier,
                "mnuDeleteChannels",
                "&Undo Delete 2 Channels",
                "Delete 2 Channels: Function Setup priority channel 4 → 2; Function Setup work "
                "channel 6 → 4; Scan priority channel 9 → 7.",
                {{2, 2}, {4, 6}, {7, 9}},
                {3}},
        KeyCase{"ClearChannels",
                {6},
                Qt::Key_Delete,
                Qt::NoModifier,
                "mnuClearChannels",
                "&Undo Clear Channel 6",
                "Clear Channel 6: Function Setup work channel 6 → 2.",
                {{2, 2}, {3, 3}, {4, 4}, {9, 9}},
                {6}},
        KeyCase{"insertEmptyChannel",
                {3},
                Qt::Key_Insert,
                Qt::ControlModifier,
                "mnuInsertChannel",
                "&Undo Insert Empty Channel 3",
                "Insert Empty Channel 3: Function Setup priority channel 4 → 5; Function Setup "
                "work channel 6 → 7; Scan priority channel 9 → 10.",
                {{2, 2}, {4, 3}, {5, 4}, {7, 6}, {10, 9}},
                {3}},
        KeyCase{"MoveUp",
                {3, 4},
                Qt::Key_Up,
                Qt::AltModifier,
                "mnuMoveChannelsUp",
                "&Undo Move 2 Channels Up",
                "Move 2 Channels Up: Function Setup priority channel 4 → 3.",
                {{2, 3}, {3, 4}, {4, 2}, {6, 6}, {9, 9}},
                {2, 3}},
        KeyCase{"MoveDown",
                {9},
                Qt::Key_Down,
                Qt::AltModifier,
                "mnuMoveChannelsDown",
                "&Undo Move Channel 9 Down",
                "Move Channel 9 Down: Scan priority channel 9 → 10.",
                {{2, 2}, {3, 3}, {4, 4}, {6, 6}, {10, 9}},
                {10}},
        KeyCase{"CutChannels",
                {2, 3},
                Qt::Key_X,
                Qt::ControlModifier,
                "mnuCutChannels",
                "&Undo Cut 2 Channels",
                "Cut 2 Channels",
                {{4, 4}, {6, 6}, {9, 9}},
                {2, 3}}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

// Copy in one data set, paste into another: every field of every row, the
// empty row too, after the question about the channel that held data.
TEST_F(GridRows, CopiedRowsArePastedIntoAnotherFileWithEveryField) {
    select({2});
    // Shift extends the selection from 2 to 6, taking in the empty channel 5.
    clickNumber(6, Qt::ShiftModifier);
    ASSERT_EQ(grid()->selectedChannels(), (QList<int>{2, 3, 4, 5, 6}));
    press(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied->hasFormat(QString::fromLatin1(kChannelRowsMimeType)));
    EXPECT_TRUE(copied->text().startsWith(QStringLiteral("Location\tName\tFrequency\t")));
    // The text holds the header and only the four channels with data: the empty channel 5 gives no
    // line.
    EXPECT_EQ(copied->text().count(QLatin1Char('\n')), 5); // the header and four channels
    EXPECT_EQ(window->history().steps(), 0);
    const RadioData source = data();

    // The second file holds only channel 20, so pasting five rows from 20 overwrites one channel
    // with data and asks first.
    openData([](RadioData& d) {
        d.channelCount = 0;
        d.channels[d.channelCount++] = newChannelRecord("150.00000", 20, 0);
    });
    select({20});
    // Cancel must leave the data as it was, with no undo step.
    prompter.Answers = {Prompter::Answer::Cancel};
    press(Qt::Key_V, Qt::ControlModifier);
    const QString question =
        QStringLiteral("The paste replaces 1 channel(s) that hold data: 20. Replace them?");
    EXPECT_EQ(prompter.Asked, QStringList{question});
    EXPECT_EQ(window->history().steps(), 0);

    prompter.Answers = {Prompter::Answer::Ok};
    press(Qt::Key_V, Qt::ControlModifier); // OK this time
    // The empty row lands on 23 and stays empty, which is why usedChannels is 4 while the Undo
    // entry counts 5 channels.
    const std::map<int, int> pastedFrom = {{20, 2}, {21, 3}, {22, 4}, {24, 6}};
    EXPECT_EQ(data().usedChannels(), 4);
    for (const auto& [number, from] : pastedFrom) {
        SCOPED_TRACE(number);
        ASSERT_NE(data().findChannel(number), nullptr);
        ChannelRecord expected = *source.findChannel(from);
        expected.chNo = qint16(number);
        EXPECT_EQ(*data().findChannel(number), expected);
    }
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("&Undo Paste 5 Channels"));
    // The pasted range stays selected, empty row included.
    EXPECT_EQ(grid()->selectedChannels(), (QList<int>{20, 21, 22, 23, 24}));
}

// Rows a spreadsheet copied go through the CSV import's rules; what they
// change is shown before the paste.
TEST_F(GridRows, ASpreadsheetsRowsArePastedAfterTheirReport) {
    // A tab-separated list with a header line. The doubled quote inside the quoted name stands for
    // one quote, so the name is Rep"1.
    QApplication::clipboard()->setText(
        QStringLiteral("Location\tName\tFrequency\tMode\r\n1\t\"Rep\"\"1\"\t145."
                       "6\tNFM\r\n2\tCALL\t146.0\tFM\r\n"));
    select({30});
    QStringList shown;
    onModal<PasteChannelsDialog>([&](PasteChannelsDialog* report) {
        for (int i = 0; i < report->notes()->count(); ++i)
            shown << report->notes()->item(i)->text();
        EXPECT_TRUE(report->pasteButton()->isEnabled());
        report->pasteButton()->click();
    });
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "Line 2, channel 30: the name \"Rep\"1\" became \"REP1\".")});
    ASSERT_NE(data().findChannel(30), nullptr);
    ASSERT_NE(data().findChannel(31), nullptr);
    EXPECT_EQ(trimAtNul(data().findChannel(30)->chName.view()), QByteArray("REP1"));
    // The row's NFM mode shows up as spacing 0.
    EXPECT_EQ(data().findChannel(30)->spacing, 0);
    // 146.0 is stored in the five-decimal form.
    EXPECT_EQ(trimAtNul(data().findChannel(31)->rxFreq.view()), QByteArray("146.00000"));
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("&Undo Paste 2 Channels"));
}

// Bad input: a message (or the report without its Paste button), and no
// channel changed.
TEST_F(GridRows, RefusalsChangeNoChannel) {
    const QString header = QStringLiteral("Location\tName\tFrequency\n");
    const struct {
        const char* what;
        std::function<void()> prepare;
        QList<int> selection;
        int key;
        Qt::KeyboardModifiers modifiers;
        // Empty marks the case where the paste report shows with its Paste button off, instead of
        // a message.
        QString message; // empty: the report shows instead
    } cases[] = {
        {"text without a header",
         [] { QApplication::clipboard()->setText(QStringLiteral("145.500\tCALL\n")); },
         {30},
         Qt::Key_V,
         Qt::ControlModifier,
         QStringLiteral("The clipboard holds no channel list. Text to paste needs the header line "
                        "of a channel list:\n") +
             csvColumns().join(QStringLiteral(", "))},
        {"rows of another band",
         [this] { setClipboardRows({newChannelRecord("440.00000", 7, 0)}); },
         {30},
         Qt::Key_V,
         Qt::ControlModifier,
         QStringLiteral("Copied channel 7 (440.00000 MHz) lies outside the band 136 - 174 MHz. "
                        "Nothing was pasted.")},
        {"more rows than fit below",
         [this] {
             // The empty middle row still takes a place, so three rows from 127 would need
             // channels 127 to 129.
             setClipboardRows({newChannelRecord("150.00000", 1, 0), std::nullopt,
                               newChannelRecord("151.00000", 3, 0)});
         },
         {127},
         Qt::Key_V,
         Qt::ControlModifier,
         QStringLiteral("3 channel(s) do not fit from channel 127 on: the last channel is 128. "
                        "Nothing was changed.")},
        {"text with a row the radio cannot take",
         [header] {
             QApplication::clipboard()->setText(header +
                                                QStringLiteral("1\tA\t145.0\n2\tB\t440.0\n"));
         },
         {30},
         Qt::Key_V,
         Qt::ControlModifier,
         QString()},
        {"an insert while channel 128 holds data",
         [this] {
             // This case reopens the data with channel 128 filled, on top of the plain openData
             // that every case gets first.
             openData([](RadioData& d) {
                 d.channels[d.channelCount++] = newChannelRecord("150.00000", 128, 0);
             });
         },
         {3},
         Qt::Key_Insert,
         Qt::ControlModifier,
         QStringLiteral("Channel 128 holds data: there is no room to insert a channel.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the freshly opened file, so an earlier case cannot leave changes
        // behind.
        openData();
        c.prepare();
        select(c.selection);
        // Cleared after the preparation, so only what the key itself asks is checked.
        prompter.Asked.clear();
        const QByteArray before = bytes();
        bool reportShown = false;
        if (c.message.isEmpty()) {
            // Armed only for the case that expects the report. Rejecting it closes the report
            // without a paste.
            onModal<PasteChannelsDialog>([&](PasteChannelsDialog* report) {
                reportShown = true;
                EXPECT_FALSE(report->pasteButton()->isEnabled());
                EXPECT_EQ(report->notes()->count(), 1);
                report->reject();
            });
        }
        press(c.key, c.modifiers);
        // Every other case must show exactly its one message and no report.
        EXPECT_EQ(prompter.Asked, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(reportShown, c.message.isEmpty());
        EXPECT_EQ(bytes().toHex(), before.toHex());
        EXPECT_EQ(window->history().steps(), 0);
    }
}

// The right button selects the row under it and offers the row menu; in a
// cell being edited neither the menu nor a clipboard or row key does anything.
TEST_F(GridRows, TheRowMenuAndTheCellEditors) {
    select({2});
    const QPoint at = numberCell(6);
    // A right click on channel 6 while channel 2 is selected.
    QContextMenuEvent right(QContextMenuEvent::Mouse, at, grid()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid()->viewport(), &right);
    auto* commands = window->findChild<ChannelRowCommands*>();
    ASSERT_NE(commands, nullptr);
    EXPECT_TRUE(commands->rowMenu()->isVisible());
    // The right click replaces the selection with the row under it.
    EXPECT_EQ(grid()->selectedChannels(), QList<int>{6});
    QStringList entries;
    for (QAction* a : commands->rowMenu()->actions())
        if (!a->isSeparator())
            entries << a->objectName() + QLatin1String(a->isEnabled() ? "" : " (off)");
    // Every entry is enabled, because none is marked "(off)".
    EXPECT_EQ(entries.join(QLatin1Char(' ')),
              QStringLiteral("mnuCutChannels mnuCopyChannels mnuPasteChannels mnuInsertChannel "
                             "mnuDeleteChannels mnuClearChannels mnuMoveChannelsUp "
                             "mnuMoveChannelsDown mnuSortChannels"));
    act("mnuMoveChannelsUp")->trigger();
    commands->rowMenu()->hide();
    // Channel 5 was empty, so moving 6 up puts it on 5 and the other channels stay.
    expectChannels({{2, 2}, {3, 3}, {4, 4}, {5, 6}, {9, 9}});

    // The RX cell of channel 2 opens its editor; the rows are no longer selected.
    window->history().clear();
    // Row 2, column 1 is the RX cell of channel 2.
    const QModelIndex rx = grid()->model()->index(2, 1);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(rx).center());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(grid()->selectedChannels().isEmpty());
    for (QAction* a : commands->rowMenu()->actions()) {
        // Sorting is left out because the check allows it to stay enabled while a cell is being
        // edited.
        if (!a->isSeparator() && a->objectName() != QLatin1String("mnuSortChannels")) {
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        }
    }
    setClipboardRows({newChannelRecord("150.00000", 1, 0)});
    const QByteArray before = bytes();
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_V, Qt::ControlModifier},
                                         {Qt::Key_X, Qt::ControlModifier},
                                         {Qt::Key_C, Qt::ControlModifier},
                                         {Qt::Key_Up, Qt::AltModifier},
                                         {Qt::Key_Insert, Qt::ControlModifier}})
        QTest::keyClick(editor, key, modifiers);
    QContextMenuEvent inEditor(QContextMenuEvent::Mouse, QPoint(2, 2),
                               editor->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(editor, &inEditor);
    EXPECT_FALSE(commands->rowMenu()->isVisible());
    // The editor still shows channel 2's RX frequency, so the paste did not reach it either.
    EXPECT_EQ(editor->text(), QStringLiteral("142.00000"));
    EXPECT_EQ(bytes().toHex(), before.toHex());
    EXPECT_EQ(window->history().steps(), 0);
}

// The grid, the channel edit dialog, the scan window and Function Setup show
// the result at once.
TEST_F(GridRows, EveryWindowShowsTheResultAtOnce) {
    window->showEditor(QStringLiteral("FrmCHInfoEdit"));
    window->showEditor(QStringLiteral("FrmScanInfo"));
    window->showEditor(QStringLiteral("FrmOptFeatures"));
    // The grid is shown last.
    window->showEditor(QStringLiteral("frmCommChInfo"));
    // The history is emptied so that the delete is the only step counted.
    window->history().clear();
    auto* dialog = content<ChannelEditWindow>("FrmCHInfoEdit");
    auto* scan = content<ScanSettingsWindow>("FrmScanInfo");
    auto* functions = content<OptionFeaturesWindow>("FrmOptFeatures");
    ASSERT_TRUE(dialog && scan && functions);
    select({3, 4});
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(window->history().steps(), 1);
    // Row 4 now holds the opened channel 6 and row 6 is empty.
    EXPECT_EQ(grid()->model()->index(4, 1).data().toString(), QStringLiteral("146.00000"));
    EXPECT_EQ(grid()->model()->index(6, 1).data().toString(), QString());
    // The dialog shows channel 3, which is empty after the delete.
    EXPECT_EQ(dialog->text(0)->text(), QString()); // channel 3, now empty
    QStringList listed;
    for (int i = 0; i < scan->list(7)->count(); ++i)
        listed << scan->list(7)->itemText(i);
    // The scan list offers only the channels that still hold data, and the priority channel
    // follows channel 9 to 7.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("7")}));
    EXPECT_EQ(scan->list(7)->currentText(), QStringLiteral("7"));
    // Lists 3 and 18 show the priority channel 4 → 2 and the work channel 6 → 4, as in the
    // DeleteChannels status line.
    EXPECT_EQ(functions->list(3)->currentText(), QStringLiteral("2"));
    EXPECT_EQ(functions->list(18)->currentText(), QStringLiteral("4"));
}

TEST_F(GridRows, SortChannelsAsTheWindowSays) {
    select({2, 3, 4, 6, 9});
    onModal<SortChannelsDialog>([](SortChannelsDialog* sort) {
        // With rows selected, the window opens on "Selected channels".
        EXPECT_TRUE(sort->selectedButton()->isChecked());
        EXPECT_EQ(sort->selectedButton()->text(), QStringLiteral("Selected channels (5)"));
        sort->keyList()->setCurrentIndex(1); // Channel Name
        sort->okButton()->click();
    });
    act("mnuSortChannels")->trigger();
    // The sorted channels keep the numbers 2, 3, 4, 6 and 9 and only change places among them.
    expectChannels({{2, 9}, {3, 6}, {4, 4}, {6, 3}, {9, 2}});
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("&Undo Sort 5 Channels"));
    EXPECT_EQ(statusLine(), QStringLiteral("Sort 5 Channels: Function Setup work channel 6 → 3; "
                                           "Scan priority channel 9 → 2."));

    onModal<SortChannelsDialog>([](SortChannelsDialog* sort) {
        sort->allButton()->setChecked(true);
        sort->orderList()->setCurrentIndex(1); // descending RX frequency
        sort->okButton()->click();
    });
    act("mnuSortChannels")->trigger();
    // Sorting all channels puts the five channels on 1 to 5: the highest RX frequency on channel 1
    // and the lowest on 5.
    EXPECT_EQ(trimAtNul(data().findChannel(1)->rxFreq.view()), QByteArray("149.00000"));
    EXPECT_EQ(trimAtNul(data().findChannel(5)->rxFreq.view()), QByteArray("142.00000"));
}

// Rows dragged by their numbers move to the row they are dropped on; with
// Ctrl they are copied there. A drop of anything else, or on the VFO, does
// nothing.
TEST_F(GridRows, DraggedRowsMoveOrAreCopied) {
    select({2, 3});
    auto dropOn = [&](int channel, QMimeData* mime, Qt::KeyboardModifiers modifiers) {
        // A negative channel drops below the last row.
        const QPoint at =
            channel < 0 ? QPoint(2, grid()->viewport()->height() + 50) : numberCell(channel);
        // An enter event goes first and then the drop, as a real drag sends them. The mime data is
        // deleted afterwards because the events do not take it.
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(grid()->viewport(), &enter);
        QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(grid()->viewport(), &drop);
        QApplication::processEvents();
        delete mime;
    };
    const QByteArray before = bytes();
    auto* text = new QMimeData;
    text->setText(QStringLiteral("1\tA\t145.0"));
    // Plain text dropped on a row is refused, and so are rows dropped on the VFO, row 0. Together
    // the two drops leave the bytes unchanged.
    dropOn(8, text, {});
    dropOn(0, grid()->channelDragData({2, 3}), {});
    EXPECT_EQ(bytes().toHex(), before.toHex());

    dropOn(8, grid()->channelDragData({2, 3}), {});
    // Removing 2 and 3 closes the gap, so 4, 6 and 9 become 2, 4 and 7, and the moved rows start
    // at 8.
    expectChannels({{8, 2}, {9, 3}, {2, 4}, {4, 6}, {7, 9}});
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("&Undo Move 2 Channels to 8"));
    // The moved rows stay selected at their new numbers.
    EXPECT_EQ(grid()->selectedChannels(), (QList<int>{8, 9}));

    // With Ctrl the rows are copied to 20 and 21.
    dropOn(20, grid()->channelDragData({8, 9}), Qt::ControlModifier);
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("&Undo Copy 2 Channels to 20"));
    ASSERT_NE(data().findChannel(21), nullptr);
    ChannelRecord copied = *data().findChannel(21);
    copied.chNo = 3;
    // Channel 9 was the opened channel 3, so its copy on 21 must match that channel in every field
    // but the number.
    EXPECT_EQ(copied, *opened.findChannel(3));

    const QByteArray copiedBytes = bytes();
    // Two rows from 128 would need channel 129, so the drop is refused with a message and the data
    // stays as after the copy.
    dropOn(128, grid()->channelDragData({8, 9}), {});
    EXPECT_EQ(prompter.Asked, QStringList{QStringLiteral("2 channel(s) do not fit from channel 128 "
                                                         "on: the last channel is 128. Nothing was "
                                                         "changed.")});
    EXPECT_EQ(bytes().toHex(), copiedBytes.toHex());
}

// Ctrl+A selects every channel but never the VFO; Shift and the arrow keys
// in the number column extend the selection.
TEST_F(GridRows, SelectionByKeys) {
    select({5});
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    // Each Shift+Down in the number column adds the next row.
    EXPECT_EQ(grid()->selectedChannels(), (QList<int>{5, 6, 7}));
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid()->selectedChannels().size(), kMaxChannels);
    // Every channel is selected, but row 0, the VFO, is not.
    EXPECT_FALSE(grid()->selectionModel()->isRowSelected(0, {}));
    clickNumber(0);
    // A click on the VFO number clears the selection, so the row commands turn off.
    EXPECT_TRUE(grid()->selectedChannels().isEmpty());
    EXPECT_FALSE(act("mnuDeleteChannels")->isEnabled());
}

// The entries, their keys and the steps are named in both languages.
TEST_F(GridRows, TheEntriesAreNamedInBothLanguages) {
    auto* edit = window->findChild<QMenu*>(QStringLiteral("mnuEdit"));
    QStringList order;
    for (QAction* a : edit->actions())
        order << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(order.mid(0, 16).join(QLatin1Char(' ')),
              QStringLiteral("&Undo R&edo | Cu&t Channels Cop&y Channels &Paste Channels | "
                             "I&nsert Empty Channel Delete C&hannels Cle&ar Channels | Mo&ve Up "
                             "Move Do&wn S&ort Channels... | &Channel Information"));
    // After switching to the second language, changeLanguage must rename the entries already
    // built.
    setLangIndex(2);
    window->changeLanguage();
    EXPECT_EQ(act("mnuMoveChannelsUp")->text(), QStringLiteral("上移(&V)"));
    EXPECT_EQ(act("mnuSortChannels")->text(), QStringLiteral("信道排序(&O)..."));
    select({3, 4});
    press(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("撤销 上移 2 个信道(&U)"));
    // The same move as the MoveUp case gives the same reference change 4 → 3 in the second
    // language's undo entry and status line.
    EXPECT_EQ(statusLine(), QStringLiteral("上移 2 个信道：功能设置优先信道 4 → 3。"));
}
