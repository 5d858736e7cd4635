// The page's side of the browser host (host/web/web_host.cpp): the wall
// clock's sleeps, the key events and the canvas; the saved files are kept by
// host/web/saves.js. The page itself (web/page.js) hands over its canvas and
// shows what the Module.onSaveError, onSaved, onWriting and onEnded calls report.

mergeInto(LibraryManager.library, {
  $Zwerk__deps: ['$callUserCallback'],
  $Zwerk: {
    events: [],
    // Set while the game waits for a key: wakes it.
    waker: null,
    canvas: null,
    context: null,
    shown: false,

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
    // For measurements: how long the page took to its first picture.
    if (!Zwerk.shown) {
      Zwerk.shown = true;
      performance.mark('zwerk-first-picture');
    }
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, 320 * 200 * 4), 320, 200);
    Zwerk.context.putImageData(image, 0, 0, x, y, w, h);
  },

  // The saved files' keeping is host/web/saves.js (a --pre-js).
  zwerk_write_saves: function() {
    ZwerkSaves.save();
  },

  zwerk_save_failed: function(why) {
    ZwerkSaves.failed(UTF8ToString(why));
  },

  zwerk_ended: function(status) {
    if (Module['onEnded']) Module['onEnded'](status);
  },
});
