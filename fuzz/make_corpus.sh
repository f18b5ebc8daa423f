#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the seed corpus in fuzz/corpus/ from a build (build/bin): the model
# templates, a realistic data set read from the virtual radio, their radio
# images, the settings files as the program writes them, complete
# conversations with a radio for a read, a write and a radio-information
# read, channel lists as CSV, data sets as JSON, group write logs, the
# language files, and what the virtual radio receives on its line and on its
# control FIFO.
#   fuzz/make_corpus.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=$(cd "${1:-$root/build}/bin" && pwd)
corpus="$root/fuzz/corpus"
work=$(mktemp -d)
trap 'kill $radio 2>/dev/null || true; rm -rf "$work"' EXIT
export ZELK7M_HOME="$work/home"
mkdir -p "$ZELK7M_HOME"
for fuzzer in data_file image settings clone csv_import json_import fleet_log language \
    virtual_radio; do
    mkdir -p "$corpus/${fuzzer}_fuzzer"
done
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

# CSV channel lists: a flag byte (bit 0 renumber, bits 1-2 the band), then
# the file: the demo radio's channels, and rows of every kind of tone.
"$bin/zelk7m-cli" export "$work/demo.dat" -o "$work/demo.csv"
{ printf '\x06'; cat "$work/demo.csv"; } >"$corpus/csv_import_fuzzer/demo.csv"
{
    printf '\x07\xef\xbb\xbfLocation,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,'
    printf 'DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\r\n'
    printf '1,Rpt A,145.600000,-,0.600000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,12.5,,5.0W\r\n'
    printf '2,"Caf\xc3\xa9, 2",145.612500,+,0.600000,TSQL,100.0,100.0,023,NN,023,Tone->Tone,NFM,6.25,S,Low\r\n'
    printf '9,Dcs,144.800000,,0.000000,DTCS,88.5,88.5,131,RN,131,Tone->Tone,FM,5,,1.0W\r\n'
    printf ',Cross,145.000000,split,146.000000,Cross,88.5,123.0,023,NR,754,Tone->DTCS,FM,5,,\r\n'
    printf '3,Off,145.100000,off,0,,88.5,88.5,023,NN,023,Tone->Tone,AM,5,,\r\n'
} >"$corpus/csv_import_fuzzer/tones.csv"

# JSON: a byte 0 and JSON text, or a byte 1 and a data file.
"$bin/zelk7m-cli" export "$work/demo.dat" -o "$work/demo.json"
{ printf '\x00'; cat "$work/demo.json"; } >"$corpus/json_import_fuzzer/demo.json"
{ printf '\x01'; cat "$work/demo.dat"; } >"$corpus/json_import_fuzzer/demo.dat"
{ printf '\x01'; cat "$bin/Init/VM517_0.dat"; } >"$corpus/json_import_fuzzer/template-0.dat"

# Group write logs: a flag byte (1: the header comes first), then the file's
# content and the fields of two rows, separated by 0x1F.
{
    printf '\x01'
    printf '2026-12-13T09:30:05+01:00,K7M-0001,VM517,144 - 146 MHz,V300,written and verified,,'
    printf 'aaaa\r\n2026-12-13T09:31:00+01:00,K7M-0002,VM5'
    printf '\x1fK7M-0003\x1fVM517\x1f144 - 146 MHz\x1fV300\x1ffailed\x1fthe radio stopped, 48%%'
    printf '\x1f=HYPERLINK("x")\x1fVM517\x1f400 - 480 MHz\x1fV100\x1frefused\x1f"two\r\nlines"'
} >"$corpus/fleet_log_fuzzer/appended.bin"
printf '\x00\x1fK7M-0001\x1fVM517\x1f136 - 174 MHz\x1fV300\x1fwritten\x1f' \
    >"$corpus/fleet_log_fuzzer/new.bin"
printf '\x00Channel,RX\r\n1,145.0\r\n' >"$corpus/fleet_log_fuzzer/not-a-log.bin"

# Language files: a byte for the language (0 English, 1 Chinese), then the file.
{ printf '\x00'; cat "$bin/language/english.ini"; } >"$corpus/language_fuzzer/english.ini"
{ printf '\x01'; cat "$bin/language/chinese.ini"; } >"$corpus/language_fuzzer/chinese.ini"

# The virtual radio: a byte 0 and what a program sends (a length byte before
# each piece), or a byte 1, a piece size and control lines.
python3 - "$corpus/virtual_radio_fuzzer" <<'PY'
import sys
out = sys.argv[1]
def piece(b):
    return bytes([len(b)]) + b
read = b'\x00' + piece(b'PROGRAM') + piece(b'\x02') + piece(b'\x06')
read += piece(b'R\x1a\x40\x40') + piece(b'\x06')
for addr in range(0, 0x200, 64):
    read += piece(b'R' + bytes([addr >> 8, addr & 0xFF, 64])) + piece(b'\x06')
read += piece(b'E')
write = b'\x00' + piece(b'PROGRAM') + piece(b'\x02') + piece(b'\x06')
for addr in range(0, 0x100, 16):
    write += piece(b'W' + bytes([addr >> 8, addr & 0xFF, 16]) + bytes(range(addr & 0xFF, (addr & 0xFF) + 16)))
write += piece(b'R\x00\x00\x10') + piece(b'E')
control = b'\x01\x07' + b'serial K7M-0002\nband 2\nmodel VM517\nblank\ncorrupt-write 0x0100\n'
control += b'corrupt-write off\nsilent-after 10\nsilent-after off\nbogus line\nband 9\n'
for name, data in [('read.bin', read), ('write.bin', write), ('control.bin', control)]:
    open(f'{out}/{name}', 'wb').write(data)
PY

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
