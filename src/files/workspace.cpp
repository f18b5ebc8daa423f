// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace.h"

#include "model/text_codecs.h"

#include <QFileInfo>

#include <algorithm>

namespace zelk7m {

FileResult Workspace::NewData(const QStringList& templateFolders) {
    DataModified = true;
    CurFileName = QStringLiteral("new.dat");
    CurData.ChannelCount = 0;
    FileData.ChannelCount = 0;
    const ChannelRecord vfo = NewVfoRecord(MidBandFreq(Identity), CurData.Dtmf.DecodeType);
    CurData.Vfo = vfo;
    FileData.Vfo = vfo;
    FillNewDataDefaults(CurData, Identity);
    Info = NewRadioInfo(QDate::currentDate());

    for (const QString& folder : templateFolders)
        if (QFileInfo::exists(TemplatePath(folder))) return LoadTemplate(TemplatePath(folder));
    return LoadDefaultTemplate(TemplateToLoad(templateFolders));
}

void Workspace::ResetVfo() {
    CurData.Vfo = NewVfoRecord(MidBandFreq(Identity), CurData.Dtmf.DecodeType);
}

QString Workspace::TemplatePath(const QString& templateFolder) const {
    return QStringLiteral("%1/%2_%3.dat")
        .arg(templateFolder, Identity.ModelCode)
        .arg(Identity.bandIndex());
}

QString Workspace::TemplateToLoad(const QStringList& templateFolders) const {
    for (const QString& folder : templateFolders)
        if (QFileInfo::exists(TemplatePath(folder))) return TemplatePath(folder);
    const QString fallback = QStringLiteral("/VM517_3.dat");
    for (const QString& folder : templateFolders)
        if (QFileInfo::exists(folder + fallback)) return folder + fallback;
    return templateFolders.value(templateFolders.size() - 1) + fallback;
}

void Workspace::adoptFileData() {
    CurData = FileData;
    Identity.ModelCode = QString::fromLatin1(CurData.Model.ModelCodeText.view()).trimmed();
    Identity.setBandIndex(CurData.Model.BandCode);
}

FileResult Workspace::OpenDataFile(const QString& path) {
    RadioData loaded;
    FileResult result = ReadDataFile(path, loaded);
    if (!result.ok()) return result;
    FileData = loaded;
    if (TestModeOn && LoadTed(CompanionTedPath(path), FileTestData)) {
        TedFileName = CompanionTedPath(path);
        TestData = FileTestData;
    }
    adoptFileData();
    CurFileName = path;
    DataModified = false;
    return result;
}

FileResult Workspace::SaveDataFile(const QString& path) {
    CurData.Model = ModelBlockOf(Identity);
    FileResult result = WriteDataFile(path, CurData);
    if (!result.ok()) return result;
    FileData = CurData;
    if (TestModeOn) {
        FileTestData = TestData;
        if (SaveTed(CompanionTedPath(path), FileTestData)) TedFileName = CompanionTedPath(path);
    }
    CurFileName = path;
    DataModified = false;
    return result;
}

FileResult Workspace::LoadTemplate(const QString& path) {
    RadioData loaded;
    FileResult result = ReadDataFile(path, loaded, true);
    if (!result.ok()) return result;
    FileData = loaded;
    if (TestModeOn && LoadTed(CompanionTedPath(path), FileTestData)) TestData = FileTestData;
    adoptFileData();
    return result;
}

FileResult Workspace::LoadDefaultTemplate(const QString& path) {
    RadioData loaded;
    FileResult result = ReadDataFile(path, loaded, true);
    if (!result.ok()) return result;
    FileData = loaded;
    if (TestModeOn && LoadTed(CompanionTedPath(path), FileTestData)) TestData = FileTestData;
    FileData.Model = ModelBlockOf(Identity);
    FileData.ChannelCount = 0;
    FileData.Vfo = NewVfoRecord(MidBandFreq(Identity), FileData.Dtmf.DecodeType);
    adoptFileData();
    return result;
}

namespace {

// A record in a form where equal meaning gives equal bytes: texts cut at
// their NUL, list entries past the count cleared, channels in number order.
RadioData comparable(const RadioData& data) {
    RadioData c = data;
    auto trim = [](auto& text) { text.assign(TrimAtNul(text.view())); };
    auto trimChannel = [&](ChannelRecord& ch) {
        trim(ch.RxFreq), trim(ch.OffsetFreq), trim(ch.ChName), trim(ch.ChText);
    };
    const int used = c.usedChannels();
    for (int i = used; i < MaxChannels; ++i)
        c.Channels[i] = ChannelRecord{};
    c.ChannelCount = qint16(used);
    std::stable_sort(
        c.Channels.begin(), c.Channels.begin() + used,
        [](const ChannelRecord& a, const ChannelRecord& b) { return a.ChNo < b.ChNo; });
    trimChannel(c.Vfo);
    for (int i = 0; i < used; ++i)
        trimChannel(c.Channels[i]);
    trim(c.Model.ModelCodeText);
    trim(c.Options.StartupText);
    for (DtmfCode* code : {&c.Dtmf.Bot, &c.Dtmf.Eot, &c.Dtmf.Stun, &c.Dtmf.Kill})
        trim(code->Code);
    for (DtmfCode& code : c.Dtmf.Autodial)
        trim(code.Code);
    trim(c.Messages.Message1), trim(c.Messages.Message2);
    for (auto& preset : c.Fm.FmPreset)
        trim(preset);
    trim(c.Fm.FmScanFreq);
    return c;
}

} // namespace

bool Workspace::DataDiffers() const {
    return !(comparable(CurData) == comparable(FileData)) || TestData != FileTestData;
}

QString Workspace::Caption(const QString& fileNameWord, bool changed) const {
    return QStringLiteral("ZEL_K7M[%1:%2][%3:%4%5]")
        .arg(Identity.ProductName, Identity.BandText, fileNameWord, FileTitleOf(CurFileName),
             changed ? QStringLiteral("*") : QString());
}

} // namespace zelk7m
