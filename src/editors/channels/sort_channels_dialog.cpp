// SPDX-License-Identifier: GPL-3.0-or-later
#include "sort_channels_dialog.h"

#include "editors/data_history.h"
#include "lang/texts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelk7m {

namespace {
// Adds a list with a buddy label named after it plus "Label", as one form row.
QComboBox* addList(QWidget* parent, QFormLayout* form, const char* name, T caption,
                   const QStringList& entries) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(entries);
    auto* label = new QLabel(txt(caption), parent);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
    label->setBuddy(list);
    form->addRow(label, list);
    return list;
}
} // namespace

SortChannelsDialog::SortChannelsDialog(int selected, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSortChannels"));
    // The title is the text given by the step named after the sort menu entry.
    setWindowTitle(namedStep(T::MenuSortChannels)());
    auto* form = new QFormLayout;
    key_ = addList(this, form, "SortKey", T::SortBy,
                   {txt(T::ColRxFrequency), txt(T::ChannelName), txt(T::ColDecode)});
    order_ = addList(this, form, "SortOrder", T::SortOrder,
                     {txt(T::SortAscending), txt(T::SortDescending)});

    auto* which = new QGroupBox(txt(T::SortWhich), this);
    which->setObjectName(QStringLiteral("SortWhich"));
    // The count of selected channels is filled into the text.
    selected_ = new QRadioButton(txt(T::SortSelected).arg(selected), which);
    selected_->setObjectName(QStringLiteral("SortSelected"));
    all_ = new QRadioButton(txt(T::SortAll), which);
    all_->setObjectName(QStringLiteral("SortAll"));
    // Sorting a selection needs at least two channels; with fewer, that choice is disabled and
    // "all" is checked instead.
    selected_->setEnabled(selected >= 2);
    (selected >= 2 ? selected_ : all_)->setChecked(true);
    auto* whichLayout = new QVBoxLayout(which);
    whichLayout->addWidget(selected_);
    whichLayout->addWidget(all_);

    ok_ = new QPushButton(txt(T::Ok), this);
    ok_->setObjectName(QStringLiteral("SortOk"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(txt(T::Cancel), this);
    cancel->setObjectName(QStringLiteral("SortCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(which);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ChannelSortKey SortChannelsDialog::key() const {
    // List positions map to keys: 1 name, 2 decode tone, and 0 or any other index, -1 included,
    // the receive frequency.
    switch (key_->currentIndex()) {
    case 1:
        return ChannelSortKey::Name;
    case 2:
        return ChannelSortKey::DecodeTone;
    default:
        return ChannelSortKey::RxFrequency;
    }
}

bool SortChannelsDialog::descending() const {
    // Position 1 is descending; any other position, -1 included, sorts ascending.
    return order_->currentIndex() == 1;
}

bool SortChannelsDialog::allChannels() const {
    // false means only the selected channels are sorted.
    return all_->isChecked();
}

} // namespace zelk7m
