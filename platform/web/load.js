// SPDX-License-Identifier: MIT
// A file brought in by the player: taken only if the game itself reads it, as a trial run of the
// game on that file alone shows; refused otherwise, with the game's own words.
'use strict';
(() => {
  const {element, game, keeps, gameLoaded, delay, glyphs, screen, files} = pcPage;
  const {Rows, Columns, BytesPerCell} = screen;

  const rowText = (codes) => Array.from(codes, (code) => glyphs.character(code)).join('');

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
      tryHoldFile: () => files.heldAlone(module),
      releaseFile: () => delay(0),
      bell: () => {}, toneOn: () => {}, toneOff: () => {}, takeBreak: () => false, discardKeys: () => {},
      sleep: () => delay(0), writeOutput: () => {},
    };
    const module = {
      page: trial,
      arguments: [],
      print: () => {},
      printErr: () => {},
      preRun: [() => files.makeFolder(module.FS, bytes ? [[name, bytes]] : [])],
    };
    window.createGame(module).catch((error) => resolve({exitCode: 1, report: String(error)}));
  });

  // The game's verdict on a file: refused with the game's own report when reading it ends the run;
  // refused when the game starts as on no file (it is not the game's); otherwise taken, with
  // the lines the game says on reading it.
  const judgeFile = async (name, bytes) => {
    await gameLoaded;
    const [withFile, withoutFile] = await Promise.all([trialRun(name, bytes), trialRun(name, null)]);
    if (withFile.rows === undefined)
      return {taken: false, text: `${name} was not loaded: ${withFile.report}`};
    const shownAnyway = new Set(withoutFile.rows);
    const said = withFile.rows.filter((row) => !shownAnyway.has(row)).map((row) => row.trim());
    if (said.length === 0)
      return {taken: false, text: `${name} was not loaded: ${game} does not read it as its own file.`};
    return {taken: true, text: `${name} loaded: ${said.join(' ')}`};
  };

  const loadFile = async (picked) => {
    const name = keeps;
    const bytes = new Uint8Array(await picked.arrayBuffer());
    const verdict = await judgeFile(name, bytes);
    if (verdict.taken)
      await files.take(name, bytes).catch(() => { verdict.text = `The browser did not keep the file ${name}.`; });
    files.showNotice(verdict.text);
  };

  // The load button, on the page of a game that keeps a file.
  const offer = () => {
    if (!keeps)
      return;
    const input = element('load-file');
    input.addEventListener('change', () => {
      const [picked] = input.files;
      input.value = '';  // the same file may be picked again
      if (picked) {
        loadFile(picked)
          .catch((error) => files.showNotice(`${picked.name} was not loaded: ${error}`))
          .then(() => input.blur());
      }
    });
    element('load-label').textContent = `Load ${keeps}: `;
    element('load').hidden = false;
  };

  pcPage.load = {offer};
})();
