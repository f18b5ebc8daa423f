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

// Decodes a fixed-size text field for display: the bytes kept by trimAtNul go through AnsiCodec to
// Unicode. Names, the startup text and the two messages all pass through here.
QString text(QByteArrayView raw) {
    return AnsiCodec::toUnicode(trimAtNul(raw));
}

// Maps a stored value to its name by position in `names`. A negative value or one past the end
// comes out as its own number, so an unexpected byte stays visible instead of being hidden. For
// example, pick(2, {"Off", "-", "+"}) gives "+", and pick(3, {"Off", "-", "+"}) gives "3".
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
    const QByteArray textForm = trimAtNul(raw).trimmed();
    if (form == Form::Table) return QString::fromLatin1(textForm);
    bool ok = false;
    const double mhz = textForm.toDouble(&ok);
    return ok ? QJsonValue(mhz) : QJsonValue();
}

// toneText gives an empty string for a code it has no name for; such a code is printed as its
// number.
QString toneName(int code) {
    const QString t = toneText(code);
    return t.isEmpty() ? QString::number(code) : t;
}

// The keys written here are the column names that printTable looks up. Renaming a key empties that
// table column without any error.
QJsonObject channelJson(const ChannelRecord& ch, Form form) {
    // "tx" is not stored in the record: txFreqOf works it out from rx, offset and duplex. The
    // offset goes through normalizeFreqText before frequency() turns it into a number or text. The
    // channel number is an integer in JSON and the text of channelTextOf in the table.
    return QJsonObject{
        {QStringLiteral("channel"),
         form == Form::Json ? QJsonValue(ch.chNo) : QJsonValue(channelTextOf(ch.chNo))},
        {QStringLiteral("rx"), frequency(ch.rxFreq.view(), form)},
        {QStringLiteral("tx"),
         frequency(txFreqOf(ch.rxFreq.view(), ch.offsetFreq.view(), ch.duplex), form)},
        {QStringLiteral("duplex"), pick(ch.duplex, {"Off", "-", "+"})},
        {QStringLiteral("offset"), frequency(normalizeFreqText(ch.offsetFreq.view()), form)},
        {QStringLiteral("rxTone"), toneName(ch.rxTone)},
        {QStringLiteral("txTone"), toneName(ch.txTone)},
        {QStringLiteral("power"), pick(ch.txPower, {"Low", "High"})},
        {QStringLiteral("spacing"), pick(ch.spacing, {"12.5K(Narrow)", "25K(Wide)"})},
        {QStringLiteral("scanAdd"), pick(ch.scanAdd, {"Del", "Add"})},
        {QStringLiteral("busyLockout"), ch.chBusyLockout},
        {QStringLiteral("pttId"), pick(ch.pttId, {"Off", "BOT", "EOT", "Both"})},
        {QStringLiteral("name"), text(ch.chName.view())},
        {QStringLiteral("idCode"), QString::fromLatin1(dtmfToDisplay(trimAtNul(ch.chText.view())))},
        {QStringLiteral("talkAround"), ch.chTalkAround},
        {QStringLiteral("reverse"), ch.chReverse},
        {QStringLiteral("optSignal"), ch.optSignal},
        {QStringLiteral("autodial"), ch.chAutodialNo},
        {QStringLiteral("whisper"), ch.chWhisper},
        {QStringLiteral("signalingRelation"), ch.chSignalRelation},
        {QStringLiteral("txStop"), ch.chTxStop},
        {QStringLiteral("toneEncryption"), ch.chToneEncrypt},
        {QStringLiteral("compander"), ch.chCompander},
    };
}

// Copies qint16 members into a JSON object, each under the name paired with its member pointer.
// The list's order is lost, because QJsonObject keeps its keys sorted.
template <class Block>
QJsonObject fieldsJson(const Block& block,
                       std::initializer_list<std::pair<const char*, qint16 Block::*>> fields) {
    QJsonObject o;
    for (const auto& [name, member] : fields)
        o.insert(QString::fromLatin1(name), block.*member);
    return o;
}

// `form` only changes the FM frequencies (numbers or texts). Every option, key, scan and DTMF
// setting is its stored number in both forms.
QJsonObject settingsJson(const RadioData& d, Form form) {
    using O = OptionFeatures;
    QJsonObject options =
        fieldsJson<O>(d.options, {{"RxStep", &O::rxStep},
                                  {"OptPriorityChannel", &O::optPriorityChannel},
                                  {"VoicePrompt", &O::voicePrompt},
                                  {"CallResponse", &O::callResponse},
                                  {"SquelchLevel", &O::squelchLevel},
                                  {"BatterySave", &O::batterySave},
                                  {"Beep", &O::beep},
                                  {"ChannelShowType", &O::channelShowType},
                                  {"VoxCancelOperation", &O::voxCancelOperation},
                                  {"VoxFunction", &O::voxFunction},
                                  {"VoxLevel", &O::voxLevel},
                                  {"VoxDelay", &O::voxDelay},
                                  {"VoxProceedTone", &O::voxProceedTone},
                                  {"BacklightColor", &O::backlightColor},
                                  {"Backlight", &O::backlight},
                                  {"SquelchTailNoSignal", &O::squelchTailNoSignal},
                                  {"Tot", &O::tot},
                                  {"TotWarning", &O::totWarning},
                                  {"TotRepressKey", &O::totRepressKey},
                                  {"TotReset", &O::totReset},
                                  {"InhibitInitialize", &O::inhibitInitialize},
                                  {"StartingDisplay", &O::startingDisplay},
                                  {"WorkMode", &O::workMode},
                                  {"TailEliminator", &O::tailEliminator},
                                  {"AlertUnlocked", &O::alertUnlocked},
                                  {"KeyLocked", &O::keyLocked},
                                  {"ScanDwellTime", &O::scanDwellTime},
                                  {"OffsetStep", &O::offsetStep},
                                  {"BandExtension", &O::bandExtension},
                                  {"ChannelLocked", &O::channelLocked},
                                  {"TbstFrequency", &O::tbstFrequency},
                                  {"WorkChannel", &O::workChannel},
                                  {"AutodialMemory", &O::autodialMemory},
                                  {"ResetAllowed", &O::resetAllowed}});
    // The startup text is not a qint16 member, so fieldsJson cannot take it; it is added on its
    // own after the numeric fields.
    options.insert(QStringLiteral("StartupText"), text(d.options.startupText.view()));

    using K = KeySettings;
    const QJsonObject keys = fieldsJson<K>(
        d.keys,
        {{"Pf1LongKey", &K::pf1LongKey}, {"Pf2Key", &K::pf2Key}, {"Pf1ShortKey", &K::pf1ShortKey}});
    using S = ScanSettings;
    const QJsonObject scan = fieldsJson<S>(d.scan, {{"ScanPriority", &S::scanPriority},
                                                    {"PriorityChannel", &S::priorityChannel},
                                                    {"LookBackTimeA", &S::lookBackTimeA},
                                                    {"LookBackTimeB", &S::lookBackTimeB},
                                                    {"RevertChannel", &S::revertChannel},
                                                    {"DropoutDelayTime", &S::dropoutDelayTime},
                                                    {"TxDwellTime", &S::txDwellTime}});
    using D = DtmfSettings;
    QJsonObject dtmf = fieldsJson<D>(d.dtmf, {{"DtmfSpeed", &D::dtmfSpeed},
                                              {"FirstDigitTime", &D::firstDigitTime},
                                              {"FirstDigitDelay", &D::firstDigitDelay},
                                              {"StarHashTone", &D::starHashTone},
                                              {"DCodeAssignment", &D::dCodeAssignment},
                                              {"SideTone", &D::sideTone},
                                              {"DecodeType", &D::decodeType},
                                              {"DecodingResponse", &D::decodingResponse},
                                              {"AutoAnswer", &D::autoAnswer},
                                              {"IntervalCharacter", &D::intervalCharacter},
                                              {"GroupCode", &D::groupCode},
                                              {"AutoResetTimer", &D::autoResetTimer}});
    // A DTMF code field is shown as its display text: the bytes kept by trimAtNul are converted by
    // dtmfToDisplay and read as Latin-1.
    auto code = [](const DtmfCode& c) {
        return QString::fromLatin1(dtmfToDisplay(trimAtNul(c.code.view())));
    };
    dtmf.insert(QStringLiteral("BotCode"), code(d.dtmf.bot));
    dtmf.insert(QStringLiteral("EotCode"), code(d.dtmf.eot));
    dtmf.insert(QStringLiteral("StunCode"), code(d.dtmf.stun));
    dtmf.insert(QStringLiteral("KillCode"), code(d.dtmf.kill));
    // One entry for each autodial memory, in stored order, so an array index matches the memory's
    // position.
    QJsonArray autodial;
    for (const DtmfCode& c : d.dtmf.autodial)
        autodial.append(code(c));
    dtmf.insert(QStringLiteral("Autodial"), autodial);

    // Each FM preset goes through frequency(), so in JSON an empty preset is null and keeps its
    // place in the array.
    QJsonArray presets;
    for (const auto& p : d.fm.fmPreset)
        presets.append(frequency(p.view(), form));
    const QJsonObject fm{{QStringLiteral("FmPreset"), presets},
                         {QStringLiteral("FmMode"), d.fm.fmMode},
                         {QStringLiteral("FmUseRadio"), d.fm.fmUseRadio},
                         {QStringLiteral("FmWorkChannel"), d.fm.fmWorkChannel},
                         {QStringLiteral("FmWorkChannel2"), d.fm.fmWorkChannel2},
                         {QStringLiteral("FmScanFreq"), frequency(d.fm.fmScanFreq.view(), form)}};
    // The two message texts become an array of two strings, which printTable prints one per line.
    const QJsonArray messages{text(d.messages.message1.view()), text(d.messages.message2.view())};
    // printTable walks "options", "keys", "scan", "dtmf" and "fmRadio" by these names and prints
    // "messages" separately. Its list must change along with these keys.
    return QJsonObject{{QStringLiteral("options"), options},   {QStringLiteral("keys"), keys},
                       {QStringLiteral("scan"), scan},         {QStringLiteral("dtmf"), dtmf},
                       {QStringLiteral("messages"), messages}, {QStringLiteral("fmRadio"), fm}};
}

// The VFO is a key of its own, so that "channels" holds the channel list
// alone and "channelCount" is its length.
QJsonObject dataJson(const Workspace& w, Form form) {
    // Only the first usedChannels() records are listed. Records past that count are neither
    // printed nor counted.
    QJsonArray channels;
    for (int i = 0; i < w.curData.usedChannels(); ++i)
        channels.append(channelJson(w.curData.channels[i], form));
    // The settings object is made first and then takes the model, the band, the VFO and the
    // channels as further keys.
    QJsonObject o = settingsJson(w.curData, form);
    o.insert(QStringLiteral("model"), w.identity.modelCode);
    o.insert(QStringLiteral("band"), w.identity.bandText);
    o.insert(QStringLiteral("vfo"), channelJson(w.curData.vfo, form));
    // channelCount is taken from the array just built, so it always equals the length of
    // "channels".
    o.insert(QStringLiteral("channelCount"), channels.size());
    o.insert(QStringLiteral("channels"), channels);
    return o;
}

// Every text of the table came from the file: it is shown, never obeyed
// by the terminal.
void printTable(const QJsonObject& o) {
    // Heading line, for example "Model X, band Y, 16 channels", followed by a blank line.
    QTextStream& s = out();
    s << "Model " << printableText(o.value(QStringLiteral("model")).toString()) << ", band "
      << o.value(QStringLiteral("band")).toString() << ", "
      << o.value(QStringLiteral("channelCount")).toInt() << " channels\n\n";
    // The table shows these channel keys, in this order. The other keys of channelJson appear in
    // JSON only.
    const QStringList columns = {
        QStringLiteral("channel"), QStringLiteral("rx"),     QStringLiteral("tx"),
        QStringLiteral("duplex"),  QStringLiteral("offset"), QStringLiteral("rxTone"),
        QStringLiteral("txTone"),  QStringLiteral("power"),  QStringLiteral("spacing"),
        QStringLiteral("scanAdd"), QStringLiteral("pttId"),  QStringLiteral("busyLockout"),
        QStringLiteral("name"),    QStringLiteral("idCode")};
    // widths[i] is the width of columns[i], so both lists must keep the same length. leftJustified
    // pads but does not cut: a longer value, such as a 13-character spacing text in the 14-wide
    // column, still fits, but anything wider pushes the later columns right.
    const QList<int> widths = {8, 10, 10, 7, 10, 7, 7, 6, 14, 8, 6, 12, 8, 10};
    for (int i = 0; i < columns.size(); ++i)
        s << columns[i].leftJustified(widths[i]);
    s << "\n";
    // The VFO is printed as the first row, then the channels in order.
    QJsonArray rows{o.value(QStringLiteral("vfo"))};
    for (const QJsonValue& v : o.value(QStringLiteral("channels")).toArray())
        rows.append(v);
    for (const QJsonValue& v : rows) {
        // toVariant().toString() turns booleans into "true" or "false" and numbers into digits. A
        // key the object lacks prints as an empty cell.
        const QJsonObject ch = v.toObject();
        for (int i = 0; i < columns.size(); ++i)
            s << printableText(ch.value(columns[i]).toVariant().toString())
                     .leftJustified(widths[i]);
        s << "\n";
    }
    // Each settings block is printed under a "[name]" heading, one "key = value" line per field.
    for (const char* block : {"options", "keys", "scan", "dtmf", "fmRadio"}) {
        s << "\n[" << block << "]\n";
        const QJsonObject fields = o.value(QString::fromLatin1(block)).toObject();
        // The fields come out in QJsonObject's sorted key order, so "AlertUnlocked" is listed
        // before "Backlight" whatever order fieldsJson was given.
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
            // Arrays (the autodial codes and the FM presets) are printed on one line, joined by ",
            // ". Empty entries still take a place between commas.
            QString value =
                it.value().isArray()
                    ? QStringList(it.value().toVariant().toStringList()).join(QStringLiteral(", "))
                    : it.value().toVariant().toString();
            s << "  " << it.key() << " = " << printableText(value) << "\n";
        }
    }
    s << "\n[messages]\n";
    // Each message prints on its own indented line, made printable like every other file text.
    for (const QJsonValue& line : o.value(QStringLiteral("messages")).toArray())
        s << "  " << printableText(line.toString()) << "\n";
}

} // namespace

// Runs the show verb. It takes exactly one positional argument, loads it into a fresh Workspace
// and prints either indented JSON or the table. The exit status comes from flushOutput, so a
// failed write to standard output still ends as Failure.
int runShow(const QStringList& args) {
    VerbLine line("show", "FILE.dat [--json]",
                  QStringLiteral("Print the channels and settings of a data file."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print JSON for scripts."));
    line.parser.addOption(json);
    line.parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                      QStringLiteral("The data file (- for standard input)."));
    // parse returns 0 after the help, 2 on a usage error and -1 to go on; only -1 continues.
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    Workspace workspace;
    const QString input = line.positional(0);
    // "-" reads /dev/stdin, and an error is reported under the name "standard input" instead of
    // "-".
    const FileResult loaded = workspace.openDataFile(inputPath(input));
    if (!loaded.ok()) return fail(inputName(input) + QStringLiteral(": ") + loaded.message());
    // Both forms are built from the same dataJson; only --json chooses numbers and terminalJson's
    // escaping.
    if (line.parser.isSet(json))
        out() << terminalJson(QJsonDocument(dataJson(workspace, Form::Json)));
    else
        printTable(dataJson(workspace, Form::Table));
    return flushOutput();
}

} // namespace zelk7m::cli
