// The game's picture on the page: its size (filling the space in its shape,
// or whole device pixels per game pixel, centred), kept in the page's
// settings; fullscreen, with Esc for the game where the browser lets the page
// have it; and the line under the picture that says what to press while the
// game waits for a key (the host tells Module.onKeyWait).
(function() {
  'use strict';
  var canvas = document.getElementById('canvas');
  var screen = document.getElementById('screen');
  var view = document.getElementById('view');
  var play = document.getElementById('play');
  var hint = document.getElementById('hint');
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

  // The height of the lines under the picture.
  function linesUnder() {
    var total = 0;
    [hint, escNote].forEach(function(e) {
      if (e.hidden) return;
      var style = getComputedStyle(e);
      total += e.getBoundingClientRect().height + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
    });
    return total;
  }

  // Sizes and centres the canvas in the room its area leaves above the lines
  // under it, on whole device pixels; the lines follow the picture.
  function layout() {
    play.classList.toggle('wide', window.innerWidth > window.innerHeight);
    var dpr = window.devicePixelRatio || 1;
    // The room in whole device pixels, inside the one layout gives.
    var box = view.getBoundingClientRect();
    var x0 = Math.ceil(box.left * dpr), y0 = Math.ceil(box.top * dpr);
    var W = Math.floor(box.right * dpr) - x0, H = Math.floor((box.bottom - linesUnder()) * dpr) - y0;
    var w, h;
    if (settings.scale === 'whole') {
      var f = wholeFactors(W, H);
      w = kWidth * f[0];
      h = kHeight * f[1];
    } else {
      var ratio = settings.shape === 'square' ? 8 / 5 : 4 / 3;
      w = W;
      h = Math.round(W / ratio);
      if (h > H) {
        h = H;
        w = Math.round(H * ratio);
      }
      w = Math.max(w, kWidth);
      h = Math.max(h, kHeight);
    }
    // The corner on a device pixel, so that no pixel of the picture straddles
    // two. Fullscreen centres it; on the page it keeps to the top.
    var spare = document.fullscreenElement ? Math.floor(Math.max(0, H - h) / 2) : 0;
    var left = (x0 + Math.floor(Math.max(0, W - w) / 2)) / dpr - box.left;
    var top = (y0 + spare) / dpr - box.top;
    screen.style.height = top + (h + spare) / dpr + 'px';
    canvas.style.width = w / dpr + 'px';
    canvas.style.height = h / dpr + 'px';
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    document.body.dataset.scale = settings.scale;
    shapeButton.textContent = settings.shape === 'square' ? '4:3 pixels' : 'Square pixels';
    scaleButton.textContent = settings.scale === 'whole' ? 'Fill the space' : 'Whole pixels';
  }

  shapeButton.addEventListener('click', function(e) {
    e.currentTarget.blur();
    settings.shape = settings.shape === 'square' ? 'four-three' : 'square';
    keep();
    layout();
  });
  scaleButton.addEventListener('click', function(e) {
    e.currentTarget.blur();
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
  document.getElementById('fullscreen').addEventListener('click', function(e) {
    e.currentTarget.blur();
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
    layout();  // a longer line may take more room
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
