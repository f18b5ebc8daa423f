// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/commits_pending_input.h"
#include "editors/data_history.h"
#include "editors/shows_working_data.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace zelk7m {

struct FmRadio;

// The preset editor: digits and "." only, no clipboard keys; Enter stores
// the preset and moves to the next one.
class FmPresetDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;
    // The open editor, or nullptr.
    QWidget* openEditor() const { return editor_; }

  signals:
    // A preset (0-based row) was typed; the window stores it.
    void presetTyped(int row, const QString& text) const;
    void enterPressed(int row);

  private:
    mutable QPointer<QWidget> editor_;
    mutable int row_ = -1;
};

// "Radio Setting": the 20 broadcast presets, the receiver mode, the work
// channels, the scan frequency and "Use Radio". Every change is stored at once.
class FmRadioWindow : public QWidget, public CommitsPendingInput, public ShowsWorkingData {
    Q_OBJECT
  public:
    // Changes are recorded as steps in `history` when there is one.
    explicit FmRadioWindow(FmRadio& fm, DataHistory* history = nullptr, QWidget* parent = nullptr);
    ~FmRadioWindow() override;
    void commitPendingInput() override;
    void reloadData() override;

    QTableWidget* grid() const { return grid_; }
    QComboBox* list(int index) const { return lists_[index]; }
    QLineEdit* scanFrequency() const { return scanFreq_; }
    QCheckBox* useRadio() const { return useRadio_; }

    // Refills both work channel lists with the presets that hold a frequency.
    void reSetRadioCh();

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    void showData();
    void storePreset(int row, const QString& text);
    void storeScanFrequency();
    void editNextPreset(int row);
    void record(T field, int number = 0);

    FmRadio& fm_;
    DataHistory* history_;
    QTableWidget* grid_;
    FmPresetDelegate* delegate_;
    QComboBox* lists_[3] = {};
    QLineEdit* scanFreq_;
    QCheckBox* useRadio_;
};

} // namespace zelk7m
