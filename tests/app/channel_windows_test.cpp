// SPDX-License-Identifier: GPL-3.0-or-later
// Model information and the batch editor inside the main window: a band
// change offers changed data for saving and starts new data, and a batch
// Apply reaches the radio's memory.
#include "editors/function_test_keys.h"
#include "support/main_window_fixture.h"
#include "support/printers.h"
#include "support/scripted_prompter.h"

#include "app/main_window.h"
#include "editors/channels/batch_window.h"
#include "editors/channels/channel_grid.h"
#include "editors/channels/model_info_window.h"
#include "editors/data_history.h"
#include "files/app_state.h"
#include "files/data_file.h"
#include "files/settings_files.h"
#include "lang/texts.h"
#include "model/channel.h"
#include "model/text_codecs.h"
#include "sim/virtual_radio.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace zelk7m;
using Answer = Prompter::Answer;

namespace {

class ChannelWindows : public test::MainWindowFixture {
  protected:
    void prepareState() override { state.batchFunctions = defaultBatchFunctions(); }
    template <class W> W* open(const char* name, const char* menu) {
        window->findChild<QAction*>(QString::fromLatin1(menu))->trigger();
        QMdiSubWindow* sub = window->editor(QString::fromLatin1(name));
        return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
    }
    // "*" marks changed data.
    QString caption(const char* band, bool changed = false) const {
        return QStringLiteral("ZEL_K7M[ZEL-K7M:%1][File Name:new.dat%2]")
            .arg(QLatin1String(band), changed ? QStringLiteral("*") : QString());
    }
};

} // namespace

namespace {
struct BandChoice {
    int band;      // chosen in the list
    Answer answer; // to "Frequency data will be cleared."
    bool asked;
    const char* caption;
    const char* vfo;
};

void PrintTo(const BandChoice& c, std::ostream* os) {
    *os << "band " << c.band << (c.answer == Answer::Ok ? " OK" : " Cancel");
}

class ModelInformation : public ChannelWindows, public ::testing::WithParamInterface<BandChoice> {};
} // namespace

TEST_P(ModelInformation, AnotherBandAsksAndStartsNewDataForIt) {
    const BandChoice c = GetParam();
    state.workspace.curData.vfo.rxFreq.assign("145.12500"); // an edit to keep or lose
    window->showEditor(QStringLiteral("FrmDTMF"));
    auto* dialog = open<ModelInfoWindow>("FrmModelInfo", "mnuModelInfo");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->bandList()->currentText(), QStringLiteral("144 - 146 MHz"));
    EXPECT_EQ(dialog->modelList()->currentText(), QStringLiteral("ZEL-K7M"));
    dialog->bandList()->setCurrentIndex(c.band);
    prompter.AnswerTo[txt(T::FileModified)] = Answer::No; // the edit is offered for saving
    prompter.Answers = {c.answer};
    dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(prompter.wasAsked(QStringLiteral("Frequency data will be cleared.")), c.asked);
    ASSERT_TRUE(waitFor([&] { return !window->editor(QStringLiteral("FrmModelInfo")); }));
    QCoreApplication::processEvents();
    const bool renewed = c.asked && c.answer == Answer::Ok;
    EXPECT_EQ(window->windowTitle(), caption(c.caption, !renewed)); // the edit is kept or gone
    EXPECT_EQ(state.workspace.curData.vfo.rxFreq.bytes(), QByteArray(c.vfo));
    EXPECT_NE(window->editor(QStringLiteral("frmCommChInfo")), nullptr);
    // New data closes every other window; otherwise they stay.
    EXPECT_EQ(window->editor(QStringLiteral("FrmDTMF")) == nullptr, renewed);
    if (renewed) {
        EXPECT_EQ(state.workspace.identity.bandHighMHz, 174);
        EXPECT_EQ(state.workspace.curData.model.bandCode, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ModelInformation,
    ::testing::Values(BandChoice{3, Answer::Ok, false, "144 - 146 MHz", "145.12500"},
                      BandChoice{0, Answer::Cancel, true, "144 - 146 MHz", "145.12500"},
                      BandChoice{0, Answer::Ok, true, "136 - 174 MHz", "155.00000"}));

namespace {
// A band change over changed or unchanged data: the answer to the save
// question (Yes with a file name, Yes with the file dialog cancelled, No or
// Cancel), then to "Frequency data will be cleared.".
struct BandChangeCase {
    const char* what;
    bool changed;
    Answer save;
    const char* saveName; // for Yes: nullptr cancels the file dialog
    Answer clear;
    bool renewed;
};

void PrintTo(const BandChangeCase& c, std::ostream* os) {
    *os << c.what;
}

class BandChangeOverWork : public ChannelWindows,
                           public ::testing::WithParamInterface<BandChangeCase> {};
} // namespace

// Changed data is offered for saving before a band change replaces it, as
// New does; the band change's own question follows only when the command
// goes on, and whatever stops it keeps the data and its undo steps.
TEST_P(BandChangeOverWork, OffersTheDataForSavingFirst) {
    const BandChangeCase c = GetParam();
    const QString saveQuestion = txt(T::FileModified);
    const QString clearQuestion = txt(T::FrequencyDataCleared);
    if (c.changed) {
        QAbstractItemModel* grid =
            content<ChannelGridWindow>("frmCommChInfo")->grid()->model(); // the VFO's RX cell
        ASSERT_TRUE(grid->setData(grid->index(0, 1), QStringLiteral("145.12500")));
    }
    ASSERT_EQ(window->windowTitle(), caption("144 - 146 MHz", c.changed));
    auto* dialog = open<ModelInfoWindow>("FrmModelInfo", "mnuModelInfo");
    ASSERT_NE(dialog, nullptr);
    dialog->bandList()->setCurrentIndex(0);
    prompter.AnswerTo[saveQuestion] = c.save;
    prompter.AnswerTo[clearQuestion] = c.clear;
    prompter.SaveNames = {c.saveName ? path(c.saveName) : QString()};
    dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    ASSERT_TRUE(waitFor([&] { return !window->editor(QStringLiteral("FrmModelInfo")); }));
    QCoreApplication::processEvents(); // the new data comes queued

    const bool saveAsked = c.changed;
    const bool goesOn = !c.changed || c.save == Answer::No || (c.save == Answer::Yes && c.saveName);
    QStringList asked;
    if (saveAsked) asked << saveQuestion;
    if (goesOn) asked << clearQuestion;
    EXPECT_EQ(prompter.Asked, asked);
    EXPECT_EQ(prompter.SaveDialogs, c.save == Answer::Yes && c.changed ? 1 : 0);
    if (c.saveName) {
        RadioData saved;
        ASSERT_TRUE(readDataFile(path(c.saveName), saved).ok());
        EXPECT_EQ(trimAtNul(saved.vfo.rxFreq.view()), QByteArray("145.12500"));
        EXPECT_EQ(saved.model.bandCode, 3); // saved before the band changed
    }
    const QByteArray vfo = trimAtNul(state.workspace.curData.vfo.rxFreq.view());
    if (c.renewed) {
        EXPECT_EQ(window->windowTitle(), caption("136 - 174 MHz"));
        EXPECT_EQ(vfo, QByteArray("155.00000"));
        EXPECT_FALSE(window->history().canUndo());
    } else {
        EXPECT_EQ(state.workspace.identity.bandText, QStringLiteral("144 - 146 MHz"));
        EXPECT_EQ(vfo, QByteArray(c.changed ? "145.12500" : "145.00000"));
        EXPECT_EQ(window->history().canUndo(), c.changed); // the edit can still be undone
        const bool saved = c.saveName != nullptr;
        EXPECT_EQ(window->windowTitle(),
                  saved ? QStringLiteral("ZEL_K7M[ZEL-K7M:144 - 146 MHz][File Name:%1]")
                              .arg(QLatin1String(c.saveName))
                        : caption("144 - 146 MHz", c.changed));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BandChangeOverWork,
    ::testing::Values(
        BandChangeCase{"unchanged, cleared", false, Answer::Yes, nullptr, Answer::Ok, true},
        BandChangeCase{"unchanged, kept", false, Answer::Yes, nullptr, Answer::Cancel, false},
        BandChangeCase{"saved, cleared", true, Answer::Yes, "work.dat", Answer::Ok, true},
        BandChangeCase{"saved, kept", true, Answer::Yes, "work.dat", Answer::Cancel, false},
        BandChangeCase{"save dialog cancelled", true, Answer::Yes, nullptr, Answer::Ok, false},
        BandChangeCase{"not saved, cleared", true, Answer::No, nullptr, Answer::Ok, true},
        BandChangeCase{"not saved, kept", true, Answer::No, nullptr, Answer::Cancel, false},
        BandChangeCase{"cancelled", true, Answer::Cancel, nullptr, Answer::Ok, false}),
    [](const auto& p) { return test::CaseName(p.param.what); });

TEST_F(ChannelWindows, CancelClosesTheModelInformationWithoutAQuestion) {
    auto* dialog = open<ModelInfoWindow>("FrmModelInfo", "mnuModelInfo");
    ASSERT_NE(dialog, nullptr);
    for (QLabel* label : dialog->findChildren<QLabel*>()) // read with the list's value
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    dialog->bandList()->setCurrentIndex(2);
    dialog->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    ASSERT_TRUE(waitFor([&] { return !window->editor(QStringLiteral("FrmModelInfo")); }));
    EXPECT_TRUE(prompter.Asked.isEmpty());
    EXPECT_EQ(window->windowTitle(), caption("144 - 146 MHz"));
}

TEST_F(ChannelWindows, ABatchApplyReachesTheRadiosMemory) {
    agreeToTransfers();
    sim::VirtualRadio radio{sim::RadioOptions{}};
    ASSERT_TRUE(radio.start());
    state.setup.comPort = radio.portPath();
    auto* batch = open<BatchEditWindow>("FrmBatch", "MnuBatch");
    ASSERT_NE(batch, nullptr);
    batch->option(QStringLiteral("channelRange"))->click();
    batch->firstBox()->setText(QStringLiteral("1"));
    batch->lastBox()->setText(QStringLiteral("8"));
    batch->findChild<QCheckBox*>(QStringLiteral("removeOutsideRange"))->setChecked(true);
    batch->valueBox(0)->setText(QStringLiteral("144.5"));
    batch->valueBox(1)->setText(QStringLiteral("25"));
    batch->option(QStringLiteral("useOffset"))->click(); // offset "+" 0.6
    batch->list(0)->setCurrentIndex(9);                  // decode 88.5
    batch->toneSwitch(2)->setChecked(true);              // encode as decode
    batch->list(2)->setCurrentIndex(0);                  // Low
    batch->list(6)->setCurrentIndex(2);                  // Repeater
    batch->valueBox(7)->setText(QStringLiteral("RPT"));
    batch->valueBox(9)->setText(QStringLiteral("2"));
    batch->findChild<QPushButton*>(QStringLiteral("CommandApply"))->click();
    ASSERT_EQ(state.workspace.curData.channelCount, 8);
    EXPECT_TRUE(prompter.Asked.isEmpty()); // every value lay inside the band

    window->findChild<QAction*>(QStringLiteral("WriteRadio"))->trigger();
    ASSERT_TRUE(
        waitFor([&] { return prompter.wasAsked(QStringLiteral("Write Data Completed.")); }));
    const QByteArray memory = radio.protocol().memory;
    // RX, offset, tones, then relation 1 and "+"; busy 2, power low, wide; autodial 1.
    EXPECT_EQ(memory.mid(slotAddress(1), 14).toHex(), QByteArray("089ce520000927c0090911420001"));
    EXPECT_EQ(memory.mid(slotAddress(8), 14).toHex(), QByteArray("089f90b8000927c0090911420001"));
    EXPECT_EQ(memory.mid(nameAddress(1), 6), QByteArray("RPT01\0", 6));
    EXPECT_EQ(memory.mid(nameAddress(8), 6), QByteArray("RPT08\0", 6));
    EXPECT_EQ(memory.mid(kPresentBitmapAddress, 16).toHex(),
              QByteArray("ff000000000000000000000000000000"));
    EXPECT_EQ(memory.mid(kScanAddBitmapAddress, 2).toHex(), QByteArray("ff00"));
}
