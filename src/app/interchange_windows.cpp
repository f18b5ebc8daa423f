// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange_windows.h"

#include "child_windows.h"

#include "editors/channels/channel_editing.h"
#include "lang/texts.h"
#include "model/text_codecs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zelk7m {

namespace {
// Builds the three result views for channel import, data checking and comparison. Each gets its
// data through a callback or a list given at construction, and fills its widgets in refresh or
// fill. That method runs once at construction and again when the user toggles a check box or
// presses Check Again. Rows of the check and compare lists that belong to a channel keep its
// number under kChannelRole in the first column. A double-click on such a row emits
// channelRequested with that number; rows without one carry no such data.
constexpr int kChannelRole = Qt::UserRole;

// Double-clicking a row of a channel asks for that channel.
template <class Window> void jumpOnDoubleClick(Window* window, QTreeWidget* list) {
    // itemActivated covers a double-click and, on some platforms, Enter. Because the lambda's
    // context is the window, the connection ends when the window is destroyed.
    QObject::connect(list, &QTreeWidget::itemActivated, window, [window](QTreeWidgetItem* item) {
        const QVariant channel = item->data(0, kChannelRole);
        // Rows with no channel data, such as the single "no problems" or "equal" row, emit
        // nothing.
        if (channel.isValid()) emit window->channelRequested(channel.toInt());
    });
}
} // namespace

// ---- Import Channels ------------------------------------------------------------

ImportChannelsDialog::ImportChannelsDialog(const QString& path, const RadioData& base,
                                     std::function<CsvImport(bool renumber)> runImport,
                                     QWidget* parent)
    : QDialog(parent), base_(base), runImport_(std::move(runImport)) {
    setObjectName(QStringLiteral("FrmImportChannels"));
    setWindowTitle(txt(T::ImportTitle));
    auto* fileLabel = new QLabel(txt(T::ImportFile), this);
    fileLabel->setObjectName(QStringLiteral("ImportFileLabel"));
    // The path appears only so the user sees which file is read. It is read-only, with native
    // separators ("C:\x\a.csv" on Windows).
    auto* file = new QLineEdit(QDir::toNativeSeparators(path), this);
    file->setObjectName(QStringLiteral("ImportFile"));
    file->setReadOnly(true);
    fileLabel->setBuddy(file);
    renumber_ = new QCheckBox(txt(T::ImportRenumber), this);
    renumber_->setObjectName(QStringLiteral("ImportRenumber"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("ImportSummary"));
    notes_ = new QListWidget(this);
    notes_->setObjectName(QStringLiteral("ImportNotes"));
    notes_->setMinimumSize(560, 220);
    summary_->setBuddy(notes_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("ImportButtons"));
    // Replace is the accept button, so accept() means "apply result()"; refresh decides whether it
    // is enabled.
    replace_ = buttons->addButton(txt(T::ImportReplace), QDialogButtonBox::AcceptRole);
    replace_->setObjectName(QStringLiteral("ImportReplace"));
    QPushButton* cancel = buttons->addButton(txt(T::Cancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ImportCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Toggling renumbering reads the file again, so the list and result() always match the box.
    connect(renumber_, &QCheckBox::toggled, this, &ImportChannelsDialog::refresh);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(file, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(renumber_);
    layout->addWidget(summary_);
    layout->addWidget(notes_, 1);
    layout->addWidget(buttons);
    // Runs last, because refresh writes to summary_, notes_ and replace_, which must all exist by
    // then.
    refresh();
}

void ImportChannelsDialog::refresh() {
    // The whole import runs again from the file each time. result_ keeps only the latest run,
    // which is what result() returns after the dialog is accepted.
    result_ = runImport_(renumber_->isChecked());
    const int lang = langIndex();
    // For example, 12 imported rows fill ImportCount with "12"; 0 rows show ImportNothing instead
    // of a count.
    summary_->setText(result_.imported > 0 ? fillPlaceholders(txt(T::ImportCount),
                                                              {QString::number(result_.imported)})
                                           : txt(T::ImportNothing));
    notes_->clear();
    for (const ImportNote& note : result_.notes)
        notes_->addItem(note.render(lang));
    // Settings changes are listed only for a successful import. They compare base_, the copy of
    // the working data taken at construction, with the imported data, one ImportOutsideList line
    // per difference.
    if (result_.ok)
        for (const Difference& d : settingsDifferences(base_, result_.data, lang))
            notes_->addItem(fillPlaceholders(txt(T::ImportOutsideList), {d.render(lang, {}, {})}));
    // A failed import, or one that brings no channel, can only be cancelled.
    replace_->setEnabled(result_.ok && result_.imported > 0);
}

// ---- Check Data ---------------------------------------------------------------------

CheckDataWindow::CheckDataWindow(std::function<QList<Problem>()> check, QWidget* parent)
    : QWidget(parent), check_(std::move(check)) {
    setWindowTitle(txt(T::CheckTitle));
    list_ = newResultList(this, "CheckList", {txt(T::ColCH), txt(T::ColProblem)});
    list_->setAccessibleName(txt(T::CheckTitle));
    list_->setMinimumSize(520, 240);
    jumpOnDoubleClick(this, list_);
    auto* again = new QPushButton(txt(T::CheckAgain), this);
    again->setObjectName(QStringLiteral("CheckAgain"));
    // Check Again runs check_ anew, so the list reflects edits made since the window opened.
    connect(again, &QPushButton::clicked, this, &CheckDataWindow::refresh);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(closeButtonRow(this, {again}));
    refresh();
}

void CheckDataWindow::refresh() {
    // Cleared first, so a rerun does not add its rows below the old ones.
    list_->clear();
    const QList<Problem> problems = check_();
    for (const Problem& p : problems) {
        QString text = p.text.render(langIndex());
        // The isEmpty test keeps text[0] from indexing an empty string.
        if (!text.isEmpty()) text[0] = text[0].toUpper(); // the text stands alone here
        auto* item = new QTreeWidgetItem(
            list_, {p.channel < 0 ? QString() : channelTextOf(p.channel), text});
        if (p.channel >= 0) item->setData(0, kChannelRole, p.channel);
    }
    // With no problems, one row states so, with an empty channel column and no channel data.
    if (problems.isEmpty()) new QTreeWidgetItem(list_, {QString(), txt(T::CheckNoProblems)});
    fitResultColumns(list_);
}

// ---- Compare With ------------------------------------------------------------------

CompareWindow::CompareWindow(const QList<Difference>& differences, const QString& otherName,
                       QWidget* parent)
    : QWidget(parent), differences_(differences) {
    // The other file's name fills the title and also heads the fourth column.
    setWindowTitle(fillPlaceholders(txt(T::CompareTitle), {otherName}));
    list_ = newResultList(this, "CompareList",
                          {txt(T::ColWhere), txt(T::ColField), txt(T::WorkingData), otherName});
    list_->setAccessibleName(windowTitle());
    list_->setMinimumSize(600, 260);
    jumpOnDoubleClick(this, list_);
    all_ = new QCheckBox(txt(T::CompareAll), this);
    all_->setObjectName(QStringLiteral("CompareAll"));
    // Toggling the box rebuilds the list from the stored differences; nothing is compared again.
    connect(all_, &QCheckBox::toggled, this, &CompareWindow::fill);
    notListed_ = new QLabel(this);
    notListed_->setObjectName(QStringLiteral("CompareNotListed"));
    notListed_->setBuddy(list_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(notListed_);
    layout->addWidget(all_);
    layout->addLayout(closeButtonRow(this));
    fill();
}

void CompareWindow::fill() {
    list_->clear();
    const bool all = all_->isChecked();
    int notListed = 0;
    for (const Difference& d : differences_) {
        // Reserved values are hidden unless the box is checked, and only counted so the label can
        // say how many are left out.
        if (d.reserved && !all) {
            ++notListed;
            continue;
        }
        QStringList row = {d.where, d.field, d.first, d.second};
        // A value present on one side only shows "-" on the other. OnlyFirst blanks the other
        // file's column, and OnlySecond blanks the working-data column.
        if (d.side == Difference::Side::OnlyFirst) row[3] = QStringLiteral("-");
        if (d.side == Difference::Side::OnlySecond) row[2] = QStringLiteral("-");
        auto* item = new QTreeWidgetItem(list_, row);
        if (d.channel >= 0) item->setData(0, kChannelRole, d.channel);
    }
    // With nothing shown, a single DiffEqual row appears. For example, 3 differences that are all
    // reserved, with the box off, give notListed = 3, the DiffEqual row and a visible label with
    // "3".
    if (list_->topLevelItemCount() == 0) new QTreeWidgetItem(list_, {txt(T::DiffEqual)});
    notListed_->setText(fillPlaceholders(txt(T::DiffNotListed), {QString::number(notListed)}));
    notListed_->setVisible(notListed > 0);
    fitResultColumns(list_);
}

} // namespace zelk7m
