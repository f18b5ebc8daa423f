// SPDX-License-Identifier: GPL-3.0-or-later
// Small steps that window tests take on Qt's own widgets: reading a list,
// choosing in it as a user does, answering a modal dialog once it shows.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace zelk7m::test {

// The entries of a list, in order.
inline QStringList Entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Chooses an entry as a click does: the list moves to it and tells that the
// user activated it (which is what the windows store on).
inline void Choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Runs `act` on the modal dialog of type D once it shows; the waiting timer
// belongs to `owner`.
template <class D> void OnModal(QObject* owner, std::function<void(D*)> act) {
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(10);
}

} // namespace zelk7m::test
