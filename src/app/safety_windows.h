// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/backups.h"
#include "link/verify.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zelk7m {

// "Backups": the backups of reads and writes, newest first (date, read or
// write, band, number of channels, first channel names). Open takes the
// chosen backup as the working data, Write to Radio... writes it to the
// radio after the usual question; a double-click opens.
class BackupsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit BackupsWindow(QString folder, QWidget* parent = nullptr);
    void refresh();
    QTreeWidget* list() const { return list_; }
    QPushButton* openButton() const { return open_; }
    QPushButton* writeButton() const { return write_; }
    // The data file of the chosen backup; empty when none is chosen.
    QString chosenPath() const;

  signals:
    void openRequested(const QString& path);
    void writeRequested(const QString& path);

  private:
    void updateButtons();
    QString folder_;
    QLabel* folderLabel_;
    QTreeWidget* list_;
    QPushButton* open_;
    QPushButton* write_;
};

// "Verify Report": where the radio, read back after a write, differs from
// what was written; a double-click on a channel's row shows the channel.
class VerifyReportWindow : public QWidget {
    Q_OBJECT
  public:
    explicit VerifyReportWindow(const QList<WriteMismatch>& mismatches, QWidget* parent = nullptr);
    QTreeWidget* list() const { return list_; }

  signals:
    void channelRequested(int channel);

  private:
    QTreeWidget* list_;
};

} // namespace zelk7m
