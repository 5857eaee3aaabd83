// What the browser tests share: the programs under test, a site written from a
// catalogue into a fresh folder, and Debian's chromium driven by puppeteer-core
// (never a browser of its own).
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

export async function launchBrowser() {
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
