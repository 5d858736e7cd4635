// Game controllers through the Gamepad API, which only answers when asked:
// while a pad is connected the page looks at it once per display refresh
// (never while the page is hidden) and hands each change of a button or of
// the left stick to the host (Module.zwerkPadButton, zwerkPadAxis,
// zwerkPadGone), which maps them as the window does. A pad unplugged in a
// ride pauses it (host/web/web_host.cpp).
//
// Only once the player has turned "Game controller" on in the menu (a kept
// choice): from the first listener or look on, the browser itself polls the
// system's controllers hundreds of times a second, so a page that never
// plays with one leaves the API alone.
(function() {
  'use strict';
  var kAxes = 2;  // the left stick
  var kAxisStep = 0.01;  // smaller moves are noise
  var kUsed = 0.5;  // a stick pushed this far counts as the player using the pad
  var before = {};  // by pad number: what was handed over
  var looking = false;

  function pads() {
    var all = navigator.getGamepads ? navigator.getGamepads() : [];
    return Array.prototype.filter.call(all || [], function(p) { return p && p.connected; });
  }

  function look() {
    if (!Module.zwerkPadButton) return requestAnimationFrame(look);  // the game is not up yet
    var now = pads();
    var used = false;
    var seen = {};
    now.forEach(function(pad) {
      seen[pad.index] = true;
      var old = before[pad.index] || (before[pad.index] = { buttons: [], axes: [] });
      pad.buttons.forEach(function(b, i) {
        var down = typeof b === 'object' ? b.pressed : b > 0.5;
        if (down === !!old.buttons[i]) return;
        old.buttons[i] = down;
        if (down) used = true;
        Module.zwerkPadButton(pad.index, i, down);
      });
      for (var i = 0; i < Math.min(kAxes, pad.axes.length); ++i) {
        var v = pad.axes[i];
        var was = old.axes[i] || 0;
        if (Math.abs(v - was) < kAxisStep && !(v === 0 && was !== 0)) continue;
        if (Math.abs(v) >= kUsed && Math.abs(was) < kUsed) used = true;
        old.axes[i] = v;
        Module.zwerkPadAxis(pad.index, i, v);
      }
    });
    Object.keys(before).forEach(function(index) {
      if (seen[index]) return;
      delete before[index];
      Module.zwerkPadGone(Number(index));
    });
    if (used) window.dispatchEvent(new CustomEvent('zwerk-input', { detail: 'pad' }));
    if (now.length && listening) {
      requestAnimationFrame(look);
    } else {
      looking = false;
    }
  }

  function start() {
    if (looking) return;
    looking = true;
    requestAnimationFrame(look);
  }
  var listening = false;
  ZwerkPage.toggle(document.getElementById('controller'), 'controller', false, function(on) {
    if (on === listening) return;
    listening = on;
    var change = on ? window.addEventListener : window.removeEventListener;
    change.call(window, 'gamepadconnected', start);
    change.call(window, 'gamepaddisconnected', start);
    if (on) start();
  });
})();
