// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/channel_rows.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace zelk7m {

// "Sort Channels": what the channels are sorted by (RX frequency, name or
// decode tone), in which order, and whether the selected channels or all of
// them are sorted.
class SortChannelsDialog : public QDialog {
    Q_OBJECT
  public:
    // `selected`: how many channels are selected; below two only all
    // channels can be sorted.
    explicit SortChannelsDialog(int selected, QWidget* parent = nullptr);

    ChannelSortKey key() const;
    bool descending() const;
    bool allChannels() const;

    QComboBox* keyList() const { return key_; }
    QComboBox* orderList() const { return order_; }
    QRadioButton* selectedButton() const { return selected_; }
    QRadioButton* allButton() const { return all_; }
    QPushButton* okButton() const { return ok_; }

  private:
    QComboBox* key_;
    QComboBox* order_;
    QRadioButton* selected_;
    QRadioButton* all_;
    QPushButton* ok_;
};

} // namespace zelk7m
