// The site's device searches find exactly what km3's find: each query of the table
// is typed into km3 running headless on the same catalogue, and its screens read
// back (the device page or the notice; the device list, page by page), then given
// to the site's search pages.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fixtureArchive, freshFolder, writeSite, launchBrowser, message, km3, sample } from "./support.mjs";

const QUERIES = [
  ["exact name", "KM21E25"],
  ["lower case", "km21e25"],
  ["start of names", "KM21"],
  ["one exact hit, two partial", "KM40A17"],
  ["one partial hit", "A17L"],
  ["no hit", "ZZZ"],
  ["a blank", " "],
  ["a trailing blank", "KM21E25 "],
  ["a blank inside", "KM21 E25"],
  ["many hits", "E"],
  ["lower case partial", "km90g"],
  ["listed in several categories", "KM40C22"],
  ["every device", "K"],
];

const NotFoundMsg = 56, NoPartialMatchMsg = 66;
const ListPages = 7;

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => browser && (await browser.close()));

const typed = (query) => [...query].map((ch) => (ch === "<" ? "<Lt>" : ch)).join("");

// The snapshots km3 writes for a key script, each as its 25 screen lines.
function runKm3(archive, script) {
  const dir = freshFolder();
  copyFileSync(archive, join(dir, "KM3.DAT"));
  writeFileSync(join(dir, "keys"), script);
  const snaps = join(dir, "snaps");
  try {
    execFileSync(km3, [`--data=${join(dir, "KM3.DAT")}`, `--keys=${join(dir, "keys")}`, `--snap=${snaps}`,
      "--printer=NONE"], { stdio: "ignore" });
  } catch (error) {
    assert.equal(error.status, 3, "km3 ends when its key script has run out");
  }
  return readFileSync(snaps, "utf8").split(/^=== snap .*\n/m).slice(1).map((s) => s.split("\n").slice(0, 25));
}

// "found", "not found", or "refused" when the search box still waits for a part number.
function km3Exact(archive, query) {
  const [screen] = runKm3(archive, `D${typed(query)}<Enter><Snap>`);
  const notFound = message(archive, NotFoundMsg);
  if (screen.some((line) => line.includes(notFound))) return "not found";
  return screen.some((line) => line.includes("─ Device Search ─")) ? "refused" : "found";
}

// The first column of every row of the list, page after page.
function km3Partial(archive, query, nameWidth) {
  const screens = runKm3(archive, `E${typed(query)}<Enter><Snap>` + "<PgDn><Snap>".repeat(ListPages));
  // The message is centred on the screen's 80 columns: its start is enough.
  const noMatch = message(archive, NoPartialMatchMsg).slice(0, 40);
  if (screens[0].some((line) => line.includes(noMatch))) return [];
  if (screens[0].some((line) => line.includes("─ Partial Device Search ─"))) return [];   // refused
  const names = [], seen = new Set();
  for (const screen of screens) {
    const counter = / (\d+) of (\d+) /.exec(screen[17]);
    assert.ok(counter, `a device list: ${screen[17]}`);
    const first = +counter[1], count = +counter[2];
    if (seen.has(first)) continue;
    seen.add(first);
    for (let row = 0; row < 10 && first + row <= count; row++) names.push(screen[7 + row].substr(2, nameWidth).trim());
  }
  const count = +/ of (\d+) /.exec(screens[0][17])[1];
  assert.equal(names.length, count, `${ListPages} screen pages hold the list of ${query}`);
  return names;
}

async function siteSearch(page, site, file, query) {
  await page.goto(site.url(file, "?q=" + encodeURIComponent(query)));
  return page;
}

for (const [name, archiveOf] of [["sample", () => sample], ["fixture", () => fixtureArchive("web-quoting")]]) {
  test(`${name}: the site's searches find what km3's find`, async () => {
    const archive = archiveOf();
    const site = writeSite(archive);
    const page = await browser.newPage();
    await page.goto(site.url("partial-search.html"));
    const nameWidth = await page.evaluate(() => KM3_INDEX.starts[1] - KM3_INDEX.starts[0]);
    for (const [what, query] of QUERIES) {
      await siteSearch(page, site, "device-search.html", query);
      const hit = await page.$eval(".results", (r) => r.querySelector("p.hit")?.textContent ?? null);
      const notice = await page.$eval(".results", (r) => r.querySelector("p.notice") !== null);
      const siteAnswer = hit !== null ? "found" : notice ? "not found" : "refused";
      assert.equal(siteAnswer, km3Exact(archive, query), `${what} (${JSON.stringify(query)}): exact`);
      if (hit !== null) assert.equal(hit, query.toUpperCase().trim());

      await siteSearch(page, site, "partial-search.html", query);
      const rows = await page.$$eval(".results tbody tr th", (ths) => ths.map((th) => th.textContent.trim()));
      assert.deepEqual(rows, km3Partial(archive, query, nameWidth), `${what} (${JSON.stringify(query)}): partial`);
    }
    await page.close();
  });
}
