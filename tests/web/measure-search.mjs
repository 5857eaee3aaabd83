// How long the partial device search of a site takes in the browser: two letters
// typed, from the search's start until its list stands in the page (the search and
// the rendering are one synchronous step), the median of 21 runs, in milliseconds.
// usage: node measure-search.mjs SITE_DIR [LETTERS]
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { launchBrowser } from "./support.mjs";

const [site, letters = "KM"] = process.argv.slice(2);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(join(site, "partial-search.html")).href);
  const times = [];
  let rows = 0;
  for (let i = 0; i < 21; i++) {
    const [ms, shown] = await page.evaluate((key) => {
      const form = document.querySelector("form.search");
      form.querySelector("input").value = key;
      const t0 = performance.now();
      form.requestSubmit(form.querySelector("button[value='partial']"));
      return [performance.now() - t0, document.querySelectorAll(".results tbody tr").length];
    }, letters);
    times.push(ms);
    rows = shown;
  }
  times.sort((a, b) => a - b);
  console.log(JSON.stringify({ letters, rows, median_ms: times[10], max_ms: times[20] }));
} finally {
  await browser.close();
}
