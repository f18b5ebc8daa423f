// SPDX-License-Identifier: GPL-3.0-or-later
#include "language_dialog.h"

#include "texts.h"
#include "toolkit_texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace zelk7m {

LanguageDialog::LanguageDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSetLanguage"));
    setWindowTitle(txt(T::SetLanguage));
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("language"));
    // The filter lets eventFilter see the list's key presses before the dialog's default-button
    // handling does.
    list_->installEventFilter(this);
    list_->addItems({txt(T::LanguageEnglish), txt(T::LanguageChinese)});
    // langIndex() counts from 1 in item order (1 English, 2 Chinese), and the list counts from 0,
    // hence the minus one.
    list_->setCurrentIndex(langIndex() - 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(txt(T::Ok));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CommandOK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(txt(T::Cancel));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CommandCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(txt(T::LanguageSelect), list_); // the label is the list's buddy
    form->addRow(buttons);
    fitWindowToTitle(this);
}

bool LanguageDialog::eventFilter(QObject* object, QEvent* event) {
    if (object == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true consumes the key, so Return or Enter never reaches the OK button;
            // focus moves to the next control instead.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

void LanguageDialog::accept() {
    // With no item selected currentIndex is -1, which gives 0 and fails the check below.
    // setLangIndex is called only when the choice differs from the current language.
    const int chosen = list_->currentIndex() + 1;
    if (chosen >= 1 && chosen != langIndex()) setLangIndex(chosen);
    QDialog::accept();
}

} // namespace zelk7m
