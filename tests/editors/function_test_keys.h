// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/widget_helpers.h"

#include <cctype>
#include <string>

namespace zelk7m::test {

// A test name from a case's description.
inline std::string CaseName(const char* what) {
    std::string name = what;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// Chooses an entry as a user does with the keyboard: arrow keys from the
// current entry to the wanted one, each step a choice of its own.
inline void ChooseByKeys(QComboBox* combo, const QString& text) {
    const int target = combo->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    combo->setFocus();
    while (combo->currentIndex() != target) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, before < target ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(combo->currentIndex(), before) << "the list did not move";
    }
}

// Clicks a check box on its box and caption, as a user does.
inline void ClickCheckBox(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect target = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, target.center());
}

// Types text key by key, characters beyond ASCII as a keyboard layout
// would send them.
inline void TypeKeys(QWidget* target, const QString& keys) {
    for (QChar c : keys) {
        if (c.unicode() < 128)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types into a text box from its first character on, replacing its text.
inline void TypeOver(QLineEdit* box, const QString& keys) {
    box->setFocus();
    box->selectAll();
    if (keys.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        TypeKeys(box, keys);
}

} // namespace zelk7m::test
