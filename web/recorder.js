// Every key the game took since it started, with its moment of the game's
// time (Module.onKeyTaken), saved on request as a key script: zwerk-replay
// --keys plays it to the same frames and saved files, as a recording made
// with the window's --record.
(function() {
  'use strict';
  var lines = [];
  var last = { atMs: 0, pageMs: 0 };
  var endedAtMs = null;

  Module.onKeyTaken = function(line, atMs) {
    lines.push(line);
    last = { atMs: atMs, pageMs: Module.zwerkNow ? Module.zwerkNow() : 0 };
  };
  var onEnded = Module.onEnded;
  Module.onEnded = function(status, gameMs) {
    endedAtMs = gameMs;
    if (onEnded) onEnded(status, gameMs);
  };

  // The game's time now: where it ended, else the last key's moment and the
  // page's clock since (the game's own time may have lagged a little).
  function gameMs() {
    if (endedAtMs !== null) return endedAtMs;
    return last.atMs + (Module.zwerkNow ? Module.zwerkNow() - last.pageMs : 0);
  }

  function script() {
    var until = gameMs();
    return '# Keys played in the browser; the same game again with\n' +
           '# zwerk-replay --keys FILE --until ' + Math.ceil(until) + '\n' +
           lines.join('') +
           '# the game had run for ' + until.toFixed(3) + ' ms\n';
  }

  function two(n) { return (n < 10 ? '0' : '') + n; }

  document.getElementById('record').addEventListener('click', function(e) {
    e.currentTarget.blur();
    var d = new Date();
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([script()], { type: 'text/plain' }));
    link.download = 'zwerk-day-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
                    two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.keys';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
  });
})();
