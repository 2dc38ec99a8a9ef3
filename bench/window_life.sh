#!/usr/bin/env bash
# Whole lives drawn through the SDL renderer offscreen (the careful bot from the first level to
# the start over, default settings, the software renderer a machine without a GPU uses): for
# each run the peak resident memory, the slowest frame, the slowest frame while the camera
# blended, and the renderer's other figures. Offscreen timing is noisy: read every run.
# Usage: bench/window_life.sh [build dir] [runs, default 3]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
base=/tmp
[ -d /dev/shm ] && base=/dev/shm
data=$(mktemp -d "$base/sprout-window-life.XXXXXX")
log=$(mktemp)
trap 'rm -rf "$data" "$log"' EXIT
for run in $(seq 1 "$runs"); do
    rm -rf "${data:?}"/*
    # The parent's view of its child: the peak resident set of the whole process, in kB.
    peak=$(SDL_VIDEODRIVER=offscreen python3 - "$build/sprout" "$data" "$log" <<'PY'
import resource, subprocess, sys
exe, data, log = sys.argv[1:4]
with open(log, "w") as out:
    code = subprocess.run([exe, "--autoplay", "careful", "--lives", "1", "--renderer", "sdl", "--data-dir", data],
                          stdout=out, stderr=subprocess.STDOUT).returncode
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss if code == 0 else "failed:%d" % code)
PY
    )
    summary=$(grep '"summary":true' "$log" | tail -1 || true)
    echo "run $run: peak resident memory $((${peak//[!0-9]/} / 1024)) MB${peak//[0-9]/}, $(python3 -c '
import json, sys
s = json.loads(sys.argv[1]) if sys.argv[1] else {}
print("%d levels, %.0f s of game in %.0f s" % (s.get("levels", 0), s.get("game_seconds", 0), s.get("wall_seconds", 0)))' "$summary")"
    grep "renderer: [0-9]" "$log" | sed 's/^\[info\] /    /'
done
