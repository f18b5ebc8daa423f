// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace zelk7m {

// The radio's programmable memory as exchanged with the clone protocol:
// 7168 bytes, addresses 0x0000-0x1BFF, multi-byte numbers big-endian.
// Accessors ignore addresses outside the image instead of writing past it.
class RadioImage {
  public:
    static constexpr int kSize = 7168;

    RadioImage() { clear(); }
    void clear() { bytes_.fill(0); }

    static constexpr bool contains(int address, int length = 1) {
        return address >= 0 && length >= 0 && address + length <= kSize;
    }

    quint8 u8(int address) const { return contains(address) ? bytes_[address] : 0; }
    void setU8(int address, unsigned value) {
        if (contains(address)) bytes_[address] = quint8(value & 0xFF);
    }
    quint16 be16(int address) const { return quint16(u8(address) << 8 | u8(address + 1)); }
    void setBe16(int address, unsigned value) {
        setU8(address, value >> 8);
        setU8(address + 1, value);
    }
    quint32 be32(int address) const { return quint32(be16(address)) << 16 | be16(address + 2); }
    void setBe32(int address, quint32 value) {
        setBe16(address, value >> 16);
        setBe16(address + 2, value);
    }

    // Bit fields inside one byte: `width` bits starting at bit `low` (bit 0 least significant).
    unsigned bits(int address, int low, int width) const {
        return (u8(address) >> low) & ((1u << width) - 1);
    }
    bool bit(int address, int bitNumber) const { return bits(address, bitNumber, 1) != 0; }
    void setBit(int address, int bitNumber, bool on) {
        const unsigned mask = 1u << bitNumber;
        setU8(address, on ? (u8(address) | mask) : (u8(address) & ~mask));
    }

    QByteArray slice(int address, int length) const;
    void write(int address, QByteArrayView data);

    QByteArray toByteArray() const {
        return QByteArray(reinterpret_cast<const char*>(bytes_.data()), kSize);
    }
    static RadioImage fromByteArray(QByteArrayView data);

    bool operator==(const RadioImage&) const = default;

  private:
    std::array<quint8, kSize> bytes_;
};

// Packs a value into a byte: masked to the field's width, shifted to its place.
constexpr unsigned packBits(int value, int low, int width) {
    return (unsigned(value) & ((1u << width) - 1)) << low;
}

} // namespace zelk7m
