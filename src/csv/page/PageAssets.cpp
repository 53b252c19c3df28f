#include "csv/page/PageAssets.h"

#include <cstdio>

#include "screen/Cp437.h"

namespace {

constexpr const char* Style = R"css(
:root { color-scheme: light; font-family: system-ui, sans-serif; color: #111; background: #fff; }
body { margin: 1rem auto; max-width: 78rem; padding: 0 1rem; }
h1 { font-size: 1.5rem; margin: 0 0 .25rem; }
h2 { font-size: 1.2rem; margin: 2rem 0 .5rem; border-bottom: 1px solid #999; }
h3 { font-size: 1rem; margin: 1rem 0 .25rem; }
.controls { display: none; margin: .5rem 0; }
.js .controls { display: block; }
.controls input { font: inherit; padding: .2rem .4rem; width: 20rem; max-width: 100%; }
table { border-collapse: collapse; }
#movies { width: 100%; font-size: .9rem; }
th, td { text-align: left; vertical-align: top; padding: .15rem .4rem; white-space: pre-wrap; }
#movies thead th { border-bottom: 2px solid #333; background: #eef; position: sticky; top: 0; }
#movies tbody tr:nth-child(even) { background: #f6f6f6; }
.js #movies th { cursor: pointer; }
th[aria-sort=ascending]::after { content: " \25B2"; }
th[aria-sort=descending]::after { content: " \25BC"; }
.tapes { display: grid; grid-template-columns: repeat(auto-fill, minmax(17rem, 1fr)); gap: 0 1.5rem; }
.tape { break-inside: avoid; }
.tape p { margin: 0; color: #333; }
.tape .loan { color: #a00; }
.figures { display: inline-table; vertical-align: top; margin: 1rem 2rem 1rem 0; }
.figures td:last-child { text-align: right; }
figure { display: inline-block; vertical-align: top; margin: 1rem 2rem 1rem 0; break-inside: avoid; }
.tape-movies td { padding: 0 1.5rem 0 .4rem; }
figcaption { font-weight: bold; margin-bottom: .25rem; }
svg text { font: 12px system-ui, sans-serif; fill: #111; }
svg rect.bar { fill: #4a6fb5; }
@media print {
  @page { margin: 12mm; }
  :root { font-size: 9pt; }
  body { margin: 0; max-width: none; padding: 0; }
  .controls, .js .controls { display: none; }
  #movies { font-size: 8pt; }
  #movies thead { display: table-header-group; }
  #movies thead th { position: static; background: none; }
  #movies tr { break-inside: avoid; }
  th[aria-sort]::after { content: none; }
  svg rect.bar { fill: #555; }
}
)css";

// The text of a byte as the script reads it back: any glyph a cell can
// show, written as an escape so that nothing in it ends the script.
std::string GlyphTable() {
  std::string table = "\"";
  for (int b = 0; b < 256; ++b) {
    char escape[8];
    const auto glyph = b == 0 ? U' ' : Cp437ToUnicode(static_cast<std::uint8_t>(b));
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(glyph));
    table += escape;
  }
  return table + "\"";
}

constexpr const char* ScriptBefore = R"js(
(function () {
  'use strict';
  var glyphs = )js";

constexpr const char* ScriptAfter = R"js(;
  var columns = ['name', 'type', 'tape', 'comment', 'star1', 'star2', 'star3', 'rating', 'runtime'];
  var byteOf = new Map();
  for (var b = 255; b >= 1; b--) byteOf.set(glyphs.charAt(b), b);

  // A text as the catalogue's bytes, one character code each, or null.
  function bytesOf(text) {
    var out = '';
    for (var ch of text) {
      var b = byteOf.get(ch);
      if (b === undefined) return null;
      out += String.fromCharCode(b);
    }
    return out;
  }
  function upper(bytes) {
    return bytes.replace(/[a-z]/g, function (c) { return c.toUpperCase(); });
  }
  function hexBytes(hex) {
    var out = '';
    for (var i = 0; i < hex.length; i += 2) out += String.fromCharCode(parseInt(hex.substr(i, 2), 16));
    return out;
  }

  var table = document.getElementById('movies');
  var body = table.tBodies[0];
  var heads = table.tHead.rows[0].cells;
  var rows = Array.prototype.slice.call(body.rows);
  var keys = rows.map(function (row) {
    return Array.prototype.map.call(row.cells, function (cell) {
      return cell.hasAttribute('data-k') ? hexBytes(cell.getAttribute('data-k')) : bytesOf(cell.textContent) || '';
    });
  });
  var uppers = keys.map(function (k) { return k.map(upper); });
  var filterBox = document.getElementById('filter');
  var shown = document.getElementById('shown');
  var state = { column: -1, descending: false, filter: '' };

  function parse(hash) {
    var s = { column: -1, descending: false, filter: '' };
    hash.replace(/^#/, '').split('&').forEach(function (part) {
      var eq = part.indexOf('=');
      if (eq < 0) return;
      var name = part.slice(0, eq), value;
      try { value = decodeURIComponent(part.slice(eq + 1).replace(/\+/g, ' ')); } catch (e) { return; }
      if (name === 'sort') {
        s.descending = value.charAt(0) === '-';
        s.column = columns.indexOf(value.replace(/^-/, '').toLowerCase());
      } else if (name === 'filter') {
        s.filter = value;
      }
    });
    return s;
  }
  function format(s) {
    var parts = [];
    if (s.column >= 0) parts.push('sort=' + (s.descending ? '-' : '') + columns[s.column]);
    if (s.filter) parts.push('filter=' + encodeURIComponent(s.filter));
    return '#' + parts.join('&');
  }

  function apply(s) {
    state = s;
    var order = rows.map(function (r, i) { return i; });
    if (s.column >= 0) {
      order.sort(function (a, b) {
        var x = keys[a][s.column], y = keys[b][s.column];
        var d = x < y ? -1 : x > y ? 1 : 0;
        return (s.descending ? -d : d) || a - b;
      });
    }
    var wanted = s.filter === '' ? '' : bytesOf(s.filter);
    var count = 0;
    order.forEach(function (i) {
      var match = wanted === '' || (wanted !== null && uppers[i].some(function (k) {
        return k.indexOf(upper(wanted)) >= 0;
      }));
      rows[i].hidden = !match;
      if (match) count++;
      body.appendChild(rows[i]);
    });
    shown.textContent = String(count);
    Array.prototype.forEach.call(heads, function (th, c) {
      if (c === s.column) th.setAttribute('aria-sort', s.descending ? 'descending' : 'ascending');
      else th.removeAttribute('aria-sort');
    });
    if (filterBox.value !== s.filter) filterBox.value = s.filter;
  }

  // The headings themselves take the clicks: a table whose header holds a
  // button is not given its header again on each printed page.
  Array.prototype.forEach.call(heads, function (th, c) {
    th.tabIndex = 0;
    function sortHere() {
      var next = { column: c, descending: state.column === c && !state.descending, filter: state.filter };
      location.hash = format(next);
    }
    th.addEventListener('click', sortHere);
    th.addEventListener('keydown', function (event) {
      if (event.key !== 'Enter' && event.key !== ' ') return;
      event.preventDefault();
      sortHere();
    });
  });
  filterBox.addEventListener('input', function () {
    var next = { column: state.column, descending: state.descending, filter: filterBox.value };
    try { history.replaceState(null, '', format(next)); } catch (e) { /* a page without history */ }
    apply(next);
  });
  window.addEventListener('hashchange', function () { apply(parse(location.hash)); });
  document.documentElement.classList.add('js');
  apply(parse(location.hash));
})();
)js";

}  // namespace

std::string PageStyle() { return Style; }

std::string PageScript() { return ScriptBefore + GlyphTable() + ScriptAfter; }
