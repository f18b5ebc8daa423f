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
template <class Ch, class V> void VisitChannelFields(Ch& c, V&& v) {
    v("ChNo", c.ChNo, FieldKind::Number);
    v("ChUsed", c.ChUsed, FieldKind::Number);
    v("RxFreq", c.RxFreq, FieldKind::Frequency);
    v("OffsetFreq", c.OffsetFreq, FieldKind::Frequency);
    v("ChReserveA", c.ChReserveA, FieldKind::Number);
    v("ChReserveB", c.ChReserveB, FieldKind::Number);
    v("RxTone", c.RxTone, FieldKind::Tone);
    v("TxTone", c.TxTone, FieldKind::Tone);
    v("ScanAdd", c.ScanAdd, FieldKind::Number);
    v("ChName", c.ChName, FieldKind::Text);
    v("ChText", c.ChText, FieldKind::Dtmf);
    v("PttId", c.PttId, FieldKind::Number);
    v("Spacing", c.Spacing, FieldKind::Number);
    v("ChTalkAround", c.ChTalkAround, FieldKind::Number);
    v("ChReverse", c.ChReverse, FieldKind::Number);
    v("TxPower", c.TxPower, FieldKind::Number);
    v("ChBusyLockout", c.ChBusyLockout, FieldKind::Number);
    v("OptSignal", c.OptSignal, FieldKind::Number);
    v("ChAutodialNo", c.ChAutodialNo, FieldKind::Number);
    v("Duplex", c.Duplex, FieldKind::Number);
    v("ChWhisper", c.ChWhisper, FieldKind::Number);
    v("ChSignalRelation", c.ChSignalRelation, FieldKind::Number);
    v("ChTxStop", c.ChTxStop, FieldKind::Number);
    v("ChToneEncrypt", c.ChToneEncrypt, FieldKind::Number);
    v("ChCompander", c.ChCompander, FieldKind::Number);
    v("ChTextMaxLen", c.ChTextMaxLen, FieldKind::Number);
}

template <class M, class V> void VisitModelFields(M& m, V&& v) {
    v("ModelCodeText", m.ModelCodeText, FieldKind::Text);
    v("BandCode", m.BandCode, FieldKind::Number);
}

template <class O, class V> void VisitOptionFields(O& o, V&& v) {
    constexpr auto n = FieldKind::Number;
    v("RxStep", o.RxStep, n), v("OptPriorityChannel", o.OptPriorityChannel, n);
    v("VoicePrompt", o.VoicePrompt, n), v("CallResponse", o.CallResponse, n);
    v("SquelchLevel", o.SquelchLevel, n), v("BatterySave", o.BatterySave, n);
    v("Beep", o.Beep, n), v("ChannelShowType", o.ChannelShowType, n);
    v("VoxCancelOperation", o.VoxCancelOperation, n), v("VoxFunction", o.VoxFunction, n);
    v("VoxLevel", o.VoxLevel, n), v("VoxDelay", o.VoxDelay, n);
    v("VoxProceedTone", o.VoxProceedTone, n), v("BacklightColor", o.BacklightColor, n);
    v("Backlight", o.Backlight, n), v("SquelchTailNoSignal", o.SquelchTailNoSignal, n);
    v("Tot", o.Tot, n), v("TotWarning", o.TotWarning, n);
    v("TotRepressKey", o.TotRepressKey, n), v("TotReset", o.TotReset, n);
    v("InhibitInitialize", o.InhibitInitialize, n), v("StartingDisplay", o.StartingDisplay, n);
    v("WorkMode", o.WorkMode, n), v("TailEliminator", o.TailEliminator, n);
    v("AlertUnlocked", o.AlertUnlocked, n), v("KeyLocked", o.KeyLocked, n);
    v("ScanDwellTime", o.ScanDwellTime, n), v("OffsetStep", o.OffsetStep, n);
    v("BandExtension", o.BandExtension, n), v("ChannelLocked", o.ChannelLocked, n);
    v("TbstFrequency", o.TbstFrequency, n), v("WorkChannel", o.WorkChannel, n);
    v("AutodialMemory", o.AutodialMemory, n), v("ResetAllowed", o.ResetAllowed, n);
    v("StartupText", o.StartupText, FieldKind::Text);
}

template <class K, class V> void VisitKeyFields(K& k, V&& v) {
    v("Pf1LongKey", k.Pf1LongKey, FieldKind::Number);
    v("Pf2Key", k.Pf2Key, FieldKind::Number);
    v("Pf1ShortKey", k.Pf1ShortKey, FieldKind::Number);
}

template <class S, class V> void VisitScanFields(S& s, V&& v) {
    constexpr auto n = FieldKind::Number;
    v("ScanPriority", s.ScanPriority, n), v("PriorityChannel", s.PriorityChannel, n);
    v("LookBackTimeA", s.LookBackTimeA, n), v("LookBackTimeB", s.LookBackTimeB, n);
    v("RevertChannel", s.RevertChannel, n), v("DropoutDelayTime", s.DropoutDelayTime, n);
    v("TxDwellTime", s.TxDwellTime, n);
}

// The DTMF block with its codes flattened: "BotLength", "BotCode", ...,
// "Autodial1Length", "Autodial1Code", ... "Autodial16Code".
template <class D, class V> void VisitDtmfFields(D& d, V&& v) {
    constexpr auto n = FieldKind::Number;
    v("DtmfSpeed", d.DtmfSpeed, n), v("FirstDigitTime", d.FirstDigitTime, n);
    v("FirstDigitDelay", d.FirstDigitDelay, n), v("StarHashTone", d.StarHashTone, n);
    v("DCodeAssignment", d.DCodeAssignment, n), v("SideTone", d.SideTone, n);
    v("DecodeType", d.DecodeType, n), v("DecodingResponse", d.DecodingResponse, n);
    v("AutoAnswer", d.AutoAnswer, n), v("IntervalCharacter", d.IntervalCharacter, n);
    v("GroupCode", d.GroupCode, n), v("AutoResetTimer", d.AutoResetTimer, n);
    auto code = [&](const char* length, const char* text, auto& c) {
        v(length, c.Length, n);
        v(text, c.Code, FieldKind::Dtmf);
    };
    code("BotLength", "BotCode", d.Bot);
    code("EotLength", "EotCode", d.Eot);
    code("StunLength", "StunCode", d.Stun);
    code("KillLength", "KillCode", d.Kill);
    static const auto names = [] {
        std::array<std::array<QByteArray, 2>, AutodialCount> all;
        for (int i = 0; i < AutodialCount; ++i)
            all[i] = {"Autodial" + QByteArray::number(i + 1) + "Length",
                      "Autodial" + QByteArray::number(i + 1) + "Code"};
        return all;
    }();
    for (int i = 0; i < AutodialCount; ++i)
        code(names[i][0].constData(), names[i][1].constData(), d.Autodial[i]);
}

// The first FleetSync group. The data file keeps one i16 for PttIdSideTone
// and the word after the group; it is shown as PttIdSideTone and written
// from the word, as the data file does.
template <class F, class V> void VisitFleetSyncFields(F& f, V&& v) {
    constexpr auto n = FieldKind::Number;
    v("OwnFleet", f.OwnFleet, n), v("OwnId", f.OwnId, n), v("BaudRate", f.BaudRate, n);
    v("DataTxDelay", f.DataTxDelay, n), v("MessageModeTimer", f.MessageModeTimer, n);
    v("PttIdSideTone", f.Spare, n);
}

template <class R, class V> void VisitReservedFields(R& r, V&& v) {
    v("Count", r.Count, FieldKind::Number);
    static const auto names = [] {
        std::array<std::array<QByteArray, 4>, 16> all;
        for (int i = 0; i < 16; ++i) {
            const QByteArray p = "Entry" + QByteArray::number(i + 1);
            all[i] = {p + "Number", p + "TextA", p + "TextB", p + "Extra"};
        }
        return all;
    }();
    for (int i = 0; i < 16; ++i) {
        auto& e = r.Entries[i];
        v(names[i][0].constData(), e.Number, FieldKind::Number);
        v(names[i][1].constData(), e.TextA, FieldKind::Text);
        v(names[i][2].constData(), e.TextB, FieldKind::Text);
        v(names[i][3].constData(), e.Extra, FieldKind::Bytes);
    }
}

template <class M, class V> void VisitMessageFields(M& m, V&& v) {
    v("Message1", m.Message1, FieldKind::Text);
    v("Message2", m.Message2, FieldKind::Text);
}

// FleetListCount and the eight fleet list entries of the record.
template <class Data, class V> void VisitFleetListFields(Data& d, V&& v) {
    v("FleetListCount", d.FleetListCount, FieldKind::Number);
    static const auto names = [] {
        std::array<std::array<QByteArray, 3>, 8> all;
        for (int i = 0; i < 8; ++i) {
            const QByteArray p = "Fleet" + QByteArray::number(i + 1);
            all[i] = {p + "Row", p + "Fleet", p + "Id"};
        }
        return all;
    }();
    for (int i = 0; i < 8; ++i) {
        v(names[i][0].constData(), d.FleetList[i].Row, FieldKind::Number);
        v(names[i][1].constData(), d.FleetList[i].Fleet, FieldKind::Number);
        v(names[i][2].constData(), d.FleetList[i].Id, FieldKind::Number);
    }
}

template <class Fm, class V> void VisitFmFields(Fm& f, V&& v) {
    static const auto names = [] {
        std::array<QByteArray, FmPresetCount> all;
        for (int i = 0; i < FmPresetCount; ++i)
            all[i] = "FmPreset" + QByteArray::number(i + 1);
        return all;
    }();
    for (int i = 0; i < FmPresetCount; ++i)
        v(names[i].constData(), f.FmPreset[i], FieldKind::Frequency);
    v("FmMode", f.FmMode, FieldKind::Number);
    v("FmUseRadio", f.FmUseRadio, FieldKind::Number);
    v("FmWorkChannel", f.FmWorkChannel, FieldKind::Number);
    v("FmWorkChannel2", f.FmWorkChannel2, FieldKind::Number);
    v("FmScanFreq", f.FmScanFreq, FieldKind::Frequency);
}

// The settings blocks in data file order, each by the name it carries in
// the JSON form and in comparisons: v(blockName, visitFields) where
// visitFields(fieldVisitor) visits the block's fields.
template <class Data, class V> void VisitSettingsBlocks(Data& d, V&& v) {
    v("model", [&](auto&& f) { VisitModelFields(d.Model, f); });
    v("options", [&](auto&& f) { VisitOptionFields(d.Options, f); });
    v("keys", [&](auto&& f) { VisitKeyFields(d.Keys, f); });
    v("scan", [&](auto&& f) { VisitScanFields(d.Scan, f); });
    v("dtmf", [&](auto&& f) { VisitDtmfFields(d.Dtmf, f); });
    v("fleetSync", [&](auto&& f) { VisitFleetSyncFields(d.FleetSync, f); });
    v("reserved", [&](auto&& f) { VisitReservedFields(d.Reserved, f); });
    v("messages", [&](auto&& f) { VisitMessageFields(d.Messages, f); });
    v("fleetList", [&](auto&& f) { VisitFleetListFields(d, f); });
    v("fmRadio", [&](auto&& f) { VisitFmFields(d.Fm, f); });
}

} // namespace zelk7m
