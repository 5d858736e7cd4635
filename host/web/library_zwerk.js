// The page's side of the browser host (host/web/web_host.cpp): the wall
// clock's sleeps, the key events and the canvas, drawn on the display's
// refresh; the saved files are kept by
// host/web/saves.js. The page itself (web/page.js) hands over its canvas and
// shows what the Module.onSaveError, onSaved, onWriting, onSavesReplaced,
// onEnded, onKeyTaken and onKeyWait calls report; its game controllers and on-screen buttons come
// in through Module.zwerkPadButton, zwerkPadAxis and zwerkPadGone. A watched
// run pauses and goes fast through Module.zwerkClockRate (web/page_runs.js).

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
    lastDraw: -Infinity,
    // The page's clock: performance.now() at `rate` since the reading
    // `clockAt` at `realAt`. It stands still while the page is hidden, and
    // runs as a watched run asks (`watchRate`: 0 paused, 4 fast).
    clockAt: 0,
    realAt: 0,
    rate: 1,
    watchRate: 1,
    hidden: false,
    hides: 0,
    // The checks of the timers under way, run again when the page is shown.
    pending: [],

    now: function() {
      return Zwerk.clockAt + Zwerk.rate * (performance.now() - Zwerk.realAt);
    },

    setRate: function() {
      var rate = Zwerk.hidden ? 0 : Zwerk.watchRate;
      if (rate === Zwerk.rate) return;
      Zwerk.clockAt = Zwerk.now();
      Zwerk.realAt = performance.now();
      Zwerk.rate = rate;
      // The timers under way wait for the clock at its new rate (a hidden
      // page's timers are slowed to a second or more, too).
      Zwerk.pending.slice().forEach(function(check) { check(); });
    },

    visibilityChanged: function() {
      var hidden = document.visibilityState === 'hidden';
      if (hidden === Zwerk.hidden) return;
      Zwerk.hidden = hidden;
      Zwerk.setRate();
      if (hidden) {
        ++Zwerk.hides;
        // A wait for a key keeps what the game wrote before the page may close.
        if (Zwerk.waker) Zwerk.waker();
      }
    },

    // At the display's refresh: draws what is new of the latest picture. A
    // page held up runs its late refresh's callback just before the next
    // one; the picture waits for that next one rather than being drawn twice
    // within a refresh.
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

    push: function(event) {
      Zwerk.events.push(event);
      if (Zwerk.waker) Zwerk.waker();
    },

    // Calls `done` once the page's clock has reached `wallMs`; timers may
    // fire a little early, so each one checks. Returns a way to cancel.
    at: function(wallMs, done) {
      var timer = null;
      var stop = function() {
        if (timer !== null) clearTimeout(timer);
        timer = null;
        var i = Zwerk.pending.indexOf(check);
        if (i >= 0) Zwerk.pending.splice(i, 1);
      };
      var check = function() {
        if (timer !== null) clearTimeout(timer);
        var left = wallMs - Zwerk.now();
        if (left <= 0) {
          stop();
          callUserCallback(done);
        } else if (Zwerk.rate > 0) {
          timer = setTimeout(check, Math.ceil(left / Zwerk.rate));
        } else {
          // The clock stands still until it runs again, which checks again.
          timer = null;
        }
      };
      Zwerk.pending.push(check);
      check();
      return stop;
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
      return (e.repeat ? 8 : 0) | (e.ctrlKey ? 16 : 0) | (e.altKey ? 32 : 0) | (e.metaKey ? 64 : 0);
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
    document.addEventListener('visibilitychange', Zwerk.visibilityChanged);
    Zwerk.visibilityChanged();
    // Pads by number, their buttons and axes by the standard mapping's.
    Module['zwerkPadButton'] = function(pad, button, down) {
      Zwerk.push({kind: 3, code: '', key: '', numbers: [pad, button, down ? 1 : 0]});
    };
    Module['zwerkPadAxis'] = function(pad, axis, value) {
      Zwerk.push({kind: 4, code: '', key: '', numbers: [pad, axis, value]});
    };
    Module['zwerkNow'] = Zwerk.now;
    Module['zwerkClockRate'] = function(rate) {
      Zwerk.watchRate = rate;
      Zwerk.setRate();
    };
    Module['zwerkPadGone'] = function(pad) {
      Zwerk.push({kind: 5, code: '', key: '', numbers: [pad, 0, 0]});
    };
  },

  zwerk_now__deps: ['$Zwerk'],
  zwerk_now: function() {
    return Zwerk.now();
  },

  zwerk_times_hidden__deps: ['$Zwerk'],
  zwerk_times_hidden: function() {
    return Zwerk.hides;
  },

  zwerk_took_key: function(line, atMs) {
    if (Module['onKeyTaken']) Module['onKeyTaken'](UTF8ToString(line), atMs);
  },

  zwerk_key_wait: function(waiting) {
    if (Module['onKeyWait']) Module['onKeyWait'](waiting !== 0);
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
  zwerk_next_event: function(code, codeSize, key, keySize, numbers) {
    var event = Zwerk.events.shift();
    if (!event) return -1;
    stringToUTF8(event.code, code, codeSize);
    stringToUTF8(event.key, key, keySize);
    var n = event.numbers || [0, 0, 0];
    for (var i = 0; i < 3; ++i) HEAPF64[(numbers >> 3) + i] = n[i];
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

  // The saved files' keeping is host/web/saves.js (a --pre-js).
  zwerk_write_saves: function() {
    ZwerkSaves.save();
  },

  zwerk_save_failed: function(why) {
    ZwerkSaves.failed(UTF8ToString(why));
  },

  // The game's time it ended at comes second.
  zwerk_ended__deps: ['$Zwerk'],
  zwerk_ended: function(status, gameMs) {
    // The last picture stays on the page: drawn now, as nothing follows it.
    Zwerk.draw();
    if (Module['onEnded']) Module['onEnded'](status, gameMs);
  },
});
