// SPDX-License-Identifier: MIT
// The drill as the browser tests play it: its prompts, a game answered from the screen, and the
// statistics file's text for a table of entries.
'use strict';

const assert = require('node:assert/strict');
const {until} = require('./browser.js');

const ReadyPrompt = 'PRESS G WHEN READY TO GO, PRESS E TO EXIT';
const Obtained = 'OBTAINED PREVIOUS STATISTICS FROM tablerun.sta';
const Task = /([3-9]) \* ([3-9]) = $/;

// Answers the tasks at the cursor until the time line shows; the time shown.
const answerAllTasks = async (game) => {
  for (let answers = 0; answers <= 10; ++answers) {
    const rows = await game.waitFor(async (shown) => {
      if (shown.some((row) => row.startsWith('YOUR TIME WAS ')))
        return true;
      const cursor = await game.cursor();
      return Task.test(shown[cursor.row - 1].slice(0, cursor.column - 1));
    }, 'a task or the time');
    const time = rows.map((row) => /^YOUR TIME WAS (\d+\.\d\d) SECONDS/.exec(row)).find((found) => found);
    if (time)
      return Number(time[1]);
    const cursor = await game.cursor();
    const [, a, b] = Task.exec(rows[cursor.row - 1].slice(0, cursor.column - 1));
    await game.type(String(a * b));
    await game.press('Enter');
    await game.waitFor(async () => {
      const now = await game.cursor();
      return now.row !== cursor.row || now.column !== cursor.column + String(a * b).length;
    }, 'the answer taken');
  }
  throw new Error('more than ten tasks');
};

// Plays one game from the ready prompt into the hall of fame; the time shown.
const playIntoHall = async (game, name) => {
  await game.type('g');
  const time = await answerAllTasks(game);
  await game.waitForText('GIVE YOUR NAME OR INITIALS? ');
  await game.type(name);
  await game.press('Enter');
  await game.waitForText('PRESS ENTER FOR THE HALL OF FAME');
  await game.press('Enter');
  await game.waitFor((rows) => rows[21].startsWith(ReadyPrompt) && rows.some((row) => row.includes('HALL OF FAME')),
                     'the hall of fame and the ready prompt');
  return time;
};

// G pressed and the first task shown: the game is counted.
const startAGame = async (game) => {
  await game.type('g');
  await game.waitFor(async (rows) => {
    const cursor = await game.cursor();
    return Task.test(rows[cursor.row - 1].slice(0, cursor.column - 1));
  }, 'the first task');
};

// From the ready prompt: keys pressed there, then a game started and keys typed in its first
// answer, each key waited out. The page's outside calls (browser.js's countOutsideCalls) before and
// after each set of keys: {atPrompt: {before, after}, inAnswer: {before, after}}.
const outsideCallsAcrossKeys = async (game) => {
  const calls = () => game.page.evaluate(() => globalThis.pcOutsideCalls);
  const across = async (keys) => {
    await game.settled();
    const before = await calls();
    for (const key of keys)
      await game.pressAndSettle(key);
    return {before, after: await calls()};
  };
  const atPrompt = await across(['x', '1', 'Backspace', 'F3', 'Escape', 'Enter', 'ArrowUp', 'q']);
  await startAGame(game);
  const inAnswer = await across(['1', '2', 'Backspace', 'Backspace', '3', 'Escape']);
  return {atPrompt, inAnswer};
};

// The hall of fame's lines (name, time) and the games-played count, as the drill shows them.
const hallShown = (rows) => {
  const top = rows.findIndex((row) => row.startsWith('ALLTIME HALL OF FAME'));
  const entries = rows.slice(top + 1, top + 16).map((row) => /^[ \d]\d (.*?) +(\d+\.\d\d)$/.exec(row.trimEnd()))
    .filter((found) => found).map(([, name, time]) => [name, Number(time)]);
  const count = Number(/GAME PLAYED (\d+) TIMES/.exec(rows.join('\n'))[1]);
  return {entries, count};
};

// Entries in the order of their times; equal times in the order given (the one saved first).
const withTimes = (entries) => [...entries].sort((a, b) => a[1] - b[1]);

// The statistics file's 17-character number: sign, d.dddddddddd, E, exponent sign and two digits.
const numberText = (value) => {
  const [digits, exponent] = Math.abs(value).toExponential(10).split('e');
  const power = Number(exponent);
  return `${value < 0 ? '-' : ' '}${digits}E${power < 0 ? '-' : '+'}${String(Math.abs(power)).padStart(2, '0')}`;
};

const statisticsText = (entries, games) => {
  const lines = ['<tablerun.sta>'];
  for (const [name, time] of entries)
    lines.push(name, numberText(time));
  lines.push(numberText(games));
  return lines.map((line) => `${line}\r\n`).join('');
};

const emptyPlaces = (count) => Array.from({length: count}, () => ['NO NAME', 1e10]);

// Ctrl-C ends the run as Ctrl-Break does at a terminal (exit 255) and drops its pending save; the
// page opened again finds no file to load.
const endWithCtrlCAndReload = async (game) => {
  await game.pressCtrlC();
  await game.ended();
  assert.equal(await game.exitCode(), 255);
  await until(async () => Object.keys(await game.pendingSaves()).length === 0, 'the pending save dropped');
  await game.reload();
  await game.waitForText(ReadyPrompt);
  assert.ok(!(await game.text()).includes(Obtained), 'no file to load');
};

module.exports = {ReadyPrompt, Obtained, Task, answerAllTasks, playIntoHall, startAGame, outsideCallsAcrossKeys,
                  hallShown, withTimes, numberText, statisticsText, emptyPlaces, endWithCtrlCAndReload};
