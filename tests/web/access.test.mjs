// Every kind of page of the sample's site and of the limit catalogue's under axe-core
// with the WCAG 2.0, 2.1 and 2.2 A and AA rules: no violation of any impact. Then
// what the rules do not see: a visible focus of 3:1 on every kind of control, the
// sort state shown, the skip link, and the one-letter keys turned off and on.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { writeSite, launchBrowser, limitArchive, sample } from "./support.mjs";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const Tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"];

let browser;
const sites = {};

before(async () => {
  browser = await launchBrowser();
  sites.sample = writeSite(sample);
  sites.limit = writeSite(limitArchive());
});
after(async () => browser && (await browser.close()));

// One page of each kind, with what it shows once its script has run.
const Pages = [
  ["index.html"], ["categories.html"], ["about.html"], ["request-form.html"], ["family-entry-1.html"],
  ["category-1.html"], ["category-2.html", "?sort=6&order=down"], ["keys.html"],
  ["device-search.html", "?q=KM21E25"], ["device-search.html", "?q=ZZZ"],
  ["partial-search.html", "?q=K"], ["search.html", "?q=ma&mode=text"],
];

async function firstDevice(page, site) {
  await page.goto(site.url("category-1.html"));
  return page.$$eval("table.devices tbody", (gs) => gs.slice(0, 3).map((g) => g.getAttribute("data-device")));
}

for (const name of ["sample", "limit"]) {
  test(`${name}: axe-core finds no violation on any kind of page`, async () => {
    const site = sites[name], page = await browser.newPage();
    const devices = await firstDevice(page, site);
    const pages = [...Pages, [`device-${devices[0]}.html`], ["compare.html", "?d=" + devices.join(",")]];
    const family = readFileSync(site.dir + "/families.html", "utf8").match(/href="(family-[a-z0-9-]+\.html)"/);
    if (family) pages.push([family[1]]);
    for (const [file, query = ""] of pages) {
      await page.goto(site.url(file, query));
      await page.waitForFunction(() => document.readyState === "complete");
      await page.evaluate(axeSource);
      const result = await page.evaluate((tags) =>
        window.axe.run(document, { runOnly: { type: "tag", values: tags }, resultTypes: ["violations"] }), Tags);
      const found = result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.length} elements, first ${v.nodes[0].target}`);
      assert.deepEqual(found, [], `${file}${query}`);
    }
    await page.close();
  });
}

// The contrast of two CSS colours, as WCAG reckons it.
function contrast(a, b) {
  const luminance = (css) => {
    const [r, g, b] = css.match(/\d+(\.\d+)?/g).slice(0, 3).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

test("focus shows at 3:1 at least on every kind of control", async () => {
  const page = await browser.newPage();
  const cases = [
    ["index.html", "#menu-main a"], ["index.html", "nav.top a"], ["index.html", "form.search input"],
    ["index.html", "form.search button"], ["category-1.html", "thead button.sort"], ["category-1.html", "input.filter"],
    ["category-1.html", "summary"], ["category-1.html", "tbody th a"], ["category-1.html", "input.choose"],
    ["category-1.html", ".table-wrap"], ["category-1.html", "button.download"], ["category-1.html", "a.fn"],
    ["category-2.html", "select[data-column]"], ["category-2.html", "fieldset.range input"],
    ["category-2.html", "fieldset.range select"], ["category-2.html", "fieldset.columns input"],
    ["partial-search.html?q=K", "button.more"], ["keys.html", "input.letter-keys"],
  ];
  for (const [file, selector] of cases) {
    const [path, query] = file.split("?");
    await page.goto(sites.limit.url(path, query ? "?" + query : ""));
    await page.waitForSelector(selector);
    await page.$eval("details.filters", (d) => (d.open = true)).catch(() => {});
    await page.focus(selector);
    const look = await page.$eval(selector, (e) => {
      const style = getComputedStyle(e);
      // The colour the outline is drawn over: the first background behind it.
      let behind = e.parentElement, back = "rgb(0, 0, 0)";
      for (; behind; behind = behind.parentElement) {
        const bg = getComputedStyle(behind).backgroundColor;
        if (bg !== "rgba(0, 0, 0, 0)" && bg !== "transparent") { back = bg; break; }
      }
      return { style: style.outlineStyle, width: parseFloat(style.outlineWidth), colour: style.outlineColor, back };
    });
    assert.notEqual(look.style, "none", `${file} ${selector}`);
    assert.ok(look.width >= 2, `${file} ${selector}: outline ${look.width}px`);
    assert.ok(contrast(look.colour, look.back) >= 3, `${file} ${selector}: ${look.colour} on ${look.back}`);
  }
  await page.close();
});

test("the sorted column says so, to the eye and to a screen reader", async () => {
  const page = await browser.newPage();
  await page.goto(sites.sample.url("category-1.html"));
  const arrow = (k) => page.$eval(`thead th:nth-child(${k}) button`, (b) => getComputedStyle(b, "::after").content);
  assert.equal(await arrow(7), "none");
  await page.click("thead th:nth-child(7) button");
  assert.equal(await page.$eval("thead th:nth-child(7)", (th) => th.getAttribute("aria-sort")), "ascending");
  assert.match(await arrow(7), /\u25B2/);
  await page.click("thead th:nth-child(7) button");
  assert.equal(await page.$eval("thead th:nth-child(7)", (th) => th.getAttribute("aria-sort")), "descending");
  assert.match(await arrow(7), /\u25BC/);
  await page.close();
});

test("a skip link comes first and leads to the page's own content", async () => {
  const page = await browser.newPage();
  await page.goto(sites.sample.url("category-1.html"));
  await page.keyboard.press("Tab");
  const skip = await page.evaluate(() => {
    const a = document.activeElement, r = a.getBoundingClientRect();
    return { href: a.getAttribute("href"), seen: r.width > 0 && r.left >= 0 && r.top >= 0 };
  });
  assert.deepEqual(skip, { href: "#main", seen: true });
  await page.keyboard.press("Enter");
  assert.equal(await page.evaluate(() => document.activeElement.id), "main");
  await page.close();
});

test("the one-letter keys can be turned off on the keys page, and on again", async () => {
  const page = await browser.newPage();
  const fileOf = () => new URL(page.url()).pathname.split("/").pop();
  await page.goto(sites.sample.url("keys.html"));
  await page.click("input.letter-keys");
  await page.goto(sites.sample.url("index.html"));
  await page.keyboard.press("c");
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(fileOf(), "index.html");
  await page.goto(sites.sample.url("keys.html"));
  assert.equal(await page.$eval("input.letter-keys", (box) => box.checked), false);
  await page.click("input.letter-keys");
  await page.goto(sites.sample.url("index.html"));
  await Promise.all([page.waitForNavigation(), page.keyboard.press("c")]);
  assert.equal(fileOf(), "categories.html");
  await page.close();
});
