// How quick the site's pages are in the browser, on a site's folder from the file
// system, the median and the slowest of 21 runs, in milliseconds:
//   - category: from the navigation to a category page (the one with the most rows)
//     until its script has set up the table (sorting, filters, the view from the
//     address), and until that is painted;
//   - search: a partial search of one letter typed on the index page, from the click
//     on its button, through the search page's load, to the first hits painted.
// And which pages load the search index (only the three search pages should).
// usage: node measure-pages.mjs SITE_DIR [LETTER]
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { launchBrowser } from "./support.mjs";

const [site, letter = "K"] = process.argv.slice(2);
const url = (file) => pathToFileURL(join(site, file)).href;
const pages = readdirSync(site).filter((f) => f.endsWith(".html"));
const rows = (file) => (readFileSync(join(site, file), "utf8").match(/<tr>/g) || []).length;
const category = pages.filter((f) => /^category-\d+\.html$/.test(f)).sort((a, b) => rows(b) - rows(a))[0];

// In every page: the time, from the page's own start, when the script has set up the
// page (its last handler added) and when the first hits stand in it, each once painted.
const watch = () => {
  const painted = (name) => requestAnimationFrame(() => setTimeout(() => performance.mark(name)));
  document.addEventListener("DOMContentLoaded", () => setTimeout(() => painted("ready")));
  new MutationObserver((changes, observer) => {
    if (document.querySelector(".results tbody tr")) { observer.disconnect(); painted("hits"); }
  }).observe(document, { childList: true, subtree: true });
};
const mark = (page, name) => page.waitForFunction((n) => performance.getEntriesByName(n).length > 0, {}, name)
  .then(() => page.evaluate((n) => performance.timeOrigin + performance.getEntriesByName(n)[0].startTime, name));

const median = (times) => times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watch);
  const ready = [];
  for (let i = 0; i < 21; i++) {
    await page.goto("about:blank");
    await page.goto(url(category));
    // The page's time origin is the start of its navigation.
    ready.push((await mark(page, "ready")) - (await page.evaluate(() => performance.timeOrigin)));
  }
  const search = [];
  let hits = 0;
  for (let i = 0; i < 21; i++) {
    await page.goto(url("index.html"));
    await page.$eval("form.search input", (input, key) => (input.value = key), letter);
    const clicked = await page.evaluate(() => {
      const t = performance.timeOrigin + performance.now();
      document.querySelector("form.search button[value='partial']").click();
      return t;
    });
    await page.waitForNavigation();
    search.push((await mark(page, "hits")) - clicked);
    hits = await page.$$eval(".results tbody tr", (trs) => trs.length);
  }
  const loading = pages.filter((f) => readFileSync(join(site, f), "utf8").includes('src="search-index.js"'));
  console.log(JSON.stringify({
    category, category_rows: rows(category), category_ready_ms: median(ready), category_ready_max_ms: ready.at(-1),
    letter, hits_shown: hits, search_ms: median(search), search_max_ms: search.at(-1),
    pages: pages.length, pages_loading_index: loading,
  }));
} finally {
  await browser.close();
}
