// The page around the game: hands the canvas to the browser host, shows what
// it reports, keeps the page's own choices (ZwerkPage), and takes two
// settings from the address for recordings and tests: ?play=KEYS (a key
// script served beside the page) and ?stop-at=MS.
(function() {
  'use strict';
  // The page's own choices, kept in the browser; a browser that keeps
  // nothing still plays, with the defaults.
  window.ZwerkPage = {
    kept: function(name, fallback) {
      try {
        var value = localStorage.getItem('zwerk-day.' + name);
        return value === null ? fallback : value;
      } catch (e) {
        return fallback;
      }
    },
    keep: function(name, value) {
      try {
        localStorage.setItem('zwerk-day.' + name, value);
      } catch (e) {
        // Not kept: the choice holds until the page closes.
      }
    },
    // An on/off button of the menu, its state kept as 'on' or 'off' under
    // `name`; `changed(on)` is called at once and at every press.
    toggle: function(button, name, fallbackOn, changed) {
      var on = ZwerkPage.kept(name, fallbackOn ? 'on' : 'off') === 'on';
      var show = function() {
        button.setAttribute('aria-pressed', on ? 'true' : 'false');
        changed(on);
      };
      button.addEventListener('click', function() {
        on = !on;
        ZwerkPage.keep(name, on ? 'on' : 'off');
        show();
      });
      show();
    },
  };
  var canvas = document.getElementById('canvas');
  var statusLine = document.getElementById('status');
  var params = new URLSearchParams(location.search);
  var args = [];

  var keyScript = params.get('play');
  if (keyScript !== null) {
    // Only a file of this site: the page fetches nothing from elsewhere.
    var url = new URL(keyScript, location.href);
    if (url.origin === location.origin) {
      args.push('--play', '/play.keys');
    } else {
      keyScript = null;
    }
  }
  if (params.get('stop-at') !== null) args.push('--stop-at', params.get('stop-at'));

  window.Module = {
    canvas: canvas,
    arguments: args,
    keyScript: keyScript,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.error(text); },
    onRuntimeInitialized: function() {
      statusLine.textContent = '';
      statusLine.hidden = true;
      document.body.dataset.state = 'running';
    },
    onEnded: function(status) {
      var text = 'The game has ended.';
      if (status === 255) text = 'The game has ended after an error.';
      if (status === 3) text = 'The game was stopped at ' + params.get('stop-at') + ' ms.';
      document.getElementById('ended-text').textContent = text;
      document.getElementById('ended').hidden = false;
      document.body.dataset.state = 'ended';
      document.body.dataset.status = String(status);
    },
    onAbort: function(what) {
      statusLine.hidden = false;
      statusLine.textContent = 'The game could not run: ' + what;
      document.body.dataset.state = 'failed';
    },
  };

  // A passing message (what a press on a saves button did) goes after a
  // while; its place stays, so nothing else moves when it comes or goes.
  var kPassingMs = 8000;
  var passing = document.getElementById('saves-message');
  var passingTimer = null;
  new MutationObserver(function() {
    if (passing.hidden) return;
    clearTimeout(passingTimer);
    passingTimer = setTimeout(function() { passing.hidden = true; }, kPassingMs);
  }).observe(passing, { attributes: true, attributeFilter: ['hidden'], childList: true, characterData: true, subtree: true });

  document.getElementById('again').addEventListener('click', function() {
    location.reload();
  });
})();
