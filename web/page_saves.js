// The page's part in the player's saves (kept by host/web/saves.js): the
// banner when the browser cannot keep them, and the buttons that export them
// to a file, import such a file and reset them to fresh ones. After a reset
// or an import, in this tab or another, a game that read the files before
// starts again at its title with the new ones.
(function() {
  'use strict';
  var Module = window.Module;
  var banner = document.getElementById('save-error');
  var message = document.getElementById('saves-message');
  var chooser = document.getElementById('saves-file');
  var kFileName = 'zwerk-day-saves.json';
  // What to say once the page has started again.
  var kToldAfterStart = 'zwerk-day-saves-told';
  // The items of each file in the player's words (save/saved_files.h).
  var kItemNames = {
    'state._dt': ['Skating Monk', 'The Yoxel'],
    'hs._dt': ['level 1', 'level 2', 'level 3', 'level 4', 'level 5'],
  };

  function tell(text, failed) {
    message.textContent = text;
    message.hidden = false;
    message.classList.toggle('failed', !!failed);
    document.body.dataset.savesMessage = failed ? 'refused' : 'done';
  }

  // The game, which holds what it read before, starts again with the files
  // as they are now; one that has ended holds nothing. Started again without
  // a key script, which would play its keys once more.
  function startAgain(text) {
    var state = document.body.dataset.state;
    if (state === 'ended' || state === 'failed') return tell(text);
    try {
      sessionStorage.setItem(kToldAfterStart, text);
    } catch (e) {
      // Not said after the start, then.
    }
    var address = new URL(location.href);
    ['play', 'stop-at', 'watch', 'watch-file'].forEach(function(name) {
      address.searchParams.delete(name);
    });
    location.replace(address.href);
  }

  try {
    var told = sessionStorage.getItem(kToldAfterStart);
    sessionStorage.removeItem(kToldAfterStart);
    if (told) tell(told);
  } catch (e) {
    // No session storage: nothing was left to say.
  }

  Module.onSavesReplaced = function() {
    startAgain('Your saves were reset or imported in another tab of the game: this one started ' +
               'again with them.');
  };

  Module.onSaved = function() {
    document.body.dataset.saves = String(Number(document.body.dataset.saves || 0) + 1);
    // Storage that failed before keeps them again.
    banner.hidden = true;
    delete document.body.dataset.saveError;
  };
  // While the saved files are on their way into the browser's storage.
  Module.onWriting = function(writing) {
    document.body.dataset.writing = writing ? 'yes' : 'no';
  };
  Module.onSaveError = function(why) {
    banner.textContent = 'Your unlocks and high scores could not be kept in this browser: ' + why +
      ' The game plays on, and the next save tries again.';
    banner.hidden = false;
    document.body.dataset.saveError = why;
  };

  function saves() {
    if (!Module.saves) tell('The game has not loaded, so there are no saves to work on.', true);
    return Module.saves;
  }

  document.getElementById('saves-export').addEventListener('click', function(e) {
    e.currentTarget.blur();
    if (!saves()) return;
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([Module.saves.exportText()], {type: 'application/json'}));
    link.download = kFileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    tell('Your unlocks and high scores are in ' + kFileName + '.');
  });

  document.getElementById('saves-import').addEventListener('click', function(e) {
    e.currentTarget.blur();
    if (saves()) chooser.click();
  });
  // What an import replaces, an item a line: what the player has now, and the file's.
  function replaced(ours, theirs) {
    var lines = [];
    Module.saves.names.forEach(function(name) {
      var now = Module.saves.items(name, ours[name]), then = Module.saves.items(name, theirs[name]);
      kItemNames[name].forEach(function(item, i) {
        var a = now ? now[i] : null, b = then[i];
        if (name === 'state._dt') {
          // Any value but 0 unlocks.
          if (!a === !b) return;
          lines.push('- ' + item + ': ' + (a ? 'unlocked' : 'not unlocked') + ', becomes ' +
                     (b ? 'unlocked' : 'not unlocked'));
        } else if (a !== b) {
          lines.push('- the high score of ' + item + ': ' + (a === null ? 'none' : a) + ', becomes ' + b);
        }
      });
    });
    return lines.length ? lines.join('\n') : '- nothing: they are the same as yours';
  }

  chooser.addEventListener('change', function() {
    var file = chooser.files && chooser.files[0];
    chooser.value = '';
    if (!file) return;
    var refused = function(why) {
      tell('That file was not imported, and nothing changed: ' + why, true);
    };
    // Far larger than any export: not read at all.
    if (file.size > Module.saves.largestExport) return refused('it is not a file of saves exported by the game.');
    file.text().then(function(text) {
      var files;
      try {
        files = Module.saves.readExport(text);
      } catch (error) {
        return refused(error.message);
      }
      if (!window.confirm('Import the saves of ' + file.name + '? They replace your unlocks, ' +
                          'high scores and best runs in every open tab of the game, which starts again at its ' +
                          'title. What changes:\n' + replaced(Module.saves.files(), files) +
                          '\nExport yours first to keep a copy.')) return;
      return Module.saves.importFiles(files).then(function() {
        startAgain('The unlocks and high scores of ' + file.name + ' are now yours.');
      }, function() {
        tell('The saves of ' + file.name + ' were not imported: the browser could not keep them. ' +
             'Nothing changed.', true);
      });
    }, function(error) {
      refused('it could not be read (' + error.message + ').');
    });
  });

  document.getElementById('saves-reset').addEventListener('click', function(e) {
    e.currentTarget.blur();
    if (!saves()) return;
    if (!window.confirm('Reset your saves? Every unlock and high score of this site goes, in every ' +
                        'open tab of the game, which starts again at its title. Export them first ' +
                        'to keep a copy.')) return;
    Module.saves.reset().then(function() {
      startAgain('Your saves are fresh: no unlocks, the starting high scores.');
    }, function() {
      tell('Your saves were not reset: the browser could not keep fresh ones. Nothing changed.', true);
    });
  });
})();
