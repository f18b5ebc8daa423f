// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_table_model.h"

#include "channel_editing.h"

#include "lang/texts.h"
#include "model/text_codecs.h"

namespace zelk7m {

ChannelTableModel::ChannelTableModel(ChannelEditing& editing, QObject* parent)
    : QAbstractTableModel(parent), editing_(editing) {
    // Editing rows count from 1 and model rows from 0. For example, row 5 refreshes model row 4.
    connect(&editing_, &ChannelEditing::rowChanged, this, [this](int row) { refreshRow(row - 1); });
    connect(&editing_, &ChannelEditing::listChanged, this, &ChannelTableModel::refreshAll);
}

int ChannelTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: an item has no children.
    return parent.isValid() ? 0 : kRows;
}
int ChannelTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

void ChannelTableModel::refreshAll() {
    // Rows are only marked stale here. Each is rebuilt on its next read, so a whole-table refresh
    // costs nothing until rows are drawn.
    for (RowTexts& row : rows_)
        row.fresh = false;
    emit dataChanged(index(0, 0), index(kRows - 1, kColumns - 1));
}

void ChannelTableModel::refreshRow(int modelRow) {
    if (modelRow < 0 || modelRow >= kRows) return;
    // Column 0 is left out of the change, because a row's number text does not depend on its
    // record.
    rows_[modelRow].fresh = false;
    emit dataChanged(index(modelRow, 1), index(modelRow, kColumns - 1));
}

bool ChannelTableModel::rowIsEmpty(int modelRow) const {
    // An out-of-range row counts as empty, so callers need no bounds check.
    return modelRow < 0 || modelRow >= kRows || rowTexts(modelRow).empty;
}

// The cache is filled lazily from a const method. A row with no record is marked empty, and its
// values are all -1.
const ChannelTableModel::RowTexts& ChannelTableModel::rowTexts(int modelRow) const {
    RowTexts& row = rows_[modelRow];
    if (row.fresh) return row;
    row.empty = recordOfRow(editing_.data(), modelRow + 1) == nullptr;
    for (int col = 0; col < kColumns; ++col) {
        row.value[col] = cellValue(modelRow, col);
        row.text[col] = cellText(modelRow, col);
    }
    row.fresh = true;
    return row;
}

int ChannelTableModel::cellValue(int modelRow, int col) const {
    const ChannelRecord* r = recordOfRow(editing_.data(), modelRow + 1);
    const std::optional<ChannelField> field = fieldOfGridColumn(col);
    // -1 means no value: no record, no field, or a field not shown as a list, such as a frequency.
    if (!r || !field) return -1;
    switch (*field) {
    case ChannelField::Duplex:
        return r->duplex;
    case ChannelField::DecodeTone:
        return r->rxTone;
    case ChannelField::EncodeTone:
        return r->txTone;
    case ChannelField::TxPower:
        return r->txPower;
    case ChannelField::ScanAdd:
        return r->scanAdd;
    case ChannelField::OptSignal:
        return r->optSignal;
    case ChannelField::PttId:
        return r->pttId;
    case ChannelField::Spacing:
        return r->spacing;
    default:
        return -1;
    }
}

QString ChannelTableModel::cellText(int modelRow, int col) const {
    const int row = modelRow + 1;
    switch (col) {
    case 0:
        return channelTextOf(modelRow);
    case 1:
        return editing_.rxText(row);
    case 3:
        return editing_.txText(row);
    case 11:
        return QStringLiteral(">>");
    default: {
        const int value = cellValue(modelRow, col);
        // A list cell shows the list text for its value, and an empty text when the value is -1.
        return value < 0 ? QString() : channelListText(*fieldOfGridColumn(col), value);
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
        // Frequencies edit as their shown text. List cells edit as the integer that the drop-down
        // uses as its index.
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
    const std::optional<ChannelField> field = fieldOfGridColumn(index.column());
    if (!field) return false;
    // The row is converted to the editing object's count from 1. The model emits no change itself:
    // the cell is redrawn through the rowChanged connection when the editing object reports the
    // row.
    editing_.storeCell(index.row() + 1, *field, value.toString());
    return true;
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = index.column();
    // Only channel numbers can start a drag. The VFO row's number cannot.
    if (col == 0 && index.row() >= 1) return base | Qt::ItemIsDragEnabled; // a channel's number
    // The ">>" column can be selected but not edited.
    return col >= 1 && col <= 10 ? base | Qt::ItemIsEditable : base;
}

QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool offset = editing_.displayOffset();
    switch (section) {
    case 0:
        return txt(T::ColCH);
    case 1:
        return txt(T::ColRxFrequency);
    case 2:
        return txt(T::ColDuplex);
    case 3:
        // Column 3's caption switches between offset and TX frequency with the display setting.
        return txt(offset ? T::ColOffsetFrequency : T::ColTxFrequency);
    case 4:
        return txt(T::ColDecode);
    case 5:
        return txt(T::ColEncode);
    case 6:
        return txt(T::ColTxPower);
    case 7:
        return txt(T::ColScanAdd);
    case 8:
        return txt(T::ColOptSignal);
    case 9:
        return txt(T::ColPttId);
    case 10:
        return txt(T::ColSpacing);
    case 11:
        return txt(T::ColMore);
    default:
        return {};
    }
}

} // namespace zelk7m
