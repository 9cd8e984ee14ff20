#!/usr/bin/env bash
# Installs what is missing, checks the C++ formatting, builds the program, its tests and benchmarks with
# AddressSanitizer and UndefinedBehaviorSanitizer, has clang check every source too, and runs every test headless; the
# serial link's tests run again under ThreadSanitizer. A compiler warning, of gcc or of clang, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh scripts/packages.txt scripts/test-packages.txt
scripts/check-format.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNOK_TESTS=ON -DVARNOK_BENCH=ON -DVARNOK_SANITIZE=ON \
    -DVARNOK_WERROR=ON
cmake --build build-test --parallel
# clang warns of things gcc does not: every source, fuzz targets included, compiled by clang for its diagnostics
# alone (no code, nothing linked; about 40% of the cost of the build above).
cmake -S . -B build-clang-check -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVARNOK_TESTS=ON \
    -DVARNOK_BENCH=ON -DVARNOK_FUZZ=ON -DVARNOK_WERROR=ON -DVARNOK_SYNTAX_ONLY=ON
# shellcheck disable=SC2046
ninja -C build-clang-check $(ninja -C build-clang-check -t targets all | sed -n 's/^\(.*\.o\): CXX_COMPILER.*/\1/p')
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-test --output-on-failure --parallel "$(nproc)"
# The serial link's exchanges with the controller run on a thread of the link's own: its tests run again under
# ThreadSanitizer, in a build of that test group alone (tests/tsan.supp leaves out what happens inside Qt, which is not
# built with it).
cmake -S . -B build-tsan -G Ninja -DVARNOK_TESTS=ON -DVARNOK_TSAN=ON
cmake --build build-tsan --parallel --target test_seriallink
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp" \
    build-tsan/bin/test_seriallink --gtest_brief=1
