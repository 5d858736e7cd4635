// The game's picture on the page: its size (filling the space in its shape,
// or whole device pixels per game pixel, centred), kept in the page's
// settings; fullscreen, with Esc for the game where the browser lets the page
// have it; and the line under the picture that says what to press while the
// game waits for a key (the host tells Module.onKeyWait).
(function() {
  'use strict';
  var canvas = document.getElementById('canvas');
  var screen = document.getElementById('screen');
  var info = document.getElementById('info');
  var move = document.getElementById('touch-move');
  var act = document.getElementById('touch-act');
  var play = document.getElementById('play');
  var hint = document.getElementById('hint');
  var hintSaid = document.getElementById('hint-said');
  var escNote = document.getElementById('esc-note');
  var shapeButton = document.getElementById('shape');
  var scaleButton = document.getElementById('scale');
  var kWidth = 320, kHeight = 200;

  var kSettings = 'zwerk-day.view';
  var settings = { shape: 'four-three', scale: 'fill' };
  try {
    var kept = JSON.parse(localStorage.getItem(kSettings) || '{}');
    if (kept.shape === 'square' || kept.shape === 'four-three') settings.shape = kept.shape;
    if (kept.scale === 'whole' || kept.scale === 'fill') settings.scale = kept.scale;
  } catch (e) {
    // No settings kept (storage refused or damaged): the defaults.
  }
  function keep() {
    try {
      localStorage.setItem(kSettings, JSON.stringify(settings));
    } catch (e) {
      // A browser that keeps nothing still plays.
    }
  }

  // Device pixels per game pixel, across and down: whole numbers, the largest
  // that fit `w` by `h` device pixels. A 4:3 pixel is 1.2 times as tall as
  // wide, kept within one device pixel.
  function wholeFactors(w, h) {
    if (settings.shape === 'square') {
      var f = Math.max(1, Math.floor(Math.min(w / kWidth, h / kHeight)));
      return [f, f];
    }
    var best = [1, 1];
    for (var fx = 2; fx <= 64; ++fx) {
      var fy = Math.round(fx * 1.2);
      if (kWidth * fx > w || kHeight * fy > h) break;
      best = [fx, fy];
    }
    return best;
  }

  // The row of the picture on an upright touch screen: as tall as the width
  // gives, leaving the controls their row and the messages a few lines.
  function uprightRow(ratio) {
    if (!document.body.classList.contains('touch') || play.classList.contains('wide')) {
      play.style.removeProperty('--view-h');
      return;
    }
    var style = getComputedStyle(play);
    var across = play.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    var down = play.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    var controls = Math.max(move.offsetHeight, act.offsetHeight);
    var messages = 3 * parseFloat(getComputedStyle(info).fontSize) * 1.45;
    play.style.setProperty('--view-h', Math.floor(Math.max(kHeight / 2, Math.min(across / ratio, down - controls - messages))) + 'px');
  }

  // Sizes and places the canvas in the room its area gives, on whole device
  // pixels: centred across, and down too on its side and in fullscreen.
  function layout() {
    var wide = window.innerWidth > window.innerHeight;
    play.classList.toggle('wide', wide);
    var ratio = settings.shape === 'square' ? 8 / 5 : 4 / 3;
    uprightRow(ratio);
    var dpr = window.devicePixelRatio || 1;
    // The room in whole device pixels, inside the one layout gives.
    var box = screen.getBoundingClientRect();
    var x0 = Math.ceil(box.left * dpr), y0 = Math.ceil(box.top * dpr);
    var W = Math.floor(box.right * dpr) - x0, H = Math.floor(box.bottom * dpr) - y0;
    var w, h;
    if (settings.scale === 'whole') {
      var f = wholeFactors(W, H);
      w = kWidth * f[0];
      h = kHeight * f[1];
    } else {
      w = W;
      h = Math.round(W / ratio);
      if (h > H) {
        h = H;
        w = Math.round(H * ratio);
      }
      w = Math.max(w, kWidth);
      h = Math.max(h, kHeight);
    }
    // The corner on a device pixel, so that no pixel of the picture straddles two.
    var centred = document.fullscreenElement || (wide && document.body.classList.contains('touch'));
    var left = (x0 + Math.floor(Math.max(0, W - w) / 2)) / dpr - box.left;
    var top = (y0 + (centred ? Math.floor(Math.max(0, H - h) / 2) : 0)) / dpr - box.top;
    canvas.style.width = w / dpr + 'px';
    canvas.style.height = h / dpr + 'px';
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    document.body.dataset.scale = settings.scale;
    shapeButton.textContent = settings.shape === 'square' ? '4:3 pixels' : 'Square pixels';
    scaleButton.textContent = settings.scale === 'whole' ? 'Fill the space' : 'Whole pixels';
  }

  shapeButton.addEventListener('click', function() {
    settings.shape = settings.shape === 'square' ? 'four-three' : 'square';
    keep();
    layout();
  });
  scaleButton.addEventListener('click', function() {
    settings.scale = settings.scale === 'whole' ? 'fill' : 'whole';
    keep();
    layout();
  });
  window.addEventListener('resize', layout);
  window.addEventListener('zwerk-layout', layout);
  // A new device pixel ratio (a zoom, another screen) gives no resize everywhere.
  (function watchRatio() {
    var query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function() {
      query.removeEventListener('change', changed);
      layout();
      watchRatio();
    };
    query.addEventListener('change', changed);
  })();

  // Fullscreen: the browser leaves it at Esc unless the page locks that key
  // (the Keyboard Lock API); where it cannot, the page says so.
  document.getElementById('fullscreen').addEventListener('click', function() {
    ZwerkPage.closeMenu();
    if (!play.requestFullscreen) return;
    play.requestFullscreen().then(function() {
      var keyboard = navigator.keyboard;
      if (!keyboard || !keyboard.lock) return Promise.reject(new Error('no keyboard lock'));
      return keyboard.lock(['Escape']);
    }).then(function() {
      document.body.dataset.escLocked = 'yes';
    }, function() {
      if (document.fullscreenElement) escNote.hidden = false;
      layout();
    });
  });
  document.addEventListener('fullscreenchange', function() {
    if (!document.fullscreenElement) {
      escNote.hidden = true;
      delete document.body.dataset.escLocked;
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    }
    layout();
  });

  // What to press, by what the player used last.
  var kHints = {
    keys: 'The game waits for a key: Enter chooses, Space rides on.',
    touch: 'Tap the picture to choose, Space to ride on.',
    pad: 'The game waits: A chooses, X rides on.',
  };
  var waiting = false;
  var input = navigator.maxTouchPoints > 0 ? 'touch' : 'keys';
  function showHint() {
    var text = waiting ? kHints[input] : '';
    document.body.dataset.keyWait = waiting ? 'yes' : 'no';
    if (hint.textContent === text) return;
    hint.textContent = text;
    // Said once per change of what to press, not at every wait.
    if (text && hintSaid.textContent !== text) hintSaid.textContent = text;
  }
  window.addEventListener('keydown', function() {
    if (input !== 'keys') {
      input = 'keys';
      showHint();
    }
  }, true);
  window.addEventListener('zwerk-input', function(e) {
    if (input !== e.detail) {
      input = e.detail;
      showHint();
    }
  });
  Module.onKeyWait = function(on) {
    waiting = on;
    showHint();
  };

  layout();
  showHint();
})();
