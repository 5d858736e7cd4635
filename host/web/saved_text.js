// The saved files' text as the game reads it (device/integer_text.h), for
// the page to check an import and say what it replaces (host/web/saves.js);
// plain functions of bytes, tested by Node.js alone. Two copies of a file
// become one by the game's own merge, compiled into the page's program.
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

  function same(a, b) {
    if (!a || !b) return a === b;
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  return {items: kItems, readItems: readItems, same: same};
})();
