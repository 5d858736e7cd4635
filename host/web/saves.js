// The saved files in the browser: the unlock file, the high-score file and
// the run of each level's high score (runs/level-N.zwrun), kept whole in
// IndexedDB, byte for byte the files the game writes.
//
// Every tab of the site plays with its own copy in /game. When its game has
// written one (host/web/save_mirror.h copies it into /saved), the tab re-reads
// what the site keeps and merges its own files in, under a lock all the site's
// tabs share, by the game's own rule, compiled into the page's program
// (host/web/saved_file_merge.h): an unlock once set stays set, each level
// keeps the higher score, and the run that stays is the one whose score the
// kept high-score file holds (host/web/kept_run_merge.h). All the files are
// written in one transaction. What
// another tab keeps comes into this tab's copy when that tab says so, so that
// the select screen offers what was unlocked elsewhere.
//
// A reset or an import replaces the files of every tab: each game that read
// the files before it keeps nothing more (its unlocks in memory would come
// back with its next save), and the page starts it again. The kept files
// carry the mark of the last replacement, so that a tab that did not hear
// of it finds out at its next save.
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
  var kRunNames = [1, 2, 3, 4, 5].map(function(level) { return 'runs/level-' + level + '.zwrun'; });
  // The order matters: a run is merged against the kept high scores, read first.
  var kAll = kNames.concat(kRunNames);
  // No run file is larger (recording/run_file.h); one byte more is one too large.
  var kRunBytes = 4 << 20;
  // The key of the last replacement's mark, beside the files.
  var kMarkKey = 'replaced';
  // Storage that has not answered by then counts as failed.
  var kPatienceMs = 10000;
  // The export file's own marks.
  var kExportKind = 'Zwerk Day saves';
  var kExportVersion = 1;

  // Far more of a file than the game reads: the merge sees what the game would.
  var kMergeBytes = 65536;
  // More than any merged line (five items of 14 characters).
  var kMergedBytes = 256;

  var readItems = ZwerkSavedText.readItems, same = ZwerkSavedText.same;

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
    } else if (name === 'BadStore') {
      why = 'the browser keeps a database for this site that the page cannot use (' + detail +
            '); clear the site\'s data in the browser\'s settings.';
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
  // A database without the store (made by something else) is given one, and
  // one whose store is of another shape a new one.
  function open(version) {
    return new Promise(function(resolve, reject) {
      var factory = typeof indexedDB !== 'undefined' ? indexedDB : null;
      if (!factory) throw named('NoStorage', 'no IndexedDB');
      var request = version ? factory.open(kDatabase, version) : factory.open(kDatabase);
      request.onupgradeneeded = function() { mend(request.result, request.transaction); };
      request.onsuccess = function() {
        var db = request.result;
        // Another tab's upgrade waits for no connection of ours.
        db.onversionchange = function() { db.close(); };
        if (wellMade(db)) return resolve(db);
        db.close();
        if (version) return reject(named('BadStore', 'the store was made otherwise and stays so'));
        resolve(open(db.version + 1));
      };
      request.onerror = function() { reject(request.error); };
    });
  }

  // The store as this page makes it: keys given beside the values. One made
  // otherwise (a key path) refuses every put.
  function wellMade(db) {
    return db.objectStoreNames.contains(kStore) &&
           db.transaction(kStore, 'readonly').objectStore(kStore).keyPath === null;
  }

  // In a version upgrade: a store of another shape is set aside whole, under
  // a name of its own, for a new one.
  function mend(db, upgrade) {
    if (db.objectStoreNames.contains(kStore)) {
      var old = upgrade.objectStore(kStore);
      if (old.keyPath === null) return;
      var aside = kStore + ' as found';
      for (var n = 2; db.objectStoreNames.contains(aside); ++n) aside = kStore + ' as found ' + n;
      old.name = aside;
    }
    db.createObjectStore(kStore);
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

  function markOf(value) {
    return typeof value === 'string' ? value : null;
  }

  // Both files as the site keeps them ({} when none are), and the mark of
  // the replacement they come from.
  function readKept() {
    return transaction('readonly', function(store) {
      var kept = {files: {}, mark: null};
      var mark = store.get(kMarkKey);
      mark.onsuccess = function() { kept.mark = markOf(mark.result); };
      kAll.forEach(function(name) {
        var get = store.get(name);
        get.onsuccess = function() {
          var bytes = bytesOf(get.result);
          if (bytes) kept.files[name] = bytes;
        };
      });
      return kept;
    });
  }

  // Merges this tab's `files` into what the site keeps, in one transaction;
  // or, with `replacement` (a new mark), puts them in its place. Gives both
  // files as kept after it and whether they changed; `replaced` when the kept
  // files come from a replacement this tab's game did not start from, which
  // it then leaves alone.
  function writeKept(files, replacement) {
    return transaction('readwrite', function(store, fail) {
      var outcome = {files: {}, changed: false, replaced: false, mark: null};
      var mark = store.get(kMarkKey);
      // Requests are answered in order: this before the files'.
      mark.onsuccess = function() {
        var kept = markOf(mark.result);
        outcome.mark = kept;
        if (replacement) {
          try {
            store.put(replacement, kMarkKey);
          } catch (e) {
            fail(e);
          }
        } else if (kept !== null && startedFrom !== undefined && kept !== startedFrom) {
          outcome.replaced = true;
        }
      };
      var keptFiles = {};
      kAll.forEach(function(name) {
        var get = store.get(name);
        get.onsuccess = function() {
          var kept = bytesOf(get.result);
          if (kept) keptFiles[name] = kept;
          if (outcome.replaced) {
            if (kept) outcome.files[name] = kept;
            return;
          }
          var merged = replacement ? files[name] : mergeFile(name, keptFiles, files[name]);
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
  // The mark of the replacement the game's files come from: null for none,
  // undefined when they could not be read at the start. `outdated` once the
  // game, having read older files, must keep nothing more; `replacing` while
  // a reset or import of this tab's is under way.
  var startedFrom = undefined, outdated = false, replacing = false;
  var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel(kChannel) : null;

  function readFile(path) {
    try {
      return FS.readFile(path);
    } catch (e) {
      return null;
    }
  }

  // Runs `work(at, size)` on `bytes` copied into the program's memory (at 0
  // with size -1 for none), freed after.
  function inMemory(bytes, work) {
    if (!bytes) return work(0, -1);
    var at = _malloc(bytes.length || 1);
    try {
      HEAPU8.set(bytes, at);
      return work(at, bytes.length);
    } finally {
      _free(at);
    }
  }

  // The game's merge of the tab's run `ours` of the level `name` names with
  // the kept one, against the kept high-score file: either of them as it is.
  function mergeRun(name, keptFiles, ours) {
    var kept = keptFiles[name];
    if (!ours) return kept;
    var level = kRunNames.indexOf(name) + 1;
    return inMemory(keptFiles['hs._dt'], function(scores, scoresSize) {
      return inMemory(ours.subarray(0, kRunBytes + 1), function(run, runSize) {
        return _zwerk_merge_run(level, scores, scoresSize, run, runSize);
      });
    }) ? ours : kept;
  }

  function mergeFile(name, keptFiles, ours) {
    if (kRunNames.indexOf(name) >= 0) return mergeRun(name, keptFiles, ours);
    return merge(name, keptFiles[name], ours);
  }

  // A run file's bytes as the game's one reader reads them: {level, score,
  // speed, skater}, or {error} with the reader's line.
  function readRun(bytes) {
    var out = _malloc(1024), written = _malloc(4);
    try {
      var isRun = inMemory(bytes.subarray(0, kRunBytes + 1), function(at, size) {
        return _zwerk_read_run(at, size, out, 1024, written);
      });
      var text = UTF8ToString(out, HEAP32[written >> 2]);
      if (!isRun) return {error: text};
      var m = /^(\d+) (-?\d+) (\d+) (.*)$/.exec(text);
      return {level: Number(m[1]), score: Number(m[2]), speed: Number(m[3]), skater: m[4]};
    } finally {
      _free(out);
      _free(written);
    }
  }

  // The game's merge (host/web/saved_file_merge.h) of a tab's file `ours`
  // with the kept one: either of them as it is, or a new line. Only a
  // running program can be asked.
  function merge(name, kept, ours) {
    var top = stackSave();
    try {
      var put = function(bytes) {
        if (!bytes) return [0, -1];
        var part = bytes.subarray(0, kMergeBytes), at = stackAlloc(part.length || 1);
        HEAPU8.set(part, at);
        return [at, part.length];
      };
      var n = put(new TextEncoder().encode(name)), k = put(kept), o = put(ours);
      var out = stackAlloc(kMergedBytes);
      var size = _zwerk_merge_saved(n[0], n[1], k[0], k[1], o[0], o[1], out, kMergedBytes);
      if (size === -1) return kept;
      if (size === -2) return ours;
      return HEAPU8.slice(out, out + size);
    } finally {
      stackRestore(top);
    }
  }

  function gameFiles() {
    var files = {};
    kAll.forEach(function(name) {
      var bytes = readFile('/game/' + name);
      if (bytes) files[name] = bytes;
    });
    return files;
  }

  // The game's copy of the files is there (from the start of its program).
  function haveGame() {
    return typeof FS !== 'undefined' && FS.analyzePath('/game').exists;
  }

  // Puts what the site keeps into the game's copy: merged, or as it is after
  // a reset or an import, or before the game has started (it has read
  // nothing yet, and the kept files hold all its copy holds). The mirror
  // then sees a file the game did not write; keeping it again changes
  // nothing.
  function takeIn(files, replace) {
    if (!haveGame()) return;
    var asItIs = replace || typeof runtimeInitialized === 'undefined' || !runtimeInitialized || ABORT;
    kAll.forEach(function(name) {
      var path = '/game/' + name, ours = readFile(path);
      var next = asItIs ? files[name] : mergeFile(name, files, ours);
      if (next && !same(next, ours)) {
        writeFile(path, next);
        writeFile('/saved/' + name, next);
      } else if (!next && ours && asItIs) {
        // A replacement without this file (a reset, an import without runs).
        FS.unlink(path);
        if (readFile('/saved/' + name)) FS.unlink('/saved/' + name);
      }
    });
  }

  // A file of the game's copy, its folder made where it is missing.
  function writeFile(path, bytes) {
    var folder = path.slice(0, path.lastIndexOf('/'));
    if (!FS.analyzePath(folder).exists) FS.mkdirTree(folder);
    FS.writeFile(path, bytes);
  }

  // This tab's game read its files before the latest reset or import: its
  // copy becomes the kept files, it keeps nothing more, and the page starts
  // it again.
  function outdate(files) {
    if (outdated) return;
    outdated = true;
    takeIn(files, true);
    if (Module['onSavesReplaced']) Module['onSavesReplaced']();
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

  // The game's files into the site's keeping; a save asked for while one (or
  // a reset or import) is under way follows it.
  function save() {
    if (outdated) return;
    if (writing || replacing) {
      writeAgain = true;
      return;
    }
    writing = true;
    if (Module['onWriting']) Module['onWriting'](true);
    var files = {};
    kAll.forEach(function(name) {
      var bytes = readFile('/saved/' + name);
      if (bytes) files[name] = bytes;
    });
    locked(function() {
      return writeKept(files, null).then(function(result) {
        if (result.replaced) return outdate(result.files);
        // A tab that could not read the kept files at its start has had
        // nothing to be outdated by: it goes on from these.
        if (startedFrom === undefined) startedFrom = result.mark;
        takeIn(result.files, false);
        if (result.changed && channel) channel.postMessage('changed');
      });
    }).then(kept, said).then(function() {
      writing = false;
      if (writeAgain && !outdated && !replacing) {
        writeAgain = false;
        save();
      } else if (Module['onWriting']) {
        Module['onWriting'](false);
      }
    });
  }

  function newMark() {
    return Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
  }

  // Fresh saves (`files` null) or an import's, for the site and every tab:
  // this tab's game, as every other's, keeps nothing more once they are
  // kept, and the page starts it again. Nothing changes when they cannot
  // be kept.
  function replace(files) {
    var next = files || fresh, mark = newMark();
    replacing = true;
    var over = function() {
      replacing = false;
      if (writeAgain && !outdated && !writing) {
        writeAgain = false;
        save();
      }
    };
    return locked(function() {
      return writeKept(next, mark).then(function() {
        outdated = true;
        if (channel) channel.postMessage('replaced');
        takeIn(next, true);
      });
    }).then(function() {
      over();
      kept();
    }, function(error) {
      over();
      throw said(error);
    });
  }

  if (channel) {
    channel.onmessage = function() {
      if (outdated) return;
      readKept().then(function(site) {
        if (site.mark !== null && startedFrom !== undefined && site.mark !== startedFrom) {
          outdate(site.files);
        } else {
          takeIn(site.files, false);
        }
      }).catch(function(error) {
        console.error('Zwerk Day: the saves of another tab could not be read: ' + error);
      });
    };
  }

  // Bytes of plain text as a string, a piece at a time for a long run.
  function textOf(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return text;
  }

  function bytesOfText(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  // Each level's high score, and its run where one is kept with that very
  // score: {level, score, bytes, run} (run as readRun gives it, or null).
  function bestRuns(files) {
    var scores = files['hs._dt'] && readItems(files['hs._dt'], kItems['hs._dt']);
    return kRunNames.map(function(name, i) {
      var best = {level: i + 1, score: scores ? scores.values[i] : null, bytes: null, run: null};
      var bytes = files[name];
      var run = bytes && readRun(bytes);
      if (run && !run.error && run.level === best.level && run.score === best.score) {
        best.bytes = bytes;
        best.run = run;
      }
      return best;
    });
  }

  // The export's form (kExportVersion 1): {kind, version, files: {NAME:
  // TEXT}} and, since runs were kept, runs: {"runs/level-N.zwrun": TEXT}
  // for the levels that have one; an export without runs reads as before.
  function exportText() {
    var files = gameFiles();
    var out = {kind: kExportKind, version: kExportVersion, files: {}, runs: {}};
    kNames.forEach(function(name) {
      out.files[name] = files[name] ? textOf(files[name]) : null;
    });
    bestRuns(files).forEach(function(best, i) {
      if (best.bytes) out.runs[kRunNames[i]] = textOf(best.bytes);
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
      var bytes = bytesOfText(t);
      var items = readItems(bytes, kItems[name]);
      if (!items || !items.plain) throw new Error('its ' + name + ' is damaged.');
      files[name] = bytes;
    });
    var runs = data.runs === undefined ? {} : data.runs;
    if (!runs || typeof runs !== 'object' || Array.isArray(runs) ||
        Object.keys(runs).some(function(name) { return kRunNames.indexOf(name) < 0; }))
      throw new Error('its runs are damaged.');
    var scores = readItems(files['hs._dt'], kItems['hs._dt']).values;
    kRunNames.forEach(function(name, i) {
      var t = runs[name];
      if (t === undefined) return;
      var level = 'its run of level ' + (i + 1);
      if (typeof t !== 'string' || t.length > kRunBytes || /[^\x00-\x7f]/.test(t))
        throw new Error(level + ' is damaged.');
      var bytes = bytesOfText(t), run = readRun(bytes);
      if (run.error) throw new Error(level + ' is refused: ' + run.error);
      if (run.level !== i + 1 || run.score !== scores[i])
        throw new Error(level + ' is not the run of its high score.');
      files[name] = bytes;
    });
    return files;
  }

  return {
    names: kNames,
    // Every file kept, the runs among them, in the order they are merged.
    allNames: kAll,
    // Far larger than any export: not read at all.
    largestExport: 5 * 2 * kRunBytes + 65536,
    // What the site keeps, read before the game starts: {} when nothing can
    // be read (said on the page, the game plays with fresh files).
    load: function() {
      return readKept().then(function(site) {
        startedFrom = site.mark;
        return site.files;
      }, function(error) {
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
    // This tab's files, and the integer items of one as the game reads them
    // (null when it cannot), for the page to say what an import replaces.
    files: gameFiles,
    items: function(name, bytes) {
      var items = bytes && readItems(bytes, kItems[name]);
      return items ? items.values : null;
    },
    // The files of an export's text, checked whole; throws an error that
    // says what is wrong with it.
    readExport: parseExport,
    importFiles: replace,
    // The run files' one reader, and each level's high score with its run.
    readRun: readRun,
    runBytes: kRunBytes,
    bestRuns: function() { return bestRuns(gameFiles()); },
    // For tests of the merge against the game's own files.
    merge: merge,
    mergeRun: mergeRun,
  };
})();
Module['saves'] = ZwerkSaves;
