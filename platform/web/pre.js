// Runs inside game.js before main: the writable folder lives in IndexedDB
// and is read back before the game opens its store. The database belongs to
// the page's origin, so anything else that ran there may have written to it:
// only names inside /data come back, an entry that cannot be a file or a
// folder is left out, and a store too big to be one of settings is set aside
// unread, as the game sets aside a damaged one. A read that failed turns
// saving off (Module.salonDataUnread): a save would delete what was not read.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var DATA = '/data';
  var STORE = DATA + '/UserDefault.kv';
  var MAX_STORE = 1 << 20;
  var warn = function (text) { console.warn('[storage] ' + text); };
  var remoteNames = {};

  var getRemoteSet = IDBFS.getRemoteSet;
  IDBFS.getRemoteSet = function (mount, callback) {
    getRemoteSet(mount, function (err, set) {
      if (set) remoteNames = set.entries;
      callback(err, set);
    });
  };

  function insideData(path) {
    return typeof path === 'string' && path.indexOf(DATA + '/') === 0 && path.indexOf('\0') < 0 &&
      PATH.normalize(path) === path;
  }
  function taken(path) { return path in remoteNames || FS.analyzePath(path).exists; }
  // The game's own names for a store set aside: .corrupt, then .corrupt.1 and on.
  function asideName() {
    var name = STORE + '.corrupt';
    for (var n = 1; taken(name) && n < 1000; ++n) name = STORE + '.corrupt.' + n;
    return taken(name) ? null : name;
  }

  // Each entry on its own: one that fails is logged and the rest still come
  // back before main (an error would end the read early and start the game
  // before its store is there).
  var storeLocalEntry = IDBFS.storeLocalEntry;
  IDBFS.storeLocalEntry = function (path, entry, callback) {
    var what = JSON.stringify(String(path).slice(0, 200));
    if (!insideData(path)) {
      warn('ignored the saved entry ' + what + ': it is not inside ' + DATA);
      return callback(null);
    }
    var isFile = entry && FS.isFile(entry.mode), isDir = entry && FS.isDir(entry.mode);
    // The bytes are whichever typed array the file system held (C writes leave Int8Arrays).
    if (!isDir && !(isFile && ArrayBuffer.isView(entry.contents))) {
      warn('ignored the saved entry ' + what + ': it is neither a file nor a folder');
      return callback(null);
    }
    if (path === STORE && entry.contents.byteLength > MAX_STORE) {
      var aside = asideName();
      warn('the saved store is ' + entry.contents.byteLength + ' bytes, more than a store of settings can be; ' +
        (aside ? 'set aside unread as ' + aside : 'not read (no free name to set it aside)'));
      if (!aside) return callback(null);
      path = aside;
    }
    storeLocalEntry(path, entry, function (err) {
      if (err) warn('cannot read back ' + what + ': ' + err);
      callback(null);
    });
  };

  FS.mkdir(DATA);
  FS.mount(IDBFS, {}, DATA);
  addRunDependency('salon-data');
  FS.syncfs(true, function (err) {
    if (err) {
      Module.salonDataUnread = true;
      warn('cannot read the saved data (' + err + '); nothing is saved this session');
    }
    removeRunDependency('salon-data');
  });
});
