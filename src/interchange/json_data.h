// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message.h"

#include "model/radio_data.h"

#include <QByteArray>

namespace zelk7m {

// A data set as JSON with every field of the data file, documented in
// docs/json-format.md. Reading it back gives the same data file byte for byte.
inline constexpr int kJsonFormatVersion = 1;
inline constexpr const char* kJsonFormatName = "zelk7m-data";

// Texts are written in the ANSI code page in use (GBK or windows-1252),
// which the file names.
QByteArray exportDataJson(const RadioData& data);

struct JsonImport {
    bool ok = false;
    Message error; // names the line and the key
    RadioData data;
};

// Strict: every key must be there, no unknown key, numbers within their
// field, texts that fit their field. A frequency given as text must be a
// number (or empty).
JsonImport importDataJson(QByteArrayView bytes);

// The line (1-based) of the value at a path of keys and "[index]" elements
// in valid JSON text; the deepest part of the path that exists when the
// rest does not.
int jsonLineOf(QByteArrayView json, const QStringList& path);

} // namespace zelk7m
