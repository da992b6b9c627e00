// SPDX-License-Identifier: MIT
// The site's Web Locks, which every page of the site respects: one per file, held while a page
// reads or saves it, and one per run, held while the run plays, so that a page tells a run still
// playing in another tab from one whose page is gone.
'use strict';
(() => {
  const fileLock = (name) => `pcgames file ${name}`;
  const RunLockPrefix = 'pcgames run ';

  // The Web Lock of that name, held until the function it gives is called; null while another
  // page holds it, when asked only if available. A browser without Web Locks (or a page not
  // allowed them) gets no lock: its pages then share the storage unguarded.
  const take = (name, onlyIfAvailable) => new Promise((resolve) => {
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

  const holdFile = (name, onlyIfAvailable) => take(fileLock(name), onlyIfAvailable);
  const holdRun = (run) => take(RunLockPrefix + run, false);

  // The runs whose pages hold their run's lock: those still playing, in this browser.
  const runsPlaying = async () => {
    if (!navigator.locks)
      return new Set();
    const {held} = await navigator.locks.query().catch(() => ({held: []}));
    return new Set(held.filter((lock) => lock.name.startsWith(RunLockPrefix))
                       .map((lock) => lock.name.slice(RunLockPrefix.length)));
  };

  pcPage.locks = {holdFile, holdRun, runsPlaying};
})();
