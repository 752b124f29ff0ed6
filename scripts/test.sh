#!/usr/bin/env bash
# Builds everything and runs every test: the format check; the Release build that users and
# packagers make, with warnings as errors, and its tests under a headless Qt; the Debian package
# built in its own folder and checked; everything again under AddressSanitizer, LeakSanitizer and
# UBSan; and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-format.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIEBA_WERROR=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"
bash scripts/check-package.sh

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIEBA_SANITIZE=ON -DTIEBA_WERROR=ON
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

# Every fuzz target for a few seconds from its seed corpus (clang, ASan, UBSan); scripts/fuzz.sh
# with no arguments runs them long.
bash scripts/fuzz.sh 4 build/fuzz 1
