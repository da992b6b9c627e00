// SPDX-License-Identifier: MIT
// The games' test pages in Debian's chromium, headless, served from 127.0.0.1: real key events
// in, the screen as the page's device holds it out.
'use strict';
const {spawn} = require('node:child_process');
const {before, after} = require('node:test');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const Site = process.env.WEB_SITE || path.resolve(__dirname, '../../build/web');
const Chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const Rows = 25;
const Columns = 80;
const BytesPerCell = 4;

// python3's http.server on a free port of 127.0.0.1, a plain web server (no class server): its
// address and a way to stop it.
const startServer = () => new Promise((resolve, reject) => {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', Site],
                       {stdio: ['ignore', 'pipe', 'ignore']});
  let said = '';
  server.stdout.on('data', (chunk) => {
    said += chunk;
    const port = /port (\d+)/.exec(said);
    if (port)
      resolve({address: `http://127.0.0.1:${port[1]}`, stop: () => server.kill()});
  });
  server.on('exit', (code) => reject(new Error(`http.server ended with ${code}`)));
});

// The project's class server (a build's pcgames-server), serving the site on 127.0.0.1 and
// keeping tablerun.sta in folder, where it is started as ./play web starts it; on the port given,
// or a free one. Its address, its port and stop(), which waits for it to end. asUser: a user
// and group id it is started as (through setpriv; only root may).
const ClassServer = process.env.CLASS_SERVER || path.join(process.env.TERMINAL_BUILD || '', 'pcgames-server');
const startClassServer = (folder, {port = 0, asUser = null} = {}) => new Promise((resolve, reject) => {
  const command = [ClassServer, '--site', Site, '--port', String(port)];
  const user = asUser === null ? [] : ['setpriv', `--reuid=${asUser}`, `--regid=${asUser}`, '--clear-groups', '--'];
  const [program, ...args] = [...user, ...command];
  const server = spawn(program, args, {cwd: folder, stdio: ['ignore', 'pipe', 'pipe']});
  let said = '';
  const ended = new Promise((done) => server.once('exit', done));
  const hear = (chunk) => {
    said += chunk;
    const address = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
    if (address) {
      resolve({
        address: `http://127.0.0.1:${address[1]}`,
        port: Number(address[1]),
        said: () => said,
        stop: () => {
          server.kill('SIGTERM');
          return ended;
        },
      });
    }
  };
  server.stdout.on('data', hear);
  server.stderr.on('data', (chunk) => { said += chunk; });
  server.once('exit', (code) => reject(new Error(`pcgames-server ended with ${code}: ${said}`)));
});

// Chromium on a profile of its own, removed when it is closed; or on the profile folder given,
// which is left as the browser leaves it (kill() ends the browser as a crash or the system does).
const launch = async (keptProfile) => {
  const profile = keptProfile || fs.mkdtempSync(path.join(os.tmpdir(), 'web-test-profile-'));
  const browser = await puppeteer.launch({
    executablePath: Chromium,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      if (!keptProfile)
        fs.rmSync(profile, {recursive: true, force: true});
    },
    kill: () => new Promise((resolve) => {
      const process = browser.process();
      if (process.exitCode !== null || process.signalCode !== null) {
        resolve();
        return;
      }
      process.once('exit', resolve);
      process.kill('SIGKILL');
    }),
  };
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until check() holds, looking every 20 ms; what it gave then.
const until = async (check, what, timeoutMs = 10000) => {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const result = await check();
    if (result)
      return result;
    if (Date.now() > deadline)
      throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
};

// A test file's web server and browser: started before its tests, stopped after them.
const serveAndLaunch = () => {
  const held = {server: null, chromium: null};
  before(async () => {
    held.server = await startServer();
    held.chromium = await launch();
  });
  after(async () => {
    await held.chromium.close();
    held.server.stop();
  });
  return held;
};

// Work on a page before it is opened: every call of its scripts that reaches the browser's storage,
// its locks or the network counted, in pcOutsideCalls.
const countOutsideCalls = (page) => page.evaluateOnNewDocument(() => {
  globalThis.pcOutsideCalls = 0;
  const counted = [[IDBFactory.prototype, 'open'], [IDBDatabase.prototype, 'transaction'],
                   [LockManager.prototype, 'request'], [LockManager.prototype, 'query'], [globalThis, 'fetch'],
                   [XMLHttpRequest.prototype, 'open']];
  for (const [owner, name] of counted) {
    const original = owner[name];
    owner[name] = function (...args) {
      ++globalThis.pcOutsideCalls;
      return original.apply(this, args);
    };
  }
});

// A game's page in a browser context of its own (its own stored files), started with a key as
// a player starts it.
// files: {name: text} stored in the browser first, as an earlier run would have left them.
// prepare: work on the page before it is opened (a clock of the test's own, say).
const openGame = async (browser, address, game, files = {}, prepare = async () => {}) => {
  const context = await browser.createBrowserContext();
  const session = await openGameIn(context, address, game, files, prepare);
  session.close = () => context.close();
  return session;
};

// The same in a new tab of a browser context given: the tabs of one context share their storage,
// as a browser's tabs of one site do. Its close() closes the tab.
const openGameIn = async (context, address, game, files = {}, prepare = async () => {}) => {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await prepare(page);
  await page.goto(`${address}/test/${game}.html`);
  if (Object.keys(files).length > 0) {
    await page.evaluate(storeFiles, files);
    await page.reload();
  }
  const session = makeSession(page, errors);
  session.close = () => page.close();
  await session.start();
  return session;
};

// Runs in the page: the files put where the page keeps them, each text's characters as bytes.
// The database is opened at whatever version the page made it.
const storeFiles = (files) => new Promise((resolve, reject) => {
  const request = indexedDB.open('pcgames');
  request.onupgradeneeded = () => request.result.createObjectStore('files');
  request.onsuccess = () => {
    const transaction = request.result.transaction('files', 'readwrite');
    for (const [name, text] of Object.entries(files))
      transaction.objectStore('files').put(Uint8Array.from(text, (c) => c.charCodeAt(0)), name);
    transaction.oncomplete = () => {
      request.result.close();
      resolve();
    };
    transaction.onerror = () => reject(transaction.error);
  };
  request.onerror = () => reject(request.error);
});

// Runs in the page: every record of one of the page's stores (every stored file's bytes, by
// name, unless told), as arrays of numbers where they are bytes.
const readFiles = (storeName = 'files') => new Promise((resolve, reject) => {
  const request = indexedDB.open('pcgames');
  request.onupgradeneeded = () => request.result.createObjectStore('files');
  request.onsuccess = () => {
    const files = {};
    if (!request.result.objectStoreNames.contains(storeName)) {
      request.result.close();
      resolve(files);
      return;
    }
    const store = request.result.transaction(storeName, 'readonly').objectStore(storeName);
    const cursor = store.openCursor();
    cursor.onsuccess = () => {
      if (!cursor.result) {
        request.result.close();
        resolve(files);
        return;
      }
      const value = cursor.result.value;
      files[cursor.result.key] = value instanceof Uint8Array ? Array.from(value)
                                                             : {...value, save: Array.from(value.save)};
      cursor.result.continue();
    };
    cursor.onerror = () => reject(cursor.error);
  };
  request.onerror = () => reject(request.error);
});

const makeSession = (page, errors) => {
  const session = {
    page,
    errors,
    start: async () => {
      await page.waitForFunction(() => globalThis.pcTest !== undefined);
      await page.keyboard.press('Space');
      await page.waitForFunction(() => pcTest.started());
    },
    // Every row as text: a character per cell of the mode's columns, code page 437 codes as
    // their Latin-1 characters (the games' texts are ASCII).
    screen: async () => {
      const [cells, columns] = await page.evaluate(() => [pcTest.cells(), pcTest.columns()]);
      const rows = [];
      for (let row = 0; row < Rows; ++row) {
        let text = '';
        for (let column = 0; column < columns; ++column)
          text += String.fromCharCode(cells[(row * Columns + column) * BytesPerCell]);
        rows.push(text);
      }
      return rows;
    },
    cell: async (column, row) => {
      const cells = await page.evaluate(() => pcTest.cells());
      const at = ((row - 1) * Columns + column - 1) * BytesPerCell;
      return {code: cells[at], foreground: cells[at + 1] - 1, background: cells[at + 2] - 1, blink: cells[at + 3] === 1};
    },
    row: async (row) => (await session.screen())[row - 1],
    text: async () => (await session.screen()).join('\n'),
    cursor: () => page.evaluate(() => pcTest.cursor()),
    // Waits until check(screen rows) holds; the rows when it does.
    waitFor: async (check, what, timeoutMs = 15000) => {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const rows = await session.screen();
        if (await check(rows))
          return rows;
        if (Date.now() > deadline)
          throw new Error(`timed out waiting for ${what}; the screen:\n${rows.join('\n')}`);
        await sleep(20);
      }
    },
    waitForText: (text, timeoutMs) => session.waitFor((rows) => rows.join('\n').includes(text), `"${text}"`, timeoutMs),
    type: (text) => page.keyboard.type(text),
    press: (key) => page.keyboard.press(key),
    pressCtrlC: async () => {
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
    },
    // Looked at every 50 ms rather than every animation frame, which a hidden tab has none of.
    ended: () => page.waitForFunction(() => !pcTest.running() && pcTest.exitCode() !== null, {polling: 50}),
    exitCode: () => page.evaluate(() => pcTest.exitCode()),
    // Presses a key and waits until the game waits for the next one, or has ended.
    pressAndSettle: async (key) => {
      const waits = await page.evaluate(() => pcTest.keyWaits());
      await page.keyboard.press(key);
      await session.settled(waits);
    },
    settled: (waitsBefore = 0) => page.waitForFunction(
      (n) => !pcTest.running() || (pcTest.keyWaits() > n && pcTest.waitsForKey()), {polling: 50}, waitsBefore),
    // A cell on a black background as drawn on the canvas: a line per pixel row of the PC's
    // font, '#' for a lit pixel and '.' for a black one, each read at its middle on the canvas
    // as the page scaled it.
    drawnCell: (column, row) => page.evaluate((c, r) => {
      const canvas = document.getElementById('screen');
      const across = canvas.width / 640;
      const down = canvas.height / 400;
      const width = 640 / pcTest.columns();
      const height = 16;
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const lines = [];
      for (let y = 0; y < height; ++y) {
        let line = '';
        for (let x = 0; x < width; ++x) {
          const at = (Math.floor(((r - 1) * height + y + 0.5) * down) * canvas.width +
                      Math.floor(((c - 1) * width + x + 0.5) * across)) * 4;
          line += pixels[at] + pixels[at + 1] + pixels[at + 2] > 0 ? '#' : '.';
        }
        lines.push(line);
      }
      return lines;
    }, column, row),
    // What the page says at the end of the run, below the screen.
    endText: () => page.evaluate(() => document.getElementById('end-text').textContent),
    tones: () => page.evaluate(() => pcTest.tones()),
    // The files the browser keeps for the origin, read from any of its pages.
    storedFiles: () => page.evaluate(readFiles),
    // The pending saves the browser keeps, by run: {file, save, number}.
    pendingSaves: () => page.evaluate(readFiles, 'pending'),
    // The saves waiting for a class server, by their place in the outbox: {file, run, number, save}.
    outbox: () => page.evaluate(readFiles, 'outbox'),
    notice: () => page.evaluate(() => document.getElementById('notice').textContent),
    // The run's lock given up under the page, as a browser might for a page it took for gone.
    loseRunLock: async () => {
      const [run] = Object.keys(await session.pendingSaves());
      await page.evaluate((name) => navigator.locks.request(name, {steal: true}, () => {}), `pcgames run ${run}`);
    },
    reload: async () => {
      await page.reload();
      await session.start();
    },
  };
  return session;
};

module.exports = {Site, ClassServer, startServer, startClassServer, launch, serveAndLaunch, openGame, openGameIn, sleep,
                  until, countOutsideCalls};
