// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/commits_pending_input.h"
#include "editors/shows_working_data.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace zelk7m {

class ChannelEditing;

// "Channel Edit": every setting of one channel, following the grid's current
// channel; stores through the same path as the grid.
class ChannelEditWindow : public QWidget, public CommitsPendingInput, public ShowsWorkingData {
    Q_OBJECT
  public:
    explicit ChannelEditWindow(ChannelEditing& editing, QWidget* parent = nullptr);
    ~ChannelEditWindow() override;
    // Shows a channel: the grid's current one (followGrid) or the selector's.
    void setGridEditData(bool followGrid);
    void commitPendingInput() override;
    void reloadData() override { setGridEditData(false); }

    QComboBox* selector() const { return selector_; }
    QLineEdit* text(int i) const { return texts_[i]; }   // 0 RX, 1 TX/offset, 2 ID code, 3 name
    // 0 duplex, 1 decode tone, 2 encode tone, 3 TX power, 4 spacing, 5 option
    // signaling, 6 PTT ID, 7 signaling relation, 8 busy lock-out, 9 autodial
    QComboBox* list(int i) const { return lists_[i]; }
    // 0 scan add, 1 reverse, 2 talk around, 3 TX stop, 4 whisper, 5 tone
    // encryption, 6 compander
    QCheckBox* check(int i) const { return checks_[i]; }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    // Closing stores the box still being typed in, while the window is whole.
    void closeEvent(QCloseEvent* event) override;

  private:
    int row() const;
    void storeText(int i);
    void storeList(int i, int index);
    void storeCheck(int i, bool on);
    void fillBusyList(int rxTone, int value);
    void fillAutodialList(int value);
    void showEmpty();
    void stopStoring();

    ChannelEditing& editing_;
    QComboBox* selector_;
    QLineEdit* texts_[4] = {};
    QComboBox* lists_[10] = {};
    QCheckBox* checks_[7] = {};
    QLabel* nameLabel_ = nullptr;
    QLabel* duplexLabel_ = nullptr;
    bool showing_ = false;
};

} // namespace zelk7m
