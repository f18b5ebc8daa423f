// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data_file.h"
#include "ted_file.h"

#include "model/band.h"
#include "model/radio_data.h"
#include "model/radio_info.h"

#include <QString>
#include <QStringList>

namespace zelk7m {

// The working data of one program run: the working copy every editor changes
// (curData), the buffer of the last loaded or saved file (fileData), the
// current identity and band, the current file and the test data.
class Workspace {
  public:
    RadioData curData;
    RadioData fileData;
    RadioIdentity identity;
    RadioInfo info;
    QString curFileName = QStringLiteral("new.dat");
    bool dataModified = true;

    bool testModeOn = false;
    TestBytes testData{};
    TestBytes fileTestData{};
    QString tedFileName;

    // A new data set: defaults, then the model template of the current model
    // and band (or the fallback template) from the first of templateFolders
    // that holds it. Returns how the template load ended; the defaults stay
    // when it failed.
    FileResult newData(const QStringList& templateFolders);
    FileResult newData(const QString& templateFolder) {
        return newData(QStringList{templateFolder});
    }
    // The VFO step of newData alone: a fresh default VFO in the working data.
    void resetVfo();

    FileResult openDataFile(const QString& path);
    FileResult saveDataFile(const QString& path);
    FileResult loadTemplate(const QString& path);
    FileResult loadDefaultTemplate(const QString& path);

    // Whether the working data differs from the last loaded or saved file.
    bool dataDiffers() const;

    // "ZEL_K7M[ZEL-K7M:144 - 146 MHz][File Name:new.dat]"; the word for
    // "File Name" comes from the current language. Changed data is marked
    // with "*" after the file name ("[File Name:new.dat*]").
    QString caption(const QString& fileNameWord, bool changed = false) const;

    // Path of the model template for the current model and band.
    QString templatePath(const QString& templateFolder) const;
    // The template NewData loads: that one, or the fallback "VM517_3.dat"
    // when no folder holds it (the last folder's when none holds either).
    QString templateToLoad(const QStringList& templateFolders) const;
    QString templateToLoad(const QString& templateFolder) const {
        return templateToLoad(QStringList{templateFolder});
    }

  private:
    void adoptFileData();
};

} // namespace zelk7m
