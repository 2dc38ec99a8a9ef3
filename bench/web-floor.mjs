// What the browser here costs for any page that animates, whatever it draws: a canvas the size of
// the game's (a phone's screen at the same pixel ratio), kept between frames like the game's, on
// which each animation frame changes one 50 x 50 pixel square; beside it the same canvas still.
// The CPU of every chromium process over 5 s, per second (cores), printed as one JSON object.
// Called by bench/web.sh, whose idle figure this floor bounds from below.
import { chromiumPids, cpuSeconds, launchPhone } from "./web-chromium.mjs";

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

const out = {};
for (const animate of [false, true]) {
  const { profile, page, close } = await launchPhone("sprout-floor-");
  await page.setContent(page_html(animate));
  await page.waitForTimeout(1500);
  const pids = chromiumPids(profile);
  const before = cpuSeconds(pids), t0 = Date.now();
  await page.waitForTimeout(5000);
  out[animate ? "animating_cores" : "still_cores"] = Number(((cpuSeconds(pids) - before) / ((Date.now() - t0) / 1000)).toFixed(3));
  await close();
}
console.log(JSON.stringify(out));
