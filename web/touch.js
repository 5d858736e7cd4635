// The on-screen controls of a touch screen: arrows, Enter, Esc, Space and Y
// beside or below the picture, and a tap on the picture for Enter. They are
// one more game controller to the host (Module.zwerkPadButton, buttons by the
// standard mapping's numbers), so they give the keys and the repeat of held
// arrows that a controller gives. They hide when a key or a controller is
// used and come back at the next touch.
(function() {
  'use strict';
  var kTouchPad = 100;  // beside the browser's own pads, numbered from 0
  var kEnter = 0;
  var controls = Array.prototype.slice.call(document.querySelectorAll('.touch-controls'));
  var canvas = document.getElementById('canvas');
  var held = {};  // button by pointer id

  function send(button, down) {
    if (Module.zwerkPadButton) Module.zwerkPadButton(kTouchPad, button, down);
  }

  function release(pointerId) {
    if (!(pointerId in held)) return;
    send(held[pointerId], false);
    delete held[pointerId];
  }

  function releaseAll() {
    Object.keys(held).forEach(release);
  }

  var shown = null;
  function show(on) {
    if (shown === on) return;
    shown = on;
    if (!on) releaseAll();
    controls.forEach(function(c) { c.hidden = !on; });
    document.body.classList.toggle('touch', on);
    window.dispatchEvent(new Event('zwerk-layout'));
  }

  function press(e, button) {
    e.preventDefault();
    if (e.currentTarget.setPointerCapture) e.currentTarget.setPointerCapture(e.pointerId);
    release(e.pointerId);
    held[e.pointerId] = button;
    send(button, true);
  }

  controls.forEach(function(c) {
    Array.prototype.forEach.call(c.querySelectorAll('button[data-button]'), function(b) {
      var button = Number(b.dataset.button);
      b.addEventListener('pointerdown', function(e) { press(e, button); });
    });
  });
  canvas.addEventListener('pointerdown', function(e) {
    if (e.pointerType !== 'mouse') press(e, kEnter);
  });
  ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function(type) {
    window.addEventListener(type, function(e) { release(e.pointerId); }, true);
  });

  // A touch anywhere shows the controls; a key or a controller hides them.
  window.addEventListener('pointerdown', function(e) {
    if (e.pointerType !== 'touch') return;
    show(true);
    window.dispatchEvent(new CustomEvent('zwerk-input', { detail: 'touch' }));
  }, true);
  window.addEventListener('keydown', function() { show(false); }, true);
  window.addEventListener('zwerk-input', function(e) {
    if (e.detail === 'pad') show(false);
  });
  // A long press brings up no menu and selects nothing.
  document.getElementById('play').addEventListener('contextmenu', function(e) { e.preventDefault(); });

  show(navigator.maxTouchPoints > 0);
})();
