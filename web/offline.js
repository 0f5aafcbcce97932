// Installable and offline: the page registers its service worker (service_worker.js beside
// it), which keeps every file of the build for play without a network and adds the
// cross-origin isolation headers to what it serves. Linked in front of the program (--pre-js),
// before the program's memory is made: on a host that sends no isolation headers the page has
// no shared memory for the game's threads on its very first load, so it waits for the worker
// and loads once more, through it. Service workers need https, or a page on localhost.
if (typeof window === 'object' && !Module['ENVIRONMENT_IS_PTHREAD']) (function () {
  var canWork = 'serviceWorker' in navigator && window.isSecureContext;
  if (!canWork) {
    if (!window.crossOriginIsolated)
      console.error('dravio: this page is not cross-origin isolated and cannot register its service worker ' +
                    '(it needs https or localhost): the host must send the headers ' +
                    '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp"');
    return;
  }
  var registered = navigator.serviceWorker.register('service_worker.js').catch(function (e) {
    console.warn('dravio: the service worker was not registered (' + e + '): no offline play');
  });
  if (window.crossOriginIsolated) return;
  var key = 'dravio-isolation-reload';
  var tried = false;
  try {
    tried = sessionStorage.getItem(key) === '1';
    sessionStorage.setItem(key, '1');
  } catch (e) { /* no session storage: one try all the same */ }
  if (tried) {
    console.error('dravio: the page is still not cross-origin isolated after its service worker took it over: ' +
                  'the host must send "Cross-Origin-Opener-Policy: same-origin" and ' +
                  '"Cross-Origin-Embedder-Policy: require-corp"');
    return;
  }
  registered.then(function () { return navigator.serviceWorker.ready; }).then(function () { location.reload(); });
  // Nothing of the program runs on this load: its memory cannot be shared without isolation.
  throw new Error('dravio: loading again through the service worker, for cross-origin isolation');
})();
