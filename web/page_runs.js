// The runs in the page: the menu's "Best runs" (each level's high score with
// its run, kept beside the saves by host/web/saves.js) to watch or download,
// and a run file watched: dropped on the page, opened with the menu's
// button, or named by ?watch=ADDRESS on this site. A watch starts the page
// again with the run (the game's one reader has checked it first, so a bad
// file changes nothing), plays it at its own pace from its first frame to
// its level end and the level-end screen, and writes nothing. Space pauses,
// Right held plays four times as fast, Esc leaves; the player's keys never
// reach the ride. Where the site is served by a board of proven runs, a best
// run is sent to it with the name the page remembers.
(function() {
  'use strict';
  var Module = window.Module;
  var params = new URLSearchParams(location.search);
  var message = document.getElementById('saves-message');
  var list = document.getElementById('runs-list');
  var chooser = document.getElementById('runs-file');
  var line = document.getElementById('watch-line');
  // A run handed to the page for the watch after its start: {name, text}.
  var kHanded = 'zwerk-day-watch';
  var kFast = 4;

  function tell(text, failed) {
    message.textContent = text;
    message.hidden = false;
    message.classList.toggle('failed', !!failed);
    document.body.dataset.runsMessage = failed ? 'refused' : 'done';
  }

  // A file's name as the page's own folder can hold it.
  function plainName(name) {
    name = String(name || '').split(/[\\/]/).pop().replace(/[\x00-\x1f\x7f]/g, '').slice(-100);
    return name && name !== '.' && name !== '..' ? name : 'run.zwrun';
  }

  function bytesOf(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  function textOf(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return text;
  }

  function describe(run) {
    return 'level ' + run.level + ', ' + run.skater + ', speed ' + run.speed + ': score ' + run.score;
  }

  // --- What this start of the page watches ---

  var watched = null;  // {name, bytes: Promise of Uint8Array or null}
  var refusedAlready = false;
  var leaveAddress = new URL(location.href);
  ['watch', 'watch-file', 'play', 'stop-at'].forEach(function(name) {
    leaveAddress.searchParams.delete(name);
  });

  if (params.get('watch') !== null) {
    var address = null;
    try {
      address = new URL(params.get('watch'), location.href);
    } catch (e) {
      // Said below.
    }
    if (!address || address.origin !== location.origin) {
      tell('That run was not watched: ' + params.get('watch') + ' is not an address of this site (' +
           location.origin + '), and the page opens run files of its own site only.', true);
    } else {
      var name = plainName(decodeURIComponent(address.pathname));
      watched = {name: name, bytes: fetch(address.href, {credentials: 'same-origin'}).then(function(response) {
        if (!response.ok) throw new Error('HTTP ' + response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      }).then(function(buffer) {
        return new Uint8Array(buffer);
      }).catch(function(error) {
        refusedAlready = true;
        tell('That run was not watched: ' + name + ' did not arrive (' + (error.message || error) + ').', true);
        return null;
      })};
    }
  } else if (params.get('watch-file') !== null) {
    var handed = null;
    try {
      handed = JSON.parse(sessionStorage.getItem(kHanded) || 'null');
    } catch (e) {
      // Nothing handed over.
    }
    if (handed && handed.name === params.get('watch-file') && typeof handed.text === 'string') {
      watched = {name: plainName(handed.name), bytes: Promise.resolve(bytesOf(handed.text))};
    } else {
      tell('The run file ' + params.get('watch-file') + ' is no longer at hand: open it again to watch it.', true);
    }
  }

  if (watched) {
    var args = Module.arguments, play = args.indexOf('--play');
    if (play >= 0) args.splice(play, 2);
    Module.keyScript = null;
    args.push('--watch', '/watch/' + watched.name);
    Module.watchRun = watched.bytes.then(function(bytes) {
      return bytes && {name: watched.name, bytes: bytes};
    });
    document.body.dataset.watch = 'loading';
  }

  // --- Watching ---

  var paused = false, fast = false;
  function showWatch(run) {
    if (run) showWatch.run = run;
    if (!showWatch.run) return;
    line.hidden = false;
    line.textContent = (paused ? 'Paused: Space plays on. ' : 'Watching ') + describe(showWatch.run) +
      (paused ? '' : (fast ? ', four times as fast' : '') +
       '. Space pauses, Right held plays four times as fast, Esc leaves. Nothing is saved.');
  }

  function rate() {
    if (Module.zwerkClockRate) Module.zwerkClockRate(paused ? 0 : fast ? kFast : 1);
    document.body.dataset.watch = paused ? 'paused' : 'playing';
    showWatch();
  }

  function leave() {
    location.assign(leaveAddress.href);
  }

  function watching() {
    return !!watched && document.body.dataset.state === 'running';
  }

  if (watched) {
    // Before the game's own listener (host/web/library_zwerk.js), on the same
    // bubbling phase: no key of the player's reaches the ride. The page's own
    // controls (page_keys.js) have the keys first, as in the game.
    window.addEventListener('keydown', function(e) {
      e.stopImmediatePropagation();
      if (e.ctrlKey || e.altKey || e.metaKey || /^F[0-9]+$/.test(e.code)) return;
      e.preventDefault();
      if (!watching()) return;
      if (e.key === ' ' && !e.repeat) {
        paused = !paused;
        rate();
      } else if (e.key === 'Escape') {
        leave();
      } else if (e.key === 'ArrowRight' && !fast) {
        fast = true;
        rate();
      }
    });
    window.addEventListener('keyup', function(e) {
      e.stopImmediatePropagation();
      if (e.key === 'ArrowRight' && fast) {
        fast = false;
        if (watching()) rate();
      }
    });
    document.getElementById('watch-leave').addEventListener('click', leave);
    // A controller's or the touch screen's Space (X, Start), Esc (B) and
    // Right act as the keys do; nothing of them reaches the ride. The host's
    // own handlers, set as the game starts, are never taken.
    var watchPad = function(pad, button, down) {
      if (button === 15) {
        fast = down;
        if (watching()) rate();
      } else if (down && (button === 2 || button === 9) && watching()) {
        paused = !paused;
        rate();
      } else if (down && button === 1) {
        leave();
      }
    };
    Object.defineProperty(Module, 'zwerkPadButton', {get: function() { return watchPad; }, set: function() {}});
    Object.defineProperty(Module, 'zwerkPadAxis', {get: function() { return function() {}; }, set: function() {}});

    var onRuntimeInitialized = Module.onRuntimeInitialized;
    Module.onRuntimeInitialized = function() {
      if (onRuntimeInitialized) onRuntimeInitialized();
      document.body.dataset.watch = 'playing';
      Module.watchRun.then(function(run) {
        var read = run && Module.saves.readRun(run.bytes);
        if (read && !read.error) showWatch(read);
      });
    };
    Module.onWatchRefused = function(why) {
      if (!refusedAlready) tell('That run file was not watched, and nothing changed: ' + why, true);
    };
    var outcome = null;
    Module.onWatchEnded = function(reached, score, claimed) {
      outcome = {reached: reached, score: score, claimed: claimed};
      if (reached && score !== claimed)
        tell('The run reached a score of ' + score + ', not the ' + claimed + ' its file claims: the file ' +
             'was changed after the run was kept.', true);
    };
    var onEnded = Module.onEnded;
    Module.onEnded = function(status, gameMs) {
      if (onEnded) onEnded(status, gameMs);
      line.hidden = true;
      document.body.dataset.watch = 'ended';
      var run = showWatch.run, text = null;
      if (outcome && outcome.reached) {
        text = 'The run was watched to its level end: ' + (run ? 'level ' + run.level + ', ' + run.skater +
          ', speed ' + run.speed + ', ' : '') + 'score ' + outcome.score +
          (outcome.score !== outcome.claimed ? ' (its file claims ' + outcome.claimed + ')' : '') +
          '. Nothing was saved.';
      } else if (outcome) {
        text = 'The run reached no level end: the ride went on ten minutes past its last key.';
      } else if (status === 2) {
        text = 'The run file was not watched.';
      }
      if (text) document.getElementById('ended-text').textContent = text;
      document.body.dataset.watchScore = outcome && outcome.reached ? String(outcome.score) : '';
      document.getElementById('again').textContent = status === 2 ? 'Try again' : 'Watch again';
      document.getElementById('watch-leave').hidden = false;
    };
  }

  // A run's bytes, checked by the game's reader, handed to the page's next
  // start to watch; a file the reader refuses is said, and nothing changes.
  function watch(name, bytes) {
    if (!Module.saves || document.body.dataset.state === 'failed')
      return tell('The game has not loaded, so no run can be watched yet.', true);
    name = plainName(name);
    var run = Module.saves.readRun(bytes);
    if (run.error) return tell('That run file was not watched, and nothing changed: ' + name + ': ' + run.error, true);
    try {
      sessionStorage.setItem(kHanded, JSON.stringify({name: name, text: textOf(bytes)}));
    } catch (e) {
      return tell('That run file was not watched: the browser would not hand it to the page (' + e.message + ').', true);
    }
    var address = new URL(leaveAddress.href);
    address.searchParams.set('watch-file', name);
    // What the game saved is in the browser's keeping first.
    var go = function() {
      if (document.body.dataset.writing === 'yes') return setTimeout(go, 50);
      location.assign(address.href);
    };
    go();
  }

  function watchFile(file) {
    // The reader refuses what is larger than a run file: no more is read.
    file.slice(0, Module.saves ? Module.saves.runBytes + 1 : 1).arrayBuffer().then(function(buffer) {
      watch(file.name, new Uint8Array(buffer));
    }, function(error) {
      tell('That run file was not watched: ' + plainName(file.name) + ' could not be read (' + error.message + ').', true);
    });
  }

  document.getElementById('runs-open').addEventListener('click', function(e) {
    e.currentTarget.blur();
    chooser.click();
  });
  chooser.addEventListener('change', function() {
    var file = chooser.files && chooser.files[0];
    chooser.value = '';
    if (file) watchFile(file);
  });
  document.addEventListener('dragover', function(e) {
    if (e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types, 'Files') >= 0) e.preventDefault();
  });
  document.addEventListener('drop', function(e) {
    var file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
    if (!file) return;
    e.preventDefault();
    watchFile(file);
  });

  // --- Best runs ---

  function download(best) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([best.bytes], {type: 'application/x-zwerk-day-run'}));
    link.download = 'zwerk-day-level-' + best.level + '-' + best.score + '.zwrun';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    tell('The run of level ' + best.level + ' is in ' + link.download + '.');
  }

  function button(text, label, act) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.setAttribute('aria-label', label);
    b.addEventListener('click', act);
    return b;
  }

  function showBest() {
    list.textContent = '';
    if (!Module.saves || !document.body.dataset.state || document.body.dataset.state === 'failed') {
      var none = document.createElement('li');
      none.textContent = 'The game has not loaded.';
      list.appendChild(none);
      return;
    }
    Module.saves.bestRuns().forEach(function(best) {
      var item = document.createElement('li');
      item.dataset.level = String(best.level);
      if (!best.run) {
        item.textContent = 'Level ' + best.level + ': ' + (best.score === null ? 'no high score' : best.score) +
          ', no run kept';
      } else {
        item.textContent = 'Level ' + best.level + ': ' + best.score + ' by ' + best.run.skater +
          ' at speed ' + best.run.speed;
        item.appendChild(button('Watch', 'Watch the run of level ' + best.level, function() {
          watch('level-' + best.level + '.zwrun', best.bytes);
        }));
        item.appendChild(button('Download', 'Download the run of level ' + best.level, function(e) {
          e.currentTarget.blur();
          download(best);
        }));
        if (board) {
          item.appendChild(button('Send to the board', 'Send the run of level ' + best.level + ' to the board',
                                  function(e) {
                                    e.currentTarget.blur();
                                    send(best, e.currentTarget);
                                  }));
        }
      }
      list.appendChild(item);
    });
  }
  // --- The board ---

  // A board serving the site answers board.json beside the page with where
  // runs go and where its page is; a plain site has none, and nothing is
  // offered. Asked once, when the menu first opens.
  var kBoardName = 'zwerk-day-board-name';
  var boardLine = document.getElementById('board-line');
  var nameField = document.getElementById('board-name');
  var board = null, boardAsked = false;

  function keepName(name) {
    try {
      localStorage.setItem(kBoardName, name);
    } catch (e) {
      // A browser that keeps nothing: the name is asked for again next time.
    }
  }
  try {
    nameField.value = localStorage.getItem(kBoardName) || '';
  } catch (e) {
    // As above.
  }
  nameField.addEventListener('change', function() { keepName(nameField.value); });

  function askBoard() {
    if (boardAsked) return;
    boardAsked = true;
    fetch('board.json', {cache: 'no-store', credentials: 'same-origin'}).then(function(response) {
      return response.ok ? response.json() : null;
    }).then(function(said) {
      if (!said || typeof said.runs !== 'string' || typeof said.board !== 'string') return;
      var runs = new URL(said.runs, location.href), page = new URL(said.board, location.href);
      if (runs.origin !== location.origin || page.origin !== location.origin) return;
      board = {runs: runs, page: page};
      document.getElementById('board-link').href = page.href;
      boardLine.hidden = false;
      showBest();
    }).catch(function() {
      // No board here, or none reached: nothing to send to.
    });
  }

  // The board plays the run again before it answers: its place, or why not.
  function send(best, sendButton) {
    var name = nameField.value.normalize('NFC');
    if (!name.trim()) {
      tell('Give your name for the board first, then send the run again.', true);
      nameField.focus();
      return;
    }
    nameField.value = name;
    keepName(name);
    sendButton.disabled = true;
    tell('The board is playing the run of level ' + best.level + ' again…');
    var address = new URL(board.runs.href);
    address.searchParams.set('name', name);
    var reached = false;
    fetch(address.href, {method: 'POST', body: best.bytes, credentials: 'same-origin',
                         headers: {'Content-Type': 'application/x-zwerk-day-run'}}).then(function(response) {
      reached = true;
      return response.json().catch(function() { return {}; }).then(function(reply) {
        if (!response.ok) throw new Error(reply.error || 'HTTP ' + response.status);
        document.body.dataset.boardRun = String(reply.id);
        tell('The board took the run of level ' + reply.level + ': score ' + reply.score + ', place ' +
             reply.rank + '.');
      });
    }).catch(function(error) {
      tell(reached ? 'The board did not take the run: ' + (error.message || error) + '.'
                   : 'The board could not be reached (' + (error.message || error) + '): try again later.', true);
    }).then(function() {
      sendButton.disabled = false;
    });
  }

  // Made afresh each time the menu opens.
  document.getElementById('menu-button').addEventListener('click', function() {
    askBoard();
    showBest();
  });
  showBest();
})();
