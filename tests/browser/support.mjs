// What the program page's tests share: the page's build, headless km3 run on the
// same keys for the snapshots to compare with, a web server on 127.0.0.1, and
// Debian's chromium and Firefox ESR driven by puppeteer-core (never a browser of
// its own; scripts/setup-machine installs them).
import { execFileSync, spawnSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { inflateSync } from "node:zlib";
import { extname, join, resolve, sep } from "node:path";
import { createRequire } from "node:module";

const require = createRequire(join(process.env.KM3_SOURCE_DIR || ".", "tests/web/package.json"));
const puppeteer = require("puppeteer-core");

export const km3 = process.env.KM3;
export const km3tool = process.env.KM3TOOL;
export const sample = process.env.KM3_SAMPLE;
export const webDir = process.env.KM3_WEB;
export const date = "1990-06-01";

for (const [name, value] of Object.entries({ KM3: km3, KM3TOOL: km3tool, KM3_SAMPLE: sample, KM3_WEB: webDir }))
  if (!value) throw new Error(name + " is not set (ctest sets it)");
if (!existsSync(join(webDir, "km3.html")))
  throw new Error("no web build in " + webDir + " (scripts/build-web makes it)");

const folders = [];
process.on("exit", () => folders.forEach((dir) => rmSync(dir, { recursive: true, force: true })));
export function freshFolder() {
  const dir = mkdtempSync(join(tmpdir(), "km3-browser-"));
  folders.push(dir);
  return dir;
}

// A data disk's folder holding a copy of archive (named KM3.DAT).
export function diskFolder(archive = sample) {
  const dir = join(freshFolder(), "disk");
  mkdirSync(dir);
  copyFileSync(archive, join(dir, "KM3.DAT"));
  return dir;
}

// The keys of a tour: each as puppeteer names it and as a key script does.
export function scriptOf(keys) {
  return keys.map((key) => (key.length === 1 ? key : "<" + (ScriptNames[key] || key) + ">")).join("");
}
const ScriptNames = { Escape: "Esc", ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right",
  PageUp: "PgUp", PageDown: "PgDn" };

// Headless km3 in the disk's folder, typed as the page types it ("km3" there), on
// the script; its snapshots, one string each.
export function headless(dir, script, extra = []) {
  const keysFile = join(freshFolder(), "keys");
  execFileSync("sh", ["-c", 'printf "%s" "$1" > "$2"', "sh", script, keysFile]);
  const run = spawnSync(km3, ["--keys=" + keysFile, "--data=KM3.DAT", "--date=" + date,
    "--printer=FILE:" + join(dir, "..", "lpt.prn"), ...extra], { cwd: dir, argv0: "km3", encoding: "utf8" });
  if (run.error) throw run.error;
  return { snaps: splitSnapshots(run.stdout), status: run.status };
}

export function splitSnapshots(text) {
  return text.split(/(?==== snap )/).filter((part) => part.startsWith("=== snap "));
}

// A snapshot without its number, which counts differently in a page and a script.
export function screenOf(snap) { return snap.replace(/^=== snap \d+ /, "=== snap "); }

// A web server on 127.0.0.1 serving top (the web build) at / and folder at /disk/.
export async function serve(folder, top = webDir) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const base = path.startsWith("/disk/") ? folder : top;
    const file = resolve(base, "." + path.replace(/^\/disk\//, "/"));
    if (!file.startsWith(resolve(base) + sep) || !existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { url: (path) => "http://127.0.0.1:" + server.address().port + path, close: () => server.close() };
}

function onPath(name) {
  for (const dir of (process.env.PATH || "").split(":")) if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error(name + " is not on PATH (scripts/setup-machine installs it)");
}

export async function launch(kind) {
  if (kind === "firefox") {
    return puppeteer.launch({ browser: "firefox", executablePath: onPath("firefox-esr"), headless: true,
      userDataDir: freshFolder(), defaultViewport: { width: 1400, height: 1000 } });
  }
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: onPath("chromium"), headless: true, args, userDataDir: freshFolder(),
    defaultViewport: { width: 1400, height: 1000 } });
}

// Opens the program page at url in a browser context of its own (its own local
// storage), and waits for its first wait for a key.
export async function openProgram(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => window.km3 !== undefined);
  await page.evaluate(() => window.km3.idle());
  page.errors = errors;
  return page;
}

// Types a key into the canvas as a keyboard does, and waits for the program's next
// wait; the screen then.
export async function press(page, key) {
  await page.focus("#screen");
  await page.keyboard.press(key);
  await page.evaluate(() => window.km3.idle());
  return page.evaluate(() => window.km3.snapshot());
}

// The upper half of code page 437, as Unicode.
export const Cp437High =
  "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" +
  "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";

// The pixels of a PNG (8-bit RGB or RGBA, as the window and the page write them) as
// width, height and RGB bytes.
export function pngPixels(bytes) {
  let at = 8;
  let width = 0, height = 0, type = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error("an unexpected PNG form");
      type = body[9];
    }
    if (kind === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const step = type === 6 ? 4 : 3;
  const stride = width * step;
  const rgb = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const left = x >= step ? line[x - step] : 0;
      const up = previous[x];
      const corner = x >= step ? previous[x - step] : 0;
      let guess = 0;
      if (filter === 1) guess = left;
      else if (filter === 2) guess = up;
      else if (filter === 3) guess = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        guess = a <= b && a <= c ? left : b <= c ? up : corner;
      }
      line[x] = (line[x] + guess) & 255;
    }
    for (let x = 0; x < width; x++) line.copy(rgb, (y * width + x) * 3, x * step, x * step + 3);
    previous = line;
  }
  return { width, height, rgb };
}
