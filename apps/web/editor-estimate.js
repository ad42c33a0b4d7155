// The level editor's difficulty estimate: the greedy and random bots play the
// level as it is, N attempts each with seeds 1..N (pourfall-sim's own seeds),
// in Web Workers, one game at a time in each; the game sums each bot's
// attempts up as pourfall-sim's report does, and the result is set against
// the shipped levels' measured curve.
'use strict';
(function () {
  const strategies = ['greedy', 'random'];
  // The level set's rule (assets/README.md): from the fourth level on, the
  // greedy bot wins 30–90 % of attempts.
  const band = { low: 0.3, high: 0.9, from: 4 };
  const firstSeed = 1;

  const button = document.getElementById('estimate');
  const cancel = document.getElementById('estimate-cancel');
  const attemptsInput = document.getElementById('estimate-attempts');
  const bar = document.getElementById('estimate-bar');
  const progress = document.getElementById('estimate-progress');
  const results = document.getElementById('estimate-results');
  const verdict = document.getElementById('estimate-verdict');
  let running = null;

  const whole = (rate) => Math.round(rate * 100);
  const percent = (rate) => `${whole(rate)}\u00a0%`;

  function game() {
    return document.getElementById('game').contentWindow.Module;
  }

  // The shipped levels' greedy win rates from the committed report, for the median.
  let shippedCurve = null;
  function shippedGreedyMedian() {
    shippedCurve = shippedCurve || fetch('difficulty-report.json').then((r) => (r.ok ? r.json() : null)).then((report) => {
      const rates = report ? report.results.filter((r) => r.strategy === 'greedy' && r.position >= band.from)
        .map((r) => r.win_rate).sort((a, b) => a - b) : [];
      return rates.length ? rates[Math.floor((rates.length - 1) / 2)] : null;
    }, () => null);
    return shippedCurve;
  }

  function showProgress(done, total) {
    const share = total ? Math.round(100 * done / total) : 0;
    bar.style.width = share + '%';
    progress.setAttribute('aria-valuenow', String(share));
    progress.dataset.done = String(done);
  }

  function stop() {
    if (!running) return;
    for (const worker of running.workers) worker.terminate();
    running = null;
    button.disabled = false;
    cancel.hidden = true;
  }

  // Every attempt handed out one at a time to whichever worker is free.
  function playAll(levelText, attempts) {
    const jobs = [];
    for (const strategy of strategies) {
      for (let i = 0; i < attempts; ++i) jobs.push({ levelText, strategy, seed: firstSeed + i, index: i });
    }
    const lines = Object.fromEntries(strategies.map((s) => [s, new Array(attempts)]));
    const count = Math.max(1, Math.min(jobs.length, navigator.hardwareConcurrency || 2, 8));
    const workers = Array.from({ length: count }, () => new Worker('estimate-worker.js'));
    running = { workers };
    let next = 0;
    let done = 0;
    return new Promise((resolve, reject) => {
      const give = (worker) => {
        if (next >= jobs.length) return;
        const job = jobs[next++];
        worker.onmessage = (event) => {
          if (event.data.error) {
            reject(new Error(`${job.strategy} bot, seed ${job.seed}: ${event.data.error}`));
            return;
          }
          lines[job.strategy][job.index] = event.data.line;
          showProgress(++done, jobs.length);
          if (done === jobs.length) resolve(lines);
          else give(worker);
        };
        worker.onerror = (event) => reject(new Error(event.message || 'a worker failed'));
        worker.postMessage({ levelText: job.levelText, strategy: job.strategy, seed: job.seed });
      };
      workers.forEach(give);
    });
  }

  function figuresOf(strategy, lines) {
    const figures = JSON.parse(game().estimateFigures(JSON.stringify({ level: 'editor', strategy, lines })));
    if (figures.error) throw new Error(figures.error);
    return figures;
  }

  function showFigures(all, median, changed) {
    results.replaceChildren();
    for (const f of all) {
      const row = document.createElement('tr');
      row.dataset.strategy = f.strategy;
      row.dataset.won = String(f.won);
      row.dataset.attempts = String(f.attempts);
      row.dataset.low = String(f.win_rate_95_low);
      row.dataset.high = String(f.win_rate_95_high);
      const movesLeft = f.moves_left_on_wins_median === null ? 'no wins' : String(f.moves_left_on_wins_median);
      for (const text of [f.strategy, `${percent(f.win_rate)} (${f.won} of ${f.attempts})`,
                          `${whole(f.win_rate_95_low)}–${percent(f.win_rate_95_high)}`, movesLeft]) {
        const cell = document.createElement('td');
        cell.textContent = text;
        row.append(cell);
      }
      results.append(row);
    }
    const greedy = all.find((f) => f.strategy === 'greedy');
    const words = [];
    if (greedy.win_rate_95_high < band.low) words.push('Harder than the shipped band: the greedy bot wins under 30 %.');
    else if (greedy.win_rate_95_low > band.high) words.push('Easier than the shipped band: the greedy bot wins over 90 %.');
    else if (greedy.win_rate < band.low || greedy.win_rate > band.high) {
      words.push('At the edge of the shipped band (30–90 % greedy): its interval reaches over the line.');
    } else words.push('Inside the shipped band (30–90 % greedy).');
    if (median !== null) {
      words.push(`${greedy.win_rate < median ? 'Harder' : greedy.win_rate > median ? 'Easier' : 'As hard'} than the ` +
                 `shipped median level (greedy ${percent(median)}).`);
    }
    if (changed) words.push('The level has changed since: estimate again for the level as it is now.');
    verdict.textContent = words.join(' ');
  }

  async function estimate() {
    const attempts = Number(attemptsInput.value);
    if (!Number.isInteger(attempts) || attempts < 1 || attempts > 1000) {
      verdict.textContent = 'Attempts: a whole number from 1 to 1000.';
      return;
    }
    const levelText = window.editorLevelText();
    button.disabled = true;
    cancel.hidden = false;
    results.replaceChildren();
    verdict.textContent = `The bots are playing ${attempts} attempts each…`;
    delete document.body.dataset.estimate;
    showProgress(0, 1);
    try {
      const lines = await playAll(levelText, attempts);
      if (!running) return;  // cancelled
      const figures = strategies.map((s) => figuresOf(s, lines[s]));
      showFigures(figures, await shippedGreedyMedian(), window.editorLevelText() !== levelText);
      document.body.dataset.estimate = 'done';
    } catch (e) {
      if (running) {
        verdict.textContent = 'The estimate stopped: ' + e.message;
        document.body.dataset.estimate = 'failed';
      }
    } finally {
      stop();
    }
  }

  button.addEventListener('click', estimate);
  cancel.addEventListener('click', () => {
    stop();
    verdict.textContent = 'Estimate cancelled.';
  });
  // The bots play only a level the game would play.
  new MutationObserver(() => {
    button.disabled = Boolean(running) || document.body.dataset.problems !== '0' ||
                      document.body.dataset.state !== 'ready';
  }).observe(document.body, { attributes: true, attributeFilter: ['data-problems', 'data-state'] });
})();
