// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli show: the channels and settings of a data file, as a table or JSON.
#include "terminal_text.h"
#include "verb.h"

#include "files/workspace.h"
#include "model/frequency.h"
#include "model/text_codecs.h"
#include "model/tone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace zelk7m::cli {

namespace {

QString text(QByteArrayView raw) {
    return AnsiCodec::toUnicode(TrimAtNul(raw));
}

QString pick(int value, std::initializer_list<const char*> names) {
    if (value >= 0 && value < int(names.size())) return QString::fromLatin1(names.begin()[value]);
    return QString::number(value);
}

// How a value is printed: JSON for scripts holds numbers as numbers; the
// table shows the texts as the data file stores them.
enum class Form { Json, Table };

// A frequency text in MHz: a number in JSON (null when the field holds no
// number, as an empty preset does), the text itself in the table.
QJsonValue frequency(QByteArrayView raw, Form form) {
    const QByteArray textForm = TrimAtNul(raw).trimmed();
    if (form == Form::Table) return QString::fromLatin1(textForm);
    bool ok = false;
    const double mhz = textForm.toDouble(&ok);
    return ok ? QJsonValue(mhz) : QJsonValue();
}

QString toneName(int code) {
    const QString t = ToneText(code);
    return t.isEmpty() ? QString::number(code) : t;
}

QJsonObject channelJson(const ChannelRecord& ch, Form form) {
    return QJsonObject{
        {QStringLiteral("channel"),
         form == Form::Json ? QJsonValue(ch.ChNo) : QJsonValue(ChannelTextOf(ch.ChNo))},
        {QStringLiteral("rx"), frequency(ch.RxFreq.view(), form)},
        {QStringLiteral("tx"),
         frequency(TxFreqOf(ch.RxFreq.view(), ch.OffsetFreq.view(), ch.Duplex), form)},
        {QStringLiteral("duplex"), pick(ch.Duplex, {"Off", "-", "+"})},
        {QStringLiteral("offset"), frequency(NormalizeFreqText(ch.OffsetFreq.view()), form)},
        {QStringLiteral("rxTone"), toneName(ch.RxTone)},
        {QStringLiteral("txTone"), toneName(ch.TxTone)},
        {QStringLiteral("power"), pick(ch.TxPower, {"Low", "High"})},
        {QStringLiteral("spacing"), pick(ch.Spacing, {"12.5K(Narrow)", "25K(Wide)"})},
        {QStringLiteral("scanAdd"), pick(ch.ScanAdd, {"Del", "Add"})},
        {QStringLiteral("busyLockout"), ch.ChBusyLockout},
        {QStringLiteral("pttId"), pick(ch.PttId, {"Off", "BOT", "EOT", "Both"})},
        {QStringLiteral("name"), text(ch.ChName.view())},
        {QStringLiteral("idCode"), QString::fromLatin1(DtmfToDisplay(TrimAtNul(ch.ChText.view())))},
        {QStringLiteral("talkAround"), ch.ChTalkAround},
        {QStringLiteral("reverse"), ch.ChReverse},
        {QStringLiteral("optSignal"), ch.OptSignal},
        {QStringLiteral("autodial"), ch.ChAutodialNo},
        {QStringLiteral("whisper"), ch.ChWhisper},
        {QStringLiteral("signalingRelation"), ch.ChSignalRelation},
        {QStringLiteral("txStop"), ch.ChTxStop},
        {QStringLiteral("toneEncryption"), ch.ChToneEncrypt},
        {QStringLiteral("compander"), ch.ChCompander},
    };
}

template <class Block>
QJsonObject fieldsJson(const Block& block,
                       std::initializer_list<std::pair<const char*, qint16 Block::*>> fields) {
    QJsonObject o;
    for (const auto& [name, member] : fields)
        o.insert(QString::fromLatin1(name), block.*member);
    return o;
}

QJsonObject settingsJson(const RadioData& d, Form form) {
    using O = OptionFeatures;
    QJsonObject options =
        fieldsJson<O>(d.Options, {{"RxStep", &O::RxStep},
                                  {"OptPriorityChannel", &O::OptPriorityChannel},
                                  {"VoicePrompt", &O::VoicePrompt},
                                  {"CallResponse", &O::CallResponse},
                                  {"SquelchLevel", &O::SquelchLevel},
                                  {"BatterySave", &O::BatterySave},
                                  {"Beep", &O::Beep},
                                  {"ChannelShowType", &O::ChannelShowType},
                                  {"VoxCancelOperation", &O::VoxCancelOperation},
                                  {"VoxFunction", &O::VoxFunction},
                                  {"VoxLevel", &O::VoxLevel},
                                  {"VoxDelay", &O::VoxDelay},
                                  {"VoxProceedTone", &O::VoxProceedTone},
                                  {"BacklightColor", &O::BacklightColor},
                                  {"Backlight", &O::Backlight},
                                  {"SquelchTailNoSignal", &O::SquelchTailNoSignal},
                                  {"Tot", &O::Tot},
                                  {"TotWarning", &O::TotWarning},
                                  {"TotRepressKey", &O::TotRepressKey},
                                  {"TotReset", &O::TotReset},
                                  {"InhibitInitialize", &O::InhibitInitialize},
                                  {"StartingDisplay", &O::StartingDisplay},
                                  {"WorkMode", &O::WorkMode},
                                  {"TailEliminator", &O::TailEliminator},
                                  {"AlertUnlocked", &O::AlertUnlocked},
                                  {"KeyLocked", &O::KeyLocked},
                                  {"ScanDwellTime", &O::ScanDwellTime},
                                  {"OffsetStep", &O::OffsetStep},
                                  {"BandExtension", &O::BandExtension},
                                  {"ChannelLocked", &O::ChannelLocked},
                                  {"TbstFrequency", &O::TbstFrequency},
                                  {"WorkChannel", &O::WorkChannel},
                                  {"AutodialMemory", &O::AutodialMemory},
                                  {"ResetAllowed", &O::ResetAllowed}});
    options.insert(QStringLiteral("StartupText"), text(d.Options.StartupText.view()));

    using K = KeySettings;
    const QJsonObject keys = fieldsJson<K>(
        d.Keys,
        {{"Pf1LongKey", &K::Pf1LongKey}, {"Pf2Key", &K::Pf2Key}, {"Pf1ShortKey", &K::Pf1ShortKey}});
    using S = ScanSettings;
    const QJsonObject scan = fieldsJson<S>(d.Scan, {{"ScanPriority", &S::ScanPriority},
                                                    {"PriorityChannel", &S::PriorityChannel},
                                                    {"LookBackTimeA", &S::LookBackTimeA},
                                                    {"LookBackTimeB", &S::LookBackTimeB},
                                                    {"RevertChannel", &S::RevertChannel},
                                                    {"DropoutDelayTime", &S::DropoutDelayTime},
                                                    {"TxDwellTime", &S::TxDwellTime}});
    using D = DtmfSettings;
    QJsonObject dtmf = fieldsJson<D>(d.Dtmf, {{"DtmfSpeed", &D::DtmfSpeed},
                                              {"FirstDigitTime", &D::FirstDigitTime},
                                              {"FirstDigitDelay", &D::FirstDigitDelay},
                                              {"StarHashTone", &D::StarHashTone},
                                              {"DCodeAssignment", &D::DCodeAssignment},
                                              {"SideTone", &D::SideTone},
                                              {"DecodeType", &D::DecodeType},
                                              {"DecodingResponse", &D::DecodingResponse},
                                              {"AutoAnswer", &D::AutoAnswer},
                                              {"IntervalCharacter", &D::IntervalCharacter},
                                              {"GroupCode", &D::GroupCode},
                                              {"AutoResetTimer", &D::AutoResetTimer}});
    auto code = [](const DtmfCode& c) {
        return QString::fromLatin1(DtmfToDisplay(TrimAtNul(c.Code.view())));
    };
    dtmf.insert(QStringLiteral("BotCode"), code(d.Dtmf.Bot));
    dtmf.insert(QStringLiteral("EotCode"), code(d.Dtmf.Eot));
    dtmf.insert(QStringLiteral("StunCode"), code(d.Dtmf.Stun));
    dtmf.insert(QStringLiteral("KillCode"), code(d.Dtmf.Kill));
    QJsonArray autodial;
    for (const DtmfCode& c : d.Dtmf.Autodial)
        autodial.append(code(c));
    dtmf.insert(QStringLiteral("Autodial"), autodial);

    QJsonArray presets;
    for (const auto& p : d.Fm.FmPreset)
        presets.append(frequency(p.view(), form));
    const QJsonObject fm{{QStringLiteral("FmPreset"), presets},
                         {QStringLiteral("FmMode"), d.Fm.FmMode},
                         {QStringLiteral("FmUseRadio"), d.Fm.FmUseRadio},
                         {QStringLiteral("FmWorkChannel"), d.Fm.FmWorkChannel},
                         {QStringLiteral("FmWorkChannel2"), d.Fm.FmWorkChannel2},
                         {QStringLiteral("FmScanFreq"), frequency(d.Fm.FmScanFreq.view(), form)}};
    const QJsonArray messages{text(d.Messages.Message1.view()), text(d.Messages.Message2.view())};
    return QJsonObject{{QStringLiteral("options"), options},   {QStringLiteral("keys"), keys},
                       {QStringLiteral("scan"), scan},         {QStringLiteral("dtmf"), dtmf},
                       {QStringLiteral("messages"), messages}, {QStringLiteral("fmRadio"), fm}};
}

// The VFO is a key of its own, so that "channels" holds the channel list
// alone and "channelCount" is its length.
QJsonObject dataJson(const Workspace& w, Form form) {
    QJsonArray channels;
    for (int i = 0; i < w.CurData.usedChannels(); ++i)
        channels.append(channelJson(w.CurData.Channels[i], form));
    QJsonObject o = settingsJson(w.CurData, form);
    o.insert(QStringLiteral("model"), w.Identity.ModelCode);
    o.insert(QStringLiteral("band"), w.Identity.BandText);
    o.insert(QStringLiteral("vfo"), channelJson(w.CurData.Vfo, form));
    o.insert(QStringLiteral("channelCount"), channels.size());
    o.insert(QStringLiteral("channels"), channels);
    return o;
}

// Every text of the table came from the file: it is shown, never obeyed
// by the terminal.
void printTable(const QJsonObject& o) {
    QTextStream& s = out();
    s << "Model " << printableText(o.value(QStringLiteral("model")).toString()) << ", band "
      << o.value(QStringLiteral("band")).toString() << ", "
      << o.value(QStringLiteral("channelCount")).toInt() << " channels\n\n";
    const QStringList columns = {
        QStringLiteral("channel"), QStringLiteral("rx"),     QStringLiteral("tx"),
        QStringLiteral("duplex"),  QStringLiteral("offset"), QStringLiteral("rxTone"),
        QStringLiteral("txTone"),  QStringLiteral("power"),  QStringLiteral("spacing"),
        QStringLiteral("scanAdd"), QStringLiteral("pttId"),  QStringLiteral("busyLockout"),
        QStringLiteral("name"),    QStringLiteral("idCode")};
    const QList<int> widths = {8, 10, 10, 7, 10, 7, 7, 6, 14, 8, 6, 12, 8, 10};
    for (int i = 0; i < columns.size(); ++i)
        s << columns[i].leftJustified(widths[i]);
    s << "\n";
    QJsonArray rows{o.value(QStringLiteral("vfo"))};
    for (const QJsonValue& v : o.value(QStringLiteral("channels")).toArray())
        rows.append(v);
    for (const QJsonValue& v : rows) {
        const QJsonObject ch = v.toObject();
        for (int i = 0; i < columns.size(); ++i)
            s << printableText(ch.value(columns[i]).toVariant().toString())
                     .leftJustified(widths[i]);
        s << "\n";
    }
    for (const char* block : {"options", "keys", "scan", "dtmf", "fmRadio"}) {
        s << "\n[" << block << "]\n";
        const QJsonObject fields = o.value(QString::fromLatin1(block)).toObject();
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
            QString value =
                it.value().isArray()
                    ? QStringList(it.value().toVariant().toStringList()).join(QStringLiteral(", "))
                    : it.value().toVariant().toString();
            s << "  " << it.key() << " = " << printableText(value) << "\n";
        }
    }
    s << "\n[messages]\n";
    for (const QJsonValue& line : o.value(QStringLiteral("messages")).toArray())
        s << "  " << printableText(line.toString()) << "\n";
}

} // namespace

int RunShow(const QStringList& args) {
    VerbLine line("show", "FILE.dat [--json]",
                  QStringLiteral("Print the channels and settings of a data file."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print JSON for scripts."));
    line.parser.addOption(json);
    line.parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                      QStringLiteral("The data file (- for standard input)."));
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    Workspace workspace;
    const QString input = line.positional(0);
    const FileResult loaded = workspace.OpenDataFile(InputPath(input));
    if (!loaded.ok()) return Fail(InputName(input) + QStringLiteral(": ") + loaded.message());
    if (line.parser.isSet(json))
        out() << terminalJson(QJsonDocument(dataJson(workspace, Form::Json)));
    else
        printTable(dataJson(workspace, Form::Table));
    return FlushOutput();
}

} // namespace zelk7m::cli
