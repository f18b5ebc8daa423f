// SPDX-License-Identifier: GPL-3.0-or-later
// The program's main window on an application state of its own, its
// questions answered by a script: the fixture of the tests that drive the
// program through its menus, its tree and its child windows.
#pragma once

#include "support/scripted_prompter.h"
#include "support/transfer_watchdog.h"

#include "app/main_window.h"
#include "files/app_state.h"
#include "lang/texts.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zelk7m::test {

class MainWindowFixture : public ::testing::Test {
  public:
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppState state;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<TransferWatchdog> watchdog;

    void SetUp() override {
        setLangIndex(1);
        state.prevLangIndex = 1;
        prepareState();
        window = std::make_unique<MainWindow>(state, prompter);
        window->show();
        watchdog = std::make_unique<TransferWatchdog>(
            [this] { return window && window->engine().isRunning(); },
            [this] { window->engine().stop(); });
    }
    void TearDown() override {
        watchdog.reset();
        window.reset();
        setLangIndex(1);
    }
    // Settings the program would have loaded before its window opens.
    virtual void prepareState() {}

    QAction* act(const char* name) { return window->findChild<QAction*>(QString::fromUtf8(name)); }
    // The user answers OK to "Read data from radio." and "Write data to
    // radio.", whenever they come.
    void agreeToTransfers() {
        prompter.AnswerTo[txt(T::ReadQuestion)] = Prompter::Answer::Ok;
        prompter.AnswerTo[txt(T::WriteQuestion)] = Prompter::Answer::Ok;
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The content of the open child window of that object name.
    template <class W> W* content(const char* name) {
        QMdiSubWindow* sub = window->editor(QString::fromLatin1(name));
        return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
    }
    // Runs the event loop until `done` (a timer fired, a transfer ended);
    // closed windows go as they would in the program's event loop.
    template <class F> bool waitFor(F done, int ms = 20000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return done();
    }
};

} // namespace zelk7m::test
