// The saved files' text as the game reads and writes it
// (device/integer_text.h), and the rule by which two copies of one file
// become one. Plain functions of bytes, for the page (host/web/saves.js) and
// for tests run by Node.js alone.
var ZwerkSavedText = (function() {
  'use strict';
  // How many integer items the game reads from each file (save/saved_files.h).
  var kItems = {'state._dt': 2, 'hs._dt': 5};

  // The integer items of `bytes` by the game's item rules, with `plain` false
  // when one of them is not an integer of the 16-bit range; null when the file
  // ends before `count` items.
  function readItems(bytes, count) {
    var end = bytes.indexOf(26);
    if (end >= 0) bytes = bytes.subarray(0, end);
    var n = bytes.length, pos = 0, values = [], plain = true;
    var lineEnd = function(p) {
      if (p >= n) return 0;
      if (bytes[p] === 10) return 1;
      if (bytes[p] !== 13) return 0;
      return p + 1 < n && bytes[p + 1] === 10 ? 2 : 1;
    };
    while (values.length < count) {
      while (pos < n && bytes[pos] === 32) ++pos;
      if (pos >= n) return null;
      var start = pos;
      while (pos < n && bytes[pos] !== 32 && bytes[pos] !== 44 && !lineEnd(pos)) ++pos;
      var item = String.fromCharCode.apply(null, bytes.subarray(start, pos));
      var digits = /^-?([0-9]*)/.exec(item)[1];
      var value = 0;
      for (var i = 0; i < digits.length; ++i) value = Math.min(value * 10 + (digits.charCodeAt(i) - 48), 100000);
      if (item.charAt(0) === '-') value = -value;
      if (!/^-?[0-9]+$/.test(item) || value < -32768 || value > 32767) plain = false;
      values.push(Math.max(-32768, Math.min(32767, value)));
      while (pos < n && bytes[pos] === 32) ++pos;
      if (pos < n && bytes[pos] === 44) ++pos;
      else pos += lineEnd(pos);
    }
    return {values: values, plain: plain};
  }

  // One line as the game writes it: every item but the last padded to the
  // next multiple of 14 characters, then CR LF.
  function formatLine(values) {
    var line = '';
    values.forEach(function(v, i) {
      line += (v < 0 ? '-' : ' ') + Math.abs(v) + ' ';
      if (i + 1 < values.length) line += ' '.repeat(14 - line.length % 14);
    });
    line += '\r\n';
    var bytes = new Uint8Array(line.length);
    for (var i = 0; i < line.length; ++i) bytes[i] = line.charCodeAt(i);
    return bytes;
  }

  // The kept file and this tab's, as one: an unlock set in either stays set,
  // each level keeps the higher score. A side the game could not read gives
  // way to the other.
  function merge(name, kept, ours) {
    var k = kept && readItems(kept, kItems[name]);
    var o = ours && readItems(ours, kItems[name]);
    if (!o) return kept;
    if (!k) return ours;
    var values = k.values.map(function(v, i) {
      if (name === 'state._dt') return v !== 0 ? v : o.values[i];
      return Math.max(v, o.values[i]);
    });
    var merged = formatLine(values);
    return same(merged, ours) ? ours : merged;
  }

  function same(a, b) {
    if (!a || !b) return a === b;
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  return {items: kItems, readItems: readItems, formatLine: formatLine, merge: merge, same: same};
})();
