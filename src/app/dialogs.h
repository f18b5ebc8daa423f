// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/link_host.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QLabel;
class QTimer;

namespace zelk7m {

// "Program PassWord": up to four characters, never shown.
class FrmPassWord : public QDialog {
    Q_OBJECT
  public:
    explicit FrmPassWord(const QString& current, QWidget* parent = nullptr);
    QString entry() const;
    QLineEdit* edit() const { return edit_; }

  private:
    QLineEdit* edit_;
};

// "Set COM": the serial port of the radio. The list refreshes every second so
// a cable plugged in meanwhile shows up; a path may be typed (a virtual
// radio's terminal is never listed by the system).
class FrmComSet : public QDialog {
    Q_OBJECT
  public:
    FrmComSet(const QString& current, int handshaking, QWidget* parent = nullptr);
    QString port() const;
    int handshaking() const;
    QComboBox* portList() const { return ports_; }

  private:
    void refresh();
    QComboBox* ports_;
    QComboBox* handshaking_;
    QTimer* refreshTimer_;
};

// The progress window of a read or write: caption, bar, "N%" and Cancel.
// It closes only when the transfer ends: Cancel, Escape and the close box
// ask for a stop (stopRequested) and leave the window to the transfer's end.
class FrmProgress : public QDialog {
    Q_OBJECT
  public:
    explicit FrmProgress(const QString& caption, QWidget* parent = nullptr);
    void SetProgressValue(int percent);
    void setSearching(bool on);
    // The port search tries these settings now.
    void setSearchTrying(const PortSettings& settings);
    QProgressBar* bar() const { return bar_; }
    QLabel* searchLabel() const { return search_; }
    QLabel* percentLabel() const { return percent_; }
    QPushButton* cancelButton() const { return cancel_; }
    // Escape, the close box and Cancel.
    void reject() override;

  signals:
    void stopRequested();

  private:
    QString caption_;
    QProgressBar* bar_;
    QLabel* percent_;
    QPushButton* cancel_;
    QLabel* search_;
};

} // namespace zelk7m
