// SPDX-License-Identifier: MIT
// The browser's storage for the games' files: one IndexedDB store per origin, a record per file
// name, its bytes as written.
'use strict';
(() => {
  // Opened once and kept: a page being closed has time only to start a transaction, not to open.
  let openedStore = null;
  const store = new Promise((resolve, reject) => {
    const request = indexedDB.open('pcgames', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onsuccess = () => resolve(openedStore = request.result);
    request.onerror = () => reject(request.error);
  });
  store.catch(() => {});  // said once, where the files are first read

  const transactIn = (db, mode, work) => new Promise((resolve, reject) => {
    const transaction = db.transaction('files', mode);
    const result = work(transaction.objectStore('files'));
    transaction.oncomplete = () => resolve(result.result);
    transaction.onerror = () => reject(transaction.error);
  });

  const transact = (mode, work) =>
    (openedStore ? transactIn(openedStore, mode, work) : store.then((db) => transactIn(db, mode, work)));

  // Every stored file's bytes, by name.
  const readFiles = async () => {
    const files = new Map();
    const names = await transact('readonly', (store) => store.getAllKeys());
    for (const name of names)
      files.set(name, await transact('readonly', (store) => store.get(name)));
    return files;
  };

  const storeFile = (name, bytes) => transact('readwrite', (store) => store.put(bytes, name));

  pcPage.storage = {readFiles, storeFile};
})();
