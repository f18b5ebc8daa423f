// SPDX-License-Identifier: GPL-3.0-or-later
#include "function_lists.h"

#include "model/radio_data.h"
#include "model/setting_lists.h"
#include "model/text_codecs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace zelk7m {

// An empty list gets index -1, and -1 is returned. Otherwise a value outside the list, such as 5
// in a three-entry list or -1, shows and returns 0.
int showPosition(QComboBox* combo, int value) {
    const int position = value >= 0 && value < combo->count() ? value : 0;
    combo->setCurrentIndex(combo->count() ? position : -1);
    return combo->currentIndex();
}

// findText gives -1 when no entry matches exactly, case included, and that falls back to the entry
// at position 0.
QString findComboText(const QComboBox* combo, const QString& text) {
    if (combo->count() == 0) return {};
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return combo->itemText(index < 0 ? 0 : index);
}

// The found text is looked up again to get its position. With equal entries, the first one is
// selected.
int selectComboText(QComboBox* combo, const QString& text) {
    const QString found = findComboText(combo, text);
    const int index =
        found.isEmpty() ? -1 : combo->findText(found, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    return index;
}

// Returns the fallback both when nothing is selected and when the entry is not a whole number, so
// "12" gives 12 but "Off" gives the fallback.
int comboNumber(const QComboBox* combo, int fallback) {
    if (combo->currentIndex() < 0) return fallback;
    bool ok = false;
    const int n = combo->currentText().toInt(&ok);
    return ok ? n : fallback;
}

// The numbers are gathered before the list is cleared and are not made unique. Clearing drops the
// selection, so callers select an entry afterwards.
void fillChannelCombo(QComboBox* combo, const RadioData& data) {
    QList<int> numbers;
    for (int i = 0; i < data.usedChannels(); ++i)
        numbers << data.channels[i].chNo;
    std::sort(numbers.begin(), numbers.end());
    combo->clear();
    for (int n : numbers)
        combo->addItem(QString::number(n));
}

// Memory k reads autodial[k - 1], and a code that is blank after trimming is left out. So with
// codes only in memories 2 and 5, the entries are "2" and "5" at positions 0 and 1.
void fillAutodialCombo(QComboBox* combo, const DtmfSettings& dtmf) {
    combo->clear();
    for (int k = 1; k <= kAutodialCount; ++k)
        if (!trimmedView(dtmf.autodial[k - 1].code.view()).isEmpty())
            combo->addItem(QString::number(k));
}

// textOf receives the value at each position, not the position itself.
QStringList listTexts(const ValueList& list, const std::function<QString(int)>& textOf) {
    QStringList entries;
    for (int position = 0; position < list.size(); ++position)
        entries << textOf(list.valueAt(position));
    return entries;
}

// Reading back through chosenValue returns what is actually shown, which differs from `value` when
// the list does not offer it.
int showValue(QComboBox* combo, const ValueList& list, int value) {
    showPosition(combo, list.positionOf(value));
    return chosenValue(combo, list);
}

int chosenValue(const QComboBox* combo, const ValueList& list) {
    return list.valueAt(combo->currentIndex());
}

QFormLayout* newForm() {
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

QComboBox* addList(QFormLayout* form, const QString& name, const QString& caption,
                   const QStringList& entries) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItems(entries);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* label = new QLabel(caption);
    label->setObjectName(name + QStringLiteral("Label"));
    label->setBuddy(combo);
    form->addRow(label, combo);
    return combo;
}

// Only the line edits and lists that exist now are watched. The filter is a child of the window
// and is deleted with it.
EditorKeys::EditorKeys(QWidget* window) : QObject(window) {
    for (QWidget* w : window->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) watch(w);
}

void EditorKeys::watch(QWidget* control) {
    control->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setContextMenuPolicy(Qt::NoContextMenu);
}

bool EditorKeys::eventFilter(QObject* object, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The clipboard keys are swallowed only in line edits; drop-down lists still get them.
        if (edit && (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
                     key->matches(QKeySequence::Cut)))
            return true;
        // A Tab sent to the control moves the focus on, so a line edit emits editingFinished as on
        // leaving. Returning true keeps Enter itself from the control.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // As Tab: leaving a text box stores it.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(object, &tab);
            return true;
        }
    }
    // Queued with a zero delay, so the selection is made after the box has finished handling the
    // focus change.
    if (edit && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    return QObject::eventFilter(object, event);
}

} // namespace zelk7m
