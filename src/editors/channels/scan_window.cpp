// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan_window.h"

#include "channel_editing.h"

#include "lang/texts.h"
#include "model/setting_lists.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace zelk7m {

namespace {
// The times of the lists, stored in tenths of a second: "1.0" to "5.0".
QStringList halfSecondSteps() {
    // Each value in tenths becomes a one-decimal text, e.g. 15 gives "1.5"; entries keep
    // kScanTimeList's order, so a list position is also a position in kScanTimeList for showTime
    // and storeTime.
    QStringList steps;
    for (int position = 0; position < kScanTimeList.size(); ++position)
        steps << QString::number(kScanTimeList.valueAt(position) / 10.0, 'f', 1);
    return steps;
}

// The revert entries a priority mode offers, with their stored values.
QList<std::pair<T, int>> revertEntries(int priority) {
    // The stored value indexes this array, e.g. a value of 2 is shown as Priority, so its order
    // must match the values revertChannelList gives.
    const T texts[] = {T::Selected, T::SelectedTalkBack, T::Priority, T::PriorityTalkBack};
    const ValueList values = revertChannelList(priority);
    QList<std::pair<T, int>> entries;
    for (int position = 0; position < values.size(); ++position)
        entries << std::pair{texts[values.valueAt(position)], values.valueAt(position)};
    return entries;
}
} // namespace

ScanSettingsWindow::ScanSettingsWindow(ChannelEditing& editing, QWidget* parent)
    : QWidget(parent), editing_(editing) {
    setWindowTitle(txt(T::ScanInformation));
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    // index is the slot in lists_, not the row on screen: the priority channel is shown second but
    // sits at 7.
    const struct {
        int index;
        T caption;
        const char* name;
    } rows[] = {{0, T::Priority, "scanPriority"},       {7, T::PriorityChannel, "priorityChannel"},
                {2, T::LookBackA, "lookBackTimeA"},     {3, T::LookBackB, "lookBackTimeB"},
                {4, T::RevertChannel, "revertChannel"}, {5, T::DropoutDelay, "dropoutDelayTime"},
                {6, T::TxDwell, "txDwellTime"}};
    for (const auto& [index, label, name] : rows) {
        auto* list = new QComboBox(this);
        list->setObjectName(QString::fromLatin1(name));
        lists_[index] = list;
        auto* caption = new QLabel(txt(label), this);
        caption->setObjectName(list->objectName() + QStringLiteral("Label"));
        caption->setBuddy(list); // a screen reader names the list by it
        form->addRow(caption, list);
    }
    const T priorities[] = {T::None, T::Fixd, T::Selected};
    // Each priority value picks its caption: 0 None, 1 Fixd, 2 Selected.
    for (int position = 0; position < kScanPriorityList.size(); ++position)
        lists_[0]->addItem(txt(priorities[kScanPriorityList.valueAt(position)]));
    for (int i : {2, 3, 5, 6})
        lists_[i]->addItems(halfSecondSteps());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(closeButtonRow(this));

    connect(lists_[0], &QComboBox::activated, this, [this](int index) {
        // The list position is stored as the priority value; the revert list is then remade for
        // the new mode before the enabling is updated.
        editing_.data().scan.scanPriority = qint16(index);
        rebuildRevert(true);
        applyEnabling();
    });
    const std::pair<int, qint16 ScanSettings::*> times[] = {{2, &ScanSettings::lookBackTimeA},
                                                            {3, &ScanSettings::lookBackTimeB},
                                                            {5, &ScanSettings::dropoutDelayTime},
                                                            {6, &ScanSettings::txDwellTime}};
    for (const auto& [i, field] : times)
        connect(lists_[i], &QComboBox::activated, this, [this, i = i, field = field] {
            storeTime(lists_[i], editing_.data().scan.*field);
        });
    connect(lists_[4], &QComboBox::activated, this, [this](int index) {
        // The entry's item data holds the stored revert value, not its position.
        editing_.data().scan.revertChannel = qint16(lists_[4]->itemData(index).toInt());
    });
    connect(lists_[7], &QComboBox::activated, this, [this](int index) {
        editing_.data().scan.priorityChannel = qint16(lists_[7]->itemText(index).toInt());
    });
    // Connected after the stores: each choice is one step.
    for (int i : {0, 2, 3, 4, 5, 6, 7})
        connect(lists_[i], &QComboBox::activated, this, [this, i] { record(i); });
    // A change to the channel list refills the priority channel list.
    connect(&editing_, &ChannelEditing::listChanged, this, &ScanSettingsWindow::reshowByCh);
    showValues();
}

void ScanSettingsWindow::record(int index) {
    const std::pair<int, T> captions[] = {
        {0, T::Priority},      {7, T::PriorityChannel}, {2, T::LookBackA}, {3, T::LookBackB},
        {4, T::RevertChannel}, {5, T::DropoutDelay},    {6, T::TxDwell}};
    for (const auto& [i, caption] : captions)
        if (i == index) editing_.record(fieldStep(T::ScanInformation, caption));
}

// A time the list does not offer shows no entry and stays stored.
void ScanSettingsWindow::showTime(QComboBox* list, int tenths) {
    list->setCurrentIndex(kScanTimeList.positionOf(tenths));
}

void ScanSettingsWindow::storeTime(QComboBox* list, qint16& field) {
    // The list holds exactly kScanTimeList's entries, so the current position maps back to a
    // stored time.
    field = qint16(kScanTimeList.valueAt(list->currentIndex()));
}

void ScanSettingsWindow::showValues() {
    const ScanSettings& scan = editing_.data().scan;
    // A priority outside 0 to 2 shows no entry and is left as stored.
    lists_[0]->setCurrentIndex(scan.scanPriority >= 0 && scan.scanPriority <= 2 ? scan.scanPriority
                                                                                : -1);
    showTime(lists_[2], scan.lookBackTimeA);
    showTime(lists_[3], scan.lookBackTimeB);
    showTime(lists_[5], scan.dropoutDelayTime);
    showTime(lists_[6], scan.txDwellTime);
    // false: the stored revert value is shown, not changed.
    rebuildRevert(false);
    reshowByCh();
}

// The revert list of the priority mode. After a change of mode the entry at
// the same place is chosen (and stored), so a "Talk Back" choice survives.
void ScanSettingsWindow::rebuildRevert(bool keepTalkBack) {
    ScanSettings& scan = editing_.data().scan;
    const QList<std::pair<T, int>> entries = revertEntries(scan.scanPriority);
    lists_[4]->clear();
    for (const auto& [text, value] : entries)
        lists_[4]->addItem(txt(text), value);
    if (keepTalkBack) {
        // With four entries the stored value is the position; with fewer its parity is, e.g. a
        // stored 3 with two entries gives position 1, again a talk-back entry; the clamp keeps the
        // position inside the list.
        const int position = entries.size() == 4 ? scan.revertChannel : scan.revertChannel % 2;
        lists_[4]->setCurrentIndex(std::clamp(position, 0, int(entries.size()) - 1));
        // The value is written back from the chosen entry, so it always fits the new mode.
        scan.revertChannel = qint16(lists_[4]->currentData().toInt());
    } else {
        lists_[4]->setCurrentIndex(lists_[4]->findData(scan.revertChannel));
    }
}

void ScanSettingsWindow::reshowByCh() {
    const RadioData& d = editing_.data();
    QList<int> numbers;
    // The numbers of the used channels are offered in ascending order.
    for (int i = 0; i < d.usedChannels(); ++i)
        numbers << d.channels[i].chNo;
    std::sort(numbers.begin(), numbers.end());
    lists_[7]->clear();
    for (int n : numbers)
        lists_[7]->addItem(QString::number(n));
    // A stored priority channel not among them shows no entry.
    lists_[7]->setCurrentIndex(lists_[7]->findText(QString::number(d.scan.priorityChannel)));
    applyEnabling();
}

void ScanSettingsWindow::applyEnabling() {
    const int priority = editing_.data().scan.scanPriority;
    // The priority channel list works only in mode 1 and only when the stored channel was found.
    lists_[7]->setEnabled(priority == 1 && lists_[7]->currentIndex() >= 0);
    // The look-back times apply to every mode but 0.
    lists_[2]->setEnabled(priority != 0);
    lists_[3]->setEnabled(priority != 0);
}

} // namespace zelk7m
