// SPDX-License-Identifier: MIT
// Both games played in a real browser: keys typed through the browser's own keyboard events, the
// screen read back from the page's device, the stored statistics file and the tones scheduled.
'use strict';
const {describe, it, before, after} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {KnownDevices} = require('puppeteer-core');
const {Site, startServer, launch, openGame} = require('./browser.js');
const {ReadyPrompt, playIntoHall, statisticsText, emptyPlaces} = require('./drill.js');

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

// ---- basehunt

const Bases = {2: 'BINARY', 8: 'OCTAL', 10: 'DECIMAL', 16: 'HEXADECIMAL'};

// Window 1's interior row r (1-22), as it reads.
const messageLine = (rows, r) => rows[r + 1].slice(1, 25).trimEnd();
// A figure of the score panel: GUESSES row 3, TIME 5, SCORE 7, TOP 9.
const figure = (rows, row) => rows[row - 1].slice(35, 39);

const latestVerdict = (rows) => {
  for (let r = 22; r >= 1; --r) {
    const line = messageLine(rows, r);
    if (['TOO SMALL', 'TOO LARGE', 'RIGHT'].includes(line))
      return line;
  }
  return '';
};

const atFreshPrompt = async (game, rows) => {
  const cursor = await game.cursor();
  return cursor.row >= 3 && cursor.row <= 24 && cursor.column === 14 &&
         messageLine(rows, cursor.row - 2) === 'YOUR GUESS?';
};

// Halves the range until the guess is right; the verdicts in order.
const findNumber = async (game, base) => {
  let low = 256;
  let high = base === 2 ? 2047 : 4095;
  const verdicts = [];
  while (low <= high) {
    const hidden = Math.floor((low + high) / 2);
    await game.waitFor((rows) => atFreshPrompt(game, rows), 'the guess prompt');
    await game.type(hidden.toString(base).toUpperCase());
    await game.press('Enter');
    const count = String(verdicts.length + 1).padStart(4);
    const rows = await game.waitFor((shown) => figure(shown, 3) === count && latestVerdict(shown) !== '',
                                    `guess ${count.trim()} counted`);
    const verdict = latestVerdict(rows);
    verdicts.push(verdict);
    if (verdict === 'RIGHT') {
      await game.waitFor((shown) => shown[20].includes('QUIT: ESC'), 'the end of the game');
      return verdicts;
    }
    if (verdict === 'TOO SMALL')
      low = hidden + 1;
    else
      high = hidden - 1;
  }
  throw new Error(`no number found: ${verdicts}`);
};

// One tone as scheduled on the audio clock: its frequency and its length in milliseconds.
const toneShape = (tone) => ({frequency: tone.frequency, ms: Math.round((tone.stop - tone.start) * 1000)});

describe('basehunt in the browser', () => {
  it('plays from the base question to RIGHT, again with F3, ends with Esc and its summary, and plays again', async () => {
    const game = await openGame(chromium.browser, server.address, 'basehunt');
    await game.waitFor((rows) => rows[3].includes('(2/8/10/16)?'), 'the base question');
    assert.equal((await game.screen())[0].length, 40, 'the game plays in 40 columns');
    await game.type('16');
    await game.press('Enter');
    await game.waitFor((rows) => rows[13].slice(27, 39) === Bases[16].padEnd(12), 'the base shown');
    const verdicts = await findNumber(game, 16);

    const firstScore = figure(await game.screen(), 7);
    assert.equal((await game.row(20)).slice(27, 39), 'AGAIN: F3   ');
    assert.equal((await game.row(21)).slice(27, 39), 'QUIT: ESC   ');
    for (const [column, character] of [[35, 'F'], [36, '3']]) {
      const cell = await game.cell(column, 20);
      assert.deepEqual([String.fromCharCode(cell.code), cell.foreground, cell.blink], [character, 14, true],
                       `F3 blinks in yellow, column ${column}`);
    }
    assert.equal((await game.cell(28, 20)).blink, false);

    await game.press('F3');
    const again = await game.waitFor((rows) => figure(rows, 9) !== '    ', 'the second game');
    assert.equal(figure(again, 9), firstScore, 'the first game\'s score is the top');
    assert.equal(figure(again, 3), '   0');
    await findNumber(game, 16);

    await game.press('Escape');
    await game.ended();
    assert.equal(await game.exitCode(), 0);
    const last = await game.screen();
    assert.match(last[1], /^ DATE: /, 'the summary line stays on the last screen');
    assert.match(last[1], / {3}ELAPSED: 00:0/);

    const tooSmall = {frequency: 130, ms: 100};
    const tooLarge = {frequency: 523, ms: 50};
    const victory = [[261, 100], [329, 100], [392, 100], [440, 100], [466, 100], [440, 50], [392, 100],
                     [293, 100], [370, 100], [440, 100], [493, 100], [523, 100], [493, 50], [440, 100]]
      .map(([frequency, ms]) => ({frequency, ms}));
    const expected = [...verdicts.slice(0, -1).map((v) => (v === 'TOO SMALL' ? tooSmall : tooLarge)), ...victory];
    const tones = await game.tones();
    assert.deepEqual(tones.slice(0, expected.length).map(toneShape), expected, 'the first game\'s tones');
    const firstVictory = tones.slice(verdicts.length - 1, verdicts.length - 1 + victory.length);
    const gaps = firstVictory.slice(1).map((tone, i) => Math.round((tone.start - firstVictory[i].stop) * 1000));
    assert.deepEqual(gaps, victory.slice(1).map((_, i) => (i === 6 ? 220 : 20)), 'the tune keeps its rhythm');

    await game.page.click('#again');
    await game.waitFor((rows) => rows[3].includes('(2/8/10/16)?') && figure(rows, 9) === '    ', 'a fresh run');
    await game.type('2');
    await game.press('Enter');
    await game.waitFor((rows) => rows[13].slice(27, 39) === Bases[2].padEnd(12), 'the base chosen in the new run');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  it('plays on a touch screen through the phone\'s own keyboard and the row of on-screen keys', async () => {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(KnownDevices['iPhone 13']);
    await page.goto(`${server.address}/test/basehunt.html`);
    await page.waitForFunction(() => globalThis.pcTest !== undefined);
    assert.equal(await page.$eval('#touch-keys', (row) => row.hidden), false, 'the row shows');
    await page.tap('#start');
    await page.waitForFunction(() => pcTest.started());
    const keys = new Map();
    for (const button of await page.$$('#touch-keys button'))
      keys.set(await button.evaluate((b) => b.textContent), button);
    assert.deepEqual([...keys.keys()], ['Enter', '\u2190', 'Esc', 'F3']);
    const screenHas = (text) => page.waitForFunction(
      (wanted) => String.fromCharCode(...pcTest.cells().filter((_, i) => i % 4 === 0)).includes(wanted), {}, text);
    await screenHas('(2/8/10/16)?');
    // The digits as a phone's keyboard sends them: text input, no key codes.
    await page.keyboard.sendCharacter('1');
    await page.keyboard.sendCharacter('6');
    await keys.get('Enter').tap();
    await screenHas('YOUR GUESS?');
    await screenHas('HEXADECIMAL');
    await context.close();
  });

  it('keeps every key a game uses from the browser', async () => {
    const game = await openGame(chromium.browser, server.address, 'basehunt');
    await game.waitFor((rows) => rows[3].includes('(2/8/10/16)?'), 'the base question');
    const kept = await game.page.evaluate(() => {
      const names = [['F3', {}], ['Backspace', {}], ['Escape', {}], ['a', {ctrlKey: true}],
                     ['s', {ctrlKey: true}], ['ArrowUp', {}], ['PageDown', {}], ['7', {}]];
      return names.map(([key, modifiers]) => {
        const event = new KeyboardEvent('keydown', {key, cancelable: true, bubbles: true, ...modifiers});
        document.activeElement.dispatchEvent(event);
        return [key, event.defaultPrevented];
      });
    });
    assert.deepEqual(kept.filter(([, prevented]) => !prevented), [], 'keys the browser would have taken');
    await game.close();
  });
});

// ---- tablerun

describe('the screen on the canvas', () => {
  it('draws a 40-column cell as the 80-column glyph doubled in width', async () => {
    const basehunt = await openGame(chromium.browser, server.address, 'basehunt');
    await basehunt.waitFor((rows) => rows[0].startsWith(' BASEHUNT'), 'the title');
    const tablerun = await openGame(chromium.browser, server.address, 'tablerun');
    await tablerun.waitFor((rows) => rows[0].startsWith('TABLERUN'), 'the title');
    // Drawn at the next animation frame.
    const drawn = async (game, column, row) => {
      for (let tries = 0; tries < 100; ++tries) {
        const cell = await game.drawnCell(column, row);
        if (cell.join('').includes('#'))
          return cell;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      throw new Error(`cell ${column}, ${row} was never drawn`);
    };
    const wide = await drawn(basehunt, 2, 1);    // B of BASEHUNT
    const narrow = await drawn(tablerun, 3, 1);  // B of TABLERUN
    assert.equal(narrow.length, 16);
    assert.equal(narrow[0].length, 8);
    assert.deepEqual(wide, narrow.map((line) => line.replace(/./g, '$&$&')));
    await basehunt.close();
    await tablerun.close();
  });
});

describe('tablerun in the browser', () => {
  it('plays into the hall of fame, stores tablerun.sta byte for byte, and a reload keeps it', async () => {
    const game = await openGame(chromium.browser, server.address, 'tablerun');
    await game.waitForText(ReadyPrompt);
    const time = await playIntoHall(game, 'ANN');
    await game.type('e');
    await game.ended();
    assert.equal(await game.exitCode(), 0);
    assert.ok((await game.screen()).some((row) => row.startsWith(' DATE: ')), 'the summary line stays');

    const stored = (await game.storedFiles())['tablerun.sta'];
    assert.ok(stored, 'tablerun.sta is stored');
    assert.equal(Buffer.from(stored).toString('latin1'), statisticsText([['ANN', time], ...emptyPlaces(14)], 1));

    await game.reload();
    await game.waitForText('OBTAINED PREVIOUS STATISTICS FROM tablerun.sta');
    await game.waitForText(ReadyPrompt);
    await playIntoHall(game, 'BO');
    const hall = await game.text();
    assert.match(hall, /ANN/, 'the first run\'s entry is in the hall after the reload');
    assert.match(hall, /BO/);
    assert.match(hall, /GAME PLAYED 2 TIMES/);
    await game.type('e');
    await game.ended();
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  // The PC's codes for the keys the games take, typed where the drill waits for G or E and
  // takes every other key without effect.
  const KeyCases = [
    // [keys held, key pressed, codes]
    [[], 'Enter', [13]], [[], 'Backspace', [8]], [[], 'Escape', [27]],
    [['Control'], 'KeyA', [1]], [['Control'], 'KeyS', [19]],
    [[], 'F3', [0, 61]],
    [[], 'ArrowUp', [0, 72]], [[], 'ArrowDown', [0, 80]], [[], 'ArrowLeft', [0, 75]], [[], 'ArrowRight', [0, 77]],
    [[], 'Home', [0, 71]], [[], 'End', [0, 79]], [[], 'PageUp', [0, 73]], [[], 'PageDown', [0, 81]],
    [[], 'Insert', [0, 82]], [[], 'Delete', [0, 83]],
    // The keypad as puppeteer's keyboard has it, Num Lock off: 7 is Home, as on the PC.
    [[], 'NumpadEnter', [13]], [[], 'Numpad7', [0, 71]], [[], 'NumpadAdd', [43]], [[], 'NumpadMultiply', [42]],
    [[], 'KeyQ', [113]], [['Shift'], 'KeyQ', [81]], [[], 'Digit5', [53]], [[], 'Space', [32]],
    [['Shift'], 'Digit1', [33]], [[], 'Minus', [45]],
  ];

  it('gives every key the games take the PC\'s codes, as the terminal does', async () => {
    const game = await openGame(chromium.browser, server.address, 'tablerun');
    await game.waitForText(ReadyPrompt);
    const got = [];
    for (const [held, key] of KeyCases) {
      for (const modifier of held)
        await game.page.keyboard.down(modifier);
      await game.press(key);
      for (const modifier of held)
        await game.page.keyboard.up(modifier);
      got.push(await game.page.evaluate(() => pcTest.keyLog()));
    }
    assert.deepEqual(got, KeyCases.map(([, , codes]) => codes));
    assert.equal(await game.page.evaluate(() => pcTest.running()), true, 'no key ended the drill');
    await game.close();
  });

  it('keeps the games of a page left during a run, saved by the next page as a hang-up saves them', async () => {
    const game = await openGame(chromium.browser, server.address, 'tablerun');
    await game.waitForText(ReadyPrompt);
    const time = await playIntoHall(game, 'CY');
    assert.equal((await game.storedFiles())['tablerun.sta'], undefined, 'the drill saves only at its end');
    await game.page.goto(`${server.address}/index.html`);
    assert.equal((await game.storedFiles())['tablerun.sta'], undefined, 'a page that is gone saves nothing');
    await game.page.goto(`${server.address}/test/tablerun.html`);
    await game.start();
    await game.waitForText('OBTAINED PREVIOUS STATISTICS FROM tablerun.sta');
    const stored = (await game.storedFiles())['tablerun.sta'];
    assert.ok(stored, 'tablerun.sta is stored');
    assert.equal(Buffer.from(stored).toString('latin1'), statisticsText([['CY', time], ...emptyPlaces(14)], 1));
    assert.deepEqual(await game.pendingSaves(), {}, 'the pending save is done with');
    await game.close();
  });

  it('refuses a damaged stored file with its run-time error and exit code on the page, keeping the file', async () => {
    const damaged = '<tablerun.sta>\r\nANN\r\n 1.2x00000000E+01\r\n';
    const game = await openGame(chromium.browser, server.address, 'tablerun', {'tablerun.sta': damaged});
    await game.ended();
    assert.equal(await game.exitCode(), 106);
    assert.equal(await game.endText(),
                 'run-time error 106: invalid numeric format in tablerun.sta, line 3\nThe game ended with exit code 106.');
    const kept = (await game.storedFiles())['tablerun.sta'];
    assert.equal(Buffer.from(kept).toString('latin1'), damaged);
    await game.close();
  });

  // A file brought in with the page's load button, while a run waits at its ready prompt.
  const LoadCases = [
    // [what, the file's text, the page's notice, taken]
    ['a damaged number', '<tablerun.sta>\r\nANN\r\n 1.2x00000000E+01\r\n',
     'tablerun.sta was not loaded: run-time error 106: invalid numeric format in tablerun.sta, line 3', false],
    ['another program\'s file', 'GIF89a\r\n', 'tablerun.sta was not loaded: tablerun does not read it as its own file.', false],
    ['a hall of fame', statisticsText([['DEE', 9.25], ['EVA', 11.5], ...emptyPlaces(13)], 7),
     'tablerun.sta loaded: OBTAINED PREVIOUS STATISTICS FROM tablerun.sta', true],
  ];

  it('loads a file the drill reads and refuses one it does not, with the drill\'s own words, keeping the stored one', async () => {
    const first = statisticsText([['ANN', 12.5], ...emptyPlaces(14)], 1);
    const game = await openGame(chromium.browser, server.address, 'tablerun', {'tablerun.sta': first});
    await game.waitForText(ReadyPrompt);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web-load-'));
    let kept = first;
    const seen = [];
    for (const [what, text, , taken] of LoadCases) {
      const file = path.join(folder, `${seen.length}.sta`);
      fs.writeFileSync(file, Buffer.from(text, 'latin1'));
      await game.page.evaluate(() => { document.getElementById('notice').textContent = ''; });
      await (await game.page.$('#load-file')).uploadFile(file);
      await game.page.waitForFunction(() => document.getElementById('notice').textContent !== '');
      const notice = await game.page.evaluate(() => document.getElementById('notice').textContent);
      if (taken)
        kept = text;
      const stored = Buffer.from((await game.storedFiles())['tablerun.sta']).toString('latin1');
      seen.push([what, text, notice, stored === kept]);
    }
    fs.rmSync(folder, {recursive: true, force: true});
    assert.deepEqual(seen, LoadCases.map(([what, text, notice]) => [what, text, notice, true]));

    // The run's own save keeps what was loaded during it, as it keeps another run's save.
    await game.type('e');
    await game.ended();
    assert.equal(Buffer.from((await game.storedFiles())['tablerun.sta']).toString('latin1'), kept);
    await game.reload();
    await game.waitForText(ReadyPrompt);
    await playIntoHall(game, 'FAY');
    const hall = await game.text();
    assert.match(hall, /DEE[\s\S]*EVA/, 'the loaded hall of fame is played on');
    assert.match(hall, /GAME PLAYED 8 TIMES/);
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  it('ends with Ctrl-C as Ctrl-Break: a caret and C, exit code 255, nothing saved', async () => {
    const game = await openGame(chromium.browser, server.address, 'tablerun');
    await game.waitForText(ReadyPrompt);
    const before = (await game.storedFiles())['tablerun.sta'];
    await game.page.keyboard.down('Control');
    await game.press('c');
    await game.page.keyboard.up('Control');
    await game.ended();
    assert.equal(await game.exitCode(), 255);
    assert.ok((await game.screen()).some((row) => row.startsWith('^C')));
    assert.deepEqual((await game.storedFiles())['tablerun.sta'], before);
    await game.close();
  });
});

describe('the pages opened as files', () => {
  it('play from file:// as from a web server, the font drawn and the hall of fame kept', async () => {
    const address = `file://${Site}`;
    const basehunt = await openGame(chromium.browser, address, 'basehunt');
    await basehunt.waitFor((rows) => rows[3].includes('(2/8/10/16)?'), 'the base question');
    await basehunt.type('16');
    await basehunt.press('Enter');
    await basehunt.waitFor((rows) => rows[13].slice(27, 39) === Bases[16].padEnd(12), 'the base shown');
    // The B of the title, drawn at a coming animation frame: lit and dark pixels both.
    let glyph = '';
    for (let tries = 0; tries < 100 && !(glyph.includes('#') && glyph.includes('.')); ++tries)
      glyph = (await basehunt.drawnCell(2, 1)).join('');
    assert.ok(glyph.includes('#') && glyph.includes('.'), 'the title is drawn in the font');
    assert.deepEqual(basehunt.errors, []);
    await basehunt.close();

    const tablerun = await openGame(chromium.browser, address, 'tablerun');
    await tablerun.waitForText(ReadyPrompt);
    const time = await playIntoHall(tablerun, 'GUS');
    await tablerun.type('e');
    await tablerun.ended();
    const stored = (await tablerun.storedFiles())['tablerun.sta'];
    assert.equal(Buffer.from(stored).toString('latin1'), statisticsText([['GUS', time], ...emptyPlaces(14)], 1));
    assert.deepEqual(tablerun.errors, []);
    await tablerun.close();
  });
});
