// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_commands.h"

#include "window_services.h"

#include "editors/data_history.h"
#include "files/app_state.h"
#include "files/data_file.h"
#include "lang/texts.h"
#include "model/text_codecs.h"

namespace zelk7m {

FileCommands::FileCommands(WindowServices& window, AppState& state, Prompter& prompter,
                           DataHistory& history)
    : QObject(window.mainWidget()), window_(window), state_(state), prompter_(prompter),
      history_(history) {}

QString FileCommands::dataFileFilter() const {
    return txt(T::DataFile) + QStringLiteral(" (*.dat)");
}

void FileCommands::showFileResult(const FileResult& result) {
    if (result.ok()) return;
    prompter_.tell(
        window_.mainWidget(),
        txt(result.status == FileResult::Status::VersionError ? T::FileVersionError : T::FileError),
        Prompter::Icon::Exclamation);
}

void FileCommands::newWithQuestion() {
    if (!mayDiscardData()) return;
    if (prompter_.ask(window_.mainWidget(), txt(T::AllDataCleared), Prompter::Buttons::OkCancel,
                      Prompter::Icon::Exclamation) == Prompter::Answer::Ok)
        window_.loadNewDoc(true);
}

// The command goes on after No, or after Yes when the save succeeded; Cancel,
// a cancelled file dialog or a failed save stop it. What is still typed
// counts as changed.
bool FileCommands::mayDiscardData() {
    window_.commitPendingInput();
    if (!state_.workspace.dataDiffers()) return true;
    switch (prompter_.ask(window_.mainWidget(), txt(T::FileModified),
                          Prompter::Buttons::YesNoCancel, Prompter::Icon::Exclamation)) {
    case Prompter::Answer::Yes:
        return state_.workspace.dataModified ? saveUnderChosenName()
                                             : saveTo(state_.workspace.curFileName);
    case Prompter::Answer::No:
        return true;
    default:
        return false;
    }
}

void FileCommands::openFile() {
    if (!mayDiscardData()) return;
    const QString path = prompter_.openFileName(window_.mainWidget(), dataFileFilter());
    if (!path.isEmpty()) openPath(path);
}

// The editors close before the file's data arrives, so nothing they still
// store lands in it; a file that cannot be read leaves them open.
bool FileCommands::openPath(const QString& path) {
    RadioData probe;
    FileResult result = readDataFile(path, probe);
    if (result.ok()) {
        window_.closeCurAllWindows();
        result = state_.workspace.openDataFile(path);
        if (!result.ok()) window_.showEditor(QStringLiteral("frmCommChInfo"));
    }
    showFileResult(result);
    if (!result.ok()) return false;
    window_.showNewData();
    return true;
}

bool FileCommands::saveTo(const QString& path) {
    const FileResult result = state_.workspace.saveDataFile(path);
    history_.settle(); // the model block the save puts into the data
    showFileResult(result);
    window_.updateCaption();
    return result.ok();
}

// What is still typed in an editor is part of the data saved.
void FileCommands::save() {
    window_.commitPendingInput();
    if (state_.workspace.dataModified) {
        saveUnderChosenName();
        return;
    }
    const QString question = QLatin1Char('"') + fileTitleOf(state_.workspace.curFileName) +
                             QLatin1Char('"') + txt(T::FileOverwrite);
    if (prompter_.ask(window_.mainWidget(), question, Prompter::Buttons::OkCancel,
                      Prompter::Icon::Question) == Prompter::Answer::Ok)
        saveTo(state_.workspace.curFileName);
}

void FileCommands::saveAs() {
    window_.commitPendingInput();
    saveUnderChosenName();
}

bool FileCommands::saveUnderChosenName() {
    const QString path = prompter_.saveFileName(window_.mainWidget(), state_.workspace.curFileName,
                                                dataFileFilter());
    return !path.isEmpty() && saveTo(path);
}

} // namespace zelk7m
