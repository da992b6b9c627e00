// SPDX-License-Identifier: MIT
// A file brought in by the player: taken only if the game itself reads it, as a trial run of the
// game on that file alone shows; refused otherwise, with the game's own words. What is kept is
// what the game reads of it, as the trial run saves it at once: not the bytes it never reads.
'use strict';
(() => {
  const {element, game, keeps, gameLoaded, delay, glyphs, screen, classServer, files} = pcPage;
  const {Rows, Columns, BytesPerCell} = screen;

  const rowText = (codes) => Array.from(codes, (code) => glyphs.character(code)).join('');

  // The key that ends the game at its first prompt, saving what it read: the drill's E.
  const EndKey = 'E'.charCodeAt(0);

  // A run of the game on the file alone (none: on no file), in a module of its own, ended with
  // EndKey at its first key wait: the screen it shows then as text rows, and the file as it saves
  // it; or how it ended.
  const trialRun = (name, bytes) => new Promise((resolve) => {
    let shown = new Uint8Array(0);
    let rows = null;
    const trial = {
      present: (cells) => { shown = cells.filter((_, i) => i % BytesPerCell === 0); },
      nextKey: () => {
        if (!rows)
          rows = Array.from({length: Rows}, (_, row) => rowText(shown.subarray(row * Columns, (row + 1) * Columns)));
        return Promise.resolve(EndKey);
      },
      end: (exitCode, report) => {
        const path = `${files.Folder}/${name}`;
        const saved = rows && module.FS.analyzePath(path).exists ? module.FS.readFile(path) : null;
        resolve(rows ? {rows, saved} : {exitCode, report});
      },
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
  // the lines the game says on reading it, and kept as the game saved it.
  const judgeFile = async (name, bytes) => {
    await gameLoaded;
    const [withFile, withoutFile] = await Promise.all([trialRun(name, bytes), trialRun(name, null)]);
    if (!withFile.rows)
      return {taken: false, text: `${name} was not loaded: ${withFile.report}`};
    const shownAnyway = new Set(withoutFile.rows);
    const said = withFile.rows.filter((row) => !shownAnyway.has(row)).map((row) => row.trim());
    if (said.length === 0 || !withFile.saved)
      return {taken: false, text: `${name} was not loaded: ${game} does not read it as its own file.`};
    return {taken: true, text: `${name} loaded: ${said.join(' ')}`, kept: withFile.saved};
  };

  // Far beyond any file the game writes; a larger one is not read at all.
  const LargestFile = 100 * 1024 * 1024;

  const loadFile = async (picked) => {
    const name = keeps;
    if (picked.size > LargestFile) {
      files.showNotice(`${name} was not loaded: the page takes files of up to 100 MB, and ${picked.name} is larger.`);
      return;
    }
    const verdict = await judgeFile(name, new Uint8Array(await picked.arrayBuffer()));
    if (verdict.taken)
      await files.take(name, verdict.kept)
        .catch(() => { verdict.text = `The browser did not keep the file ${name}.`; });
    files.showNotice(verdict.text);
  };

  // The load button, on the page of a game that keeps a file in the browser: the file a class
  // server keeps is the class folder's, for the teacher to bring in there.
  const offer = async () => {
    await files.read;
    if (!keeps || classServer.found())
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
