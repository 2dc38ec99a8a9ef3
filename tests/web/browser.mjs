// A phone-sized headless chromium (Debian's) driven through the DevTools protocol, taking one
// command per line on standard input and answering each with one JSON line on standard output:
//
//   open URL            load the page (a new, empty profile per run)
//   tap X Y             a one-finger tap at CSS pixel (X, Y), as touch events
//   drag X1 Y1 X2 Y2    one finger pressed, moved in steps and lifted
//   key NAME            a key press (for example Escape)
//   back                the browser's back button
//   shot FILE           a PNG of the page at its device pixels
//   eval EXPRESSION     the value of a JavaScript expression in the page
//   reload              reload the page (the profile, and so its storage, stays)
//   console             the page's console lines since the last "console"
//   quit
//
// CHROMIUM names the browser (else the first chromium on PATH). Answers: {"ok":true,...} or
// {"ok":false,"error":"..."}.
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  return "";
}

const executable = findChromium();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sprout-chromium-"));
const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync"];
// Chromium's sandbox cannot start as root; anyone else keeps it.
if (process.geteuid && process.geteuid() === 0) args.push("--no-sandbox");

let context, page;
let lines = [];
const answer = (o) => process.stdout.write(JSON.stringify(o) + "\n");

async function start() {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: executable, headless: true, args,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  // A page told so (sessionStorage "sprout-reload-mid-copy" = N) reloads itself the moment its
  // next N copies of the game's files to IndexedDB begin, counting them in "sprout-reloaded-mid-copy".
  await context.addInitScript(() => {
    const left = Number(sessionStorage.getItem("sprout-reload-mid-copy") || 0);
    if (left <= 0) return;
    const poll = setInterval(() => {
      const storage = window.Module && window.Module.sproutStorage;
      if (!storage || !storage.syncing) return;
      clearInterval(poll);
      sessionStorage.setItem("sprout-reload-mid-copy", String(left - 1));
      const done = Number(sessionStorage.getItem("sprout-reloaded-mid-copy") || 0);
      sessionStorage.setItem("sprout-reloaded-mid-copy", String(done + 1));
      location.reload();
    }, 0);
  });
  page = context.pages()[0] || await context.newPage();
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("pageerror: " + e.message));
}

async function touch(points) {
  const cdp = await context.newCDPSession(page);
  const [first, ...rest] = points;
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: first[0], y: first[1] }] });
  for (const p of rest) {
    await page.waitForTimeout(16);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: p[0], y: p[1] }] });
  }
  await page.waitForTimeout(50);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

async function run(line) {
  const [command, ...words] = line.trim().split(/\s+/);
  const rest = line.trim().slice(command.length).trim();
  switch (command) {
    case "open":
      await page.goto(rest, { waitUntil: "load" });
      return {};
    case "tap":
      await touch([[Number(words[0]), Number(words[1])]]);
      return {};
    case "drag": {
      const [x1, y1, x2, y2] = words.map(Number);
      const points = [];
      for (let i = 0; i <= 10; i++) points.push([x1 + (x2 - x1) * i / 10, y1 + (y2 - y1) * i / 10]);
      await touch(points);
      return {};
    }
    case "key":
      await page.keyboard.press(rest);
      return {};
    case "back":
      await page.goBack({ waitUntil: "commit" }).catch(() => {});
      return {};
    case "shot":
      await page.screenshot({ path: rest });
      return { path: rest };
    case "eval":
      return { value: await page.evaluate(rest) };
    case "reload":
      await page.reload({ waitUntil: "load" });
      return {};
    case "console": {
      const out = lines;
      lines = [];
      return { lines: out };
    }
    case "quit":
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
      answer({ ok: true });
      process.exit(0);
    default:
      throw new Error("unknown command " + command);
  }
}

if (!executable || !fs.existsSync(executable)) {
  answer({ ok: false, error: "no chromium (scripts/install-deps.sh installs it, or set CHROMIUM)" });
  process.exit(3);
}
try {
  await start();
  answer({ ok: true, chromium: executable });
} catch (e) {
  answer({ ok: false, error: "chromium did not start: " + e.message });
  process.exit(3);
}
const input = readline.createInterface({ input: process.stdin });
for await (const line of input) {
  if (!line.trim()) continue;
  try {
    answer({ ok: true, ...(await run(line)) });
  } catch (e) {
    answer({ ok: false, error: String(e.message || e).split("\n")[0] });
  }
}
await context?.close();
fs.rmSync(profile, { recursive: true, force: true });
