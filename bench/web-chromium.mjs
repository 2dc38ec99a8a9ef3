// What the web benches share: Debian's headless chromium on a phone's screen (390 x 844 at device
// pixel ratio 3, touch) in a profile folder of its own, and the CPU its processes use, from /proc.
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const require = createRequire(path.join(process.cwd(), "tests/web/package.json"));
const { chromium } = require("playwright-core");

// A fresh profile and the phone's page in it; close() also removes the profile.
export async function launchPhone(prefix) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.geteuid() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args,
    // SPROUT_WEB_DPR: another device pixel ratio, to see what the pixels cost.
    viewport: { width: 390, height: 844 }, deviceScaleFactor: Number(process.env.SPROUT_WEB_DPR || 3),
    isMobile: true, hasTouch: true,
  });
  const page = context.pages()[0] || await context.newPage();
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { profile, context, page, close };
}

// The browser (the process given our profile folder) and everything under it.
export function chromiumPids(profile) {
  const parent = new Map();
  const out = [];
  for (const d of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      if (fs.readFileSync(`/proc/${d}/cmdline`, "utf8").includes("--user-data-dir=" + profile)) out.push(Number(d));
      parent.set(Number(d), Number(fs.readFileSync(`/proc/${d}/stat`, "utf8").split(") ")[1].split(" ")[1]));
    } catch {}
  }
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent)
      if (out.includes(ppid) && !out.includes(pid)) { out.push(pid); grew = true; }
  }
  return out;
}

// User and system CPU seconds of these processes so far.
export function cpuSeconds(pids) {
  const hz = 100;
  let ticks = 0;
  for (const pid of pids) {
    try {
      const f = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      ticks += Number(f[11]) + Number(f[12]);
    } catch {}
  }
  return ticks / hz;
}
