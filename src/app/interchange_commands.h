// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lang/texts.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class QAction;
class QMdiSubWindow;
class QPrinter;
class QWidget;

namespace zelk7m {

class Prompter;
class WindowServices;
struct AppState;
struct MainMenus;
struct RadioData;

// The commands that move channel lists and reports in and out of the
// program, check the data and compare it with a file: File > Import
// Channels..., Export Channels..., Compare With..., Print..., Export
// Report...; Program > Check Data; and the question before a write.
class InterchangeCommands : public QObject {
    Q_OBJECT
  public:
    // The entries go into the File and Program menus of `menus`.
    InterchangeCommands(WindowServices& window, AppState& state, Prompter& prompter,
                        const MainMenus& menus);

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
    QAction* add(const char* name, T text, void (InterchangeCommands::*slot)());
    void placeActions(const MainMenus& menus);
    QString savePath(const QString& suffix, const QString& filter);

    WindowServices& window_;
    AppState& state_;
    Prompter& prompter_;
    QPointer<QMdiSubWindow> checkWindow_;
    QList<std::pair<QAction*, T>> actions_;
};

} // namespace zelk7m
