// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QWidget;

namespace zelk7m {

struct DtmfSettings;
struct RadioData;
struct ValueList;

// List helpers of the function editors. A list's position is the stored
// value unless a window says otherwise.

// Shows the entry at `value`, or the first entry for a value outside the
// list; returns the position shown.
int showPosition(QComboBox* combo, int value);
// The entry equal to `text`, or the first entry ("" for an empty list).
QString findComboText(const QComboBox* combo, const QString& text);
// Selects findComboText(text); an empty list ends without a selection.
// Returns the selected position (-1 for none).
int selectComboText(QComboBox* combo, const QString& text);
// The selected entry as a number, or `fallback` when nothing numeric is selected.
int comboNumber(const QComboBox* combo, int fallback);
// The numbers of the channels in use, ascending.
void fillChannelCombo(QComboBox* combo, const RadioData& data);
// The numbers (1 to 16) of the autodial memories that hold a code.
void fillAutodialCombo(QComboBox* combo, const DtmfSettings& dtmf);

// The entries of a settings list: the text of each value it offers.
QStringList listTexts(const ValueList& list, const std::function<QString(int)>& textOf);
// Shows the entry of `value`, or the first entry when the list does not
// offer it; returns the value shown.
int showValue(QComboBox* combo, const ValueList& list, int value);
// The value of the chosen entry.
int chosenValue(const QComboBox* combo, const ValueList& list);

// A drop-down list named `name` with its caption `name`Label: the caption is
// right-aligned before the list and is its buddy, so a screen reader
// announces the list by it.
QComboBox* addList(QFormLayout* form, const QString& name, const QString& caption,
                   const QStringList& entries = {});
// A form whose captions stand right-aligned before their controls.
QFormLayout* newForm();

// The typing rules of the function editors, installed on a window: Enter moves
// to the next control (as Tab), the clipboard keys are ignored in text boxes
// and a text box selects its whole text when it gets the focus.
class EditorKeys : public QObject {
  public:
    explicit EditorKeys(QWidget* window);
    // Applies the rules to a control created after the window was built.
    void watch(QWidget* control);

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

} // namespace zelk7m
