// The page around the game: checks the browser can run it, downloads the
// game's files with one loading bar, starts pourfall.js on them, and tells the
// player in words whatever goes wrong. index.html is the player's page;
// dev.html (data-page="dev", never deployed) passes every address option.
'use strict';
(function () {
  const status = document.getElementById('status');
  const message = document.getElementById('message');
  const bar = document.getElementById('bar');
  const fill = document.getElementById('fill');
  const retry = document.getElementById('retry');
  const canvas = document.getElementById('canvas');
  const devPage = document.documentElement.dataset.page === 'dev';

  // Shows `text` instead of the game. With `again`, the Retry button calls it.
  function fail(text, again) {
    message.textContent = text;
    bar.style.display = 'none';
    canvas.style.visibility = 'hidden';
    status.style.display = 'block';
    document.body.dataset.state = 'failed';
    retry.onclick = again || null;
    retry.classList.toggle('shown', Boolean(again));
    if (again) retry.focus();
  }

  function missing() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return 'Pourfall needs WebAssembly, which this browser does not offer (or has switched off).';
    }
    const probe = document.createElement('canvas');
    if (!(probe.getContext('webgl') || probe.getContext('experimental-webgl'))) {
      return 'Pourfall needs WebGL, which this browser does not offer (or has switched off). ' +
             'Turning on hardware acceleration in the browser\'s settings may help.';
    }
    return null;
  }

  const problem = missing();
  if (problem) {
    fail(problem);
    return;
  }

  // ?level-id=011&seed=4 becomes --level-id 011 --seed 4; a key alone is a
  // flag. A link to the player's page can pick a level, never change the save.
  const playerOptions = ['level-id', 'level', 'seed'];
  const args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!devPage && !playerOptions.includes(key)) {
      console.warn('Pourfall leaves out the address option "' + key + '": this page takes only ' +
                   playerOptions.join(', ') + '.');
      return;
    }
    args.push('--' + key);
    if (value !== '') args.push(value);
  });

  // Browsers let sound start only from a gesture, and a tap on a touch screen
  // counts from its touchend, not its touchstart; these stay until it plays.
  const gestures = ['touchend', 'pointerup', 'click', 'keydown'];
  function resumeSound() {
    const sound = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (!sound || document.hidden) return;
    const playing = function () {
      if (sound.state !== 'running') return;
      gestures.forEach(function (name) { window.removeEventListener(name, resumeSound, true); });
    };
    if (sound.state === 'running') playing();
    else sound.resume().then(playing, function () {});
  }
  gestures.forEach(function (name) { window.addEventListener(name, resumeSound, true); });

  // A hidden tab gets no frames, so the game stands still; its sound should too.
  document.addEventListener('visibilitychange', function () {
    const sound = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (!sound) return;
    if (document.hidden) sound.suspend(); else sound.resume();
  });
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    fail('The graphics stopped working (WebGL context lost). Reloading the page starts Pourfall again.',
         function () { location.reload(); });
  });

  // The game's log lines start with their level ("[warning] ..."); the
  // runtime's own lines have none and are warnings.
  function printErr(text) {
    const level = /^\[(info|warning|error)\] /.exec(text);
    if (!level || level[1] === 'warning') console.warn(text);
    else if (level[1] === 'error') console.error(text);
    else console.log(text);
  }

  // The files' sizes as built (a host may send them compressed, and then the
  // Content-Length is not what the reader counts). Filled in by the build.
  const rawSizes = @POURFALL_RAW_SIZES@;
  // All at once: the program compiles as it arrives; the data is kept for
  // pourfall.js, which runs once both are in.
  const program = { name: 'pourfall.wasm', what: 'its program', compile: true };
  const data = { name: 'pourfall.data', what: 'its levels and fonts' };
  const script = { name: 'pourfall.js', what: 'its start-up script' };
  const downloads = [program, data, script];
  downloads.forEach(function (file) {
    file.size = rawSizes[file.name] || 0;
    file.loaded = 0;
  });

  function showProgress() {
    let loaded = 0, total = 0;
    downloads.forEach(function (file) {
      loaded += file.loaded;
      total += Math.max(file.size, file.loaded);
    });
    const percent = total > 0 ? Math.min(100, Math.round(100 * loaded / total)) : 0;
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
  }

  function DownloadError(file, why) {
    this.message = 'Pourfall could not download ' + file.what + ' (' + file.name + '): ' + why;
  }

  function httpWords(code) {
    if (code === 404 || code === 410) return 'the server does not have it (error ' + code + ').';
    if (code >= 500) return 'the server had a problem (error ' + code + '). Try again in a moment.';
    return 'the server refused it (error ' + code + ').';
  }

  // Reads `body` to its end, counting its bytes into the loading bar; the
  // bytes themselves when `keep`.
  async function read(file, body, keep) {
    const chunks = [];
    try {
      const reader = body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        if (keep) chunks.push(value);
        file.loaded += value.length;
        showProgress();
      }
    } catch (e) {
      throw new DownloadError(file, 'the connection broke off. Check it, then try again.');
    }
    const bytes = new Uint8Array(keep ? file.loaded : 0);
    let at = 0;
    chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
    return bytes;
  }

  // The file's bytes, or for the program its compiled module.
  async function download(file) {
    file.loaded = 0;
    let response;
    try {
      response = await fetch(file.name, { credentials: 'same-origin' });
    } catch (e) {
      throw new DownloadError(file, navigator.onLine === false
        ? 'this device is offline. Connect it, then try again.'
        : 'the connection failed. Check it, then try again.');
    }
    if (!response.ok) throw new DownloadError(file, httpWords(response.status));
    let body = response.body;
    if (!body) body = new Response(await response.arrayBuffer()).body;  // browsers without streamed bodies
    if (!file.compile) return read(file, body, true);
    let compiling = null;
    if (typeof WebAssembly.compileStreaming === 'function') {
      const both = body.tee();
      body = both[0];
      compiling = WebAssembly.compileStreaming(new Response(both[1], { headers: { 'Content-Type': 'application/wasm' } }));
      compiling.catch(function () {});  // told below, once the download is known to be whole
    }
    const bytes = await read(file, body, !compiling);
    try {
      return await (compiling || WebAssembly.compile(bytes));
    } catch (e) {
      throw new DownloadError(file, 'it arrived damaged. Try again.');
    }
  }

  // Downloads whatever is not in yet (both files at once); a file already in
  // is kept, so Retry fetches only what failed.
  function downloadAll() {
    return Promise.all(downloads.map(function (file) {
      if (!file.pending) {
        file.pending = download(file).then(function (result) {
          file.result = result;
          return result;
        }).catch(function (e) {
          file.pending = null;
          file.loaded = 0;
          showProgress();
          throw e;
        });
      }
      return file.pending;
    }));
  }

  // The level editor's Play frames the development page and hands it the level
  // to play; written where --level-file finds it before the game starts.
  function levelFromEditor() {
    try {
      const text = devPage && window.parent !== window && window.parent.pourfallLevelToPlay;
      return typeof text === 'string' ? text : null;
    } catch (e) {
      return null;  // framed by another site's page
    }
  }
  const editorLevel = levelFromEditor();

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: editorLevel === null ? [] : [function () { FS.writeFile('/editor-level.json', editorLevel); }],
    // The page, not pourfall.js, downloads the program and the data.
    instantiateWasm: function (imports, receive) {
      WebAssembly.instantiate(program.result, imports).then(function (instance) {
        receive(instance, program.result);
      }, function (e) {
        console.error(e);
        Module.onAbort();
      });
      return {};
    },
    getPreloadedPackage: function (name) {
      if (name !== data.name || !data.result) return null;
      const bytes = data.result;
      data.result = null;  // the game's file system holds them from now on
      return bytes.buffer;
    },
    onGameEvent: function (name) {
      if (name === 'first-frame') {
        Module.firstFrameMs = performance.now();  // since the page began to load
        status.style.display = 'none';
        canvas.style.visibility = 'visible';
        canvas.focus();
        document.body.dataset.state = 'playing';
        // The player's page works offline from then on; a failure changes nothing in play.
        if (!devPage && 'serviceWorker' in navigator) {
          navigator.serviceWorker.register('sw.js').catch(function () {});
        }
      } else if (name === 'could-not-start') {
        fail('Pourfall could not start with the options in this address (' + (location.search || 'none') +
             '); the browser\'s console says why.');
      } else if (name === 'ended') {
        document.body.dataset.state = 'ended';
      }
    },
    onAbort: function () {
      fail('Pourfall stopped because of an error. Reloading the page starts it again.',
           function () { location.reload(); });
    },
    print: function (text) { console.log(text); },
    printErr: printErr,
  };

  // pourfall.js asks for the data as it runs, so it runs last. Named, its
  // lines in the console and in stack traces say pourfall.js.
  function startScript() {
    const element = document.createElement('script');
    element.src = URL.createObjectURL(new Blob([script.result, '\n//# sourceURL=pourfall.js\n'],
                                               { type: 'text/javascript' }));
    element.onerror = function () {
      fail('Pourfall could not start its start-up script (pourfall.js). Reloading the page starts it again.',
           function () { location.reload(); });
    };
    document.body.appendChild(element);
  }

  function showLoading() {
    message.textContent = 'Loading Pourfall…';
    bar.style.display = '';
    retry.classList.remove('shown');
    delete document.body.dataset.state;
    showProgress();
  }

  function load() {
    showLoading();
    downloadAll().then(startScript, function (e) {
      fail(e instanceof DownloadError ? e.message : 'Pourfall could not be loaded (' + e + ').', load);
    });
  }
  load();
})();
