// SPDX-License-Identifier: GPL-3.0-or-later
#include "model_info_window.h"

#include "channel_editing.h"

#include "files/app_state.h"
#include "lang/texts.h"
#include "model/band.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk7m {

ModelInfoWindow::ModelInfoWindow(AppState& state, AskOkCancel ask, QWidget* parent)
    : QWidget(parent), state_(state), ask_(std::move(ask)) {
    setWindowTitle(txt(T::ModelInformation));
    const RadioIdentity& identity = state_.workspace.identity;
    model_ = new QComboBox(this);
    model_->setObjectName(QStringLiteral("model"));
    // Only the current product name is offered, so the model half of the change test in accept can
    // differ only if the identity changed while the window was open.
    model_->addItem(identity.productName);
    band_ = new QComboBox(this);
    band_->setObjectName(QStringLiteral("band"));
    for (int i = 0; i < kBandCount; ++i)
        band_->addItem(bandTextOf(i));
    // A stored band text that is not among the kBandCount entries leaves the list with no entry
    // chosen; accept then reads an empty text, which differs from the identity and counts as a
    // change.
    band_->setCurrentIndex(band_->findText(identity.bandText));

    auto* form = new QGridLayout;
    const std::pair<T, QComboBox*> rows[] = {{T::Model, model_}, {T::Frequency, band_}};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(txt(rows[i].first), this);
        label->setObjectName(rows[i].second->objectName() + QStringLiteral("Label"));
        label->setBuddy(rows[i].second);
        form->addWidget(label, i, 0);
        form->addWidget(rows[i].second, i, 1);
        // Both lists pass their keys through eventFilter, so Enter moves the focus on instead of
        // pressing the default OK button.
        rows[i].second->installEventFilter(this);
    }
    form->setColumnStretch(1, 1);
    // Wide enough for the first band's text plus 60 pixels.
    form->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(bandTextOf(0)) + 60);

    auto* ok = new QPushButton(txt(T::Ok), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(txt(T::Cancel), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &ModelInfoWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &ModelInfoWindow::reject);
}

void ModelInfoWindow::accept() {
    RadioIdentity& identity = state_.workspace.identity;
    const QString model = model_->currentText();
    const QString band = band_->currentText();
    // Another band replaces every setting by the template's: unsaved work is
    // offered for saving first, as before New.
    if ((model != identity.productName || band != identity.bandText) &&
        (!mayDiscard_ || mayDiscard_()) && ask_(this, txt(T::FrequencyDataCleared))) {
        identity.productName = model;
        identity.setBandText(band); // also the band limits
        // The model block is remade from the updated identity before the signal, so whatever
        // starts the new data set already finds the new model in curData.
        state_.workspace.curData.model = modelBlockOf(identity);
        emit newDataRequested();
    }
    // The window closes whether or not anything was adopted.
    closeWindow();
}

void ModelInfoWindow::reject() {
    closeWindow();
}

void ModelInfoWindow::closeWindow() {
    closeEditorWindow(this);
}

bool ModelInfoWindow::eventFilter(QObject* object, QEvent* event) {
    // Enter in a list acts as Tab.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Returning true consumes the key, so the combo box never sees it.
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}

} // namespace zelk7m
