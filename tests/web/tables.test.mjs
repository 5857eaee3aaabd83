// The category tables as a parametric table, on a phone and on paper: the device
// column and the header stay in place, no page is wider than a phone, print shows
// every column; numbers sort and filter by the numbers the export gives, the view
// lives in the address, the CSV of the rows shown is the export's, and compare lays
// the chosen devices side by side as their pages show them. The pages that do not
// search load no index; a search shows its first 100 hits.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { writeSite, launchBrowser, limitArchive, sample, km3tool, emulatePrint, serve } from "./support.mjs";

let browser;
const catalogues = {};

before(async () => {
  browser = await launchBrowser();
  const limit = limitArchive();
  for (const [name, archive] of [["sample", sample], ["limit", limit]]) {
    const whole = JSON.parse(execFileSync(km3tool, ["export", archive], { encoding: "utf8", maxBuffer: 1 << 28 }));
    catalogues[name] = { archive, site: writeSite(archive), whole };
  }
});
after(async () => browser && (await browser.close()));

const shownDevices = (page) => page.$$eval("table.devices tbody", (gs) =>
  gs.filter((g) => !g.hidden).map((g) => g.getAttribute("data-device")));
// The groups of the table that are their device's own lines in the export (its first
// line and continuation rows), not a line that repeats the device in this category:
// [device, record, shown].
const ownGroups = (page, whole) => page.$$eval("table.devices tbody", (gs) =>
  gs.map((g) => [g.getAttribute("data-device"), +g.getAttribute("data-record"), !g.hidden]))
  .then((groups) => groups.filter(([device, record]) => whole.devices.find((d) => d.name === device)?.record === record));
const columnOf = (whole, caption) =>
  whole.columns.findIndex((c) => `${c.heading1} ${c.heading2}`.trim().startsWith(caption));

test("on a phone the device column and the header stay in sight, and no page is wider than the screen", async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844 });
  for (const name of ["sample", "limit"]) {
    const { site, whole } = catalogues[name];
    const first = whole.devices[0].name;
    const files = ["index.html", "about.html", "request-form.html", "category-1.html", "category-2.html",
      `device-${first}.html`, "partial-search.html?q=K", "search.html?q=ma&mode=text", `compare.html?d=${first}`, "keys.html"];
    for (const file of files) {
      const [path, query] = file.split("?");
      await page.goto(site.url(path, query ? "?" + query : ""));
      await page.waitForFunction(() => document.readyState === "complete");
      await page.waitForFunction(() => !document.querySelector(".results") || document.querySelector(".results").childElementCount > 0 ||
        !location.search);
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= 390, `${name} ${file}: ${width} px wide`);
    }
    for (const file of ["category-1.html", "partial-search.html?q=K"]) {
      const [path, query] = file.split("?");
      await page.goto(site.url(path, query ? "?" + query : ""));
      await page.waitForSelector(".table-wrap table");
      const seen = await page.$eval(".table-wrap", (wrap) => {
        wrap.scrollLeft = wrap.scrollWidth;
        wrap.scrollTop = wrap.scrollHeight;
        const box = wrap.getBoundingClientRect();
        const name = wrap.querySelector("tbody tr:last-child th").getBoundingClientRect();
        const head = wrap.querySelector("thead th:last-child").getBoundingClientRect();
        const tall = wrap.scrollHeight > wrap.clientHeight;
        return { scrolled: wrap.scrollLeft > 0 && (!tall || wrap.scrollTop > 0),
          name: Math.abs(name.left - box.left) <= 2, head: Math.abs(head.top - box.top) <= 2,
          nameInView: name.right <= innerWidth };
      });
      assert.deepEqual(seen, { scrolled: true, name: true, head: true, nameInView: true }, `${name} ${file}`);
    }
    // A document's running text reflows to the screen's width.
    await page.goto(site.url("about.html"));
    const prose = await page.$$eval("pre.pc .prose", (spans) => spans.map((s) => s.getBoundingClientRect().right));
    assert.ok(prose.length > 0 && prose.every((right) => right <= 390), `${name}: ${prose}`);
    // A heading keeps its own line: it is not joined to the paragraph after it.
    if (name === "sample")
      assert.ok((await page.$$eval("pre.pc .prose", (spans) => spans.map((s) => s.textContent.trim()))).includes("History"));
  }
  await page.close();
});

test("printed on A4, every column of every category is on the page, the header on each page", async () => {
  const page = await browser.newPage();
  // A4 landscape less its margins, at 96 pixels to the inch.
  await page.setViewport({ width: 1047, height: 720 });
  for (const name of ["sample", "limit"]) {
    for (let category = 1; category <= 8; category++) {
      await page.goto(catalogues[name].site.url(`category-${category}.html`));
      await emulatePrint(page);
      const fit = await page.evaluate(() => ({
        right: Math.max(...[...document.querySelectorAll("table.devices thead th")].map((th) => th.getBoundingClientRect().right)),
        columns: [...document.querySelectorAll("table.devices thead th")].filter((th) => th.getBoundingClientRect().width > 0).length,
        repeated: getComputedStyle(document.querySelector("table.devices thead")).display,
        // Black on white, the device column too.
        inks: [...new Set([...document.querySelectorAll("table.devices tbody th, table.devices tbody td")].map((cell) =>
          `${getComputedStyle(cell).color} on ${getComputedStyle(cell).backgroundColor}`))],
        width: document.documentElement.scrollWidth,
      }));
      assert.ok(fit.right <= 1047 && fit.width <= 1047, `${name} category ${category}: ${JSON.stringify(fit)}`);
      assert.equal(fit.columns, catalogues[name].whole.columns.length, `${name} category ${category}`);
      assert.equal(fit.repeated, "table-header-group");
      assert.deepEqual(fit.inks, ["rgb(0, 0, 0) on rgba(0, 0, 0, 0)"], `${name} category ${category}`);
    }
  }
  await page.close();
});

// The export's number of a device's first line in column k.
function firstNumber(whole, device, k) {
  return whole.devices.find((d) => d.name === device).numbers[k][0];
}

test("a column of numbers with units sorts by the number, in one unit", async () => {
  const page = await browser.newPage();
  const cases = [
    // catalogue, category, column, the first values shown in ascending order
    ["sample", 1, "Speed", ["120 ns", "120 ns", "150 ns"]],
    ["sample", 2, "Speed", ["8 MHz", "8 MHz", "10 MHz"]],
    ["sample", 2, "Supply Current", ["0.2 mA", "0.5 mA", "5 mA", "6 mA", "8 mA"]],
    ["sample", 2, "Temp", ["-40/85°C"]],
    ["sample", 1, "Price", ["2.60", "2.95", "3.40"]],
    ["limit", 1, "Supply Current", null],
    ["limit", 1, "Speed", null],
    ["limit", 2, "Temp", null],
    // nA, µA and mA in one column.
    ["limit", 1, "Standby Current", null],
    ["limit", 4, "Standby Current", null],
  ];
  for (const [name, category, caption, start] of cases) {
    const { site, whole } = catalogues[name];
    const k = columnOf(whole, caption);
    await page.goto(site.url(`category-${category}.html`));
    await page.click(`thead th:nth-child(${k + 1}) button`);
    const groups = await page.$$eval("table.devices tbody", (gs, k) => gs.map((g) => [g.getAttribute("data-device"),
      g.rows[0].cells[k].textContent.replace(/\s+[a-z]$/, "").trim(), +g.getAttribute("data-record")]), k);
    const label = `${name} category ${category}, ${caption}`;
    if (start) assert.deepEqual(groups.slice(0, start.length).map((g) => g[1]), start, label);
    // The order is that of the export's numbers: by unit, then low, then high.
    const own = groups.filter(([device, , record]) => whole.devices.find((d) => d.name === device).record === record);
    const numbers = own.map(([device]) => firstNumber(whole, device, k)).filter(Boolean);
    assert.ok(numbers.length > 1, label);
    if (caption === "Standby Current") {
      const prefixes = new Set(groups.map((g) => g[1].replace(/^[\d.]+ /, "")));
      assert.ok(prefixes.size >= 2, `${label}: one prefix only: ${[...prefixes]}`);
    }
    for (let i = 1; i < numbers.length; i++) {
      const [a, b] = [numbers[i - 1], numbers[i]];
      assert.ok(a.unit < b.unit || (a.unit === b.unit && (a.low < b.low || (a.low === b.low && a.high <= b.high))),
        `${label}: ${JSON.stringify(a)} before ${JSON.stringify(b)}`);
    }
    await page.click(`thead th:nth-child(${k + 1}) button`);
    const down = await page.$$eval("table.devices tbody", (gs, k) => gs.map((g) => g.rows[0].cells[k].textContent), k);
    assert.deepEqual(down.filter((v) => v.trim() && v.trim() !== "-").slice(0, 1),
      groups.map((g) => g[1]).filter((v) => v && v !== "-").slice(-1).map((v) => down.find((d) => d.replace(/\s+[a-z]$/, "").trim() === v)), label);
  }
  await page.close();
});

// The devices of a page whose value in column k lies in [low, high] on some line.
function expectedInRange(whole, devices, k, low, high, unit) {
  return devices.filter((device) => whole.devices.find((d) => d.name === device).numbers[k]
    .some((n) => n && n.unit === unit && (low === null || n.low >= low) && (high === null || n.high <= high)));
}

test("a range filter gives exactly the devices whose value lies in the range", async () => {
  const page = await browser.newPage();
  const cases = [
    // catalogue, category, column, at least, at most, the unit chosen, that range in the base unit
    ["sample", 2, "Supply Current", "", "30", "mA", null, 0.03, "A"],
    ["sample", 2, "Supply Current", "18", "25", "mA", 0.018, 0.025, "A"],
    ["sample", 1, "Speed", "", "150", "ns", null, 150 / 1e9, "s"],
    ["sample", 2, "Speed", "12", "", "MHz", 12e6, null, "Hz"],
    ["sample", 2, "Temp", "-20", "85", "°C", -20, 85, "°C"],
    ["sample", 2, "Temp", "", "70", "°C", null, 70, "°C"],
    ["sample", 1, "Price", "3", "10", null, 3, 10, ""],
    ["limit", 1, "Supply Current", "", "0.02", "A", null, 0.02, "A"],
    ["limit", 3, "Speed", "100", "", "ns", 100 / 1e9, null, "s"],
    ["limit", 2, "Standby Current", "", "10", "µA", null, 10 / 1e6, "A"],
    ["limit", 5, "Standby Current", "0.005", "", "mA", 0.005 / 1e3, null, "A"],
  ];
  for (const [name, category, caption, atLeast, atMost, unit, low, high, base] of cases) {
    const { site, whole } = catalogues[name];
    const k = columnOf(whole, caption);
    const label = `${name} category ${category}, ${caption} ${atLeast}..${atMost} ${unit}`;
    await page.goto(site.url(`category-${category}.html`));
    const all = await shownDevices(page), own = await ownGroups(page, whole);
    const units = await page.$$eval(`fieldset.range[data-column="${k}"] option`, (os) => os.map((o) => o.value));
    if (unit === null) assert.deepEqual(units, [], label);
    else if (!units.includes(unit)) continue;   // this catalogue's column has no value in that unit
    await page.$eval(`fieldset.range[data-column="${k}"]`, (set, atLeast, atMost, unit) => {
      const inputs = set.querySelectorAll("input");
      inputs[0].value = atLeast;
      inputs[1].value = atMost;
      if (unit !== null) set.querySelector("select").value = unit;
      inputs[0].dispatchEvent(new Event("input", { bubbles: true }));
    }, atLeast, atMost, unit);
    const shown = await shownDevices(page);
    const expected = expectedInRange(whole, own.map(([device]) => device), k, low, high, base);
    assert.deepEqual((await ownGroups(page, whole)).filter(([, , seen]) => seen).map(([device]) => device), expected, label);
    assert.ok(shown.length > 0 && shown.length < all.length, `${label}: ${shown.length} of ${all.length}`);
    assert.equal(await page.$eval("p.count", (p) => p.textContent), `${shown.length} of ${all.length}`);
  }
  // Nothing in range: the page says so.
  await page.goto(catalogues.sample.site.url("category-2.html"));
  const k = columnOf(catalogues.sample.whole, "Supply Current");
  assert.equal(await page.$eval("p.none", (p) => p.hidden), true);
  await page.click("details.filters summary");
  await page.type(`fieldset.range[data-column="${k}"] input[data-bound="high"]`, "0.001");
  assert.deepEqual(await shownDevices(page), []);
  assert.equal(await page.$eval("p.none", (p) => p.hidden ? "" : p.textContent), "no device matches");
  await page.close();
});

test("a choice of a text column's values shows the devices that have it", async () => {
  const page = await browser.newPage();
  const { site, whole } = catalogues.sample;
  for (const [caption, item] of [["Packages", "44 PLCC"], ["Status", "Sampling"], ["Device Type", "MCU"]]) {
    const k = columnOf(whole, caption);
    await page.goto(site.url("category-2.html"));
    const all = await shownDevices(page);
    await page.select(`select[data-column="${k}"]`, item);
    const expected = all.filter((device) => whole.devices.find((d) => d.name === device).cells[k].split("\n")
      .some((line) => line.split(", ").includes(item)));
    const shown = await shownDevices(page);
    assert.deepEqual(shown, expected, `${caption} = ${item}`);
    assert.ok(shown.length > 0 && (shown.length < all.length || caption === "Device Type"), `${caption} = ${item}`);
  }
  await page.close();
});

test("the address holds the view: sort, filters, choices, columns and the devices chosen", async () => {
  const page = await browser.newPage();
  const { site, whole } = catalogues.sample;
  const speed = columnOf(whole, "Speed"), current = columnOf(whole, "Supply Current");
  const packages = columnOf(whole, "Packages"), description = columnOf(whole, "Description");
  await page.goto(site.url("category-2.html"));
  await page.$eval("details.filters", (d) => (d.open = true));
  await page.click(`thead th:nth-child(${speed + 1}) button`);
  await page.click(`thead th:nth-child(${speed + 1}) button`);
  await page.type(`fieldset.range[data-column="${current}"] input[data-bound="high"]`, "25");
  await page.select(`select[data-column="${packages}"]`, "40 DIP");
  await page.click(`fieldset.columns input[data-column="${description}"]`);
  await page.type("input.filter", "controller");
  const boxes = await page.$$("tbody:not([hidden]) input.choose");
  await boxes[0].click();
  await boxes[1].click();
  const view = (tab) => tab.evaluate((description) => ({
    devices: [...document.querySelectorAll("table.devices tbody")].filter((g) => !g.hidden).map((g) => g.getAttribute("data-device")),
    sort: [...document.querySelectorAll("thead th")].map((th) => th.getAttribute("aria-sort")).join(),
    hidden: document.querySelector("thead th:nth-child(" + (description + 1) + ")").hidden,
    chosen: [...document.querySelectorAll("input.choose:checked")].map((b) => b.value),
    filter: document.querySelector("input.filter").value,
  }), description);
  const before = await view(page);
  assert.ok(before.devices.length > 1 && before.hidden && before.chosen.length === 2, JSON.stringify(before));
  const address = page.url();
  await page.reload();
  assert.deepEqual(await view(page), before, "after a reload");
  const other = await browser.newPage();
  await other.goto(address);
  assert.deepEqual(await view(other), before, "in another tab");
  await other.evaluate(() => localStorage.clear());
  await other.goto("about:blank");
  await other.goto(address);
  assert.deepEqual(await view(other), before, "from a copied link");
  await other.close();
  await page.close();
});

// The specifications of a device as its page shows them: caption and value.
const specificationsOf = (page) => page.$$eval("section#specifications tr", (trs) =>
  trs.map((tr) => [tr.cells[0].textContent, tr.cells[1].textContent]));

test("compare holds each chosen device's specifications as its device page does, differences marked", async () => {
  const page = await browser.newPage();
  for (const name of ["sample", "limit"]) {
    const { site } = catalogues[name];
    await page.goto(site.url("category-1.html"));
    await page.evaluate(() => localStorage.clear());
    await page.goto(site.url("category-1.html"));
    const boxes = await page.$$("input.choose");
    for (const i of [0, 1, 3]) await boxes[i].click();
    const chosen = await page.$$eval("input.choose:checked", (bs) => bs.map((b) => b.value));
    await Promise.all([page.waitForNavigation(), page.click("a.compare")]);
    const table = async () => page.$$eval("table.compared tr", (trs) => trs.map((tr) =>
      [...tr.cells].map((c) => c.textContent)));
    const rows = await table();
    assert.deepEqual(rows[0].slice(1), chosen, name);
    for (let i = 0; i < chosen.length; i++) {
      const own = await browser.newPage();
      await own.goto(site.url(`device-${chosen[i]}.html`));
      const shown = await specificationsOf(own);
      await own.close();
      const column = rows.slice(1).filter((row) => row[i + 1] !== "")
        .map((row) => [row[0].replace(/ \u2260$/, ""), row[i + 1]]);
      assert.deepEqual(column, shown.filter(([, value]) => value !== ""), `${name}: ${chosen[i]}`);
    }
    const marks = await page.$$eval("table.compared tbody tr", (trs) => trs.map((tr) =>
      [tr.classList.contains("differs"), new Set([...tr.cells].slice(1).map((c) => c.textContent)).size > 1]));
    assert.ok(marks.some(([differs]) => differs), name);
    for (const [differs, distinct] of marks) assert.equal(differs, distinct, name);
    await page.reload();
    assert.deepEqual(await table(), rows, `${name}: after a reload`);
  }
  // A device page's box adds its device to the choice.
  const { site } = catalogues.sample;
  await page.goto(site.url("device-KM23P64.html"));
  await page.click("p.actions input.choose");
  await Promise.all([page.waitForNavigation(), page.click("a.compare")]);
  const names = await page.$$eval("table.compared thead th", (ths) => ths.map((th) => th.textContent));
  assert.ok(names.includes("KM23P64"), names.join());
  await page.close();
});

// The export's CSV rows, by device name.
function exportRows(archive) {
  const csv = execFileSync(km3tool, ["export", archive, "--format=csv"], { encoding: "utf8", maxBuffer: 1 << 28 });
  const rows = csv.split(/\r\n(?=(?:[^"]*"[^"]*")*[^"]*$)/);
  return { header: rows[0], rows: rows.slice(1) };
}

test("Download these rows gives the export's CSV rows of the devices shown, in the order shown", async () => {
  const page = await browser.newPage();
  for (const name of ["sample", "limit"]) {
    const { site, archive, whole } = catalogues[name];
    const { header, rows } = exportRows(archive);
    const byName = Object.fromEntries(rows.filter(Boolean).map((row, i) => [whole.devices[i].name, row]));
    await page.goto(site.url("category-2.html", `?sort=${columnOf(whole, "Supply Current")}&order=down`));
    await page.type("input.filter", "k");
    await page.evaluate(() => {
      window.downloaded = [];
      URL.createObjectURL = (blob) => { window.downloaded.push(blob); return "about:blank"; };
      HTMLAnchorElement.prototype.click = function () {};
    });
    await page.click("button.download");
    const text = await page.evaluate(() => window.downloaded[0].text());
    const shown = [...new Set(await shownDevices(page))];
    assert.ok(shown.length > 1, name);
    assert.equal(text, [header, ...shown.map((device) => byName[device])].join("\r\n") + "\r\n", name);
  }
  await page.close();
});

test("only the search pages load the index; the text search loads its texts when it searches", async () => {
  const page = await browser.newPage();
  const { site: folder, whole } = catalogues.limit;
  // Resource timing counts what comes over http.
  const server = await serve(folder.dir);
  const site = { dir: folder.dir, url: (file, query = "") => server.base + file + query };
  after(() => server.stop());
  const loaded = () => page.evaluate(() => performance.getEntriesByType("resource").map((r) => r.name.split("/").pop())
    .filter((file) => /^search-/.test(file)).sort());
  const files = readdirSync(site.dir).filter((f) => f.endsWith(".html"));
  const searches = ["device-search.html", "partial-search.html", "search.html"];
  for (const file of files.filter((f) => !searches.includes(f)).filter((f, i) => i % 25 === 0 || !f.startsWith("device-"))) {
    await page.goto(site.url(file));
    assert.deepEqual(await loaded(), [], file);
  }
  await page.goto(site.url("partial-search.html", "?q=K"));
  await page.waitForSelector(".results table");
  assert.deepEqual(await loaded(), ["search-index.js"]);
  await page.goto(site.url("search.html", "?q=K&mode=partial"));
  await page.waitForSelector(".results table");
  assert.deepEqual(await loaded(), ["search-index.js"]);
  await page.goto(site.url("search.html", "?q=ma&mode=text"));
  const parts = files.length && readdirSync(site.dir).filter((f) => /^search-texts-\d+\.js$/.test(f)).sort();
  assert.ok(parts.length > 1, "the texts come in parts");
  await page.waitForFunction((n) => performance.getEntriesByType("resource")
    .filter((r) => /search-texts-/.test(r.name)).length === n, {}, parts.length);
  assert.deepEqual(await loaded(), ["search-index.js", ...parts].sort());
  assert.ok(whole.devices.length > 0);
  await page.close();
});

test("a search shows its first 100 hits, and 100 more for each show more", async () => {
  const page = await browser.newPage();
  const { site } = catalogues.limit;
  for (const [query, rows] of [["?q=K&mode=partial", ".results tbody tr"], ["?q=a&mode=text", ".results li"]]) {
    await page.goto(site.url("search.html", query));
    await page.waitForFunction((s) => document.querySelectorAll(s).length >= 100, {}, rows);
    const total = await page.$eval(".results p.count", (p) => p.textContent);
    assert.equal((await page.$$(rows)).length, 100, query);
    await page.click(".results button.more");
    assert.equal((await page.$$(rows)).length, 200, query);
    assert.ok(+total.replace(/\D/g, "") > 200, `${query}: ${total}`);
  }
  await page.close();
});

test("text search snippets hold no footnote marks; the pages have no span of the default colour; every page has the favicon", async () => {
  const page = await browser.newPage();
  for (const name of ["sample", "limit"]) {
    const { site } = catalogues[name];
    await page.goto(site.url("search.html", "?q=ma&mode=text"));
    await page.waitForSelector(".results li");
    const snippets = await page.$$eval(".results li .pc", (spans) => spans.map((s) => s.textContent));
    assert.ok(snippets.length > 10, name);
    assert.deepEqual(snippets.filter((s) => /~[a-z]/.test(s)), [], name);
    const ico = readFileSync(join(site.dir, "favicon.ico"));
    assert.deepEqual([...ico.subarray(0, 6)], [0, 0, 1, 0, 1, 0], `${name}: favicon.ico`);
    for (const file of readdirSync(site.dir).filter((f) => f.endsWith(".html"))) {
      const html = readFileSync(join(site.dir, file), "utf8");
      assert.ok(!html.includes('class="c-normal"'), `${name} ${file}: a span of the default colour`);
      assert.ok(html.includes('<link rel="icon" href="favicon.ico">'), `${name} ${file}: no favicon`);
    }
  }
  await page.close();
});
