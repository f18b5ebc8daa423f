// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/shows_working_data.h"
#include "model/batch_edit.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace zelk7m {

class ChannelEditing;

// "Batch Channel Edit": one set of channel settings written into every
// channel of a range. The settings panel shows the functions switched on in
// the function panel (kept in BatchFun.ini); Apply creates, changes or
// removes the channels and every channel window shows the result. The
// window's texts come from the language file by number.
class BatchEditWindow : public QWidget, public ShowsWorkingData {
    Q_OBJECT
  public:
    // Shows a message over a window.
    using Tell = std::function<void(QWidget* over, const QString& text)>;
    // Asks a question over a window: true for OK.
    using Ask = std::function<bool(QWidget* over, const QString& question)>;

    BatchEditWindow(ChannelEditing& editing, Tell tell, Ask ask, QWidget* parent = nullptr);

    // The settings the controls hold, as Apply uses them.
    BatchSettings settings() const;
    // Apply is one step of the undo history. Before it removes channels it
    // asks; Cancel changes nothing.
    BatchResult apply();
    // Rebuilds the list of autodial memories that hold a code.
    void reloadData() override;

    // The window's controls. The value boxes: 0 RX start, 1 RX step, 2 TX
    // start, 3 TX step, 4 offset, 5 and 6 the decode and encode tone's step
    // places, 7 channel name, 8 the name's first number, 9 its digits, 10 ID
    // code.
    QLineEdit* valueBox(int index) const { return values_[index]; }
    QLineEdit* firstBox() const { return first_; }
    QLineEdit* lastBox() const { return last_; }
    QCheckBox* functionSwitch(int index) const { return switches_[index]; }
    // 0 decode tone, 1 encode tone, 2 TX power, 3 option signaling, 4 PTT ID,
    // 5 spacing, 6 busy lock-out, 7 signaling relation, 8 autodial memory
    QComboBox* list(int index) const { return lists_[index]; }
    // 0 scan add, 1 whisper, 2 TX stop, 3 talk around, 4 reverse, 5 tone
    // encryption, 6 compander
    QCheckBox* setting(int index) const { return checks_[index]; }
    QCheckBox* toneSwitch(int index) const { return toneChecks_[index]; }
    QWidget* functionRow(int index) const { return rows_[index]; }
    QRadioButton* option(const QString& name) const;
    QStackedWidget* panels() const { return panels_; }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    void initShowList();
    void fillAutodialList();
    void setShowData();
    void showBatchFun();
    void buildRange();
    void buildSettings();
    void buildFrequencyRows();
    void buildToneRows();
    void buildNameRow();
    void buildIdCodeRow();
    void buildSwitchRows();
    void packSettings(QGroupBox* frame);
    // A short label in a row, telling about `buddy`: a part's word before it
    // ("Start", "Step") or its unit after it ("MHz", "places").
    QLabel* partLabel(int text, QWidget* buddy);
    QLabel* unitLabel(int text, QWidget* buddy);
    // The width of a box that shows `sample`.
    int boxWidth(const QString& sample) const;
    void buildFunctions();
    QLineEdit* box(int index, const QString& name, const QString& pattern, int maxLength);
    QRadioButton* radio(const QString& name, int text, QButtonGroup* group, int id);
    QComboBox* makeList(int index, const QString& name);
    QCheckBox* makeCheck(const QString& name, int text);
    void addRow(int function, QWidget* field, const QList<QLayout*>& lines = {});
    void setFunction(int index, bool on);
    void setAllFunctions(bool on);
    void storeFunctions();
    void applyRangeMode();
    void limitNameText();
    void showFunctionPanel(bool functions);
    void packShown(QGridLayout* grid, const QList<int>& functions, int perRow, bool labelled);

    ChannelEditing& editing_;
    Tell tell_;
    Ask ask_;
    QStackedWidget* panels_ = nullptr;
    QLineEdit* first_ = nullptr;
    QLineEdit* last_ = nullptr;
    QCheckBox* removeOutside_ = nullptr;
    QButtonGroup* rangeMode_ = nullptr;
    QLineEdit* values_[11] = {};
    QComboBox* lists_[9] = {};
    QCheckBox* checks_[7] = {};
    QCheckBox* toneChecks_[3] = {};
    QCheckBox* switches_[kBatchFunctionCount] = {};
    QWidget* rows_[kBatchFunctionCount] = {};
    QLabel* rowLabels_[kBatchFunctionCount] = {};
    QButtonGroup* groups_[9] = {};
    QPushButton* functionButton_ = nullptr;
    QGridLayout* listGrid_ = nullptr;
    QGridLayout* checkGrid_ = nullptr;
    QList<int> listFunctions_;
    QList<int> checkFunctions_;
};

} // namespace zelk7m
