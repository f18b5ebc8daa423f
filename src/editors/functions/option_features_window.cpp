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
constexpr int CheckId = 100;
constexpr int VoxCheckId = 200;
constexpr int VoxListId = 300;
constexpr int CallResponseId = 400;
constexpr int PriorityList = 3;
constexpr int WorkChannelList = 18;
constexpr int AutodialList = 19;
constexpr int NoChannel = 255;

// The lists this window shows, top to bottom.
constexpr int shownLists[] = {0, 1, 3, 4, 5, 6, 9, 10, 11, 12, 14, 16, 18, 19, 17};

// The field of a list whose position is the stored value.
qint16 OptionFeatures::*plainField(int index) {
    switch (index) {
    case 0:
        return &OptionFeatures::SquelchLevel;
    case 1:
        return &OptionFeatures::RxStep;
    case 4:
        return &OptionFeatures::ChannelShowType;
    case 5:
        return &OptionFeatures::BacklightColor;
    case 6:
        return &OptionFeatures::Backlight;
    case 9:
        return &OptionFeatures::Tot;
    case 10:
        return &OptionFeatures::TotWarning;
    case 11:
        return &OptionFeatures::TotRepressKey;
    case 12:
        return &OptionFeatures::TotReset;
    case 14:
        return &OptionFeatures::WorkMode;
    case 16:
        return &OptionFeatures::ScanDwellTime;
    case 17:
        return &OptionFeatures::TbstFrequency;
    default:
        return nullptr;
    }
}

constexpr qint16 OptionFeatures::*checkFields[9] = {
    &OptionFeatures::BatterySave,       &OptionFeatures::Beep,
    &OptionFeatures::InhibitInitialize, &OptionFeatures::AlertUnlocked,
    &OptionFeatures::KeyLocked,         &OptionFeatures::BandExtension,
    &OptionFeatures::ChannelLocked,     &OptionFeatures::SquelchTailNoSignal,
    &OptionFeatures::ResetAllowed};
constexpr qint16 OptionFeatures::*voxCheckFields[3] = {&OptionFeatures::VoxFunction,
                                                       &OptionFeatures::VoxCancelOperation,
                                                       &OptionFeatures::VoxProceedTone};

T captionOf(int index) {
    switch (index) {
    case 0:
        return T::SquelchLevel;
    case 1:
        return T::RxFrequencyStep;
    case 3:
        return T::PriorityChannel;
    case 4:
        return T::ChannelShowType;
    case 5:
        return T::BacklightColor;
    case 6:
        return T::Backlight;
    case 9:
        return T::TotTime;
    case 10:
        return T::TotWarning;
    case 11:
        return T::TotRepressKey;
    case 12:
        return T::TotReset;
    case 14:
        return T::WorkMode;
    case 16:
        return T::ScanDwellTime;
    case 17:
        return T::TbstFrequency;
    case 18:
        return T::WorkChannel;
    default:
        return T::AutodialMemory;
    }
}

// The caption of a control by its identifier in the store.
T captionOfControl(int id) {
    constexpr T checkCaptions[9] = {T::BatterySave,   T::Beep,        T::Count_,
                                    T::AlertUnlocked, T::KeyLocked,   T::BandExtension,
                                    T::Count_,        T::SquelchTail, T::ResetAllowed};
    if (id >= CheckId && id < CheckId + 9) return checkCaptions[id - CheckId];
    if (id == VoxCheckId + 1) return T::VoxCancelOperation;
    if (id == VoxCheckId + 2) return T::VoxProceedTone;
    if (id == VoxListId) return T::VoxLevel;
    if (id == VoxListId + 1) return T::VoxDelay;
    if (id == CallResponseId) return T::CallResponse;
    return captionOf(id);
}

// The values of a list whose stored value is an entry's value.
ValueList listOf(int index) {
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

QString number(int value) {
    return QString::number(value);
}

// "Off" for 0, else the value times `factor` (seconds of a timer, a level).
std::function<QString(int)> offOr(int factor) {
    return [factor](int v) { return v == 0 ? Txt(T::Off) : QString::number(v * factor); };
}

QStringList entriesOf(int index) {
    const ValueList list = listOf(index);
    switch (index) {
    case 0:
        return ListTexts(list, number);
    case 1:
        return ListTexts(list, [](int v) {
            return QStringList{
                QStringLiteral("5K"),    QStringLiteral("6.25K"), QStringLiteral("10K"),
                QStringLiteral("12.5K"), QStringLiteral("15K"),   QStringLiteral("20K"),
                QStringLiteral("25K"),   QStringLiteral("30K"),   QStringLiteral("50K")}
                .at(v);
        });
    case 4:
        return ListTexts(list, [](int v) {
            const T texts[] = {T::ShowFrequencyAndNumber, T::ShowChAndNumber, T::ShowNameAndNumber};
            return Txt(texts[v]);
        });
    case 5:
        return ListTexts(list, [](int v) {
            const T texts[] = {T::Green, T::Red, T::Orange};
            return Txt(texts[v]);
        });
    case 6:
        return ListTexts(list, [](int v) { return Txt(v == 0 ? T::Off : T::On); });
    case 9:
        return ListTexts(list, offOr(15));
    case 10:
    case 11:
    case 12:
        return ListTexts(list, offOr(1));
    case 14:
        return ListTexts(list, [](int v) { return Txt(v == 0 ? T::Frequency : T::Channel); });
    case 16:
        return ListTexts(list, [](int v) { return QString::number((v + 1) * 5); });
    case 17:
        return ListTexts(list, [](int v) {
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
    setWindowTitle(Txt(T::FunctionSetup));
    auto* right = new QVBoxLayout;
    right->addWidget(buildVoxFrame());
    buildChecks(right);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(buildLists(featureFlags));
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(CloseButtonRow(this));

    // Tab follows the columns top to bottom.
    QList<QWidget*> order;
    for (int i : shownLists)
        order << lists_[i];
    order << callResponse_ << voxLists_[0] << voxLists_[1] << voxChecks_[1] << voxChecks_[2];
    for (int i : {0, 1, 3, 4, 5, 7, 8})
        order << checks_[i];
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    new EditorKeys(this);

    showValues();
    connectStores();
    connect(&editing_, &ChannelEditing::listChanged, this, [this] {
        showChannelList(PriorityList);
        showChannelList(WorkChannelList);
    });
    connect(&editing_, &ChannelEditing::autodialChanged, this, &OptionFeaturesWindow::ReShowDTMFID);
}

OptionFeatures& OptionFeaturesWindow::options() const {
    return editing_.data().Options;
}

QWidget* OptionFeaturesWindow::buildLists(const FeatureFlagArray& featureFlags) {
    auto* box = new QWidget(this);
    QFormLayout* form = NewForm();
    form->setContentsMargins(0, 0, 0, 0);
    box->setLayout(form);
    for (int i : shownLists)
        lists_[i] =
            AddList(form, QStringLiteral("Combo1_%1").arg(i), Txt(captionOf(i)), entriesOf(i));
    // The call response offers "Vibration" only to radios that have it.
    QStringList responses{Txt(T::Off)};
    if (featureFlags[3] >= 1) responses << Txt(T::Vibration);
    callResponse_ = AddList(form, QStringLiteral("Combo2"), Txt(T::CallResponse), responses);
    return box;
}

QWidget* OptionFeaturesWindow::buildVoxFrame() {
    auto* frame = new QGroupBox(Txt(T::VoxSetting), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    QFormLayout* form = NewForm();
    voxLists_[0] = AddList(form, QStringLiteral("Combo3_0"), Txt(T::VoxLevel),
                           ListTexts(kVoxLevelList, offOr(1)));
    voxLists_[1] =
        AddList(form, QStringLiteral("Combo3_1"), Txt(T::VoxDelay),
                ListTexts(kVoxDelayList, [](int k) { return QString::number(k * 0.5, 'f', 1); }));
    for (const auto& [i, text] : {std::pair{1, T::VoxCancelOperation}, {2, T::VoxProceedTone}}) {
        voxChecks_[i] = new QCheckBox(Txt(text), frame);
        voxChecks_[i]->setObjectName(QStringLiteral("Check2_%1").arg(i));
        form->addRow(voxChecks_[i]);
    }
    frame->setLayout(form);
    return frame;
}

void OptionFeaturesWindow::buildChecks(QVBoxLayout* column) {
    const std::pair<int, T> shown[] = {
        {0, T::BatterySave},   {1, T::Beep},        {3, T::AlertUnlocked}, {4, T::KeyLocked},
        {5, T::BandExtension}, {7, T::SquelchTail}, {8, T::ResetAllowed}};
    for (const auto& [i, text] : shown) {
        checks_[i] = new QCheckBox(Txt(text), this);
        checks_[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        column->addWidget(checks_[i]);
    }
    // The band extension exists only on the 400-480 MHz radio.
    checks_[5]->setVisible(editing_.state().workspace.Identity.BandText ==
                           QLatin1String("400 - 480 MHz"));
}

void OptionFeaturesWindow::connectStores() {
    for (int i : shownLists)
        connect(lists_[i], &QComboBox::activated, this, [this, i] { storeAndRecord(i); });
    connect(callResponse_, &QComboBox::activated, this, [this] { storeAndRecord(CallResponseId); });
    for (int i : {0, 1})
        connect(voxLists_[i], &QComboBox::activated, this,
                [this, i] { storeAndRecord(VoxListId + i); });
    for (int i : {1, 2})
        connect(voxChecks_[i], &QCheckBox::clicked, this,
                [this, i] { storeAndRecord(VoxCheckId + i); });
    for (int i = 0; i < 9; ++i)
        if (checks_[i])
            connect(checks_[i], &QCheckBox::clicked, this,
                    [this, i] { storeAndRecord(CheckId + i); });
}

// A choice in the window: one step named by the control's caption.
void OptionFeaturesWindow::storeAndRecord(int id) {
    store(id);
    editing_.record(FieldStep(T::FunctionSetup, captionOfControl(id)));
}

void OptionFeaturesWindow::reloadData() {
    onlyShowing_ = true;
    showValues();
    onlyShowing_ = false;
}

// Shows every value and stores it back, as a choice made in the window would.
void OptionFeaturesWindow::showValues() {
    const OptionFeatures& o = options();
    for (int i : shownLists) {
        if (i == PriorityList || i == WorkChannelList) {
            showChannelList(i);
        } else if (i == AutodialList) {
            ReShowDTMFID();
        } else {
            ShowValue(lists_[i], listOf(i), o.*plainField(i));
            store(i);
        }
    }
    ShowPosition(callResponse_, o.CallResponse);
    store(CallResponseId);
    ShowValue(voxLists_[0], kVoxLevelList, o.VoxLevel);
    store(VoxListId);
    ShowValue(voxLists_[1], kVoxDelayList, o.VoxDelay);
    store(VoxListId + 1);
    for (int i : {1, 2}) {
        voxChecks_[i]->setChecked(o.*voxCheckFields[i] != 0);
        store(VoxCheckId + i);
    }
    for (int i = 0; i < 9; ++i)
        if (checks_[i] && !checks_[i]->isHidden()) {
            checks_[i]->setChecked(o.*checkFields[i] != 0);
            store(CheckId + i);
        }
}

// A channel list from the channels in use; a channel no longer in use shows
// (and stores) the lowest channel in use.
void OptionFeaturesWindow::showChannelList(int index) {
    FillChannelCombo(lists_[index], editing_.data());
    const qint16 value =
        index == PriorityList ? options().OptPriorityChannel : options().WorkChannel;
    SelectComboText(lists_[index], QString::number(value + 1));
    store(index);
}

void OptionFeaturesWindow::ReShowDTMFID() {
    FillAutodialCombo(lists_[AutodialList], editing_.data().Dtmf);
    SelectComboText(lists_[AutodialList], QString::number(options().AutodialMemory));
    store(AutodialList);
}

void OptionFeaturesWindow::store(int id) {
    if (onlyShowing_) return;
    OptionFeatures& o = options();
    if (id >= CheckId && id < CheckId + 9) {
        o.*checkFields[id - CheckId] = checks_[id - CheckId]->isChecked() ? 1 : 0;
    } else if (id >= VoxCheckId && id < VoxCheckId + 3) {
        o.*voxCheckFields[id - VoxCheckId] = voxChecks_[id - VoxCheckId]->isChecked() ? 1 : 0;
    } else if (id == VoxListId) {
        o.VoxLevel = qint16(ChosenValue(voxLists_[0], kVoxLevelList));
    } else if (id == VoxListId + 1) {
        o.VoxDelay = qint16(ChosenValue(voxLists_[1], kVoxDelayList));
    } else if (id == CallResponseId) {
        o.CallResponse = qint16(callResponse_->currentIndex());
    } else if (lists_[id]->currentIndex() < 0) {
        return; // no channel or memory to choose: the stored value stays
    } else if (id == PriorityList) {
        o.OptPriorityChannel = qint16(ComboNumber(lists_[id], NoChannel) - 1);
    } else if (id == WorkChannelList) {
        o.WorkChannel = qint16(ComboNumber(lists_[id], NoChannel) - 1);
    } else if (id == AutodialList) {
        o.AutodialMemory = qint16(ComboNumber(lists_[id], 1));
    } else {
        o.*plainField(id) = qint16(ChosenValue(lists_[id], listOf(id)));
    }
}

} // namespace zelk7m
