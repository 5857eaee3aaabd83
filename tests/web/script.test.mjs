// The site's script as km3tool carries it (tools/web/site.js), run in node without a
// page: its searches follow the device searches' rule (catalog/search.h) on a small
// index of device lines. The browser tests check the same script on real sites.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import vm from "node:vm";

const source = readFileSync(new URL("../../tools/web/site.js", import.meta.url), "utf8");
const context = {};
vm.runInNewContext(source + "\nthis.KM3 = KM3;", context);
// Its arrays are of the script's own realm: results are copied before comparing.
const { searchKey, exact, partial, text } = context.KM3;

// Records 3 on of a device table, as search-index.js holds them: record, line, page.
const index = {
  keyLength: 22,
  heading2: "Number  Type   Speed",
  lines: [
    [3, "KM21E25~1EEPROM 150 ns", "device-KM21E25.html"],
    [4, "KM21E25~3EEPROM 150 ns", "device-KM21E25.html"],   // another category, equal values
    [5, "        ~1       200 ns", ""],                       // a continuation line, no name
    [6, "KM21E2~2 SRAM   70 ns~a", "device-KM21E2.html"],
    [7, "no mark at all", ""],
    [8, "KM40A17L~5OPAMP", "device-KM40A17L.html"],
    [9, "KM40A17~5", "device-KM40A17.html"],
    [10, "KM90G~", "device-KM90G.html"],
  ],
  texts: [
    ["about.html#page-1", "About", "Kelmarn makes Memories"],
    ["device-KM21E25.html#page-1", "KM21E25", "A 2K x 8 EEPROM"],
  ],
};

test("the key is what the program's search box takes", () => {
  const cases = [
    ["km21e25", "KM21E25"],
    ["KM21 E25 ", "KM21 E25"],   // blanks round it are dropped, those inside kept
    ["  km21e25", "KM21E25"],
    ["   ", ""],
    ["k\tm\u00e9\u00ff3", "KM3"],   // control and non-ASCII characters are not taken
    ["a".repeat(30), "A".repeat(22)],
    ["~{}", "~{}"],
    ["", ""],
  ];
  for (const [typed, key] of cases) assert.equal(searchKey(index, typed), key, JSON.stringify(typed));
});

test("the exact search finds the first line whose name is the key", () => {
  const cases = [
    ["KM21E25", 3],
    ["KM21E2", 6],
    ["KM40A17", 9],
    ["KM90G", 10],
    ["KM21", null],
    ["KM21E25 ", null],
    ["no mark at all", 7],   // a line without a mark is all name
  ];
  for (const [key, record] of cases) {
    const hit = exact(index, key);
    assert.equal(hit ? hit[0] : null, record, key);
  }
});

test("the partial search finds names holding the key, marks blanked, repeats left out", () => {
  const cases = [
    ["KM21", [[3, "KM21E25  EEPROM 150 ns"], [6, "KM21E2   SRAM   70 ns~a"]]],
    ["E25", [[3, "KM21E25  EEPROM 150 ns"]]],
    ["A17", [[8, "KM40A17L  OPAMP"], [9, "KM40A17  "]]],
    ["90G", [[10, "KM90G "]]],
    ["mark", []],   // a line without a mark has no name to search
    [" ", [[5, " ".repeat(17) + "200 ns"]]],   // the blanks of a continuation line
    ["K", [[3, "KM21E25  EEPROM 150 ns"], [6, "KM21E2   SRAM   70 ns~a"], [8, "KM40A17L  OPAMP"],
      [9, "KM40A17  "], [10, "KM90G "]]],
  ];
  for (const [key, rows] of cases)
    assert.deepEqual(Array.from(partial(index, key), (hit) => [hit[0], hit[1]]), rows, key);
  // The first line is compared with the second heading row.
  const headed = { ...index, heading2: "KM21E25  EEPROM 150 ns" };
  assert.deepEqual(Array.from(partial(headed, "E25"), (hit) => hit[0]), []);
});

test("the text search finds a line holding the words, in any letter case", () => {
  const cases = [
    ["memories", ["about.html#page-1"]],
    ["EEPROM", ["device-KM21E25.html#page-1"]],
    ["k", ["about.html#page-1", "device-KM21E25.html#page-1"]],
    ["   ", []],
    ["ram", []],
  ];
  for (const [query, pages] of cases)
    assert.deepEqual(Array.from(text(index, query), (hit) => hit[0]), pages, query);
});
