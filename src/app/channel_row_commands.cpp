// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_row_commands.h"

#include "child_windows.h"
#include "paste_channels_window.h"
#include "prompter.h"
#include "window_services.h"

#include "editors/channels/channel_editing.h"
#include "editors/channels/channel_grid.h"
#include "editors/channels/sort_channels_dialog.h"
#include "files/app_state.h"
#include "interchange/channel_clipboard.h"
#include "model/text_codecs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>

namespace zelk7m {

namespace {
// So many replaced channels are named in the question; more are "...".
constexpr int kNamedChannels = 10;

// A number outside 1..kMaxChannels, such as 0, is shown as the None text instead of a number.
QString channelText(int channel) {
    return channel >= 1 && channel <= kMaxChannels ? QString::number(channel) : txt(T::None);
}

// FunctionPriority and FunctionWork have their own names, and any other reference falls to the
// scan priority name; that name and the old and new channels fill the RefChanged placeholders.
QString referenceText(const ReferenceChange& change) {
    const T name = change.which == ChannelReference::FunctionPriority ? T::RefFunctionPriority
                   : change.which == ChannelReference::FunctionWork   ? T::RefFunctionWork
                                                                      : T::RefScanPriority;
    return fillPlaceholders(txt(T::RefChanged),
                            {txt(name), channelText(change.from), channelText(change.to)});
}

// Consecutive channels from first: range(5, 3) gives 5, 6, 7, and a count of zero gives an empty
// list.
QList<int> range(int first, qsizetype count) {
    QList<int> channels;
    for (int i = 0; i < count; ++i)
        channels << first + i;
    return channels;
}
} // namespace

// The nine actions are created in a fixed order that placeActions relies on for its separators.
// The enabled states are refreshed when another child window becomes active or the focus moves,
// because both decide which grid and selection the actions work on.
ChannelRowCommands::ChannelRowCommands(WindowServices& window, AppState& state, Prompter& prompter,
                                       QMenu* editMenu, QAction* firstEditor)
    : QObject(window.mainWidget()), window_(window), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("ChannelRowCommands"));
    // One row menu, owned by the main widget, serves every grid that is attached.
    rowMenu_ = new QMenu(window_.mainWidget());
    rowMenu_->setObjectName(QStringLiteral("ChannelRowMenu"));
    add("mnuCutChannels", T::MenuCutChannels, "Ctrl+X", &ChannelRowCommands::cut);
    add("mnuCopyChannels", T::MenuCopyChannels, "Ctrl+C", &ChannelRowCommands::copy);
    add("mnuPasteChannels", T::MenuPasteChannels, "Ctrl+V", &ChannelRowCommands::paste);
    add("mnuInsertChannel", T::MenuInsertChannel, "Ctrl+Ins", &ChannelRowCommands::insertEmpty);
    add("mnuDeleteChannels", T::MenuDeleteChannels, "Ctrl+Del", &ChannelRowCommands::deleteRows);
    add("mnuClearChannels", T::MenuClearChannels, "Del", &ChannelRowCommands::clearRows);
    add("mnuMoveChannelsUp", T::MenuMoveChannelsUp, "Alt+Up", &ChannelRowCommands::moveUp);
    add("mnuMoveChannelsDown", T::MenuMoveChannelsDown, "Alt+Down", &ChannelRowCommands::moveDown);
    // Sort gets no shortcut, because add sets one only when keys is not null.
    add("mnuSortChannels", T::MenuSortChannels, nullptr, &ChannelRowCommands::sort);
    placeActions(editMenu, firstEditor);
    connect(window_.mdiArea(), &QMdiArea::subWindowActivated, this,
            &ChannelRowCommands::updateActions);
    connect(qApp, &QApplication::focusChanged, this, &ChannelRowCommands::updateActions);
    // Texts are set first; the enabled states follow for whatever is active when the window is
    // built.
    retranslate();
    updateActions();
}

// Each action is kept with its text id, so retranslate can reset its text and updateActions can
// pick out Move Up, Move Down and Sort by that id.
QAction* ChannelRowCommands::add(const char* name, T text, const char* keys,
                                 void (ChannelRowCommands::*slot)()) {
    auto* action = new QAction(window_.mainWidget());
    action->setObjectName(QString::fromLatin1(name));
    if (keys)
        action->setShortcut(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText));
    connect(action, &QAction::triggered, this, slot);
    actions_ << std::pair{action, text};
    return action;
}

// Edit: Undo, Redo | Cut, Copy, Paste | Insert, Delete, Clear | Move Up,
// Move Down, Sort | the editors. The row menu holds the same entries.
void ChannelRowCommands::placeActions(QMenu* edit, QAction* before) {
    for (QMenu* menu : {edit, rowMenu_}) {
        if (!menu) continue;
        // In the edit menu the actions go before firstEditor; in the row menu a null position
        // appends them.
        QAction* at = menu == edit ? before : nullptr;
        for (qsizetype i = 0; i < actions_.size(); ++i) {
            // Separators go before index 3 (Insert) and index 6 (Move Up), splitting the nine
            // actions into three groups of three; this depends on the order of the add calls.
            if (i == 3 || i == 6) menu->insertSeparator(at);
            menu->insertAction(at, actions_[i].first);
        }
        // Only the edit menu gets a closing separator, between Sort and the editors.
        if (menu == edit) menu->insertSeparator(at);
    }
    // The edit menu's entries are refreshed each time it opens, so they match the selection at
    // that moment.
    if (edit) connect(edit, &QMenu::aboutToShow, this, &ChannelRowCommands::updateActions);
}

void ChannelRowCommands::retranslate() {
    for (const auto& [action, text] : actions_)
        setActionText(action, text);
}

// Called once for each grid window; the grid's row menu requests, drops and selection changes all
// go to these shared commands.
void ChannelRowCommands::attach(ChannelGridWindow& grid) {
    ChannelGridView* view = grid.grid();
    connect(view, &ChannelGridView::rowMenuRequested, this, &ChannelRowCommands::showRowMenu);
    // After the drop has ended, so a question never keeps the drag waiting.
    connect(view, &ChannelGridView::channelsDropped, this, &ChannelRowCommands::drop,
            Qt::QueuedConnection);
    connect(view, &ChannelGridView::channelSelectionChanged, this,
            &ChannelRowCommands::updateActions);
    updateActions();
}

void ChannelRowCommands::showRowMenu(const QPoint& globalPos) {
    // The entries are refreshed before the popup, so they match the current selection.
    updateActions();
    rowMenu_->popup(globalPos);
}

// The grid's view while the grid is the current child window.
ChannelGridView* ChannelRowCommands::activeGrid() const {
    // A grid counts only while it is the area's current sub-window; a grid behind another child
    // window gives null, so no command acts on a selection the user cannot see.
    QMdiSubWindow* sub = window_.editor(QStringLiteral("frmCommChInfo"));
    if (!sub || window_.mdiArea()->currentSubWindow() != sub) return nullptr;
    auto* grid = qobject_cast<ChannelGridWindow*>(sub->widget());
    return grid ? grid->grid() : nullptr;
}

// The selected channels; none while a cell is being edited, whose keys and
// menu are its own.
QList<int> ChannelRowCommands::selected() const {
    ChannelGridView* grid = activeGrid();
    if (!grid || grid->isEditingCell()) return {};
    return grid->selectedChannels();
}

void ChannelRowCommands::updateActions() {
    const QList<int> rows = selected();
    const bool any = !rows.isEmpty();
    for (const auto& [action, text] : actions_) {
        bool enabled = any;
        // Moving needs room: a selection that starts at channel 1 disables Move Up, and one that
        // ends at kMaxChannels disables Move Down. The first() and last() checks treat the
        // selected list as ascending.
        if (text == T::MenuMoveChannelsUp) enabled = any && rows.first() > 1;
        if (text == T::MenuMoveChannelsDown) enabled = any && rows.last() < kMaxChannels;
        // Sort needs no selection, since its dialog can sort all channels; it only needs an active
        // grid with no cell being edited.
        if (text == T::MenuSortChannels) {
            ChannelGridView* grid = activeGrid();
            enabled = grid && !grid->isEditingCell();
        }
        action->setEnabled(enabled);
    }
}

// ---- Running an operation -----------------------------------------------------------

bool ChannelRowCommands::run(const DataHistory::StepName& name,
                             const std::function<bool(RadioData&)>& change,
                             const QList<int>& selectAfter) {
    // Input still pending in an editor is committed first, so the change starts from data that
    // includes it.
    window_.commitPendingInput();
    const std::optional<QList<ReferenceChange>> references =
        window_.channels().changeRows(name, change);
    // Without a result from changeRows, run returns false before the selection or the status line
    // changes.
    if (!references) return false;
    QMdiSubWindow* sub = window_.editor(QStringLiteral("frmCommChInfo"));
    // The grid is found by name rather than through activeGrid, so the rows are selected even when
    // the grid is not the current window.
    if (auto* grid = sub ? qobject_cast<ChannelGridWindow*>(sub->widget()) : nullptr)
        grid->grid()->selectChannels(selectAfter);
    QString line = name();
    // Each reference that followed the changed rows is described, and the descriptions, joined by
    // "; ", follow the step's name on the status line.
    if (!references->isEmpty()) {
        QStringList moved;
        for (const ReferenceChange& reference : *references)
            moved << referenceText(reference);
        line = fillPlaceholders(txt(T::RowsResult), {line, moved.join(QStringLiteral("; "))});
    }
    window_.showStatusMessage(line);
    updateActions();
    return true;
}

void ChannelRowCommands::copy() {
    const QList<int> rows = selected();
    if (rows.isEmpty()) return;
    // Two formats go on the clipboard: the program's own MIME type, which clipboardRows reads
    // first to get exact rows back, and plain text of the rows for other programs. The clipboard
    // takes ownership of mime.
    const RadioData& data = state_.workspace.curData;
    const QList<ChannelRow> copied = copyChannelRows(data, rows);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kChannelRowsMimeType), encodeChannelRows(copied));
    mime->setText(channelRowsText(copied, data));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void ChannelRowCommands::cut() {
    const QList<int> rows = selected();
    if (rows.isEmpty()) return;
    // Cut is a copy followed by a clear, so the rows keep their numbers and become empty, later
    // channels stay where they are, and the cleared rows remain selected.
    copy();
    run(
        channelRowsStep(T::StepCutChannels, T::StepCutChannel, int(rows.size()), rows.first()),
        [&](RadioData& d) {
            clearChannelRows(d, rows);
            return true;
        },
        rows);
}

void ChannelRowCommands::paste() {
    const QList<int> rows = selected();
    if (rows.isEmpty()) return;
    // The paste starts at the first selected channel however many are selected, and the rows fill
    // consecutive channels from there.
    const int target = rows.first();
    const std::optional<QList<ChannelRow>> pasted = clipboardRows(target);
    if (!pasted || pasted->isEmpty()) return;
    pasteRows(
        target, *pasted,
        channelRowsStep(T::StepPasteChannels, T::StepPasteChannel, int(pasted->size()), target));
}

// The rows on the clipboard: those another instance of the program put
// there, else text of a channel list read by the CSV import's rules (with
// its report when a row was skipped or changed).
std::optional<QList<ChannelRow>> ChannelRowCommands::clipboardRows(int target) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kChannelRowsMimeType);
    // Rows in the program's own format are used as they are, with no report; if they do not
    // decode, the text is read instead.
    if (mime && mime->hasFormat(type))
        if (std::optional<QList<ChannelRow>> rows = decodeChannelRows(mime->data(type)))
            return rows;
    const PastedText text =
        readChannelRowsText(mime ? mime->text() : QString(), state_.workspace.curData,
                            state_.workspace.identity, target);
    if (!text.ok) {
        prompter_.tell(window_.mainWidget(), text.error.render(langIndex()),
                       Prompter::Icon::Exclamation);
        return std::nullopt;
    }
    // Text that gives neither rows nor notes pastes nothing, and says nothing.
    if (text.rows.isEmpty() && text.notes.isEmpty()) return std::nullopt;
    if (!text.notes.isEmpty()) {
        PasteChannelsDialog report(text, target, window_.mainWidget());
        // With notes, the report is shown first; cancelling it, or accepting it while
        // text.complete() is false, pastes nothing.
        if (report.exec() != QDialog::Accepted || !text.complete()) return std::nullopt;
    }
    return text.rows;
}

bool ChannelRowCommands::pasteRows(int target, const QList<ChannelRow>& rows,
                                   const DataHistory::StepName& name) {
    const RadioData& data = state_.workspace.curData;
    // The rows fill target to target + n - 1, so 3 rows at target kMaxChannels - 1 would need
    // channel kMaxChannels + 1 and are refused.
    if (target + rows.size() - 1 > kMaxChannels) {
        prompter_.tell(window_.mainWidget(),
                       fillPlaceholders(txt(T::RowsNoRoom),
                                        {QString::number(rows.size()), QString::number(target)}),
                       Prompter::Icon::Exclamation);
        return false;
    }
    const FreqLimits limits = FreqLimits::of(state_.workspace.identity, data.options.bandExtension);
    // One row outside the band refuses the whole paste; the message names that row's channel and
    // its receive frequency, read up to its first NUL.
    if (const int outside = firstRowOutsideBand(rows, limits); outside >= 0) {
        const ChannelRecord& row = *rows[outside];
        prompter_.tell(
            window_.mainWidget(),
            fillPlaceholders(txt(T::PasteOutsideBand),
                             {QString::number(row.chNo),
                              QString::fromLatin1(trimAtNul(row.rxFreq.view())), limits.bandText}),
            Prompter::Icon::Exclamation);
        return false;
    }
    // When channels would be replaced, the user is asked first. The question gives their count and
    // names at most ten of them: with 12 replaced it lists the first ten, then "...".
    const QList<int> replaced = channelsReplacedByPaste(data, target, int(rows.size()));
    if (!replaced.isEmpty()) {
        QStringList named;
        for (int channel : replaced.mid(0, kNamedChannels))
            named << QString::number(channel);
        if (replaced.size() > kNamedChannels) named << QStringLiteral("...");
        const QString question =
            fillPlaceholders(txt(T::PasteReplaceQuestion),
                             {QString::number(replaced.size()), named.join(QStringLiteral(", "))});
        if (prompter_.ask(window_.mainWidget(), question, Prompter::Buttons::OkCancel,
                          Prompter::Icon::Question) != Prompter::Answer::Ok)
            return false;
    }
    // The pasted channels become the selection.
    return run(
        name, [&](RadioData& d) { return pasteChannelRows(d, target, rows); },
        range(target, rows.size()));
}

void ChannelRowCommands::insertEmpty() {
    const QList<int> rows = selected();
    if (rows.isEmpty()) return;
    const int at = rows.first();
    // An insert is refused whenever the last channel holds data. Otherwise an empty channel goes
    // in at the first selected channel, which is then selected.
    if (state_.workspace.curData.findChannel(kMaxChannels)) {
        prompter_.tell(window_.mainWidget(), txt(T::InsertRefused), Prompter::Icon::Exclamation);
        return;
    }
    run(channelRowsStep(T::StepInsertChannel, T::StepInsertChannel, 1, at),
        [at](RadioData& d) { return insertEmptyChannel(d, at); }, {at});
}

void ChannelRowCommands::deleteRows() {
    const QList<int> rows = selected();
    if (rows.isEmpty()) return;
    // After a delete, only the first selected position is selected again.
    run(channelRowsStep(T::StepDeleteChannels, T::StepDeleteChannel, int(rows.size()),
                        rows.first()),
        [&](RadioData& d) {
            deleteChannelRows(d, rows);
            return true;
        },
        {rows.first()});
}

void ChannelRowCommands::clearRows() {
    const QList<int> rows = selected();
    if (rows.isEmpty()) return;
    run(
        channelRowsStep(T::StepClearChannels, T::StepClearChannel, int(rows.size()), rows.first()),
        [&](RadioData& d) {
            clearChannelRows(d, rows);
            return true;
        },
        rows);
}

void ChannelRowCommands::move(int direction) {
    const QList<int> rows = selected();
    if (rows.isEmpty()) return;
    // The selection follows the rows: with direction -1, channels 4 and 5 become 3 and 4.
    QList<int> after;
    for (int channel : rows)
        after << channel + direction;
    const T many = direction < 0 ? T::StepMoveUpChannels : T::StepMoveDownChannels;
    const T one = direction < 0 ? T::StepMoveUpChannel : T::StepMoveDownChannel;
    run(
        channelRowsStep(many, one, int(rows.size()), rows.first()),
        [&](RadioData& d) { return moveChannelRows(d, rows, direction); }, after);
}

void ChannelRowCommands::sort() {
    ChannelGridView* grid = activeGrid();
    if (!grid) return;
    const QList<int> rows = selected();
    SortChannelsDialog dialog(int(rows.size()), window_.mainWidget());
    if (dialog.exec() != QDialog::Accepted) return;
    // Choosing all channels gives an empty places list, which the count below reads as every
    // channel.
    const QList<int> places = dialog.allChannels() ? QList<int>{} : rows;
    const RadioData& data = state_.workspace.curData;
    // sorted counts only the channels in use among places, for the step's name: 10 selected with 7
    // in use gives 7.
    int sorted = 0;
    for (int channel = 1; channel <= kMaxChannels; ++channel)
        if ((places.isEmpty() || places.contains(channel)) && data.findChannel(channel)) ++sorted;
    const ChannelSortKey key = dialog.key();
    const bool descending = dialog.descending();
    run(
        channelRowsStep(T::StepSortChannels, T::StepSortChannels, sorted, sorted),
        [&](RadioData& d) {
            sortChannelRows(d, places, key, descending);
            return true;
        },
        rows);
}

void ChannelRowCommands::drop(const QList<int>& channels, int target, bool copying) {
    const int count = int(channels.size());
    // A copying drop is a paste of copies at target, with the same room, band and replacement
    // checks as a paste.
    if (copying) {
        pasteRows(target, copyChannelRows(state_.workspace.curData, channels),
                  channelRowsStep(T::StepDropCopyChannels, T::StepDropCopyChannel, count,
                                  channels.first(), target));
        return;
    }
    // A moving drop checks only for room; the rows land on target to target + count - 1 and are
    // selected there.
    if (target + count - 1 > kMaxChannels) {
        prompter_.tell(
            window_.mainWidget(),
            fillPlaceholders(txt(T::RowsNoRoom), {QString::number(count), QString::number(target)}),
            Prompter::Icon::Exclamation);
        return;
    }
    run(
        channelRowsStep(T::StepDragChannels, T::StepDragChannel, count, channels.first(), target),
        [&](RadioData& d) { return moveChannelRowsTo(d, channels, target); }, range(target, count));
}

} // namespace zelk7m
