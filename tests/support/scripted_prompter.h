// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/prompter.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace zelk7m::test {

// Answers every question of the program from a script and records what it
// was asked. A notice (OK alone) is recorded and answered OK. A question
// with choices, a file dialog or the password dialog that the script does
// not answer fails the test: the program asked something the test did not
// expect. It is then answered Cancel (the dialog cancelled), so the test
// ends instead of going on with a guess. An empty name in OpenNames or
// SaveNames, and a null password, cancel that dialog on purpose.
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
        if (buttons == Buttons::Ok) return Answer::Ok;
        if (const auto it = AnswerTo.find(text); it != AnswerTo.end()) return it->second;
        if (!Answers.empty()) {
            const Answer a = Answers.front();
            Answers.pop_front();
            return a;
        }
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return Answer::Cancel;
    }
    QString openFileName(QWidget*, const QString& filter) override {
        ++OpenDialogs;
        return take(OpenNames, "open file dialog", filter);
    }
    QString saveFileName(QWidget*, const QString& start, const QString&) override {
        ++SaveDialogs;
        SaveStarts << start;
        return take(SaveNames, "save file dialog", start);
    }
    std::optional<QString> password(QWidget*, const QString&) override {
        ++PasswordDialogs;
        const QString p = take(Passwords, "password dialog", {});
        if (p.isNull()) return std::nullopt;
        return p;
    }
    bool wasAsked(const QString& text) const { return Asked.contains(text); }

  private:
    static QString take(std::deque<QString>& q, const char* dialog, const QString& about) {
        if (q.empty()) {
            ADD_FAILURE() << "unscripted " << dialog << ": " << about.toStdString();
            return {};
        }
        QString v = q.front();
        q.pop_front();
        return v;
    }
};

} // namespace zelk7m::test
