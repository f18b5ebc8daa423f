// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/shows_working_data.h"

#include <QWidget>

class QComboBox;

namespace zelk7m {

class ChannelEditing;

// "Scan Information": the priority mode and channel, look-back, revert,
// dropout and dwell settings. Every choice is stored at once.
class ScanSettingsWindow : public QWidget, public ShowsWorkingData {
    Q_OBJECT
  public:
    explicit ScanSettingsWindow(ChannelEditing& editing, QWidget* parent = nullptr);
    // Refills the priority channel list from the channel list.
    void reshowByCh();
    void reloadData() override { showValues(); }
    QComboBox* list(int index) const { return lists_[index]; }

  private:
    void showValues();
    void rebuildRevert(bool keepTalkBack);
    void applyEnabling();
    void showTime(QComboBox* list, int tenths);
    void storeTime(QComboBox* list, qint16& field);
    void record(int index);

    ChannelEditing& editing_;
    QComboBox* lists_[8] = {};
    bool showing_ = false;
};

} // namespace zelk7m
