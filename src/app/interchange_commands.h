// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMdiSubWindow;
class QPrinter;
class QWidget;

namespace zelk7m {

class MainWindow;
class Prompter;
struct AppState;
struct RadioData;

// The commands that move channel lists and reports in and out of the
// program, check the data and compare it with a file: File > Import
// Channels..., Export Channels..., Compare With..., Print..., Export
// Report...; Program > Check Data; and the question before a write.
class InterchangeCommands : public QObject {
    Q_OBJECT
  public:
    InterchangeCommands(MainWindow& window, AppState& state, Prompter& prompter);

    void retranslate();

    void importChannels();
    void exportChannels();
    void compareWith();
    void print();
    void exportReport();
    void checkData();

    // Before a write to the radio: true when the data has no problems or
    // the user wants to write anyway (asked once).
    bool confirmWrite();

    // The one way an import replaces the working data.
    void replaceWorkingData(const RadioData& data);
    // Shows a channel (0 the VFO) in the channel grid.
    void showChannel(int channel);

    // Chooses the printer; by default the print dialog. Tests print to PDF.
    std::function<bool(QPrinter&, QWidget*)> choosePrinter;

  private:
    QAction* add(const char* name);
    void placeActions();
    QString savePath(const QString& suffix, const QString& filter);

    MainWindow& window_;
    AppState& state_;
    Prompter& prompter_;
    QPointer<QMdiSubWindow> checkWindow_;
};

// The hooks of the main window: installs the commands, re-applies their
// texts after a language change, and asks before a write with problems.
void InstallInterchangeCommands(MainWindow& window, AppState& state, Prompter& prompter);
void RetranslateInterchangeCommands(MainWindow& window);
bool ConfirmWriteDespiteProblems(MainWindow& window);

} // namespace zelk7m
