// The level editor's bots, in a worker: each attempt is a new game, as
// pourfall-sim starts a new process for each (a new player meeting the level),
// all from one download and one compile of the program.
// Asked {levelText, strategy, seed}; answers {line} (the game's result line)
// or {error}.
'use strict';
let loaded = null;

function files() {
  const need = (response) => {
    if (!response.ok) throw new Error(`${response.url}: ${response.status} ${response.statusText}`);
    return response;
  };
  return Promise.all([
    fetch('pourfall.wasm').then(need).then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)),
    fetch('pourfall.data').then(need).then((r) => r.arrayBuffer()),
    fetch('pourfall.js').then(need).then((r) => r.text()),
  ]).then(([program, data, script]) => ({
    program,
    data,
    // pourfall.js keeps its state in top-level variables, which a second run
    // in the same scope would find set; as a function's body, each game
    // gets its own, and the Module it is handed.
    start: new Function('Module', script + '\n//# sourceURL=pourfall.js\n'),
  }));
}

function playAttempt(game, { levelText, strategy, seed }) {
  return new Promise((resolve, reject) => {
    const lines = [];
    const errors = [];
    game.start({
      arguments: ['--headless', '--consent', 'skip', '--autoplay', strategy, '--level-file', '/estimate-level.json',
                  '--attempts', '1', '--seed', String(seed)],
      preRun: [(module) => module.FS_createDataFile('/', 'estimate-level.json', new TextEncoder().encode(levelText),
                                                    true, false, false)],
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(game.program, imports).then((instance) => receive(instance, game.program), reject);
        return {};
      },
      // Read only, so every attempt's file system shares the one copy.
      getPreloadedPackage: (name) => (name === 'pourfall.data' ? game.data : null),
      print: (text) => lines.push(text),
      printErr: (text) => errors.push(text),
      onGameEvent(name) {
        if (name !== 'ended' && name !== 'could-not-start') return;
        const line = lines.find((text) => text.startsWith('level='));
        if (line) resolve(line);
        else reject(new Error(errors.filter((text) => !text.startsWith('[info]')).join('\n') || 'the game gave no result'));
      },
      onAbort: (what) => reject(new Error(`the game stopped: ${what}`)),
    });
  });
}

self.onmessage = async (event) => {
  try {
    loaded = loaded || files();
    self.postMessage({ line: await playAttempt(await loaded, event.data) });
  } catch (e) {
    loaded = null;  // a failed download is tried again with the next attempt
    self.postMessage({ error: e.message || String(e) });
  }
};
