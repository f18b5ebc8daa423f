// SPDX-License-Identifier: GPL-3.0-or-later
#include "prompter.h"

#include "dialogs.h"
#include "lang/texts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace zelk7m {

Prompter::Answer DialogPrompter::ask(QWidget* parent, const QString& text, Buttons buttons,
                                     Icon icon, const QString& title) {
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    // With no title given, the box shows the program's name.
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("ZEL_K7M") : title);
    // Texts may carry "\r\n" line ends; they are turned into "\n" before display.
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    // Yes and No keep their standard labels; only Cancel and Ok get texts of the current language.
    if (buttons == Buttons::YesNoCancel) {
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        cancel = box.addButton(QMessageBox::Cancel);
        cancel->setText(txt(T::Cancel));
    } else {
        ok = box.addButton(QMessageBox::Ok);
        ok->setText(txt(T::Ok));
        if (buttons == Buttons::OkCancel) {
            cancel = box.addButton(QMessageBox::Cancel);
            cancel->setText(txt(T::Cancel));
        }
    }
    box.exec();
    // When no button counts as clicked, the fallback below answers Ok for an Ok-only box and
    // Cancel otherwise, so closing the box never reads as Yes or No.
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == ok) return Answer::Ok;
    if (clicked && clicked == yes) return Answer::Yes;
    if (clicked && clicked == no) return Answer::No;
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

namespace {
// The folder of the last file chosen in a file dialog, kept for the next run.
const QString kLastFolderKey = QStringLiteral("Settings/LastFolder");

QString lastFolder() {
    // With nothing stored yet this is an empty string, and the file dialogs then start in their
    // own default folder.
    return QSettings().value(kLastFolderKey).toString();
}

// Stores the folder of a chosen file and passes the choice through unchanged; an empty, cancelled
// choice leaves the stored folder as it was.
QString remembered(const QString& chosen) {
    if (!chosen.isEmpty()) QSettings().setValue(kLastFolderKey, QFileInfo(chosen).absolutePath());
    return chosen;
}
} // namespace

QString DialogPrompter::openFileName(QWidget* parent, const QString& filter) {
    return remembered(QFileDialog::getOpenFileName(parent, {}, lastFolder(), filter));
}

// A proposed name without a folder ("new.dat") starts in the last folder.
QString DialogPrompter::saveFileName(QWidget* parent, const QString& start, const QString& filter) {
    const QString folder = lastFolder();
    // For example, start "new.dat" with last folder "/data/radio" proposes "/data/radio/new.dat";
    // an absolute start, or no stored folder, is proposed as given.
    const QString proposed =
        QFileInfo(start).isAbsolute() || folder.isEmpty() ? start : QDir(folder).filePath(start);
    return remembered(QFileDialog::getSaveFileName(parent, {}, proposed, filter));
}

std::optional<QString> DialogPrompter::password(QWidget* parent, const QString& current) {
    PasswordDialog dialog(current, parent);
    // A cancelled dialog yields nothing, which callers can tell apart from an accepted empty
    // entry.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.entry();
}

} // namespace zelk7m
