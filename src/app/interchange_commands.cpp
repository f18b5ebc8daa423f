// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange_commands.h"

#include "child_windows.h"
#include "interchange_windows.h"
#include "main_window.h"
#include "program_icon.h"

#include "editors/channels/channel_grid.h"
#include "editors/channels/channel_table_model.h"
#include "editors/data_history.h"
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
// Action object names and their texts.
struct Entry {
    const char* name;
    T text;
};
constexpr Entry entries[] = {
    {"mnuImportChannels", T::MenuImportChannels}, {"mnuExportChannels", T::MenuExportChannels},
    {"mnuCompareWith", T::MenuCompareWith},       {"mnuExportReport", T::MenuExportReport},
    {"mnuCheckData", T::MenuCheckData},
};
constexpr int ShownProblems = 10;

QString csvFilter() {
    return Txt(T::CsvFileFilter) + QStringLiteral(" (*.csv)");
}
} // namespace

InterchangeCommands::InterchangeCommands(MainWindow& window, AppState& state, Prompter& prompter)
    : QObject(&window), window_(window), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("InterchangeCommands"));
    choosePrinter = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    connect(add("mnuImportChannels"), &QAction::triggered, this,
            &InterchangeCommands::importChannels);
    connect(add("mnuExportChannels"), &QAction::triggered, this,
            &InterchangeCommands::exportChannels);
    connect(add("mnuCompareWith"), &QAction::triggered, this, &InterchangeCommands::compareWith);
    connect(add("mnuExportReport"), &QAction::triggered, this, &InterchangeCommands::exportReport);
    connect(add("mnuCheckData"), &QAction::triggered, this, &InterchangeCommands::checkData);
    placeActions();
    retranslate();
}

QAction* InterchangeCommands::add(const char* name) {
    auto* action = new QAction(&window_);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void InterchangeCommands::placeActions() {
    auto action = [this](const char* name) {
        return window_.findChild<QAction*>(QString::fromLatin1(name));
    };
    QAction* print = action("mnuFilePrint");
    if (auto* file = window_.findChild<QMenu*>(QStringLiteral("mnuFile")); file && print) {
        // New, Open, Save, Save As | Import, Export, Compare | Print, Export Report | Exit
        file->insertSeparator(print);
        for (const char* name : {"mnuImportChannels", "mnuExportChannels", "mnuCompareWith"})
            file->insertAction(print, action(name));
        file->insertSeparator(print);
        const QList<QAction*> all = file->actions();
        const qsizetype at = all.indexOf(print);
        file->insertAction(at + 1 < all.size() ? all[at + 1] : nullptr, action("mnuExportReport"));
        connect(print, &QAction::triggered, this, &InterchangeCommands::print);
    }
    if (auto* program = window_.findChild<QMenu*>(QStringLiteral("mnuProgram")))
        program->insertAction(action("mnuWriteToRadio"), action("mnuCheckData"));
}

void InterchangeCommands::retranslate() {
    for (const Entry& e : entries) {
        SetActionText(window_.findChild<QAction*>(QString::fromLatin1(e.name)), e.text);
    }
}

// ---- Commands -------------------------------------------------------------------

QString InterchangeCommands::savePath(const QString& suffix, const QString& filter) {
    const QString current = QFileInfo(state_.workspace.CurFileName).completeBaseName();
    QString path = prompter_.saveFileName(&window_, current + suffix, filter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += suffix;
    return path;
}

void InterchangeCommands::exportChannels() {
    const QString path = savePath(QStringLiteral(".csv"), csvFilter());
    if (path.isEmpty()) return;
    const FileResult written =
        WriteFileAtomically(path, ExportChannelsCsv(state_.workspace.CurData));
    if (!written.ok()) prompter_.tell(&window_, Txt(T::FileError), Prompter::Icon::Exclamation);
}

void InterchangeCommands::importChannels() {
    const QString path = prompter_.openFileName(&window_, csvFilter());
    if (path.isEmpty()) return;
    const InputBytes in = ReadInputFile(path, CsvInputLimit);
    if (in.error) {
        prompter_.tell(&window_, in.error->render(LangIndex()), Prompter::Icon::Exclamation);
        return;
    }
    const RadioData base = state_.workspace.CurData;
    const RadioIdentity identity = state_.workspace.Identity;
    auto run = [bytes = in.bytes, base, identity](bool renumber) {
        return ImportChannelsCsv(bytes, base, identity, {renumber});
    };
    const CsvImport first = run(false);
    if (!first.ok) {
        prompter_.tell(&window_, first.error.render(LangIndex()), Prompter::Icon::Exclamation);
        return;
    }
    FrmImportChannels dialog(path, base, run, &window_);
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
        prompter_.openFileName(&window_, Txt(T::DataFile) + QStringLiteral(" (*.dat)"));
    if (path.isEmpty()) return;
    RadioData other;
    const FileResult read = ReadDataFile(path, other);
    if (!read.ok()) {
        prompter_.tell(&window_,
                       Txt(read.status == FileResult::Status::VersionError ? T::FileVersionError
                                                                           : T::FileError),
                       Prompter::Icon::Exclamation);
        return;
    }
    auto* compare =
        new FrmCompare(DiffData(state_.workspace.CurData, other, LangIndex()), FileTitleOf(path));
    connect(compare, &FrmCompare::channelRequested, this, &InterchangeCommands::showChannel);
    ShowChildWindow(window_, compare, QStringLiteral("FrmCompare"));
}

void InterchangeCommands::checkData() {
    if (checkWindow_) {
        if (auto* check = qobject_cast<FrmCheckData*>(checkWindow_->widget())) check->refresh();
        window_.mdiArea()->setActiveSubWindow(checkWindow_);
        return;
    }
    auto* check = new FrmCheckData(
        [this] { return CheckData(state_.workspace.CurData, state_.workspace.Identity); });
    connect(check, &FrmCheckData::channelRequested, this, &InterchangeCommands::showChannel);
    checkWindow_ = ShowChildWindow(window_, check, QStringLiteral("FrmCheckData"));
}

void InterchangeCommands::showChannel(int channel) {
    window_.ShowEditor(QStringLiteral("frmCommChInfo"));
    QMdiSubWindow* sub = window_.editor(QStringLiteral("frmCommChInfo"));
    auto* grid = sub ? qobject_cast<FrmCommChInfo*>(sub->widget()) : nullptr;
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
    if (!choosePrinter(printer, &window_)) return;
    const ReportSource source{&state_.workspace.CurData, state_.workspace.Identity,
                              FileTitleOf(state_.workspace.CurFileName), LangIndex()};
    if (PaintReport(source, printer) == 0)
        prompter_.tell(&window_, Txt(T::FileError), Prompter::Icon::Exclamation);
}

void InterchangeCommands::exportReport() {
    const QString path = savePath(QStringLiteral(".pdf"),
                                  Txt(T::ReportFileFilter) + QStringLiteral(" (*.pdf *.html)"));
    if (path.isEmpty()) return;
    const ReportSource source{&state_.workspace.CurData, state_.workspace.Identity,
                              FileTitleOf(state_.workspace.CurFileName), LangIndex()};
    if (!ExportReport(source, path).ok())
        prompter_.tell(&window_, Txt(T::FileError), Prompter::Icon::Exclamation);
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
    return prompter_.ask(&window_, question, Prompter::Buttons::OkCancel,
                         Prompter::Icon::Exclamation) == Prompter::Answer::Ok;
}

// ---- Hooks of the main window -----------------------------------------------------

void InstallInterchangeCommands(MainWindow& window, AppState& state, Prompter& prompter) {
    new InterchangeCommands(window, state, prompter);
}

void RetranslateInterchangeCommands(MainWindow& window) {
    if (auto* commands = window.findChild<InterchangeCommands*>()) commands->retranslate();
}

bool ConfirmWriteDespiteProblems(MainWindow& window) {
    auto* commands = window.findChild<InterchangeCommands*>();
    return !commands || commands->confirmWrite();
}

} // namespace zelk7m
