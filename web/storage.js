// The data folder in the browser's storage. Linked in front of the program (--pre-js): before
// the program's main runs, the data folder is mounted from IndexedDB (Emscripten's IDBFS) and
// filled with what the last visit left there; the game then reads and writes it as it does a
// folder on the desktop (the saved progress, settings.json, the games records, the analytics,
// the caches). A copy goes back to IndexedDB whenever the game has finished writing something
// (the writers call web::persistSoon in engine/files/persist.hpp), and when the page is hidden or closed.
//
// Storage refused (IndexedDB cannot be opened, as in some private windows, or a copy fails, as
// with a full quota): the game plays on in memory, and the screen says that the progress cannot
// be saved, as it does for a data folder that cannot be written. A folder that could not be read
// from IndexedDB is never copied back over it in that visit: what is stored there stays.
//
// Module.dravioDataDir (default "/data") names the folder; the program gets it as --data-dir.
// Module.dravioStorage tells a page or a test what happened: {mounted, refused, reason, copies}.
// Only on the page itself: the program's threads load this file too.
if (typeof window === 'object' && !Module['ENVIRONMENT_IS_PTHREAD']) (function () {
  var folder = Module['dravioDataDir'] || '/data';
  var state = Module['dravioStorage'] = { mounted: false, refused: false, reason: '', copies: 0, failures: 0 };
  var busy = false;      // a copy is running
  var again = false;     // something was written while it ran
  var scheduled = false; // a copy waits for the next turn of the event loop

  function tellProgram(refused) {
    if (Module['_dravio_web_storage_refused']) Module['_dravio_web_storage_refused'](refused ? 1 : 0);
  }

  function refuse(reason) {
    state.refused = true;
    state.reason = String(reason && reason.message ? reason.message : reason);
    console.warn('dravio: the browser refused its storage (' + state.reason +
                 '): the game plays on, and nothing is saved in this visit');
    tellProgram(true);
  }

  // The game writes a file as a hidden ".NAME.<pid>-<n>.part" beside it and renames it into
  // place, from its worker threads too. A copy lists the folder, waits for IndexedDB, then reads
  // the files: a temporary file is never worth keeping, and any file may be gone by then (the
  // next copy sees what stands there). Without this, such a file fails the whole copy.
  function skipWhatDoesNotLast() {
    var getLocalSet = IDBFS.getLocalSet;
    IDBFS.getLocalSet = function (mount, callback) {
      getLocalSet(mount, function (err, set) {
        if (!err) {
          for (var p in set.entries) if (/\/\.[^\/]*\.part$/.test(p)) delete set.entries[p];
        }
        callback(err, set);
      });
    };
    var loadLocalEntry = IDBFS.loadLocalEntry;
    IDBFS.loadLocalEntry = function (path, callback) {
      loadLocalEntry(path, function (err, entry) {
        if (err && err.errno === 44) return callback(null, null);  // ENOENT: gone since the listing
        callback(err, entry);
      });
    };
    var storeRemoteEntry = IDBFS.storeRemoteEntry;
    IDBFS.storeRemoteEntry = function (store, path, entry, callback) {
      if (entry === null) return callback(null);
      storeRemoteEntry(store, path, entry, callback);
    };
  }

  function copyNow() {
    // A folder that was never read from IndexedDB must not replace what is stored there.
    if (!state.mounted) return;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        state.failures++;
        if (!state.refused) refuse(err);
      } else {
        state.copies++;
        if (state.refused) {
          state.refused = false;
          state.reason = '';
          tellProgram(false);
        }
      }
      if (again) {
        again = false;
        copyNow();
      }
    });
  }

  // One copy for any number of writes made before the event loop turns.
  Module['dravioPersistSoon'] = function () {
    if (scheduled) return;
    scheduled = true;
    setTimeout(function () {
      scheduled = false;
      copyNow();
    }, 0);
  };
  Module['dravioPersistNow'] = copyNow;

  Module['preRun'] = Module['preRun'] || [];
  if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'].push(function () {
    try {
      skipWhatDoesNotLast();
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      refuse(e);
      return;
    }
    addRunDependency('dravio-storage');
    var answered = false;
    var finish = function (err) {
      if (answered) return;
      answered = true;
      if (err) refuse(err);
      else state.mounted = true;
      removeRunDependency('dravio-storage');
    };
    try {
      FS.syncfs(true, finish);
    } catch (e) {
      finish(e);
    }
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') copyNow();
  });
  window.addEventListener('pagehide', copyNow);
})();
