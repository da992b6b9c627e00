// SPDX-License-Identifier: MIT
// The drill at a terminal, beside the pages: the real tablerun in a tmux pane of its own, in the
// folder given, driven with tmux's own key names and read back from the pane.
'use strict';
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {sleep} = require('./browser.js');
const {Task} = require('./drill.js');

const Tablerun = process.env.TABLERUN || path.join(process.env.TERMINAL_BUILD || '', 'tablerun');
let sockets = 0;

// A terminal of 80 x 25 in folder running the drill; the pane stays once it has ended.
const startTerminalDrill = (folder) => {
  const socket = `web-test-${process.pid}-${++sockets}`;
  const tmux = (...args) => {
    const result = spawnSync('tmux', ['-L', socket, '-f', '/dev/null', ...args], {encoding: 'utf8'});
    if (result.status !== 0)
      throw new Error(`tmux ${args.join(' ')}: ${result.stderr}`);
    return result.stdout;
  };
  tmux('new-session', '-d', '-x', '80', '-y', '25', '-c', folder, '-e', `HOME=${folder}`, '-e', 'LANG=C.UTF-8',
       Tablerun, ';', 'set-option', '-g', 'remain-on-exit', 'on');
  const socketPath = tmux('display-message', '-p', '#{socket_path}').trim();
  const rows = () => tmux('capture-pane', '-p', '-N', '-t', '0').split('\n');
  const pane = (format) => tmux('display-message', '-p', '-t', '0', format).trim();
  const beforeCursor = () => {
    const [column, row] = pane('#{cursor_x} #{cursor_y}').split(' ').map(Number);
    return (rows()[row] || '').slice(0, column);
  };
  const terminal = {
    rows,
    text: () => rows().join('\n'),
    press: (...keys) => tmux('send-keys', '-t', '0', ...keys),
    type: (text) => tmux('send-keys', '-t', '0', '-l', text),
    // Waits until check() holds; what it gave then.
    waitFor: async (check, what, timeoutMs = 20000) => {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const result = check();
        if (result)
          return result;
        if (Date.now() > deadline)
          throw new Error(`timed out waiting for ${what} at the terminal:\n${terminal.text()}`);
        await sleep(50);
      }
    },
    waitForText: (text) => terminal.waitFor(() => terminal.text().includes(text), `"${text}"`),
    // Plays one game from the ready prompt into the hall of fame; the time shown.
    playIntoHall: async (name) => {
      terminal.type('g');
      for (let answers = 0; answers <= 10; ++answers) {
        const shown = await terminal.waitFor(() => {
          const time = /YOUR TIME WAS (\d+\.\d\d) SECONDS/.exec(terminal.text());
          const before = beforeCursor();
          const task = Task.exec(before);
          return time || task ? {time, task, before} : null;
        }, 'a task or the time');
        if (shown.time) {
          await terminal.waitForText('GIVE YOUR NAME OR INITIALS? ');
          terminal.type(name);
          terminal.press('Enter');
          await terminal.waitForText('PRESS ENTER FOR THE HALL OF FAME');
          terminal.press('Enter');
          await terminal.waitForText('ALLTIME HALL OF FAME');
          await terminal.waitFor(() => /PRESS G WHEN READY TO GO/.test(rows().slice(20).join('\n')), 'the ready prompt');
          return Number(shown.time[1]);
        }
        const [, a, b] = shown.task;
        terminal.type(String(a * b));
        terminal.press('Enter');
        await terminal.waitFor(() => beforeCursor() !== shown.before, 'the answer taken');
      }
      throw new Error('more than ten tasks');
    },
    // The drill's exit code, once it has ended.
    exitCode: async () => {
      await terminal.waitFor(() => pane('#{pane_dead}') === '1', 'the end of the run');
      return Number(pane('#{pane_dead_status}'));
    },
    close: () => {
      spawnSync('tmux', ['-L', socket, 'kill-server']);
      fs.rmSync(socketPath, {force: true});
    },
  };
  return terminal;
};

module.exports = {Tablerun, startTerminalDrill};
