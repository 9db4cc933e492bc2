#!/usr/bin/env bash
# Builds the record reader's fuzz target with clang and runs it.
#   scripts/fuzz.sh                 a long run: a million inputs
#   scripts/fuzz.sh -max_total_time=60   any libFuzzer options instead
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTACKBLOOM_FUZZ_ONLY=ON >/dev/null
cmake --build "$build" --target fuzz_noterecord
work="$build/corpus"
mkdir -p "$work"
cp -n "$root"/tests/fuzz/corpus/* "$work"/ 2>/dev/null || true
opts=("$@")
((${#opts[@]})) || opts=(-runs=1000000)
cd "$build"
"$build/tests/fuzz/fuzz_noterecord" "${opts[@]}" -max_len=65536 "$work"
echo "fuzz: no crash"
