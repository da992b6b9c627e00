// SPDX-License-Identifier: MIT
// How the drill's page keeps the hall of fame: every finished game kept whatever ends the page,
// Ctrl-C keeping none, tabs sharing the file as terminal runs share a folder, a big file loaded,
// and storage that fails. Real key events in, the browser's storage read back.
'use strict';
const {describe, it, before, after} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {startServer, launch, openGame, openGameIn, until, countOutsideCalls} = require('./browser.js');
const {ReadyPrompt, Obtained, answerAllTasks, playIntoHall, startAGame, outsideCallsAcrossKeys, hallShown,
       withTimes, statisticsText, emptyPlaces, endWithCtrlCAndReload} = require('./drill.js');

let server;
let chromium;

before(async () => {
  server = await startServer();
  chromium = await launch();
});

after(async () => {
  await chromium.close();
  server.stop();
});

const storedText = async (game) => {
  const stored = (await game.storedFiles())['tablerun.sta'];
  return stored && Buffer.from(stored).toString('latin1');
};

// A page of the drill ended in each of these ways, after one game played into the hall of fame
// and a second one begun; then the page that comes after it (the next page opened on the site).
const Endings = [
  ['reloaded', async (context, game) => {
    await game.reload();
    return game;
  }],
  ['left for another page, then opened again', async (context, game) => {
    await game.page.goto(`${server.address}/index.html`);
    await game.page.goto(`${server.address}/test/tablerun.html`);
    await game.start();
    return game;
  }],
  ['closed, then opened in a new tab', async (context, game) => {
    await game.page.close();
    return openGameIn(context, server.address, 'tablerun');
  }],
];

describe('tablerun keeps every finished game in the browser', () => {
  for (const [ending, end] of Endings) {
    it(`keeps the games of a page ${ending}, saved by the page after it`, async () => {
      const context = await chromium.browser.createBrowserContext();
      const game = await openGameIn(context, server.address, 'tablerun');
      await game.waitForText(ReadyPrompt);
      const time = await playIntoHall(game, 'ANN');
      await startAGame(game);
      assert.equal(await storedText(game), undefined, 'the drill writes the file only at E');
      const next = await end(context, game);
      await next.waitForText(Obtained);
      await next.waitForText(ReadyPrompt);
      assert.equal(await storedText(next), statisticsText([['ANN', time], ...emptyPlaces(14)], 2),
                   'the game played and the game begun, as a hang-up saves them');
      assert.deepEqual(await next.pendingSaves(), {}, 'the pending save is done with');
      assert.deepEqual(next.errors, []);
      await context.close();
    });
  }

  it('keeps them when the browser is killed while the tab is hidden, for a browser started again', async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'web-kept-profile-'));
    let running = null;  // the browser on the profile, closed at the end whatever happens
    try {
      running = await launch(profile);
      const game = await openGameIn(running.browser.defaultBrowserContext(), server.address, 'tablerun');
      await game.waitForText(ReadyPrompt);
      const time = await playIntoHall(game, 'BO');
      await startAGame(game);
      const other = await running.browser.newPage();
      await other.bringToFront();
      assert.equal(await game.page.evaluate(() => document.visibilityState), 'hidden');
      const lifecycle = await game.page.createCDPSession();
      await lifecycle.send('Page.setWebLifecycleState', {state: 'frozen'});  // as a background tab is
      await running.kill();
      running = null;

      running = await launch(profile);
      const next = await openGameIn(running.browser.defaultBrowserContext(), server.address, 'tablerun');
      await next.waitForText(Obtained);
      assert.equal(await storedText(next), statisticsText([['BO', time], ...emptyPlaces(14)], 2));
    } finally {
      if (running)
        await running.close().catch(() => running.kill());
      fs.rmSync(profile, {recursive: true, force: true});
    }
  });

  it('keeps none of a run\'s games after Ctrl-C, as in a terminal', async () => {
    const game = await openGame(chromium.browser, server.address, 'tablerun');
    await game.waitForText(ReadyPrompt);
    await playIntoHall(game, 'CY');
    await endWithCtrlCAndReload(game);
    assert.equal(await storedText(game), undefined);
    await game.close();
  });
});

describe('tablerun\'s tabs share the file as terminal runs share a folder', () => {
  // Two tabs of the drill in one browser context, both at their first ready prompt.
  const twoTabs = async () => {
    const context = await chromium.browser.createBrowserContext();
    const tabs = [];
    for (let i = 0; i < 2; ++i)
      tabs.push(await openGameIn(context, server.address, 'tablerun'));
    for (const tab of tabs)
      await tab.waitForText(ReadyPrompt);
    return {context, tabs};
  };

  it('merges two tabs\' games played side by side: both entries, the count 2', async () => {
    const {context, tabs: [first, second]} = await twoTabs();
    const firstTime = await playIntoHall(first, 'ANN');
    const secondTime = await playIntoHall(second, 'BO');
    assert.deepEqual(hallShown(await second.screen()), {entries: [['BO', secondTime]], count: 1},
                     'the first tab\'s game is not saved yet: the tab still plays');
    for (const game of [first, second]) {
      await game.type('e');
      await game.ended();
    }
    const both = withTimes([['ANN', firstTime], ['BO', secondTime]]);
    assert.equal(await storedText(first), statisticsText([...both, ...emptyPlaces(13)], 2));
    await context.close();
  });

  it('shows after a game the hall of fame as saved, with what another tab saved meanwhile', async () => {
    const {context, tabs: [first, second]} = await twoTabs();
    const firstTime = await playIntoHall(first, 'ANN');
    await first.type('e');
    await first.ended();
    const secondTime = await playIntoHall(second, 'BO');
    const shown = hallShown(await second.screen());
    assert.deepEqual(shown, {entries: withTimes([['ANN', firstTime], ['BO', secondTime]]), count: 2});
    await second.type('e');
    await second.ended();
    assert.equal(await storedText(second), statisticsText([...shown.entries, ...emptyPlaces(13)], shown.count));
    await context.close();
  });

  it('counts a run\'s games once when another page saved them for it, taking it for gone', async () => {
    const context = await chromium.browser.createBrowserContext();
    const first = await openGameIn(context, server.address, 'tablerun');
    await first.waitForText(ReadyPrompt);
    const annTime = await playIntoHall(first, 'ANN');
    await first.loseRunLock();

    const second = await openGameIn(context, server.address, 'tablerun');
    await second.waitForText(Obtained);
    assert.equal(await storedText(second), statisticsText([['ANN', annTime], ...emptyPlaces(14)], 1),
                 'the page after it saved the first run\'s pending save');
    const boTime = await playIntoHall(first, 'BO');
    await first.type('e');
    await first.ended();
    const both = withTimes([['ANN', annTime], ['BO', boTime]]);
    assert.equal(await storedText(first), statisticsText([...both, ...emptyPlaces(13)], 2), 'ANN once, two games');
    await second.type('e');
    await second.ended();
    assert.equal(await storedText(second), statisticsText([...both, ...emptyPlaces(13)], 2));
    await context.close();
  });
});

describe('a teacher\'s big file, and storage that fails', () => {
  it('keeps what the drill reads of a file with 50 MB of blanks after its count; no key touches storage', async () => {
    const hall = statisticsText([['DEE', 9.25], ['EVA', 11.5], ...emptyPlaces(13)], 7);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web-big-'));
    const file = path.join(folder, 'tablerun.sta');
    fs.writeFileSync(file, Buffer.concat([Buffer.from(hall, 'latin1'), Buffer.alloc(50 * 1024 * 1024, ' ')]));
    const game = await openGame(chromium.browser, server.address, 'tablerun', {}, countOutsideCalls);
    await game.waitForText(ReadyPrompt);
    await (await game.page.$('#load-file')).uploadFile(file);
    await game.page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    fs.rmSync(folder, {recursive: true, force: true});
    assert.equal(await game.page.evaluate(() => document.getElementById('notice').textContent),
                 `tablerun.sta loaded: ${Obtained}`);
    assert.equal(await storedText(game), hall, 'the header, the 15 places and the count: not the blanks');

    await game.reload();
    await game.waitForText(Obtained);
    await game.waitForText(ReadyPrompt);
    const calls = await outsideCallsAcrossKeys(game);
    assert.equal(calls.atPrompt.after, calls.atPrompt.before, 'keys at the ready prompt');
    assert.equal(calls.inAnswer.after, calls.inAnswer.before, 'keys typed in an answer');
    const time = await answerAllTasks(game);
    await game.waitForText('GIVE YOUR NAME OR INITIALS? ');
    await game.type('FAY');
    await game.press('Enter');
    await game.waitForText('PRESS ENTER FOR THE HALL OF FAME');
    await game.press('Enter');
    await game.waitForText('GAME PLAYED 8 TIMES');
    await game.type('e');
    await game.ended();
    const saved = withTimes([['DEE', 9.25], ['EVA', 11.5], ['FAY', time]]);
    assert.equal(await storedText(game), statisticsText([...saved, ...emptyPlaces(12)], 8),
                 'the time shown is the time kept');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  it('refuses unread a file over 100 MB, keeping the stored one', async () => {
    const hall = statisticsText([['DEE', 9.25], ...emptyPlaces(14)], 1);
    const game = await openGame(chromium.browser, server.address, 'tablerun', {'tablerun.sta': hall});
    await game.waitForText(ReadyPrompt);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web-huge-'));
    const file = path.join(folder, 'huge.sta');
    fs.writeFileSync(file, hall);
    fs.truncateSync(file, 100 * 1024 * 1024 + 1);  // a hole: nothing written to disk
    await (await game.page.$('#load-file')).uploadFile(file);
    await game.page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    fs.rmSync(folder, {recursive: true, force: true});
    assert.equal(await game.page.evaluate(() => document.getElementById('notice').textContent),
                 'tablerun.sta was not loaded: the page takes files of up to 100 MB, and huge.sta is larger.');
    assert.equal(await storedText(game), hall);
    await game.close();
  });

  it('plays on while a page of an earlier version holds the storage, and keeps the games once it lets go', async () => {
    const context = await chromium.browser.createBrowserContext();
    const older = await context.newPage();
    await older.goto(`${server.address}/index.html`);
    await older.evaluate(() => new Promise((resolve) => {
      const request = indexedDB.open('pcgames', 1);  // as the pages before the pending saves opened it
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => {
        globalThis.olderStorage = request.result;  // kept open, and deaf to later versions
        resolve();
      };
    }));
    const game = await openGameIn(context, server.address, 'tablerun');
    await game.waitForText(ReadyPrompt);
    assert.match(await game.page.evaluate(() => document.getElementById('notice').textContent), /keeps no files/);
    const time = await playIntoHall(game, 'IDA');
    await older.evaluate(() => globalThis.olderStorage.close());
    // The storage opens once the older page has let go, a moment after it did.
    await game.page.waitForFunction(() => pcPage.storage.opened());
    await game.type('e');
    await game.ended();
    assert.equal(await storedText(game), statisticsText([['IDA', time], ...emptyPlaces(14)], 1));
    await context.close();
  });

  it('says so when the browser keeps no files, and the hall of fame lasts the visit', async () => {
    const noStorage = (page) => page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('storage is off', 'InvalidStateError'); };
    });
    const game = await openGame(chromium.browser, server.address, 'tablerun', {}, noStorage);
    await game.waitForText(ReadyPrompt);
    assert.match(await game.page.evaluate(() => document.getElementById('notice').textContent), /keeps no files/);
    const time = await playIntoHall(game, 'GUS');
    await game.type('e');
    await game.ended();
    assert.equal(await game.exitCode(), 0);
    await game.page.click('#again');
    await game.waitForText(Obtained);
    await playIntoHall(game, 'HAL');
    assert.deepEqual(hallShown(await game.screen()).entries.find(([name]) => name === 'GUS'), ['GUS', time]);
    assert.equal(hallShown(await game.screen()).count, 2);
    assert.deepEqual(game.errors, []);
    await game.close();
  });
});
