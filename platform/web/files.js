// SPDX-License-Identifier: MIT
// The game's files: its working folder in the module's file system, which the game reads and
// writes only while it holds a file (device.cpp's DeviceTryHoldFile): holding takes the file's
// Web Lock, which every page of the site respects, and fills the folder's copy from the browser's
// storage; releasing stores what the game wrote, with its pending save, in one step. A run holds
// a Web Lock of its own while it runs, so that another page tells a run still playing from one
// whose page is gone, whose pending save it then hands the game to save. Each stored file is
// offered for download to a terminal installation of the game.
'use strict';
(() => {
  const {element, storage} = pcPage;
  const Folder = '/play';  // the game's working folder: its files are the stored ones

  // The files as last stored, or as last written where the browser keeps none: the downloads,
  // and the folder's copy when storage fails.
  const kept = new Map();
  let current = null;  // the run on the page: {id, endLock, held, stored}

  const sameBytes = (a, b) => a !== undefined && a.length === b.length && a.every((v, i) => v === b[i]);

  const showNotice = (text) => {
    element('notice').textContent = text;
  };

  const NoStorage = 'This browser keeps no files for the page: the hall of fame lasts one visit.';

  // A file the browser did not store: the game goes on, its file kept in the page's memory.
  const sayNotStored = (name, error) => {
    showNotice(storage.opened() ? `The browser did not keep the file ${name} (${error && error.name}).` : NoStorage);
  };

  // A link per stored file, to take it to a terminal installation of the game.
  const offerDownloads = () => {
    const list = element('files');
    for (const old of list.querySelectorAll('a'))
      URL.revokeObjectURL(old.href);
    list.replaceChildren(...Array.from(kept, ([name, bytes]) => {
      const link = document.createElement('a');
      link.download = name;
      link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      link.textContent = `Download ${name}`;
      return link;
    }));
  };

  const keep = (name, bytes) => {
    kept.set(name, bytes);
    offerDownloads();
  };

  // ---- locks

  const fileLock = (name) => `pcgames file ${name}`;
  const runLockPrefix = 'pcgames run ';

  // The Web Lock of that name, held until the function it gives is called; null while another
  // page holds it, when asked only if available. A browser without Web Locks (or a page not
  // allowed them) gets no lock: its pages then share the storage unguarded.
  const takeLock = (name, onlyIfAvailable) => new Promise((resolve) => {
    if (!navigator.locks) {
      resolve(() => {});
      return;
    }
    navigator.locks.request(name, {ifAvailable: onlyIfAvailable}, (lock) => {
      if (!lock) {
        resolve(null);
        return undefined;
      }
      return new Promise((release) => resolve(release));
    }).catch(() => resolve(() => {}));
  });

  // The runs whose pages hold their run's lock: those still playing, in this browser.
  const runsPlaying = async () => {
    if (!navigator.locks)
      return new Set();
    const {held} = await navigator.locks.query().catch(() => ({held: []}));
    return new Set(held.filter((lock) => lock.name.startsWith(runLockPrefix))
                       .map((lock) => lock.name.slice(runLockPrefix.length)));
  };

  // ---- runs

  // A new run's own lock, held until it ends.
  const startRun = async () => {
    const id = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
    current = {id, endLock: await takeLock(runLockPrefix + id, false), held: null, stored: null};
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
    if (run.held)
      run.held.release();  // a run ended while it held a file stores none of it
    if (exitCode === BreakExitCode)
      await storage.dropPendingSave(run.id).catch(() => {});
    run.endLock();
  };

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

  // The file held and the folder's copy made the stored one; what was found beside it, for the
  // game: the run's own pending save if another page saved it meanwhile, then the pending
  // saves of runs that are gone. 0 while another page holds the file.
  const tryHoldFile = async (module, name) => {
    const release = await takeLock(fileLock(name), true);
    if (!release)
      return 0;
    const run = current;
    run.held = {name, release, bytes: kept.get(name)};
    let ownTaken = new Uint8Array(0);
    let left = [];
    try {
      const [stored, playing] = await Promise.all([storage.readFileAndPendingSaves(name), runsPlaying()]);
      run.held.bytes = stored.bytes;
      if (stored.bytes && !sameBytes(kept.get(name), stored.bytes))
        keep(name, stored.bytes);  // another page saved it: the download offers it as it is now
      if (run.stored && !stored.saves.some((record) => record.run === run.id)) {
        ownTaken = run.stored;
        run.stored = null;
      }
      left = stored.saves.filter((record) => record.run !== run.id && !playing.has(record.run));
    } catch (error) {
      sayNotStored(name, error);
    }
    const path = `${Folder}/${name}`;
    if (run.held.bytes)
      module.FS.writeFile(path, run.held.bytes);
    else if (module.FS.analyzePath(path).exists)
      module.FS.unlink(path);
    return fieldsBlock(module, [ownTaken, ...left.flatMap((record) => [asBytes(record.run), record.save])]);
  };

  // What the game wrote to the file since it held it stored, with the run's pending save (null:
  // none) and the pending saves of runsSaved gone, then the file given up.
  const releaseFile = async (module, name, pendingSave, runsSaved) => {
    const run = current;
    const held = run.held;
    run.held = null;
    // The lock is given up whatever happens here: a page that kept it would stop every other.
    try {
      const path = `${Folder}/${name}`;
      const bytes = module.FS.analyzePath(path).exists ? module.FS.readFile(path) : undefined;
      const changed = bytes !== undefined && !sameBytes(held.bytes, bytes);
      if (changed)
        keep(name, bytes);
      await storage.storeWithPendingSaves({name, bytes: changed ? bytes : undefined, runsSaved, run: run.id,
                                           pendingSave});
      run.stored = pendingSave;
    } catch (error) {
      sayNotStored(name, error);
    } finally {
      held.release();
    }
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
    const release = await takeLock(fileLock(name), false);
    try {
      await storage.storeFile(name, bytes);
      keep(name, bytes);
    } finally {
      release();
    }
  };

  const read = storage.readFiles()
    .then((files) => {
      for (const [name, bytes] of files)
        kept.set(name, bytes);
      offerDownloads();
    })
    .catch(() => showNotice(NoStorage));

  pcPage.files = {Folder, read, makeFolder, giveTo, take, showNotice, startRun, endRun, tryHoldFile, releaseFile,
                  heldAlone};
})();
