#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the seed corpus in fuzz/corpus/ from a build (build/bin): the model
# templates, a realistic data set read from the virtual radio, their radio
# images, the settings files as the program writes them, and complete
# conversations with a radio for a read, a write and a radio-information read.
#   fuzz/make_corpus.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=$(cd "${1:-$root/build}/bin" && pwd)
corpus="$root/fuzz/corpus"
work=$(mktemp -d)
trap 'kill $radio 2>/dev/null || true; rm -rf "$work"' EXIT
export ZELK7M_HOME="$work/home"
mkdir -p "$ZELK7M_HOME"
cp -r "$bin/Init" "$bin/language" "$bin/dec.tbl" "$ZELK7M_HOME/"

# Data files and images: the templates, and the virtual radio's demo memory.
"$bin/zelk7m-virtual-radio" --band 3 --link "$work/radio" >/dev/null &
radio=$!
for _ in $(seq 50); do [ -e "$work/radio" ] && break; sleep 0.1; done
"$bin/zelk7m-cli" read --port "$work/radio" -o "$work/demo.dat" --image "$work/demo.img" 2>/dev/null
cp "$work/demo.dat" "$corpus/data_file_fuzzer/demo.dat"
cp "$work/demo.img" "$corpus/image_fuzzer/demo.img"
for band in 0 1 2 3; do
    cp "$bin/Init/VM517_$band.dat" "$corpus/data_file_fuzzer/template-$band.dat"
    "$bin/zelk7m-cli" encode "$bin/Init/VM517_$band.dat" -o "$corpus/image_fuzzer/template-$band.img"
done
head -c 11184 "$bin/Init/VM517_3.dat" >"$corpus/data_file_fuzzer/one-byte-short.dat"

# Settings files: a selector byte (0 Setting.ini, 1 Habit.ini, 2 BatchFun.ini,
# 3 mysetup.ini, 4 .ted, 5 dec.tbl), then the file.
seed() { { printf "\\x$1"; cat; } >"$corpus/settings_fuzzer/$2"; }
printf '\x01\x00\x00\x00\xff\xff\x00\x00\x01\x00\x00\x00' | seed 00 setting.ini
printf '\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff' | seed 01 habit-offset.ini
printf '\x01\x01\x01\x01\x01\x01\x00\x01\x01\x01\x00\x00\x00\x00\x01\x00\x01\x01\x01\x00\x00' | seed 02 batchfun.ini
seed 03 mysetup.ini <"$bin/language/mysetup.ini"
printf '[language]\r\nIsFirstRun=0\r\ncomPort=3\r\nHandshaking=2\r\nStopBit=2\r\n' | seed 03 mysetup-com.ini
printf '\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff' | seed 04 test.ted
seed 05 dec.tbl <"$bin/dec.tbl"

# Conversations: the radio's replies in order (see clone_fuzzer.cpp).
python3 - "$corpus/clone_fuzzer" "$work/demo.img" <<'PY'
import sys
out, image = sys.argv[1], open(sys.argv[2], 'rb').read()
def header(kind, flags=0x02, band=3):
    return bytes([kind, flags, band]) + bytes(9)
def reply(b):
    return bytes([len(b)]) + b
ack = reply(b'\x06')
ident = reply(b'PVM517' + b'\x03\x00' + b'V300' + b'\x00\x00')
def block(addr, data):
    return reply(b'W' + bytes([addr >> 8, addr & 0xFF, len(data)]) + data)
def password(size):
    data = bytearray(image[0x1A40:0x1A40 + size])
    data[12:16] = b'\xff\xff\xff\xff'
    return block(0x1A40, bytes(data))
read = header(0) + ack + ident + ack + password(64) + ack
for addr in range(0, 6640, 64):
    read += block(addr, image[addr:addr + 64]) + ack
read += ack
write = header(1) + ack + ident + ack + password(16) + ack
write += ack * 415 + ack
info = header(2) + ack + ident + ack
for addr in range(0x1A10, 6928, 16):
    data = image[addr:addr + 16] if addr != 0x1A40 else password(16)[5:]
    info += block(addr, data) + ack
info += ack
# Silence: Open unanswered three times, then the port search and a retry.
silent = header(0, flags=0x06) + b'\xff' * 12
for name, data in [('read', read), ('write', write), ('radio-info', info), ('silent', silent)]:
    open(f'{out}/{name}.bin', 'wb').write(data)
PY
ls -l "$corpus"/*
