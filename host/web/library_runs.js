// The page's side of watching a run file (app/zwerk_web.cpp): a file the
// reader refused, and how the watch ended, are said through
// Module.onWatchRefused and onWatchEnded (web/page_runs.js).
mergeInto(LibraryManager.library, {
  zwerk_watch_refused: function(why) {
    var text = UTF8ToString(why);
    console.error('Zwerk Day: ' + text);
    if (Module['onWatchRefused']) Module['onWatchRefused'](text);
  },

  zwerk_watch_ended: function(reached, score, claimed) {
    if (Module['onWatchEnded']) Module['onWatchEnded'](reached !== 0, score, claimed);
  },
});
