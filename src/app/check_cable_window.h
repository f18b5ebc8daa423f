// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/cable_doctor.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zelk7m {

// "Check Cable": the cable check of the chosen port (the configured one at
// first, listed by the system or not; or every port), one row per finding
// with its verdict and what to do; Enter in the port box checks the typed
// port. "Ask the Radio" also asks the port for a radio as the port search
// does.
class CheckCableDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CheckCableDialog(const QString& configuredPort, QWidget* parent = nullptr);

    // Examines the chosen port (every port for "All ports") and shows it.
    void check();
    // The same, asking each port for a radio.
    void askRadio();
    // How a port is asked for a radio (the port search's settings, unless a
    // test says otherwise).
    void setProber(RadioProber prober) { prober_ = std::move(prober); }

    QComboBox* portList() const { return ports_; }
    QTableWidget* findingsTable() const { return table_; }
    QLabel* summaryLabel() const { return summary_; }
    const QList<Finding>& findings() const { return findings_; }
    // Escape and the close box, except while a radio is being asked.
    void reject() override;
    // Puts the chosen rows on the clipboard, a line each with tabs between
    // the columns (Ctrl+C, or Copy in the table's menu).
    void copyChosenRows();

  private:
    void examine(const RadioProber& prober);
    void showFindings();
    void setBusy(bool busy);
    // The ports of the choice: none for "All ports".
    QStringList chosenPorts() const;

    QComboBox* ports_;
    QPushButton* check_;
    QPushButton* probe_;
    QPushButton* close_;
    QLabel* summary_;
    QTableWidget* table_;
    RadioProber prober_ = probeWithSearchSettings;
    QString configuredPort_;
    QList<Finding> findings_;
    bool busy_ = false;
};

} // namespace zelk7m
