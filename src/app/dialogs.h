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
class PasswordDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PasswordDialog(const QString& current, QWidget* parent = nullptr);
    QString entry() const;
    QLineEdit* edit() const { return edit_; }

  private:
    QLineEdit* edit_;
};

// "Set COM": the serial port of the radio, each listed port named with its
// adapter; the list follows cables plugged in and pulled. A path may be
// typed (a virtual radio's terminal is never listed by the system); a port
// that does not exist is warned about below the list.
class PortSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    PortSettingsDialog(const QString& current, int handshaking, QWidget* parent = nullptr);
    QString port() const;
    int handshaking() const;
    QComboBox* portList() const { return ports_; }
    QLabel* missingLabel() const { return missing_; }

  private:
    void showPortPresence();

    QComboBox* ports_;
    QLabel* missing_;
    QComboBox* handshaking_;
};

// Keeps a list of the system's serial ports up to date, once a second, after
// its first `fixedItems` entries: each port named with its adapter
// ("/dev/ttyUSB0 — CH340 USB serial (1a86:7523)"), the port's name as the
// item's data. A cable plugged in or pulled shows within two seconds; the
// choice stays.
void followSerialPorts(QComboBox* list, int fixedItems = 0);
// The port of the chosen entry, or the path typed; empty for a fixed entry
// without a port ("All ports").
QString chosenPort(const QComboBox* list);

// The progress window of a read or write: caption, bar, "N%" and Cancel.
// It closes only when the transfer ends: Cancel, Escape and the close box
// ask for a stop (stopRequested) and leave the window to the transfer's end.
class TransferProgressDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TransferProgressDialog(const QString& caption, QWidget* parent = nullptr);
    void setProgressValue(int percent);
    void setSearching(bool on);
    // The port search tries these settings now, on the port with this
    // adapter ("CH340 USB serial (1a86:7523)"; empty when unknown).
    void setSearchTrying(const PortSettings& settings, const QString& adapter = {});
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
