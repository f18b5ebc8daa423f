// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_table_model.h"

#include "channel_editing.h"

#include "lang/texts.h"
#include "model/text_codecs.h"

namespace zelk7m {

ChannelTableModel::ChannelTableModel(ChannelEditing& editing, QObject* parent)
    : QAbstractTableModel(parent), editing_(editing) {
    connect(&editing_, &ChannelEditing::rowChanged, this, [this](int row) { refreshRow(row - 1); });
    connect(&editing_, &ChannelEditing::listChanged, this, &ChannelTableModel::refreshAll);
}

int ChannelTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows;
}
int ChannelTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

void ChannelTableModel::refreshAll() {
    for (RowTexts& row : rows_)
        row.fresh = false;
    emit dataChanged(index(0, 0), index(Rows - 1, Columns - 1));
}

void ChannelTableModel::refreshRow(int modelRow) {
    if (modelRow < 0 || modelRow >= Rows) return;
    rows_[modelRow].fresh = false;
    emit dataChanged(index(modelRow, 1), index(modelRow, Columns - 1));
}

bool ChannelTableModel::rowIsEmpty(int modelRow) const {
    return modelRow < 0 || modelRow >= Rows || rowTexts(modelRow).empty;
}

const ChannelTableModel::RowTexts& ChannelTableModel::rowTexts(int modelRow) const {
    RowTexts& row = rows_[modelRow];
    if (row.fresh) return row;
    row.empty = RecordOfRow(editing_.data(), modelRow + 1) == nullptr;
    for (int col = 0; col < Columns; ++col) {
        row.value[col] = cellValue(modelRow, col);
        row.text[col] = cellText(modelRow, col);
    }
    row.fresh = true;
    return row;
}

int ChannelTableModel::cellValue(int modelRow, int col) const {
    const ChannelRecord* r = RecordOfRow(editing_.data(), modelRow + 1);
    if (!r) return -1;
    switch (col) {
    case 2:
        return r->Duplex;
    case 4:
        return r->RxTone;
    case 5:
        return r->TxTone;
    case 6:
        return r->TxPower;
    case 7:
        return r->ScanAdd;
    case 8:
        return r->OptSignal;
    case 9:
        return r->PttId;
    case 10:
        return r->Spacing;
    default:
        return -1;
    }
}

QString ChannelTableModel::cellText(int modelRow, int col) const {
    const int row = modelRow + 1;
    switch (col) {
    case 0:
        return ChannelTextOf(modelRow);
    case 1:
        return editing_.rxText(row);
    case 3:
        return editing_.txText(row);
    case 11:
        return QStringLiteral(">>");
    default: {
        const int value = cellValue(modelRow, col);
        return value < 0 ? QString() : ChannelListText(col, value);
    }
    }
}

QVariant ChannelTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const RowTexts& row = rowTexts(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.text[index.column()];
    case Qt::EditRole: {
        const int col = index.column();
        if (col == 1 || col == 3) return row.text[col];
        return row.value[col];
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

bool ChannelTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const int col = index.column();
    if (col < 1 || col > 10) return false;
    editing_.storeCell(index.row() + 1, col, value.toString());
    return true;
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = index.column();
    if (col == 0 && index.row() >= 1) return base | Qt::ItemIsDragEnabled; // a channel's number
    return col >= 1 && col <= 10 ? base | Qt::ItemIsEditable : base;
}

QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool offset = editing_.displayOffset();
    switch (section) {
    case 0:
        return Txt(T::ColCH);
    case 1:
        return Txt(T::ColRxFrequency);
    case 2:
        return Txt(T::ColDuplex);
    case 3:
        return Txt(offset ? T::ColOffsetFrequency : T::ColTxFrequency);
    case 4:
        return Txt(T::ColDecode);
    case 5:
        return Txt(T::ColEncode);
    case 6:
        return Txt(T::ColTxPower);
    case 7:
        return Txt(T::ColScanAdd);
    case 8:
        return Txt(T::ColOptSignal);
    case 9:
        return Txt(T::ColPttId);
    case 10:
        return Txt(T::ColSpacing);
    case 11:
        return Txt(T::ColMore);
    default:
        return {};
    }
}

} // namespace zelk7m
