// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/group_write.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

namespace zelk7m {

class WindowServices;
class Prompter;
struct AppState;

// "Group Write": the data to write (the working data or a data file),
// "Verify after writing", the ports of the programming cables, and "Write
// Next Radio", which programs one radio on every port. Each radio gets a row
// in the window's log table and in the log file beside the data file. The
// data and the log file are fixed by the first radio; the window stays for
// the next radio until it is closed.
class GroupWriteWindow : public QWidget {
    Q_OBJECT
  public:
    // `commitEditors` stores what open editors still hold in their controls.
    GroupWriteWindow(AppState& state, Prompter& prompter, std::function<void()> commitEditors,
                  QWidget* parent = nullptr);
    ~GroupWriteWindow() override;

    void writeNextRadio();
    bool running() const;
    QString logPath() const;

    QRadioButton* workingDataButton() const { return workingData_; }
    QRadioButton* dataFileButton() const { return dataFile_; }
    QLineEdit* dataFileEdit() const { return dataFileEdit_; }
    QCheckBox* verifyBox() const { return verify_; }
    QComboBox* portCombo() const { return portCombo_; }
    QListWidget* portList() const { return ports_; }
    QPushButton* writeNextButton() const { return writeNext_; }
    QTableWidget* logTable() const { return table_; }
    QList<QProgressBar*> progressBars() const { return bars_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* buildDataBox();
    QWidget* buildPortBox();
    void retranslate();
    void addPort();
    void removePort();
    void browseDataFile();
    void chooseLogPath();
    void updateDefaultLogPath();
    bool startRun();
    void buildProgressBars(const QStringList& ports);
    void showProgress(int port, FleetStage stage, int percent);
    void radioEnded(const FleetRadio& radio);
    void roundEnded();
    void updateControls();

    AppState& state_;
    Prompter& prompter_;
    std::function<void()> commitEditors_;
    std::unique_ptr<GroupWriter> writer_;
    FleetLog log_;
    bool logChosen_ = false;
    bool logBroken_ = false;
    int counts_[4] = {};

    QRadioButton* workingData_;
    QRadioButton* dataFile_;
    QLineEdit* dataFileEdit_;
    QPushButton* browse_;
    QCheckBox* verify_;
    QLabel* portLabel_;
    QComboBox* portCombo_;
    QPushButton* addPort_;
    QPushButton* removePort_;
    QListWidget* ports_;
    QLabel* logLabel_;
    QLineEdit* logEdit_;
    QPushButton* changeLog_;
    QPushButton* writeNext_;
    QVBoxLayout* progressLayout_;
    QList<QProgressBar*> bars_;
    QTableWidget* table_;
    QLabel* summary_;
};

// Program > Group Write...: opens the window, or brings it to the front.
void showGroupWriteWindow(WindowServices& window, AppState& state, Prompter& prompter);

} // namespace zelk7m
