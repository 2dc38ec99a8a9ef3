// The page's figures in Debian's headless chromium on a phone's screen (390 x 844 at device pixel
// ratio 3, touch), printed as one JSON object. Called by bench/web.sh, which serves the page and
// passes: URL, then the first question's card and top answer as canvas rects (x y w h, y up).
//
// - first_answer_ms: navigation start to the first frame in which the card and its top answer
//   are drawn at rest (the answer's pixels read back from the canvas right after the game's frame).
// - idle: the CPU seconds of every chromium process over 10 s sitting at that question, per
//   second (cores), from /proc.
// - memory: peak resident set (VmHWM) of the largest chromium process, the sum over all of them at
//   the end, and the WebAssembly heap.
// - blend frames: after a tap on the top answer, the intervals between the game's frames and the
//   time the game spends in each, for 4 s (the camera's blends to the reaction and back).
import fs from "node:fs";
import { chromiumPids as pidsUnder, cpuSeconds, launchPhone } from "./web-chromium.mjs";

const [url, ...numbers] = process.argv.slice(2);
const [cx, cy, cw, ch, ax, ay, aw, ah] = numbers.map(Number);
const { profile, context, page, close } = await launchPhone("sprout-bench-");

// Before the page's own scripts: every animation frame callback is timed, and after the game's,
// while its drawing is still in the buffer, the card's margin and the answer's left end are read.
await context.addInitScript(([cx, cy, cw, ch, ax, ay, aw, ah]) => {
  const bench = window.__bench = { frames: [], firstAnswer: null, watch: true };
  const raf = window.requestAnimationFrame.bind(window);
  const near = (p, c, d) => Math.hypot(p[0] - c[0], p[1] - c[1], p[2] - c[2]) < d;
  // The canvas's pixel at a canvas point (y up): WebGL (SDL's GL renderer) or 2D (its software one).
  function pixelReader() {
    const canvas = document.getElementById("canvas");
    if (!canvas) return null;
    const w = canvas.width, h = canvas.height;
    const s = Math.min(w / 1080, h / 1920), ox = (w - 1080 * s) / 2, oy = (h - 1920 * s) / 2;
    const gl = canvas.getContext("webgl2") || canvas.getContext("webgl");
    if (gl) return (x, y) => {  // GL reads bottom up, as the canvas units go
      const px = new Uint8Array(4);
      gl.readPixels(Math.round(ox + x * s), Math.round(oy + y * s), 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
      return px;
    };
    const c2d = canvas.getContext("2d");
    return c2d && ((x, y) => c2d.getImageData(Math.round(ox + x * s), Math.round(h - oy - y * s), 1, 1).data);
  }
  function probe() {
    const at = pixelReader();
    if (!at) return false;
    const card = at(cx + 14, cy + ch / 2), button = at(ax + 26, ay + ah / 2);
    return near(card, [255, 255, 255], 30) && (near(button, [0x7c, 0xc6, 0xa8], 40) || near(button, [0xf4, 0xc5, 0x42], 40));
  }
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    const end = performance.now();
    bench.frames.push([t, end - start]);
    if (bench.watch && bench.firstAnswer === null && window.Module && Module.calledRun && probe()) bench.firstAnswer = end;
  });
}, [cx, cy, cw, ch, ax, ay, aw, ah]);

const chromiumPids = () => pidsUnder(profile);
// CPU seconds per kind of process (browser, renderer, gpu-process, utility...).
function cpuByKind(pids) {
  const out = {};
  for (const pid of pids) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      const kind = (/--type=([a-z-]+)/.exec(cmd) || [null, "browser"])[1];
      out[kind] = (out[kind] || 0) + cpuSeconds([pid]);
    } catch {}
  }
  return out;
}
function memory(pids) {
  let peak = 0, sum = 0;
  for (const pid of pids) {
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
      const hwm = Number(/VmHWM:\s+(\d+)/.exec(status)[1]), rss = Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
      peak = Math.max(peak, hwm);
      sum += rss;
    } catch {}
  }
  return { peak_process_mb: Math.round(peak / 1024), all_processes_mb: Math.round(sum / 1024) };
}

await page.goto(url, { waitUntil: "load" });
await page.waitForFunction(() => window.__bench.firstAnswer !== null, null, { timeout: 60000 });
const firstAnswer = await page.evaluate(() => window.__bench.firstAnswer);  // since navigation start

// Sitting at the question.
await page.waitForTimeout(1000);
const pids = chromiumPids();
const before = cpuSeconds(pids), kindsBefore = cpuByKind(pids), t0 = Date.now();
await page.waitForTimeout(10000);
const seconds = (Date.now() - t0) / 1000;
const idle = (cpuSeconds(pids) - before) / seconds;
const kinds = cpuByKind(pids);
const idleByKind = {};
for (const k of Object.keys(kinds)) idleByKind[k] = Number(((kinds[k] - (kindsBefore[k] || 0)) / seconds).toFixed(3));

// The answer's camera blends.
await page.evaluate(() => { window.__bench.frames = []; window.__bench.watch = false; });
const box = await page.evaluate(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
const s = Math.min(box[2] / 1080, box[3] / 1920);
const tx = box[0] + (box[2] - 1080 * s) / 2 + (ax + aw / 2) * s, ty = box[1] + (box[3] - 1920 * s) / 2 + (1920 - (ay + ah / 2)) * s;
await page.touchscreen.tap(tx, ty);
await page.waitForTimeout(4000);
const frames = await page.evaluate(() => window.__bench.frames);
const intervals = frames.slice(1).map((f, i) => f[0] - frames[i][0]);
const work = frames.map((f) => f[1]);
const sorted = (v) => [...v].sort((a, b) => a - b);
const pct = (v, p) => sorted(v)[Math.min(v.length - 1, Math.floor(v.length * p))];
const heap = await page.evaluate(() => window.Module && Module.HEAP8 ? Module.HEAP8.length : 0);
const mem = memory(pids);

console.log(JSON.stringify({
  first_answer_ms: Math.round(firstAnswer),
  idle_cores: Number(idle.toFixed(3)),
  idle_cores_by_process: idleByKind,
  processes: pids.length,
  ...mem,
  wasm_heap_mb: Math.round(heap / 1048576),
  blend_frames: frames.length,
  blend_interval_ms: { median: Number(pct(intervals, 0.5).toFixed(1)), p95: Number(pct(intervals, 0.95).toFixed(1)), max: Number(Math.max(...intervals).toFixed(1)) },
  blend_work_ms: { median: Number(pct(work, 0.5).toFixed(1)), p95: Number(pct(work, 0.95).toFixed(1)), max: Number(Math.max(...work).toFixed(1)) },
  over_25ms: intervals.filter((v) => v > 25).length,
}));
await close();
