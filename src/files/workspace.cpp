// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace.h"

#include "model/text_codecs.h"

#include <QFileInfo>

#include <algorithm>

namespace zelk7m {

// Both buffers get zero channels and the same fresh VFO before the defaults are filled. A template
// that loads then replaces curData through adoptFileData. Neither template load touches
// curFileName or dataModified, so the new set stays "new.dat" and marked changed.
FileResult Workspace::newData(const QStringList& templateFolders) {
    dataModified = true;
    curFileName = QStringLiteral("new.dat");
    curData.channelCount = 0;
    fileData.channelCount = 0;
    const ChannelRecord vfo = newVfoRecord(midBandFreq(identity), curData.dtmf.decodeType);
    curData.vfo = vfo;
    fileData.vfo = vfo;
    fillNewDataDefaults(curData, identity);
    info = newRadioInfo(QDate::currentDate());

    // The exact model-and-band template goes through loadTemplate and keeps its channels.
    // Otherwise the fallback goes through loadDefaultTemplate, which clears its channels and
    // stamps this identity's model block on it.
    for (const QString& folder : templateFolders)
        if (QFileInfo::exists(templatePath(folder))) return loadTemplate(templatePath(folder));
    return loadDefaultTemplate(templateToLoad(templateFolders));
}

void Workspace::resetVfo() {
    curData.vfo = newVfoRecord(midBandFreq(identity), curData.dtmf.decodeType);
}

// The first arg fills %1 and %2 and the second fills %3. With folder "/t", model code "K7" and
// band index 2, the result is "/t/K7_2.dat".
QString Workspace::templatePath(const QString& templateFolder) const {
    return QStringLiteral("%1/%2_%3.dat")
        .arg(templateFolder, identity.modelCode)
        .arg(identity.bandIndex());
}

// The exact template in any folder is checked before the fallback in any folder. With an empty
// list, value(-1) gives an empty string, so the result is just "/VM517_3.dat".
QString Workspace::templateToLoad(const QStringList& templateFolders) const {
    for (const QString& folder : templateFolders)
        if (QFileInfo::exists(templatePath(folder))) return templatePath(folder);
    const QString fallback = QStringLiteral("/VM517_3.dat");
    for (const QString& folder : templateFolders)
        if (QFileInfo::exists(folder + fallback)) return folder + fallback;
    return templateFolders.value(templateFolders.size() - 1) + fallback;
}

// The file's model block decides the identity: its code text is read as Latin-1 and trimmed, and
// its band code sets the band.
void Workspace::adoptFileData() {
    curData = fileData;
    identity.modelCode = QString::fromLatin1(curData.model.modelCodeText.view()).trimmed();
    identity.setBandIndex(curData.model.bandCode);
}

// Reading into a local means a failed read leaves both buffers, the file name and the test data as
// they were. The companion ".ted" is tried only in test mode. If it is missing, testData and
// tedFileName keep their previous values.
FileResult Workspace::openDataFile(const QString& path) {
    RadioData loaded;
    FileResult result = readDataFile(path, loaded);
    if (!result.ok()) return result;
    fileData = loaded;
    if (testModeOn && loadTed(companionTedPath(path), fileTestData)) {
        tedFileName = companionTedPath(path);
        testData = fileTestData;
    }
    adoptFileData();
    curFileName = path;
    dataModified = false;
    return result;
}

// The model block is stamped into curData before writing, so it changes even when the write fails.
// A failed ".ted" save does not fail the result, and fileTestData is updated anyway.
FileResult Workspace::saveDataFile(const QString& path) {
    curData.model = modelBlockOf(identity);
    FileResult result = writeDataFile(path, curData);
    if (!result.ok()) return result;
    fileData = curData;
    if (testModeOn) {
        fileTestData = testData;
        if (saveTed(companionTedPath(path), fileTestData)) tedFileName = companionTedPath(path);
    }
    curFileName = path;
    dataModified = false;
    return result;
}

FileResult Workspace::loadTemplate(const QString& path) {
    RadioData loaded;
    FileResult result = readDataFile(path, loaded, true);
    if (!result.ok()) return result;
    fileData = loaded;
    // Unlike openDataFile, tedFileName is not set: a template's test data is taken but not
    // recorded as the current ".ted".
    if (testModeOn && loadTed(companionTedPath(path), fileTestData)) testData = fileTestData;
    adoptFileData();
    return result;
}

FileResult Workspace::loadDefaultTemplate(const QString& path) {
    RadioData loaded;
    FileResult result = readDataFile(path, loaded, true);
    if (!result.ok()) return result;
    fileData = loaded;
    if (testModeOn && loadTed(companionTedPath(path), fileTestData)) testData = fileTestData;
    // The identity's model block replaces the template's, so adoptFileData keeps the current model
    // and band instead of the fallback's.
    fileData.model = modelBlockOf(identity);
    fileData.channelCount = 0;
    fileData.vfo = newVfoRecord(midBandFreq(identity), fileData.dtmf.decodeType);
    adoptFileData();
    return result;
}

namespace {

// A record in a form where equal meaning gives equal bytes: texts cut at
// their NUL, list entries past the count cleared, channels in number order.
RadioData comparable(const RadioData& data) {
    // The copy is normalised and the input is left alone. Slots from usedChannels up are cleared,
    // and stable_sort keeps records with equal chNo in their stored order.
    RadioData c = data;
    auto trim = [](auto& text) { text.assign(trimAtNul(text.view())); };
    auto trimChannel = [&](ChannelRecord& ch) {
        trim(ch.rxFreq), trim(ch.offsetFreq), trim(ch.chName), trim(ch.chText);
    };
    const int used = c.usedChannels();
    for (int i = used; i < kMaxChannels; ++i)
        c.channels[i] = ChannelRecord{};
    c.channelCount = qint16(used);
    std::stable_sort(
        c.channels.begin(), c.channels.begin() + used,
        [](const ChannelRecord& a, const ChannelRecord& b) { return a.chNo < b.chNo; });
    trimChannel(c.vfo);
    for (int i = 0; i < used; ++i)
        trimChannel(c.channels[i]);
    trim(c.model.modelCodeText);
    trim(c.options.startupText);
    for (DtmfCode* code : {&c.dtmf.bot, &c.dtmf.eot, &c.dtmf.stun, &c.dtmf.kill})
        trim(code->code);
    for (DtmfCode& code : c.dtmf.autodial)
        trim(code.code);
    trim(c.messages.message1), trim(c.messages.message2);
    for (auto& preset : c.fm.fmPreset)
        trim(preset);
    trim(c.fm.fmScanFreq);
    return c;
}

} // namespace

bool Workspace::dataDiffers() const {
    // Test bytes are compared even when test mode is off.
    return !(comparable(curData) == comparable(fileData)) || testData != fileTestData;
}

// %5 is "*" or empty. fileTitleOf picks the shown part of curFileName.
QString Workspace::caption(const QString& fileNameWord, bool changed) const {
    return QStringLiteral("ZEL_K7M[%1:%2][%3:%4%5]")
        .arg(identity.productName, identity.bandText, fileNameWord, fileTitleOf(curFileName),
             changed ? QStringLiteral("*") : QString());
}

} // namespace zelk7m
