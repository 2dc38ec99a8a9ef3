#!/usr/bin/env bash
# Whole-process timings of the headless driver: boot to the first routed scene, and the first
# level played to its end. Usage: bench/headless_flow.sh [build dir]
set -euo pipefail
build=${1:-build}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() { "$build/sprout" --headless --quiet --seed 1 --data-dir "$data" "$@"; }
time_it() {
    local label=$1; shift
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    printf '%-40s %8.1f ms\n' "$label" "$(echo "($end - $start) / 1000000" | bc -l)"
}
boot() { rm -rf "$data"/*; printf 'frames 2\nscene\nquit\n' | run; }
time_it "boot to the first routed scene" boot
