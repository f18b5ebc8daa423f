// SPDX-License-Identifier: GPL-3.0-or-later
#include "option_features_window.h"

#include "function_lists.h"

#include "editors/channels/channel_editing.h"
#include "lang/texts.h"
#include "model/setting_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zelk7m {

namespace {
// Control identifiers of the store: lists 0-19, check boxes 100-108, the VOX
// check boxes 200-202, the VOX lists 300-301 and the call response 400.
constexpr int kCheckId = 100;
// store and captionOfControl recover a control's position by subtracting these bases: identifier
// 104 is checks_[4] and kCheckFields[4], and 301 is voxLists_[1].
constexpr int kVoxCheckId = 200;
constexpr int kVoxListId = 300;
constexpr int kCallResponseId = 400;
// These three lists do not store their entry's value. The two channel lists store the channel
// number minus 1, and the autodial list stores the memory number.
constexpr int kPriorityList = 3;
constexpr int kWorkChannelList = 18;
constexpr int kAutodialList = 19;
// The fallback of comboNumber for a channel entry that is not a number; store subtracts 1 from it
// as from any channel number.
constexpr int kNoChannel = 255;

// The lists this window shows, top to bottom: their place in the store,
// their caption and their object name.
struct ShownList {
    int index;
    T caption;
    const char* name;
};
// The order sets both the form's rows and the tab order, so 17, placed after 19, is the last row.
// Indexes 2, 7, 8, 13 and 15 are not shown, and plainField, listOf and entriesOf have no case of
// their own for them.
constexpr ShownList kShownLists[] = {{0, T::SquelchLevel, "squelchLevel"},
                                     {1, T::RxFrequencyStep, "rxFrequencyStep"},
                                     {3, T::PriorityChannel, "priorityChannel"},
                                     {4, T::ChannelShowType, "channelShowType"},
                                     {5, T::BacklightColor, "backlightColor"},
                                     {6, T::Backlight, "backlight"},
                                     {9, T::TotTime, "totTime"},
                                     {10, T::TotWarning, "totWarning"},
                                     {11, T::TotRepressKey, "totRepressKey"},
                                     {12, T::TotReset, "totReset"},
                                     {14, T::WorkMode, "workMode"},
                                     {16, T::ScanDwellTime, "scanDwellTime"},
                                     {18, T::WorkChannel, "workChannel"},
                                     {19, T::AutodialMemory, "autodialMemory"},
                                     {17, T::TbstFrequency, "tbstFrequency"}};

// The field of a list whose position is the stored value.
qint16 OptionFeatures::*plainField(int index) {
    // Gives nullptr for the channel and autodial lists; showValues and store call it only for the
    // other shown lists.
    switch (index) {
    case 0:
        return &OptionFeatures::squelchLevel;
    case 1:
        return &OptionFeatures::rxStep;
    case 4:
        return &OptionFeatures::channelShowType;
    case 5:
        return &OptionFeatures::backlightColor;
    case 6:
        return &OptionFeatures::backlight;
    case 9:
        return &OptionFeatures::tot;
    case 10:
        return &OptionFeatures::totWarning;
    case 11:
        return &OptionFeatures::totRepressKey;
    case 12:
        return &OptionFeatures::totReset;
    case 14:
        return &OptionFeatures::workMode;
    case 16:
        return &OptionFeatures::scanDwellTime;
    case 17:
        return &OptionFeatures::tbstFrequency;
    default:
        return nullptr;
    }
}

// Indexed by a check identifier minus kCheckId. buildChecks makes no box for positions 2 and 6,
// and the loops over checks_ skip a position without a box, so those two fields keep what the data
// holds.
constexpr qint16 OptionFeatures::*kCheckFields[9] = {
    &OptionFeatures::batterySave,       &OptionFeatures::beep,
    &OptionFeatures::inhibitInitialize, &OptionFeatures::alertUnlocked,
    &OptionFeatures::keyLocked,         &OptionFeatures::bandExtension,
    &OptionFeatures::channelLocked,     &OptionFeatures::squelchTailNoSignal,
    &OptionFeatures::resetAllowed};
// Position 0 has no box in buildVoxFrame; only positions 1 and 2 are shown, connected and stored.
constexpr qint16 OptionFeatures::*kVoxCheckFields[3] = {&OptionFeatures::voxFunction,
                                                        &OptionFeatures::voxCancelOperation,
                                                        &OptionFeatures::voxProceedTone};

T captionOf(int index) {
    // An index missing from kShownLists falls back to the autodial caption.
    for (const ShownList& list : kShownLists)
        if (list.index == index) return list.caption;
    return T::AutodialMemory;
}

// The caption of a control by its identifier in the store.
T captionOfControl(int id) {
    // T::Count fills positions 2 and 6, which have no box and so never reach storeAndRecord.
    constexpr T kCheckCaptions[9] = {T::BatterySave,   T::Beep,        T::Count,
                                     T::AlertUnlocked, T::KeyLocked,   T::BandExtension,
                                     T::Count,         T::SquelchTail, T::ResetAllowed};
    if (id >= kCheckId && id < kCheckId + 9) return kCheckCaptions[id - kCheckId];
    if (id == kVoxCheckId + 1) return T::VoxCancelOperation;
    if (id == kVoxCheckId + 2) return T::VoxProceedTone;
    if (id == kVoxListId) return T::VoxLevel;
    if (id == kVoxListId + 1) return T::VoxDelay;
    if (id == kCallResponseId) return T::CallResponse;
    return captionOf(id);
}

// The values of a list whose stored value is an entry's value.
ValueList listOf(int index) {
    // Index 17, and any index not named, gets the TBST list. For the channel and autodial lists,
    // entriesOf asks for a list but does not use it.
    switch (index) {
    case 0:
        return kSquelchLevelList;
    case 1:
        return kRxStepList;
    case 4:
        return kChannelShowTypeList;
    case 5:
        return kBacklightColorList;
    case 6:
        return kBacklightList;
    case 9:
        return kTotList;
    case 10:
        return kTotWarningList;
    case 11:
        return kTotRepressKeyList;
    case 12:
        return kTotResetList;
    case 14:
        return kWorkModeList;
    case 16:
        return kScanDwellTimeList;
    default:
        return kTbstFrequencyList;
    }
}

// A named function, so it can be handed to listTexts as textOf.
QString number(int value) {
    return QString::number(value);
}

// "Off" for 0, else the value times `factor` (seconds of a timer, a level).
std::function<QString(int)> offOr(int factor) {
    // With factor 15, value 2 shows "30"; a factor of 1 shows the value itself.
    return [factor](int v) { return v == 0 ? txt(T::Off) : QString::number(v * factor); };
}

QStringList entriesOf(int index) {
    const ValueList list = listOf(index);
    // Lists 3, 18 and 19 start empty; their entries come from the channels and the autodial
    // memories when values are shown.
    switch (index) {
    case 0:
        return listTexts(list, number);
    case 1:
        // The value indexes these texts, so value 4 shows "15K".
        return listTexts(list, [](int v) {
            return QStringList{
                QStringLiteral("5K"),    QStringLiteral("6.25K"), QStringLiteral("10K"),
                QStringLiteral("12.5K"), QStringLiteral("15K"),   QStringLiteral("20K"),
                QStringLiteral("25K"),   QStringLiteral("30K"),   QStringLiteral("50K")}
                .at(v);
        });
    case 4:
        return listTexts(list, [](int v) {
            const T texts[] = {T::ShowFrequencyAndNumber, T::ShowChAndNumber, T::ShowNameAndNumber};
            return txt(texts[v]);
        });
    case 5:
        return listTexts(list, [](int v) {
            const T texts[] = {T::Green, T::Red, T::Orange};
            return txt(texts[v]);
        });
    case 6:
        return listTexts(list, [](int v) { return txt(v == 0 ? T::Off : T::On); });
    case 9:
        return listTexts(list, offOr(15));
    case 10:
    case 11:
    case 12:
        return listTexts(list, offOr(1));
    case 14:
        return listTexts(list, [](int v) { return txt(v == 0 ? T::Frequency : T::Channel); });
    case 16:
        // Value 0 shows "5" and value 3 shows "20".
        return listTexts(list, [](int v) { return QString::number((v + 1) * 5); });
    case 17:
        return listTexts(list, [](int v) {
            // The value indexes these frequencies, so value 1 shows "2100Hz".
            const int hertz[] = {1750, 2100, 1000, 1450};
            return QStringLiteral("%1Hz").arg(hertz[v]);
        });
    default:
        return {};
    }
}
} // namespace

OptionFeaturesWindow::OptionFeaturesWindow(ChannelEditing& editing, const FeatureFlagArray& featureFlags,
                               QWidget* parent)
    : QWidget(parent), editing_(editing) {
    setWindowTitle(txt(T::FunctionSetup));
    auto* right = new QVBoxLayout;
    right->addWidget(buildVoxFrame());
    buildChecks(right);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(buildLists(featureFlags));
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(closeButtonRow(this));

    // Tab follows the columns top to bottom.
    QList<QWidget*> order;
    for (const ShownList& list : kShownLists)
        order << lists_[list.index];
    // Controls that were never built stay out of the chain: VOX check 0 and checks 2 and 6.
    order << callResponse_ << voxLists_[0] << voxLists_[1] << voxChecks_[1] << voxChecks_[2];
    for (int i : {0, 1, 3, 4, 5, 7, 8})
        order << checks_[i];
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Created after every control exists, since EditorKeys watches only the controls present when
    // it is made.
    new EditorKeys(this);

    // showValues writes each shown value back before the stores are connected. Its programmatic
    // changes emit neither activated nor clicked, so opening the window records no step.
    showValues();
    connectStores();
    // A change in the channels refills both channel lists, which may move their choice and store
    // it. A change in the autodial memories refills the autodial list in the same way.
    connect(&editing_, &ChannelEditing::listChanged, this, [this] {
        showChannelList(kPriorityList);
        showChannelList(kWorkChannelList);
    });
    connect(&editing_, &ChannelEditing::autodialChanged, this, &OptionFeaturesWindow::reShowDtmfid);
}

OptionFeatures& OptionFeaturesWindow::options() const {
    return editing_.data().options;
}

QWidget* OptionFeaturesWindow::buildLists(const FeatureFlagArray& featureFlags) {
    auto* box = new QWidget(this);
    QFormLayout* form = newForm();
    form->setContentsMargins(0, 0, 0, 0);
    box->setLayout(form);
    for (const auto& [i, caption, name] : kShownLists)
        lists_[i] = addList(form, QString::fromLatin1(name), txt(caption), entriesOf(i));
    // The call response offers "Vibration" only to radios that have it.
    QStringList responses{txt(T::Off)};
    // The call response stores the position, so Off is 0 and Vibration is 1. Without Vibration, a
    // stored 1 shows Off and showValues stores 0.
    if (featureFlags[3] >= 1) responses << txt(T::Vibration);
    callResponse_ = addList(form, QStringLiteral("callResponse"), txt(T::CallResponse), responses);
    return box;
}

QWidget* OptionFeaturesWindow::buildVoxFrame() {
    auto* frame = new QGroupBox(txt(T::VoxSetting), this);
    frame->setObjectName(QStringLiteral("vox"));
    QFormLayout* form = newForm();
    voxLists_[0] = addList(form, QStringLiteral("voxLevel"), txt(T::VoxLevel),
                           listTexts(kVoxLevelList, offOr(1)));
    voxLists_[1] =
        addList(form, QStringLiteral("voxDelay"), txt(T::VoxDelay),
                listTexts(kVoxDelayList, [](int k) { return QString::number(k * 0.5, 'f', 1); }));
    const struct {
        int index;
        T text;
        const char* name;
    } checks[] = {{1, T::VoxCancelOperation, "voxCancelOperation"},
                  {2, T::VoxProceedTone, "voxProceedTone"}};
    for (const auto& [i, text, name] : checks) {
        voxChecks_[i] = new QCheckBox(txt(text), frame);
        voxChecks_[i]->setObjectName(QString::fromLatin1(name));
        form->addRow(voxChecks_[i]);
    }
    frame->setLayout(form);
    return frame;
}

void OptionFeaturesWindow::buildChecks(QVBoxLayout* column) {
    const struct {
        int index;
        T text;
        const char* name;
    } shown[] = {{0, T::BatterySave, "batterySave"},     {1, T::Beep, "beep"},
                 {3, T::AlertUnlocked, "alertUnlocked"}, {4, T::KeyLocked, "keyLocked"},
                 {5, T::BandExtension, "bandExtension"}, {7, T::SquelchTail, "squelchTail"},
                 {8, T::ResetAllowed, "resetAllowed"}};
    for (const auto& [i, text, name] : shown) {
        checks_[i] = new QCheckBox(txt(text), this);
        checks_[i]->setObjectName(QString::fromLatin1(name));
        column->addWidget(checks_[i]);
    }
    // The band extension exists only on the 400-480 MHz radio.
    checks_[5]->setVisible(editing_.state().workspace.identity.bandText ==
                           QLatin1String("400 - 480 MHz"));
}

void OptionFeaturesWindow::connectStores() {
    // activated and clicked come from the user's actions, not from setCurrentIndex or setChecked,
    // so only choices made here store and record through these connections.
    for (const ShownList& list : kShownLists)
        connect(lists_[list.index], &QComboBox::activated, this,
                [this, i = list.index] { storeAndRecord(i); });
    connect(callResponse_, &QComboBox::activated, this,
            [this] { storeAndRecord(kCallResponseId); });
    for (int i : {0, 1})
        connect(voxLists_[i], &QComboBox::activated, this,
                [this, i] { storeAndRecord(kVoxListId + i); });
    for (int i : {1, 2})
        connect(voxChecks_[i], &QCheckBox::clicked, this,
                [this, i] { storeAndRecord(kVoxCheckId + i); });
    for (int i = 0; i < 9; ++i)
        if (checks_[i])
            connect(checks_[i], &QCheckBox::clicked, this,
                    [this, i] { storeAndRecord(kCheckId + i); });
}

// A choice in the window: one step named by the control's caption.
void OptionFeaturesWindow::storeAndRecord(int id) {
    // Stores first, so the step is recorded once the data holds the new value.
    store(id);
    editing_.record(fieldStep(T::FunctionSetup, captionOfControl(id)));
}

void OptionFeaturesWindow::reloadData() {
    // store returns at once while this is set, so showing the data after an undo or redo writes
    // nothing, the channel and autodial refills included.
    onlyShowing_ = true;
    showValues();
    onlyShowing_ = false;
}

// Shows every value and stores it back, as a choice made in the window would.
void OptionFeaturesWindow::showValues() {
    // A value a list does not offer is replaced by the one shown; for example, a voxLevel missing
    // from kVoxLevelList becomes the first entry's value. A hidden check box is skipped and keeps
    // its stored value.
    const OptionFeatures& o = options();
    for (const ShownList& list : kShownLists) {
        const int i = list.index;
        if (i == kPriorityList || i == kWorkChannelList) {
            showChannelList(i);
        } else if (i == kAutodialList) {
            reShowDtmfid();
        } else {
            showValue(lists_[i], listOf(i), o.*plainField(i));
            store(i);
        }
    }
    // The call response uses the plain position, with no ValueList.
    showPosition(callResponse_, o.callResponse);
    store(kCallResponseId);
    showValue(voxLists_[0], kVoxLevelList, o.voxLevel);
    store(kVoxListId);
    showValue(voxLists_[1], kVoxDelayList, o.voxDelay);
    store(kVoxListId + 1);
    for (int i : {1, 2}) {
        voxChecks_[i]->setChecked(o.*kVoxCheckFields[i] != 0);
        store(kVoxCheckId + i);
    }
    for (int i = 0; i < 9; ++i)
        if (checks_[i] && !checks_[i]->isHidden()) {
            checks_[i]->setChecked(o.*kCheckFields[i] != 0);
            store(kCheckId + i);
        }
}

// A channel list from the channels in use; a channel no longer in use shows
// (and stores) the lowest channel in use.
void OptionFeaturesWindow::showChannelList(int index) {
    // Channels are stored from 0 and shown from 1, so workChannel 4 selects "5". When "5" is no
    // longer listed, the first and lowest entry is selected; with no channel in use nothing is
    // selected and store keeps the value.
    fillChannelCombo(lists_[index], editing_.data());
    const qint16 value =
        index == kPriorityList ? options().optPriorityChannel : options().workChannel;
    selectComboText(lists_[index], QString::number(value + 1));
    store(index);
}

void OptionFeaturesWindow::reShowDtmfid() {
    // The memory number is stored as shown, from 1, unlike the channels. A memory whose code was
    // cleared gives way to the first memory still holding one.
    fillAutodialCombo(lists_[kAutodialList], editing_.data().dtmf);
    selectComboText(lists_[kAutodialList], QString::number(options().autodialMemory));
    store(kAutodialList);
}

void OptionFeaturesWindow::store(int id) {
    if (onlyShowing_) return;
    OptionFeatures& o = options();
    // The ranges of the check boxes and VOX controls are tested first, so only a list index
    // reaches lists_[id].
    if (id >= kCheckId && id < kCheckId + 9) {
        o.*kCheckFields[id - kCheckId] = checks_[id - kCheckId]->isChecked() ? 1 : 0;
    } else if (id >= kVoxCheckId && id < kVoxCheckId + 3) {
        o.*kVoxCheckFields[id - kVoxCheckId] = voxChecks_[id - kVoxCheckId]->isChecked() ? 1 : 0;
    } else if (id == kVoxListId) {
        o.voxLevel = qint16(chosenValue(voxLists_[0], kVoxLevelList));
    } else if (id == kVoxListId + 1) {
        o.voxDelay = qint16(chosenValue(voxLists_[1], kVoxDelayList));
    } else if (id == kCallResponseId) {
        o.callResponse = qint16(callResponse_->currentIndex());
    } else if (lists_[id]->currentIndex() < 0) {
        return; // no channel or memory to choose: the stored value stays
    } else if (id == kPriorityList) {
        // Entry "1" stores 0; a non-numeric entry stores kNoChannel - 1, that is 254.
        o.optPriorityChannel = qint16(comboNumber(lists_[id], kNoChannel) - 1);
    } else if (id == kWorkChannelList) {
        o.workChannel = qint16(comboNumber(lists_[id], kNoChannel) - 1);
    } else if (id == kAutodialList) {
        // The autodial entry is stored as its memory number, or as 1 when the entry is not
        // numeric.
        o.autodialMemory = qint16(comboNumber(lists_[id], 1));
    } else {
        // Any other list stores the value at the chosen position, looked up through its ValueList.
        o.*plainField(id) = qint16(chosenValue(lists_[id], listOf(id)));
    }
}

} // namespace zelk7m
