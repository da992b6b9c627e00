// SPDX-License-Identifier: MIT
// One run of the game on the page, the last of the page's scripts: started from the start screen,
// ended with its last screen and a button to play again. The game's device routines reach the
// page's parts through Module.page, made here.
'use strict';
(() => {
  const {element, gameLoaded, glyphs, screen, sound, keys, storage, files, load} = pcPage;

  const run = {module: null, running: false, exitCode: null, report: ''};
  const runningGame = () => (run.running ? run.module : null);

  const textOf = (bytes) => Array.from(bytes, (code) => code === 10 ? '\n' : code === 13 ? '' : glyphs.character(code)).join('');

  const end = (exitCode, report) => {
    sound.toneOff();
    files.endRun(exitCode);
    run.running = false;
    run.exitCode = exitCode;
    run.report = report;
    const lines = [report, exitCode === 0 ? 'The game has ended.' : `The game ended with exit code ${exitCode}.`];
    element('end-text').textContent = lines.filter((line) => line).join('\n');
    element('end').hidden = false;
    element('again').focus();
  };

  // What the device routines call (device.cpp).
  const page = {
    present: screen.present,
    bell: sound.bell,
    nextKey: () => {
      sound.idle();
      return keys.next();
    },
    takeBreak: keys.takeBreak,
    discardKeys: keys.discard,
    sleep: (milliseconds) => sound.sleep(milliseconds, keys.closing),
    toneOn: sound.toneOn,
    toneOff: sound.toneOff,
    tryHoldFile: (name) => files.tryHoldFile(run.module, name),
    releaseFile: (name, pendingSave, runsSaved) => files.releaseFile(run.module, name, pendingSave, runsSaved),
    end,
    writeOutput: (bytes) => { element('output').textContent += textOf(bytes); },
  };

  const startRun = async () => {
    await Promise.all([gameLoaded, files.read, files.startRun()]);
    keys.reset();
    run.running = true;
    run.exitCode = null;
    element('end').hidden = true;
    element('output').textContent = '';
    const module = {
      page,
      arguments: [],
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      preRun: [() => files.giveTo(module)],
      onRuntimeInitialized: () => {
        run.module = module;
        if (!glyphs.built())
          glyphs.build(module).then(screen.markAll);
      },
    };
    window.createGame(module).catch((error) => {
      if (run.running)
        end(run.exitCode || 1, String(error));
    });
  };

  // The browser lets a page sound only after a key or a tap: the start screen asks for one.
  const start = () => {
    if (element('start').hidden)
      return;
    element('start').hidden = true;
    sound.unlock();
    startRun();
  };

  keys.listen({startShown: () => !element('start').hidden, start, game: runningGame});
  element('start').addEventListener('click', start);

  // Closing the page during a run ends it as a hang-up does. Its games are kept already: the game
  // keeps its pending save as it plays, and the next page saves it.
  window.addEventListener('pagehide', () => {
    if (run.running)
      keys.close();
  });

  load.offer();

  element('again').addEventListener('click', () => {
    element('again').blur();  // the keys are the game's again
    startRun();
  });

  // The test pages' hook: the screen as presented, the tones scheduled, the run's end.
  if (globalThis.pcTestHook) {
    globalThis.pcTestHook({
      started: () => element('start').hidden && run.module !== null,
      running: () => run.running,
      exitCode: () => run.exitCode,
      report: () => run.report,
      columns: screen.columns,
      cursor: screen.cursor,
      cells: screen.cells,
      tones: sound.tones,
      keyLog: keys.log,
      keyWaits: keys.waits,
      waitsForKey: keys.waitsForKey,
      firstScreenMs: screen.firstScreenMs,
      audioState: sound.state,
      storedFiles: storage.readFiles,
    });
  }
})();
