#!/usr/bin/env bash
# The web page's figures in Debian's headless chromium on this machine (bench/web-bench.mjs), beside
# the native window's (bench/window.sh) and the native boot to the first tappable answer:
#   - download: the site's files, total and gzip -9 (as a host compressing them sends them);
#   - first tappable answer: navigation start to the first frame showing the card and its answer at
#     rest; natively, the process's start-up to its first frame plus the game time the headless
#     driver runs until the answer is tappable (the window runs in real time at 60 frames a second);
#   - idle: CPU cores used by all the browser's processes over 10 s at the first question;
#   - memory: peak resident memory of the largest browser process, all of them, the wasm heap;
#   - blend frames: frame intervals and the game's time per frame for 4 s after an answer (the
#     camera blends to the reaction and back); targets: no interval over 25 ms.
#   - the browser's floor: what a bare canvas of the same size costs held still and changing one
#     small square each frame (bench/web-floor.mjs), under which no animated page can idle here.
# Targets: download <= 6 MB compressed; first answer within 1 s of native; idle <= 0.15 core.
# Needs the site (scripts/web.sh) and the native build (cmake --build build).
# Usage: bench/web.sh [native build dir, default build] [runs, default 3]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
site=${SPROUT_WEB_SITE:-build-web/site}
[ -f "$site/index.html" ] || { echo "no page in $site: run scripts/web.sh" >&2; exit 2; }
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund >/dev/null)
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

echo "download:"
total=0 packed=0
for f in "$site"/*; do
    b=$(stat -c %s "$f")
    g=$(gzip -9 -c "$f" | wc -c)
    total=$((total + b)) packed=$((packed + g))
    printf '  %-22s %9d bytes, gzip %9d\n' "$(basename "$f")" "$b" "$g"
done
printf '  total %.2f MB, gzip %.2f MB (target: at most 6 MB)\n' "$(echo "$total / 1048576" | bc -l)" "$(echo "$packed / 1048576" | bc -l)"

# Where the first question's card and top answer are, from the headless driver (canvas units).
answer="level_0:Canvas/QuestionPanel/Panel/Answers/Answer0"
printf 'wait_until tappable "%s" 10\nui\nquit\n' "$answer" >"$work/where.cmd"
"$build/sprout" --headless --quiet --seed 1 --data-dir "$work/where" --commands "$work/where.cmd" >"$work/where.json"
read -r rects game_seconds < <(python3 - "$work/where.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
wait, ui = lines[0], lines[1]
rect = {e["path"]: e["rect"] for e in ui["ui"]["ui"] if "rect" in e} if isinstance(ui.get("ui"), dict) else {e["path"]: e["rect"] for e in ui["ui"] if "rect" in e}
card = next(r for p, r in rect.items() if p.endswith("QuestionPanel/Panel"))
ans = next(r for p, r in rect.items() if p.endswith("Answers/Answer0"))
print(",".join(str(v) for v in card + ans), wait.get("time", 0))
PY
)
# The native process's start-up: to its first frame, the same headless build.
printf 'frames 1\nquit\n' >"$work/boot.cmd"
start=$(date +%s%N)
"$build/sprout" --headless --quiet --seed 1 --data-dir "$work/boot" --commands "$work/boot.cmd" >/dev/null
boot_ms=$((($(date +%s%N) - start) / 1000000))
native_ms=$(echo "$boot_ms + $game_seconds * 1000" | bc -l)
printf 'native first tappable answer: %.0f ms (start-up %d ms + %.2f s of game time)\n' "$native_ms" "$boot_ms" "$game_seconds"

python3 scripts/web-serve.py "$site" 0 >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do grep -q http "$work/server.log" 2>/dev/null && break; sleep 0.1; done
url=$(grep -o 'http://[0-9.:]*/' "$work/server.log")
for run in $(seq "$runs"); do
    node bench/web-bench.mjs "$url" ${rects//,/ } | tee -a "$work/runs.json" | sed "s/^/web run $run: /"
done
python3 - "$work/runs.json" "$native_ms" <<'PY'
import json, statistics, sys
runs = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
native = float(sys.argv[2])
def line(name, values, unit, fmt="%.0f"):
    print(f"{name}: median {fmt % statistics.median(values)}{unit}, range {fmt % min(values)} to {fmt % max(values)}{unit} ({len(values)} runs)")
first = [r["first_answer_ms"] for r in runs]
line("web first tappable answer", first, " ms")
print(f"  behind native by {statistics.median(first) - native:.0f} ms (target: at most 1000 ms)")
line("web idle at a question", [r["idle_cores"] for r in runs], " cores (target: at most 0.15)", "%.3f")
line("web peak memory, largest process", [r["peak_process_mb"] for r in runs], " MB")
line("web memory, all processes", [r["all_processes_mb"] for r in runs], " MB")
line("web wasm heap", [r["wasm_heap_mb"] for r in runs], " MB")
line("web blend frame interval, max", [r["blend_interval_ms"]["max"] for r in runs], " ms (target: none over 25)", "%.1f")
line("web blend frame interval, p95", [r["blend_interval_ms"]["p95"] for r in runs], " ms", "%.1f")
line("web game time per blend frame, max", [r["blend_work_ms"]["max"] for r in runs], " ms", "%.1f")
line("web blend frames over 25 ms", [r["over_25ms"] for r in runs], "")
PY
# The floor under the idle figure: any page that animates costs the browser this much here.
floor=$(node bench/web-floor.mjs)
python3 - "$floor" <<'PY'
import json, sys
f = json.loads(sys.argv[1])
print(f"browser floor: a canvas of the same size changing 50 x 50 pixels each frame {f['animating_cores']:.3f} cores, "
      f"held still {f['still_cores']:.3f} (no page that animates at a question can idle below the first here)")
PY
echo "native window (bench/window.sh $build 20 1):"
bench/window.sh "$build" 20 1 | sed 's/^/  /'
