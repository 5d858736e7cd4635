// The site around the game: a load that fails says what did not arrive and
// offers to try again, and the service worker (sw.js) keeps the site for
// offline play once the game runs.
(function() {
  'use strict';
  var Module = window.Module;
  var box = document.getElementById('load-error');
  var kWhat = {
    'zwerk-day.js': 'the game\'s program (zwerk-day.js)',
    'zwerk-day.wasm': 'the game\'s program (zwerk-day.wasm)',
    'data.tar': 'the game\'s pictures and sprites (data.tar)',
  };

  function failed(file, detail) {
    if (document.body.dataset.state === 'running' || document.body.dataset.state === 'ended') return;
    var text = 'The game could not be loaded: ' + (kWhat[file] || file) + ' did not arrive' +
      (detail ? ' (' + detail + ')' : '') + '. Check the connection and try again.';
    document.getElementById('load-error-text').textContent = text;
    box.hidden = false;
    var status = document.getElementById('status');
    status.hidden = true;
    document.body.dataset.state = 'failed';
    document.body.dataset.loadFailed = file;
  }
  window.zwerkLoadFailed = failed;
  Module.onLoadFailed = failed;

  // An abort before the game has started is its program failing to load.
  var onAbort = Module.onAbort;
  Module.onAbort = function(what) {
    var state = document.body.dataset.state;
    if (state !== 'running' && state !== 'ended') {
      if (!document.body.dataset.loadFailed) failed('zwerk-day.wasm', null);
      return;
    }
    if (onAbort) onAbort(what);
  };

  document.getElementById('load-again').addEventListener('click', function() {
    location.reload();
  });

  // Once the game runs, so that the worker's first caching takes nothing
  // from the first load.
  var onRuntimeInitialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function() {
    if (onRuntimeInitialized) onRuntimeInitialized();
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then(function(registration) {
      document.body.dataset.worker = 'registered';
      return navigator.serviceWorker.ready;
    }).then(function() {
      document.body.dataset.worker = 'ready';
    }).catch(function(error) {
      console.warn('Zwerk Day: no offline play: ' + error);
    });
  };
})();
