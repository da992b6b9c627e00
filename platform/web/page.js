// SPDX-License-Identifier: MIT
// One run of the game on the page, the last of the page's scripts: started from the start screen,
// ended with its last screen and a button to play again. The game's device routines reach the
// page's parts through Module.page, made here. The screen keeps the keyboard focus from the
// start: the page's controls are a Tab away.
'use strict';
(() => {
  const {element, touchFirst, gameLoaded, glyphs, screen, sound, keys, typing, reader, storage, classServer, files, load} =
    pcPage;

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
    screen.setMoving(false);
    reader.ended(element('end-text').textContent);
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
    reader.reset();
    screen.setMoving(true);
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

  // The browser lets a page sound only after a key or a tap: the start screen asks for one. A tap
  // raises a phone's keyboard for the game.
  const start = (event) => {
    if (element('start').hidden)
      return;
    element('start').hidden = true;
    element('screen-box').removeAttribute('aria-describedby');
    typing.focusScreen(event && event.pointerType);
    sound.unlock();
    startRun();
  };

  element('start-prompt').textContent = touchFirst ? 'Press a key or tap to start' : 'Press a key or click to start';
  keys.listen({startShown: () => !element('start').hidden, start: () => start(), game: runningGame});
  element('start').addEventListener('click', start);
  // A click on a control leaves the keys with the screen, and a phone's keyboard up.
  for (const id of ['sound', 'fullscreen'])
    element(id).addEventListener('mousedown', (event) => event.preventDefault());
  // A click beside the screen gives it the keys as well.
  element('stage').addEventListener('click', (event) => {
    if (event.target === element('stage'))
      typing.focusScreen(event.pointerType);
  });
  typing.focusScreen();

  // Closing the page during a run ends it as a hang-up does. Its games are kept already: the game
  // keeps its pending save as it plays, and the next page saves it.
  window.addEventListener('pagehide', () => {
    if (run.running)
      keys.close();
  });

  load.offer();

  element('again').addEventListener('click', (event) => {
    typing.focusScreen(event.pointerType);  // the keys are the game's again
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
      onClassServer: classServer.found,
    });
  }
})();
