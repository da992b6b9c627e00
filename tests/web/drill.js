// SPDX-License-Identifier: MIT
// The drill as the browser tests play it: its prompts, a game answered from the screen, and the
// statistics file's text for a table of entries.
'use strict';

const ReadyPrompt = 'PRESS G WHEN READY TO GO, PRESS E TO EXIT';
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

module.exports = {ReadyPrompt, Task, answerAllTasks, playIntoHall, numberText, statisticsText, emptyPlaces};
