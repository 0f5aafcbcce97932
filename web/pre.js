// The page's side of the program's start: the address's query becomes the program's command line
// (the automation contract: script, seed, frame-dt ...), and every inspect line of a script goes
// to the console and to window.dravioInspect, where a test driver reads it.
//
//   index.html?script=tests/web/scripts/menu.jsonl&seed=7&frame-dt=0.0166667&scene=menu
//
// `script` is an address (relative to the page, or a data: URL) that is fetched before the
// program starts. This file is also read by the program's worker threads: there it does nothing.
if (typeof window === 'object' && typeof importScripts !== 'function') {
  (function () {
    var valueFlags = ['seed', 'frame-dt', 'scene', 'quality', 'width', 'height', 'until', 'ads', 'games',
                      'device-language'];
    var switches = ['autopilot', 'paced', 'v'];
    var query = new URLSearchParams(window.location.search);
    var args = ['--assets', '/assets', '--data-dir', Module['dravioDataDir'] || '/data'];
    valueFlags.forEach(function (k) {
      if (query.has(k)) args.push('--' + k, query.get(k));
    });
    switches.forEach(function (k) {
      var v = query.get(k);
      if (v !== null && v !== '0' && v !== 'false') args.push('--' + k);
    });
    query.forEach(function (v, k) {
      if (k !== 'script' && valueFlags.indexOf(k) < 0 && switches.indexOf(k) < 0)
        console.warn('dravio: the address names "' + k + '", which is not an option of the game; left out');
    });
    Module['arguments'] = (Module['arguments'] || []).concat(args);
    // A size asked for is the canvas's on the page (the picture follows the canvas).
    var canvas = document.getElementById('canvas');
    if (canvas && query.has('width') && query.has('height')) {
      var ratio = window.devicePixelRatio || 1;
      canvas.style.width = (parseInt(query.get('width'), 10) / ratio) + 'px';
      canvas.style.height = (parseInt(query.get('height'), 10) / ratio) + 'px';
    }

    window.dravioInspect = window.dravioInspect || [];
    var print = Module['print'] || console.log.bind(console);
    Module['print'] = function (line) {
      print(line);
      if (line.charAt(0) === '{' && line.indexOf('"values"') > 0) {
        try {
          window.dravioInspect.push(JSON.parse(line));
        } catch (e) {
          // not an inspect line
        }
      }
    };

    Module['preRun'] = Module['preRun'] || [];
    if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
    Module['preRun'].push(function () {
      // The data folder; the page's storage code mounts the browser's storage here.
      try {
        FS.mkdir('/data');
      } catch (e) {
        // already made by the storage code
      }
      var script = query.get('script');
      if (!script) return;
      addRunDependency('dravio-script');
      fetch(script)
        .then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.text();
        })
        .then(function (text) {
          FS.writeFile('/tmp/script.jsonl', text);
          Module['arguments'].push('--script', '/tmp/script.jsonl');
        })
        .catch(function (e) {
          console.error('dravio: cannot fetch the script "' + script + '": ' + e.message);
          Module['arguments'].push('--script', '/tmp/missing-script.jsonl');
        })
        .finally(function () {
          removeRunDependency('dravio-script');
        });
    });
  })();
}
