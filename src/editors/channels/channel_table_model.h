// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

namespace zelk7m {

class ChannelEditing;

// The VFO and channels 1 to 128 as a table: model row r is grid row r + 1,
// columns as the grid's (0 the channel label, 11 the ">>" of the edit dialog).
class ChannelTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int Rows = 129;
    static constexpr int Columns = 12;

    explicit ChannelTableModel(ChannelEditing& editing, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A row without a channel (the RX-first rule).
    bool rowIsEmpty(int modelRow) const;
    void refreshAll();

  private:
    QString cellText(int modelRow, int col) const;
    int cellValue(int modelRow, int col) const;

    ChannelEditing& editing_;
};

} // namespace zelk7m
