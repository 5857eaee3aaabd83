// The site in a real browser: menus lead where they lead in the program, every
// device has a page reached by clicks, the category tables sort and filter, the
// searches find and their hits lead on, and the pages look as the colour scheme says.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { fixtureArchive, writeSite, exportedDevices, launchBrowser, message, sample, emulatePrint } from "./support.mjs";

let browser;
const catalogues = {};

before(async () => {
  browser = await launchBrowser();
  catalogues.sample = { archive: sample, site: writeSite(sample) };
  const quoting = fixtureArchive("web-quoting");
  catalogues.fixture = { archive: quoting, site: writeSite(quoting) };
});
after(async () => browser && (await browser.close()));

async function click(page, selector) {
  await Promise.all([page.waitForNavigation(), page.click(selector)]);
}

const heading = (page) => page.$eval("h1", (h) => h.textContent);
const fileOf = (page) => new URL(page.url()).pathname.split("/").pop();

for (const name of ["sample", "fixture"]) {
  test(`${name}: menu links lead to a document, a category, a device page and back`, async () => {
    const { site } = catalogues[name];
    const page = await browser.newPage();
    await page.goto(site.url("index.html"));
    assert.equal(await page.$eval("img.logo", (img) => img.naturalWidth), 640);
    await click(page, "#menu-main a[href='about.html']");
    assert.equal(await heading(page), message(catalogues[name].archive, 2));
    assert.ok((await page.$$("#page-1 pre, #page-1 h2")).length > 0);
    await Promise.all([page.waitForNavigation(), page.goBack()]);
    await click(page, "#menu-main a[href='categories.html']");
    await click(page, "a[href='category-1.html']");
    assert.equal(await heading(page), message(catalogues[name].archive, 35));
    await click(page, "table.devices tbody th a");
    assert.equal(fileOf(page), "device-KM21E16.html");
    assert.equal(await heading(page), "KM21E16");
    for (const part of ["overview", "specifications", "literature", "related"])
      assert.ok(await page.$(`section#${part} h2`), part);
    await Promise.all([page.waitForNavigation(), page.goBack()]);
    await Promise.all([page.waitForNavigation(), page.goBack()]);
    await Promise.all([page.waitForNavigation(), page.goBack()]);
    assert.equal(fileOf(page), "index.html");
    await page.close();
  });

  test(`${name}: every device has a page reached by clicks from index.html`, async () => {
    const { site, archive } = catalogues[name];
    const page = await browser.newPage();
    const seen = new Set(), queue = [site.url("index.html")], devices = new Set();
    while (queue.length) {
      const url = queue.shift();
      if (seen.has(url)) continue;
      seen.add(url);
      await page.goto(url);
      const h1 = await heading(page);
      if (await page.$("section#specifications")) devices.add(h1);
      const links = await page.$$eval("a[href]", (as) => as.map((a) => a.href.split("#")[0]));
      for (const link of links) if (link.endsWith(".html") && !seen.has(link)) queue.push(link);
    }
    assert.deepEqual([...devices].sort(), exportedDevices(archive).map((d) => d.name).sort());
    await page.close();
  });
}

test("a column sorts up and down, numbers as numbers, continuation rows kept with their device", async () => {
  const page = await browser.newPage();
  await page.goto(catalogues.sample.site.url("category-1.html"));
  const column = await page.$$eval("thead th", (ths) => ths.findIndex((th) => /Price/.test(th.textContent)));
  const values = () => page.$$eval("table.devices tbody", (groups, k) =>
    groups.map((g) => ({ value: g.rows[0].cells[k].textContent.trim(), rows: g.rows.length,
      name: g.rows[0].cells[0].textContent.trim() })), column);
  const before = await values();
  await page.click(`thead th:nth-child(${column + 1}) button`);
  const up = await values();
  const numbers = up.map((v) => parseFloat(v.value));
  assert.deepEqual(numbers, [...numbers].sort((a, b) => a - b));
  assert.equal(await page.$eval(`thead th:nth-child(${column + 1})`, (th) => th.getAttribute("aria-sort")), "ascending");
  await page.click(`thead th:nth-child(${column + 1}) button`);
  const down = await values();
  assert.deepEqual(down.map((v) => parseFloat(v.value)), [...numbers].reverse());
  const rowsOf = (list) => Object.fromEntries(list.map((v) => [v.name, v.rows]));
  assert.deepEqual(rowsOf(down), rowsOf(before));
  assert.ok(before.some((v) => v.rows > 1), "the category has continuation rows");
  await page.close();
});

test("the filter narrows the rows and gives them back", async () => {
  const page = await browser.newPage();
  await page.goto(catalogues.sample.site.url("category-1.html"));
  const shown = () => page.$$eval("table.devices tbody", (gs) => gs.filter((g) => !g.hidden).map((g) => g.textContent));
  const all = await shown();
  await page.type("input.filter", "cerdip");
  const some = await shown();
  assert.ok(some.length > 0 && some.length < all.length);
  assert.ok(some.every((text) => /CERDIP/i.test(text)));
  await page.$eval("input.filter", (i) => { i.value = ""; i.dispatchEvent(new Event("input")); });
  assert.equal((await shown()).length, all.length);
  await page.close();
});

test("the device search, the partial device search and the text search find and lead on", async () => {
  const page = await browser.newPage();
  const { site } = catalogues.sample;
  await page.goto(site.url("index.html"));
  await page.type("form.search input", "km21e25");
  await click(page, "form.search button[value='exact']");
  await click(page, ".results p.hit a");
  assert.equal(await heading(page), "KM21E25");

  await page.goto(site.url("partial-search.html"));
  await page.type("form.search input", "KM23");
  await page.click("form.search button[value='partial']");
  await page.waitForSelector(".results table");
  const names = await page.$$eval(".results tbody tr th", (ths) => ths.map((th) => th.textContent));
  assert.deepEqual(names, ["KM23P64", "KM23P12", "KM23P25", "KM23P51", "KM23P10"]);
  await click(page, ".results tbody tr th a");
  assert.equal(await heading(page), "KM23P64");

  // The text search: every line holding the words, in the order of the pages, the
  // about page's first line too.
  const textCases = [
    ["semiconductor corporation", [
      ["about.html#page-1", "KELMARN SEMICONDUCTOR CORPORATION"],
      ["about.html#page-3", "Kelmarn Semiconductor Corporation, 2200 Kestrel Way"],
      ["sales-north-america.html#page-1", "Kelmarn Semiconductor Corporation             Tel. (408) 555-0100"],
      ["request-form.html#page-1", "KELMARN SEMICONDUCTOR CORPORATION"]]],
    ["data book", [
      ["literature.html#page-1", "Data books"],
      ["literature.html#page-1", "DB-1090  Memory Products Data Book 1990 (512 pp.)"],
      ["literature.html#page-1", "DB-2090  Microcontroller and Peripheral Data Book 1990 (736 pp.)"],
      ["literature.html#page-1", "DB-3090  Linear, Interface and Power Data Book 1990 (640 pp.)"],
      ["literature.html#page-1", "DB-4090  Programmable Logic Data Book 1990 (384 pp.)"],
      ["literature.html#page-1", "DB-5090  Data Conversion and Telecommunication Data Book 1990 (448 pp.)"],
      ["request-form.html#page-1", "Data books:"]]],
  ];
  for (const [query, wanted] of textCases) {
    await page.goto(site.url("search.html", `?q=${encodeURIComponent(query)}&mode=text`));
    const found = await page.$$eval(".results li", (lis) =>
      lis.map((li) => [li.querySelector("a").getAttribute("href"), li.querySelector("span.pc").textContent.trim()]));
    assert.deepEqual(found, wanted, query);
  }
  const hits = await page.$$eval(".results li a", (as) => as.map((a) => a.getAttribute("href")));
  await click(page, ".results li a");
  assert.equal(fileOf(page), hits[0].split("#")[0]);
  assert.ok(await page.$(`#${hits[0].split("#")[1]}`));

  await page.goto(site.url("device-search.html", "?q=ZZZ"));
  assert.equal(await page.$eval(".results .notice", (p) => p.textContent), message(sample, 56));
  await page.close();
});

// The screenshot's pixels, read back through a canvas of the browser itself.
async function pixelsOf(png, page) {
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const canvas = document.createElement("canvas");
    canvas.width = img.width;
    canvas.height = img.height;
    const context = canvas.getContext("2d");
    context.drawImage(img, 0, 0);
    return { width: img.width, height: img.height, data: Array.from(context.getImageData(0, 0, img.width, img.height).data) };
  }, Buffer.from(png).toString("base64"));
}

test("screenshots of three pages: their size, not blank, the header in the scheme's colours", async () => {
  const page = await browser.newPage();
  for (const file of ["index.html", "category-1.html", "device-KM21E25.html"]) {
    await page.goto(catalogues.sample.site.url(file));
    const png = await page.screenshot({ type: "png" });
    const box = await page.$eval("header.head p", (p) => {
      const r = p.getBoundingClientRect();
      return { x: Math.round(r.x), y: Math.round(r.y), w: Math.round(r.width), h: Math.round(r.height) };
    });
    const shot = await pixelsOf(png, await browser.newPage());
    assert.deepEqual([shot.width, shot.height], [1024, 768], file);
    const at = (x, y) => shot.data.slice((y * shot.width + x) * 4, (y * shot.width + x) * 4 + 3);
    // The page's background is the scheme's black; the header's text its white.
    assert.deepEqual(at(2, 2), [0, 0, 0], file);
    let brightest = 0, lit = 0, distinct = new Set();
    for (let y = 0; y < shot.height; y += 2)
      for (let x = 0; x < shot.width; x += 2) distinct.add(at(x, y).join());
    for (let y = box.y; y < box.y + box.h; y++)
      for (let x = box.x; x < box.x + box.w; x++) {
        const [r, g, b] = at(x, y);
        brightest = Math.max(brightest, Math.min(r, g, b));
        if (r > 0) lit++;
        assert.ok(Math.abs(r - g) < 8 && Math.abs(g - b) < 8, `${file}: a colour in the header at ${x},${y}`);
      }
    assert.ok(brightest >= 250 && lit > 100, `${file}: the header's text is not white (${brightest}, ${lit})`);
    assert.ok(distinct.size > 2, `${file}: the page is blank`);
  }
  await page.close();
});

test("the keyboard: Tab reaches the menu's links, a letter chooses an item, ESC goes back", async () => {
  const page = await browser.newPage();
  await page.goto(catalogues.sample.site.url("index.html"));
  let focused = "";
  for (let i = 0; i < 12 && !focused.includes("about.html"); i++) {
    await page.keyboard.press("Tab");
    focused = await page.evaluate(() => document.activeElement.getAttribute("href") || "");
  }
  assert.equal(focused, "about.html");
  await page.evaluate(() => document.activeElement.blur());
  await Promise.all([page.waitForNavigation(), page.keyboard.press("c")]);
  assert.equal(fileOf(page), "categories.html");
  await Promise.all([page.waitForNavigation(), page.keyboard.press("a")]);
  assert.equal(fileOf(page), "category-1.html");
  await Promise.all([page.waitForNavigation(), page.keyboard.press("Escape")]);
  assert.equal(fileOf(page), "categories.html");
  await page.close();
});

test("printed, a page leaves out its navigation and is black on white", async () => {
  const page = await browser.newPage();
  await page.goto(catalogues.sample.site.url("device-KM21E25.html"));
  await emulatePrint(page);
  const looks = await page.evaluate(() => ({
    nav: getComputedStyle(document.querySelector("nav.top")).display,
    background: getComputedStyle(document.body).backgroundColor,
    text: getComputedStyle(document.querySelector("pre.pc span")).color,
  }));
  assert.deepEqual(looks, { nav: "none", background: "rgb(255, 255, 255)", text: "rgb(0, 0, 0)" });
  await page.close();
});

test("from a web server the pages and their searches work as from the file system", async () => {
  const { createServer } = await import("node:http");
  const { readFile } = await import("node:fs/promises");
  const { join, normalize } = await import("node:path");
  const root = catalogues.sample.site.dir;
  const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".png": "image/png" };
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^\/+/, "");
    try {
      const body = await readFile(join(root, path || "index.html"));
      response.writeHead(200, { "content-type": types[path.slice(path.lastIndexOf("."))] || "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/partial-search.html?q=km23`);
    const names = await page.$$eval(".results tbody tr th", (ths) => ths.map((th) => th.textContent));
    assert.deepEqual(names, ["KM23P64", "KM23P12", "KM23P25", "KM23P51", "KM23P10"]);
    await click(page, ".results tbody tr th a");
    assert.equal(await heading(page), "KM23P64");
    await page.close();
  } finally {
    server.close();
  }
});
