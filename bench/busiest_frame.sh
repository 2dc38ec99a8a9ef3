#!/usr/bin/env bash
# Instructions of the busiest headless frames of a whole life played by the careful autoplay
# bot, counted by callgrind: each frame starts from zero and the slowest ones are dumped alone
# (frames that load a scene are left out: they build the scene). Prints the five busiest and
# the frames of a level while impacts show and of the room turning, by their scenes.
# Usage: bench/busiest_frame.sh [build dir]   (takes a minute or two)
set -euo pipefail
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
SPROUT_CALLGRIND_FRAMES=1 valgrind --tool=callgrind --callgrind-out-file="$out/cg.%p" \
    "$build/sprout_bench" --benchmark_filter=BM_AutoplayCarefulLife >/dev/null 2>"$out/valgrind.log"
python3 - "$out" <<'PY'
import glob, re, sys
frames = []
for path in glob.glob(sys.argv[1] + "/cg.*"):
    desc, total = None, None
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("desc: Trigger: Client Request: "):
                desc = line[len("desc: Trigger: Client Request: "):].strip()
            elif line.startswith("summary:"):
                total = int(line.split()[1])
    if desc and desc.startswith("frame ") and total is not None:
        frames.append((total, desc))
frames.sort(reverse=True)
if not frames:
    sys.exit("no frame dumps: is valgrind installed?")
print(f"{len(frames)} slow frames dumped; the busiest by callgrind's count:")
for total, desc in frames[:5]:
    print(f"  {total:>10,} instructions  {desc}")
levels = [f for f in frames if " scene level_" in f[1]]
homes = [f for f in frames if " scene baby_room" in f[1]]
if levels: print(f"busiest level frame:   {levels[0][0]:>10,} instructions  ({levels[0][1]})")
if homes: print(f"busiest home frame:    {homes[0][0]:>10,} instructions  ({homes[0][1]})")
PY
