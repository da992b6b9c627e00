// SPDX-License-Identifier: MIT
// The drill's pages served by the project's class server, in a scratch class folder on
// 127.0.0.1: pupils' browsers and a terminal run there share one tablerun.sta; a save made while
// the server is stopped waits in the browser and arrives once the server is back, counted once
// however often it is sent; a save the server refuses shows the drill's words and waits.
'use strict';
const {describe, it, before, after} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {Site, ClassServer, startClassServer, launch, openGame, openGameIn, until, countOutsideCalls} =
  require('./browser.js');
const {ReadyPrompt, Obtained, playIntoHall, outsideCallsAcrossKeys, hallShown, withTimes, statisticsText, emptyPlaces,
       endWithCtrlCAndReload} = require('./drill.js');
const {Tablerun, startTerminalDrill} = require('./terminal_drill.js');

const Denied = 'ACCESS TO tablerun.sta DENIED BY MS-DOS';
const missing = [ClassServer, Tablerun].filter((program) => !fs.existsSync(program));
const skip = missing.length > 0 && `no ${missing.join(' or ')} (set TERMINAL_BUILD to a g++ build)`;

// Screenshots of the pages as pupils see them, beside the site's build folder, to be looked at.
const Screenshots = process.env.SCREENSHOTS || path.join(path.dirname(Site), 'web-screenshots');
const Laptop = {width: 1366, height: 768, deviceScaleFactor: 1};
const Phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

const shoot = async (game, name) => {
  fs.mkdirSync(Screenshots, {recursive: true});
  await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await game.page.screenshot({path: path.join(Screenshots, `${name}.png`)});
};

const Nobody = 65534;  // Debian's nobody and nogroup

const inPhone = (page) => page.setViewport(Phone);
const onLaptop = (page) => page.setViewport(Laptop);

let folders = [];
const classFolder = () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web-class-'));
  folders.push(folder);
  return folder;
};

const fileIn = (folder) => {
  const file = path.join(folder, 'tablerun.sta');
  return fs.existsSync(file) ? fs.readFileSync(file, 'latin1') : undefined;
};

// Runs in the page: saves put back in the outbox, as the page keeps them while they wait.
const putInOutbox = (saves) => new Promise((resolve, reject) => {
  const request = indexedDB.open('pcgames');
  request.onsuccess = () => {
    const transaction = request.result.transaction('outbox', 'readwrite');
    for (const save of saves)
      transaction.objectStore('outbox').add({...save, save: Uint8Array.from(save.save)});
    transaction.oncomplete = () => {
      request.result.close();
      resolve();
    };
    transaction.onerror = () => reject(transaction.error);
  };
  request.onerror = () => reject(request.error);
});

const outboxEmptied = (game, what, timeoutMs) =>
  until(async () => Object.keys(await game.outbox()).length === 0, what, timeoutMs);

// A retry of a waiting save comes within half a minute, however long the server was away.
const RetryWithinMs = 45000;

let chromium;

// A tablerun page (prepared as given) of a class server in a fresh class folder, for body; the page
// closed and the server stopped after it, whatever it met.
const withClassPage = async (prepare, body) => {
  const folder = classFolder();
  const server = await startClassServer(folder);
  const game = await openGame(chromium.browser, server.address, 'tablerun', {}, prepare);
  try {
    await body(game, folder);
  } finally {
    await game.close();
    await server.stop();
  }
};

before(async () => {
  if (!skip)
    chromium = await launch();
});

after(async () => {
  if (chromium)
    await chromium.close();
  for (const folder of folders)
    fs.rmSync(folder, {recursive: true, force: true});
  folders = [];
});

describe('tablerun with a class server', {skip}, () => {
  it('keeps two pupils\' games and a terminal run\'s in the class folder\'s one tablerun.sta', async () => {
    const folder = classFolder();
    const server = await startClassServer(folder);
    const secondPupil = await launch();  // another browser profile: another pupil's device
    const terminal = startTerminalDrill(folder);
    try {
      const ann = await openGame(chromium.browser, server.address, 'tablerun', {}, onLaptop);
      const bo = await openGame(secondPupil.browser, server.address, 'tablerun');
      for (const page of [ann, bo]) {
        await page.waitForText(ReadyPrompt);
        assert.equal(await page.page.evaluate(() => pcTest.onClassServer()), true);
      }
      await terminal.waitForText(ReadyPrompt);
      const cyTime = await terminal.playIntoHall('CY');

      const annTime = await playIntoHall(ann, 'ANN');
      await ann.type('e');
      await ann.ended();
      await outboxEmptied(ann, 'ANN\'s save taken');
      assert.equal(fileIn(folder), statisticsText([['ANN', annTime], ...emptyPlaces(14)], 1));
      terminal.type('e');
      assert.equal(await terminal.exitCode(), 0);

      const boTime = await playIntoHall(bo, 'BO');
      const three = withTimes([['ANN', annTime], ['CY', cyTime], ['BO', boTime]]);  // in the order saved
      assert.deepEqual(hallShown(await bo.screen()), {entries: three, count: 3},
                       'the hall after a game: the class\'s, with the pupil\'s and the terminal\'s games');
      await bo.type('e');
      await bo.ended();
      await outboxEmptied(bo, 'BO\'s save taken');
      assert.equal(fileIn(folder), statisticsText([...three, ...emptyPlaces(12)], 3));
      assert.deepEqual(await bo.pendingSaves(), {});

      // The first pupil plays again: the page reads the class's file as it now stands.
      await ann.page.click('#again');
      await ann.waitForText(Obtained);
      const annAgain = await playIntoHall(ann, 'ANN');
      const four = withTimes([...three, ['ANN', annAgain]]);
      assert.deepEqual(hallShown(await ann.screen()), {entries: four, count: 4});
      await ann.type('e');
      await ann.ended();
      await outboxEmptied(ann, 'ANN\'s second save taken');
      assert.equal(fileIn(folder), statisticsText([...four, ...emptyPlaces(11)], 4));
      assert.equal(await ann.page.$eval('#files', (files) => files.textContent), 'Download the class\'s tablerun.sta');
      assert.equal(await ann.page.$eval('#load', (load) => load.hidden), true, 'the class\'s file is the teacher\'s to bring in');
      await shoot(ann, 'class-server-laptop-saved');
      // The site's service worker keeps the pages for visits with no network, never the file.
      const kept = await until(() => ann.page.evaluate(async () => {
        if (!navigator.serviceWorker.controller)
          return null;
        const urls = [];
        for (const name of await caches.keys())
          urls.push(...(await (await caches.open(name)).keys()).map((request) => request.url));
        return urls;
      }), 'the service worker', 30000);
      assert.ok(kept.some((url) => url.endsWith('/tablerun.js')));
      assert.deepEqual(kept.filter((url) => url.includes('/class/')), []);
      assert.deepEqual([...ann.errors, ...bo.errors], []);
    } finally {
      terminal.close();
      await secondPupil.close();
      await server.stop();
    }
  });

  it('keeps a save while the server is stopped, and it arrives once the server is back, counted once', async () => {
    const folder = classFolder();
    const server = await startClassServer(folder);
    let back = null;
    const game = await openGame(chromium.browser, server.address, 'tablerun', {}, inPhone);
    try {
      await game.waitForText(ReadyPrompt);
      const deeTime = await playIntoHall(game, 'DEE');
      await server.stop();
      await game.type('e');
      await game.ended();
      assert.equal(await game.exitCode(), 0, 'the drill saves as ever');
      await until(async () => (await game.notice()).includes('does not answer'), 'the notice');
      assert.equal(await game.notice(), 'The class server does not answer. Your games wait in this browser, and ' +
                                        'go to it when it answers again.');
      assert.equal(Object.keys(await game.outbox()).length, 1);
      assert.equal(fileIn(folder), undefined);
      await shoot(game, 'class-server-phone-waiting');

      // Played on while the server is away: the hall shows the game that waits.
      await game.page.click('#again');
      await game.waitForText(Obtained);
      const evaTime = await playIntoHall(game, 'EVA');
      const both = withTimes([['DEE', deeTime], ['EVA', evaTime]]);
      assert.deepEqual(hallShown(await game.screen()), {entries: both, count: 2});
      await game.type('e');
      await game.ended();
      const waiting = await until(async () => {
        const outbox = await game.outbox();
        return Object.keys(outbox).length === 2 && outbox;
      }, 'both saves waiting');
      const runs = Object.values(waiting).map(({run, number}) => {
        assert.match(run, /^[0-9a-f]{32}$/);
        assert.ok(Number.isInteger(number) && number >= 1);
        return run;
      });
      assert.notEqual(runs[0], runs[1], 'two runs, two ids');

      back = await startClassServer(folder, {port: server.port});
      await outboxEmptied(game, 'the waiting saves sent again', RetryWithinMs);
      const saved = statisticsText([...both, ...emptyPlaces(13)], 2);
      assert.equal(fileIn(folder), saved, 'both games, each once');
      assert.equal(await game.notice(), '');

      // Were the server's answers lost on the way, the page would still hold the saves, and send
      // them again: the server takes each save once. The browser's network gone and back sends
      // what waits at once.
      await game.page.evaluate(putInOutbox, Object.values(waiting));
      await game.page.setOfflineMode(true);
      await game.page.setOfflineMode(false);
      await outboxEmptied(game, 'the saves sent once more');
      assert.equal(fileIn(folder), saved, 'each game still once');
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
      if (back)
        await back.stop();
    }
  });

  it('counts a run\'s games once when another page sent them for it, taking it for gone', async () => {
    const folder = classFolder();
    const server = await startClassServer(folder);
    const context = await chromium.browser.createBrowserContext();
    try {
      const first = await openGameIn(context, server.address, 'tablerun');
      await first.waitForText(ReadyPrompt);
      const annTime = await playIntoHall(first, 'ANN');
      await first.loseRunLock();
      const second = await openGameIn(context, server.address, 'tablerun');
      await second.waitForText(ReadyPrompt);
      const annSaved = statisticsText([['ANN', annTime], ...emptyPlaces(14)], 1);
      await until(() => fileIn(folder) === annSaved, 'the first run\'s games sent by the page after it');

      const boTime = await playIntoHall(first, 'BO');
      const both = withTimes([['ANN', annTime], ['BO', boTime]]);
      assert.deepEqual(hallShown(await first.screen()), {entries: both, count: 2}, 'ANN once, as the file has it');
      await first.type('e');
      await first.ended();
      await outboxEmptied(first, 'the rest of the first run\'s games taken');
      assert.equal(fileIn(folder), statisticsText([...both, ...emptyPlaces(13)], 2));
      assert.deepEqual([...first.errors, ...second.errors], []);
    } finally {
      await context.close();
      await server.stop();
    }
  });

  it('sends none of a run\'s games after Ctrl-C, as in a terminal', () => withClassPage(undefined, async (game, folder) => {
    await game.waitForText(ReadyPrompt);
    await playIntoHall(game, 'HAL');
    await endWithCtrlCAndReload(game);
    assert.deepEqual(await game.outbox(), {});
    assert.equal(fileIn(folder), undefined);
  }));

  it('sends nothing and stores nothing for a key, with a class server as without',
     () => withClassPage(countOutsideCalls, async (game) => {
       await game.waitForText(ReadyPrompt);
       const calls = await outsideCallsAcrossKeys(game);
       assert.equal(calls.atPrompt.after, calls.atPrompt.before, 'keys at the ready prompt');
       assert.equal(calls.inAnswer.after, calls.inAnswer.before, 'keys typed in an answer');
       assert.ok(calls.atPrompt.before > 0, 'the count sees the page\'s own calls');
     }));

  it('sends the games to the class server where the browser keeps no files', () => {
    const noStorage = (page) => page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('storage is off', 'InvalidStateError'); };
    });
    return withClassPage(noStorage, async (game, folder) => {
      await game.waitForText(ReadyPrompt);
      assert.equal(await game.notice(), 'This browser keeps no files for the page: your games go to the class ' +
                                        'server, and wait for it only while the page is open.');
      const time = await playIntoHall(game, 'GUS');
      await game.type('e');
      await game.ended();
      const saved = statisticsText([['GUS', time], ...emptyPlaces(14)], 1);
      await until(() => fileIn(folder) === saved, 'the save taken');
      assert.deepEqual(game.errors, []);
    });
  });

  it('shows the drill\'s words while the class folder may not be written, and the games wait until it may', async () => {
    const folder = classFolder();
    // The folder made read-only once the server has started there (it keeps its record of the
    // runs it saved beside the file). As root, who may write anywhere, the server runs as nobody,
    // and the folder becomes root's.
    const asRoot = process.getuid() === 0;
    const mayWrite = (allowed) => {
      if (asRoot)
        fs.chownSync(folder, allowed ? Nobody : 0, allowed ? Nobody : 0);
      else
        fs.chmodSync(folder, allowed ? 0o755 : 0o555);
    };
    fs.chmodSync(folder, 0o755);
    mayWrite(true);
    const server = await startClassServer(folder, {asUser: asRoot ? Nobody : null});
    const game = await openGame(chromium.browser, server.address, 'tablerun', {}, onLaptop);
    try {
      await game.waitForText(ReadyPrompt);
      const time = await playIntoHall(game, 'FAY');
      mayWrite(false);
      await game.type('e');
      await game.ended();
      const notice = await until(async () => {
        const text = await game.notice();
        return text.startsWith(Denied) && text;
      }, 'the drill\'s words');
      assert.equal(notice, `${Denied}\n` +
                           'Your games wait in this browser, and go to the class\'s tablerun.sta once it can be saved.');
      assert.equal(Object.keys(await game.outbox()).length, 1);
      assert.equal(fileIn(folder), undefined);
      await shoot(game, 'class-server-laptop-refused');

      // The teacher mends the folder: the games go to it.
      mayWrite(true);
      await outboxEmptied(game, 'the save sent again', RetryWithinMs);
      assert.equal(fileIn(folder), statisticsText([['FAY', time], ...emptyPlaces(14)], 1));
      assert.equal(await game.notice(), '');
      assert.deepEqual(game.errors, []);
    } finally {
      fs.chmodSync(folder, 0o755);
      await game.close();
      await server.stop();
    }
  });
});
