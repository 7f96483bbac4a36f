// Runs inside the game's module before main: the data folder /data lives in the browser's
// persistent storage (IndexedDB). It is read in before the game starts, and every file the
// game finishes writing there (progress is saved atomically: a temporary file renamed over the
// old one) is written back, so progress survives a reload and a closed tab. When the storage
// cannot be used the game plays on from memory and the page says so (Module.storageFailed).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // Environment variables for the game, as a shell would give them (Module.env, from the page).
  var env = Module['env'] || {};
  Object.keys(env).forEach(function (k) { ENV[k] = String(env[k]); });

  var DATA = '/data';
  var syncing = false;   // a write-back is under way
  var again = false;     // more was written meanwhile: one more write-back when it ends
  var broken = false;    // the storage failed once: no more tries this visit
  var ready = false;     // the folder has been read in from the storage

  function failed(what, error) {
    broken = true;
    var reason = (error && (error.message || error.name)) || String(error);
    err('storage: ' + what + ' failed (' + reason + '); progress is kept only until the page closes');
    if (typeof Module['storageFailed'] === 'function') Module['storageFailed'](what, reason);
  }

  function writeBack() {
    if (broken || !ready) return;
    if (syncing) { again = true; return; }
    syncing = true;
    try {
      FS.syncfs(false, function (error) {
        syncing = false;
        if (error) return failed('saving', error);
        if (typeof Module['storageSaved'] === 'function') Module['storageSaved']();
        if (again) { again = false; writeBack(); }
      });
    } catch (e) {
      syncing = false;
      failed('saving', e);
    }
  }
  var pending = false;
  function soon() {  // one write-back for all the files of one save
    if (pending) return;
    pending = true;
    setTimeout(function () { pending = false; writeBack(); }, 0);
  }
  Module['flushStorage'] = writeBack;
  Module['storageState'] = function () {
    return { ready: ready, syncing: syncing, again: again, pending: pending, broken: broken };
  };

  // Every finished write, rename or removal under /data asks for a write-back. Installed once
  // the folder has been read in: reading it writes files too, and those are no news.
  function watchWrites() {
    ready = true;
    function inData(path) { return typeof path === 'string' && path.indexOf(DATA + '/') === 0; }
    var rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      var r = rename.apply(this, arguments);
      if (inData(newPath)) soon();
      return r;
    };
    var close = FS.close;
    FS.close = function (stream) {
      var written = stream && stream.path && (stream.flags & 3) !== 0;  // opened for writing
      var r = close.apply(this, arguments);
      if (written && inData(stream.path)) soon();
      return r;
    };
    var unlink = FS.unlink;
    FS.unlink = function (path) {
      var r = unlink.apply(this, arguments);
      if (inData(path)) soon();
      return r;
    };
  }

  FS.mkdir(DATA);
  // Without IndexedDB the file system's own check would stop the whole module; play from memory.
  var hasIndexedDB = typeof indexedDB !== 'undefined' ||
                     (typeof window === 'object' && !!(window.indexedDB || window.webkitIndexedDB));
  if (!hasIndexedDB) {
    failed('opening', 'it gives this page no IndexedDB');
    return;
  }
  try {
    FS.mount(IDBFS, {}, DATA);
  } catch (e) {
    failed('opening', e);
    return;
  }
  addRunDependency('trackworks-storage');
  try {
    FS.syncfs(true, function (error) {
      if (error) failed('reading', error);
      else watchWrites();
      removeRunDependency('trackworks-storage');
    });
  } catch (e) {
    failed('reading', e);
    removeRunDependency('trackworks-storage');
  }
});
