// SPDX-License-Identifier: MIT
// The page around one game: the text screen on a canvas, the keys, the speaker, and the game's
// files kept in the browser's storage. The game's device routines reach it as Module.page.
'use strict';
(() => {
  const Rows = 25;
  const Columns = 80;
  const BytesPerCell = 4;  // as the device sends them: code, foreground + 1, background + 1, blink
  const GlyphWidth = 8;
  const GlyphHeight = 16;
  const Width = Columns * GlyphWidth;
  const Height = Rows * GlyphHeight;
  // The VGA's sixteen colours; 0 in a cell stands for the start-up colours, light grey on black.
  const Palette = [
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
  ];
  const StartupForeground = 7;
  const StartupBackground = 0;
  const BlinkHalfPeriodMs = 267;    // the VGA turns blinking text every 16 frames at 60 Hz
  const CursorScanLines = [14, 15];  // the PC's underline cursor
  const Volume = 0.08;
  const BellHz = 880;
  const BellSeconds = 0.15;
  const AudioLeadSeconds = 0.03;  // a wait ends this early, so the next tone is scheduled in time
  const AudioLateSeconds = 0.25;  // a program this far behind the audio clock starts afresh
  const ClosedPage = -2;
  const BreakKey = -1;
  const Folder = '/play';  // the game's working folder: its files are the stored ones
  const TouchKeys = ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F', 'G',
                     'Enter', 'Backspace', 'Escape', 'F3'];

  const script = document.currentScript;
  const game = script.dataset.game;
  const site = script.dataset.site;
  const element = (id) => document.getElementById(id);
  const canvas = element('screen');
  const context = canvas.getContext('2d');
  const image = context.createImageData(Width, Height);

  // ---- stored files: one IndexedDB store per origin, a record per file name, its bytes as written

  // Opened once and kept: a page being closed has time only to start a transaction, not to open.
  let openedStore = null;
  const store = new Promise((resolve, reject) => {
    const request = indexedDB.open('pcgames', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onsuccess = () => resolve(openedStore = request.result);
    request.onerror = () => reject(request.error);
  });
  store.catch(() => {});  // said once, where the files are first read

  const transactIn = (db, mode, work) => new Promise((resolve, reject) => {
    const transaction = db.transaction('files', mode);
    const result = work(transaction.objectStore('files'));
    transaction.oncomplete = () => resolve(result.result);
    transaction.onerror = () => reject(transaction.error);
  });

  const transact = (mode, work) =>
    (openedStore ? transactIn(openedStore, mode, work) : store.then((db) => transactIn(db, mode, work)));

  const readStoredFiles = async () => {
    const files = new Map();
    const names = await transact('readonly', (store) => store.getAllKeys());
    for (const name of names)
      files.set(name, await transact('readonly', (store) => store.get(name)));
    return files;
  };

  const storeFile = (name, bytes) => transact('readwrite', (store) => store.put(bytes, name));

  const sameBytes = (a, b) => a !== undefined && a.length === b.length && a.every((v, i) => v === b[i]);

  // ---- the font: the PC's glyph for each code page 437 code, 16 rows of 8 bits

  const loadScript = (source) => new Promise((resolve, reject) => {
    const tag = document.createElement('script');
    tag.src = source;
    tag.onload = resolve;
    tag.onerror = reject;
    document.head.appendChild(tag);
  });

  // The font comes as a script setting pcFont, its bytes in base64.
  const fontBytes = loadScript(`${site}vga16.js`).then(() => Uint8Array.from(atob(globalThis.pcFont), (c) => c.charCodeAt(0)));

  // A PSF1 font's glyphs by the Unicode characters its table gives them.
  const psfGlyphs = (bytes) => {
    const count = bytes[2] & 1 ? 512 : 256;
    const size = bytes[3];
    const byCharacter = new Map();
    let glyph = 0;
    let inSequence = false;
    for (let at = 4 + count * size; at + 1 < bytes.length && glyph < count; at += 2) {
      const value = bytes[at] | bytes[at + 1] << 8;
      if (value === 0xffff) {
        ++glyph;
        inSequence = false;
      } else if (value === 0xfffe) {
        inSequence = true;
      } else if (!inSequence && !byCharacter.has(value)) {
        byCharacter.set(value, bytes.subarray(4 + glyph * size, 4 + glyph * size + GlyphHeight));
      }
    }
    return byCharacter;
  };

  // Block shapes the font lacks, drawn as the VGA draws them: each a row's bits for every row.
  const BlockGlyphs = new Map([
    [0x2580, (y) => (y < 8 ? 0xff : 0)],          // upper half block
    [0x2584, (y) => (y >= 8 ? 0xff : 0)],         // lower half block
    [0x258c, () => 0xf0],                         // left half block
    [0x2590, () => 0x0f],                         // right half block
    [0x2593, (y) => (y % 2 ? 0x77 : 0xdd)],       // dark shade
    [0x25ac, (y) => (y >= 11 && y <= 14 ? 0xfe : 0)],  // black rectangle
  ]);

  // A glyph the font lacks, drawn by the browser's own font into the same cell.
  const drawnGlyph = (character) => {
    const cell = document.createElement('canvas');
    cell.width = GlyphWidth;
    cell.height = GlyphHeight;
    const pen = cell.getContext('2d');
    pen.fillStyle = '#fff';
    pen.font = '13px monospace';
    pen.textAlign = 'center';
    pen.textBaseline = 'middle';
    pen.fillText(String.fromCodePoint(character), GlyphWidth / 2, GlyphHeight / 2, GlyphWidth);
    const pixels = pen.getImageData(0, 0, GlyphWidth, GlyphHeight).data;
    const rows = new Uint8Array(GlyphHeight);
    for (let y = 0; y < GlyphHeight; ++y)
      for (let x = 0; x < GlyphWidth; ++x)
        if (pixels[(y * GlyphWidth + x) * 4 + 3] > 96)
          rows[y] |= 0x80 >> x;
    return rows;
  };

  let glyphs = null;      // by code page 437 code
  let characters = null;  // the Unicode character of each code, for text outside the screen

  const buildGlyphs = async (module) => {
    const byCharacter = psfGlyphs(await fontBytes);
    characters = Array.from({length: 256}, (_, code) => module._web_glyph(code));
    const blockGlyph = (character) => Uint8Array.from({length: GlyphHeight}, (_, y) => BlockGlyphs.get(character)(y));
    glyphs = characters.map((character) => byCharacter.get(character) ||
                            (BlockGlyphs.has(character) ? blockGlyph(character) : drawnGlyph(character)));
    markAll();
  };

  // ---- the screen: what the game presented, what is drawn, and the cells that differ

  let wanted = new Uint8Array(Rows * Columns * BytesPerCell);
  let columns = Columns;
  let cursor = {column: 1, row: 1};
  let blinkOn = true;
  const dirty = new Set();
  let frameAsked = false;
  let firstScreenAt = null;  // since the navigation began, for the benchmark

  const askFrame = () => {
    if (!frameAsked) {
      frameAsked = true;
      requestAnimationFrame(drawFrame);
    }
  };

  const cellIndex = (column, row) => (row - 1) * Columns + column - 1;

  const markAll = () => {
    for (let i = 0; i < Rows * Columns; ++i)
      dirty.add(i);
    askFrame();
  };

  const drawCell = (index) => {
    const row = Math.floor(index / Columns);
    const column = index % Columns;
    if (column >= columns)
      return;
    const cellWidth = Width / columns;
    const at = index * BytesPerCell;
    const code = wanted[at];
    const foreground = Palette[wanted[at + 1] ? wanted[at + 1] - 1 : StartupForeground];
    const background = Palette[wanted[at + 2] ? wanted[at + 2] - 1 : StartupBackground];
    const showText = !wanted[at + 3] || blinkOn;
    const showCursor = blinkOn && index === cellIndex(cursor.column, cursor.row);
    const glyph = glyphs[code];
    for (let y = 0; y < GlyphHeight; ++y) {
      const underline = showCursor && CursorScanLines.includes(y);
      const bits = showText ? glyph[y] : 0;
      let pixel = ((row * GlyphHeight + y) * Width + column * cellWidth) * 4;
      for (let x = 0; x < cellWidth; ++x, pixel += 4) {
        const on = underline || (bits & (0x80 >> Math.floor(x * GlyphWidth / cellWidth))) !== 0;
        const colour = on ? foreground : background;
        image.data[pixel] = colour >> 16;
        image.data[pixel + 1] = colour >> 8 & 0xff;
        image.data[pixel + 2] = colour & 0xff;
        image.data[pixel + 3] = 0xff;
      }
    }
  };

  // Only the cells that changed since the last frame are drawn, at most once a frame.
  function drawFrame() {
    frameAsked = false;
    if (!glyphs)
      return;
    for (const index of dirty)
      drawCell(index);
    dirty.clear();
    context.putImageData(image, 0, 0);
    if (firstScreenAt === null && run.module)
      firstScreenAt = performance.now();
  }

  const present = (cells, newColumns, column, row) => {
    if (newColumns !== columns) {
      columns = newColumns;
      wanted.set(cells);
      markAll();
    }
    for (let i = 0; i < Rows * Columns; ++i)
      for (let b = 0; b < BytesPerCell; ++b)
        if (wanted[i * BytesPerCell + b] !== cells[i * BytesPerCell + b]) {
          dirty.add(i);
          break;
        }
    wanted.set(cells);
    dirty.add(cellIndex(cursor.column, cursor.row));
    cursor = {column, row};
    dirty.add(cellIndex(column, row));
    askFrame();
  };

  setInterval(() => {
    blinkOn = !blinkOn;
    for (let i = 0; i < Rows * Columns; ++i)
      if (wanted[i * BytesPerCell + 3])
        dirty.add(i);
    dirty.add(cellIndex(cursor.column, cursor.row));
    askFrame();
  }, BlinkHalfPeriodMs);

  // Whole-pixel scaling, in the display's own pixels, where the window has room for it; otherwise
  // the largest fit. Room is left below the screen for the page's buttons.
  const fitScreen = () => {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(window.innerWidth / Width, (window.innerHeight - 96) / Height) * ratio;
    const scale = (room >= 1 ? Math.floor(room) : Math.max(room, 0.25)) / ratio;
    canvas.style.width = `${Width * scale}px`;
    canvas.style.height = `${Height * scale}px`;
  };
  window.addEventListener('resize', fitScreen);
  fitScreen();

  // ---- the speaker: square waves on the audio clock

  let audio = null;
  let audioCursor = 0;  // the audio time the program's waits have reached
  let audioIdle = true;  // the program has waited for a key since
  let sounding = null;
  const tones = [];     // every tone scheduled: frequency, start and stop on the audio clock

  const audioRunning = () => audio !== null && audio.state === 'running';

  const unlockAudio = () => {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!audio && AudioContext)
      audio = new AudioContext();
    if (audio)
      audio.resume();
  };

  // The program's time on the audio clock: ahead of it by up to the lead while a tune plays, so
  // notes follow each other exactly, and kept so when the page runs a little late; caught up with
  // it after a key wait or when far behind. A sounding tone keeps it, so the tone lasts exactly
  // as long as the waits made while it sounds.
  const audioNow = () => {
    if (!sounding && (audioIdle || audio.currentTime > audioCursor + AudioLateSeconds))
      audioCursor = Math.max(audioCursor, audio.currentTime);
    audioIdle = false;
    return audioCursor;
  };

  const squareWave = (frequency, start) => {
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    gain.gain.value = Volume;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(start);
    return oscillator;
  };

  const toneOff = () => {
    if (!sounding)
      return;
    const stop = audioNow();
    sounding.oscillator.stop(stop);
    sounding.record.stop = stop;
    sounding = null;
  };

  const toneOn = (frequency) => {
    toneOff();
    if (!audioRunning())
      return;  // no sound yet: the waits still last as long
    const start = audioNow();
    const record = {frequency, start, stop: null};
    tones.push(record);
    sounding = {oscillator: squareWave(frequency, start), record};
  };

  const bell = () => {
    if (audioRunning())
      squareWave(BellHz, audio.currentTime).stop(audio.currentTime + BellSeconds);
  };

  const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // A wait measured by the audio clock while sound runs, so that a tune keeps its rhythm; the
  // page's own clock bounds it should the audio clock stall.
  const sleep = async (milliseconds) => {
    if (!audioRunning())
      return delay(milliseconds);
    audioNow();
    audioCursor += milliseconds / 1000;
    const deadline = performance.now() + milliseconds + 100;
    for (;;) {
      const left = audioCursor - AudioLeadSeconds - audio.currentTime;
      if (left <= 0 || performance.now() >= deadline || closing)
        return undefined;
      await delay(Math.min(left * 1000, deadline - performance.now()));
    }
  };

  // ---- keys

  let keys = [];
  const keyLog = globalThis.pcTestHook ? [] : null;  // every code queued, for the test pages
  let waiter = null;
  let breakPending = false;
  let closing = false;

  const wake = () => {
    if (!waiter)
      return;
    const value = closing ? ClosedPage : breakPending ? BreakKey : keys.length ? keys.shift() : undefined;
    if (value !== undefined) {
      const resolve = waiter;
      waiter = null;
      resolve(value);
    }
  };

  // -1 for Ctrl-Break, 0 for a key the browser keeps, else the codes' count and codes (device.cpp).
  // Called directly: ccall would wait for the suspended program to finish.
  const pressKey = (name, shift, alt, ctrl) => {
    const module = run.module;
    const bytes = new TextEncoder().encode(name);
    const text = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, text);
    module.HEAPU8[text + bytes.length] = 0;
    const result = module._web_key_down(text, shift ? 1 : 0, alt ? 1 : 0, ctrl ? 1 : 0);
    module._free(text);
    if (result === 0)
      return false;
    if (result === BreakKey)
      breakPending = true;
    for (let i = 0; i < (result & 0xff); ++i) {
      keys.push(result >> (8 + 8 * i) & 0xff);
      if (keyLog)
        keyLog.push(keys[keys.length - 1]);
    }
    wake();
    return true;
  };

  let keyWaits = 0;  // for the test pages: a key wait begun since a key was pressed

  const nextKey = () => {
    persistFiles();
    audioIdle = true;
    ++keyWaits;
    return new Promise((resolve) => {
      waiter = resolve;
      wake();
    });
  };

  const takeBreak = () => {
    const pending = breakPending;
    breakPending = false;
    return pending;
  };

  // ---- one run of the game

  const run = {module: null, running: false, exitCode: null, report: ''};
  let saved = new Map();  // the files as last stored

  const persistFiles = () => {
    if (!run.module || !run.module.FS)
      return;
    const fs = run.module.FS;
    for (const name of fs.readdir(Folder)) {
      const path = `${Folder}/${name}`;
      if (!fs.isFile(fs.stat(path).mode))
        continue;
      const bytes = fs.readFile(path);
      if (sameBytes(saved.get(name), bytes))
        continue;
      saved.set(name, bytes);
      storeFile(name, bytes).catch(() => showNotice('The browser did not keep the file ' + name + '.'));
      offerDownloads();
    }
  };

  // A link per stored file, to take it to a terminal installation of the game.
  const offerDownloads = () => {
    const list = element('files');
    for (const old of list.querySelectorAll('a'))
      URL.revokeObjectURL(old.href);
    list.replaceChildren(...Array.from(saved, ([name, bytes]) => {
      const link = document.createElement('a');
      link.download = name;
      link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      link.textContent = `Download ${name}`;
      return link;
    }));
  };

  const showNotice = (text) => {
    element('notice').textContent = text;
  };

  // ---- a file brought in by the player: taken only if the game itself reads it

  const rowText = (codes) => Array.from(codes, (code) => String.fromCodePoint(characters ? characters[code] : code)).join('');

  // A run of the game up to its first key wait, on the file alone (none: on no file), in a module
  // of its own: the screen it shows then as text rows, or how it ended.
  const trialRun = (name, bytes) => new Promise((resolve) => {
    let shown = new Uint8Array(0);
    const trial = {
      present: (cells) => { shown = cells.filter((_, i) => i % BytesPerCell === 0); },
      nextKey: () => {
        resolve({rows: Array.from({length: Rows}, (_, row) => rowText(shown.subarray(row * Columns, (row + 1) * Columns)))});
        return new Promise(() => {});  // the trial stays suspended and is dropped
      },
      end: (exitCode, report) => resolve({exitCode, report}),
      bell: () => {}, toneOn: () => {}, toneOff: () => {}, takeBreak: () => false, discardKeys: () => {},
      sleep: () => delay(0), writeOutput: () => {},
    };
    const module = {
      page: trial,
      arguments: [],
      print: () => {},
      printErr: () => {},
      preRun: [() => {
        module.FS.mkdir(Folder);
        if (bytes)
          module.FS.writeFile(`${Folder}/${name}`, bytes);
        module.FS.chdir(Folder);
      }],
    };
    window.createGame(module).catch((error) => resolve({exitCode: 1, report: String(error)}));
  });

  // The game's verdict on a file: refused with the game's own report when reading it ends the run;
  // refused when the game starts as on no file (it is not the game's); otherwise taken, with
  // the lines the game says on reading it.
  const judgeFile = async (name, bytes) => {
    await loadGameScript;
    const [withFile, withoutFile] = await Promise.all([trialRun(name, bytes), trialRun(name, null)]);
    if (withFile.rows === undefined)
      return {taken: false, text: `${name} was not loaded: ${withFile.report}`};
    const shownAnyway = new Set(withoutFile.rows);
    const said = withFile.rows.filter((row) => !shownAnyway.has(row)).map((row) => row.trim());
    if (said.length === 0)
      return {taken: false, text: `${name} was not loaded: ${game} does not read it as its own file.`};
    return {taken: true, text: `${name} loaded: ${said.join(' ')}`};
  };

  // The stored file replaced, and the running game's too, as a file copied into its folder.
  const takeFile = async (name, bytes) => {
    await storeFile(name, bytes);
    saved.set(name, bytes);
    offerDownloads();
    if (run.running && run.module && run.module.FS)
      run.module.FS.writeFile(`${Folder}/${name}`, bytes);
  };

  const loadFile = async (picked) => {
    const name = script.dataset.keeps;
    const bytes = new Uint8Array(await picked.arrayBuffer());
    const verdict = await judgeFile(name, bytes);
    if (verdict.taken)
      await takeFile(name, bytes).catch(() => { verdict.text = `The browser did not keep the file ${name}.`; });
    showNotice(verdict.text);
  };

  const textOf = (bytes) => Array.from(bytes, (code) => code === 10 ? '\n' : code === 13 ? '' :
                                        String.fromCodePoint(characters ? characters[code] : code)).join('');

  const end = (exitCode, report) => {
    toneOff();
    persistFiles();
    run.running = false;
    run.exitCode = exitCode;
    run.report = report;
    const lines = [report, exitCode === 0 ? 'The game has ended.' : `The game ended with exit code ${exitCode}.`];
    element('end-text').textContent = lines.filter((line) => line).join('\n');
    element('end').hidden = false;
    element('again').focus();
  };

  const page = {
    present, bell, nextKey, takeBreak, sleep, toneOn, toneOff, end,
    discardKeys: () => { keys = []; },
    writeOutput: (bytes) => { element('output').textContent += textOf(bytes); },
  };

  const loadGameScript = loadScript(`${site}${game}.js`);

  const startRun = async () => {
    await Promise.all([loadGameScript, filesRead]);
    keys = [];
    breakPending = false;
    run.running = true;
    run.exitCode = null;
    element('end').hidden = true;
    element('output').textContent = '';
    const module = {
      page,
      arguments: [],
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      preRun: [() => {
        const fs = module.FS;
        if (!fs)
          return;
        fs.mkdir(Folder);
        for (const [name, bytes] of saved)
          fs.writeFile(`${Folder}/${name}`, bytes);
        fs.chdir(Folder);
      }],
      onRuntimeInitialized: () => {
        run.module = module;
        if (!glyphs)
          buildGlyphs(module);
      },
    };
    window.createGame(module).catch((error) => {
      if (run.running)
        end(run.exitCode || 1, String(error));
    });
  };

  // The browser lets a page sound only after a key or a tap: the start screen asks for one.
  const start = () => {
    if (element('start').hidden)
      return;
    element('start').hidden = true;
    unlockAudio();
    startRun();
  };

  window.addEventListener('keydown', (event) => {
    if (!element('start').hidden) {
      event.preventDefault();
      start();
      return;
    }
    if (!run.running || !run.module || event.metaKey)
      return;
    if (pressKey(event.key, event.shiftKey, event.altKey, event.ctrlKey))
      event.preventDefault();
  });
  element('start').addEventListener('click', start);

  // Closing the page during a run ends it as a hang-up does: the run's ending work, then its files
  // stored. Hiding it only stores what the game has written.
  window.addEventListener('pagehide', () => {
    if (!run.running || !run.module)
      return;
    closing = true;
    run.module._web_page_closing();
    persistFiles();
    wake();
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden')
      persistFiles();
  });

  if (script.dataset.keeps) {
    const input = element('load-file');
    input.addEventListener('change', () => {
      const [picked] = input.files;
      input.value = '';  // the same file may be picked again
      if (picked)
        loadFile(picked).catch((error) => showNotice(`${picked.name} was not loaded: ${error}`)).then(() => input.blur());
    });
    element('load-label').textContent = `Load ${script.dataset.keeps}: `;
    element('load').hidden = false;
  }

  element('again').addEventListener('click', () => {
    element('again').blur();  // the keys are the game's again
    startRun();
  });

  // On-screen keys where there is no physical keyboard.
  if (window.matchMedia('(hover: none) and (pointer: coarse)').matches) {
    const row = element('touch-keys');
    for (const name of TouchKeys) {
      const button = document.createElement('button');
      button.textContent = name === 'Escape' ? 'Esc' : name === 'Backspace' ? '\u2190' : name;
      button.addEventListener('click', () => {
        if (run.running && run.module)
          pressKey(name, 0, 0, 0);
      });
      row.appendChild(button);
    }
    row.hidden = false;
  }

  // The test pages' hook: the screen as presented, the tones scheduled, the run's end.
  if (globalThis.pcTestHook) {
    globalThis.pcTestHook({
      started: () => element('start').hidden && run.module !== null,
      running: () => run.running,
      exitCode: () => run.exitCode,
      report: () => run.report,
      columns: () => columns,
      cursor: () => ({...cursor}),
      cells: () => Array.from(wanted),
      tones: () => tones.map((tone) => ({...tone})),
      keyLog: () => keyLog.splice(0),
      keyWaits: () => keyWaits,
      waitsForKey: () => waiter !== null && keys.length === 0,
      firstScreenMs: () => firstScreenAt,
      audioState: () => (audio ? audio.state : 'none'),
      storedFiles: readStoredFiles,
    });
  }

  const filesRead = readStoredFiles()
    .then((files) => {
      saved = files;
      offerDownloads();
    })
    .catch(() => showNotice('This browser keeps no files for the page: the hall of fame lasts one visit.'));
})();
