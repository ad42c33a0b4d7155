// The level editor: a board painted from the palette of shipped tiles, the
// level's fields, and the level's JSON text checked by the game's own loader
// on every change. The game runs headless in the hidden frame (dev.html),
// whose Module answers editorCatalogue() (the templates, colours and goal
// keys) and checkLevel(text) (every problem as {pointer, message}).
'use strict';
(function () {
  const frame = document.getElementById('game');
  const status = document.getElementById('status');
  const palette = document.getElementById('palette');
  const grid = document.getElementById('grid');
  const columnsInput = document.getElementById('columns');
  const rowsInput = document.getElementById('rows');
  const movesInput = document.getElementById('moves');
  const anyColorInput = document.getElementById('any-color');
  const dragInput = document.getElementById('drag');
  const colorsBox = document.getElementById('colors');
  const goalsBox = document.getElementById('goals');
  const problemsList = document.getElementById('problems');
  const summary = document.getElementById('summary');
  const brushForm = document.getElementById('brush');
  const queuesBox = document.getElementById('queues');
  const queueColorSelect = document.getElementById('queue-color');
  const tutorialList = document.getElementById('tutorial-list');
  const highlightCell = document.getElementById('highlight-cell');

  // Special tiles' accent colours on the board, as the game draws them; others are neutral.
  const accents = { Box: '#a0703c', Brick: '#b5483a', Gift: '#d9b13b', Safe: '#8e9aa6', Wardrobe: '#8a5a3c',
                    Jar: '#7fb8b0', Egg: '#efe6d2', Camera: '#5a5a72', Birdhouse: '#9c7a4a' };
  const neutral = '#8d8aa0';
  // Legend characters after a tile's own initial, in the order they are handed out.
  const spareKeys = 'ABCDEFGHIJKLMNPQRSTUVWXYZabcdefghijklmnpqrstuvwxyz0123456789';

  let game = null;       // the frame's Module, once it answers
  let catalogue = null;  // Module.editorCatalogue(), parsed
  // The board, top row first: each cell null (empty) or its tile, as a legend
  // entry ({template, forcedColor, isStatic, params}). Tiles larger than one
  // cell are kept apart: {tile, row, column, width, height}, by their top-left cell.
  const board = { columns: 5, rows: 5, cells: [], large: [] };
  // Each grid column's refill queue (the colours its refills take, in order),
  // as the file writes them ({random: true} or {random: false, forcedData}).
  // The file's ForcedFromTop starts at the leftmost column holding a tile.
  let queues = [[], [], [], [], []];
  let queuesWritten = false;  // the opened file had ForcedFromTop: kept even when every queue is empty
  // The level's tutorials: {entry, cell}, entry the file's object without x and y
  // (or {raw} for one the editor cannot read), cell {row, column} from the top
  // left or null. The highlight point is a cell or null.
  let tutorials = [];
  let highlight = null;
  // A tutorial's or the highlight point's cell waiting for a click on the grid:
  // {tutorial: index} or {highlight: true}.
  let placing = null;
  // What an opened level holds that the editor does not edit (unknown keys,
  // entries it cannot read), written back as it was.
  let otherFields = {};
  let otherBoardFields = {};
  // The opened file's legend, [tile, key]: its tiles keep their characters, so
  // an edited level's file changes only where the level did.
  let openedKeys = [];
  const colors = [];  // the colour goals: {color: '' (random) or an id, amount, amountWritten}
  const goals = {};   // the authored tile goals by key
  let brush = null;   // the palette entry painted: {template, forcedColor} or null (empty)
  const goalInputs = {};  // the authored goals' inputs by key
  // Every state the level was in, for undo and redo; a stroke of painting is one step.
  const history = [];
  let now = -1;  // the index of the state shown

  function templateOf(name) {
    return catalogue.templates.find((t) => t.template === name);
  }

  function colorOf(id) {
    return catalogue.colors.find((c) => c.id === id);
  }

  // A field's text as the level file holds it: a number when it reads as one,
  // otherwise the text itself, for the loader to name.
  function numberField(input) {
    const text = input.value.trim();
    return text !== '' && Number.isFinite(Number(text)) ? Number(text) : text;
  }

  function copy(tile) {
    return JSON.parse(JSON.stringify(tile));
  }

  function sameTile(a, b) {
    return JSON.stringify(a) === JSON.stringify(b);
  }

  // The board as FormationPrefab: one legend entry per kind of single-cell tile,
  // in the order they first appear, and the larger tiles by their bottom-left cell.
  function formation() {
    const legend = {};
    const keys = [];  // [tile, key]
    function keyOf(tile) {
      const known = keys.find(([t]) => sameTile(t, tile));
      if (known) return known[1];
      // "o" is kept for a bottle of any colour, as the shipped levels write it; other tiles take
      // their colour's or template's initial, capital first.
      const anyColor = tile.template === 'NormalTile' && !tile.forcedColor;
      const opened = openedKeys.filter(([t]) => sameTile(t, tile)).map(([, k]) => k);
      const taken = (k) => k === '.' || (k === 'o' && !anyColor && !opened.includes(k)) || keys.some(([, used]) => used === k);
      const initial = (tile.forcedColor || tile.template)[0];
      const key = [...opened, ...(anyColor ? ['o'] : []), initial.toUpperCase(), initial.toLowerCase(), ...spareKeys].find((k) => !taken(k));
      keys.push([tile, key]);
      legend[key] = tile;
      return key;
    }
    const rows = [];
    for (let r = 0; r < board.rows; ++r) {
      let row = '';
      for (let c = 0; c < board.columns; ++c) {
        const tile = board.cells[r * board.columns + c];
        row += tile ? keyOf(tile) : '.';
      }
      rows.push(row);
    }
    const result = { grid: rows, legend };
    if (board.large.length) {
      result.tiles = board.large.map((t) => ({ template: t.tile.template, x: t.column, y: board.rows - t.row - t.height,
                                               ...t.tile }));
    }
    // A file's own entry the editor could not read stays until one is made here.
    Object.assign(result, otherBoardFields);
    if (tutorials.length) {
      result.tutorials = tutorials.map((t) => ('raw' in t ? t.raw : { ...t.entry, ...(t.cell ? fileCell(t.cell) : {}) }));
    }
    if (highlight) result.highlightPoint = fileCell(highlight);
    return { formation: result, keys };
  }

  function levelText() {
    const level = { Moves: numberField(movesInput) };
    if (colors.length) {
      // Amount 0 is the default, left out unless the opened file wrote it.
      level.RequiredColors = colors.map((c) => ({
        ...(c.amount !== 0 || c.amountWritten ? { Amount: c.amount } : {}),
        Color: c.color ? { random: false, forcedData: c.color } : { random: true },
      }));
    }
    const any = numberField(anyColorInput);
    if (any !== 0) level.RequiredAnyColor = any;
    for (const [key, amount] of Object.entries(goals)) {
      if (amount !== 0) level[key] = amount;
    }
    if (dragInput.checked) level.DragToConnect = true;
    Object.assign(level, otherFields);
    if (queuesWritten || queues.some((q) => q.length)) {
      const span = tileSpan();
      level.ForcedFromTop = [];
      for (let c = span.left; c < span.right; ++c) level.ForcedFromTop.push({ ForcedColors: queues[c] || [] });
    }
    level.FormationPrefab = formation().formation;
    return JSON.stringify(level, null, 2);
  }

  // A cell as the file names it: x from the left, y from the bottom row.
  function fileCell(cell) {
    return { x: cell.column, y: board.rows - 1 - cell.row };
  }

  function cellFromFile(point) {
    const ok = point && typeof point === 'object' && Number.isInteger(point.x) && Number.isInteger(point.y);
    return ok ? { row: board.rows - 1 - point.y, column: point.x } : null;
  }

  // The grid columns the game gives refill queues: from the leftmost column
  // holding a tile to the rightmost (a larger tile counts all its columns).
  function tileSpan() {
    let left = Infinity;
    let right = -Infinity;
    board.cells.forEach((t, i) => {
      if (!t) return;
      left = Math.min(left, i % board.columns);
      right = Math.max(right, (i % board.columns) + 1);
    });
    for (const t of board.large) {
      left = Math.min(left, t.column);
      right = Math.max(right, t.column + t.width);
    }
    return left === Infinity ? { left: 0, right: 0 } : { left, right };
  }

  // ----- Painting

  function largeAt(r, c) {
    return board.large.findIndex((t) => r >= t.row && r < t.row + t.height && c >= t.column && c < t.column + t.width);
  }

  function paint(r, c) {
    const covering = largeAt(r, c);
    if (covering >= 0) board.large.splice(covering, 1);
    const kind = brush && templateOf(brush.template);
    if (kind && (kind.width > 1 || kind.height > 1)) {
      board.large.push({ tile: copy(brush), row: r, column: c, width: kind.width, height: kind.height });
      for (let y = r; y < Math.min(r + kind.height, board.rows); ++y) {
        for (let x = c; x < Math.min(c + kind.width, board.columns); ++x) board.cells[y * board.columns + x] = null;
      }
    } else {
      board.cells[r * board.columns + c] = brush ? copy(brush) : null;
    }
    changed();
  }

  function resize() {
    const columns = Math.max(1, Math.min(20, Math.floor(Number(columnsInput.value)) || 1));
    const rows = Math.max(1, Math.min(20, Math.floor(Number(rowsInput.value)) || 1));
    const cells = [];
    for (let r = 0; r < rows; ++r) {
      for (let c = 0; c < columns; ++c) cells.push(r < board.rows && c < board.columns ? board.cells[r * board.columns + c] : null);
    }
    board.columns = columns;
    board.rows = rows;
    board.cells = cells;
    board.large = board.large.filter((t) => t.row < rows && t.column < columns);
    queues = Array.from({ length: columns }, (_, c) => queues[c] || []);
    // A mark whose cell is cut off loses its cell, as a tile there would.
    const inside = (cell) => (cell && cell.row < rows && cell.column < columns ? cell : null);
    for (const t of tutorials) if (t.cell) t.cell = inside(t.cell);
    highlight = inside(highlight);
    renderTutorials();
    changed();
  }

  function drawTile(element, tile) {
    const kind = templateOf(tile.template);
    const bottle = tile.template === 'NormalTile';
    const color = tile.forcedColor && colorOf(tile.forcedColor);
    element.classList.toggle('bottle', bottle);
    element.style.background = color ? `linear-gradient(${color.liquid}, ${color.bottom})`
                             : bottle ? 'linear-gradient(135deg, #e69f00, #56b4e9 50%, #cc79a7)'
                             : accents[tile.template] || neutral;
    element.textContent = bottle ? '' : kind ? kind.template.slice(0, 3) : '?';
  }

  function renderGrid(badCells) {
    grid.style.gridTemplateColumns = `repeat(${board.columns}, auto)`;
    grid.replaceChildren();
    for (let r = 0; r < board.rows; ++r) {
      for (let c = 0; c < board.columns; ++c) {
        const cell = document.createElement('div');
        cell.className = 'cell';
        cell.setAttribute('role', 'gridcell');
        cell.dataset.row = r;
        cell.dataset.column = c;
        const tile = board.cells[r * board.columns + c];
        const large = board.large[largeAt(r, c)];
        if (tile) drawTile(cell, tile);
        else if (large) drawTile(cell, large.tile);
        const marks = marksAt(r, c);
        if (marks.length) {
          const badge = document.createElement('span');
          badge.className = 'mark';
          badge.textContent = marks.join(' ');
          cell.append(badge);
        }
        const label = `row ${r + 1}, column ${c + 1}: ${(tile || (large && large.tile) || { template: 'empty' }).template}`;
        cell.setAttribute('aria-label', marks.length ? `${label}, marked ${marks.join(', ')}` : label);
        const bad = badCells.get(r * board.columns + c);
        if (bad) {
          cell.classList.add('bad');
          cell.title = bad.join('\n');
        }
        grid.append(cell);
      }
    }
  }

  let painting = false;
  function cellFrom(event) {
    const element = document.elementFromPoint(event.clientX, event.clientY);
    return element && element.closest ? element.closest('.cell') : null;
  }
  let lastPainted = null;
  function paintFrom(event) {
    const cell = cellFrom(event);
    if (!cell || !grid.contains(cell)) return;
    const at = `${cell.dataset.row},${cell.dataset.column}`;
    if (at === lastPainted) return;
    lastPainted = at;
    paint(Number(cell.dataset.row), Number(cell.dataset.column));
  }
  grid.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    if (placing) {
      const cell = cellFrom(event);
      if (cell && grid.contains(cell)) place({ row: Number(cell.dataset.row), column: Number(cell.dataset.column) });
      return;
    }
    painting = true;
    lastPainted = null;
    paintFrom(event);
  });
  // A right click takes the cell's tile, with its settings, as the brush.
  grid.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    const cell = cellFrom(event);
    if (!cell) return;
    const r = Number(cell.dataset.row);
    const c = Number(cell.dataset.column);
    const large = board.large[largeAt(r, c)];
    setBrush(board.cells[r * board.columns + c] || (large && large.tile) || null);
  });
  grid.addEventListener('pointermove', (event) => {
    if (painting) paintFrom(event);
  });
  // A stroke is remembered once, when it ends.
  function endStroke() {
    if (!painting) return;
    painting = false;
    remember();
  }
  window.addEventListener('pointerup', endStroke);
  window.addEventListener('pointercancel', endStroke);

  // ----- Palette and fields

  function buildPalette() {
    const entries = [{ label: 'Empty cell', tile: null, chip: '#222236' },
                     { label: 'Bottle, random colour', tile: { template: 'NormalTile' } }];
    for (const color of catalogue.colors) {
      entries.push({ label: `Bottle, ${color.id}`, tile: { template: 'NormalTile', forcedColor: color.id } });
    }
    for (const kind of catalogue.templates) {
      if (kind.template === 'NormalTile') continue;
      const size = kind.width > 1 || kind.height > 1 ? ` (${kind.width}×${kind.height})` : '';
      entries.push({ label: kind.template + size, tile: { template: kind.template } });
    }
    for (const entry of entries) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'swatch';
      button.setAttribute('role', 'radio');
      button.dataset.template = entry.tile ? entry.tile.template : '';
      button.dataset.color = entry.tile && entry.tile.forcedColor ? entry.tile.forcedColor : '';
      const chip = document.createElement('span');
      chip.className = 'chip';
      if (entry.tile) drawTile(chip, entry.tile);
      else chip.style.background = entry.chip;
      button.append(chip, entry.label);
      button.addEventListener('click', () => setBrush(entry.tile));
      palette.append(button);
    }
    setBrush({ template: 'NormalTile' });
  }

  // The tile painted next, with its settings; its palette entry is marked.
  function setBrush(tile) {
    brush = tile ? copy(tile) : null;
    for (const swatch of palette.children) {
      const marked = swatch.dataset.template === (brush ? brush.template : '') &&
                     swatch.dataset.color === (brush && brush.forcedColor ? brush.forcedColor : '');
      swatch.setAttribute('aria-checked', String(marked));
    }
    renderBrushForm();
  }

  // The brush's settings: whether it never falls, and each param its kind reads
  // (a value as JSON, else as text; empty leaves the kind's default).
  function renderBrushForm() {
    brushForm.replaceChildren();
    const kind = brush && templateOf(brush.template);
    if (!kind) {
      brushForm.append('Paints empty cells.');
      return;
    }
    const still = document.createElement('input');
    still.type = 'checkbox';
    still.id = 'brush-static';
    still.checked = brush.isStatic === true;
    still.addEventListener('change', () => {
      if (still.checked) brush.isStatic = true;
      else delete brush.isStatic;
    });
    const stillLabel = document.createElement('label');
    stillLabel.append(still, ' Never falls (isStatic)');
    brushForm.append(stillLabel);
    for (const param of kind.params) {
      const input = document.createElement('input');
      input.dataset.param = param;
      input.placeholder = 'default';
      input.value = brush.params && brush.params[param] !== undefined ? JSON.stringify(brush.params[param]) : '';
      input.addEventListener('input', () => {
        const text = input.value.trim();
        brush.params = brush.params || {};
        if (text === '') delete brush.params[param];
        else {
          try {
            brush.params[param] = JSON.parse(text);
          } catch {
            brush.params[param] = text;
          }
        }
        if (Object.keys(brush.params).length === 0) delete brush.params;
      });
      const label = document.createElement('label');
      label.append(param + ' ', input);
      brushForm.append(label);
    }
  }

  function renderColors() {
    colorsBox.replaceChildren();
    colors.forEach((entry, i) => {
      const row = document.createElement('div');
      row.className = 'row field';
      row.dataset.pointer = `/RequiredColors/${i}`;
      const select = document.createElement('select');
      select.setAttribute('aria-label', `Colour ${i + 1}`);
      for (const id of ['', ...catalogue.colors.map((c) => c.id)]) {
        const option = new Option(id || 'random', id, false, id === entry.color);
        select.append(option);
      }
      select.addEventListener('change', () => { entry.color = select.value; changed(); });
      const amount = document.createElement('input');
      amount.type = 'number';
      amount.min = '0';
      amount.value = entry.amount;
      amount.setAttribute('aria-label', `Amount of colour ${i + 1}`);
      amount.addEventListener('input', () => { entry.amount = numberField(amount); changed(); });
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Remove';
      remove.addEventListener('click', () => { colors.splice(i, 1); renderColors(); changed(); });
      row.append(select, amount, remove);
      colorsBox.append(row);
    });
  }

  function buildGoals() {
    for (const goal of catalogue.goalKinds) {
      const row = document.createElement('div');
      row.className = 'field';
      row.dataset.pointer = `/${goal.key}`;
      const label = document.createElement('label');
      label.append(goal.key.replace(/^Required/, '') + (goal.countsBoard ? ': ' : ' '));
      if (goal.countsBoard) {
        // The loader replaces these by the board's count of such tiles.
        const count = document.createElement('output');
        count.dataset.goal = goal.key;
        label.append(count);
      } else {
        goals[goal.key] = 0;
        const input = document.createElement('input');
        goalInputs[goal.key] = input;
        input.type = 'number';
        input.min = '0';
        input.value = '0';
        input.addEventListener('input', () => { goals[goal.key] = numberField(input); changed(); });
        label.append(input);
      }
      row.append(label);
      goalsBox.append(row);
    }
  }

  function renderGoalCounts() {
    for (const output of goalsBox.querySelectorAll('output[data-goal]')) {
      const counts = (t) => t && templateOf(t.template) && templateOf(t.template).goal === output.dataset.goal;
      output.value = String(board.cells.filter(counts).length + board.large.map((t) => t.tile).filter(counts).length) + ' on the board';
    }
  }

  // ----- Refill queues

  function queueColorName(entry) {
    return entry && entry.random === false ? String(entry.forcedData) : 'random';
  }

  // The colours a queue may take: random, or one of the colours the level names.
  function renderQueueColors() {
    const chosen = queueColorSelect.value;
    const named = colors.map((c) => c.color).filter((id, i, all) => id && all.indexOf(id) === i);
    queueColorSelect.replaceChildren(...['', ...named].map((id) => new Option(id || 'random', id, false, id === chosen)));
  }

  // One column of controls under each grid column; `bad` maps "column" and
  // "column/index" to the loader's messages for that queue and its colours.
  function renderQueues(bad) {
    renderQueueColors();
    queuesBox.style.gridTemplateColumns = `repeat(${board.columns}, auto)`;
    queuesBox.replaceChildren();
    const span = tileSpan();
    for (let c = 0; c < board.columns; ++c) {
      const column = document.createElement('div');
      column.className = 'queue';
      column.dataset.column = c;
      const used = c >= span.left && c < span.right;
      column.classList.toggle('unused', !used);
      if (bad.has(String(c))) {
        column.classList.add('bad');
        column.title = bad.get(String(c)).join('\n');
      }
      queues[c].forEach((entry, i) => {
        const chip = document.createElement('button');
        chip.type = 'button';
        chip.className = 'queued';
        chip.dataset.index = i;
        const named = entry && entry.random === false;
        const color = named && colorOf(entry.forcedData);
        // A colour the game does not know shows as a question, not as a random one.
        chip.style.background = color ? `linear-gradient(${color.liquid}, ${color.bottom})`
                              : named ? neutral : 'linear-gradient(135deg, #e69f00, #56b4e9 50%, #cc79a7)';
        chip.textContent = named && !color ? '?' : '';
        chip.setAttribute('aria-label', `column ${c + 1}, refill ${i + 1}: ${queueColorName(entry)} (a click takes it out)`);
        chip.title = bad.has(`${c}/${i}`) ? bad.get(`${c}/${i}`).join('\n') : `${queueColorName(entry)}: a click takes it out; drag it to move it`;
        chip.classList.toggle('bad', bad.has(`${c}/${i}`));
        chip.addEventListener('click', () => { queues[c].splice(i, 1); changed(); });
        chip.draggable = true;
        chip.addEventListener('dragstart', (event) => {
          dragged = { column: c, index: i };
          event.dataTransfer.effectAllowed = 'move';
        });
        chip.addEventListener('dragend', () => { dragged = null; });
        if (used) takesDrop(chip, c, i);
        column.append(chip);
      });
      const add = document.createElement('button');
      add.type = 'button';
      add.className = 'add-queued';
      add.textContent = '+';
      add.disabled = !used;
      add.setAttribute('aria-label', `Add the chosen colour to column ${c + 1}'s refills`);
      add.title = used ? 'Adds the chosen colour to this column\'s refills' : 'No tiles in this column: the game gives it no queue';
      add.addEventListener('click', () => {
        const id = queueColorSelect.value;
        queues[c].push(id ? { random: false, forcedData: id } : { random: true });
        changed();
      });
      if (used) takesDrop(add, c, queues[c].length);
      column.append(add);
      queuesBox.append(column);
    }
  }

  // A colour dragged onto another goes before it; onto a column's +, last in that column.
  let dragged = null;
  function takesDrop(element, column, index) {
    element.addEventListener('dragover', (event) => {
      if (dragged) event.preventDefault();
    });
    element.addEventListener('drop', (event) => {
      event.preventDefault();
      if (!dragged) return;
      const [entry] = queues[dragged.column].splice(dragged.index, 1);
      const at = dragged.column === column && dragged.index < index ? index - 1 : index;
      queues[column].splice(at, 0, entry);
      dragged = null;
      changed();
    });
  }

  // The queue problems by grid column: /ForcedFromTop/i counts from the span's left.
  function queueProblems(problems) {
    const bad = new Map();
    const { left } = tileSpan();
    for (const problem of problems) {
      const m = /^\/ForcedFromTop\/(\d+)(?:\/ForcedColors\/(\d+))?/.exec(problem.pointer);
      if (!m) continue;
      const key = `${left + Number(m[1])}${m[2] === undefined ? '' : '/' + m[2]}`;
      bad.set(key, [...(bad.get(key) || []), problem.message]);
    }
    return bad;
  }

  // ----- Tutorials and the highlight point

  // The templates a level may list; the loader names any other.
  const tutorialTemplates = ['Tutorial_Mechanics', 'Tutorial_Full', 'Tutorial_Goals', 'Tutorial_Moves', 'Tutorial_Obstacles_1'];

  function cellText(cell) {
    if (!cell) return 'no cell';
    const { x, y } = fileCell(cell);
    return `cell (${x}, ${y})`;
  }

  // The marks a cell carries on the grid: T1, T2... for the tutorials pointing at it, H for the highlight point.
  function marksAt(r, c) {
    const at = (cell) => cell && cell.row === r && cell.column === c;
    const marks = tutorials.flatMap((t, i) => (at(t.cell) ? [`T${i + 1}`] : []));
    if (at(highlight)) marks.push('H');
    return marks;
  }

  function startPlacing(what, words) {
    placing = what;
    document.body.classList.add('placing');
    status.textContent = `Click the cell ${words} (Esc: leave it as it is).`;
  }

  function stopPlacing() {
    placing = null;
    document.body.classList.remove('placing');
  }

  function place(cell) {
    if (placing.highlight) highlight = cell;
    else tutorials[placing.tutorial].cell = cell;
    status.textContent = `${placing.highlight ? 'The highlight point' : `Tutorial ${placing.tutorial + 1}`} is on ${cellText(cell)}.`;
    stopPlacing();
    renderTutorials();
    changed();
  }

  function button(text, onClick) {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = text;
    element.addEventListener('click', onClick);
    return element;
  }

  function renderTutorials() {
    tutorialList.replaceChildren();
    tutorials.forEach((t, i) => {
      const row = document.createElement('div');
      row.className = 'row field';
      row.dataset.pointer = `/FormationPrefab/tutorials/${i}`;
      if ('raw' in t) {
        row.append(`T${i + 1}: ${JSON.stringify(t.raw).slice(0, 40)}`, button('Remove', () => remove(i)));
        tutorialList.append(row);
        return;
      }
      const select = document.createElement('select');
      select.setAttribute('aria-label', `Tutorial ${i + 1}`);
      const names = tutorialTemplates.includes(t.entry.template) ? tutorialTemplates : [String(t.entry.template), ...tutorialTemplates];
      for (const name of names) select.append(new Option(name, name, false, name === String(t.entry.template)));
      select.addEventListener('change', () => { t.entry.template = select.value; changed(); });
      const where = document.createElement('output');
      where.value = cellText(t.cell);
      row.append(`T${i + 1}`, select, where,
                 button('Place on a cell', () => startPlacing({ tutorial: i }, `tutorial ${i + 1} asks the player to tap`)));
      if (t.cell) row.append(button('No cell', () => { t.cell = null; renderTutorials(); changed(); }));
      row.append(button('Remove', () => remove(i)));
      tutorialList.append(row);
    });
    highlightCell.value = cellText(highlight);
    document.getElementById('remove-highlight').disabled = !highlight;
    function remove(i) {
      stopPlacing();
      tutorials.splice(i, 1);
      renderTutorials();
      changed();
    }
  }

  // ----- Problems

  // The cells a problem's pointer names, as indexes into board.cells.
  function cellsNamed(pointer, keys) {
    let m = /^\/FormationPrefab\/grid\/(\d+)/.exec(pointer);
    if (m) {
      const r = Number(m[1]);
      return Array.from({ length: board.columns }, (_, c) => r * board.columns + c);
    }
    m = /^\/FormationPrefab\/legend\/([^/]+)/.exec(pointer);
    if (m) {
      const key = m[1].replace(/~1/g, '/').replace(/~0/g, '~');
      const entry = keys.find(([, k]) => k === key);
      return entry ? board.cells.flatMap((t, i) => (t && sameTile(t, entry[0]) ? [i] : [])) : [];
    }
    m = /^\/FormationPrefab\/(?:tutorials\/(\d+)|highlightPoint)/.exec(pointer);
    if (m) {
      const cell = m[1] === undefined ? highlight : tutorials[Number(m[1])] && tutorials[Number(m[1])].cell;
      return cell && cell.row < board.rows && cell.column < board.columns ? [cell.row * board.columns + cell.column] : [];
    }
    m = /^\/FormationPrefab\/tiles\/(\d+)/.exec(pointer);
    if (m && board.large[Number(m[1])]) {
      const t = board.large[Number(m[1])];
      const cells = [];
      for (let y = t.row; y < Math.min(t.row + t.height, board.rows); ++y) {
        for (let x = t.column; x < Math.min(t.column + t.width, board.columns); ++x) cells.push(y * board.columns + x);
      }
      return cells;
    }
    return [];
  }

  function problemElement(tag, problem) {
    const element = document.createElement(tag);
    element.className = 'problem';
    element.dataset.pointer = problem.pointer;
    const pointer = document.createElement('code');
    pointer.textContent = problem.pointer || '(the level)';
    element.append(pointer, ': ' + problem.message);
    return element;
  }

  function showProblems(problems) {
    for (const old of document.querySelectorAll('.field > .problem')) old.remove();
    problemsList.replaceChildren();
    const { keys } = formation();
    const badCells = new Map();
    const fields = [...document.querySelectorAll('.field[data-pointer]')];
    for (const problem of problems) {
      // The field whose pointer is the longest start of the problem's.
      const field = fields.filter((f) => problem.pointer === f.dataset.pointer || problem.pointer.startsWith(f.dataset.pointer + '/'))
                          .sort((a, b) => b.dataset.pointer.length - a.dataset.pointer.length)[0];
      const cells = cellsNamed(problem.pointer, keys);
      for (const i of cells) badCells.set(i, [...(badCells.get(i) || []), problem.message]);
      if (field) field.append(problemElement('p', problem));
      else problemsList.append(problemElement('li', problem));
    }
    renderGrid(badCells);
    renderQueues(queueProblems(problems));
    document.body.dataset.problems = String(problems.length);
    // The game would refuse to start it.
    document.getElementById('play').disabled = problems.length > 0;
    summary.textContent = problems.length === 0 ? 'No problems: the game would play this level.'
                        : problems.length === 1 ? 'One problem, shown where it is.'
                        : `${problems.length} problems, each shown where it is.`;
  }

  function check() {
    renderGoalCounts();
    showProblems(JSON.parse(game.checkLevel(levelText())));
  }

  // ----- Undo and redo

  function snapshot() {
    return JSON.stringify({ columns: board.columns, rows: board.rows, cells: board.cells, large: board.large,
                            moves: movesInput.value, any: anyColorInput.value, drag: dragInput.checked, colors, goals,
                            queues, queuesWritten, tutorials, highlight, otherFields, otherBoardFields });
  }

  function remember() {
    const state = snapshot();
    if (state === history[now]) return;
    history.splice(now + 1);
    history.push(state);
    now = history.length - 1;
    showHistory();
  }

  function showHistory() {
    document.getElementById('undo').disabled = now <= 0;
    document.getElementById('redo').disabled = now >= history.length - 1;
  }

  function restore(step) {
    now = step;
    const state = JSON.parse(history[now]);
    Object.assign(board, { columns: state.columns, rows: state.rows, cells: state.cells, large: state.large });
    columnsInput.value = state.columns;
    rowsInput.value = state.rows;
    movesInput.value = state.moves;
    anyColorInput.value = state.any;
    dragInput.checked = state.drag;
    colors.splice(0, colors.length, ...state.colors);
    Object.assign(goals, state.goals);
    ({ queues, queuesWritten, tutorials, highlight } = state);
    otherFields = state.otherFields;
    otherBoardFields = state.otherBoardFields;
    for (const [key, input] of Object.entries(goalInputs)) input.value = goals[key];
    renderColors();
    renderTutorials();
    showHistory();
    check();
  }

  function undo() {
    if (now > 0) restore(now - 1);
  }

  function redo() {
    if (now < history.length - 1) restore(now + 1);
  }

  function changed() {
    check();
    if (!painting) remember();
  }

  // ----- Opening a level

  // Reads a level file's text into the editor; false when it is not JSON.
  function openLevel(text) {
    let level;
    try {
      level = JSON.parse(text);
    } catch (e) {
      status.textContent = 'The file is not JSON: ' + e.message;
      return false;
    }
    if (!level || typeof level !== 'object' || Array.isArray(level)) level = {};
    const { Moves, RequiredColors, RequiredAnyColor, DragToConnect, FormationPrefab, ...rest } = level;
    const prefab = FormationPrefab && typeof FormationPrefab === 'object' ? FormationPrefab : {};
    const { grid: rowsText, legend, tiles, ...restOfBoard } = prefab;
    // What the editor cannot read stays in the file as it was, for the loader to name.
    const readable = {
      ForcedFromTop: Array.isArray(rest.ForcedFromTop) &&
        rest.ForcedFromTop.every((q) => q && typeof q === 'object' && Object.keys(q).every((k) => k === 'ForcedColors') &&
                                         (q.ForcedColors === undefined || Array.isArray(q.ForcedColors))),
      tutorials: Array.isArray(restOfBoard.tutorials),
      highlightPoint: cellFromFile(restOfBoard.highlightPoint) !== null &&
        Object.keys(restOfBoard.highlightPoint).every((k) => k === 'x' || k === 'y'),
    };
    const gridRows = Array.isArray(rowsText) ? rowsText.map(String) : [];
    board.rows = Math.max(1, gridRows.length);
    board.columns = Math.max(1, ...gridRows.map((row) => row.length));
    board.cells = [];
    for (let r = 0; r < board.rows; ++r) {
      for (let c = 0; c < board.columns; ++c) {
        const entry = legend && legend[(gridRows[r] || '')[c]];
        board.cells.push(entry ? { ...entry } : null);
      }
    }
    board.large = [];
    for (const placed of (Array.isArray(tiles) ? tiles : []).filter((t) => t && typeof t === 'object')) {
      const { x, y, width, height, ...tile } = placed;
      const kind = templateOf(tile.template) || { width: width || 1, height: height || 1 };
      const row = board.rows - y - kind.height;
      if (kind.width === 1 && kind.height === 1 && row >= 0 && row < board.rows && x >= 0 && x < board.columns) {
        board.cells[row * board.columns + x] = tile;
      } else {
        board.large.push({ tile, row, column: x, width: kind.width, height: kind.height });
      }
    }
    queues = Array.from({ length: board.columns }, () => []);
    queuesWritten = readable.ForcedFromTop;
    if (readable.ForcedFromTop) {
      const { left } = tileSpan();
      rest.ForcedFromTop.forEach((q, i) => {
        if (left + i < board.columns) queues[left + i] = [...(q.ForcedColors || [])];
      });
      delete rest.ForcedFromTop;
    }
    tutorials = [];
    if (readable.tutorials) {
      tutorials = restOfBoard.tutorials.map((t) => {
        if (!t || typeof t !== 'object' || Array.isArray(t)) return { raw: t };
        const { x, y, ...entry } = t;
        const cell = cellFromFile({ x, y });
        if (x === undefined && y === undefined) return { entry, cell: null };
        return cell ? { entry, cell } : { raw: t };
      });
      delete restOfBoard.tutorials;
    }
    highlight = readable.highlightPoint ? cellFromFile(restOfBoard.highlightPoint) : null;
    if (readable.highlightPoint) delete restOfBoard.highlightPoint;
    movesInput.value = Moves === undefined ? '' : String(Moves);
    anyColorInput.value = String(RequiredAnyColor || 0);
    dragInput.checked = DragToConnect === true;
    colors.splice(0, colors.length, ...(Array.isArray(RequiredColors) ? RequiredColors : []).map((c) => ({
      color: c && c.Color && c.Color.random === false ? c.Color.forcedData : '',
      amount: c && c.Amount !== undefined ? c.Amount : 0,
      amountWritten: Boolean(c && c.Amount !== undefined),
    })));
    for (const [key, input] of Object.entries(goalInputs)) {
      goals[key] = rest[key] !== undefined ? rest[key] : 0;
      input.value = String(goals[key]);
      delete rest[key];
    }
    // The board's count replaces these goals whatever the file says.
    for (const goal of catalogue.goalKinds) if (goal.countsBoard) delete rest[goal.key];
    otherFields = rest;
    otherBoardFields = restOfBoard;
    openedKeys = legend && typeof legend === 'object' ? Object.entries(legend).map(([k, t]) => [t, k]) : [];
    columnsInput.value = board.columns;
    rowsInput.value = board.rows;
    stopPlacing();
    renderColors();
    renderTutorials();
    changed();
    return true;
  }

  // ----- Export

  // The level as a file of assets/levels holds it: two-space indents, a last newline.
  function exportLevel() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([levelText() + '\n'], { type: 'application/json' }));
    link.download = 'level.json';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // ----- Share links

  // The level travels in the address's fragment, gzipped and in base64url:
  // the fragment never reaches a server.
  async function bytesThrough(stream, bytes) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
  }

  async function shareLink() {
    const packed = await bytesThrough(new CompressionStream('gzip'), new TextEncoder().encode(levelText()));
    let binary = '';
    for (const byte of packed) binary += String.fromCharCode(byte);
    const code = btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    return `${location.origin}${location.pathname}#level=${code}`;
  }

  async function levelFromLink(hash) {
    const code = new URLSearchParams(hash.slice(1)).get('level');
    if (!code) return null;
    const binary = atob(code.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    return new TextDecoder().decode(await bytesThrough(new DecompressionStream('gzip'), bytes));
  }

  async function share() {
    const link = await shareLink();
    const field = document.getElementById('link');
    field.value = link;
    field.hidden = false;
    field.select();
    window.history.replaceState(null, '', link);
    try {
      await navigator.clipboard.writeText(link);
      status.textContent = 'The link is copied: it opens this level in the editor.';
    } catch {
      status.textContent = 'The link is in the field beside Share: it opens this level in the editor.';
    }
  }

  // ----- Play

  // The real game in a frame of the development page, on the level as it is
  // now (page.js writes it where --level-file reads it); the editor is left
  // untouched beneath, so Back returns to the board as it was.
  function play() {
    window.pourfallLevelToPlay = levelText();
    const box = document.getElementById('play-box');
    const old = box.querySelector('iframe');
    if (old) old.remove();
    const game = document.createElement('iframe');
    game.id = 'play-frame';
    game.title = 'The level, played';
    // Without Tutorials the level plays as for a player who has seen every one.
    const tutorialsOn = document.getElementById('tutorials').checked;
    game.src = 'dev.html?level-file=/editor-level.json&consent=skip' + (tutorialsOn ? '' : '&skip-tutorials');
    box.append(game);
    box.hidden = false;
    game.focus();
  }

  function back() {
    const box = document.getElementById('play-box');
    const game = box.querySelector('iframe');
    if (game) game.remove();
    box.hidden = true;
  }

  // ----- Start

  function start() {
    catalogue = JSON.parse(game.editorCatalogue());
    board.cells = new Array(board.columns * board.rows).fill(null);
    buildPalette();
    buildGoals();
    columnsInput.addEventListener('input', resize);
    rowsInput.addEventListener('input', resize);
    for (const input of [movesInput, anyColorInput]) input.addEventListener('input', changed);
    dragInput.addEventListener('change', changed);
    document.getElementById('add-color').addEventListener('click', () => {
      colors.push({ color: '', amount: 0 });
      renderColors();
      changed();
    });
    document.getElementById('add-tutorial').addEventListener('click', () => {
      tutorials.push({ entry: { template: tutorialTemplates[0] }, cell: null });
      renderTutorials();
      changed();
    });
    document.getElementById('place-highlight').addEventListener('click', () => {
      startPlacing({ highlight: true }, 'the highlight point shows');
    });
    document.getElementById('remove-highlight').addEventListener('click', () => {
      highlight = null;
      renderTutorials();
      changed();
    });
    renderTutorials();
    document.getElementById('undo').addEventListener('click', undo);
    document.getElementById('redo').addEventListener('click', redo);
    document.getElementById('export').addEventListener('click', exportLevel);
    const shipped = document.getElementById('shipped');
    for (const id of catalogue.levels) shipped.append(new Option(`Level ${id}`, id));
    document.getElementById('open-shipped').addEventListener('click', () => {
      if (openLevel(game.levelText(shipped.value))) status.textContent = `Level ${shipped.value}, as shipped.`;
    });
    const file = document.getElementById('file');
    file.addEventListener('change', async () => {
      if (!file.files[0]) return;
      const name = file.files[0].name;
      if (openLevel(await file.files[0].text())) status.textContent = `${name}, opened.`;
      file.value = '';
    });
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && placing) {
        stopPlacing();
        status.textContent = 'Nothing placed.';
        return;
      }
      // A field keeps its own undo of the text typed in it.
      if (!(event.ctrlKey || event.metaKey) || event.target.closest('input, select')) return;
      const key = event.key.toLowerCase();
      if (key === 'z' && !event.shiftKey) undo();
      else if ((key === 'z' && event.shiftKey) || key === 'y') redo();
      else return;
      event.preventDefault();
    });
    document.getElementById('share').addEventListener('click', share);
    document.getElementById('play').addEventListener('click', play);
    document.getElementById('restart').addEventListener('click', play);
    document.getElementById('back').addEventListener('click', back);
    changed();
    status.textContent = 'Every change is checked by the game.';
    openLink().finally(() => {
      document.body.dataset.state = 'ready';
    });
    // A link pasted into the address bar of an open editor changes only the fragment.
    window.addEventListener('hashchange', openLink);
  }

  function openLink() {
    return levelFromLink(location.hash).then((text) => {
      if (text !== null && openLevel(text)) status.textContent = 'The level from the link.';
    }, (e) => {
      status.textContent = 'The link holds no level this editor can read (' + e.message + ').';
    });
  }

  // The frame's page answers once the game's main() has run.
  function waitForGame() {
    const page = frame.contentWindow;
    const module = page && page.Module;
    if (module && module.checkLevel && module.editorCatalogue && module.levelText) {
      game = module;
      start();
      return;
    }
    if (page && page.document.body && page.document.body.dataset.state === 'failed') {
      status.textContent = 'The game could not start: ' + page.document.getElementById('message').textContent;
      document.body.dataset.state = 'failed';
      return;
    }
    setTimeout(waitForGame, 100);
  }
  waitForGame();

  // For the console and the tests: the level's text as the editor would save it.
  window.editorLevelText = () => levelText();
})();
