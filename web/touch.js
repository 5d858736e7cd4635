// The on-screen controls of a touch screen: arrows, Enter, Esc, Space and Y
// beside or below the picture, and a tap on the picture for Enter. They are
// one more game controller to the host (Module.zwerkPadButton, buttons by the
// standard mapping's numbers), so they give the keys and the repeat of held
// arrows that a controller gives. A thumb slid from one control onto the
// next lets go of the first and presses the next; each press gives a short
// vibration where the device has one, unless the player turned that off in
// the menu. They hide when a key or a controller is used and come back at
// the next touch.
(function() {
  'use strict';
  var kTouchPad = 100;  // beside the browser's own pads, numbered from 0
  var kEnter = 0;
  var kBuzzMs = 12;
  var controls = Array.prototype.slice.call(document.querySelectorAll('.touch-controls'));
  var canvas = document.getElementById('canvas');
  // By pointer id: the button held ({number, element}; null while a thumb
  // slides between controls) and whether it started on a control at all.
  var held = {};
  var buzz = false;

  function send(button, down) {
    if (Module.zwerkPadButton) Module.zwerkPadButton(kTouchPad, button, down);
  }

  function letGo(pointerId) {
    var h = held[pointerId];
    if (!h || !h.button) return;
    send(h.button.number, false);
    if (h.button.element) h.button.element.classList.remove('down-now');
    h.button = null;
  }

  function release(pointerId) {
    letGo(pointerId);
    delete held[pointerId];
  }

  function releaseAll() {
    Object.keys(held).forEach(release);
  }

  function hold(pointerId, number, element) {
    held[pointerId].button = { number: number, element: element };
    if (element) {
      element.classList.add('down-now');
      if (buzz && navigator.vibrate) navigator.vibrate(kBuzzMs);
    }
    send(number, true);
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

  function controlAt(x, y) {
    var e = document.elementFromPoint(x, y);
    return e && e.closest ? e.closest('.touch-controls button[data-button]') : null;
  }

  controls.forEach(function(c) {
    Array.prototype.forEach.call(c.querySelectorAll('button[data-button]'), function(b) {
      b.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        release(e.pointerId);
        held[e.pointerId] = { slides: true, button: null };
        hold(e.pointerId, Number(b.dataset.button), b);
      });
    });
  });
  canvas.addEventListener('pointerdown', function(e) {
    if (e.pointerType === 'mouse') return;
    e.preventDefault();
    release(e.pointerId);
    held[e.pointerId] = { slides: false, button: null };
    hold(e.pointerId, kEnter, null);
  });
  window.addEventListener('pointermove', function(e) {
    var h = held[e.pointerId];
    if (!h || !h.slides) return;
    var b = controlAt(e.clientX, e.clientY);
    if (b === (h.button && h.button.element)) return;
    letGo(e.pointerId);
    if (b) hold(e.pointerId, Number(b.dataset.button), b);
  }, true);
  ['pointerup', 'pointercancel'].forEach(function(type) {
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

  var vibrateButton = document.getElementById('vibrate');
  vibrateButton.hidden = !navigator.vibrate;
  ZwerkPage.toggle(vibrateButton, 'vibrate', true, function(on) { buzz = on; });

  show(navigator.maxTouchPoints > 0);
})();
