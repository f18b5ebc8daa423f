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
constexpr int ShownProblems = 10;

QString csvFilter() {
    return Txt(T::CsvFileFilter) + QStringLiteral(" (*.csv)");
}
} // namespace

InterchangeCommands::InterchangeCommands(WindowServices& window, AppState& state,
                                         Prompter& prompter, const MainMenus& menus)
    : QObject(window.mainWidget()), window_(window), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("InterchangeCommands"));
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
    if (QMenu* file = menus.file; file && menus.filePrint) {
        QAction* print = menus.filePrint;
        // New, Open, Save, Save As | Import, Export, Compare | Print, Export Report | Exit
        file->insertSeparator(print);
        for (QAction* action : {import, exportChannels, compare})
            file->insertAction(print, action);
        file->insertSeparator(print);
        const QList<QAction*> all = file->actions();
        const qsizetype at = all.indexOf(print);
        file->insertAction(at + 1 < all.size() ? all[at + 1] : nullptr, report);
        connect(print, &QAction::triggered, this, &InterchangeCommands::print);
    }
    if (menus.program) menus.program->insertAction(menus.writeToRadio, check);
}

void InterchangeCommands::retranslate() {
    for (const auto& [action, text] : actions_)
        SetActionText(action, text);
}

// ---- Commands -------------------------------------------------------------------

QString InterchangeCommands::savePath(const QString& suffix, const QString& filter) {
    const QString current = QFileInfo(state_.workspace.CurFileName).completeBaseName();
    QString path = prompter_.saveFileName(window_.mainWidget(), current + suffix, filter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += suffix;
    return path;
}

void InterchangeCommands::exportChannels() {
    const QString path = savePath(QStringLiteral(".csv"), csvFilter());
    if (path.isEmpty()) return;
    const FileResult written =
        WriteFileAtomically(path, ExportChannelsCsv(state_.workspace.CurData));
    if (!written.ok())
        prompter_.tell(window_.mainWidget(), Txt(T::FileError), Prompter::Icon::Exclamation);
}

void InterchangeCommands::importChannels() {
    const QString path = prompter_.openFileName(window_.mainWidget(), csvFilter());
    if (path.isEmpty()) return;
    const InputBytes in = ReadInputFile(path, CsvInputLimit);
    if (in.error) {
        prompter_.tell(window_.mainWidget(), in.error->render(LangIndex()),
                       Prompter::Icon::Exclamation);
        return;
    }
    const RadioData base = state_.workspace.CurData;
    const RadioIdentity identity = state_.workspace.Identity;
    auto run = [bytes = in.bytes, base, identity](bool renumber) {
        return ImportChannelsCsv(bytes, base, identity, {renumber});
    };
    const CsvImport first = run(false);
    if (!first.ok) {
        prompter_.tell(window_.mainWidget(), first.error.render(LangIndex()),
                       Prompter::Icon::Exclamation);
        return;
    }
    ImportChannelsDialog dialog(path, base, run, window_.mainWidget());
    if (dialog.exec() != QDialog::Accepted || dialog.result().imported == 0) return;
    replaceWorkingData(dialog.result().data);
}

// The editors close first, so what they still store goes into the data the
// import replaces; the import is one step of the undo history.
void InterchangeCommands::replaceWorkingData(const RadioData& data) {
    window_.CloseCurAllWindows();
    state_.workspace.CurData = data;
    window_.history().record(NamedStep(T::MenuImportChannels));
    window_.ShowEditor(QStringLiteral("frmCommChInfo"));
    window_.cascadeChildWindows();
}

void InterchangeCommands::compareWith() {
    const QString path =
        prompter_.openFileName(window_.mainWidget(), Txt(T::DataFile) + QStringLiteral(" (*.dat)"));
    if (path.isEmpty()) return;
    RadioData other;
    const FileResult read = ReadDataFile(path, other);
    if (!read.ok()) {
        prompter_.tell(window_.mainWidget(),
                       Txt(read.status == FileResult::Status::VersionError ? T::FileVersionError
                                                                           : T::FileError),
                       Prompter::Icon::Exclamation);
        return;
    }
    auto* compare =
        new CompareWindow(DiffData(state_.workspace.CurData, other, LangIndex()), FileTitleOf(path));
    connect(compare, &CompareWindow::channelRequested, this, &InterchangeCommands::showChannel);
    ShowChildWindow(window_, compare, QStringLiteral("FrmCompare"));
}

void InterchangeCommands::checkData() {
    if (checkWindow_) {
        if (auto* check = qobject_cast<CheckDataWindow*>(checkWindow_->widget())) check->refresh();
        window_.mdiArea()->setActiveSubWindow(checkWindow_);
        return;
    }
    auto* check = new CheckDataWindow(
        [this] { return CheckData(state_.workspace.CurData, state_.workspace.Identity); });
    connect(check, &CheckDataWindow::channelRequested, this, &InterchangeCommands::showChannel);
    checkWindow_ = ShowChildWindow(window_, check, QStringLiteral("FrmCheckData"));
}

void InterchangeCommands::showChannel(int channel) {
    window_.ShowEditor(QStringLiteral("frmCommChInfo"));
    QMdiSubWindow* sub = window_.editor(QStringLiteral("frmCommChInfo"));
    auto* grid = sub ? qobject_cast<ChannelGridWindow*>(sub->widget()) : nullptr;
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
    printer.setDocName(Txt(T::ReportTitle));
    if (!choosePrinter(printer, window_.mainWidget())) return;
    const ReportSource source{&state_.workspace.CurData, state_.workspace.Identity,
                              FileTitleOf(state_.workspace.CurFileName), LangIndex()};
    if (PaintReport(source, printer) == 0)
        prompter_.tell(window_.mainWidget(), Txt(T::FileError), Prompter::Icon::Exclamation);
}

void InterchangeCommands::exportReport() {
    const QString path = savePath(QStringLiteral(".pdf"),
                                  Txt(T::ReportFileFilter) + QStringLiteral(" (*.pdf *.html)"));
    if (path.isEmpty()) return;
    const ReportSource source{&state_.workspace.CurData, state_.workspace.Identity,
                              FileTitleOf(state_.workspace.CurFileName), LangIndex()};
    if (!ExportReport(source, path).ok())
        prompter_.tell(window_.mainWidget(), Txt(T::FileError), Prompter::Icon::Exclamation);
}

bool InterchangeCommands::confirmWrite() {
    const QList<Problem> problems = CheckData(state_.workspace.CurData, state_.workspace.Identity);
    if (problems.isEmpty()) return true;
    QStringList lines;
    for (const Problem& p : problems.mid(0, ShownProblems))
        lines << p.render(LangIndex());
    if (problems.size() > ShownProblems) lines << QStringLiteral("...");
    const QString question =
        FillPlaceholders(Txt(T::WriteWithProblems),
                         {QString::number(problems.size()), lines.join(QLatin1Char('\n'))});
    return prompter_.ask(window_.mainWidget(), question, Prompter::Buttons::OkCancel,
                         Prompter::Icon::Exclamation) == Prompter::Answer::Ok;
}

} // namespace zelk7m
