// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange_commands.h"

#include "child_windows.h"
#include "interchange_windows.h"
#include "program_icon.h"
#include "prompter.h"
#include "window_services.h"

#include "editors/channels/channel_grid.h"
#include "editors/channels/channel_table_model.h"
#include "editors/data_history.h"
#include "files/app_state.h"
#include "interchange/csv_channels.h"
#include "interchange/data_checks.h"
#include "interchange/data_diff.h"
#include "interchange/input_file.h"
#include "lang/texts.h"
#include "model/text_codecs.h"
#include "report/report.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace zelk7m {

namespace {
// At most ten problems are listed in the write question; any further ones appear as a single
// "...".
constexpr int kShownProblems = 10;

QString csvFilter() {
    return txt(T::CsvFileFilter) + QStringLiteral(" (*.csv)");
}
} // namespace

InterchangeCommands::InterchangeCommands(WindowServices& window, AppState& state,
                                         Prompter& prompter, const MainMenus& menus)
    : QObject(window.mainWidget()), window_(window), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("InterchangeCommands"));
    // A replaceable member: the default runs Qt's print dialog and counts only Accepted as a
    // choice.
    choosePrinter = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    placeActions(menus);
    retranslate();
}

QAction* InterchangeCommands::add(const char* name, T text, void (InterchangeCommands::*slot)()) {
    auto* action = new QAction(window_.mainWidget());
    action->setObjectName(QString::fromLatin1(name));
    // Each action is kept with its text id, so retranslate can rename all of them after a language
    // change.
    actions_.append({action, text});
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void InterchangeCommands::placeActions(const MainMenus& menus) {
    QAction* import =
        add("mnuImportChannels", T::MenuImportChannels, &InterchangeCommands::importChannels);
    QAction* exportChannels =
        add("mnuExportChannels", T::MenuExportChannels, &InterchangeCommands::exportChannels);
    QAction* compare = add("mnuCompareWith", T::MenuCompareWith, &InterchangeCommands::compareWith);
    QAction* report =
        add("mnuExportReport", T::MenuExportReport, &InterchangeCommands::exportReport);
    QAction* check = add("mnuCheckData", T::MenuCheckData, &InterchangeCommands::checkData);
    // Without a File menu and its Print entry, the three file actions and the report are placed in
    // no menu, and Print is not connected.
    if (QMenu* file = menus.file; file && menus.filePrint) {
        QAction* print = menus.filePrint;
        // New, Open, Save, Save As | Import, Export, Compare | Print, Export Report | Exit
        file->insertSeparator(print);
        for (QAction* action : {import, exportChannels, compare})
            file->insertAction(print, action);
        file->insertSeparator(print);
        const QList<QAction*> all = file->actions();
        const qsizetype at = all.indexOf(print);
        // The report goes right after Print: it is inserted before the action following Print, or
        // appended when Print is last.
        file->insertAction(at + 1 < all.size() ? all[at + 1] : nullptr, report);
        connect(print, &QAction::triggered, this, &InterchangeCommands::print);
    }
    // Check Data goes before Write to Radio. If that action is null, insertAction appends it at
    // the end.
    if (menus.program) menus.program->insertAction(menus.writeToRadio, check);
}

void InterchangeCommands::retranslate() {
    for (const auto& [action, text] : actions_)
        setActionText(action, text);
}

// ---- Commands -------------------------------------------------------------------

QString InterchangeCommands::savePath(const QString& suffix, const QString& filter) {
    // The suggested name is the current base name plus the suffix. For example, "/d/fleet.dat"
    // suggests "fleet.csv".
    const QString current = QFileInfo(state_.workspace.curFileName).completeBaseName();
    QString path = prompter_.saveFileName(window_.mainWidget(), current + suffix, filter);
    // A suffix is added only when the chosen name has none. So "list" becomes "list.csv", while
    // "list.txt" is kept as it is.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += suffix;
    return path;
}

void InterchangeCommands::exportChannels() {
    const QString path = savePath(QStringLiteral(".csv"), csvFilter());
    if (path.isEmpty()) return;
    const FileResult written =
        writeFileAtomically(path, exportChannelsCsv(state_.workspace.curData));
    if (!written.ok())
        prompter_.tell(window_.mainWidget(), txt(T::FileError), Prompter::Icon::Exclamation);
}

void InterchangeCommands::importChannels() {
    const QString path = prompter_.openFileName(window_.mainWidget(), csvFilter());
    if (path.isEmpty()) return;
    // The read is limited to kCsvInputLimit bytes. Its error is shown in the current language.
    const InputBytes in = readInputFile(path, kCsvInputLimit);
    if (in.error) {
        prompter_.tell(window_.mainWidget(), in.error->render(langIndex()),
                       Prompter::Icon::Exclamation);
        return;
    }
    const RadioData base = state_.workspace.curData;
    const RadioIdentity identity = state_.workspace.identity;
    // The bytes, the base data and the identity are captured, so the dialog can run the import
    // again, with or without renumbering, without touching the working data.
    auto run = [bytes = in.bytes, base, identity](bool renumber) {
        return importChannelsCsv(bytes, base, identity, {renumber});
    };
    // The first run, without renumbering, must succeed before the dialog opens.
    const CsvImport first = run(false);
    if (!first.ok) {
        prompter_.tell(window_.mainWidget(), first.error.render(langIndex()),
                       Prompter::Icon::Exclamation);
        return;
    }
    ImportChannelsDialog dialog(path, base, run, window_.mainWidget());
    // A cancelled dialog, or one whose result imported no channel, leaves the working data
    // unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.result().imported == 0) return;
    replaceWorkingData(dialog.result().data);
}

// The editors close first, so what they still store goes into the data the
// import replaces; the import is one step of the undo history.
void InterchangeCommands::replaceWorkingData(const RadioData& data) {
    window_.closeCurAllWindows();
    state_.workspace.curData = data;
    // The step is recorded after the data was replaced and is named after the menu entry.
    window_.history().record(namedStep(T::MenuImportChannels));
    window_.showEditor(QStringLiteral("frmCommChInfo"));
    window_.cascadeChildWindows();
}

void InterchangeCommands::compareWith() {
    const QString path =
        prompter_.openFileName(window_.mainWidget(), txt(T::DataFile) + QStringLiteral(" (*.dat)"));
    if (path.isEmpty()) return;
    RadioData other;
    // The other file is read into its own RadioData. The working data is only compared with it.
    const FileResult read = readDataFile(path, other);
    if (!read.ok()) {
        prompter_.tell(window_.mainWidget(),
                       txt(read.status == FileResult::Status::VersionError ? T::FileVersionError
                                                                           : T::FileError),
                       Prompter::Icon::Exclamation);
        return;
    }
    auto* compare = new CompareWindow(diffData(state_.workspace.curData, other, langIndex()),
                                      fileTitleOf(path));
    // Clicking a difference jumps to that channel in the channel grid.
    connect(compare, &CompareWindow::channelRequested, this, &InterchangeCommands::showChannel);
    showChildWindow(window_, compare, QStringLiteral("FrmCompare"));
}

void InterchangeCommands::checkData() {
    if (checkWindow_) {
        // Reopening refreshes the open check window and brings it to the front rather than making
        // another.
        if (auto* check = qobject_cast<CheckDataWindow*>(checkWindow_->widget())) check->refresh();
        window_.mdiArea()->setActiveSubWindow(checkWindow_);
        return;
    }
    auto* check = new CheckDataWindow(
        [this] { return zelk7m::checkData(state_.workspace.curData, state_.workspace.identity); });
    connect(check, &CheckDataWindow::channelRequested, this, &InterchangeCommands::showChannel);
    checkWindow_ = showChildWindow(window_, check, QStringLiteral("FrmCheckData"));
}

void InterchangeCommands::showChannel(int channel) {
    window_.showEditor(QStringLiteral("frmCommChInfo"));
    QMdiSubWindow* sub = window_.editor(QStringLiteral("frmCommChInfo"));
    auto* grid = sub ? qobject_cast<ChannelGridWindow*>(sub->widget()) : nullptr;
    // If the grid editor is not open or is not a ChannelGridWindow, nothing is selected.
    if (!grid) return;
    window_.mdiArea()->setActiveSubWindow(sub);
    // Model row r is the grid row of channel r (row 0 the VFO).
    const QModelIndex cell = grid->grid()->model()->index(channel, 1);
    grid->grid()->setCurrentIndex(cell);
    grid->grid()->scrollTo(cell);
    grid->grid()->setFocus();
}

void InterchangeCommands::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(txt(T::ReportTitle));
    // A cancelled printer choice prints nothing.
    if (!choosePrinter(printer, window_.mainWidget())) return;
    const ReportSource source{&state_.workspace.curData, state_.workspace.identity,
                              fileTitleOf(state_.workspace.curFileName), langIndex()};
    // A result of 0 from paintReport is reported as a file error.
    if (paintReport(source, printer) == 0)
        prompter_.tell(window_.mainWidget(), txt(T::FileError), Prompter::Icon::Exclamation);
}

void InterchangeCommands::exportReport() {
    // The suggested suffix is ".pdf", while the filter also offers ".html".
    const QString path = savePath(QStringLiteral(".pdf"),
                                  txt(T::ReportFileFilter) + QStringLiteral(" (*.pdf *.html)"));
    if (path.isEmpty()) return;
    const ReportSource source{&state_.workspace.curData, state_.workspace.identity,
                              fileTitleOf(state_.workspace.curFileName), langIndex()};
    if (!zelk7m::exportReport(source, path).ok())
        prompter_.tell(window_.mainWidget(), txt(T::FileError), Prompter::Icon::Exclamation);
}

bool InterchangeCommands::confirmWrite() {
    const QList<Problem> problems =
        zelk7m::checkData(state_.workspace.curData, state_.workspace.identity);
    // With no problem found, the write goes on without a question.
    if (problems.isEmpty()) return true;
    QStringList lines;
    for (const Problem& p : problems.mid(0, kShownProblems))
        lines << p.render(langIndex());
    if (problems.size() > kShownProblems) lines << QStringLiteral("...");
    // Example: with 14 problems, the first ten lines plus "..." are shown and the count
    // placeholder gets "14". Only OK lets the write go on.
    const QString question =
        fillPlaceholders(txt(T::WriteWithProblems),
                         {QString::number(problems.size()), lines.join(QLatin1Char('\n'))});
    return prompter_.ask(window_.mainWidget(), question, Prompter::Buttons::OkCancel,
                         Prompter::Icon::Exclamation) == Prompter::Answer::Ok;
}

} // namespace zelk7m
