// What the browser tests share: the programs under test, a site written from a
// catalogue into a fresh folder, and Debian's chromium driven by puppeteer-core
// (never a browser of its own), or Debian's Firefox ESR.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

export const km3 = process.env.KM3;
export const km3tool = process.env.KM3TOOL;
export const sample = process.env.KM3_SAMPLE;
export const fixtures = process.env.KM3_FIXTURES;

const folders = [];
process.on("exit", () => folders.forEach((dir) => rmSync(dir, { recursive: true, force: true })));

export function freshFolder() {
  const dir = mkdtempSync(join(tmpdir(), "km3-web-"));
  folders.push(dir);
  return dir;
}

// The archive of a fixture catalogue, built from its sources.
export function fixtureArchive(name) {
  const archive = join(freshFolder(), "KM3.DAT");
  execFileSync(km3tool, ["build", join(fixtures, name), archive], { stdio: "ignore" });
  return archive;
}

// The site of an archive: its folder and the file URL of a page in it.
export function writeSite(archive) {
  const dir = join(freshFolder(), "site");
  execFileSync(km3tool, ["site", archive, dir], { stdio: "ignore" });
  return { dir, url: (page, query = "") => pathToFileURL(join(dir, page)).href + query };
}

// The limit catalogue (km3tool generate), whose every part stands at an edge.
export function limitArchive() {
  const dir = join(freshFolder(), "limit");
  execFileSync(km3tool, ["generate", dir], { stdio: "ignore" });
  return join(dir, "KM3.DAT");
}

export function exportedDevices(archive) {
  return JSON.parse(execFileSync(km3tool, ["export", archive, "--what=devices"], { encoding: "utf8" })).devices;
}

// Message n of a catalogue, as km3tool decodes it (no control bytes in the ones asked for).
export function message(archive, n) {
  return execFileSync(km3tool, ["decode", archive, "Messages.Pro"], { encoding: "utf8" }).split("\n")[n - 1];
}

function chromiumPath() {
  if (process.env.KM3_CHROMIUM) return process.env.KM3_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    const candidate = join(dir, "chromium");
    if (dir && existsSync(candidate)) return candidate;
  }
  throw new Error("chromium is not on PATH (scripts/setup-machine installs it; KM3_CHROMIUM names another)");
}

// KM3_BROWSER=firefox drives Debian's Firefox ESR through WebDriver BiDi instead.
export const browserName = process.env.KM3_BROWSER || "chromium";

export async function launchBrowser() {
  if (browserName === "firefox") {
    const executablePath = process.env.KM3_FIREFOX || "/usr/bin/firefox-esr";
    if (!existsSync(executablePath))
      throw new Error(`${executablePath} is missing (scripts/setup-machine installs firefox-esr; KM3_FIREFOX names another)`);
    return puppeteer.launch({
      browser: "firefox",
      executablePath,
      headless: true,
      userDataDir: freshFolder(),
      defaultViewport: { width: 1024, height: 768 },
      // A page restored from the back-forward cache is not reported as a navigation.
      extraPrefsFirefox: { "browser.sessionhistory.max_total_viewers": 0, "fission.bfcacheInParent": false },
    });
  }
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    userDataDir: freshFolder(),
    defaultViewport: { width: 1024, height: 768 },
  });
}

// The page as printed: chromium emulates the print medium; Firefox through WebDriver
// BiDi cannot, so there the style sheets' print rules are made to apply to the screen.
export async function emulatePrint(page) {
  if (browserName !== "firefox") return page.emulateMediaType("print");
  await page.evaluate(() => {
    for (const sheet of document.styleSheets)
      for (const rule of sheet.cssRules)
        if (rule.media && /print/.test(rule.media.mediaText)) rule.media.mediaText = "all";
  });
}

// A web server of the site's folder on a free port: its base URL and a stop.
export async function serve(dir) {
  const { createServer } = await import("node:http");
  const { readFile } = await import("node:fs/promises");
  const { normalize } = await import("node:path");
  const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
    ".png": "image/png", ".ico": "image/x-icon" };
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^\/+/, "");
    try {
      const body = await readFile(join(dir, path || "index.html"));
      response.writeHead(200, { "content-type": types[path.slice(path.lastIndexOf("."))] || "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { base: `http://127.0.0.1:${server.address().port}/`, stop: () => server.close() };
}
