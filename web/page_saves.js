// The page's part in the player's saves (kept by host/web/saves.js): the
// banner when the browser cannot keep them, and the buttons that export them
// to a file, import such a file and reset them to fresh ones.
(function() {
  'use strict';
  var Module = window.Module;
  var banner = document.getElementById('save-error');
  var message = document.getElementById('saves-message');
  var chooser = document.getElementById('saves-file');
  var kFileName = 'zwerk-day-saves.json';

  function tell(text, failed) {
    message.textContent = text;
    message.hidden = false;
    message.classList.toggle('failed', !!failed);
    document.body.dataset.savesMessage = failed ? 'refused' : 'done';
  }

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
  chooser.addEventListener('change', function() {
    var file = chooser.files && chooser.files[0];
    chooser.value = '';
    if (!file) return;
    // Far larger than any export: not read at all.
    if (file.size > 65536) return tell('That file was not imported: it is not a file of saves exported by the game.', true);
    file.text().then(function(text) {
      return Module.saves.importText(text);
    }).then(function() {
      tell('The unlocks and high scores of ' + file.name + ' are now yours.');
    }, function(error) {
      var failedToKeep = error && error.name === 'SaveFailure';
      tell(failedToKeep ? 'The saves of ' + file.name + ' are in the game, but the browser could not keep them.'
                        : 'That file was not imported, and nothing changed: ' + error.message, !failedToKeep);
    });
  });

  document.getElementById('saves-reset').addEventListener('click', function(e) {
    e.currentTarget.blur();
    if (!saves()) return;
    if (!window.confirm('Reset your saves? Every unlock and high score of this site goes, in every ' +
                        'open tab of the game. Export them first to keep a copy.')) return;
    Module.saves.reset().then(function() {
      tell('Your saves are fresh: no unlocks, the starting high scores.');
    }, function() {
      tell('The game has fresh saves, but the browser could not keep them.', true);
    });
  });
})();
