// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QValidator>

namespace zelk7m {

struct DtmfCode;
struct RadioData;

inline constexpr int kDtmfCodeMax = 16;

// A typed DTMF code in stored form: "*" becomes "E", "#" becomes "F", letters
// become capitals, every other character is dropped; at most 16 digits.
QByteArray dtmfCodeOfText(const QString& text);
// Stores a typed code and its length.
void storeDtmfCode(DtmfCode& code, const QString& text);

// After an autodial memory changed: every channel in use that names a number
// above 16 or an empty memory takes memory 1; a channel's "Off" (0) stays.
// The option features' autodial memory, whose list has no "Off", takes
// memory 1 for 0 as well. Returns whether anything changed.
bool checkAutodialNumbers(RadioData& data);

// The ID-code limit that a decode type gives the channels: 3 for Selective
// Call, 10 for Code Squelch.
int idCodeLimitOf(int decodeType);
// Gives every channel in use the ID-code limit of the decode type. A channel
// whose limit changes from the other limit gets the ID code "000"; a channel
// that had no limit yet keeps an ID code that fits. Returns the numbers of the
// channels that changed.
QList<int> applyDecodeType(RadioData& data, int decodeType);

// The typing rules of DTMF code boxes: only "0"-"9", "A"-"D", "*" and "#"
// (small letters become capitals), at most 16. `starHashAsLetters` shows "*"
// and "#" as the stored "E" and "F" (and takes those letters); otherwise "E"
// and "F" typed show as "*" and "#".
class DtmfCodeValidator : public QValidator {
  public:
    DtmfCodeValidator(bool starHashAsLetters, QObject* parent);
    State validate(QString& input, int& pos) const override;

  private:
    bool letters_;
};

} // namespace zelk7m
