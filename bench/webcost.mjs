// What km3 costs in a web browser (the web build of scripts/build-web), in Debian's
// chromium through puppeteer-core, the page served from 127.0.0.1:
//   - the bytes the page loads, raw and gzip -9;
//   - navigation to the program's first wait for a key, the start-up picture's
//     hold (PictureShowMs) left out;
//   - each key of a tour, from the key event to the canvas painted (the drawing is
//     done in the event's handler), median and worst;
//   - 10 s idle at the main menu: the page's processor time and the timers it set.
// usage: node bench/webcost.mjs WEBDIR KM3.DAT RESULT.json
import { readFileSync, writeFileSync, existsSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const root = join(dirname(fileURLToPath(import.meta.url)), "..");
const puppeteer = createRequire(join(root, "tests/web/package.json"))("puppeteer-core");
const [webDir, archive, resultFile] = process.argv.slice(2);
const PictureShowMs = 1500;
const Tour = ["a", "PageDown", "PageDown", "PageUp", "Escape", "c", "c", "ArrowRight", "ArrowRight", "ArrowLeft",
  "Escape", "Escape", "d", "K", "M", "7", "0", "Q", "0", "2", "Enter", "a", "Escape", "b", "Escape", "d", "b",
  "Enter", "a", "Escape", "Escape", "Escape", "Escape", "Escape", "F3", "c", "Escape", "ArrowDown", "ArrowDown",
  "ArrowUp", "ArrowUp"];

const files = { "km3.html": join(webDir, "km3.html"), "page.js": join(webDir, "page.js"),
  "km3.js": join(webDir, "km3.js"), "km3.wasm": join(webDir, "km3.wasm"), "KM3.DAT": archive };
const bytes = {};
for (const [name, path] of Object.entries(files)) {
  const data = readFileSync(path);
  bytes[name] = { raw: data.length, gzip: gzipSync(data, { level: 9 }).length };
}
const glyphs = join(webDir, "bake", "glyphs-baked.cpp");
bytes["fonts (baked into km3.wasm)"] = { raw: existsSync(glyphs) ?
  (readFileSync(glyphs, "utf8").match(/\d+,/g) || []).length : 0, gzip: null };

const server = createServer((request, response) => {
  const name = new URL(request.url, "http://x").pathname.slice(1);
  if (!files[name]) { response.writeHead(404); response.end(); return; }
  const type = { html: "text/html", js: "text/javascript", wasm: "application/wasm" }[name.split(".").pop()];
  response.writeHead(200, { "Content-Type": type || "application/octet-stream" });
  response.end(readFileSync(files[name]));
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const url = "http://127.0.0.1:" + server.address().port + "/km3.html?data=KM3.DAT&date=1990-06-01";

const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
  defaultViewport: { width: 1400, height: 1000 } });

// Navigation to the first wait, five times.
const firstWaits = [];
for (let run = 0; run < 5; run++) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.km3 !== undefined);
  await page.evaluate(() => window.km3.idle());
  firstWaits.push(await page.evaluate(() => window.km3.timings().firstWait) - PictureShowMs);
  await page.close();
}

// The tour, key by key.
const page = await browser.newPage();
await page.evaluateOnNewDocument(() => {
  window.timersSet = 0;
  const setTimer = window.setTimeout;
  window.setTimeout = (...args) => { window.timersSet++; return setTimer(...args); };
});
await page.goto(url);
await page.waitForFunction(() => window.km3 !== undefined);
await page.evaluate(() => window.km3.idle());
await page.focus("#screen");
for (const key of Tour) {
  await page.keyboard.press(key);
  await page.evaluate(() => window.km3.idle());
}
const byKey = await page.evaluate(() => window.km3.timings().keys);
const keys = byKey.slice().sort((a, b) => a - b);
const slowest = Tour[byKey.indexOf(keys.at(-1))];

// Idle at the main menu (the tour ends there).
const session = await page.createCDPSession();
await session.send("Performance.enable");
const metric = async (name) => (await session.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
const timersBefore = await page.evaluate(() => window.timersSet);
const busyBefore = await metric("TaskDuration");
const started = Date.now();
await new Promise((done) => setTimeout(done, 10000));
const busy = (await metric("TaskDuration")) - busyBefore;
const elapsed = (Date.now() - started) / 1000;
const timers = (await page.evaluate(() => window.timersSet)) - timersBefore;
await browser.close();
server.close();

const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
const result = {
  bytes,
  "program gzip (km3.js + km3.wasm)": bytes["km3.js"].gzip + bytes["km3.wasm"].gzip,
  "first key wait, picture's hold left out (ms, median of 5)": median(firstWaits),
  "first key waits (ms)": firstWaits,
  "key to paint median (ms)": median(keys),
  "key to paint worst (ms)": keys.at(-1),
  "keys": keys.length,
  "slowest key": slowest,
  "key times in tour order (ms)": byKey.map((ms) => Math.round(ms * 10) / 10),
  "idle cpu (% of a core)": (100 * busy) / elapsed,
  "idle timers in 10 s": timers,
};
writeFileSync(resultFile, JSON.stringify(result, null, 2) + "\n");
console.log(JSON.stringify(result, null, 2));
