// SPDX-License-Identifier: MIT
// The game's files: its working folder in the module's file system, which the game reads and
// writes only while it holds a file (device.cpp's DeviceTryHoldFile): holding takes the file's
// Web Lock, which every page of the site respects, and fills the folder's copy; releasing keeps
// what the game wrote, with the run's pending save. Where a class server serves the page, the file
// is the server's as it stands at every hold, and a run's results go to the server as its pending
// saves (class_server.js). Otherwise the file is the browser's own: releasing stores what the game
// wrote with the pending save in one step, and holding hands the game the pending saves of runs
// whose pages are gone (each run holds a Web Lock of its own while it runs), for it to save. The
// file is offered for download to a terminal installation of the game.
'use strict';
(() => {
  const {element, keeps, delay, storage, locks, classServer} = pcPage;
  const Folder = '/play';  // the game's working folder: its files are the stored ones

  // The file as last stored or heard from the class server, or as last written where the browser
  // keeps none: the download, and the folder's copy when storage fails.
  const kept = new Map();
  let current = null;  // the run on the page: {id, endLock, held, saves, stored, pending}

  const sameBytes = (a, b) => a !== undefined && a.length === b.length && a.every((v, i) => v === b[i]);

  const showNotice = (text) => {
    element('notice').textContent = text;
  };

  const noStorage = () => `This browser keeps no files for the page: ${classServer.found()
    ? 'your games go to the class server, and wait for it only while the page is open.'
    : 'the hall of fame lasts one visit.'}`;

  // A file the browser did not store: the game goes on, its file kept in the page's memory.
  const sayNotStored = (name, error) => {
    showNotice(storage.opened() ? `The browser did not keep the file ${name} (${error && error.name}).` : noStorage());
  };

  // A link per file, to take it to a terminal installation of the game.
  const offerDownloads = () => {
    const list = element('files');
    for (const old of list.querySelectorAll('a'))
      URL.revokeObjectURL(old.href);
    const whose = classServer.found() ? 'the class\'s ' : '';
    list.replaceChildren(...Array.from(kept, ([name, bytes]) => {
      const link = document.createElement('a');
      link.download = name;
      link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      link.textContent = `Download ${whose}${name}`;
      return link;
    }));
  };

  // The file as it now stands (null: there is none), offered when it changed.
  const keep = (name, bytes) => {
    if (bytes ? sameBytes(kept.get(name), bytes) : !kept.has(name))
      return;
    if (bytes)
      kept.set(name, bytes);
    else
      kept.delete(name);
    offerDownloads();
  };

  // ---- runs

  // A run's id: 32 hexadecimal digits drawn at random, as a class server takes them.
  const newRunId = () => Array.from(crypto.getRandomValues(new Uint8Array(16)),
                                    (byte) => byte.toString(16).padStart(2, '0')).join('');

  // A new run's own lock, held until it ends. Its pending saves are numbered from 1 up, as sent to
  // a class server under sentAs: the run's id, until another page takes one of them (below).
  const startRun = async () => {
    const id = newRunId();
    current = {id, endLock: await locks.holdRun(id), held: null, stored: null, sentAs: id, saves: 0, pending: null};
  };

  // The run's pending save as last stored, when another page has taken it for the save of a run
  // that is gone (the browser let go of the run's lock, say): what it holds is in the file, or on
  // its way to the class server, and the run has only what came after it left to save. A class
  // server counts a run's saves as the run's games from its start: what comes after is sent as
  // another run's. Empty when the run's own is still there.
  const ownSaveTaken = (run, saves) => {
    if (!run.stored || saves.some((record) => record.run === run.id))
      return new Uint8Array(0);
    const taken = run.stored;
    Object.assign(run, {stored: null, sentAs: newRunId(), saves: 0, pending: null});
    return taken;
  };

  // Ctrl-C (exit code 255) keeps none of the run's games: its pending save is dropped before its
  // lock is given up, so that no page takes it for the save of a run that is gone. Any other end
  // leaves it for the next page that holds the file.
  const BreakExitCode = 255;
  const endRun = async (exitCode) => {
    const run = current;
    if (!run)
      return;
    current = null;
    if (run.held)  // a run ended while it held a file stores none of it
      run.held.prepared.then(run.held.release);
    if (exitCode === BreakExitCode)
      await storage.dropPendingSave(run.id).catch(() => {});
    run.endLock();
  };

  classServer.serve({fileHeard: keep, runHere: () => current && current.id});

  // ---- holding a file for the game

  // Byte strings as a block in the module's memory for device.cpp's TakeFields.
  const fieldsBlock = (module, fields) => {
    const size = fields.reduce((total, field) => total + 4 + field.length, 4);
    const block = module._malloc(size);
    const view = new DataView(module.HEAPU8.buffer, block, size);
    view.setUint32(0, fields.length, true);
    let at = 4;
    for (const field of fields) {
      view.setUint32(at, field.length, true);
      module.HEAPU8.set(field, block + at + 4);
      at += 4 + field.length;
    }
    return block;
  };

  const asBytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));

  // A file held with nothing found beside it, for a run that shares nothing (a trial run).
  const heldAlone = (module) => fieldsBlock(module, [new Uint8Array(0)]);

  // The browser's own file, and what was found beside it for the game: the run's own pending
  // save if another page saved it meanwhile, then the pending saves of runs that are gone.
  const prepareStoredFile = async (run, name) => {
    let bytes = kept.get(name);
    let ownTaken = new Uint8Array(0);
    let left = [];
    try {
      const [stored, playing] = await Promise.all([storage.readFileAndPendingSaves(name), locks.runsPlaying()]);
      bytes = stored.bytes;
      if (bytes)
        keep(name, bytes);  // another page saved it: the download offers it as it is now
      ownTaken = ownSaveTaken(run, stored.saves);
      left = stored.saves.filter((record) => record.run !== run.id && !playing.has(record.run));
    } catch (error) {
      sayNotStored(name, error);
    }
    return {bytes, fields: [ownTaken, ...left.flatMap((record) => [asBytes(record.run), record.save])]};
  };

  // The class server's file as it stands, and the run's own pending save if another page took
  // it; the pending saves of runs that are gone are the page's to send.
  const prepareClassFile = async (run, name) => {
    const taken = await classServer.pendingSaves(name).then((saves) => ownSaveTaken(run, saves), () => new Uint8Array(0));
    const bytes = await classServer.fileForHold(name);
    keep(name, bytes);
    return {bytes: bytes || undefined, fields: [taken]};
  };

  // How long one call waits for a file being fetched before it lets the game look at its keys
  // (Ctrl-C) and, after half a second, say that it waits; the game then calls again.
  const HoldCallMs = 250;

  // The file held and the folder's copy made the file as it stands; what was found beside it,
  // for the game. 0 while another page holds the file, or while it is being fetched.
  const tryHoldFile = async (module, name) => {
    const run = current;
    if (!run.held) {
      const release = await locks.holdFile(name, true);
      if (!release)
        return 0;
      const held = {name, release, bytes: undefined, ready: null};
      held.prepared = (classServer.found() ? prepareClassFile(run, name) : prepareStoredFile(run, name))
        .catch(() => ({bytes: kept.get(name), fields: [new Uint8Array(0)]}))
        .then((ready) => { held.ready = ready; });
      run.held = held;
    }
    const held = run.held;
    await Promise.race([held.prepared, delay(HoldCallMs)]);
    if (!held.ready)
      return 0;
    held.bytes = held.ready.bytes;
    const path = `${Folder}/${name}`;
    if (held.bytes)
      module.FS.writeFile(path, held.bytes);
    else if (module.FS.analyzePath(path).exists)
      module.FS.unlink(path);
    return fieldsBlock(module, held.ready.fields);
  };

  // The browser's own file: what the game wrote stored with the run's pending save and the
  // pending saves of runsSaved gone, in one step.
  const releaseStoredFile = async (run, name, {bytes, pendingSave, number, runsSaved}) => {
    try {
      await storage.storeWithPendingSaves({name, bytes, runsSaved, run: run.id, pendingSave, number});
      run.stored = pendingSave;
    } catch (error) {
      sayNotStored(name, error);
    }
  };

  // With a class server: the run's pending save kept while it plays; once the drill has saved it
  // into the file (the run keeps none after that), a save to send. Whether there is one.
  const releaseClassFile = async (run, name, {bytes, pendingSave, number}) => {
    if (pendingSave) {
      run.pending = {sentAs: run.sentAs, number, save: pendingSave};
      try {
        await classServer.keepRunSave(name, run.id, run.pending);
        run.stored = pendingSave;
      } catch (error) {
        sayNotStored(name, error);
      }
      return false;
    }
    if (!run.pending)
      return false;
    await classServer.sendRunSave(name, run.id, run.pending, bytes);
    run.pending = null;
    return true;
  };

  // What the game wrote to the file since it held it kept, with the run's pending save (null:
  // none; each one numbered, from 1 up) and the pending saves of runsSaved gone, then the file
  // given up.
  const releaseFile = async (module, name, pendingSave, runsSaved) => {
    const run = current;
    const held = run.held;
    run.held = null;
    // The lock is given up whatever happens here: a page that kept it would stop every other.
    let toSend = false;
    try {
      const path = `${Folder}/${name}`;
      const written = module.FS.analyzePath(path).exists ? module.FS.readFile(path) : undefined;
      const bytes = written !== undefined && !sameBytes(held.bytes, written) ? written : undefined;
      const release = {bytes, pendingSave, number: pendingSave ? ++run.saves : 0, runsSaved};
      toSend = classServer.found() ? await releaseClassFile(run, name, release)
                                   : await releaseStoredFile(run, name, release);
      if (bytes)
        keep(name, bytes);
    } catch (error) {
      sayNotStored(name, error);
    } finally {
      held.release();
    }
    if (toSend)
      classServer.sendSoon(name);
  };

  // ---- the folder, and files brought in

  // The working folder made in a module's file system, holding files ([name, bytes] pairs).
  const makeFolder = (fs, files) => {
    fs.mkdir(Folder);
    for (const [name, bytes] of files)
      fs.writeFile(`${Folder}/${name}`, bytes);
    fs.chdir(Folder);
  };

  // A new run's folder, filled as it holds its files; a game that keeps none has no file system.
  const giveTo = (module) => {
    if (module.FS)
      makeFolder(module.FS, []);
  };

  // A file brought in replaces the stored one, under its lock, as a file copied into the folder.
  const take = async (name, bytes) => {
    const release = await locks.holdFile(name, false);
    try {
      await storage.storeFile(name, bytes);
      keep(name, bytes);
    } finally {
      release();
    }
  };

  // The file kept for the game, once the page knows whether it has a class server: the copy of
  // the server's file, or the browser's own.
  const read = Promise.all([storage.readFiles().catch(() => null), classServer.find(keeps)])
    .then(([files, onClassServer]) => {
      if (!files) {
        showNotice(noStorage());
        return;
      }
      const bytes = files.get(onClassServer ? classServer.copyName(keeps) : keeps);
      if (bytes && !kept.has(keeps))
        kept.set(keeps, bytes);
      offerDownloads();
    });

  pcPage.files = {Folder, read, makeFolder, giveTo, take, showNotice, startRun, endRun, tryHoldFile, releaseFile,
                  heldAlone};
})();
