// SPDX-License-Identifier: MIT
// The page's screen and the terminal's, cell for cell, for the same keys on the same standing
// clock: each game played in the page first (a player reading its screen picks each key), then
// the same keys typed to the terminal program in the end-to-end harness (terminal_screen, from
// the g++ build), and the two screens compared: code page 437 codes, colours, blink, cursor.
// The clock stands still in both, so both draw the same numbers from the same seed.
'use strict';
const {describe, it, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFile} = require('node:child_process');
const fs = require('node:fs');
const {startServer, launch, openGame} = require('./browser.js');

const TerminalScreen = process.env.TERMINAL_SCREEN || '';
const Clock = '2026-12-16 10:00:00';  // UTC, in both
const Rows = 25;
const Columns = 80;
const BytesPerCell = 4;

let server;
let chromium;

// The page's clock stands at the same moment: every Date made without arguments is it.
const standingClock = async (page) => {
  await page.emulateTimezone('UTC');
  await page.evaluateOnNewDocument((at) => {
    const RealDate = Date;
    globalThis.Date = class extends RealDate {
      constructor(...given) {
        if (given.length === 0)
          super(at);
        else
          super(...given);
      }

      static now() {
        return at;
      }
    };
  }, Date.parse(`${Clock.replace(' ', 'T')}Z`));
};

// ---- players: given the screen rows and the cursor as the game waits for a key, the next key,
// or null when the game is where the case wants it.

const keysInTurn = (keys) => {
  let next = 0;
  return () => (next < keys.length ? keys[next++] : null);
};

// Plays the keys in turn, then asks the player given.
const thenPlay = (keys, player) => {
  const first = keysInTurn(keys);
  return (rows, cursor) => first(rows, cursor) ?? player(rows, cursor);
};

// basehunt: halves the range of the hidden number in base 16 until RIGHT, then the keys after.
const halving = (after) => {
  let low = 256;
  let high = 4095;
  let guess = null;
  let typing = [];
  let then = null;
  return (rows) => {
    if (then)
      return then();
    if (typing.length > 0)
      return typing.shift();
    const verdicts = rows.slice(2, 24).map((row) => row.slice(1, 25).trim())
      .filter((line) => ['TOO SMALL', 'TOO LARGE', 'RIGHT'].includes(line));
    const verdict = verdicts[verdicts.length - 1];
    if (guess !== null && verdict === 'RIGHT') {
      then = keysInTurn(after);
      return then();
    }
    if (guess !== null)
      [low, high] = verdict === 'TOO SMALL' ? [guess + 1, high] : [low, guess - 1];
    guess = Math.floor((low + high) / 2);
    typing = [...guess.toString(16).toUpperCase(), 'Enter'];
    return typing.shift();
  };
};

// tablerun: answers every task, gives a name and goes on to the hall of fame and its ready prompt.
const drilling = (name) => {
  let typing = [];
  let toHall = false;
  return (rows, cursor) => {
    if (typing.length === 0) {
      const atCursor = rows[cursor.row - 1].slice(0, cursor.column - 1);
      const task = /([3-9]) \* ([3-9]) = $/.exec(atCursor);
      if (task) {
        typing = [...String(task[1] * task[2]), 'Enter'];
      } else if (atCursor.endsWith('GIVE YOUR NAME OR INITIALS? ')) {
        typing = [...name, 'Enter'];
      } else if (!toHall && rows.some((row) => row.includes('PRESS ENTER FOR THE HALL OF FAME'))) {
        typing = ['Enter'];
        toHall = true;
      }
    }
    return typing.length > 0 ? typing.shift() : null;
  };
};

// One table: what is played, in which game, by which player.
const ScreenCases = [
  ['basehunt: the base question', 'basehunt', () => keysInTurn([])],
  ['basehunt: a base it does not offer, asked again', 'basehunt', () => keysInTurn(['7', 'Enter'])],
  ['basehunt: base 16, an empty guess refused, a guess with its verdict', 'basehunt',
   () => keysInTurn(['1', '6', 'Enter', 'Enter', '8', '0', '0', 'Enter'])],
  ['basehunt: a game to RIGHT, and F3 for the next', 'basehunt', () => thenPlay(['1', '6', 'Enter'], halving(['F3']))],
  ['basehunt: a game to RIGHT, then Esc: the last screen', 'basehunt',
   () => thenPlay(['1', '6', 'Enter'], halving(['Escape']))],
  ['tablerun: the ready prompt', 'tablerun', () => keysInTurn([])],
  ['tablerun: a wrong answer', 'tablerun', () => keysInTurn(['g', '1', 'Enter'])],
  ['tablerun: a game into the hall of fame', 'tablerun', () => thenPlay(['g'], drilling('ANN'))],
  ['tablerun: E ends the drill: the last screen', 'tablerun', () => keysInTurn(['e'])],
];

// The screen a run ends at or waits at: four bytes a cell as the device gives them, the cursor.
const playInPage = async (game, player) => {
  const session = await openGame(chromium.browser, server.address, game, {}, standingClock);
  await session.settled();
  const keys = [];
  while (await session.page.evaluate(() => pcTest.running())) {
    const key = player(await session.screen(), await session.cursor());
    if (key === null)
      break;
    keys.push(key);
    await session.pressAndSettle(key);
  }
  const [cells, columns, cursor, exitCode] = await session.page.evaluate(
    () => [pcTest.cells(), pcTest.columns(), pcTest.cursor(), pcTest.exitCode()]);
  assert.deepEqual(session.errors, []);
  await session.close();
  return {keys, cells, columns, cursor, exitCode};
};

const playInTerminal = (game, keys) => new Promise((resolve, reject) => {
  execFile(TerminalScreen, [game, Clock, ...keys], {maxBuffer: 1 << 20}, (error, stdout, stderr) => {
    if (error)
      reject(new Error(`terminal_screen ${game} ${keys.join(' ')}: ${stderr}`));
    else
      resolve(JSON.parse(stdout));
  });
});

const Blank = 32;

// The mode's columns of each row as cells; a code 0 shows on a terminal as the blank it is.
// After the end of a run the terminal has printed the last screen as lines on its own screen,
// the blanks after a line's text in its own colours: there blanks are compared as blanks only.
const cellRows = (cells, columns, ended) => Array.from({length: Rows}, (_, row) => Array.from({length: columns}, (_, column) => {
  const at = (row * Columns + column) * BytesPerCell;
  const code = cells[at] || Blank;
  return ended && code === Blank ? [Blank] : [code, cells[at + 1], cells[at + 2], cells[at + 3]];
}));

const rowText = (cells) => String.fromCharCode(...cells.map(([code]) => code));

// The rows that differ, each as the page and the terminal show it, for the failure's message.
const differences = (page, terminal) => page.flatMap((row, r) => (
  JSON.stringify(row) === JSON.stringify(terminal[r]) ? [] :
    [`row ${r + 1}\n  page:     ${rowText(row)} ${JSON.stringify(row.map((c) => c.slice(1)))}\n` +
     `  terminal: ${rowText(terminal[r])} ${JSON.stringify(terminal[r].map((c) => c.slice(1)))}`]));

describe('the page and the terminal show the same screens', () => {
  const missing = !fs.existsSync(TerminalScreen);

  before(async () => {
    if (missing)
      return;
    server = await startServer();
    chromium = await launch();
  });

  after(async () => {
    if (missing)
      return;
    await chromium.close();
    server.stop();
  });

  for (const [what, game, player] of ScreenCases) {
    it(what, {skip: missing && `no terminal_screen at "${TerminalScreen}" (set TERMINAL_BUILD to a g++ build)`}, async () => {
      const page = await playInPage(game, player());
      const terminal = await playInTerminal(game, page.keys);
      const ended = page.exitCode !== null;
      const pageRows = cellRows(page.cells, page.columns, ended);
      const terminalRows = cellRows(terminal.cells, page.columns, ended);
      assert.deepEqual(differences(pageRows, terminalRows), [], `keys: ${page.keys.join(' ')}`);
      assert.deepEqual([page.cursor, page.exitCode], [terminal.cursor, terminal.exitCode]);
    });
  }
});
