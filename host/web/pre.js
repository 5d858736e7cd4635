// Before the game starts: the data files served beside the page go into
// /game, and the saved files kept in IndexedDB come back into /saved
// (host/web/web_host.h names both folders). A data file the server lacks is
// left out, so the game meets it as a missing file and says so.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  addRunDependency('zwerk-files');
  FS.mkdir('/game');
  FS.mkdir('/saved');
  var fetched = fetch('data/files.txt')
    .then(function(response) {
      if (!response.ok) throw new Error('data/files.txt: HTTP ' + response.status);
      return response.text();
    })
    .then(function(list) {
      var names = list.split('\n').filter(function(name) { return name.length > 0; });
      return Promise.all(names.map(function(name) {
        return fetch('data/' + encodeURIComponent(name)).then(function(response) {
          if (!response.ok) {
            console.error('Zwerk Day: data/' + name + ': HTTP ' + response.status);
            return;
          }
          return response.arrayBuffer().then(function(bytes) {
            FS.writeFile('/game/' + name, new Uint8Array(bytes));
          });
        });
      }));
    })
    .catch(function(error) {
      console.error('Zwerk Day: ' + error);
    });
  var kept = new Promise(function(resolve) {
    try {
      FS.mount(IDBFS, {}, '/saved');
      FS.syncfs(true, function(error) {
        if (error) Zwerk.saveFailed('IndexedDB: ' + (error.message || error));
        resolve();
      });
    } catch (error) {
      Zwerk.saveFailed('IndexedDB: ' + (error.message || error));
      resolve();
    }
  });
  // A key script to play, named by the page (web/page.js).
  var script = Module['keyScript'] ? fetch(Module['keyScript']).then(function(response) {
    if (!response.ok) throw new Error(Module['keyScript'] + ': HTTP ' + response.status);
    return response.arrayBuffer();
  }).then(function(bytes) {
    FS.writeFile('/play.keys', new Uint8Array(bytes));
  }).catch(function(error) {
    console.error('Zwerk Day: ' + error);
  }) : Promise.resolve();
  Promise.all([fetched, kept, script]).then(function() {
    removeRunDependency('zwerk-files');
  });
});
