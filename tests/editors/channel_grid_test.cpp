// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid driven as a user drives it: clicks, typing and Enter.
#include "support/printers.h"
#include "support/rich_data.h"

#include "editors/channels/channel_edit_dialog.h"
#include "editors/channels/channel_editing.h"
#include "editors/channels/channel_grid.h"
#include "editors/channels/channel_table_model.h"
#include "files/app_state.h"
#include "lang/texts.h"
#include "model/text_codecs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

// Opens a channel grid window on a fresh editing object whose warnings are collected instead of
// shown, and drives it with real mouse clicks and keys.
class ChannelGrid : public ::testing::Test {
  protected:
    AppState state;
    QStringList warnings;
    std::unique_ptr<ChannelEditing> editing;
    std::unique_ptr<ChannelGridWindow> window;

    void SetUp() override { open(false); }
    // Rebuilds the data, editing object and window. The old window was built on the old editing
    // object, so it is destroyed before that object is replaced.
    void open(bool offsetDisplay) {
        setLangIndex(1);
        window.reset();
        // -1 selects the offset display, with its duplex column and "Offset Frequency" heading; 0
        // shows the TX frequency instead.
        state.habitFlags[4] = offsetDisplay ? -1 : 0;
        state.workspace.identity.setBandIndex(0);
        fillNewDataDefaults(state.workspace.curData, state.workspace.identity);
        editing =
            std::make_unique<ChannelEditing>(state, [this](const QString& w) { warnings << w; });
        window = std::make_unique<ChannelGridWindow>(*editing);
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    ChannelGridView* grid() { return window->grid(); }
    // Grid rows are counted from 1, as the user counts them: row 1 is model row 0, the VFO, and
    // row n + 1 is channel n.
    QModelIndex cell(int gridRow, int col) { return grid()->model()->index(gridRow - 1, col); }
    QString text(int gridRow, int col) { return cell(gridRow, col).data().toString(); }
    void click(int gridRow, int col) {
        // The cell is scrolled into view first; otherwise a far row such as 129 would have no
        // visible rectangle to click.
        grid()->scrollTo(cell(gridRow, col));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(cell(gridRow, col)).center());
        QApplication::processEvents();
    }
    QWidget* focused() { return QApplication::focusWidget(); }
    // Types into the open editor and presses Enter.
    void typeEnter(const QString& keys) {
        QWidget* editor = focused();
        ASSERT_NE(editor, nullptr);
        // Typing replaces the selected text. With no keys, keyClicks types nothing, so a Backspace
        // clears the selection, and the cell ends up empty.
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->selectAll();
            if (keys.isEmpty()) QTest::keyClick(editor, Qt::Key_Backspace); // clear the cell
        }
        QTest::keyClicks(editor, keys);
        // Return goes to whichever widget holds focus now, which is the open editor.
        QTest::keyClick(focused(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // For list editors: sets the entry by index and commits it with Return.
    void pick(int index) {
        auto* list = qobject_cast<QComboBox*>(focused());
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(index);
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();
    }
    QModelIndex current() { return grid()->currentIndex(); }
    RadioData& data() { return state.workspace.curData; }
};

} // namespace

// Row 10 is channel 9. Storing only its RX fills in the defaults: TX equals RX, no tones, High
// power, Add to scan, and 25K bandwidth.
TEST_F(ChannelGrid, TypingRxIntoAnEmptyRowAddsTheChannel) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Channel Information[Channel - VFO]"));
    click(10, 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Channel Information[Channel - 9]"));
    typeEnter(QStringLiteral("145.5"));
    ASSERT_EQ(data().channelCount, 1);
    EXPECT_EQ(data().channels[0].chNo, 9);
    EXPECT_EQ(text(10, 1), QStringLiteral("145.50000"));
    EXPECT_EQ(text(10, 3), QStringLiteral("145.50000"));
    EXPECT_EQ(text(10, 4), QStringLiteral("None"));
    EXPECT_EQ(text(10, 5), QStringLiteral("None"));
    EXPECT_EQ(text(10, 6), QStringLiteral("High"));
    EXPECT_EQ(text(10, 7), QStringLiteral("Add"));
    EXPECT_EQ(text(10, 9), QStringLiteral("Off"));
    EXPECT_EQ(text(10, 10), QStringLiteral("25K(Wide)"));
    // In the plain display, column 2 (duplex) is hidden, so Enter goes from column 1 straight to
    // column 3.
    EXPECT_EQ(current(), cell(10, 3)); // Enter skips the hidden duplex column
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(ChannelGrid, TransmitFrequencyStaysWhereTheUserSeesIt) {
    click(2, 1);
    typeEnter(QStringLiteral("145"));
    // Enter after RX made the TX cell current, so this entry goes into TX.
    typeEnter(QStringLiteral("145.6")); // TX, now current
    EXPECT_EQ(data().channels[0].duplex, 2);
    // The offset is kept as NUL-padded text with five decimals.
    EXPECT_EQ(trimAtNul(data().channels[0].offsetFreq.view()), QByteArray("0.60000"));
    click(2, 1);
    // TX stays at 145.6 while RX moves to 146, so the direction flips to duplex 1 with an offset
    // of 0.4.
    typeEnter(QStringLiteral("146"));
    EXPECT_EQ(data().channels[0].duplex, 1);
    EXPECT_EQ(trimAtNul(data().channels[0].offsetFreq.view()), QByteArray("0.40000"));
    EXPECT_EQ(text(2, 3), QStringLiteral("145.60000"));
    typeEnter(QStringLiteral("146")); // TX equal to RX
    EXPECT_EQ(data().channels[0].duplex, 0);
    EXPECT_EQ(trimAtNul(data().channels[0].offsetFreq.view()), QByteArray("0.00000"));
}

TEST_F(ChannelGrid, ClearingRxRemovesTheChannelAndMovesThePriorityChannel) {
    // Creates channels 3, 7 and 5 through grid rows 4, 8 and 6.
    for (int n : {3, 7, 5}) {
        click(n + 1, 1);
        typeEnter(QStringLiteral("150"));
    }
    data().scan.priorityChannel = 7;
    click(8, 1);
    // Clearing the RX of row 8 removes channel 7. The remaining records stay in channel order (3,
    // 5), and the priority channel moves from 7 to 5.
    typeEnter(QString());
    ASSERT_EQ(data().channelCount, 2);
    EXPECT_EQ(data().channels[1].chNo, 5);
    EXPECT_EQ(data().scan.priorityChannel, 5);
    EXPECT_EQ(text(8, 1), QString());
    EXPECT_EQ(current(), cell(9, 1)); // an empty RX moves to the next row
}

TEST_F(ChannelGrid, SettingsOfAnEmptyRowSendTheCursorToItsRx) {
    // Column 6 of the empty channel 5 is a setting, so the cursor and the only selected cell move
    // to its RX cell, where an editor opens.
    click(6, 6);
    EXPECT_EQ(current(), cell(6, 1));
    EXPECT_EQ(grid()->selectionModel()->selectedIndexes(), QModelIndexList{cell(6, 1)});
    EXPECT_NE(qobject_cast<QLineEdit*>(focused()), nullptr);
    click(6, 11); // "More" is not affected
    EXPECT_EQ(current(), cell(6, 11));
}

TEST_F(ChannelGrid, ClickingTheCurrentRowsMoreAgainReopensChannelEdit) {
    // Counts each request made to open the channel edit dialog.
    int requests = 0;
    QObject::connect(window.get(), &ChannelGridWindow::channelEditRequested, [&] { ++requests; });
    click(2, 11);
    EXPECT_EQ(requests, 1);
    click(2, 11); // the dialog was closed meanwhile: the same cell opens it again
    EXPECT_EQ(requests, 2);
    click(3, 11);
    EXPECT_EQ(requests, 3);
}

TEST_F(ChannelGrid, TheFirstToneSetsBothDirections) {
    click(2, 1);
    typeEnter(QStringLiteral("150"));
    click(2, 4);
    // The first tone chosen for a channel also fills the empty encode column.
    pick(52); // D023N
    EXPECT_EQ(text(2, 4), QStringLiteral("D023N"));
    EXPECT_EQ(text(2, 5), QStringLiteral("D023N"));
    click(2, 4);
    pick(9);
    EXPECT_EQ(text(2, 4), QStringLiteral("88.5"));
    EXPECT_EQ(text(2, 5), QStringLiteral("D023N")); // encode already set: left alone
}

TEST_F(ChannelGrid, EnterWrapsAtTheLastColumnAndTheLastRow) {
    // Row 129 is the last row, channel 128.
    click(129, 1);
    typeEnter(QStringLiteral("150"));
    click(129, 10);
    pick(0);
    // Enter on the last column of the last row wraps to the VFO's RX cell.
    EXPECT_EQ(current(), cell(1, 1)); // row 129 wraps to the VFO
    click(129, 7);
    pick(1);
    EXPECT_EQ(current(), cell(129, 9)); // the Opt Signal column is skipped
}

TEST_F(ChannelGrid, TheVfoIsNeverScanned) {
    click(1, 7);
    pick(1);
    // The VFO stores 0 even when the second scan entry is picked, and shows "Del".
    EXPECT_EQ(data().vfo.scanAdd, 0);
    EXPECT_EQ(text(1, 7), QStringLiteral("Del"));
}

TEST_F(ChannelGrid, FrequencyCellsTakeOnlyDigitsAndAPoint) {
    click(3, 1);
    auto* edit = qobject_cast<QLineEdit*>(focused());
    ASSERT_NE(edit, nullptr);
    // Letters, minus signs and commas are dropped as they are typed, leaving only digits and the
    // point.
    QTest::keyClicks(edit, QStringLiteral("1a4-5,2.5x"));
    EXPECT_EQ(edit->text(), QStringLiteral("1452.5"));
    edit->setText(QStringLiteral("145"));
    QApplication::clipboard()->setText(QStringLiteral("999"));
    // A Ctrl+V of "999" leaves the text as it was.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("145"));
    // No menu of its own, and the grid's row menu never opens over it.
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::PreventContextMenu);
}

// A channel number selects its row; Shift and Ctrl extend the selection;
// any other cell is edited alone; the VFO is never a selected row.
TEST_F(ChannelGrid, ChannelNumbersSelectRows) {
    // Model row n is channel n here, because model row 0 is the VFO; column 0 holds the channel
    // numbers.
    auto clickNumber = [&](int channel, Qt::KeyboardModifiers modifiers) {
        const QModelIndex number = grid()->model()->index(channel, 0);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers,
                          grid()->visualRect(number).center());
    };
    clickNumber(2, {});
    EXPECT_EQ(grid()->selectedChannels(), QList<int>{2});
    EXPECT_EQ(focused(), grid());
    clickNumber(5, Qt::ShiftModifier);
    // Shift extends from channel 2 to 5; Ctrl then toggles channel 4 out.
    EXPECT_EQ(grid()->selectedChannels(), (QList<int>{2, 3, 4, 5}));
    clickNumber(4, Qt::ControlModifier);
    EXPECT_EQ(grid()->selectedChannels(), (QList<int>{2, 3, 5}));
    click(4, 4); // channel 3's decode tone: an empty row sends the cursor to its RX cell
    EXPECT_TRUE(grid()->selectedChannels().isEmpty());
    EXPECT_EQ(grid()->selectionModel()->selectedIndexes(), QModelIndexList{cell(4, 1)});
    // Clicking the VFO's number selects no channel.
    clickNumber(0, {});
    EXPECT_TRUE(grid()->selectedChannels().isEmpty());
}

// A drop carries the channels of a drag of this very grid; a drag of
// another grid (another window, another instance) is not taken.
TEST_F(ChannelGrid, OnlyItsOwnDragIsTaken) {
    // A second grid window on the same editing object; its drag data must be refused by this grid.
    ChannelGridWindow other(*editing);
    QSignalSpy dropped(grid(), &ChannelGridView::channelsDropped);
    auto dropOn = [&](int channel, QMimeData* mime, Qt::KeyboardModifiers modifiers) {
        const QPoint at = grid()->visualRect(grid()->model()->index(channel, 0)).center();
        // The drag-enter event is sent before the drop, as in a real drag.
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(grid()->viewport(), &enter);
        QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(grid()->viewport(), &drop);
        // No QDrag took ownership of the mime data, so the lambda deletes it.
        delete mime;
    };
    dropOn(5, other.grid()->channelDragData({2, 3}), {});
    EXPECT_EQ(dropped.count(), 0);
    dropOn(5, grid()->channelDragData({2, 3}), {});
    dropOn(7, grid()->channelDragData({4}), Qt::ControlModifier);
    ASSERT_EQ(dropped.count(), 2);
    // The signal carries the dragged channels, the target channel and whether Ctrl was held for a
    // copy.
    EXPECT_EQ(dropped[0], (QVariantList{QVariant::fromValue(QList<int>{2, 3}), 5, false}));
    EXPECT_EQ(dropped[1], (QVariantList{QVariant::fromValue(QList<int>{4}), 7, true}));
}

TEST_F(ChannelGrid, OutOfRangeValuesShowTheMessageAndAreClamped) {
    click(2, 1);
    // 200 MHz lies above band 0's 136 - 174 MHz, so one warning is raised and 174 is stored.
    typeEnter(QStringLiteral("200"));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Frequency is out of range.")});
    EXPECT_EQ(text(2, 1), QStringLiteral("174.00000"));
}

TEST_F(ChannelGrid, AnUnconfirmedEditIsStoredWhenCommitted) {
    click(2, 1);
    // The typed text is not confirmed yet, so no channel exists.
    QTest::keyClicks(focused(), QStringLiteral("151.25"));
    EXPECT_EQ(data().channelCount, 0);
    // Stores the text still in the open editor, creating channel 1.
    window->commitPendingInput();
    ASSERT_EQ(data().channelCount, 1);
    EXPECT_EQ(trimAtNul(data().channels[0].rxFreq.view()), QByteArray("151.25000"));
}

TEST_F(ChannelGrid, TheOffsetDisplayShowsDuplexAndOffset) {
    open(true);
    // In the offset display, the duplex column is shown and column 3 holds the offset.
    EXPECT_FALSE(grid()->isColumnHidden(2));
    EXPECT_EQ(grid()->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Offset Frequency"));
    click(2, 1);
    typeEnter(QStringLiteral("150"));
    // Enter after RX now stops on the visible duplex column.
    EXPECT_EQ(current(), cell(2, 2));
    pick(2); // "+"
    typeEnter(QStringLiteral("0.6"));
    EXPECT_EQ(data().channels[0].duplex, 2);
    EXPECT_EQ(text(2, 3), QStringLiteral("0.60000"));
}

TEST_F(ChannelGrid, ChineseTexts) {
    // The language setting is global, so the test switches it back to 1 at the end for later
    // tests.
    setLangIndex(2);
    // A new window is built so its title and headers take the Chinese texts.
    window = std::make_unique<ChannelGridWindow>(*editing);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("信道信息[信道 - VFO]"));
    EXPECT_EQ(grid()->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("接收频率"));
    EXPECT_EQ(text(1, 7), QStringLiteral("删除"));
    setLangIndex(1);
}

// ---- Duplex in the offset display ------------------------------------------

namespace {

struct DuplexCase {
    // Chooses whether the duplex is chosen in the channel edit dialog or in the grid.
    bool dialog;        // chosen in the channel edit dialog, else in the grid
    int duplex;         // 0 "Off", 1 "-", 2 "+"
    const char* offset; // the channel's offset before
    const char* stored; // its offset after
    int messages;       // "Frequency is out of range."
};

void PrintTo(const DuplexCase& c, std::ostream* os) {
    *os << (c.dialog ? "dialog" : "grid") << ", duplex " << c.duplex << ", offset " << c.offset
        << " -> " << c.stored;
}

class DuplexChange : public ::testing::TestWithParam<DuplexCase> {};

} // namespace

// Choosing a duplex direction keeps the row's RX frequency and offset; only a
// transmit frequency that would leave the band pulls the offset back.
TEST_P(DuplexChange, KeepsTheRowsRxAndOffset) {
    const DuplexCase c = GetParam();
    setLangIndex(1);
    AppState state;
    state.habitFlags[4] = -1;                 // the offset display
    state.workspace.identity.setBandIndex(0); // 136 - 174 MHz
    fillNewDataDefaults(state.workspace.curData, state.workspace.identity);
    QStringList warnings;
    ChannelEditing editing(state, [&](const QString& w) { warnings << w; });
    editing.storeCell(2, ChannelField::RxFrequency, QStringLiteral("145")); // channel 1
    ChannelRecord& channel = *state.workspace.curData.findChannel(1);
    // The channel starts from a different direction, (duplex + 1) % 3, so the choice is always a
    // real change: for example, "+" starts from "Off".
    channel.duplex = qint16((c.duplex + 1) % 3); // another direction before
    channel.offsetFreq.assign(c.offset);
    editing.setCurrentRow(2);

    if (c.dialog) {
        ChannelEditWindow dialog(editing);
        dialog.show();
        QComboBox* list = dialog.list(0);
        list->setCurrentIndex(c.duplex);
        // setCurrentIndex alone does not emit activated, so the test emits it by hand, as a user's
        // choice would.
        emit list->activated(c.duplex);
    } else {
        ChannelGridWindow window(editing);
        window.show();
        QApplication::setActiveWindow(&window);
        ChannelGridView* grid = window.grid();
        // Model row 1 is channel 1 and column 2 is duplex; making the cell current opens its list
        // editor with focus.
        grid->setCurrentIndex(grid->model()->index(1, 2));
        QApplication::processEvents();
        auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(c.duplex);
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_EQ(channel.duplex, c.duplex);
    EXPECT_EQ(trimAtNul(channel.rxFreq.view()), QByteArray("145.00000"));
    EXPECT_EQ(trimAtNul(channel.offsetFreq.view()), QByteArray(c.stored));
    EXPECT_EQ(warnings.size(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    GridAndDialog, DuplexChange, ::testing::ValuesIn([] {
        std::vector<DuplexCase> cases;
        for (bool dialog : {false, true}) {
            // With RX at 145, any offset that keeps TX inside 136 - 174 MHz is kept, whatever the
            // direction.
            cases.push_back({dialog, 0, "0.00000", "0.00000", 0});
            cases.push_back({dialog, 0, "0.60000", "0.60000", 0});
            cases.push_back({dialog, 0, "40.00000", "40.00000", 0});
            cases.push_back({dialog, 1, "0.00000", "0.00000", 0});
            cases.push_back({dialog, 1, "0.60000", "0.60000", 0});
            // 145 - 40 = 105 lies below the band, so the offset is pulled back to 9, putting TX at
            // 136, with one warning.
            cases.push_back({dialog, 1, "40.00000", "9.00000", 1}); // TX at 136
            cases.push_back({dialog, 2, "0.00000", "0.00000", 0});
            cases.push_back({dialog, 2, "0.60000", "0.60000", 0});
            // 145 + 40 = 185 lies above the band, so the offset is pulled back to 29, putting TX
            // at 174, with one warning.
            cases.push_back({dialog, 2, "40.00000", "29.00000", 1}); // TX at 174
        }
        return cases;
    }()));

// ---- No paste into the frequency, ID and name boxes -------------------------

namespace {

struct PasteCase {
    bool dialog; // a box of the channel edit dialog, else a grid cell's editor
    // Grid column 1 is RX and column 3 is TX in the plain display.
    int which;   // grid column, or dialog box (0 RX, 1 TX, 2 ID code, 3 name)
};

void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << (c.dialog ? "dialog box " : "grid column ") << c.which;
}

class NoPaste : public ::testing::TestWithParam<PasteCase> {};

void middleClick(QWidget* box) {
    // Clicks near the left edge, away from the cursor at the end of the text, so a moved cursor
    // would show.
    QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(2, box->height() / 2));
}

} // namespace

// Neither the clipboard keys nor the middle button (X11's selection paste)
// put anything into a box; the middle button does not even move the cursor.
TEST_P(NoPaste, KeysAndMiddleButtonAreRefused) {
    const PasteCase c = GetParam();
    setLangIndex(1);
    AppState state;
    state.workspace.identity.setBandIndex(0);
    fillNewDataDefaults(state.workspace.curData, state.workspace.identity);
    ChannelEditing editing(state, nullptr);
    editing.storeCell(2, ChannelField::RxFrequency, QStringLiteral("150"));
    editing.storeCell(2, ChannelField::IdCode, QStringLiteral("12"));
    editing.storeCell(2, ChannelField::Name, QStringLiteral("AB"));
    editing.setCurrentRow(2);
    ChannelGridWindow grid(editing);
    ChannelEditWindow dialog(editing);
    // Only the window under test is shown and made active, so focus and keys reach it.
    QWidget* shown = c.dialog ? static_cast<QWidget*>(&dialog) : &grid;
    shown->show();
    QApplication::setActiveWindow(shown);
    QLineEdit* box = nullptr;
    if (c.dialog) {
        box = dialog.text(c.which);
        box->setFocus();
    } else {
        grid.grid()->setCurrentIndex(grid.grid()->model()->index(1, c.which));
        QApplication::processEvents();
        // Making the cell current opens its line editor, which then holds focus.
        box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }
    ASSERT_NE(box, nullptr);
    QApplication::clipboard()->setText(QStringLiteral("99"));
    // Only platforms with a selection clipboard, such as X11, get the middle-button paste text.
    if (QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(QStringLiteral("99"), QClipboard::Selection);
    const QString before = box->text();
    // The cursor is placed at the end, so any movement caused by the middle click can be detected.
    box->setCursorPosition(before.size());
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), before);
    middleClick(box);
    EXPECT_EQ(box->text(), before);
    EXPECT_EQ(box->cursorPosition(), before.size());
}

// The grid's RX and TX editors and all four boxes of the dialog.
INSTANTIATE_TEST_SUITE_P(Boxes, NoPaste,
                         ::testing::Values(PasteCase{false, 1}, PasteCase{false, 3},
                                           PasteCase{true, 0}, PasteCase{true, 1},
                                           PasteCase{true, 2}, PasteCase{true, 3}));
