#!/usr/bin/env bash
# Sets up, builds and runs every test: the sanitizer build of the unit and
# widget tests, a short fuzzing run of the note reader, the Windows build's
# tests under Wine (scripts/windows.sh), then the whole suite (unit, widget
# and end-to-end) on the normal build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" --tests

echo "== Sanitizer build (address, undefined behaviour): unit and widget tests"
asan="$root/build-sanitize"
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
  >/dev/null
cmake --build "$asan"
(cd "$asan" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -L 'unit|widget')

echo "== Fuzzing the note reader"
# libFuzzer reports every new input it finds; keep the log to its verdict.
fuzzlog="$root/build-fuzz/last-run.log"
mkdir -p "$root/build-fuzz"
if ! "$root/scripts/fuzz.sh" -max_total_time="${TACKBLOOM_FUZZ_SECONDS:-60}" >"$fuzzlog" 2>&1; then
  tail -n 60 "$fuzzlog"
  echo "fuzzing found a failure (full log: $fuzzlog)"
  exit 1
fi
tail -n 3 "$fuzzlog"

echo "== Windows: the cross-built program and its tests under Wine"
"$root/scripts/windows.sh" all

echo "== All tests"
cd "$root/build"
ctest --output-on-failure "$@"
