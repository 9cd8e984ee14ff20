#!/usr/bin/env bash
# Downloads under load, run by hand: the whole program (built with the sanitizers in build-test, as scripts/test.sh
# builds it) downloads to the emulated controller, a program of its own at a real-time priority where the system
# grants one, beside five busy loops a core and two programs that write large files to the disk and sync them. It
# prints how many downloads went through and the words of those that did not. Not part of scripts/test.sh: it loads
# the machine for a minute or more, and what it counts depends on that load.
#   scripts/download-stress.sh [downloads]   (40 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNOK_BUILD:-build-test}
downloads=${1:-40}
ninja -C "$build" test_shell ptypeer >/dev/null

scratch=$(mktemp -d)
load=()
stop_load() {
    for pid in "${load[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap stop_load EXIT
for ((i = 0; i < 5 * $(nproc); ++i)); do
    (while :; do :; done) &
    load+=($!)
done
for i in 1 2; do
    (
        trap 'kill "$writer" 2>/dev/null; exit 0' TERM
        while :; do
            dd if=/dev/zero of="$scratch/sync$i" bs=1M count=256 conv=fsync status=none &
            writer=$!
            wait "$writer"
        done
    ) &
    load+=($!)
done

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
VARNOK_STRESS_DOWNLOADS=$downloads "$build/bin/test_shell" --gtest_filter='DownloadStress.*'
