// SPDX-License-Identifier: GPL-3.0-or-later
#include "paste_channels_window.h"

#include "editors/data_history.h"
#include "lang/texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk7m {

// The single flag `complete` sets the summary text, whether Paste can be confirmed and which
// button is the default, so a paste with a skipped row can only be cancelled.
PasteChannelsDialog::PasteChannelsDialog(const PastedText& pasted, int target, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPasteChannels"));
    setWindowTitle(namedStep(T::MenuPasteChannels)());
    const bool complete = pasted.complete();
    // For a complete paste, PasteCount takes the row count and the target in that order; for
    // example, 12 parsed rows for target 5 fill its placeholders with "12" and "5".
    summary_ = new QLabel(
        complete ? fillPlaceholders(txt(T::PasteCount),
                                    {QString::number(pasted.rows.size()), QString::number(target)})
                 : txt(T::PasteNothing),
        this);
    summary_->setObjectName(QStringLiteral("PasteSummary"));
    summary_->setWordWrap(true);
    notes_ = new QListWidget(this);
    notes_->setObjectName(QStringLiteral("PasteNotes"));
    notes_->setMinimumSize(560, 200);
    // As the label's buddy, the notes list takes the focus when the summary's shortcut is used.
    summary_->setBuddy(notes_);
    // Each import note becomes one list entry in the current language, whether or not the paste is
    // complete.
    for (const ImportNote& note : pasted.notes)
        notes_->addItem(note.render(langIndex()));

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("PasteButtons"));
    paste_ = buttons->addButton(txt(T::PasteButton), QDialogButtonBox::AcceptRole);
    paste_->setObjectName(QStringLiteral("PasteConfirm"));
    paste_->setEnabled(complete);
    QPushButton* cancel = buttons->addButton(txt(T::Cancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("PasteCancel"));
    (complete ? paste_ : cancel)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(notes_, 1);
    layout->addWidget(buttons);
}

} // namespace zelk7m
