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
// and what it changes outside the channel list, before it replaces the
// channel list; the check box fills channels 1, 2, 3... in file order
// instead of going by Location.
class ImportChannelsDialog : public QDialog {
    Q_OBJECT
  public:
    // `runImport` reads the file again with or without renumbering into
    // the working data `base`.
    ImportChannelsDialog(const QString& path, const RadioData& base,
                      std::function<CsvImport(bool renumber)> runImport, QWidget* parent = nullptr);
    const CsvImport& result() const { return result_; }
    QCheckBox* renumberBox() const { return renumber_; }
    QListWidget* notes() const { return notes_; }
    QPushButton* replaceButton() const { return replace_; }

  private:
    void refresh();
    RadioData base_;
    std::function<CsvImport(bool)> runImport_;
    CsvImport result_;
    QCheckBox* renumber_;
    QLabel* summary_;
    QListWidget* notes_;
    QPushButton* replace_;
};

// "Check Data": one row per problem; a double-click on a row shows its
// channel in the channel grid.
class CheckDataWindow : public QWidget {
    Q_OBJECT
  public:
    CheckDataWindow(std::function<QList<Problem>()> check, QWidget* parent = nullptr);
    void refresh();
    QTreeWidget* list() const { return list_; }

  signals:
    void channelRequested(int channel);

  private:
    std::function<QList<Problem>()> check_;
    QTreeWidget* list_;
};

// "Compare With": what differs between the working data and a data file,
// one row per line of `zelk7m-cli diff`; reserved and derived values are
// listed when the check box asks for them.
class CompareWindow : public QWidget {
    Q_OBJECT
  public:
    CompareWindow(const QList<Difference>& differences, const QString& otherName,
               QWidget* parent = nullptr);
    QTreeWidget* list() const { return list_; }
    QCheckBox* allBox() const { return all_; }
    QLabel* notListedLabel() const { return notListed_; }

  signals:
    void channelRequested(int channel);

  private:
    void fill();
    QList<Difference> differences_;
    QTreeWidget* list_;
    QCheckBox* all_;
    QLabel* notListed_;
};

} // namespace zelk7m
