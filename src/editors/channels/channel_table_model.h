// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

#include <array>

namespace zelk7m {

class ChannelEditing;

// The VFO and channels 1 to 128 as a table: model row r is grid row r + 1,
// columns as the grid's (0 the channel label, 11 the ">>" of the edit dialog).
class ChannelTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kRows = 129;
    static constexpr int kColumns = 12;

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
    // A row's data changed: its texts are made again when next shown.
    void refreshRow(int modelRow);

  private:
    // What a row shows, made once after each change of the row rather than
    // at every paint.
    struct RowTexts {
        bool fresh = false;
        bool empty = true;
        std::array<QString, kColumns> text;
        std::array<int, kColumns> value{};
    };
    const RowTexts& rowTexts(int modelRow) const;
    QString cellText(int modelRow, int col) const;
    int cellValue(int modelRow, int col) const;

    ChannelEditing& editing_;
    mutable std::array<RowTexts, kRows> rows_;
};

} // namespace zelk7m
