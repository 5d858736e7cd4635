// Before the game starts: the data pack served beside the page (data.tar,
// every data file in one request) is unpacked into /game, and the saved files
// the browser keeps come back into /saved (host/web/web_host.h names both
// folders; host/web/saves.js keeps them). A data file the pack lacks is left
// out, so the game meets it as a missing file and says so. A pack that does not
// arrive at all is said on the page, which offers to try again.

// Started at once, beside the program's own download, rather than once the
// program has arrived: on a slow line that is a whole round trip sooner.
var zwerkData = fetch('data.tar', {credentials: 'same-origin'}).then(function(response) {
  if (!response.ok) throw new Error('HTTP ' + response.status + ' ' + response.statusText);
  return response.arrayBuffer();
});
// Not handled until preRun: marked as seen so that the browser does not
// report it as unhandled before then.
zwerkData.catch(function() {});
var zwerkKept = ZwerkSaves.load();

// The files of a ustar archive: 512-byte headers (name at 0, size in octal at
// 124, type at 156, name prefix at 345), each file's bytes padded to 512.
function zwerkUnpack(buffer) {
  var bytes = new Uint8Array(buffer);
  var files = [];
  var text = function(at, length) {
    var end = at;
    while (end < at + length && bytes[end] !== 0) ++end;
    return String.fromCharCode.apply(null, bytes.subarray(at, end));
  };
  for (var at = 0; at + 512 <= bytes.length;) {
    var name = text(at, 100);
    if (!name) break;  // the two empty blocks that end the archive
    if (text(at + 257, 5) === 'ustar' && text(at + 345, 155)) name = text(at + 345, 155) + '/' + name;
    var size = parseInt(text(at + 124, 12).trim() || '0', 8);
    var type = text(at + 156, 1);
    if (!(size >= 0) || at + 512 + size > bytes.length) throw new Error('the pack is cut short');
    if (type === '' || type === '0') {
      files.push({name: name.replace(/^\.\//, ''), bytes: bytes.slice(at + 512, at + 512 + size)});
    }
    at += 512 + Math.ceil(size / 512) * 512;
  }
  return files;
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  addRunDependency('zwerk-files');
  FS.mkdir('/game');
  FS.mkdir('/saved');
  FS.mkdir('/saved/runs');
  FS.mkdir('/watch');
  var unpacked = zwerkData.then(function(buffer) {
    zwerkUnpack(buffer).forEach(function(file) {
      if (file.name.indexOf('/') < 0) FS.writeFile('/game/' + file.name, file.bytes);
    });
    ZwerkSaves.rememberFresh('/game');
  });
  var kept = zwerkKept.then(function(files) {
    ZwerkSaves.allNames.forEach(function(name) {
      if (files[name]) FS.writeFile('/saved/' + name, files[name]);
    });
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
  // A run file to watch, handed over by the page (web/page_runs.js): its
  // bytes, or the address of one on this site.
  var watch = Module['watchRun'] ? Module['watchRun'].then(function(run) {
    FS.writeFile('/watch/' + run.name, run.bytes);
  }) : Promise.resolve();
  Promise.all([unpacked, kept, script, watch]).then(function() {
    removeRunDependency('zwerk-files');
  }, function(error) {
    // The game never starts without its data: the page says so.
    console.error('Zwerk Day: data.tar: ' + error);
    if (Module['onLoadFailed']) Module['onLoadFailed']('data.tar', String(error.message || error));
  });
});
