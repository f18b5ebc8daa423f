// SPDX-License-Identifier: GPL-3.0-or-later
// The row operations of the channel grid as the editors run them: each on a
// data set with channel references, checked field by field after the step
// and after its undo.
#include "support/printers.h"
#include "support/rich_data.h"

#include "editors/channels/channel_editing.h"
#include "editors/data_history.h"
#include "files/app_state.h"
#include "files/data_file.h"
#include "lang/texts.h"
#include "model/channel_rows.h"
#include "model/text_codecs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace zelk7m;

namespace {

// Rows copied from another data set of the band: A, an empty row, B.
QList<ChannelRow> pastedRows() {
    // Each row gets distinct fields (name, receive tone, compander) so that the field-by-field
    // comparison in the test can tell a pasted row from an old channel and from the other pasted
    // row.
    ChannelRecord a = newChannelRecord("150.00000", 40, 0);
    a.chName.assign("ALPHA");
    a.rxTone = 20;
    ChannelRecord b = newChannelRecord("151.25000", 41, 0);
    b.chName.assign("BRAVO");
    b.chCompander = 1;
    return {a, std::nullopt, b};
}

// Where a channel of the result comes from: an old channel's number, or
// pastedRow(k) for row k of pastedRows().
constexpr int pastedRow(int k) {
    // Turns row k into a negative number so it cannot collide with a real channel number, which
    // the test treats as a source only when it is above zero. For example, k = 0 gives -1 and k =
    // 2 gives -3, and the test reads -3 back as row -1 - (-3) = 2.
    return -1 - k;
}

// One row operation with its expected outcome. When done is false, the last four fields are left
// empty or zero because the test stops at the refusal.
struct RowCase {
    const char* name;
    std::function<void(RadioData&)> prepare; // on the data before the step (may be empty)
    std::function<bool(RadioData&)> step;
    bool done;                            // false: refused, nothing changes
    // The map's size must equal the used-channel count afterwards, so every channel that survives
    // the step has to be listed, including those that did not move.
    std::map<int, int> channels;          // channel after -> its source
    std::vector<int> listOrder;           // channel numbers in list order after
    // Priority and work are compared with the stored option plus one, while scan is compared as
    // stored. In the unmodified data set, priority is 4, work is 6 and scan is 9, as the
    // ClearMovesNothingElse case shows.
    int priority = 0, work = 0, scan = 0; // the references after (channel numbers)
};

// Lets gtest print a failing parameter as its case name instead of its raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

// Adapts an operation that reports no result (delete, clear, sort) to the bool-returning step that
// changeRows takes, always reporting success.
std::function<bool(RadioData&)> always(std::function<void(RadioData&)> f) {
    return [f](RadioData& d) {
        f(d);
        return true;
    };
}

// Takes the data by value and zeroes the channel list and all three channel references, so that
// comparing two results checks that the step changed nothing else.
RadioData withoutChannelsAndReferences(RadioData d) {
    d.channels = {};
    d.channelCount = 0;
    d.options.optPriorityChannel = d.options.workChannel = 0;
    d.scan.priorityChannel = 0;
    return d;
}

// history and editing are built from state in their initializers, so state must stay declared
// before them.
class RowOperation : public ::testing::TestWithParam<RowCase> {
  protected:
    AppState state;
    DataHistory history{state.workspace};
    ChannelEditing editing{state, nullptr};

    void SetUp() override {
        setLangIndex(1);
        state.workspace.identity.setBandIndex(0);
        state.workspace.curData = test::referencedChannels();
        // prepare runs before history.clear(), so its change is part of the "before" data and
        // cannot be undone. canUndo then reflects only the step under test.
        if (GetParam().prepare) GetParam().prepare(state.workspace.curData);
        history.clear();
        editing.setHistory(&history);
    }
};

} // namespace

TEST_P(RowOperation, MovesChannelsAndReferencesAndUndoGivesBackTheBytes) {
    const RowCase& c = GetParam();
    const RadioData before = state.workspace.curData;
    const QByteArray beforeBytes = serializeRadioData(before);
    // A nullopt result means the step was refused. Otherwise it holds the reference changes the
    // step caused.
    const std::optional<QList<ReferenceChange>> references =
        editing.changeRows(namedStep(T::MenuSortChannels), c.step);
    const RadioData& after = state.workspace.curData;
    ASSERT_EQ(references.has_value(), c.done);
    // A refusal must leave the data byte-identical and record nothing to undo.
    if (!c.done) {
        EXPECT_EQ(serializeRadioData(after), beforeBytes);
        EXPECT_FALSE(history.canUndo());
        return;
    }

    ASSERT_EQ(after.usedChannels(), int(c.channels.size()));
    for (const auto& [number, source] : c.channels) {
        SCOPED_TRACE("channel " + std::to_string(number));
        const ChannelRecord* got = after.findChannel(number);
        ASSERT_NE(got, nullptr);
        // The expected record is the source channel, or the pasted row, renumbered to its new
        // place. Any other field that differs means it did not travel with its channel.
        ChannelRecord expected =
            source > 0 ? *before.findChannel(source) : *pastedRows()[-1 - source];
        expected.chNo = qint16(number);
        EXPECT_EQ(*got, expected); // every field travels with its channel
    }
    // List order is the storage order of the records, which is not the channel-number order.
    // Before any step it is 9, 2, 6, 3, 4.
    std::vector<int> order;
    for (int i = 0; i < after.usedChannels(); ++i)
        order.push_back(after.channels[i].chNo);
    EXPECT_EQ(order, c.listOrder);
    EXPECT_EQ(after.options.optPriorityChannel + 1, c.priority);
    EXPECT_EQ(after.options.workChannel + 1, c.work);
    EXPECT_EQ(after.scan.priorityChannel, c.scan);
    EXPECT_EQ(withoutChannelsAndReferences(after), withoutChannelsAndReferences(before));
    EXPECT_EQ(*references, changedReferences(before, after));
    // The returned list is empty exactly when none of the three references changed.
    EXPECT_EQ(references->isEmpty(), before.options.optPriorityChannel + 1 == c.priority &&
                                         before.options.workChannel + 1 == c.work &&
                                         before.scan.priorityChannel == c.scan);

    // Undo must restore the exact bytes, and redo must return the exact bytes after the step.
    const QByteArray afterBytes = serializeRadioData(after);
    ASSERT_TRUE(history.canUndo());
    history.undo();
    EXPECT_EQ(serializeRadioData(state.workspace.curData), beforeBytes);
    history.redo();
    EXPECT_EQ(serializeRadioData(state.workspace.curData), afterBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, RowOperation,
    ::testing::Values(
        RowCase{"DeleteShiftsTheChannelsBelowUp",
                {},
                always([](RadioData& d) {
                    // Channels 3 and 4 go away and those below move up by two: 6 becomes 4 and 9
                    // becomes 7. Priority pointed at the deleted channel 4 and is expected at 2.
                    deleteChannelRows(d, {3, 4});
                }),
                true,
                {{2, 2}, {4, 6}, {7, 9}},
                {7, 2, 4},
                2,
                4,
                7},
        RowCase{"DeleteOfScatteredRows",
                {},
                always([](RadioData& d) {
                    // Row order in the request does not matter. 3 becomes 2, 4 becomes 3 and 9
                    // becomes 7, while work, which pointed at the deleted channel 6, is expected
                    // at 2.
                    deleteChannelRows(d, {6, 2});
                }),
                true,
                {{2, 3}, {3, 4}, {7, 9}},
                {7, 2, 3},
                3,
                2,
                7},
        RowCase{"ClearMovesNothingElse",
                {},
                always([](RadioData& d) { clearChannelRows(d, {6}); }),
                true,
                {{2, 2}, {3, 3}, {4, 4}, {9, 9}},
                {9, 2, 3, 4},
                4,
                2,
                9},
        RowCase{"InsertShiftsTheChannelsBelowDown",
                {},
                [](RadioData& d) { return insertEmptyChannel(d, 3); },
                true,
                {{2, 2}, {4, 3}, {5, 4}, {7, 6}, {10, 9}},
                {10, 2, 7, 4, 5},
                5,
                7,
                10},
        RowCase{"InsertIsRefusedWhileChannel128HoldsData",
                [](RadioData& d) {
                    // Puts a record at the end of the list as channel 128. Inserting a row would
                    // push it past the last channel.
                    d.channels[d.channelCount++] = newChannelRecord("145.00000", 128, 0);
                },
                [](RadioData& d) { return insertEmptyChannel(d, 3); },
                false,
                {},
                {}},
        RowCase{"AReferenceToAnEmptyRowFollowsTheRow",
                [](RadioData& d) { d.options.optPriorityChannel = 9; },
                [](RadioData& d) { return insertEmptyChannel(d, 3); },
                true,
                {{2, 2}, {4, 3}, {5, 4}, {7, 6}, {10, 9}},
                {10, 2, 7, 4, 5},
                11,
                7,
                10},
        RowCase{"MoveUpSwapsTheBlockWithItsNeighbour",
                {},
                [](RadioData& d) {
                    // Channels 3 and 4 move to 2 and 3, and the old channel 2 drops below the
                    // block to 4. Priority follows its channel from 4 to 3.
                    return moveChannelRows(d, {3, 4}, -1);
                },
                true,
                {{2, 3}, {3, 4}, {4, 2}, {6, 6}, {9, 9}},
                {9, 4, 6, 2, 3},
                3,
                6,
                9},
        RowCase{"MoveDownIntoAnEmptyRow",
                {},
                [](RadioData& d) { return moveChannelRows(d, {4}, 1); },
                true,
                {{2, 2}, {3, 3}, {5, 4}, {6, 6}, {9, 9}},
                {9, 2, 6, 3, 5},
                5,
                6,
                9},
        RowCase{"MoveUpTwoBlocksAtOnce",
                {},
                [](RadioData& d) {
                    // Each block moves on its own: 2 goes to 1 and 6 goes to 5, into empty rows,
                    // while 3 and 4 stay put.
                    return moveChannelRows(d, {2, 6}, -1);
                },
                true,
                {{1, 2}, {3, 3}, {4, 4}, {5, 6}, {9, 9}},
                {9, 1, 5, 3, 4},
                4,
                5,
                9},
        RowCase{"MoveUpIsRefusedAtChannel1",
                {},
                [](RadioData& d) {
                    // The whole move is refused because the block containing channel 1 has no row
                    // above it.
                    return moveChannelRows(d, {1, 2}, -1);
                },
                false,
                {},
                {}},
        RowCase{"MoveDownIsRefusedAtChannel128",
                {},
                [](RadioData& d) {
                    // The whole move is refused because channel 128 has no row below it, even
                    // though channel 9 alone could move.
                    return moveChannelRows(d, {9, 128}, 1);
                },
                false,
                {},
                {}},
        RowCase{"DragDownPutsTheBlockAtTheDropRow",
                {},
                [](RadioData& d) {
                    // The block lands with its first row at 8, and the rows between it and 8 move
                    // up to close the gap: 4 becomes 2, 6 becomes 4 and 9 becomes 7.
                    return moveChannelRowsTo(d, {2, 3}, 8);
                },
                true,
                {{8, 2}, {9, 3}, {2, 4}, {4, 6}, {7, 9}},
                {7, 8, 4, 9, 2},
                2,
                4,
                7},
        RowCase{"DragUp",
                {},
                [](RadioData& d) { return moveChannelRowsTo(d, {9}, 2); },
                true,
                {{2, 9}, {3, 2}, {4, 3}, {5, 4}, {7, 6}},
                {2, 3, 7, 4, 5},
                5,
                7,
                2},
        RowCase{"DragIsRefusedWhenTheBlockPassesChannel128",
                {},
                [](RadioData& d) { return moveChannelRowsTo(d, {2, 3}, 128); },
                false,
                {},
                {}},
        RowCase{"PasteReplacesWithoutShifting",
                {},
                [](RadioData& d) { return pasteChannelRows(d, 5, pastedRows()); },
                true,
                {{2, 2}, {3, 3}, {4, 4}, {5, pastedRow(0)}, {7, pastedRow(2)}, {9, 9}},
                {9, 2, 3, 4, 5, 7},
                4,
                2,
                9},
        RowCase{"APastedChannelTakesTheListPlaceOfTheOneItReplaces",
                {},
                [](RadioData& d) { return pasteChannelRows(d, 3, pastedRows().mid(0, 1)); },
                true,
                {{2, 2}, {3, pastedRow(0)}, {4, 4}, {6, 6}, {9, 9}},
                {9, 2, 6, 3, 4},
                4,
                6,
                9},
        RowCase{"PasteIsRefusedWhenTheRowsPassChannel128",
                {},
                [](RadioData& d) { return pasteChannelRows(d, 127, pastedRows()); },
                false,
                {},
                {}},
        RowCase{
            "SortAllByRxFrequencyDescending",
            {},
            always([](RadioData& d) { sortChannelRows(d, {}, ChannelSortKey::RxFrequency, true); }),
            true,
            {{1, 9}, {2, 6}, {3, 4}, {4, 3}, {5, 2}},
            {1, 5, 2, 4, 3},
            3,
            2,
            1},
        RowCase{"SortTheSelectedPlacesByName",
                {},
                always(
                    [](RadioData& d) {
                        // Only the named places are refilled, sorted by name in ascending order.
                        // The references follow their records, for example work from 6 to 3.
                        sortChannelRows(d, {2, 3, 4, 6, 9}, ChannelSortKey::Name, false);
                    }),
                true,
                {{2, 9}, {3, 6}, {4, 4}, {6, 3}, {9, 2}},
                {2, 9, 3, 6, 4},
                4,
                3,
                2},
        RowCase{"SortPutsUnnamedThenEmptyRowsLast",
                [](RadioData& d) { d.findChannel(3)->chName.assign(QByteArrayView("\0", 1)); },
                always([](RadioData& d) {
                    // Places 1 and 5 are empty. The named channels take 1 to 3, the unnamed old
                    // channel 3 takes 4, and 5 and 6 stay empty.
                    sortChannelRows(d, {1, 2, 3, 4, 5, 6}, ChannelSortKey::Name, false);
                }),
                true,
                {{1, 6}, {2, 4}, {3, 2}, {4, 3}, {9, 9}},
                {9, 3, 1, 4, 2},
                2,
                1,
                9},
        RowCase{"SortByDecodeToneDescending",
                {},
                always(
                    [](RadioData& d) {
                        // Only 3 and 4 trade places; everything else stays.
                        sortChannelRows(d, {3, 4}, ChannelSortKey::DecodeTone, true);
                    }),
                true,
                {{2, 2}, {3, 4}, {4, 3}, {6, 6}, {9, 9}},
                {9, 2, 6, 4, 3},
                3,
                6,
                9}),
    [](const ::testing::TestParamInfo<RowCase>& p) { return std::string(p.param.name); });

// A copied row keeps every field; a paste adjusts only the ID code to this
// data's DTMF decode type.
TEST(PastedRow, TakesTheIdCodeLengthOfTheDecodeType) {
    RadioData d = test::referencedChannels();
    // Pasted rows take this data set's limit of three characters.
    d.dtmf.decodeType = 1; // Selective Call: three digits
    ChannelRecord longCode = newChannelRecord("150.00000", 1, 0);
    longCode.chText.assign("1234567");
    ChannelRecord shortCode = newChannelRecord("151.00000", 2, 0);
    shortCode.chText.assign("12");
    // A code longer than the limit ("1234567") is replaced by "000", while a shorter one ("12") is
    // kept as is. Both pasted rows get the limit of 3.
    ASSERT_TRUE(pasteChannelRows(d, 20, {longCode, shortCode}));
    EXPECT_EQ(d.findChannel(20)->chTextMaxLen, 3);
    EXPECT_EQ(trimAtNul(d.findChannel(20)->chText.view()), QByteArray("000"));
    EXPECT_EQ(d.findChannel(21)->chTextMaxLen, 3);
    EXPECT_EQ(trimAtNul(d.findChannel(21)->chText.view()), QByteArray("12"));
}

TEST(PastedRows, OutsideTheBandAreFound) {
    RadioIdentity identity;
    identity.setBandIndex(3); // 144 - 146 MHz
    const FreqLimits limits = FreqLimits::of(identity, 0);
    ChannelRecord inBand = newChannelRecord("145.00000", 1, 0);
    ChannelRecord outside = newChannelRecord("150.00000", 2, 0);
    ChannelRecord notANumber = newChannelRecord("abc", 3, 0);
    // The result is the index of the first row outside the band, or -1. Empty rows are skipped.
    EXPECT_EQ(firstRowOutsideBand({inBand, std::nullopt, inBand}, limits), -1);
    EXPECT_EQ(firstRowOutsideBand({inBand, std::nullopt, outside}, limits), 2);
    // A frequency that does not parse as a number counts as outside the band.
    EXPECT_EQ(firstRowOutsideBand({notANumber}, limits), 0);
}
