#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with a newer clang and runs each for a bounded time,
# seeded from fuzz/corpus/<target>; new inputs go to build-fuzz/corpus/<target>, a crashing
# input to build-fuzz/crashes/. Fails when any target finds a crash.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# The test command runs every target for a few seconds; a long run is, for example,
#   scripts/fuzz.sh 3600 fuzz_save
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
cxx=""
for c in clang++-18 clang++-17 clang++-16 clang++-15; do
  if command -v "$c" >/dev/null; then cxx=$c; break; fi
done
if [ -z "$cxx" ]; then
  echo "fuzz.sh: needs clang++ 15 or newer with libFuzzer (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
# Stack traces with names, from the symbolizer of the same version where it is installed.
symbolizer=/usr/lib/llvm-${cxx#clang++-}/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -DSPROUT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  "${launcher[@]}" >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"
mkdir -p build-fuzz/crashes
failed=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  log="build-fuzz/$t.log"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "build-fuzz/fuzz/$t" \
      -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/crashes/$t-" "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    printf '%-24s ok: %s inputs, %s per second\n' "$t" "${runs:-?}" "${rate:-?}"
  else
    printf '%-24s FAILED (see %s)\n' "$t" "$log"
    grep -m5 -E 'ERROR|runtime error|Test unit written' "$log" || true
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz.sh: crashes in ${failed[*]}" >&2
  exit 1
fi
