// SPDX-License-Identifier: MIT
// The browser's storage for the games' files: one IndexedDB database per origin, with a record
// per file name (its bytes as written), a record per run that keeps a pending save (the file
// it is for, the save's bytes and its number within the run), and the outbox: the saves of runs
// that are over, waiting until a class server has taken them. A file and the saves beside it
// change together, in one transaction written through to the disk before it completes.
'use strict';
(() => {
  const Stores = ['files', 'pending', 'outbox'];
  const StoreOptions = {outbox: {autoIncrement: true}};  // sent in the order they were put there

  // Opened once, and kept for the page's life.
  let openedStore = null;
  const store = new Promise((resolve, reject) => {
    const request = indexedDB.open('pcgames', 3);  // 2: the pending saves' store added; 3: the outbox
    request.onupgradeneeded = () => {
      for (const name of Stores)
        if (!request.result.objectStoreNames.contains(name))
          request.result.createObjectStore(name, StoreOptions[name]);
    };
    request.onsuccess = () => {
      openedStore = request.result;
      // A page of a later version wants the database: this one gives it up, and keeps no more files.
      openedStore.onversionchange = () => openedStore.close();
      resolve(openedStore);
    };
    request.onerror = () => reject(request.error);
    // A page of an earlier version holds the database open: until it is closed, none is kept.
    request.onblocked = () => reject(new Error('the storage is held by an older page of the site'));
  });
  store.catch(() => {});  // said once, where the files are first read

  // work(stores) runs in a transaction over the named stores; what it returns (a request, or
  // an array of requests) gives the results once the transaction has completed.
  const transactIn = (db, names, mode, work) => new Promise((resolve, reject) => {
    const transaction = db.transaction(names, mode, {durability: 'strict'});
    const result = work(Object.fromEntries(names.map((name) => [name, transaction.objectStore(name)])));
    transaction.oncomplete = () =>
      resolve(Array.isArray(result) ? result.map((request) => request.result) : result && result.result);
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
  });

  const transact = (names, mode, work) =>
    (openedStore ? transactIn(openedStore, names, mode, work) : store.then((db) => transactIn(db, names, mode, work)));

  // Every stored file's bytes, by name.
  const readFiles = async () => {
    const [names, contents] = await transact(['files'], 'readonly', ({files}) => [files.getAllKeys(), files.getAll()]);
    return new Map(names.map((name, i) => [name, contents[i]]));
  };

  // The stored file and the pending saves kept for it ({run, save, number, sentAs}), read
  // together. A pending save kept by a page of an earlier version has no number: it is its run's
  // first, sent as its run.
  const readFileAndPendingSaves = async (name) => {
    const [bytes, runs, records] = await transact(Stores, 'readonly', ({files, pending}) =>
      [files.get(name), pending.getAllKeys(), pending.getAll()]);
    const saves = runs.map((run, i) => ({run, ...records[i]})).filter((record) => record.file === name);
    return {bytes, saves: saves.map(({run, save, number, sentAs}) => ({run, save, number: number || 1,
                                                                       sentAs: sentAs || run}))};
  };

  // The file's bytes stored (null: the file removed).
  const storeFile = (name, bytes) => transact(['files'], 'readwrite', ({files}) =>
    (bytes ? files.put(bytes, name) : files.delete(name)));

  // In one step: the file's new bytes (none: unchanged), the pending saves of runsSaved gone,
  // and run's own pending save, numbered, put in place of the one before (none: dropped).
  const storeWithPendingSaves = ({name, bytes, runsSaved, run, pendingSave, number, sentAs = run}) =>
    transact(['files', 'pending'], 'readwrite', ({files, pending}) => {
      if (bytes)
        files.put(bytes, name);
      for (const saved of runsSaved)
        pending.delete(saved);
      if (pendingSave)
        pending.put({file: name, save: pendingSave, number, sentAs}, run);
      else
        pending.delete(run);
    });

  const dropPendingSave = (run) => transact(['pending'], 'readwrite', ({pending}) => pending.delete(run));

  // In one step: pending saves moved to the outbox, to be sent for the file (each {kept: the run it
  // is kept under, run: the run it is sent as, number, save}), and the file's bytes (none: unchanged).
  const sendLater = ({name, saves, bytes}) =>
    transact(Stores, 'readwrite', ({files, pending, outbox}) => {
      for (const {kept, run, number, save} of saves) {
        pending.delete(kept);
        outbox.add({file: name, run, number, save});
      }
      if (bytes)
        files.put(bytes, name);
    });

  // The saves waiting to be sent for the file, oldest first: {key, run, number, save}.
  const readOutbox = async (name) => {
    const [keys, records] = await transact(['outbox'], 'readonly', ({outbox}) => [outbox.getAllKeys(), outbox.getAll()]);
    return keys.map((key, i) => ({key, ...records[i]})).filter((record) => record.file === name)
      .map(({key, run, number, save}) => ({key, run, number, save}));
  };

  // In one step: the save of that outbox key sent (none: one that never was stored), and the file
  // as it stands after it (none: unchanged).
  const settleSent = ({name, key, bytes}) =>
    transact(['files', 'outbox'], 'readwrite', ({files, outbox}) => {
      if (key !== undefined)
        outbox.delete(key);
      if (bytes)
        files.put(bytes, name);
    });

  // Whether the browser gave the page its storage (false until it has, and where it refused).
  const opened = () => openedStore !== null;

  pcPage.storage = {opened, readFiles, readFileAndPendingSaves, storeFile, storeWithPendingSaves, dropPendingSave,
                    sendLater, readOutbox, settleSent};
})();
