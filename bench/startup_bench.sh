#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the desktop program against Debian's qdmr (a Qt radio
# programming tool), side by side under one Xvfb: milliseconds from launch
# until the main window is mapped, and resident memory at that moment.
# Usage: bench/startup_bench.sh [runs]   (needs xvfb, xdotool; qdmr optional)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

if [ -z "${ZELK7M_BENCH_IN_XVFB:-}" ]; then
    export ZELK7M_BENCH_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

# Runs a program, waits for a visible window whose name matches, prints
# "milliseconds resident_kB".
measure() {
    local pattern=$1; shift
    local start end pid rss
    start=$(date +%s%N)
    HOME="$home" XDG_CONFIG_HOME="$home/config" "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "0 0"; return; }
    done
    end=$(date +%s%N)
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$(( (end - start) / 1000000 )) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

report() {
    local name=$1; shift
    local times=() mems=()
    for _ in $(seq "$runs"); do
        read -r t m < <(measure "$@")
        times+=("$t"); mems+=("$m")
    done
    local t m
    t=$(printf '%s\n' "${times[@]}" | median)
    m=$(printf '%s\n' "${mems[@]}" | median)
    printf '%-8s %8s ms %8s kB\n' "$name" "$t" "$m"
    echo "$t $m"
}

mkdir -p "$home/zelk7m"
cp -r "$root/build/bin/Init" "$root/build/bin/language" "$root/build/bin/dec.tbl" "$home/zelk7m/"
export ZELK7M_HOME="$home/zelk7m"
ours=$(report zelk7m "ZEL_K7M" "$root/build/bin/zelk7m" --no-splash)
echo "$ours" | head -1
read -r ot om < <(echo "$ours" | tail -1)
if command -v qdmr >/dev/null; then
    theirs=$(report qdmr "qdmr" qdmr)
    echo "$theirs" | head -1
    read -r qt qm < <(echo "$theirs" | tail -1)
    awk -v a="$ot" -v b="$qt" -v c="$om" -v d="$qm" \
        'BEGIN { printf "ratio    %8.2f x   %8.2f x   (goals: 0.80 and 0.60)\n", a / b, c / d }'
else
    echo "qdmr is not installed: apt-get install qdmr"
fi
