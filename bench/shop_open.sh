#!/usr/bin/env bash
# Instructions of each frame of a shop opening in the window, counted by callgrind: the home
# (every slot filled, every gift shown) drawn by the SDL renderer offscreen, as on a machine
# without a GPU; the tap on "Room" and the 70 frames after it (the camera moving to the room's
# slot for a second, the shop popping in), three openings, each frame counted from zero and dumped alone
# (BM_ShopOpeningFrames with SPROUT_CALLGRIND_FRAMES=1). Prints each frame of the first opening
# (the one a player sees, pictures first shown), then over all the openings the median and the
# busiest frame. No clock: callgrind counts instructions, the same from run to run (the worker
# threads' rasterising is left out: only the main thread's frame is counted). Beside it, the
# timed benchmark's slowest frame of an opening, over interleaved runs (wall clock).
# Usage: bench/shop_open.sh [build dir] [timed runs, default 5]   (takes a minute or two)
set -euo pipefail
build=${1:-build}
runs=${2:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER=offscreen
SPROUT_CALLGRIND_FRAMES=1 valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$out/cg.%p" \
    "$build/sprout_bench" --benchmark_filter='^BM_ShopOpeningFrames' >/dev/null 2>"$out/valgrind.log"
python3 - "$out" "$(dirname "$0")" <<'PY'
import re, statistics, sys
sys.path.insert(0, sys.argv[2])
import callgrind_dumps
frames = {}
# The main thread's dumps only (-01 is the first thread's part with --separate-threads).
for desc, total, _ in callgrind_dumps.read(sys.argv[1], "-01"):
    if m := re.match(r"shop frame (\d+) opening (\d+)", desc):
        frames[(int(m.group(2)), int(m.group(1)))] = total
if not frames:
    sys.exit("no frame dumps: is valgrind installed, and does the window open offscreen?")
first = [frames[k] for k in sorted(frames) if k[0] == 0]
print("first opening, instructions of each frame from the tap (main thread):")
print("  " + " ".join(f"{v / 1e6:.1f}M" for v in first))
every = list(frames.values())
print(f"all {len(set(k[0] for k in frames))} openings, {len(every)} frames: median {statistics.median(every) / 1e6:.1f}M, "
      f"busiest {max(every) / 1e6:.1f}M instructions a frame")
PY
for run in $(seq 1 "$runs"); do
    "$build/sprout_bench" --benchmark_filter='^BM_ShopOpeningFrames' --benchmark_format=csv 2>/dev/null |
        awk -F, '/BM_ShopOpeningFrames/ {print $NF}' >>"$out/slowest"
done
python3 - "$out/slowest" <<'PY'
import statistics, sys
v = [float(x) for x in open(sys.argv[1]) if x.strip() and x.strip() != '""']
if v:
    print(f"slowest frame of an opening (wall clock, steady_clock): median {statistics.median(v):.2f} ms, "
          f"range {min(v):.2f} to {max(v):.2f} ms ({len(v)} runs)")
PY
