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
    setWindowTitle(txt(T::KeySetting));
    QFormLayout* form = newForm();
    pf2_ =
        addList(form, QStringLiteral("pf2Key"), txt(T::Pf2Key), listTexts(kPf2KeyList, [](int v) {
                    return txt(v == 0 ? T::TransientSquelchOff : T::SquelchOff);
                }));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(closeButtonRow(this));
    new EditorKeys(this);
    // Room for the caption beside the window buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 2 + 120);
    // Runs before the activated connection below exists, so the value written back on opening is
    // not recorded as a step.
    setShowData();
    // activated is emitted for a user's choice and not for setCurrentIndex, so the showValue in
    // reloadData neither stores nor records.
    connect(pf2_, &QComboBox::activated, this, [this] {
        keys_.pf2Key = qint16(chosenValue(pf2_, kPf2KeyList));
        if (history_) history_->record(fieldStep(T::KeySetting, T::Pf2Key));
    });
}

void KeyAssignmentWindow::reloadData() {
    showValue(pf2_, kPf2KeyList, keys_.pf2Key);
}

void KeyAssignmentWindow::setShowData() {
    // showValue returns the value it shows, so a stored value that kPf2KeyList does not offer is
    // replaced by the value of its first entry.
    keys_.pf2Key = qint16(showValue(pf2_, kPf2KeyList, keys_.pf2Key));
}

} // namespace zelk7m
