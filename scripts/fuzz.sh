#!/usr/bin/env bash
# Short fuzz runs of the loaders, outside CI: builds the fuzz targets with clang and libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, then runs each target for a while, starting
# from its regression corpus (tests/fixtures/fuzz/<target>/) and the fixture files of its kind. An input that
# faults is written to build-fuzz/crashes/<target>/; once fixed, copy it into the regression corpus, which the
# test suite replays.
#
# Usage: scripts/fuzz.sh [seconds per target (default 60)] [target ...]
# Targets: application library taskimport image tokens editorpaint (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(application library taskimport image tokens editorpaint)

scripts/install-deps.sh scripts/packages.txt scripts/test-packages.txt scripts/fuzz-packages.txt

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVARNOK_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake --build build-fuzz --parallel 3 --target "${targets[@]/#/fuzz_}"

# Fixture files that make good starting points, per target.
seeds() {
    case "$1" in
        application) echo tests/fixtures/files tests/fixtures/import/apps data/Kvn ;;
        library) echo tests/fixtures/files data/Kvl ;;
        taskimport) echo tests/fixtures/import/apps ;;
        editorpaint) echo tests/fixtures/taskeditor tests/fixtures/store ;;
        *) ;;
    esac
}

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for target in "${targets[@]}"; do
    work="build-fuzz/corpus/$target"
    crashes="build-fuzz/crashes/$target"
    mkdir -p "$work" "$crashes"
    # shellcheck disable=SC2046
    if ! "build-fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=200000 \
        -artifact_prefix="$crashes/" "$work" "tests/fixtures/fuzz/$target" $(seeds "$target"); then
        echo "fuzz_$target: a faulting input was found in $crashes" >&2
        status=1
    fi
done
exit $status
