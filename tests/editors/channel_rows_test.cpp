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
    ChannelRecord a = NewChannelRecord("150.00000", 40, 0);
    a.ChName.assign("ALPHA");
    a.RxTone = 20;
    ChannelRecord b = NewChannelRecord("151.25000", 41, 0);
    b.ChName.assign("BRAVO");
    b.ChCompander = 1;
    return {a, std::nullopt, b};
}

// Where a channel of the result comes from: an old channel's number, or
// pastedRow(k) for row k of pastedRows().
constexpr int pastedRow(int k) {
    return -1 - k;
}

struct RowCase {
    const char* name;
    std::function<void(RadioData&)> prepare; // on the data before the step (may be empty)
    std::function<bool(RadioData&)> step;
    bool done;                            // false: refused, nothing changes
    std::map<int, int> channels;          // channel after -> its source
    std::vector<int> listOrder;           // channel numbers in list order after
    int priority = 0, work = 0, scan = 0; // the references after (channel numbers)
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

std::function<bool(RadioData&)> always(std::function<void(RadioData&)> f) {
    return [f](RadioData& d) {
        f(d);
        return true;
    };
}

RadioData withoutChannelsAndReferences(RadioData d) {
    d.Channels = {};
    d.ChannelCount = 0;
    d.Options.OptPriorityChannel = d.Options.WorkChannel = 0;
    d.Scan.PriorityChannel = 0;
    return d;
}

class RowOperation : public ::testing::TestWithParam<RowCase> {
  protected:
    AppState state;
    DataHistory history{state.workspace};
    ChannelEditing editing{state, nullptr};

    void SetUp() override {
        SetLangIndex(1);
        state.workspace.Identity.setBandIndex(0);
        state.workspace.CurData = test::referencedChannels();
        if (GetParam().prepare) GetParam().prepare(state.workspace.CurData);
        history.clear();
        editing.setHistory(&history);
    }
};

} // namespace

TEST_P(RowOperation, MovesChannelsAndReferencesAndUndoGivesBackTheBytes) {
    const RowCase& c = GetParam();
    const RadioData before = state.workspace.CurData;
    const QByteArray beforeBytes = SerializeRadioData(before);
    const std::optional<QList<ReferenceChange>> references =
        editing.changeRows(NamedStep(T::MenuSortChannels), c.step);
    const RadioData& after = state.workspace.CurData;
    ASSERT_EQ(references.has_value(), c.done);
    if (!c.done) {
        EXPECT_EQ(SerializeRadioData(after), beforeBytes);
        EXPECT_FALSE(history.canUndo());
        return;
    }

    ASSERT_EQ(after.usedChannels(), int(c.channels.size()));
    for (const auto& [number, source] : c.channels) {
        SCOPED_TRACE("channel " + std::to_string(number));
        const ChannelRecord* got = after.findChannel(number);
        ASSERT_NE(got, nullptr);
        ChannelRecord expected =
            source > 0 ? *before.findChannel(source) : *pastedRows()[-1 - source];
        expected.ChNo = qint16(number);
        EXPECT_EQ(*got, expected); // every field travels with its channel
    }
    std::vector<int> order;
    for (int i = 0; i < after.usedChannels(); ++i)
        order.push_back(after.Channels[i].ChNo);
    EXPECT_EQ(order, c.listOrder);
    EXPECT_EQ(after.Options.OptPriorityChannel + 1, c.priority);
    EXPECT_EQ(after.Options.WorkChannel + 1, c.work);
    EXPECT_EQ(after.Scan.PriorityChannel, c.scan);
    EXPECT_EQ(withoutChannelsAndReferences(after), withoutChannelsAndReferences(before));
    EXPECT_EQ(*references, changedReferences(before, after));
    EXPECT_EQ(references->isEmpty(), before.Options.OptPriorityChannel + 1 == c.priority &&
                                         before.Options.WorkChannel + 1 == c.work &&
                                         before.Scan.PriorityChannel == c.scan);

    const QByteArray afterBytes = SerializeRadioData(after);
    ASSERT_TRUE(history.canUndo());
    history.undo();
    EXPECT_EQ(SerializeRadioData(state.workspace.CurData), beforeBytes);
    history.redo();
    EXPECT_EQ(SerializeRadioData(state.workspace.CurData), afterBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, RowOperation,
    ::testing::Values(
        RowCase{"DeleteShiftsTheChannelsBelowUp",
                {},
                always([](RadioData& d) {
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
                    d.Channels[d.ChannelCount++] = NewChannelRecord("145.00000", 128, 0);
                },
                [](RadioData& d) { return insertEmptyChannel(d, 3); },
                false,
                {},
                {}},
        RowCase{"AReferenceToAnEmptyRowFollowsTheRow",
                [](RadioData& d) { d.Options.OptPriorityChannel = 9; },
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
                    return moveChannelRows(d, {1, 2}, -1);
                },
                false,
                {},
                {}},
        RowCase{"MoveDownIsRefusedAtChannel128",
                {},
                [](RadioData& d) {
                    return moveChannelRows(d, {9, 128}, 1);
                },
                false,
                {},
                {}},
        RowCase{"DragDownPutsTheBlockAtTheDropRow",
                {},
                [](RadioData& d) {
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
                        sortChannelRows(d, {2, 3, 4, 6, 9}, ChannelSortKey::Name, false);
                    }),
                true,
                {{2, 9}, {3, 6}, {4, 4}, {6, 3}, {9, 2}},
                {2, 9, 3, 6, 4},
                4,
                3,
                2},
        RowCase{"SortPutsUnnamedThenEmptyRowsLast",
                [](RadioData& d) { d.findChannel(3)->ChName.assign(QByteArrayView("\0", 1)); },
                always([](RadioData& d) {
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
    d.Dtmf.DecodeType = 1; // Selective Call: three digits
    ChannelRecord longCode = NewChannelRecord("150.00000", 1, 0);
    longCode.ChText.assign("1234567");
    ChannelRecord shortCode = NewChannelRecord("151.00000", 2, 0);
    shortCode.ChText.assign("12");
    ASSERT_TRUE(pasteChannelRows(d, 20, {longCode, shortCode}));
    EXPECT_EQ(d.findChannel(20)->ChTextMaxLen, 3);
    EXPECT_EQ(TrimAtNul(d.findChannel(20)->ChText.view()), QByteArray("000"));
    EXPECT_EQ(d.findChannel(21)->ChTextMaxLen, 3);
    EXPECT_EQ(TrimAtNul(d.findChannel(21)->ChText.view()), QByteArray("12"));
}

TEST(PastedRows, OutsideTheBandAreFound) {
    RadioIdentity identity;
    identity.setBandIndex(3); // 144 - 146 MHz
    const FreqLimits limits = FreqLimits::of(identity, 0);
    ChannelRecord inBand = NewChannelRecord("145.00000", 1, 0);
    ChannelRecord outside = NewChannelRecord("150.00000", 2, 0);
    ChannelRecord notANumber = NewChannelRecord("abc", 3, 0);
    EXPECT_EQ(firstRowOutsideBand({inBand, std::nullopt, inBand}, limits), -1);
    EXPECT_EQ(firstRowOutsideBand({inBand, std::nullopt, outside}, limits), 2);
    EXPECT_EQ(firstRowOutsideBand({notANumber}, limits), 0);
}
