// Runs inside game.js before main: the writable folder lives in IndexedDB
// and is read back before the game opens its store.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('salon-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('[storage] cannot read the saved data: ' + err);
    removeRunDependency('salon-data');
  });
});
