// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace zelk7m {

// Every question, message and file choice of the program goes through here:
// the desktop shows real dialogs, the tests answer from a script.
class Prompter {
  public:
    enum class Icon { Information, Question, Exclamation, Critical };
    enum class Buttons { Ok, OkCancel, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompter() = default;
    virtual Answer ask(QWidget* parent, const QString& text, Buttons buttons, Icon icon,
                       const QString& title = {}) = 0;
    void tell(QWidget* parent, const QString& text, Icon icon = Icon::Information) {
        ask(parent, text, Buttons::Ok, icon);
    }
    // File dialogs; an empty result means the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& start, const QString& filter) = 0;
    // The password dialog; nothing when cancelled.
    virtual std::optional<QString> password(QWidget* parent, const QString& current) = 0;
};

// Real message boxes, file dialogs and the password dialog.
class DialogPrompter : public Prompter {
  public:
    Answer ask(QWidget* parent, const QString& text, Buttons buttons, Icon icon,
               const QString& title = {}) override;
    QString openFileName(QWidget* parent, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& start, const QString& filter) override;
    std::optional<QString> password(QWidget* parent, const QString& current) override;
};

} // namespace zelk7m
