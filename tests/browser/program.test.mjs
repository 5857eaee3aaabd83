// km3 in a page (the web build), in Debian's chromium and Firefox ESR: typed keys
// give, screen for screen, the snapshots that headless km3 writes for the same keys
// and catalogue; km3.picture() is the window's --shots picture; the settings survive
// a reload; a printout's download is what the printer received; a damaged archive
// shows the program's stop screen and a missing one its data-disk notice; from a web
// server on 127.0.0.1 and from file://.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, readdirSync, truncateSync, statSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { Cp437High, date, km3tool, pngPixels, diskFolder, freshFolder, headless, km3, launch, openProgram, press, sample, screenOf,
  scriptOf, serve, webDir } from "./support.mjs";

// The tour: the main menu, a document with page turns, a category list with its
// column groups, a device page with its overview, specifications, related
// solutions and a nested device page, the colour schemes, F2 with the printer
// menu, and Exit.
const Tour = ["a", "PageDown", "PageDown", "PageUp", "Escape",
  "c", "c", "ArrowRight", "ArrowRight", "ArrowLeft", "Escape", "Escape",
  "d", "K", "M", "7", "0", "Q", "0", "2", "Enter", "a", "Escape", "b", "Escape", "d", "b", "Enter", "a",
  "Escape", "Escape", "Escape", "Escape", "Escape",
  "F3", "c", "Escape", "F2", "Enter", "Escape", "i"];

function withQuery(url) { return url + (url.includes("?") ? "&" : "?") + "date=" + date; }

// Types keys into the page; each screen after a key, and the first, beside headless km3's.
async function typeAndCompare(page, dir, keys) {
  const expected = headless(dir, "<Snap>" + keys.map((key) => scriptOf([key]) + "<Snap>").join("")).snaps;
  const first = await page.evaluate(() => window.km3.snapshot());
  assert.equal(screenOf(first), screenOf(expected[0]), "the first screen");
  for (let i = 0; i < keys.length; i++) {
    const shown = await press(page, keys[i]);
    assert.equal(screenOf(shown), screenOf(expected[i + 1]), "the screen after key " + (i + 1) + ", " + keys[i]);
  }
}

// What the printer received, as the download offers it: code page 437 as UTF-8.
function printoutAsText(bytes) {
  let text = "";
  for (const byte of bytes) {
    assert.ok(byte >= 32 || [9, 10, 12, 13].includes(byte), "a printer control byte " + byte);
    text += byte < 128 ? String.fromCharCode(byte) : Cp437High[byte - 128];
  }
  return text;
}

// The window's pictures of the snapshots of keys, from km3 --window --shots under Xvfb.
function windowShots(dir, keys) {
  const shots = freshFolder();
  const keysFile = join(freshFolder(), "keys");
  execFileSync("sh", ["-c", 'printf "%s" "$1" > "$2"', "sh", keys, keysFile]);
  // In a sanitizer build: what the desktop's libraries keep is not km3's leak.
  const suppressions = join(dirname(fileURLToPath(import.meta.url)), "..", "window", "lsan.supp");
  const lsan = [process.env.LSAN_OPTIONS, "suppressions=" + suppressions, "print_suppressions=0"];
  // The script runs out at the end: status 3.
  const run = spawnSync("xvfb-run", ["-a", km3, "--window", "--keys=" + keysFile, "--shots=" + shots,
    "--data=KM3.DAT", "--date=" + date, "--printer=NONE"],
  { cwd: dir, env: { ...process.env, KM3_FONT: "", LSAN_OPTIONS: lsan.filter(Boolean).join(":") } });
  assert.equal(run.status, 3, "km3 --window: " + run.stderr);
  return readdirSync(shots).sort((a, b) => parseInt(a.slice(5)) - parseInt(b.slice(5)))
    .map((name) => pngPixels(readFileSync(join(shots, name))));
}

for (const kind of ["chromium", "firefox"]) {
  describe("the program page in " + kind, () => {
    let browser;
    let server;
    let disk;
    before(async () => {
      disk = diskFolder();
      server = await serve(disk);
      browser = await launch(kind);
    });
    after(async () => {
      await browser?.close();
      server?.close();
    });

    test("a tour of keys brings the screens of headless km3, from a web server", async () => {
      const page = await openProgram(browser, withQuery(server.url("/km3.html?data=/disk/KM3.DAT")));
      await typeAndCompare(page, diskFolder(), Tour);
      assert.ok(await page.evaluate(() => window.km3.ended()), "Exit ends the program");
      assert.equal(await page.$eval("#again", (button) => button.hidden), false, "Start again is offered");
      await page.click("#again");
      await page.waitForFunction(() => !window.km3.ended());
      await page.evaluate(() => window.km3.idle());
      // The program starts afresh, with the settings that the tour's Exit wrote.
      const dir = diskFolder();
      headless(dir, scriptOf(Tour));
      assert.equal(screenOf(await page.evaluate(() => window.km3.snapshot())), screenOf(headless(dir, "<Snap>").snaps[0]));
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });

    test("from file:// the page shows the data-disk notice, then runs a disk opened through the chooser",
      async () => {
        const page = await openProgram(browser, withQuery(pathToFileURL(join(webDir, "km3.html")).href));
        const empty = join(freshFolder(), "disk");
        mkdirSync(empty);
        const notice = headless(empty, "").snaps;
        assert.equal(screenOf(await page.evaluate(() => window.km3.snapshot())), screenOf(notice.at(-1)));
        const chooser = await page.$("#open");
        await chooser.uploadFile(join(disk, "KM3.DAT"));
        await page.waitForFunction(() => !window.km3.ended());
        await page.evaluate(() => window.km3.idle());
        await typeAndCompare(page, diskFolder(), ["c", "c", "ArrowRight", "Escape", "F3", "b"]);
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
      });

    test("the files of a data disk's folder dropped on the page run with their settings file", async () => {
      const dir = diskFolder();
      headless(dir, scriptOf(["F3", "g", "Escape", "Escape", "i"]));
      const expected = headless(dir, "<Snap>").snaps[0];
      const page = await openProgram(browser, withQuery(server.url("/km3.html")));
      const files = ["KM3.DAT", "KM3.USR"].map((name) => ({ name, data: readFileSync(join(dir, name)).toString("base64") }));
      await page.evaluate((dropped) => {
        const transfer = new DataTransfer();
        for (const file of dropped)
          transfer.items.add(new File([Uint8Array.from(atob(file.data), (c) => c.charCodeAt(0))], file.name));
        document.getElementById("stage").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true,
          cancelable: true }));
      }, files);
      await page.waitForFunction(() => !window.km3.ended());
      await page.evaluate(() => window.km3.idle());
      assert.equal(screenOf(await page.evaluate(() => window.km3.snapshot())), screenOf(expected));
      await page.browserContext().close();
    });

    test("km3.picture() is the window's --shots picture of the same screen", async () => {
      const keys = [[], ["c", "c"], ["ArrowRight"], ["Escape", "Escape", "F3", "g", "Enter"]];
      const shots = windowShots(diskFolder(), keys.map((step) => scriptOf(step) + "<Snap>").join(""));
      const page = await openProgram(browser, withQuery(server.url("/km3.html?data=/disk/KM3.DAT")));
      for (let i = 0; i < keys.length; i++) {
        for (const key of keys[i]) await press(page, key);
        const picture = await page.evaluate(() => window.km3.picture());
        assert.match(picture, /^data:image\/png;base64,/);
        const shown = pngPixels(Buffer.from(picture.split(",")[1], "base64"));
        assert.deepEqual([shown.width, shown.height], [656, 416]);
        assert.deepEqual([shots[i].width, shots[i].height], [656, 416]);
        assert.ok(shown.rgb.equals(shots[i].rgb), "the picture of step " + (i + 1) + " differs from the window's");
      }
      await page.browserContext().close();
    });

    test("the settings survive a reload", async () => {
      const keys = ["F3", "g", "Escape", "Escape", "i"];
      const dir = diskFolder();
      headless(dir, scriptOf(keys));
      const expected = headless(dir, "<Snap>").snaps[0];
      const plain = headless(diskFolder(), "<Snap>").snaps[0];
      assert.notEqual(screenOf(expected), screenOf(plain), "the scheme shows on the first screen");
      const page = await openProgram(browser, withQuery(server.url("/km3.html?data=/disk/KM3.DAT")));
      for (const key of keys) await press(page, key);
      assert.ok(await page.evaluate(() => window.km3.ended()));
      await page.reload();
      await page.waitForFunction(() => window.km3 !== undefined);
      await page.evaluate(() => window.km3.idle());
      assert.equal(screenOf(await page.evaluate(() => window.km3.snapshot())), screenOf(expected));
      await page.browserContext().close();
    });

    test("a printout's download is what --printer=FILE: receives, as UTF-8", async () => {
      const keys = ["b", "F2", "Enter", "Escape"];
      const dir = diskFolder();
      headless(dir, scriptOf(keys));
      const printed = readFileSync(join(dir, "..", "lpt.prn"));
      assert.ok(printed.length > 0);
      const page = await openProgram(browser, withQuery(server.url("/km3.html?data=/disk/KM3.DAT")));
      for (const key of keys) await press(page, key);
      const offered = await page.evaluate(async () => {
        const made = [];
        const original = URL.createObjectURL;
        URL.createObjectURL = (blob) => { made.push(blob); return original(blob); };
        document.getElementById("download").click();
        URL.createObjectURL = original;
        return { type: made[0].type, text: await made[0].text() };
      });
      assert.equal(offered.type, "text/plain;charset=utf-8");
      assert.equal(offered.text, printoutAsText(printed));
      // The print dialog gets one sheet for each page the form feeds end.
      const sheets = await page.evaluate(() => {
        let asked = 0;
        window.print = () => { asked++; };
        document.getElementById("print").click();
        return { asked, pages: [...document.querySelectorAll("#printout pre")].map((pre) => pre.textContent) };
      });
      assert.equal(sheets.asked, 1);
      assert.deepEqual(sheets.pages, printoutAsText(printed).replace(/\f$/, "").split("\f"));
      assert.ok(sheets.pages.length >= 1);
      await page.browserContext().close();
    });

    test("the page's parameters are the options of the same names", async () => {
      // The memory that F5 reports and the notice of a newer edition at the Exit show;
      // the sample catalogue's screens look the same on a monochrome display.
      const cases = [
        { query: "mono=1", options: ["--mono"], keys: ["c", "c"] },
        { query: "memory=300000", options: ["--memory=300000"], keys: ["F5"] },
        { query: "date=1991-02-03", options: ["--date=1991-02-03"], keys: ["Escape", "i"] },
      ];
      for (const c of cases) {
        const script = "<Snap>" + scriptOf(c.keys) + "<Snap>";
        const expected = headless(diskFolder(), script, c.options).snaps;
        if (!c.query.startsWith("mono"))
          assert.notEqual(screenOf(expected[1]), screenOf(headless(diskFolder(), script).snaps[1]), c.query);
        const page = await openProgram(browser, server.url("/km3.html?data=/disk/KM3.DAT&" +
          (c.query.startsWith("date=") ? c.query : c.query + "&date=" + date)));
        assert.equal(screenOf(await page.evaluate(() => window.km3.snapshot())), screenOf(expected[0]), c.query);
        let shown = "";
        for (const key of c.keys) shown = await press(page, key);
        assert.equal(screenOf(shown), screenOf(expected[1]), c.query + " after " + c.keys);
        await page.browserContext().close();
      }
    });

    test("the speaker's beeps sound through the page's audio at the program's tone", async () => {
      const keys = ["a", "Home", "Home", "End", "End"];   // a document's first and last page beep again
      const snaps = headless(diskFolder(), "<Snap>" + keys.map((key) => scriptOf([key]) + "<Snap>").join("")).snaps;
      const beeps = snaps.reduce((sum, snap) => sum + Number(snap.match(/beeps=(\d+)/)[1]), 0);
      assert.ok(beeps >= 2);
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.evaluateOnNewDocument(() => {
        window.tones = [];
        const make = AudioContext.prototype.createOscillator;
        AudioContext.prototype.createOscillator = function () {
          const tone = make.call(this);
          const start = tone.start.bind(tone);
          tone.start = (...args) => { window.tones.push([tone.type, tone.frequency.value]); start(...args); };
          return tone;
        };
      });
      await page.goto(withQuery(server.url("/km3.html?data=/disk/KM3.DAT")));
      await page.waitForFunction(() => window.km3 !== undefined);
      await page.evaluate(() => window.km3.idle());
      for (const key of keys) await press(page, key);
      await page.waitForFunction((count) => window.tones.length >= count, { timeout: 5000 }, beeps);
      assert.deepEqual(await page.evaluate(() => window.tones), Array(beeps).fill(["square", 1200]));
      await context.close();
    });

    test("Ctrl+Insert copies the screen's lines", async () => {
      const page = await openProgram(browser, withQuery(server.url("/km3.html?data=/disk/KM3.DAT")));
      const shown = await press(page, "c");
      await page.keyboard.down("Control");
      await page.keyboard.press("Insert");
      await page.keyboard.up("Control");
      const lines = shown.split("\n").slice(1, 26).map((line) => line.replace(/[ \u00a0]+$/, ""));
      assert.equal(await page.evaluate(() => window.km3.copied()), lines.join("\n") + "\n");
      assert.equal(await page.evaluate(() => window.km3.snapshot()).then(screenOf), screenOf(shown),
        "the program sees no key");
      await page.browserContext().close();
    });

    test("a site's program page starts on the site's archive, from file:// and from a web server", async () => {
      const site = join(freshFolder(), "site");
      execFileSync(km3tool, ["site", sample, site, "--program=" + webDir], { stdio: "ignore" });
      const index = readFileSync(join(site, "index.html"), "utf8");
      assert.match(index, /<h1>[^<]*<\/h1>\n<p class="program"><a href="program.html">/);
      const siteServer = await serve(site, site);
      for (const url of [pathToFileURL(join(site, "program.html")).href, siteServer.url("/program.html")]) {
        const page = await openProgram(browser, withQuery(url));
        await typeAndCompare(page, diskFolder(), ["c", "c", "ArrowRight"]);
        assert.deepEqual(page.errors, [], url);
        await page.browserContext().close();
      }
      siteServer.close();
    });

    test("a damaged archive shows the program's stop screen; a missing one its data-disk notice", async () => {
      const damaged = diskFolder();
      truncateSync(join(damaged, "KM3.DAT"), Math.floor(statSync(join(damaged, "KM3.DAT")).size / 2));
      const damagedServer = await serve(damaged);
      const cases = [
        { dir: damaged, url: damagedServer.url("/km3.html?data=/disk/KM3.DAT") },
        { dir: join(freshFolder(), "disk"), url: server.url("/km3.html?data=/disk/NOTHERE.DAT") },
      ];
      mkdirSync(cases[1].dir);
      for (const c of cases) {
        const expected = headless(c.dir, "");
        assert.equal(expected.status, 1);
        const page = await openProgram(browser, withQuery(c.url));
        assert.ok(await page.evaluate(() => window.km3.ended()), c.url);
        assert.equal(screenOf(await page.evaluate(() => window.km3.snapshot())), screenOf(expected.snaps.at(-1)), c.url);
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
      }
      damagedServer.close();
    });
  });
}

test("the web build is there", () => assert.ok(existsSync(join(webDir, "km3.js"))));
