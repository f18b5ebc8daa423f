// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace zelk7m {

// Where the program's files are, for one run.
//
// Installed, the program data (Init/ with the model templates, language/
// with the texts of the port search and the batch editor, dec.tbl and the
// splash pictures) is read where it was installed and never copied, so an
// upgrade reaches every user at once. The user's settings files (mysetup.ini,
// Setting.ini, Habit.ini, BatchFun.ini, TestData.ini) live in the config
// folder, $XDG_CONFIG_HOME/zelk7m; the backups in the data folder,
// $XDG_DATA_HOME/zelk7m, where a program data file of the user's own is also
// taken before the installed one.
//
// One folder holds everything, laid out as the radio's Windows software lays
// out its program folder (mysetup.ini in language/), when $ZELK7M_HOME is set
// (a portable folder; it gets the installed files it lacks) or when the
// executable's folder holds Init/ and is writable (a build tree).
struct ProgramFolders {
    QString installed; // the program data as installed
    QString config;    // the user's settings files
    QString userData;  // backups and the user's own program data files
    bool oneFolder = false;
    QString filledFrom; // $ZELK7M_HOME: the installed files it gets what it lacks from

    // The path of one of the program's files, given as in the one-folder
    // layout: "Init/VM517_3.dat", "language/english.ini", "dec.tbl",
    // "language/mysetup.ini", "Habit.ini", "backups". A folder of program
    // data ("Init", "language") is the installed one.
    QString path(const QString& relative) const;
    // The folders newData looks for a model template in, the user's first.
    QStringList templateFolders() const;
};

// What the environment of a run says about the folders.
struct FolderPlaces {
    QString executableFolder;
    QString zelk7mHome;   // $ZELK7M_HOME
    QString configHome;   // $XDG_CONFIG_HOME, else ~/.config
    QString dataHome;     // $XDG_DATA_HOME, else ~/.local/share
    QStringList dataDirs; // $XDG_DATA_DIRS, else /usr/local/share, /usr/share

    static FolderPlaces ofThisRun();
};

// The folders the places give; looks only, changes nothing. The installed
// program data is the executable's folder when it holds Init/, else
// ../share/zelk7m beside it, else zelk7m/ of the first $XDG_DATA_DIRS folder
// that holds Init/.
ProgramFolders findProgramFolders(const FolderPlaces& places);

// The per-user folder of version 0.1.0 ($XDG_DATA_HOME/zelk7m, filled with
// copies of the installed files) taken over by the installed layout.
struct FolderTakeOver {
    QString from;        // the data folder
    QStringList moved;   // settings files moved into the config folder
    QStringList removed; // copies equal to the installed files, removed
    QStringList kept;    // program data files the user changed: kept and used
    bool happened() const { return !moved.isEmpty() || !removed.isEmpty() || !kept.isEmpty(); }
    // What the command-line programs say about the kept files, once:
    // "these program files in FOLDER differ from the installed ones and are
    // used instead of them: Init/VM517_3.dat; delete them to use the
    // installed files". Empty when none was kept.
    QString keptNote() const;
};

// Makes the folders ready: fills $ZELK7M_HOME with the installed files it
// lacks; installed, makes the config folder, takes over a 0.1.0 folder once
// (settings files move into the config folder, a copy of program data is
// removed only when it equals the installed file) and gives the config
// folder the installed default mysetup.ini when it has none.
FolderTakeOver prepareProgramFolders(const ProgramFolders& folders);

// This run's folders, found and prepared on first use.
const ProgramFolders& currentProgramFolders();
// The installed program data folder of this run (the one folder, if so).
QString programFolder();
// currentProgramFolders().path(relative).
QString programPath(const QString& relative);
// currentProgramFolders().templateFolders(): what newData takes.
QStringList currentTemplateFolders();
// What preparing this run's folders took over: nothing on most runs, and
// nothing before the folders are first used (a --help uses none).
FolderTakeOver programFoldersTakenOver();
// Forgets this run's folders (tests change ZELK7M_HOME and the XDG folders).
void resetProgramFolder();

} // namespace zelk7m
