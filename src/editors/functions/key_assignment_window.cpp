// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_assignment_window.h"

#include "function_lists.h"

#include "editors/channels/channel_editing.h"
#include "lang/texts.h"
#include "model/key_settings.h"
#include "model/setting_lists.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace zelk7m {

KeyAssignmentWindow::KeyAssignmentWindow(KeySettings& keys, DataHistory* history, QWidget* parent)
    : QWidget(parent), keys_(keys), history_(history) {
    setWindowTitle(Txt(T::KeySetting));
    QFormLayout* form = NewForm();
    pf2_ =
        AddList(form, QStringLiteral("Combo1_1"), Txt(T::Pf2Key), ListTexts(kPf2KeyList, [](int v) {
                    return Txt(v == 0 ? T::TransientSquelchOff : T::SquelchOff);
                }));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(CloseButtonRow(this));
    new EditorKeys(this);
    // Room for the caption beside the window buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 2 + 120);
    SetShowData();
    connect(pf2_, &QComboBox::activated, this, [this] {
        keys_.Pf2Key = qint16(ChosenValue(pf2_, kPf2KeyList));
        if (history_) history_->record(FieldStep(T::KeySetting, T::Pf2Key));
    });
}

void KeyAssignmentWindow::reloadData() {
    ShowValue(pf2_, kPf2KeyList, keys_.Pf2Key);
}

void KeyAssignmentWindow::SetShowData() {
    keys_.Pf2Key = qint16(ShowValue(pf2_, kPf2KeyList, keys_.Pf2Key));
}

} // namespace zelk7m
