// Searches, sorting and filtering of the catalogue's pages.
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
  function render(results, mode, typed) {
    var index = window.KM3_INDEX;
    results.textContent = "";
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
      var table = el("table", {"class": "devices hits"}), head = el("tr"), body = el("tbody"), letters = [];
      for (var k = 1; k < index.starts.length; k++) {
        var th = el("th", {scope: "col"}, field(index, index.heading1, k));
        th.appendChild(el("br"));
        th.appendChild(document.createTextNode(field(index, index.heading2, k)));
        head.appendChild(th);
      }
      rows.forEach(function (row) {
        var tr = el("tr", {"data-record": row[0]});
        for (var k = 1; k < index.starts.length; k++) {
          var value = field(index, row[1], k), cell = el(k === 1 ? "th" : "td", k === 1 ? {scope: "row"} : {});
          if (k === 1 && row[2] && row[1][0] !== " ") cell.appendChild(link(row[2], value));
          else marked(cell, value, letters);
          tr.appendChild(cell);
        }
        body.appendChild(tr);
      });
      var thead = el("thead");
      thead.appendChild(head);
      table.appendChild(thead);
      table.appendChild(body);
      results.appendChild(el("p", {"class": "count"}, rows.length + ""));
      results.appendChild(table);
      if (letters.length) {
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
    } else {
      var found = text(index, key), list = el("ul", {"class": "hits"});
      found.forEach(function (hit) {
        var li = el("li");
        li.appendChild(link(hit[0], hit[1]));
        li.appendChild(el("span", {"class": "pc"}, "  " + hit[2]));
        list.appendChild(li);
      });
      results.appendChild(el("p", {"class": "count"}, found.length + ""));
      results.appendChild(list);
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
  function sortTable(button) {
    var th = button.parentNode, table = th.closest("table"), column = +button.getAttribute("data-column");
    var up = th.getAttribute("aria-sort") !== "ascending";
    Array.prototype.forEach.call(table.tHead.rows[0].cells, function (c) { c.setAttribute("aria-sort", "none"); });
    th.setAttribute("aria-sort", up ? "ascending" : "descending");
    var groups = Array.prototype.slice.call(table.tBodies);
    groups.sort(function (a, b) {
      var x = cellText(a, column), y = cellText(b, column), nx = numberOf(x), ny = numberOf(y), d;
      if (nx !== null && ny !== null) d = nx - ny;
      else if (nx !== null) d = -1;
      else if (ny !== null) d = 1;
      else d = x < y ? -1 : x > y ? 1 : 0;
      return up ? d : -d;
    });
    groups.forEach(function (g) { table.appendChild(g); });
  }
  function filterTable(input) {
    var q = input.value.toLowerCase(), table = document.querySelector("table.devices");
    Array.prototype.forEach.call(table.tBodies, function (g) {
      g.hidden = q !== "" && g.textContent.toLowerCase().indexOf(q) < 0;
    });
  }
  // As in the program: a letter chooses the item of the page's first menu, ESC goes
  // back one level.
  function menuKeys(event) {
    var target = event.target;
    if (event.altKey || event.ctrlKey || event.metaKey || /^(INPUT|BUTTON|SELECT|TEXTAREA)$/.test(target.tagName)) return;
    if (event.key === "Escape") { history.back(); return; }
    if (!/^[a-m]$/i.test(event.key)) return;
    var menu = document.querySelector(".menu");
    var item = menu && menu.querySelector("a[data-letter='" + event.key.toUpperCase() + "']");
    if (item) { event.preventDefault(); item.click(); }
  }
  function start() {
    document.addEventListener("keydown", menuKeys);
    Array.prototype.forEach.call(document.querySelectorAll("button.sort"), function (b) {
      b.addEventListener("click", function () { sortTable(b); });
    });
    var filter = document.querySelector("input.filter");
    if (filter) filter.addEventListener("input", function () { filterTable(filter); });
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
