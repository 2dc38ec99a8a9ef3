// What the browser here costs for any page that animates, whatever it draws: a canvas the size of
// the game's (a phone's screen at the same pixel ratio), kept between frames like the game's, on
// which each animation frame changes one 50 x 50 pixel square; beside it the same canvas still.
// The CPU of every chromium process over 5 s, per second (cores), printed as one JSON object.
// Called by bench/web.sh, whose idle figure this floor bounds from below.
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const require = createRequire(path.join(process.cwd(), "tests/web/package.json"));
const { chromium } = require("playwright-core");

const page_html = (animate) => `<!doctype html><body style="margin:0">
<canvas id="c" style="display:block;width:100vw;height:100vh"></canvas><script>
const c = document.getElementById("c");
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext("webgl2", { preserveDrawingBuffer: true, antialias: false, alpha: false });
gl.clearColor(0.2, 0.3, 0.5, 1); gl.clear(gl.COLOR_BUFFER_BIT);
let n = 0;
function frame() {
  gl.enable(gl.SCISSOR_TEST); gl.scissor(100, 100, 50, 50);
  gl.clearColor((++n % 60) / 60, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  gl.disable(gl.SCISSOR_TEST); requestAnimationFrame(frame);
}
if (${animate}) requestAnimationFrame(frame);
</script>`;

function cpuSeconds(profile) {
  let ticks = 0;
  for (const d of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      if (!fs.readFileSync(`/proc/${d}/cmdline`, "utf8").includes(profile)) continue;
      const f = fs.readFileSync(`/proc/${d}/stat`, "utf8").split(") ")[1].split(" ");
      ticks += Number(f[11]) + Number(f[12]);
    } catch {}
  }
  return ticks / 100;
}

const out = {};
for (const animate of [false, true]) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sprout-floor-"));
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-sync"];
  if (process.geteuid() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: Number(process.env.SPROUT_WEB_DPR || 3),
    isMobile: true, hasTouch: true,
  });
  const page = context.pages()[0] || await context.newPage();
  await page.setContent(page_html(animate));
  await page.waitForTimeout(1500);
  const before = cpuSeconds(profile), t0 = Date.now();
  await page.waitForTimeout(5000);
  out[animate ? "animating_cores" : "still_cores"] = Number(((cpuSeconds(profile) - before) / ((Date.now() - t0) / 1000)).toFixed(3));
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(JSON.stringify(out));
