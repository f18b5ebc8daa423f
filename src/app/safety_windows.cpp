// SPDX-License-Identifier: GPL-3.0-or-later
#include "safety_windows.h"

#include "child_windows.h"

#include "editors/channels/channel_editing.h"
#include "lang/texts.h"
#include "model/band.h"
#include "model/text_codecs.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zelk7m {

namespace {
// Item data role on column 0 that holds a backup's path; it is set only on readable rows, so an
// unreadable row gives an empty chosen path.
constexpr int kPathRole = Qt::UserRole;
// Item data role that holds a verify row's channel number; it is left unset when the mismatch has
// no channel (channel below 0).
constexpr int kChannelRole = Qt::UserRole + 1;

// The object name is Latin-1 text, so buttons can be found by name, as the accessors in the header
// also allow.
QPushButton* newButton(QWidget* parent, const char* name, T text) {
    auto* button = new QPushButton(txt(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
} // namespace

// ---- Backups -----------------------------------------------------------------------

BackupsWindow::BackupsWindow(QString folder, QWidget* parent)
    : QWidget(parent), folder_(std::move(folder)) {
    setWindowTitle(txt(T::BackupsTitle));
    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName(QStringLiteral("BackupsFolder"));
    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Column order matters: index 3, the channel count, is right-aligned in refresh().
    list_ = newResultList(this, "BackupsList",
                          {txt(T::ColDate), txt(T::ColKind), txt(T::ColBand), txt(T::ColChannels),
                           txt(T::ColFirstNames)});
    list_->setAccessibleName(txt(T::BackupsTitle));
    list_->setMinimumSize(640, 260);
    // The label's mnemonic moves the focus to the list.
    folderLabel_->setBuddy(list_);
    open_ = newButton(this, "BackupOpen", T::BackupOpen);
    write_ = newButton(this, "BackupWrite", T::BackupWrite);
    connect(list_, &QTreeWidget::currentItemChanged, this, &BackupsWindow::updateButtons);
    // Activation checks the Open button because an unreadable row has no path and would otherwise
    // emit openRequested with an empty string.
    connect(list_, &QTreeWidget::itemActivated, this, [this] {
        if (open_->isEnabled()) emit openRequested(chosenPath());
    });
    // Both buttons are enabled only while chosenPath() is non-empty, so a click always emits a
    // path.
    connect(open_, &QPushButton::clicked, this, [this] { emit openRequested(chosenPath()); });
    connect(write_, &QPushButton::clicked, this, [this] { emit writeRequested(chosenPath()); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel_);
    layout->addWidget(list_, 1);
    layout->addLayout(closeButtonRow(this, {open_, write_}));
    refresh();
}

// Rebuilds the rows from scratch in the order listBackups returns them. An empty folder shows the
// "none" line above the folder line.
void BackupsWindow::refresh() {
    list_->clear();
    const QList<BackupInfo> backups = listBackups(folder_);
    for (const BackupInfo& b : backups) {
        auto* item = new QTreeWidgetItem(
            list_,
            {b.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             txt(b.kind == BackupKind::Read ? T::KindRead : T::KindWrite), bandTextOf(b.band),
             b.readable ? QString::number(b.channelCount) : txt(T::BackupUnreadable),
             b.firstNames.join(QStringLiteral(", "))});
        // Column 3 is the channel count, or the unreadable text.
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(0, QDir::toNativeSeparators(b.path));
        // Only readable backups get a path, which is what enables Open and Write for a row.
        if (b.readable) item->setData(0, kPathRole, b.path);
    }
    folderLabel_->setText(backups.isEmpty()
                              ? txt(T::BackupsNone) + QLatin1Char('\n') +
                                    txt(T::BackupsFolder).arg(QDir::toNativeSeparators(folder_))
                              : txt(T::BackupsFolder).arg(QDir::toNativeSeparators(folder_)));
    fitResultColumns(list_);
    // Choosing the first row fires currentItemChanged, which updates the buttons. The explicit
    // updateButtons() below also covers an empty list, where no row is chosen and both buttons
    // must be disabled.
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
    updateButtons();
}

// Empty when no row is current, or when the row has no path (the invalid variant converts to an
// empty string).
QString BackupsWindow::chosenPath() const {
    const QTreeWidgetItem* item = list_->currentItem();
    return item ? item->data(0, kPathRole).toString() : QString();
}

// Open and Write are always enabled or disabled together.
void BackupsWindow::updateButtons() {
    const bool chosen = !chosenPath().isEmpty();
    open_->setEnabled(chosen);
    write_->setEnabled(chosen);
}

// ---- Verify Report ---------------------------------------------------------------------

VerifyReportWindow::VerifyReportWindow(const QList<WriteMismatch>& mismatches, QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(txt(T::VerifyReportTitle));
    // The summary's placeholder receives the number of mismatches.
    auto* summary = new QLabel(txt(T::VerifyReportSummary).arg(mismatches.size()), this);
    summary->setObjectName(QStringLiteral("VerifySummary"));
    summary->setWordWrap(true);
    list_ = newResultList(
        this, "VerifyList",
        {txt(T::ColWhere), txt(T::ColField), txt(T::ColWritten), txt(T::ColReadBack)});
    list_->setAccessibleName(txt(T::VerifyReportTitle));
    list_->setMinimumSize(600, 220);
    summary->setBuddy(list_);
    for (const WriteMismatch& m : mismatches) {
        auto* item = new QTreeWidgetItem(list_, {m.where, m.field, m.written, m.readBack});
        // Rows for mismatches outside any channel carry no channel, so activating them does
        // nothing.
        if (m.channel >= 0) item->setData(0, kChannelRole, m.channel);
    }
    // Only rows with a valid channel variant emit channelRequested.
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QVariant channel = item->data(0, kChannelRole);
        if (channel.isValid()) emit channelRequested(channel.toInt());
    });
    // Column widths are fitted after the rows are added, so they follow the content.
    fitResultColumns(list_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(list_, 1);
    layout->addLayout(closeButtonRow(this));
}

} // namespace zelk7m
