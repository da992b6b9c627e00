// SPDX-License-Identifier: MIT
// The drill's page with a small tablerun.sta and with a teacher's file of 50 MB (a valid hall of
// fame followed by blanks) loaded through its load button: the page's second load, the key echo,
// the drill's own time for a game answered at once, and what the browser stores. Run by
// run_browser_tests.sh --key-echo [KEYS]; one line of figures per file.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {startServer, launch, openGame} = require('./browser.js');
const {ReadyPrompt, Task, answerAllTasks, statisticsText, emptyPlaces} = require('./drill.js');

const keys = Number(process.argv[2] || 40);
const Hall = statisticsText([['DEE', 9.25], ['EVA', 11.5], ...emptyPlaces(13)], 7);
const Files = [['small', 0], ['50 MB', 50 * 1024 * 1024]];

// Runs in the page before its scripts: from each keydown to the moment the game waits for the
// next key (the key taken, echoed and presented), in milliseconds, looked at after every task.
const timeEchoes = () => {
  globalThis.pcEchoMs = [];
  const channel = new MessageChannel();
  let pending = null;
  channel.port1.onmessage = () => {
    if (!pending)
      return;
    if (pcTest.keyWaits() > pending.waits && pcTest.waitsForKey()) {
      pcEchoMs.push(performance.now() - pending.start);
      pending = null;
    } else {
      channel.port2.postMessage(0);
    }
  };
  window.addEventListener('keydown', () => {
    pending = {start: performance.now(), waits: pcTest.keyWaits()};
    channel.port2.postMessage(0);
  }, true);
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const measure = async (browser, address, blanks) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'key-echo-'));
  const file = path.join(folder, 'tablerun.sta');
  fs.writeFileSync(file, Buffer.concat([Buffer.from(Hall, 'latin1'), Buffer.alloc(blanks, ' ')]));
  const game = await openGame(browser, address, 'tablerun', {}, (page) => page.evaluateOnNewDocument(timeEchoes));
  try {
    await game.waitForText(ReadyPrompt);
    await (await game.page.$('#load-file')).uploadFile(file);
    await game.page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    const stored = await game.page.evaluate(async () => (await pcTest.storedFiles()).get('tablerun.sta').length);

    const loadStart = Date.now();
    await game.reload();
    await game.waitForText(ReadyPrompt);
    const loadMs = Date.now() - loadStart;

    await game.type('g');
    await game.waitFor(async (rows) => {
      const cursor = await game.cursor();
      return Task.test(rows[cursor.row - 1].slice(0, cursor.column - 1));
    }, 'the first task');
    await game.page.evaluate(() => { pcEchoMs.length = 0; });
    for (let i = 0; i < keys; ++i)
      await game.pressAndSettle(i % 2 === 0 ? '7' : 'Backspace');
    const echoes = await game.page.evaluate(() => pcEchoMs);
    const drillTime = await answerAllTasks(game);
    return {stored, loadMs, echo: median(echoes), slowest: Math.max(...echoes), drillTime};
  } finally {
    await game.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
};

(async () => {
  const server = await startServer();
  const chromium = await launch();
  try {
    for (const [name, blanks] of Files) {
      const figures = await measure(chromium.browser, server.address, blanks);
      console.log(`${name}: stored ${figures.stored} bytes; second load to the ready prompt ${figures.loadMs} ms; ` +
                  `key echo ${figures.echo.toFixed(2)} ms (median of ${keys}; ` +
                  `slowest ${figures.slowest.toFixed(2)} ms); ` +
                  `drill's time ${figures.drillTime.toFixed(2)} s`);
    }
  } finally {
    await chromium.close();
    server.stop();
  }
})();
