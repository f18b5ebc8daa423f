// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/prompter.h"

#include <QStringList>
#include <QWidget>

#include <deque>
#include <map>

namespace zelk7m::test {

// Answers every question of the program from a script and records what it
// was asked. Unscripted questions get OK (or Cancel where OK is not offered),
// unscripted file dialogs are cancelled.
class ScriptedPrompter : public Prompter {
  public:
    std::deque<Answer> Answers;
    // Answers to particular questions, whenever they come (before Answers).
    std::map<QString, Answer> AnswerTo;
    std::deque<QString> OpenNames;
    std::deque<QString> SaveNames;
    std::deque<QString> Passwords; // a null QString cancels

    QStringList Asked;
    QStringList AskedOver; // the caption of the window each question was shown over
    QStringList SaveStarts;
    int OpenDialogs = 0;
    int SaveDialogs = 0;
    int PasswordDialogs = 0;

    Answer ask(QWidget* parent, const QString& text, Buttons buttons, Icon,
               const QString& = {}) override {
        Asked << text;
        AskedOver << (parent ? parent->windowTitle() : QString());
        if (const auto it = AnswerTo.find(text); it != AnswerTo.end() && buttons != Buttons::Ok)
            return it->second;
        if (!Answers.empty() && buttons != Buttons::Ok) {
            const Answer a = Answers.front();
            Answers.pop_front();
            return a;
        }
        return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::Ok;
    }
    QString openFileName(QWidget*, const QString&) override {
        ++OpenDialogs;
        return take(OpenNames);
    }
    QString saveFileName(QWidget*, const QString& start, const QString&) override {
        ++SaveDialogs;
        SaveStarts << start;
        return take(SaveNames);
    }
    std::optional<QString> password(QWidget*, const QString&) override {
        ++PasswordDialogs;
        if (Passwords.empty()) return std::nullopt;
        const QString p = take(Passwords);
        if (p.isNull()) return std::nullopt;
        return p;
    }
    bool wasAsked(const QString& text) const { return Asked.contains(text); }

  private:
    static QString take(std::deque<QString>& q) {
        if (q.empty()) return {};
        QString v = q.front();
        q.pop_front();
        return v;
    }
};

} // namespace zelk7m::test
