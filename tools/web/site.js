// The catalogue's pages in the browser: the searches, the category tables' sorting,
// filters, column chooser, view in the address and CSV download, the compare page,
// and the menus' letter keys (which the keys page turns off). The numbers a table
// sorts and filters by are km3tool's, in its cells' data attributes: the script reads
// no units of its own.
"use strict";
var KM3 = (function () {
  function searchKey(index, typed) {
    var key = "";
    for (var i = 0; i < typed.length && key.length < index.keyLength; i++) {
      var code = typed.charCodeAt(i);
      if (code < 32 || code > 126) continue;
      key += code >= 97 && code <= 122 ? String.fromCharCode(code - 32) : typed[i];
    }
    // Blanks round a part number are no part of it, as in the program's search box.
    return key.replace(/^ +| +$/g, "");
  }
  function deviceName(line) {
    var p = line.indexOf("~");
    return p < 0 ? line : line.substring(0, p);
  }
  // The first device line whose name is the key, or null.
  function exact(index, key) {
    for (var i = 0; i < index.lines.length; i++)
      if (deviceName(index.lines[i][1]) === key) return index.lines[i];
    return null;
  }
  // The device lines whose names hold the key, a line equal to the one kept
  // before it (marks blanked) left out; the first is compared with heading row 2.
  function partial(index, key) {
    var hits = [], previous = index.heading2;
    for (var i = 0; i < index.lines.length; i++) {
      var t = index.lines[i][1], p = t.indexOf("~");
      if (p < 0) continue;
      t = t.substring(0, p) + " " + (p + 1 < t.length ? " " : "") + t.substring(p + 2);
      if (t.substring(0, p).indexOf(key) >= 0 && t !== previous) {
        previous = t;
        hits.push([index.lines[i][0], t, index.lines[i][2]]);
      }
    }
    return hits;
  }
  function text(index, query) {
    var q = query.toLowerCase(), hits = [];
    if (!q.trim()) return hits;
    for (var i = 0; i < index.texts.length; i++)
      if (index.texts[i][2].toLowerCase().indexOf(q) >= 0) hits.push(index.texts[i]);
    return hits;
  }
  function field(index, row, k) {
    var start = index.starts[k - 1], next = index.starts[k];
    if (!start || !next || next - start <= 0) return "";
    return row.substring(start - 1, next - 1).trim();
  }
  function el(tag, attrs, content) {
    var e = document.createElement(tag);
    for (var a in attrs) e.setAttribute(a, attrs[a]);
    if (content !== undefined) e.textContent = content;
    return e;
  }
  function link(href, content) { return el("a", {href: href}, content); }
  // A value's footnote marks as the letter in the marker colour after a blank.
  function marked(cell, value, letters) {
    var parts = value.split(/~([a-z])/);
    for (var i = 0; i < parts.length; i++) {
      if (i % 2 === 0) { cell.appendChild(document.createTextNode(parts[i])); continue; }
      cell.appendChild(document.createTextNode(" "));
      cell.appendChild(el("span", {"class": "letter"}, parts[i]));
      if (letters.indexOf(parts[i]) < 0) letters.push(parts[i]);
    }
  }
  var Page = 100;   // hits shown at once; "show more" adds as many again
  // Rows of hits drawn Page at a time into list, a "show more" button after them.
  function paged(results, list, hits, draw) {
    var shown = 0, more = el("button", {type: "button", "class": "more"}, "show more");
    function next() {
      var end = Math.min(hits.length, shown + Page);
      for (; shown < end; shown++) draw(hits[shown]);
      more.hidden = shown >= hits.length;
    }
    more.addEventListener("click", next);
    next();
    results.appendChild(more);
  }
  function footnotes(results, index, letters) {
    if (!letters.length) return;
    var notes = el("div", {"class": "footnotes"}), list = el("ul");
    notes.appendChild(el("p", {"class": "c-plain"}, "Footnotes:"));
    letters.sort().forEach(function (letter) {
      var li = el("li");
      li.appendChild(el("span", {"class": "c-mark"}, letter));
      li.appendChild(document.createTextNode("=" + (index.notes[letter] || "")));
      list.appendChild(li);
    });
    notes.appendChild(list);
    results.appendChild(notes);
  }
  // The text search's texts, part by part as their scripts load.
  var texts = [], textParts = 0, textsWanted = null, textsLoading = false;
  function loadTexts(index, then) {
    textsWanted = then;
    if (textParts > 0 || !index.textParts) then();
    if (textsLoading || !index.textParts) return;
    textsLoading = true;
    var part = 1;
    window.KM3_TEXT_PART = function (entries) {
      Array.prototype.push.apply(texts, entries);
      textParts++;
      if (textsWanted) textsWanted();
    };
    (function load() {
      var script = el("script", {src: "search-texts-" + part + ".js"});
      script.addEventListener("load", function () { if (++part <= index.textParts) load(); });
      document.head.appendChild(script);
    })();
  }
  function render(results, mode, typed) {
    var index = window.KM3_INDEX;
    results.textContent = "";
    textsWanted = null;
    if (!index) return;
    var key = mode === "text" ? typed : searchKey(index, typed);
    if (!key) return;
    if (mode === "exact") {
      var hit = exact(index, key);
      if (hit) {
        var p = el("p", {"class": "hit"});
        p.appendChild(hit[2] ? link(hit[2], deviceName(hit[1])) : el("span", {}, deviceName(hit[1])));
        results.appendChild(p);
      } else {
        results.appendChild(el("p", {"class": "notice"}, index.notFound));
        var more = el("p");
        more.appendChild(link("partial-search.html?q=" + encodeURIComponent(key) + "&mode=partial", index.partialSearch));
        results.appendChild(more);
      }
    } else if (mode === "partial") {
      var rows = partial(index, key);
      if (!rows.length) { results.appendChild(el("p", {"class": "notice"}, index.noPartialMatch)); return; }
      var wrap = el("div", {"class": "table-wrap", tabindex: "0", role: "region", "aria-label": index.partialSearch});
      var table = el("table", {"class": "devices hits"}), head = el("tr"), body = el("tbody"), letters = [];
      for (var k = 1; k < index.starts.length; k++) {
        var th = el("th", {scope: "col"}, field(index, index.heading1, k));
        th.appendChild(el("br"));
        th.appendChild(document.createTextNode(field(index, index.heading2, k)));
        head.appendChild(th);
      }
      var thead = el("thead");
      thead.appendChild(head);
      table.appendChild(thead);
      table.appendChild(body);
      results.appendChild(el("p", {"class": "count"}, rows.length + ""));
      wrap.appendChild(table);
      results.appendChild(wrap);
      var name = "";
      paged(results, body, rows, function (row) {
        var tr = el("tr", {"data-record": row[0]});
        if (row[1][0] !== " ") name = deviceName(row[1]).trim();
        for (var k = 1; k < index.starts.length; k++) {
          var value = field(index, row[1], k), cell = el(k === 1 ? "th" : "td", k === 1 ? {scope: "row"} : {});
          // A continuation row's header names its device for those who hear the table read.
          if (k === 1 && row[1][0] === " ") cell.setAttribute("aria-label", name);
          if (k === 1 && row[2] && row[1][0] !== " ") cell.appendChild(link(row[2], value));
          else marked(cell, value, letters);
          tr.appendChild(cell);
        }
        body.appendChild(tr);
      });
      footnotes(results, index, letters);
    } else {
      var count = el("p", {"class": "count"}), wrapText = el("div", {"class": "table-wrap", tabindex: "0",
        role: "region", "aria-label": "Search"}), list = el("ul", {"class": "hits"});
      wrapText.appendChild(list);
      results.appendChild(count);
      results.appendChild(wrapText);
      var found = [], drawn = 0, more = el("button", {type: "button", "class": "more"}, "show more");
      results.appendChild(more);
      var draw = function (upTo) {
        for (; drawn < Math.min(found.length, upTo); drawn++) {
          var li = el("li");
          li.appendChild(link(found[drawn][0], found[drawn][1]));
          li.appendChild(el("span", {"class": "pc"}, "  " + found[drawn][2]));
          list.appendChild(li);
        }
        count.textContent = found.length + (textParts < index.textParts ? "\u2026" : "");
        more.hidden = drawn >= found.length;
      };
      var seen = 0, limit = Page;
      more.addEventListener("click", function () { limit = drawn + Page; draw(limit); });
      loadTexts(index, function () {
        var part = text({texts: texts.slice(seen)}, key);
        seen = texts.length;
        Array.prototype.push.apply(found, part);
        draw(limit);
      });
    }
  }
  function numberOf(text) {
    var m = /^[-+]?\d+(\.\d+)?$/.exec(text.trim());
    return m ? parseFloat(text) : null;
  }
  function cellText(group, column) {
    var row = group.rows[0], cell = row && row.cells[column];
    return cell ? cell.textContent.trim() : "";
  }
  // The numbers km3tool read from a cell (the same as the export's), or null.
  function cellNumber(cell) {
    if (!cell || !cell.hasAttribute("data-low")) return null;
    return {low: +cell.getAttribute("data-low"), high: +cell.getAttribute("data-high"),
      unit: cell.getAttribute("data-unit")};
  }
  function compareGroups(a, b, column, numeric) {
    if (numeric) {
      var x = cellNumber(a.rows[0].cells[column]), y = cellNumber(b.rows[0].cells[column]);
      if (x && y) {
        if (x.unit !== y.unit) return x.unit < y.unit ? -1 : 1;
        return x.low - y.low || x.high - y.high;
      }
      if (x || y) return x ? -1 : 1;
    }
    var s = cellText(a, column), t = cellText(b, column), ns = numberOf(s), nt = numberOf(t);
    if (ns !== null && nt !== null) return ns - nt;
    if (ns !== null) return -1;
    if (nt !== null) return 1;
    return s < t ? -1 : s > t ? 1 : 0;
  }
  function sortBy(table, column, up) {
    var ths = table.tHead.rows[0].cells, th = ths[column];
    if (!th) return;
    Array.prototype.forEach.call(ths, function (c) { c.setAttribute("aria-sort", "none"); });
    th.setAttribute("aria-sort", up ? "ascending" : "descending");
    var numeric = th.getAttribute("data-kind") === "number";
    var groups = Array.prototype.slice.call(table.tBodies);
    groups.sort(function (a, b) { var d = compareGroups(a, b, column, numeric); return up ? d : -d; });
    groups.forEach(function (g) { table.appendChild(g); });
  }
  // x in units of an option of a range's unit choice, in its base unit: the
  // arithmetic km3tool does, so that a bound equal to a value meets it exactly.
  function scaled(x, option) {
    if (!option) return x;
    var e = +option.getAttribute("data-exponent");
    if (option.hasAttribute("data-binary")) return x * Math.pow(2, e);
    return e < 0 ? x / Math.pow(10, -e) : x * Math.pow(10, e);
  }
  function all(root, selector) { return Array.prototype.slice.call(root.querySelectorAll(selector)); }
  // The view of a category's table: what its address holds.
  function tableState(root) {
    var state = new URLSearchParams(), th = root.querySelector("thead th[aria-sort='ascending'], thead th[aria-sort='descending']");
    var filter = root.querySelector("input.filter");
    if (filter && filter.value) state.set("q", filter.value);
    if (th) {
      state.set("sort", th.querySelector("button").getAttribute("data-column"));
      state.set("order", th.getAttribute("aria-sort") === "ascending" ? "up" : "down");
    }
    all(root, "fieldset.range").forEach(function (set) {
      var k = set.getAttribute("data-column");
      var inputs = all(set, "input[data-bound]"), select = set.querySelector("select");
      inputs.forEach(function (input) { if (input.value) state.set(input.getAttribute("data-bound") + k, input.value); });
      if (select && inputs.some(function (input) { return input.value; })) state.set("unit" + k, select.value);
    });
    all(root, "select[data-column]").forEach(function (select) {
      if (select.value) state.set("is" + select.getAttribute("data-column"), select.value);
    });
    var hidden = all(root, "fieldset.columns input").filter(function (box) { return !box.checked; })
      .map(function (box) { return box.getAttribute("data-column"); });
    if (hidden.length) state.set("hide", hidden.join(","));
    var chosen = all(root, "input.choose").filter(function (box) { return box.checked; })
      .map(function (box) { return box.value; });
    if (chosen.length) state.set("compare", chosen.join(","));
    return state;
  }
  function restoreState(root, state) {
    var filter = root.querySelector("input.filter");
    if (filter) filter.value = state.get("q") || "";
    all(root, "fieldset.range").forEach(function (set) {
      var k = set.getAttribute("data-column");
      all(set, "[data-bound]").forEach(function (input) {
        var value = state.get(input.getAttribute("data-bound") + k);
        if (value !== null) input.value = value;
      });
    });
    all(root, "select[data-column]").forEach(function (select) {
      select.value = state.get("is" + select.getAttribute("data-column")) || "";
    });
    var hidden = (state.get("hide") || "").split(",");
    all(root, "fieldset.columns input").forEach(function (box) {
      box.checked = hidden.indexOf(box.getAttribute("data-column")) < 0;
    });
    var chosen = state.has("compare") ? state.get("compare").split(",") : chosenList();
    all(root, "input.choose").forEach(function (box) { box.checked = chosen.indexOf(box.value) >= 0; });
    var table = root.querySelector("table.devices"), sort = state.get("sort");
    if (table && sort !== null) sortBy(table, +sort, state.get("order") !== "down");
  }
  // Whether some row of a device has a value in column k that passes test.
  function someRow(group, k, test) {
    for (var i = 0; i < group.rows.length; i++) {
      var cell = group.rows[i].cells[k];
      if (cell && cell.textContent.trim() && test(cell)) return true;
    }
    return false;
  }
  function rangeTest(set) {
    var inputs = set.querySelectorAll("input[data-bound]"), select = set.querySelector("select");
    var option = select ? select.options[select.selectedIndex] : null;
    var low = inputs[0].value === "" ? null : scaled(+inputs[0].value, option);
    var high = inputs[1].value === "" ? null : scaled(+inputs[1].value, option);
    if (low === null && high === null) return null;
    var unit = option ? option.getAttribute("data-unit") : "";
    // A value passes when all it names lies in the range: both ends of "0/70°C".
    return function (cell) {
      var n = cellNumber(cell);
      return !!n && n.unit === unit && (low === null || n.low >= low) && (high === null || n.high <= high);
    };
  }
  function choiceTest(select) {
    var item = select.value;
    if (!item) return null;
    return function (cell) { return (cell.getAttribute("data-items") || "").split("\n").indexOf(item) >= 0; };
  }
  function applyView(root) {
    var table = root.querySelector("table.devices");
    if (!table) return;
    var filter = root.querySelector("input.filter"), q = filter ? filter.value.toLowerCase() : "";
    var tests = [];
    all(root, "fieldset.range").forEach(function (set) {
      var t = rangeTest(set);
      if (t) tests.push([+set.getAttribute("data-column"), t]);
    });
    all(root, "select[data-column]").forEach(function (select) {
      var t = choiceTest(select);
      if (t) tests.push([+select.getAttribute("data-column"), t]);
    });
    var shown = 0;
    Array.prototype.forEach.call(table.tBodies, function (g) {
      var pass = q === "" || g.textContent.toLowerCase().indexOf(q) >= 0;
      for (var i = 0; pass && i < tests.length; i++) pass = someRow(g, tests[i][0], tests[i][1]);
      g.hidden = !pass;
      if (pass) shown++;
    });
    var hidden = all(root, "fieldset.columns input").filter(function (box) { return !box.checked; })
      .map(function (box) { return +box.getAttribute("data-column"); });
    all(table, "tr").forEach(function (tr) {
      Array.prototype.forEach.call(tr.cells, function (cell, k) { cell.hidden = hidden.indexOf(k) >= 0; });
    });
    var count = root.querySelector("p.count"), none = root.querySelector("p.none");
    if (count) count.textContent = shown + " of " + table.tBodies.length;
    if (none) none.hidden = shown > 0;
    var state = tableState(root), compare = root.querySelector("a.compare");
    if (compare) {
      // The page's own choice, the others' kept as they were chosen elsewhere.
      var boxes = all(root, "input.choose"), names = boxes.map(function (box) { return box.value; });
      var list = chosenList().filter(function (name) { return names.indexOf(name) < 0; });
      boxes.forEach(function (box) { if (box.checked && list.indexOf(box.value) < 0) list.push(box.value); });
      stored("km3-compare", list.join(",") || null);
      compare.href = compareHref(list);
      compare.hidden = !list.length;
    }
    var query = state.toString();
    history.replaceState(null, "", (query ? "?" + query : location.pathname.split("/").pop()) + location.hash);
  }
  // The shown devices as the export's CSV: its header row, then each device's row once.
  function csvOf(table, header) {
    var rows = [header], seen = {};
    Array.prototype.forEach.call(table.tBodies, function (g) {
      var name = g.getAttribute("data-device");
      if (g.hidden || !g.hasAttribute("data-csv") || seen[name]) return;
      seen[name] = true;
      rows.push(g.getAttribute("data-csv"));
    });
    return rows.join("");
  }
  function download(root) {
    var table = root.querySelector("table.devices");
    var blob = new Blob([csvOf(table, table.getAttribute("data-csv"))], {type: "text/csv;charset=utf-8"});
    var a = el("a", {href: URL.createObjectURL(blob), download: location.pathname.split("/").pop().replace(/\.html$/, "") + ".csv"});
    document.body.appendChild(a);
    a.click();
    a.remove();
  }
  // The devices chosen for comparison, kept in the address of the page that shows
  // them and, so that a device page can add to them, in the browser's storage.
  function stored(name, value) {
    try {
      if (value === undefined) return localStorage.getItem(name);
      if (value === null) localStorage.removeItem(name); else localStorage.setItem(name, value);
    } catch (e) { /* storage turned off: the address alone keeps the choice */ }
    return null;
  }
  function chosenList() { return (stored("km3-compare") || "").split(",").filter(Boolean); }
  function compareHref(list) { return "compare.html" + (list.length ? "?d=" + encodeURIComponent(list.join(",")) : ""); }
  function startChoice(root) {
    var box = root.querySelector("p.actions input.choose"), compare = root.querySelector("a.compare");
    if (!box || root.querySelector("table.devices")) return;
    var show = function () {
      var list = chosenList();
      box.checked = list.indexOf(box.value) >= 0;
      compare.href = compareHref(list);
      compare.hidden = !list.length;
    };
    box.addEventListener("change", function () {
      var list = chosenList().filter(function (name) { return name !== box.value; });
      if (box.checked) list.push(box.value);
      stored("km3-compare", list.join(",") || null);
      show();
    });
    show();
  }
  function startCompare(root) {
    var place = root.querySelector(".comparison"), compared = window.KM3_COMPARED;
    if (!place || !compared) return;
    var names = (new URLSearchParams(location.search).get("d") || "").split(",").filter(function (name) {
      return compared.devices[name];
    });
    if (!names.length) names = chosenList().filter(function (name) { return compared.devices[name]; });
    var count = root.querySelector("p.count");
    count.textContent = names.length + "";
    if (!names.length) return;
    // The captions in the order the devices give them; a row differs where the
    // chosen devices' values are not all the same.
    var captions = [], values = {};
    names.forEach(function (name, i) {
      compared.devices[name].rows.forEach(function (row) {
        if (!values[row[0]]) { values[row[0]] = []; captions.push(row[0]); }
        values[row[0]][i] = row[1];
      });
    });
    var wrap = el("div", {"class": "table-wrap", tabindex: "0", role: "region", "aria-label": "Compare"});
    var table = el("table", {"class": "devices compared"}), head = el("tr"), body = el("tbody"), letters = [];
    head.appendChild(el("td"));
    names.forEach(function (name) {
      var th = el("th", {scope: "col"});
      th.appendChild(link(compared.devices[name].page, name));
      head.appendChild(th);
    });
    captions.forEach(function (caption) {
      var tr = el("tr"), row = values[caption], differs = false;
      for (var i = 1; i < names.length; i++) if ((row[i] || "") !== (row[0] || "")) differs = true;
      var th = el("th", {scope: "row"}, caption);
      if (differs) {
        tr.setAttribute("class", "differs");
        th.appendChild(el("span", {"class": "differs"}, " ≠"));
      }
      tr.appendChild(th);
      names.forEach(function (name, i) {
        var td = el("td");
        markedLinks(td, row[i] || "", letters);
        tr.appendChild(td);
      });
      body.appendChild(tr);
    });
    var thead = el("thead");
    thead.appendChild(head);
    table.appendChild(thead);
    table.appendChild(body);
    wrap.appendChild(table);
    place.appendChild(wrap);
    if (letters.length) {
      var notes = el("div", {"class": "footnotes"}), list = el("ul");
      notes.appendChild(el("p", {"class": "c-plain"}, "Footnotes:"));
      letters.sort().forEach(function (letter) {
        var li = el("li", {id: "fn-" + letter});
        li.appendChild(el("span", {"class": "c-mark"}, letter));
        li.appendChild(document.createTextNode("=" + (compared.notes[letter] || "")));
        list.appendChild(li);
      });
      notes.appendChild(list);
      place.appendChild(notes);
    }
    history.replaceState(null, "", "?d=" + encodeURIComponent(names.join(",")));
  }
  // A value's footnote marks as links to the footnotes, as the device pages write them.
  function markedLinks(cell, value, letters) {
    var parts = value.split(/~([a-z])/), run = "";
    for (var i = 0; i < parts.length; i++) {
      if (i % 2 === 0) { run += parts[i]; continue; }
      cell.appendChild(document.createTextNode(run + " "));
      run = "";
      cell.appendChild(el("a", {"class": "fn", href: "#fn-" + parts[i]}, parts[i]));
      if (letters.indexOf(parts[i]) < 0) letters.push(parts[i]);
    }
    cell.appendChild(document.createTextNode(run));
  }
  function startKeysPage(root) {
    var box = root.querySelector("input.letter-keys");
    if (!box) return;
    box.checked = stored("km3-letter-keys") !== "off";
    box.addEventListener("change", function () { stored("km3-letter-keys", box.checked ? null : "off"); });
  }
  function startTable(root) {
    var table = root.querySelector("table.devices");
    if (!table || root.querySelector(".results")) return;
    restoreState(root, new URLSearchParams(location.search));
    all(root, "button.sort").forEach(function (b) {
      b.addEventListener("click", function () {
        sortBy(table, +b.getAttribute("data-column"), b.parentNode.getAttribute("aria-sort") !== "ascending");
        applyView(root);
      });
    });
    all(root, ".controls input, .controls select, input.choose").forEach(function (input) {
      input.addEventListener("input", function () { applyView(root); });
      input.addEventListener("change", function () { applyView(root); });
    });
    var button = root.querySelector("button.download");
    if (button) button.addEventListener("click", function () { download(root); });
    applyView(root);
  }
  // As in the program: a letter chooses the item of the page's first menu, ESC goes
  // back one level.
  function menuKeys(event) {
    var target = event.target;
    if (stored("km3-letter-keys") === "off") return;
    if (event.altKey || event.ctrlKey || event.metaKey || /^(INPUT|BUTTON|SELECT|TEXTAREA)$/.test(target.tagName)) return;
    if (event.key === "Escape") { history.back(); return; }
    if (!/^[a-m]$/i.test(event.key)) return;
    var menu = document.querySelector(".menu");
    var item = menu && menu.querySelector("a[data-letter='" + event.key.toUpperCase() + "']");
    if (item) { event.preventDefault(); item.click(); }
  }
  function start() {
    document.addEventListener("keydown", menuKeys);
    startTable(document);
    startChoice(document);
    startCompare(document);
    startKeysPage(document);
    var results = document.querySelector(".results");
    if (!results) return;
    var params = new URLSearchParams(location.search), mode = results.getAttribute("data-mode");
    if (mode === "any") mode = params.get("mode") || "text";
    var form = document.querySelector("form.search"), input = form.querySelector("input");
    input.value = params.get("q") || "";
    form.addEventListener("submit", function (event) {
      var button = event.submitter, chosen = button ? button.value : mode;
      if (results.getAttribute("data-mode") !== "any" && chosen !== mode) return;
      event.preventDefault();
      mode = chosen;
      history.replaceState(null, "", "?q=" + encodeURIComponent(input.value) + "&mode=" + mode);
      render(results, mode, input.value);
    });
    render(results, mode, input.value);
    input.focus();
  }
  if (typeof document !== "undefined") document.addEventListener("DOMContentLoaded", start);
  return {searchKey: searchKey, exact: exact, partial: partial, text: text};
})();
