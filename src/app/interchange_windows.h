// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "interchange/csv_channels.h"
#include "interchange/data_checks.h"
#include "interchange/data_diff.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace zelk7m {

// "Import Channels": what the import of a channel list will do, row by row,
// before it replaces the channel list; the check box fills channels 1, 2,
// 3... in file order instead of going by Location.
class FrmImportChannels : public QDialog {
    Q_OBJECT
  public:
    // `runImport` reads the file again with or without renumbering.
    FrmImportChannels(const QString& path, std::function<CsvImport(bool renumber)> runImport,
                      QWidget* parent = nullptr);
    const CsvImport& result() const { return result_; }
    QCheckBox* renumberBox() const { return renumber_; }
    QListWidget* notes() const { return notes_; }
    QPushButton* replaceButton() const { return replace_; }

  private:
    void refresh();
    std::function<CsvImport(bool)> runImport_;
    CsvImport result_;
    QCheckBox* renumber_;
    QLabel* summary_;
    QListWidget* notes_;
    QPushButton* replace_;
};

// "Check Data": one row per problem; a double-click on a row shows its
// channel in the channel grid.
class FrmCheckData : public QWidget {
    Q_OBJECT
  public:
    FrmCheckData(std::function<QList<Problem>()> check, QWidget* parent = nullptr);
    void refresh();
    QTreeWidget* list() const { return list_; }

  signals:
    void channelRequested(int channel);

  private:
    std::function<QList<Problem>()> check_;
    QTreeWidget* list_;
};

// "Compare With": what differs between the working data and a data file.
class FrmCompare : public QWidget {
    Q_OBJECT
  public:
    FrmCompare(const QList<Difference>& differences, const QString& otherName,
               QWidget* parent = nullptr);
    QTreeWidget* list() const { return list_; }

  signals:
    void channelRequested(int channel);

  private:
    QTreeWidget* list_;
};

} // namespace zelk7m
