// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/radio_data.h"

#include <QByteArray>

namespace zelk7m {

// What a field holds beyond its storage type, for showing and checking it.
enum class FieldKind {
    Number,    // a plain integer
    Tone,      // a CTCSS/DCS tone code
    Text,      // a text in the ANSI code page
    Frequency, // a frequency text in MHz
    Dtmf,      // DTMF digits with "E" for "*" and "F" for "#"
    Bytes,     // raw bytes
};

// Each block of the radio data as named fields in data file order. The
// visitor is called as v(name, field, kind) with the field by reference
// (const when the record is const); names are those the JSON form and the
// comparison use.
template <class Ch, class V> void visitChannelFields(Ch& c, V&& v) {
    // The call order is the order every visitor sees the fields, and the comment above calls it
    // data file order, so moving a call changes the JSON key order and the order of comparisons.
    v("ChNo", c.chNo, FieldKind::Number);
    v("ChUsed", c.chUsed, FieldKind::Number);
    v("RxFreq", c.rxFreq, FieldKind::Frequency);
    v("OffsetFreq", c.offsetFreq, FieldKind::Frequency);
    v("ChReserveA", c.chReserveA, FieldKind::Number);
    v("ChReserveB", c.chReserveB, FieldKind::Number);
    v("RxTone", c.rxTone, FieldKind::Tone);
    v("TxTone", c.txTone, FieldKind::Tone);
    v("ScanAdd", c.scanAdd, FieldKind::Number);
    v("ChName", c.chName, FieldKind::Text);
    v("ChText", c.chText, FieldKind::Dtmf);
    v("PttId", c.pttId, FieldKind::Number);
    v("Spacing", c.spacing, FieldKind::Number);
    v("ChTalkAround", c.chTalkAround, FieldKind::Number);
    v("ChReverse", c.chReverse, FieldKind::Number);
    v("TxPower", c.txPower, FieldKind::Number);
    v("ChBusyLockout", c.chBusyLockout, FieldKind::Number);
    v("OptSignal", c.optSignal, FieldKind::Number);
    v("ChAutodialNo", c.chAutodialNo, FieldKind::Number);
    v("Duplex", c.duplex, FieldKind::Number);
    v("ChWhisper", c.chWhisper, FieldKind::Number);
    v("ChSignalRelation", c.chSignalRelation, FieldKind::Number);
    v("ChTxStop", c.chTxStop, FieldKind::Number);
    v("ChToneEncrypt", c.chToneEncrypt, FieldKind::Number);
    v("ChCompander", c.chCompander, FieldKind::Number);
    v("ChTextMaxLen", c.chTextMaxLen, FieldKind::Number);
}

template <class M, class V> void visitModelFields(M& m, V&& v) {
    v("ModelCodeText", m.modelCodeText, FieldKind::Text);
    v("BandCode", m.bandCode, FieldKind::Number);
}

template <class O, class V> void visitOptionFields(O& o, V&& v) {
    constexpr auto kN = FieldKind::Number;
    // The comma operator runs the two calls left to right, exactly as two statements would, so
    // each line still visits its fields in the order written.
    v("RxStep", o.rxStep, kN), v("OptPriorityChannel", o.optPriorityChannel, kN);
    v("VoicePrompt", o.voicePrompt, kN), v("CallResponse", o.callResponse, kN);
    v("SquelchLevel", o.squelchLevel, kN), v("BatterySave", o.batterySave, kN);
    v("Beep", o.beep, kN), v("ChannelShowType", o.channelShowType, kN);
    v("VoxCancelOperation", o.voxCancelOperation, kN), v("VoxFunction", o.voxFunction, kN);
    v("VoxLevel", o.voxLevel, kN), v("VoxDelay", o.voxDelay, kN);
    v("VoxProceedTone", o.voxProceedTone, kN), v("BacklightColor", o.backlightColor, kN);
    v("Backlight", o.backlight, kN), v("SquelchTailNoSignal", o.squelchTailNoSignal, kN);
    v("Tot", o.tot, kN), v("TotWarning", o.totWarning, kN);
    v("TotRepressKey", o.totRepressKey, kN), v("TotReset", o.totReset, kN);
    v("InhibitInitialize", o.inhibitInitialize, kN), v("StartingDisplay", o.startingDisplay, kN);
    v("WorkMode", o.workMode, kN), v("TailEliminator", o.tailEliminator, kN);
    v("AlertUnlocked", o.alertUnlocked, kN), v("KeyLocked", o.keyLocked, kN);
    v("ScanDwellTime", o.scanDwellTime, kN), v("OffsetStep", o.offsetStep, kN);
    v("BandExtension", o.bandExtension, kN), v("ChannelLocked", o.channelLocked, kN);
    v("TbstFrequency", o.tbstFrequency, kN), v("WorkChannel", o.workChannel, kN);
    v("AutodialMemory", o.autodialMemory, kN), v("ResetAllowed", o.resetAllowed, kN);
    v("StartupText", o.startupText, FieldKind::Text);
}

template <class K, class V> void visitKeyFields(K& k, V&& v) {
    v("Pf1LongKey", k.pf1LongKey, FieldKind::Number);
    v("Pf2Key", k.pf2Key, FieldKind::Number);
    v("Pf1ShortKey", k.pf1ShortKey, FieldKind::Number);
}

template <class S, class V> void visitScanFields(S& s, V&& v) {
    constexpr auto kN = FieldKind::Number;
    v("ScanPriority", s.scanPriority, kN), v("PriorityChannel", s.priorityChannel, kN);
    v("LookBackTimeA", s.lookBackTimeA, kN), v("LookBackTimeB", s.lookBackTimeB, kN);
    v("RevertChannel", s.revertChannel, kN), v("DropoutDelayTime", s.dropoutDelayTime, kN);
    v("TxDwellTime", s.txDwellTime, kN);
}

// The DTMF block with its codes flattened: "BotLength", "BotCode", ...,
// "Autodial1Length", "Autodial1Code", ... "Autodial16Code".
template <class D, class V> void visitDtmfFields(D& d, V&& v) {
    constexpr auto kN = FieldKind::Number;
    v("DtmfSpeed", d.dtmfSpeed, kN), v("FirstDigitTime", d.firstDigitTime, kN);
    v("FirstDigitDelay", d.firstDigitDelay, kN), v("StarHashTone", d.starHashTone, kN);
    v("DCodeAssignment", d.dCodeAssignment, kN), v("SideTone", d.sideTone, kN);
    v("DecodeType", d.decodeType, kN), v("DecodingResponse", d.decodingResponse, kN);
    v("AutoAnswer", d.autoAnswer, kN), v("IntervalCharacter", d.intervalCharacter, kN);
    v("GroupCode", d.groupCode, kN), v("AutoResetTimer", d.autoResetTimer, kN);
    // Each DTMF code becomes two fields, its length as a number and then its digits: for bot these
    // are "BotLength" then "BotCode".
    auto code = [&](const char* length, const char* text, auto& c) {
        v(length, c.length, kN);
        v(text, c.code, FieldKind::Dtmf);
    };
    code("BotLength", "BotCode", d.bot);
    code("EotLength", "EotCode", d.eot);
    code("StunLength", "StunCode", d.stun);
    code("KillLength", "KillCode", d.kill);
    // The visitor is given const char* pointers into these QByteArrays, so the names must outlive
    // the call; a function-local static is built once, on first use, and kept for every later
    // call. For i = 0 the pair is "Autodial1Length", "Autodial1Code".
    static const auto kNames = [] {
        std::array<std::array<QByteArray, 2>, kAutodialCount> all;
        for (int i = 0; i < kAutodialCount; ++i)
            all[i] = {"Autodial" + QByteArray::number(i + 1) + "Length",
                      "Autodial" + QByteArray::number(i + 1) + "Code"};
        return all;
    }();
    // The same kAutodialCount bounds both the name table and this loop, so the two can only be
    // changed together.
    for (int i = 0; i < kAutodialCount; ++i)
        code(kNames[i][0].constData(), kNames[i][1].constData(), d.autodial[i]);
}

// The first fleetSync group. The data file keeps one i16 for pttIdSideTone
// and the word after the group; it is shown as pttIdSideTone and written
// from the word, as the data file does.
template <class F, class V> void visitFleetSyncFields(F& f, V&& v) {
    constexpr auto kN = FieldKind::Number;
    v("OwnFleet", f.ownFleet, kN), v("OwnId", f.ownId, kN), v("BaudRate", f.baudRate, kN);
    v("DataTxDelay", f.dataTxDelay, kN), v("MessageModeTimer", f.messageModeTimer, kN);
    // The member spare is visited under the key "PttIdSideTone", so JSON and comparisons never see
    // the name spare.
    v("PttIdSideTone", f.spare, kN);
}

template <class R, class V> void visitReservedFields(R& r, V&& v) {
    v("Count", r.count, FieldKind::Number);
    // Each of the 16 entries gets four names built from a prefix: entry 1 gives "Entry1Number",
    // "Entry1TextA", "Entry1TextB", "Entry1Extra". The 16 here and the 16 in the loop below must
    // match.
    static const auto kNames = [] {
        std::array<std::array<QByteArray, 4>, 16> all;
        for (int i = 0; i < 16; ++i) {
            const QByteArray p = "Entry" + QByteArray::number(i + 1);
            all[i] = {p + "Number", p + "TextA", p + "TextB", p + "Extra"};
        }
        return all;
    }();
    for (int i = 0; i < 16; ++i) {
        auto& e = r.entries[i];
        v(kNames[i][0].constData(), e.number, FieldKind::Number);
        v(kNames[i][1].constData(), e.textA, FieldKind::Text);
        v(kNames[i][2].constData(), e.textB, FieldKind::Text);
        // Extra is the only field in these blocks visited as raw bytes, so visitors must handle
        // FieldKind::Bytes as well as numbers and texts.
        v(kNames[i][3].constData(), e.extra, FieldKind::Bytes);
    }
}

template <class M, class V> void visitMessageFields(M& m, V&& v) {
    v("Message1", m.message1, FieldKind::Text);
    v("Message2", m.message2, FieldKind::Text);
}

// fleetListCount and the eight fleet list entries of the record.
template <class Data, class V> void visitFleetListFields(Data& d, V&& v) {
    // This takes the whole data record rather than one block, because fleetListCount and fleetList
    // are members of the record itself.
    v("FleetListCount", d.fleetListCount, FieldKind::Number);
    static const auto kNames = [] {
        std::array<std::array<QByteArray, 3>, 8> all;
        for (int i = 0; i < 8; ++i) {
            const QByteArray p = "Fleet" + QByteArray::number(i + 1);
            all[i] = {p + "Row", p + "Fleet", p + "Id"};
        }
        return all;
    }();
    for (int i = 0; i < 8; ++i) {
        // Each fleet list entry gives three fields, Row, Fleet and Id; entry 1 is "Fleet1Row",
        // "Fleet1Fleet", "Fleet1Id".
        v(kNames[i][0].constData(), d.fleetList[i].row, FieldKind::Number);
        v(kNames[i][1].constData(), d.fleetList[i].fleet, FieldKind::Number);
        v(kNames[i][2].constData(), d.fleetList[i].id, FieldKind::Number);
    }
}

template <class Fm, class V> void visitFmFields(Fm& f, V&& v) {
    // Preset names count from 1: index 0 is "FmPreset1".
    static const auto kNames = [] {
        std::array<QByteArray, kFmPresetCount> all;
        for (int i = 0; i < kFmPresetCount; ++i)
            all[i] = "FmPreset" + QByteArray::number(i + 1);
        return all;
    }();
    // The presets come before the mode and channel fields, and the scan frequency comes last. The
    // presets and FmScanFreq are Frequency fields, and every other field here is a Number.
    for (int i = 0; i < kFmPresetCount; ++i)
        v(kNames[i].constData(), f.fmPreset[i], FieldKind::Frequency);
    v("FmMode", f.fmMode, FieldKind::Number);
    v("FmUseRadio", f.fmUseRadio, FieldKind::Number);
    v("FmWorkChannel", f.fmWorkChannel, FieldKind::Number);
    v("FmWorkChannel2", f.fmWorkChannel2, FieldKind::Number);
    v("FmScanFreq", f.fmScanFreq, FieldKind::Frequency);
}

// The settings blocks in data file order, each by the name it carries in
// the JSON form and in comparisons: v(blockName, visitFields) where
// visitFields(fieldVisitor) visits the block's fields.
template <class Data, class V> void visitSettingsBlocks(Data& d, V&& v) {
    // Each block is passed as a generic lambda that holds d by reference and calls the block's own
    // visitor with whatever field visitor it is given. A const Data makes every field const as
    // well. A visitor that keeps one of these lambdas must not use it after d is gone.
    v("model", [&](auto&& f) { visitModelFields(d.model, f); });
    v("options", [&](auto&& f) { visitOptionFields(d.options, f); });
    v("keys", [&](auto&& f) { visitKeyFields(d.keys, f); });
    v("scan", [&](auto&& f) { visitScanFields(d.scan, f); });
    v("dtmf", [&](auto&& f) { visitDtmfFields(d.dtmf, f); });
    v("fleetSync", [&](auto&& f) { visitFleetSyncFields(d.fleetSync, f); });
    v("reserved", [&](auto&& f) { visitReservedFields(d.reserved, f); });
    v("messages", [&](auto&& f) { visitMessageFields(d.messages, f); });
    // Fleet list gets d itself, since its fields are not in a sub-block.
    v("fleetList", [&](auto&& f) { visitFleetListFields(d, f); });
    v("fmRadio", [&](auto&& f) { visitFmFields(d.fm, f); });
}

} // namespace zelk7m
