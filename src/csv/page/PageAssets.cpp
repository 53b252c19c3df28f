/*
 * Produces the style sheet and the script of the page as two strings, each joined from fixed text
 * and parts worked out here. The style adds reserved heights, column shares and phone labels to
 * its fixed rules; the script gets its row counts and its glyph table. The two work together
 * through class names and the hidden attribute: the script sets js, away, unseen, searching and
 * later, and the style decides what each looks like, so a name changed in one has to change in the
 * other.
 */
#include "csv/page/PageAssets.h"

#include <cmath>
#include <cstdio>

#include "catalogue/MovieFields.h"
#include "screen/Cp437.h"

namespace {

// The height of a row on a wide screen and of a movie's block on a phone,
// about, for the blocks not laid out.
constexpr double DeskRowRem = 1.4, PhoneBlockRem = 3.5;

// The script hides rows, bodies and messages by the hidden attribute, so [hidden] needs
// !important: rules further on give rows a display of grid or block through a selector with an id,
// which would otherwise bring them back. The controls stay out of sight until the script puts js
// on the root element, so that with scripts off the page offers nothing that would not respond.
// Print has to name .js .controls as well as .controls, since it is the stronger selector and
// would keep the controls on paper.
constexpr const char* DeskStyle = R"css(
:root { color-scheme: light; font-family: system-ui, sans-serif; color: #111; background: #fff; }
body { margin: 1rem auto; max-width: 78rem; padding: 0 1rem; }
h1 { font-size: 1.5rem; margin: 0 0 .25rem; }
h2 { font-size: 1.2rem; margin: 2rem 0 .5rem; border-bottom: 1px solid #999; }
h3 { font-size: 1rem; margin: 1rem 0 .25rem; }
.controls { display: none; margin: .5rem 0; }
.js .controls { display: block; }
.controls input { font: inherit; padding: .2rem .4rem; width: 20rem; max-width: 100%; }
[hidden] { display: none !important; }
table { border-collapse: collapse; }
#movies { width: 100%; }
/* The lines under the answers in the table's letters, bold as its headings,
   which the page has drawn from the start: letters of a size not drawn
   before cost the first key a font. */
#movies, #nothing, #more { font-size: .9rem; }
th, td { text-align: left; vertical-align: top; padding: .15rem .4rem; white-space: pre-wrap; }
td.loan { white-space: normal; color: #a00; }
.who { white-space: nowrap; }
.overdue { color: #fff; background: #a00; padding: 0 .25rem; border-radius: .2rem; }
#nothing, #more { font-weight: bold; margin: .5rem 0; }
#movies thead th { border-bottom: 2px solid #333; background: #eef; }
/* Stripes only for the table: on a phone they would restyle every block at
   each keystroke. */
@media print, (min-width: 601px) { #movies tbody tr:nth-child(even) { background: #f6f6f6; } }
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
/* Off screen, the shelf list and the charts cost nothing, nor do the
   groups of tapes off screen when the list comes into view: the table
   growing and shrinking as a search is typed only moves them. */
@media screen {
  section { content-visibility: auto; contain-intrinsic-size: auto 100rem; }
  .tapes { content-visibility: auto; contain-intrinsic-size: auto 60rem; }
  /* A search's answers keep a screenful of room, so that however few
     they are, typing never brings the shelf list or a chart into view. */
  .searching { min-height: 100vh; }
}
svg text { font: 12px system-ui, sans-serif; fill: #111; }
svg rect.bar { fill: #4a6fb5; }
@media print {
  @page { margin: 12mm; }
  :root { font-size: 9pt; }
  body { margin: 0; max-width: none; padding: 0; }
  .controls, .js .controls { display: none; }
  #movies { font-size: 8pt; }
  #movies thead { display: table-header-group; }
  #movies thead th { background: none; }
  #movies td.loan { min-width: 12rem; }
  #movies tr { break-inside: avoid; }
  th[aria-sort]::after { content: none; }
  svg rect.bar { fill: #555; }
}
)css";

// Below about 600 px each movie is a block of its name, tape, type, run
// time and loan; the headings stay as buttons to sort by, with scripts on.
// Print keeps the table.
constexpr const char* PhoneStyle = R"css(
@media screen and (max-width: 600px) {
  body { margin: .5rem auto; padding: 0 .6rem; }
  .controls input { width: 100%; box-sizing: border-box; font-size: 1.1rem; padding: .4rem; }
  #movies thead { display: none; }
  .js #movies thead { display: block; margin-bottom: .3rem; }
  #movies thead tr { display: flex; flex-wrap: wrap; gap: .3rem; }
  #movies th, #movies td { display: none; padding: 0; }
  #movies thead th { border: 1px solid #99a; border-radius: .3rem; padding: .2rem .5rem; }
  #movies tbody tr { display: block; padding: .4rem .2rem; border-bottom: 1px solid #ccc; }
  #movies td:nth-child(1) { display: block; font-weight: bold; font-size: 1.05rem; }
  #movies td.loan { display: block; }
  .tapes { grid-template-columns: 1fr; }
  svg { max-width: 100%; height: auto; }
  .figures { margin-right: 0; }
)css";

// On a screen the table is blocks: a block of rows is laid out only while
// it is on screen, reckoned at its rows' height until it is, so thousands
// of movies cost no more than a few. A table's boxes depend on every row;
// print keeps the table.
std::string BodiesOnScreen() {
  // Gives one kind of screen its estimate of a body's height: the height of a row in rem times the
  // rows the body is reckoned to hold. The keyword auto lets the browser remember a body's real
  // height once it has been laid out, so the estimate counts only before that. An estimate far off
  // shows as a scroll bar that jumps while bodies come into view.
  const auto bodies = [](const std::string& media, double rowRem) {
    // One rule for one selector under #movies. The cast drops the fraction: 25 rows of 3.5 rem
    // make 87.5, written as 87rem. Whole rems are close enough, as the row heights are approximate
    // themselves.
    const auto reckoned = [&](const std::string& body, std::size_t rows) {
      return "  #movies " + body + " { contain-intrinsic-size: auto " +
             std::to_string(static_cast<int>(rowRem * static_cast<double>(rows))) + "rem; }\n";
    };
    // Plain bodies are reckoned at RowsABody rows, while those the script adds for further answers
    // start anew at each RowsAtOnce rows and are reckoned at that many. The class makes
    // tbody.later the stronger selector, so its height wins whichever rule comes first. A body
    // with fewer rows than reckoned takes too much room until it is first laid out.
    return "@media " + media + " {\n" + reckoned("tbody", RowsABody) +
           reckoned("tbody.later", RowsAtOnce) + "}\n";
  };
  // Several of these rules lean on the strength of their selectors. A hidden body needs its own
  // !important to beat [hidden] in DeskStyle; a browser that does not know content-visibility:
  // hidden skips that block and falls back to display: none. Its intrinsic size of none beats the
  // height reserved for a plain tbody, though that comes later, because the attribute weighs more.
  // In print the holders and .away are equally strong, so .away must stay last, or a holder put
  // away would be printed through display: contents.
  return "@media screen {\n"
         "  #movies, #movies thead, #movies tbody { display: block; }\n"
         "  #movies tbody { content-visibility: auto; }\n"
         // The answers are few, on screen and change at each key: finding
         // out whether they are on screen would cost more than it saves.
         "  #movies tbody.answers { content-visibility: visible; }\n"
         // Each answer drawn on its own: the rows that come after a key's
         // own frame repaint nothing else.
         "  #movies tbody.answers tr { will-change: transform; }\n"
         // The answers after a screenful come once typing stops, in bodies
         // of a screenful: one off screen costs a key nothing.
         "  #movies tbody.later { content-visibility: auto; }\n"
         // A box put away keeps its boxes laid out, takes no room and is not
         // drawn: a key puts the whole table away and brings the answers
         // out by a class, where hiding or showing either costs the browser
         // as much style work as the rest of the key. Once typing stops,
         // the few answers left put away are not found by the browser's
         // find either.
         "  #movies .away { contain: size; overflow: clip; }\n"
         "  #movies .away.unseen { visibility: hidden; }\n"
         // A hidden block keeps its boxes, unseen and taking no room: hiding
         // it and showing it again lay out nothing anew.
         "  @supports (content-visibility: hidden) {\n"
         "    #movies tbody[hidden], #movies .rest[hidden] { display: block !important; "
         "content-visibility: hidden; contain-intrinsic-size: none; }\n  }\n}\n"
         // The script holds the table's bodies and the answers in boxes; a
         // printed table has no such box, nor what is put away.
         "@media print {\n"
         "  #movies .whole, #movies .rest, #movies .answers-box { display: contents; }\n"
         "  #movies .away { display: none; }\n}\n" +
         bodies("screen and (min-width: 601px)", DeskRowRem) +
         bodies("screen and (max-width: 600px)", PhoneBlockRem);
}

// On a wide screen each row is a grid of the same columns, so that they
// line up from block to block as in a table, each column's share of the
// width its longest word's: the words fit where a table's would, and
// nothing is wider than the screen. The shares are fixed and each cell
// keeps its own height, so that the browser lays out a row's cells once,
// measuring none.
std::string DeskColumns(const ColumnLetters& longestWords) {
  // Two letters more hold the cell's padding.
  constexpr std::size_t Padding = 2;
  // The sum has to include the padding, as each share below is taken of it with the padding
  // counted in. That also keeps the division sound for an empty catalogue: a column whose longest
  // word has no letters still adds 2, so the sum is above zero whenever there is a column to share
  // it.
  std::size_t all = 0;
  for (const std::size_t letters : longestWords) all += letters + Padding;
  std::string columns;
  // A grid fills its columns from the left with a row's cells as they stand in the page, so the
  // shares have to follow the order of the table's columns, as longestWords must too.
  for (const std::size_t letters : longestWords) {
    // Rounded down, so that the shares never add up to more than the width.
    char share[16];
    // Multiplying by 1e6 and dividing by 1e4 leaves a percentage cut to four decimals. Longest
    // words of 10, 4 and 1 letters count as 12, 6 and 3 of 21, giving 57.1428%, 28.5714% and
    // 14.2857%, together 99.9999%. Plain rounding could go over: six equal columns at 16.6667%
    // would make 100.0002%. The longest text, 100.0000%, takes ten characters with its end, so the
    // buffer has room. CSS wants a dot in the number, so the numeric locale must be one that
    // writes it.
    std::snprintf(
        share, sizeof share, "%.4f%%",
        std::floor(1e6 * static_cast<double>(letters + Padding) / static_cast<double>(all)) / 1e4);
    // The space goes in front of each share but the first, as grid-template-columns takes a list
    // parted by spaces: 57.1428% 28.5714% 14.2857%.
    columns += (columns.empty() ? "" : " ") + std::string(share);
  }
  // The grid is set on tr without naming a body, so the headings, the page's rows and the script's
  // answers share the same columns and line up. With align-items: start a cell is not stretched to
  // the tallest one in its row, and overflow-wrap breaks a word its column cannot hold. The sticky
  // headings need the z-index: the answers' rows have will-change: transform, which stacks them
  // level with the headings, and coming later in the page they would be painted over them while
  // scrolling.
  return "@media screen and (min-width: 601px) {\n"
         "  #movies tr { display: grid; grid-template-columns: " +
         columns +
         "; }\n"
         "  #movies tbody tr { align-items: start; }\n"
         "  #movies th, #movies td { overflow-wrap: anywhere; }\n"
         "  #movies thead { position: sticky; top: 0; z-index: 1; }\n}\n";
}

// The fields a phone shows beside the name, each after its label, from
// the table of fields.
std::string PhoneFields() {
  // The rules made here continue the @media block that PhoneStyle opens and leaves open, and the
  // brace at the end closes it, so this text must follow PhoneStyle directly. Field numbers count
  // from zero and nth-child from one, hence the + 1 here and in the loop. Only the heading of the
  // name is brought out here, to sort by; its cells are already shown by PhoneStyle, which names
  // them as the first column.
  std::string css =
      "  #movies th:nth-child(" + std::to_string(Field::Name + 1) + ") { display: block; }\n";
  // The order of this list does not set the order on the phone: the cells appear as they stand in
  // the row. To show another field it is enough to add it here, provided it has a label that makes
  // sense in front of its value.
  for (const int f : {Field::Tape, Field::Type, Field::RunTime}) {
    const std::string child = "nth-child(" + std::to_string(f + 1) + ")";
    // PhoneStyle hides all headings and cells of the table with #movies th and #movies td. The
    // nth-child makes this selector stronger, so the chosen columns come out again while the rest
    // stay hidden.
    css += "  #movies th:" + child + " { display: block; }\n";
    // Inline cells run on after one another and wrap like words, with the margin between them,
    // where display: block would give each a line of its own.
    css += "  #movies td:" + child + " { display: inline; margin-right: 1rem; }\n";
    // The type stands without a label. The others get theirs from the style, so it is not part of
    // the cell's text, which the script reads for its sort keys where a cell carries no data-k.
    // The label goes between double quotes as it is, so it must hold no quote and no backslash.
    if (f != Field::Type)
      css += "  #movies td:" + child + "::before { content: \"" + std::string(FieldLabels[f]) +
             " \"; color: #555; }\n";
  }
  // This has to come after the rules above: td:empty is exactly as strong as td:nth-child and
  // td.loan, so the later one wins. An empty cell then goes altogether, its label with it, since a
  // label made by ::before does not stop a cell from being empty. It works for the script's
  // answers too: copyCell() clears a cell through textContent, which leaves no node in it.
  return css + "  #movies td:empty { display: none; }\n}\n";
}

// The text of a byte as the script reads it back: any glyph a cell can
// show, written as an escape so that nothing in it ends the script.
std::string GlyphTable() {
  // The result is a JavaScript string literal, quotes included: 256 escapes of six characters and
  // two quotes, 1538 in all. Being plain ASCII, it reads the same whatever encoding the script is
  // served in.
  std::string table = "\"";
  // The script finds a byte's glyph by its position, with glyphs.charAt(b), so each byte needs
  // exactly one character, in order and with no gaps. A byte skipped here would shift the ones
  // after it, and the filter and the sort keys made from cell texts would then work on wrong
  // bytes.
  for (int b = 0; b < 256; ++b) {
    char escape[8];
    // Byte 0 gets a space to hold its place. The script builds its map from glyph to byte from 255
    // down to 1 and leaves 0 out, so a space in a text is not turned into byte 0 by this entry.
    // Where two bytes show the same glyph, the lower one is set last and wins.
    const auto glyph = b == 0 ? U' ' : Cp437ToUnicode(static_cast<std::uint8_t>(b));
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(glyph));
    table += escape;
  }
  return table + "\"";
}

// The text breaks off after the equals sign so that a number can follow. The names declared from
// there on are local to the function around the script, which therefore adds no globals to the
// page, and 'use strict' has to remain the first statement in that function to have any effect.
constexpr const char* ScriptBefore = R"js(
(function () {
  'use strict';
  var rowsAtOnce = )js";

// Changes go through apply(): it rearranges the whole table if the sort or filter changed, then
// shows the answers or the table. As an example of the search, "thrid ma" against "Third Man, The"
// compares thrid and ma with third and man, the article at the end being dropped. Five letters
// allow one slip and the swap is one, so thrid costs 2; ma is typed last and begins man, so it
// costs 1. answer() takes these apart again: half the cost, rounded down, is slips and an odd cost
// is a word only begun, here one of each.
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

  // The words the search compares: letters and digits without case or
  // accents, and no article at either end ("Third Man, The", "L'Atalante").
  var folded = { 'ß': 'ss', 'æ': 'ae', 'œ': 'oe', 'ø': 'o', 'ð': 'd', 'þ': 'th', 'ł': 'l', 'ı': 'i' };
  var articles = new Set(['the', 'a', 'an', 'le', 'la', 'les', 'l', 'un', 'une', 'der', 'die',
    'das', 'ein', 'eine', 'el', 'los', 'las', 'il', 'lo', 'gli', 'i', 'una', 'uno', 'het', 'een']);
  function searchWords(text) {
    var plain = text.normalize('NFKD').toLowerCase().replace(/\p{M}/gu, '')
      .replace(/[ßæœøðþłı]/g, function (c) { return folded[c]; });
    var words = plain.split(/[^\p{L}\p{N}]+/u).filter(Boolean);
    if (words.length > 1 && articles.has(words[0])) words.shift();
    if (words.length > 1 && articles.has(words[words.length - 1])) words.pop();
    return words;
  }
  // The typing slips a word may hold: none up to three letters, one up to
  // seven, two beyond.
  function slipsAllowed(word) { return word.length <= 3 ? 0 : word.length <= 7 ? 1 : 2; }
  // Letters wrong, missing, extra or two side by side swapped that make a
  // into b, counted up to most + 1.
  function slips(a, b, most) {
    if (Math.abs(a.length - b.length) > most) return most + 1;
    var before = null, last = [], row;
    for (var j = 0; j <= b.length; j++) last.push(j);
    for (var i = 1; i <= a.length; i++) {
      row = [i];
      var least = i;
      for (j = 1; j <= b.length; j++) {
        var d = Math.min(last[j] + 1, row[j - 1] + 1, last[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
        if (i > 1 && j > 1 && a[i - 1] === b[j - 2] && a[i - 2] === b[j - 1]) d = Math.min(d, before[j - 2] + 1);
        row.push(d);
        if (d < least) least = d;
      }
      if (least > most) return most + 1;
      before = last;
      last = row;
    }
    return Math.min(last[b.length], most + 1);
  }
  // What a word of the names costs a typed word: twice its slips, one
  // more for a start only (the last typed word, still being typed, may be
  // the start of one), or -1. Names share words: each is reckoned once.
  function wordCost(word, last, nameWord) {
    if (nameWord === word) return 0;
    if (last && nameWord.startsWith(word)) return 1;
    var most = slipsAllowed(word);
    if (most === 0) return -1;
    var n = slips(word, nameWord, most);
    return n > most ? -1 : 2 * n;
  }
  // How a name (its words' numbers, at most 20 in 40 bytes) answers the typed
  // words, or null: every typed word needs a word of the name of its own.
  var Unknown = -2;
  function answer(typed, costs, name) {
    var used = 0, slipsSoFar = 0, starts = 0, outOfOrder = 0, previous = -1;
    for (var q = 0; q < typed.length; q++) {
      var best = -1, bestCost = 0;
      for (var w = 0; w < name.length; w++) {
        if (used & (1 << w)) continue;
        var id = name[w], cost = costs[q][id];
        if (cost === Unknown) cost = costs[q][id] = wordCost(typed[q], q === typed.length - 1, vocabulary[id]);
        if (cost < 0) continue;
        if (best < 0 || cost < bestCost) { best = w; bestCost = cost; }
        if (cost === 0) break;
      }
      if (best < 0) return null;
      used |= 1 << best;
      slipsSoFar += bestCost >> 1;
      starts += bestCost & 1;
      if (best < previous) outOfOrder++;
      previous = best;
    }
    return { slips: slipsSoFar, starts: starts, outOfOrder: outOfOrder, rest: name.length - typed.length };
  }
  // The rows that answer best, best first, at most MostAnswers of them:
  // only those with the fewest slips; then fewer words only begun, the
  // words in the name's order, and fewer words of the name left over come
  // first; then the name order. Its total says how many there were.
  var MostAnswers = 100;
  // A typed word's costs outlive its keystroke: the words before the one
  // being typed cost nothing the next time. The few last typed are kept.
  var costsKept = new Map(), MostKept = 16;
  function costsOf(word, last) {
    var key = (last ? '.' : ' ') + word, costs = costsKept.get(key);
    if (costs) {
      costsKept.delete(key);
    } else {
      costs = new Int8Array(vocabulary.length).fill(Unknown);
      if (costsKept.size >= MostKept) costsKept.delete(costsKept.keys().next().value);
    }
    costsKept.set(key, costs);
    return costs;
  }
  // What a letter alone answers, found while the page is idle.
  var firstLetters = new Map();
  function copied(best) {
    var copy = best.slice();
    copy.total = best.total;
    return copy;
  }
  function bestAnswers(typed) {
    if (typed.length === 1 && firstLetters.has(typed[0])) return copied(firstLetters.get(typed[0]));
    var answers = [], fewest = Infinity;
    var costs = typed.map(function (word, q) { return costsOf(word, q === typed.length - 1); });
    names.forEach(function (name, i) {
      var a = answer(typed, costs, name);
      if (!a) return;
      a.row = i;
      answers.push(a);
      if (a.slips < fewest) fewest = a.slips;
    });
    var best = answers.filter(function (a) { return a.slips === fewest; }).sort(function (x, y) {
      return x.starts - y.starts || x.outOfOrder - y.outOfOrder || x.rest - y.rest || x.row - y.row;
    }).map(function (a) { return a.row; });
    var total = best.length;
    best.length = Math.min(total, MostAnswers);
    best.total = total;
    return best;
  }

  var table = document.getElementById('movies');
  var heads = table.tHead.rows[0].cells;
  // The page's bodies hold every movie, each as many rows as it came with;
  // each body's rows in page order are kept here as they move, as reading
  // them back from the page costs more than the moves.
  var rows = [], homeOf = [];
  var wholes = Array.prototype.map.call(table.tBodies, function (element, k) {
    var list = Array.prototype.map.call(element.rows, function (row) {
      homeOf.push(k);
      return rows.push(row) - 1;
    });
    return { element: element, rows: list, room: list.length };
  });
  var fields = rows.map(function (row) {
    return Array.prototype.slice.call(row.cells, 0, columns.length);
  });
  var keys = fields.map(function (cells) {
    return cells.map(function (cell) {
      return cell.hasAttribute('data-k') ? hexBytes(cell.getAttribute('data-k')) : bytesOf(cell.textContent) || '';
    });
  });
  // The page says which fields read as numbers, and what number.
  var numbers = fields.map(function (cells) {
    return cells.map(function (cell) {
      return cell.hasAttribute('data-n') ? Number(cell.getAttribute('data-n')) : null;
    });
  });
  var uppers = keys.map(function (k) { return k.map(upper); });
  var vocabulary = [], wordNumber = new Map();
  var names = fields.map(function (cells) {
    return searchWords(cells[0].textContent).map(function (word) {
      if (!wordNumber.has(word)) { wordNumber.set(word, vocabulary.length); vocabulary.push(word); }
      return wordNumber.get(word);
    });
  });
  var findBox = document.getElementById('find');
  var shown = document.getElementById('shown');
  var nothing = document.getElementById('nothing'), more = document.getElementById('more');
  var answerRoom = table.parentNode.insertBefore(document.createElement('div'), table);
  [table, nothing, more].forEach(function (box) { answerRoom.appendChild(box); });
  var state = { column: -1, descending: false, filter: '', find: '' };

  function parse(hash) {
    var s = { column: -1, descending: false, filter: '', find: '' };
    hash.replace(/^#/, '').split('&').forEach(function (part) {
      var eq = part.indexOf('=');
      if (eq < 0) return;
      var name = part.slice(0, eq), value;
      try { value = decodeURIComponent(part.slice(eq + 1).replace(/\+/g, ' ')); } catch (e) { return; }
      if (name === 'sort') {
        s.descending = value.charAt(0) === '-';
        s.column = columns.indexOf(value.replace(/^-/, '').toLowerCase());
      } else if (name === 'filter' || name === 'find') {
        s[name] = value;
      }
    });
    return s;
  }
  function format(s) {
    var parts = [];
    if (s.column >= 0) parts.push('sort=' + (s.descending ? '-' : '') + columns[s.column]);
    if (s.filter) parts.push('filter=' + encodeURIComponent(s.filter));
    if (s.find) parts.push('find=' + encodeURIComponent(s.find));
    return '#' + parts.join('&');
  }

  // Numbers before the fields that are none, whichever way round; then
  // the stored bytes.
  function compare(a, b, c) {
    var x = numbers[a][c], y = numbers[b][c];
    if ((x === null) !== (y === null)) return x === null ? 1 : -1;
    var d = x !== y ? (x < y ? -1 : 1) : 0;
    if (!d) d = keys[a][c] < keys[b][c] ? -1 : keys[a][c] > keys[b][c] ? 1 : 0;
    return state.descending ? -d : d;
  }

  // The rows of want in that order in body number b, those of them already
  // there in order (the longest such run, of the rows still at home in it)
  // staying where they are: a sort then moves a few rows, not thousands.
  // Rows there and not wanted are left for the caller.
  function arrange(body, want, b) {
    var at = new Map();
    body.rows.forEach(function (i, k) { if (homeOf[i] === b) at.set(i, k); });
    var ends = [], before = new Array(want.length), stays = new Array(want.length).fill(false);
    want.forEach(function (i, k) {
      if (!at.has(i)) return;
      var low = 0, high = ends.length;
      while (low < high) {
        var mid = (low + high) >> 1;
        if (at.get(want[ends[mid]]) < at.get(i)) low = mid + 1; else high = mid;
      }
      before[k] = low > 0 ? ends[low - 1] : -1;
      ends[low] = k;
    });
    for (var k = ends.length ? ends[ends.length - 1] : -1; k >= 0; k = before[k]) stays[k] = true;
    for (var next = null, k = want.length - 1; k >= 0; k--) {
      if (!stays[k]) body.element.insertBefore(rows[want[k]], next);
      next = rows[want[k]];
    }
    body.rows = want;
  }

  // The whole table: the rows of order shown in that order, then the rest
  // hidden, each body keeping its number of rows, so that the stripes
  // hold and no body grows to thousands.
  function arrangeWhole(order) {
    var showing = new Uint8Array(rows.length), from = 0;
    order.forEach(function (i) { showing[i] = 1; });
    var all = order.concat(rows.map(function (r, i) { return i; }).filter(function (i) { return !showing[i]; }));
    wholes.forEach(function (body, k) {
      var want = all.slice(from, from += body.room);
      arrange(body, want, k);
      want.forEach(function (i) { homeOf[i] = k; });
    });
    rows.forEach(function (row, i) {
      var hide = !showing[i];
      if (row.hidden !== hide) row.hidden = hide;
    });
  }

  // What a key leaves for later comes a step a frame, each step done
  // once, after the wait the step asks for; a printout does not wait for
  // it. The rest of the answers wait for typing to stop, not pause: a
  // slow typist's next key would come while they draw.
  var TypingPausesMs = 300, TypingStoppedMs = 1000;
  var laterStep = null, laterFrame = 0, laterTask = 0;
  function later(step, wait) {
    var run = function () {
      notLater();
      step();
    };
    laterStep = run;
    laterTask = setTimeout(function () {
      laterFrame = requestAnimationFrame(function () { laterTask = setTimeout(run, 0); });
    }, wait);
  }
  function notLater() {
    laterStep = null;
    cancelAnimationFrame(laterFrame);
    clearTimeout(laterTask);
  }
  window.addEventListener('beforeprint', function () {
    while (laterStep) laterStep();
  });

  // A search's answers are shown in rows of their own, which take each
  // answer's cells as they change: a key changes a few texts, not rows.
  // The whole table is hidden in their place as its first body and the
  // rest in one holder, a few boxes and not a box a movie. A key puts the
  // whole table away and shows the best few answers, and the rest of a
  // screenful of them a frame later; the rest come once typing has
  // stopped, a few rows a frame, in bodies of a screenful, so that a key
  // pressed meanwhile hardly waits, and the table is hidden after them.
  // What the address asks for comes whole.
  var whole = table.appendChild(document.createElement('div')), first = wholes[0].element;
  var rest = document.createElement('div');
  whole.className = 'whole';
  rest.className = 'rest';
  whole.appendChild(first);
  whole.appendChild(rest);
  wholes.slice(1).forEach(function (body) { rest.appendChild(body.element); });
  var answersBox = table.appendChild(document.createElement('div'));
  var answers = answersBox.appendChild(document.createElement('tbody'));
  answersBox.className = 'answers-box';
  answers.className = 'answers';
  // A box put away is not seen, nor read out.
  function away(box, on) {
    if (box.classList.contains('away') === on) return;
    box.classList.toggle('away', on);
    if (on) {
      box.setAttribute('aria-hidden', 'true');
    } else {
      box.classList.remove('unseen');
      box.removeAttribute('aria-hidden');
    }
  }
  away(answersBox, true);
  answersBox.classList.add('unseen');
  var RowsAFrame = 2, slots = [], holds = [];
  // A cell's class and text; a loan's name and dates come as copies. The
  // script reads no other of a cell's marks from the answers.
  function copyCell(from, to) {
    if (to.className !== from.className) to.className = from.className;
    var text = from.firstChild, mine = to.firstChild;
    if (!text) {
      if (mine) to.textContent = '';
    } else if (text.nodeType !== Node.TEXT_NODE || text !== from.lastChild) {
      to.replaceChildren.apply(to, Array.prototype.map.call(from.childNodes, function (n) { return n.cloneNode(true); }));
    } else if (mine && mine.nodeType === Node.TEXT_NODE && mine === to.lastChild) {
      if (mine.data !== text.data) mine.data = text.data;
    } else {
      to.textContent = text.data;
    }
  }
  // Answer k shows row i.
  function fill(k, i) {
    if (k === slots.length) {
      var body = k < rowsAtOnce ? answers : slots[k - 1].parentNode;
      if (k >= rowsAtOnce && k % rowsAtOnce === 0) {
        body = answersBox.appendChild(document.createElement('tbody'));
        body.className = 'later';
      }
      var slot = body.appendChild(document.createElement('tr'));
      for (var c = 0; c < heads.length; c++) slot.appendChild(document.createElement('td'));
      slots.push(slot);
      holds.push(-1);
    }
    if (holds[k] !== i) {
      holds[k] = i;
      Array.prototype.forEach.call(rows[i].cells, function (cell, c) { copyCell(cell, slots[k].cells[c]); });
    }
    if (slots[k].hidden) slots[k].hidden = false;
  }
  function shows(order, k) { return k < order.length && holds[k] === order[k] && !slots[k].hidden; }
  // A key fills the best answers of order; an answer after them that is
  // shown and still right stays, the others come in the next frame, up to
  // a screenful, or once typing stops.
  function showAnswers(order, typing) {
    notLater();
    var now = Math.min(order.length, typing ? rowsAKey : Infinity);
    for (var k = 0; k < Math.max(now, slots.length); k++) {
      if (k < now) fill(k, order[k]);
      else if (!slots[k].hidden && !shows(order, k)) slots[k].hidden = true;
    }
    away(answersBox, false);
    answerRoom.className = 'searching';
    hideWhole(typing);
    if (typing) later(function () { showScreenful(order); }, 0);
  }
  function showScreenful(order) {
    for (var k = rowsAKey; k < Math.min(order.length, rowsAtOnce); k++) fill(k, order[k]);
    later(function () { stepAnswers(order); }, TypingStoppedMs);
  }
  // A key puts the whole table away while it is all there; else, and once
  // typing has stopped, it is hidden: that costs a frame as long as a
  // key's, and only keeps the browser's find out of it.
  function hideWhole(typing) {
    if (typing && !rest.hidden) {
      away(whole, true);
      return;
    }
    first.hidden = rest.hidden = true;
    away(whole, false);
  }
  function stepAnswers(order) {
    for (var k = 0, left = RowsAFrame; k < order.length && left > 0; k++)
      if (!shows(order, k)) { fill(k, order[k]); left--; }
    while (k < order.length && shows(order, k)) k++;
    if (k < order.length) later(function () { stepAnswers(order); }, 0);
    else later(function () { hideWhole(false); }, TypingStoppedMs);
  }
  // The whole table's first body holds a screenful: a key shows it, and
  // the others come once typing stops; a table only put away comes back
  // whole at once, as nothing of it was hidden. Until then the answers'
  // room stays. Then the answers after the first are hidden, and a key
  // that brings the answers back shows a screenful.
  function showWhole(typing) {
    notLater();
    away(answersBox, true);
    away(whole, false);
    first.hidden = false;
    if (typing) {
      later(function () { showWhole(false); }, TypingStoppedMs);
    } else {
      rest.hidden = false;
      answerRoom.className = '';
      for (var k = rowsAtOnce; k < slots.length; k++) if (!slots[k].hidden) slots[k].hidden = true;
      answersBox.classList.add('unseen');
    }
  }

  // The rows of order sorted and filtered as s says.
  function sortedAndFiltered(order, s) {
    if (s.column >= 0) order.sort(function (a, b) { return compare(a, b, s.column) || a - b; });
    if (s.filter === '') return order;
    var wanted = bytesOf(s.filter);
    return wanted === null ? [] : order.filter(function (i) {
      return uppers[i].some(function (k) { return k.indexOf(upper(wanted)) >= 0; });
    });
  }
  // The whole table follows the sort and filter even while a search hides
  // it; it is arranged only when they change.
  var wholeOrder, wholeFor = null;
  function apply(s, typing) {
    state = s;
    var typed = searchWords(s.find);
    var sortAndFilter = s.column + (s.descending ? '-' : '+') + s.filter;
    if (wholeFor !== sortAndFilter) {
      wholeOrder = sortedAndFiltered(rows.map(function (r, i) { return i; }), s);
      wholeFor = sortAndFilter;
      arrangeWhole(wholeOrder);
    }
    var order = wholeOrder, best = typed.length ? bestAnswers(typed) : null;
    more.hidden = !(best && best.total > best.length);
    if (!more.hidden)
      more.textContent = 'The best ' + best.length + ' of ' + best.total + ' answers: type more of the title.';
    if (best) showAnswers(order = sortedAndFiltered(best, s), typing);
    else showWhole(typing);
    shown.textContent = String(order.length);
    nothing.hidden = order.length > 0 || (typed.length === 0 && s.filter === '');
    Array.prototype.forEach.call(heads, function (th, c) {
      if (c === s.column) th.setAttribute('aria-sort', s.descending ? 'descending' : 'ascending');
      else th.removeAttribute('aria-sort');
    });
    if (findBox.value !== s.find) findBox.value = s.find;
  }

  // The headings themselves take the clicks: a table whose header holds a
  // button is not given its header again on each printed page.
  Array.prototype.slice.call(heads, 0, columns.length).forEach(function (th, c) {
    th.tabIndex = 0;
    function sortHere() {
      var next = Object.assign({}, state, { column: c, descending: state.column === c && !state.descending });
      location.hash = format(next);
    }
    th.addEventListener('click', sortHere);
    th.addEventListener('keydown', function (event) {
      if (event.key !== 'Enter' && event.key !== ' ') return;
      event.preventDefault();
      sortHere();
    });
  });
  // The address follows the box once typing pauses: writing it costs the
  // browser more than the search, and it refuses writes that come too fast.
  var addressLater = 0;
  findBox.addEventListener('input', function () {
    apply(Object.assign({}, state, { find: findBox.value }), true);
    clearTimeout(addressLater);
    addressLater = setTimeout(function () {
      try { history.replaceState(null, '', format(state)); } catch (e) { /* a page without history */ }
    }, TypingPausesMs);
  });
  window.addEventListener('hashchange', function () { apply(parse(location.hash)); });
  document.documentElement.classList.add('js');
  apply(parse(location.hash));
  // A search made and taken back before the page is first drawn readies
  // the code and the boxes a key goes through, which the first key would
  // otherwise wait for; a letter that begins a name has answers to show.
  if (!state.find && vocabulary.length) {
    var asked = state;
    apply(Object.assign({}, asked, { find: vocabulary[0].charAt(0) }), true);
    void answersBox.offsetHeight;
    apply(asked);
  }
  // The first answers' rows are made and laid out, put away, before the
  // first key: it then only changes their texts.
  if (answersBox.classList.contains('away'))
    for (var k = 0; k < Math.min(rowsAtOnce, wholeOrder.length); k++) fill(k, wholeOrder[k]);
  // A few searches while the page is idle, each a task of its own, ready
  // the search's code for the first key, and the answers to each first
  // letter.
  [['warm', 'up'], ['an'], ['the', 'ma']].forEach(function (words, k) {
    setTimeout(function () { bestAnswers(words); }, 50 * k);
  });
  Array.prototype.forEach.call('abcdefghijklmnopqrstuvwxyz0123456789', function (letter, k) {
    setTimeout(function () { firstLetters.set(letter, bestAnswers([letter])); }, 200 + 20 * k);
  });
})();
)js";

}  // namespace

// The pieces are joined in an order the cascade depends on. PhoneStyle hides #movies thead with a
// selector no stronger than the one by which BodiesOnScreen() makes it a block, so it must come
// later to win on a phone without scripts. DeskColumns() and the phone rules do not meet, as one
// asks for at least 601 px and the other for at most 600. longestWords matters to the wide screen
// alone.
std::string PageStyle(const ColumnLetters& longestWords) {
  return DeskStyle + (BodiesOnScreen() + DeskColumns(longestWords) + PhoneStyle + PhoneFields());
}

// The script looks up movies, find, shown, nothing and more as soon as it runs, so it must run
// after they are in the page. It also counts on a heading row and at least one body, since it sets
// the first body apart and moves the others into a holder. A row's number is its place in the page
// as first read; rows, fields, keys, numbers, uppers and names share it, so a sort moves elements
// and renumbers nothing. homeOf says which body holds each row and has to change with every move
// between bodies.
std::string PageScript() {
  // The values carry on one var statement, which the semicolon that begins ScriptAfter ends.
  // RowsAtOnce must be at least 1: fill() puts a slot into the first answers' body only below that
  // number, and further on looks at the slot before. A new body starts at each multiple: with 30,
  // slots 0 to 29 share the first, 30 opens the second and 60 the third. Slots are made one at a
  // time, so callers count up without gaps: a key fills those below rowsAKey, and the next frame
  // goes on from there.
  return ScriptBefore + std::to_string(RowsAtOnce) + ", rowsAKey = " + std::to_string(RowsAKey) +
         ", glyphs = " + GlyphTable() + ScriptAfter;
}
