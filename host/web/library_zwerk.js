// The page's side of the browser host (host/web/web_host.cpp): the wall
// clock's sleeps, the key events, the canvas (drawn on the display's
// refresh) and the saved files' writes.
// The page itself (web/page.js) hands over its canvas and shows what the
// Module.onSaveError, onSaved, onWriting and onEnded calls report.

mergeInto(LibraryManager.library, {
  $Zwerk__deps: ['$callUserCallback'],
  $Zwerk: {
    events: [],
    // Set while the game waits for a key: wakes it.
    waker: null,
    canvas: null,
    context: null,
    shown: false,
    // The picture handed over and not drawn yet: where it is in the game's
    // memory and the rectangle that is new in it.
    picture: 0,
    dirty: null,
    frameAsked: false,
    writing: false,
    writeAgain: false,

    push: function(event) {
      Zwerk.events.push(event);
      if (Zwerk.waker) Zwerk.waker();
    },

    // Calls `done` once performance.now() has reached `wallMs`; timers may
    // fire a little early, so each one checks. Returns a way to cancel.
    at: function(wallMs, done) {
      var timer = null;
      var check = function() {
        var left = wallMs - performance.now();
        if (left <= 0) {
          timer = null;
          callUserCallback(done);
        } else {
          timer = setTimeout(check, Math.ceil(left));
        }
      };
      check();
      return function() {
        if (timer !== null) clearTimeout(timer);
        timer = null;
      };
    },

    // At the display's refresh: draws what is new of the latest picture. A
    // page held up runs its late refresh's callback just before the next
    // one; the picture waits for that next one rather than being drawn twice
    // within a refresh.
    lastDraw: -Infinity,
    frame: function() {
      var now = performance.now();
      if (now - Zwerk.lastDraw < 6) return requestAnimationFrame(Zwerk.frame);
      Zwerk.frameAsked = false;
      Zwerk.lastDraw = now;
      Zwerk.draw();
    },

    draw: function() {
      var d = Zwerk.dirty;
      if (!d) return;
      Zwerk.dirty = null;
      // For measurements: how long the page took to its first picture.
      if (!Zwerk.shown) {
        Zwerk.shown = true;
        performance.mark('zwerk-first-picture');
      }
      var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Zwerk.picture, 320 * 200 * 4), 320, 200);
      Zwerk.context.putImageData(image, 0, 0, d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
    },

    // Writes the kept folder to IndexedDB; a write asked for while one is
    // under way follows it.
    writeSaves: function() {
      if (Zwerk.writing) {
        Zwerk.writeAgain = true;
        return;
      }
      Zwerk.writing = true;
      if (Module['onWriting']) Module['onWriting'](true);
      FS.syncfs(false, function(error) {
        Zwerk.writing = false;
        if (error) {
          Zwerk.saveFailed('IndexedDB: ' + (error.message || error));
        } else if (Module['onSaved']) {
          Module['onSaved']();
        }
        if (Zwerk.writeAgain) {
          Zwerk.writeAgain = false;
          Zwerk.writeSaves();
        } else if (Module['onWriting']) {
          Module['onWriting'](false);
        }
      });
    },

    saveFailed: function(why) {
      console.error('Zwerk Day: the saved files could not be kept: ' + why);
      if (Module['onSaveError']) Module['onSaveError'](why);
    },
  },

  zwerk_attach__deps: ['$Zwerk'],
  zwerk_attach: function() {
    Zwerk.canvas = Module['canvas'];
    Zwerk.context = Zwerk.canvas.getContext('2d', {alpha: false});
    // Keys the game reads must not scroll the page or move the focus; the
    // browser keeps its own shortcuts (Ctrl, Alt and the system key with
    // anything, and the function keys).
    var forGameOnly = function(e) {
      return !(e.ctrlKey || e.altKey || e.metaKey || /^F[0-9]+$/.test(e.code));
    };
    var flags = function(e) {
      return (e.repeat ? 4 : 0) | (e.ctrlKey ? 8 : 0) | (e.altKey ? 16 : 0) | (e.metaKey ? 32 : 0);
    };
    window.addEventListener('keydown', function(e) {
      if (forGameOnly(e)) e.preventDefault();
      Zwerk.push({kind: 0 | flags(e), code: e.code, key: e.key});
    });
    window.addEventListener('keyup', function(e) {
      if (forGameOnly(e)) e.preventDefault();
      Zwerk.push({kind: 1, code: e.code, key: e.key});
    });
    window.addEventListener('blur', function() {
      Zwerk.push({kind: 2, code: '', key: ''});
    });
  },

  zwerk_sleep_until__deps: ['$Zwerk'],
  zwerk_sleep_until: function(wallMs) {
    Asyncify.handleSleep(function(wakeUp) {
      Zwerk.at(wallMs, wakeUp);
    });
  },

  zwerk_wait_for_event__deps: ['$Zwerk'],
  zwerk_wait_for_event: function(wallMs) {
    Asyncify.handleSleep(function(wakeUp) {
      if (Zwerk.events.length) return wakeUp();
      var cancel = null;
      var done = function() {
        Zwerk.waker = null;
        if (cancel) cancel();
        wakeUp();
      };
      Zwerk.waker = function() {
        callUserCallback(done);
      };
      cancel = Zwerk.at(wallMs, done);
    });
  },

  zwerk_next_event__deps: ['$Zwerk'],
  zwerk_next_event: function(code, codeSize, key, keySize) {
    var event = Zwerk.events.shift();
    if (!event) return -1;
    stringToUTF8(event.code, code, codeSize);
    stringToUTF8(event.key, key, keySize);
    return event.kind;
  },

  zwerk_show__deps: ['$Zwerk'],
  zwerk_show: function(pixels, x, y, w, h) {
    // The game's buffer holds the whole latest picture; only the rectangle
    // drawn is kept here, grown by every new picture until the refresh.
    Zwerk.picture = pixels;
    var d = Zwerk.dirty;
    if (d) {
      d.x0 = Math.min(d.x0, x);
      d.y0 = Math.min(d.y0, y);
      d.x1 = Math.max(d.x1, x + w);
      d.y1 = Math.max(d.y1, y + h);
    } else {
      Zwerk.dirty = {x0: x, y0: y, x1: x + w, y1: y + h};
    }
    if (!Zwerk.frameAsked) {
      Zwerk.frameAsked = true;
      requestAnimationFrame(Zwerk.frame);
    }
  },

  zwerk_write_saves__deps: ['$Zwerk'],
  zwerk_write_saves: function() {
    Zwerk.writeSaves();
  },

  zwerk_save_failed__deps: ['$Zwerk'],
  zwerk_save_failed: function(why) {
    Zwerk.saveFailed(UTF8ToString(why));
  },

  zwerk_ended__deps: ['$Zwerk'],
  zwerk_ended: function(status) {
    // The last picture stays on the page: drawn now, as nothing follows it.
    Zwerk.draw();
    if (Module['onEnded']) Module['onEnded'](status);
  },
});
