// SPDX-License-Identifier: MIT
// The game's files: its working folder in the module's file system, filled from the browser's
// storage when a run starts and stored again as the game writes them, and each stored file
// offered for download to a terminal installation of the game.
'use strict';
(() => {
  const {element, storage} = pcPage;
  const Folder = '/play';  // the game's working folder: its files are the stored ones

  let saved = new Map();  // the files as last stored

  const sameBytes = (a, b) => a !== undefined && a.length === b.length && a.every((v, i) => v === b[i]);

  const showNotice = (text) => {
    element('notice').textContent = text;
  };

  // A link per stored file, to take it to a terminal installation of the game.
  const offerDownloads = () => {
    const list = element('files');
    for (const old of list.querySelectorAll('a'))
      URL.revokeObjectURL(old.href);
    list.replaceChildren(...Array.from(saved, ([name, bytes]) => {
      const link = document.createElement('a');
      link.download = name;
      link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      link.textContent = `Download ${name}`;
      return link;
    }));
  };

  // The working folder made in a module's file system, holding files ([name, bytes] pairs).
  const makeFolder = (fs, files) => {
    fs.mkdir(Folder);
    for (const [name, bytes] of files)
      fs.writeFile(`${Folder}/${name}`, bytes);
    fs.chdir(Folder);
  };

  // A new run's folder holds the stored files; a game that keeps none has no file system.
  const giveTo = (module) => {
    if (module.FS)
      makeFolder(module.FS, saved);
  };

  // Every file in the game's folder that differs from its stored copy is stored again.
  const persist = (module) => {
    if (!module || !module.FS)
      return;
    const fs = module.FS;
    for (const name of fs.readdir(Folder)) {
      const path = `${Folder}/${name}`;
      if (!fs.isFile(fs.stat(path).mode))
        continue;
      const bytes = fs.readFile(path);
      if (sameBytes(saved.get(name), bytes))
        continue;
      saved.set(name, bytes);
      storage.storeFile(name, bytes).catch(() => showNotice('The browser did not keep the file ' + name + '.'));
      offerDownloads();
    }
  };

  // A file brought in replaces the stored one, and the running game's too (game() gives its
  // module, or null), as a file copied into its folder.
  const take = async (name, bytes, game) => {
    await storage.storeFile(name, bytes);
    saved.set(name, bytes);
    offerDownloads();
    const module = game();
    if (module && module.FS)
      module.FS.writeFile(`${Folder}/${name}`, bytes);
  };

  const read = storage.readFiles()
    .then((files) => {
      saved = files;
      offerDownloads();
    })
    .catch(() => showNotice('This browser keeps no files for the page: the hall of fame lasts one visit.'));

  pcPage.files = {read, makeFolder, giveTo, persist, take, showNotice};
})();
