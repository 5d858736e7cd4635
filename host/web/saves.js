// The saved files in the browser: the unlock file and the high-score file,
// kept whole in IndexedDB, byte for byte the files the game writes.
//
// Every tab of the site plays with its own copy in /game. When its game has
// written one (host/web/save_mirror.h copies it into /saved), the tab re-reads
// what the site keeps and merges its own files in, under a lock all the site's
// tabs share, by the game's own rule: an unlock once set stays set, each level
// keeps the higher score. Both files are written in one transaction. What
// another tab keeps comes into this tab's copy when that tab says so, so that
// the select screen offers what was unlocked elsewhere.
//
// Storage that fails (full, blocked, missing, cleared) loses nothing of the
// game: it plays on with its copy, the page says why, and the next save tries
// again.
var ZwerkSaves = (function() {
  'use strict';
  var kDatabase = 'zwerk-day';
  var kStore = 'files';
  var kLock = 'zwerk-day-saves';
  var kChannel = 'zwerk-day-saves';
  var kItems = ZwerkSavedText.items;
  var kNames = ['state._dt', 'hs._dt'];
  // Storage that has not answered by then counts as failed.
  var kPatienceMs = 10000;
  // The export file's own marks.
  var kExportKind = 'Zwerk Day saves';
  var kExportVersion = 1;

  var readItems = ZwerkSavedText.readItems, merge = ZwerkSavedText.merge, same = ZwerkSavedText.same;

  // --- Storage ---

  // A failure of storage, with the reason in a player's words.
  function failure(error) {
    var name = error && error.name, detail = String((error && error.message) || error || '');
    var why;
    if (name === 'NoStorage') {
      why = 'this browser gives the page no storage (IndexedDB), so they last only while the page is open.';
    } else if (name === 'QuotaExceededError') {
      why = 'the browser\'s storage for this site is full (' + detail + ').';
    } else if (name === 'SecurityError' || /denied|permission|blocked/i.test(detail)) {
      why = 'the browser does not let this site keep data (' + detail + '); allow it in the site\'s settings.';
    } else if (name === 'Timeout') {
      why = 'the browser\'s storage did not answer.';
    } else {
      why = 'the browser\'s storage failed (' + (name ? name + ': ' : '') + detail + ').';
    }
    var reason = new Error(why);
    reason.name = 'SaveFailure';
    return reason;
  }

  function named(name, message) {
    var e = new Error(message);
    e.name = name;
    return e;
  }

  // Settles as `promise` does, or fails after kPatienceMs.
  function patiently(promise) {
    return new Promise(function(resolve, reject) {
      var timer = setTimeout(function() { reject(named('Timeout', 'no answer')); }, kPatienceMs);
      promise.then(function(v) { clearTimeout(timer); resolve(v); },
                   function(e) { clearTimeout(timer); reject(e); });
    });
  }

  // A connection of its own for every use: storage cleared under the page
  // closes the old one, and a new one finds the store made afresh.
  // A database without the store (made by something else) is given one.
  function open(version) {
    return new Promise(function(resolve, reject) {
      var factory = typeof indexedDB !== 'undefined' ? indexedDB : null;
      if (!factory) throw named('NoStorage', 'no IndexedDB');
      var request = version ? factory.open(kDatabase, version) : factory.open(kDatabase);
      request.onupgradeneeded = function() {
        if (!request.result.objectStoreNames.contains(kStore)) request.result.createObjectStore(kStore);
      };
      request.onsuccess = function() {
        var db = request.result;
        if (db.objectStoreNames.contains(kStore)) return resolve(db);
        db.close();
        resolve(open(db.version + 1));
      };
      request.onerror = function() { reject(request.error); };
    });
  }

  function bytesOf(value) {
    if (value instanceof Uint8Array) return value;
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    return null;
  }

  // Runs `work(store, fail)` in one transaction: its requests fill in the
  // result it returns. Settles with that result once the transaction has
  // completed, or fails with the error given to `fail`, or the
  // transaction's own, when it fails or is aborted for any reason.
  function transaction(mode, work) {
    return patiently(open().then(function(db) {
      return new Promise(function(resolve, reject) {
        var result, thrown = null, tx;
        var done = function(ok, value) {
          db.close();
          (ok ? resolve : reject)(value);
        };
        try {
          tx = db.transaction(kStore, mode);
        } catch (e) {
          return done(false, e);
        }
        tx.oncomplete = function() { done(true, result); };
        tx.onerror = function(event) { event.preventDefault(); };
        tx.onabort = function() { done(false, thrown || tx.error || named('AbortError', 'the write was stopped')); };
        try {
          result = work(tx.objectStore(kStore), function(e) {
            thrown = e;
            tx.abort();
          });
        } catch (e) {
          thrown = e;
          try { tx.abort(); } catch (ignored) {}
        }
      });
    }));
  }

  // Both files as the site keeps them ({} when none are).
  function readKept() {
    return transaction('readonly', function(store) {
      var files = {};
      kNames.forEach(function(name) {
        var get = store.get(name);
        get.onsuccess = function() {
          var bytes = bytesOf(get.result);
          if (bytes) files[name] = bytes;
        };
      });
      return files;
    });
  }

  // Merges `files` into what the site keeps (or replaces it), in one
  // transaction; gives both files as kept after it and whether they changed.
  function writeKept(files, replace) {
    return transaction('readwrite', function(store, fail) {
      var outcome = {files: {}, changed: false};
      kNames.forEach(function(name) {
        var get = store.get(name);
        get.onsuccess = function() {
          var kept = bytesOf(get.result);
          var merged = replace ? files[name] : merge(name, kept, files[name]);
          if (merged) outcome.files[name] = merged;
          if (same(merged, kept)) return;
          outcome.changed = true;
          try {
            // A reset without the installed files at hand (the game did not
            // load): the next start copies them afresh.
            if (merged) store.put(merged, name);
            else store.delete(name);
          } catch (e) {
            fail(e);
          }
        };
      });
      return outcome;
    });
  }

  // Runs `work` holding the lock the site's tabs share; waits for a tab
  // that holds it no longer than storage is waited for.
  function locked(work) {
    if (typeof navigator === 'undefined' || !navigator.locks || !navigator.locks.request) return work();
    var waiting = new AbortController();
    var timer = setTimeout(function() { waiting.abort(); }, kPatienceMs);
    return navigator.locks.request(kLock, {signal: waiting.signal}, function() {
      clearTimeout(timer);
      return work();
    }).catch(function(error) {
      throw waiting.signal.aborted ? named('Timeout', 'another tab held the saves') : error;
    });
  }

  // --- This tab ---

  var fresh = {};       // the files as installed, for a reset
  var writing = false, writeAgain = false;
  var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel(kChannel) : null;

  function readFile(path) {
    try {
      return FS.readFile(path);
    } catch (e) {
      return null;
    }
  }

  function gameFiles() {
    var files = {};
    kNames.forEach(function(name) {
      var bytes = readFile('/game/' + name);
      if (bytes) files[name] = bytes;
    });
    return files;
  }

  // Puts what the site keeps into the game's copy: merged, or as it is after
  // a reset or an import. The mirror then sees a file the game did not
  // write; keeping it again changes nothing.
  function takeIn(files, replace) {
    kNames.forEach(function(name) {
      var path = '/game/' + name, ours = readFile(path);
      var next = replace ? files[name] : merge(name, files[name], ours);
      if (next && !same(next, ours)) {
        FS.writeFile(path, next);
        FS.writeFile('/saved/' + name, next);
      }
    });
  }

  function said(error) {
    var reason = error && error.name === 'SaveFailure' ? error : failure(error);
    console.error('Zwerk Day: the saved files could not be kept: ' + reason.message);
    if (Module['onSaveError']) Module['onSaveError'](reason.message);
    return reason;
  }

  function kept() {
    if (Module['onSaved']) Module['onSaved']();
  }

  // The game's files into the site's keeping; a save asked for while one is
  // under way follows it.
  function save() {
    if (writing) {
      writeAgain = true;
      return;
    }
    writing = true;
    if (Module['onWriting']) Module['onWriting'](true);
    var files = {};
    kNames.forEach(function(name) {
      var bytes = readFile('/saved/' + name);
      if (bytes) files[name] = bytes;
    });
    locked(function() {
      return writeKept(files, false).then(function(result) {
        takeIn(result.files, false);
        if (result.changed && channel) channel.postMessage('changed');
      });
    }).then(kept, said).then(function() {
      writing = false;
      if (writeAgain) {
        writeAgain = false;
        save();
      } else if (Module['onWriting']) {
        Module['onWriting'](false);
      }
    });
  }

  // Fresh saves (`files` null) or an import's, for this tab and the site.
  function replace(files) {
    var next = files || fresh;
    if (typeof FS !== 'undefined' && FS.analyzePath('/game').exists) takeIn(next, true);
    return locked(function() {
      return writeKept(next, true).then(function() {
        if (channel) channel.postMessage('replaced');
      });
    }).then(kept, function(error) {
      throw said(error);
    });
  }

  if (channel) {
    channel.onmessage = function(event) {
      if (typeof FS === 'undefined' || !FS.analyzePath('/game').exists) return;
      readKept().then(function(files) {
        takeIn(files, event.data === 'replaced');
      }, function(error) {
        console.error('Zwerk Day: the saves of another tab could not be read: ' + error);
      });
    };
  }

  function exportText() {
    var files = gameFiles();
    var out = {kind: kExportKind, version: kExportVersion, files: {}};
    kNames.forEach(function(name) {
      out.files[name] = files[name] ? String.fromCharCode.apply(null, files[name]) : null;
    });
    return JSON.stringify(out, null, 1) + '\n';
  }

  // The files of an export, or an error that says what is wrong with it.
  function parseExport(text) {
    var data;
    try {
      data = JSON.parse(text);
    } catch (e) {
      throw new Error('it is not a file of saves exported by the game.');
    }
    if (!data || data.kind !== kExportKind || !data.files)
      throw new Error('it is not a file of saves exported by the game.');
    if (data.version !== kExportVersion) throw new Error('it comes from another version of the game.');
    var files = {};
    kNames.forEach(function(name) {
      var t = data.files[name];
      if (typeof t !== 'string' || t.length > 4096 || /[^\x20-\x7e\r\n]/.test(t))
        throw new Error('its ' + name + ' is missing or damaged.');
      var bytes = new Uint8Array(t.length);
      for (var i = 0; i < t.length; ++i) bytes[i] = t.charCodeAt(i);
      var items = readItems(bytes, kItems[name]);
      if (!items || !items.plain) throw new Error('its ' + name + ' is damaged.');
      files[name] = bytes;
    });
    return files;
  }

  return {
    names: kNames,
    // What the site keeps, read before the game starts: {} when nothing can
    // be read (said on the page, the game plays with fresh files).
    load: function() {
      return readKept().catch(function(error) {
        said(error);
        return {};
      });
    },
    rememberFresh: function(dir) {
      kNames.forEach(function(name) {
        var bytes = readFile(dir + '/' + name);
        if (bytes) fresh[name] = bytes;
      });
    },
    save: save,
    failed: function(why) { said(new Error(why)); },
    reset: function() { return replace(null); },
    exportText: exportText,
    // Checks the export's text whole before anything changes.
    importText: function(text) {
      var files;
      try {
        files = parseExport(text);
      } catch (e) {
        return Promise.reject(e);
      }
      return replace(files);
    },
    // For tests of the merge against the game's own files.
    merge: merge,
  };
})();
Module['saves'] = ZwerkSaves;
