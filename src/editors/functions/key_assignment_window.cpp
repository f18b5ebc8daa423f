// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_assignment_window.h"

#include "function_lists.h"

#include "editors/channels/channel_editing.h"
#include "lang/texts.h"
#include "model/key_settings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace zelk7m {

FrmKeyAssignm::FrmKeyAssignm(KeySettings& keys, DataHistory* history, QWidget* parent)
    : QWidget(parent), keys_(keys), history_(history) {
    setWindowTitle(Txt(T::KeySetting));
    QFormLayout* form = NewForm();
    pf2_ = AddList(form, QStringLiteral("Combo1_1"), Txt(T::Pf2Key),
                   {Txt(T::TransientSquelchOff), Txt(T::SquelchOff)});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(CloseButtonRow(this));
    new EditorKeys(this);
    // Room for the caption beside the window buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 2 + 120);
    SetShowData();
    connect(pf2_, &QComboBox::activated, this, [this](int index) {
        keys_.Pf2Key = qint16(index);
        if (history_) history_->record(FieldStep(T::KeySetting, T::Pf2Key));
    });
}

void FrmKeyAssignm::reloadData() {
    ShowPosition(pf2_, keys_.Pf2Key);
}

void FrmKeyAssignm::SetShowData() {
    keys_.Pf2Key = qint16(ShowPosition(pf2_, keys_.Pf2Key));
}

} // namespace zelk7m
