#!/usr/bin/env bash
# Builds and runs every test: a normal build, then the whole suite again under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/check-format.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
# The web page, so that the browser test (ctest label "web") plays it: its libraries come from
# the cache (built once, docs/web.md), the game is compiled to WebAssembly again.
SPROUT_WEB_JOBS=$jobs ./scripts/web.sh
(cd tests/web && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund; })
(cd build && ctest --output-on-failure -j"$jobs" -LE web)
(cd build && SPROUT_WEB_REQUIRED=1 ctest --output-on-failure -L web)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSPROUT_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
# Every fuzz target for a few seconds, so a loader that crashes on its seeds fails the run.
./scripts/fuzz.sh 4
echo "All tests passed."
