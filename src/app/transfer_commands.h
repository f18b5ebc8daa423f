// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "prompter.h"

#include "lang/texts.h"
#include "link/clone_engine.h"
#include "link/serial_link.h"

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

namespace zelk7m {

class DataHistory;
class FileCommands;
class TransferProgressDialog;
class InterchangeCommands;
class WindowServices;
struct AppState;

// Read from Radio, Write to Radio and Local Message: the serial link, the
// clone engine and the modal progress window, and the transfer's questions
// and messages.
class TransferCommands : public QObject, private LinkPrompts {
    Q_OBJECT
  public:
    // Data changed since its file asks to be saved before a read
    // (`files`); a write asks about problems in the data first (`checks`).
    TransferCommands(WindowServices& window, AppState& state, Prompter& prompter,
                     DataHistory& history, FileCommands& files, InterchangeCommands& checks);

    void readFromRadio();
    // Editors store what is still typed first; the write starts a moment later.
    void writeToRadio();
    void readRadioInformation();
    // Runs a prepared transfer under the modal progress window.
    bool runTransfer(T caption, CloneOp op);

    CloneEngine& engine() { return engine_; }
    SerialLink& link() { return link_; }

  signals:
    // A read replaced the working data (the engine holds the radio's image).
    void readSucceeded();
    // The radio took the whole image; what follows (backup, verify and the
    // closing message) belongs to the receivers.
    void writeSucceeded();

  private:
    void writeSecondStage();
    void stopTransfer();
    // The configured port and the password given before, for the next transfer.
    void takePortSettings();
    // Questions during a transfer belong to the progress window.
    QWidget* questionParent() const;

    // LinkPrompts: the clone transfer's questions and messages.
    bool askRetry() override;
    std::optional<QString> askPassword(const QString& current) override;
    void notify(const LinkNotice& notice) override;
    void progress(int percent) override;
    void searching(bool on) override;
    void searchTrying(const PortSettings& settings) override;
    void portSettingsFound(const PortSettings& settings) override;
    void transferEnded(CloneOp op, bool success) override;

    WindowServices& window_;
    FileCommands& files_;
    InterchangeCommands& checks_;
    AppState& state_;
    Prompter& prompter_;
    DataHistory& history_;
    SerialLink link_;
    CloneEngine engine_;
    QPointer<TransferProgressDialog> progress_;
    bool ended_ = false;
    bool succeeded_ = false;
    bool stopped_ = false; // the user stopped it from the progress window
    CloneOp runningOp_ = CloneOp::None;
    QTimer* waitSaveDataTimer_;
};

} // namespace zelk7m
