// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <array>

namespace zelk7m {

// A fixed-length text field of the radio data record, held as the raw bytes the
// data file stores (blank-padded, one byte per character in the ANSI code page).
// Keeping the bytes rather than a QString makes load and save byte-exact.
template <int N> struct FixedText {
    static constexpr int kSize = N;
    std::array<char, N> raw;

    FixedText() { raw.fill(' '); }
    explicit FixedText(QByteArrayView text) { assign(text); }

    // Stores a text: longer texts are cut, shorter ones padded with blanks.
    void assign(QByteArrayView text) {
        const int n = std::min<int>(N, int(text.size()));
        std::copy_n(text.data(), n, raw.begin());
        std::fill(raw.begin() + n, raw.end(), ' ');
    }
    QByteArray bytes() const { return QByteArray(raw.data(), N); }
    QByteArrayView view() const { return QByteArrayView(raw.data(), N); }
    bool operator==(const FixedText&) const = default;
};

} // namespace zelk7m
