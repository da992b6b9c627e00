// SPDX-License-Identifier: MIT
// A class server, where one serves the page: the drill's file lives in the server's folder, the
// file every pupil's page and every terminal run there share. The page finds the server by asking
// it for the file, and reads the file as it stands at every hold. What a run adds goes to the
// server as the run's pending save, with the run's id and the save's number within the run: the
// server commits only what a save adds to the run's last one it took, so that a save sent twice,
// or sent by another page for a run it took for gone, counts each game once. A save to be sent
// waits in the browser's storage (the outbox) until the server has taken it, and is sent again
// whenever the server may answer again: at the page's start, at every hold, when the browser is
// back online, and now and then while a save waits, less often the longer it waits. A copy of the
// server's file is kept for a hold the server does not answer, beside the browser's own file,
// which stays as it was for the day the page is served without a class server.
'use strict';
(() => {
  const {element, site, storage, locks} = pcPage;

  const Address = `${site}class/`;
  const AnswerWithinMs = 10000;  // beyond the few seconds a server waits for its lock
  const FirstRetryMs = 5000;
  const LongestRetryMs = 30000;
  const Remembered = 'pcgames class server';  // in localStorage: the page's address is a class server's

  const copyName = (name) => `class/${name}`;

  let found = false;
  let retryMs = FirstRetryMs;  // the wait before the next round while saves wait
  let silentUntil = 0;         // the server did not answer: holds take the copy until then
  let retry = null;            // the timer of the next round
  const unstored = [];         // saves to send where the browser keeps none
  const lastKnown = new Map(); // the server's file as last heard of, where the browser keeps none
  let noticeShown = '';
  // The page's files (files.js): told the server's file whenever it answers with it; the run
  // playing on this page, if any.
  let pageFiles = {fileHeard: () => {}, runHere: () => null};

  // ---- the server's answers

  const firstLine = (bytes) => new TextDecoder().decode(bytes).trim().split('\n')[0].slice(0, 200);

  // The server's answer to a request for the file ({status, bytes, retryAfterMs}); null when none
  // came in time. Never a cached one: the file changes with every save.
  const ask = async (name, query = '', init = {}) => {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), AnswerWithinMs);
    try {
      const response = await fetch(`${Address}${name}${query}`, {...init, cache: 'no-store', signal: abort.signal});
      const bytes = new Uint8Array(await response.arrayBuffer());
      silentUntil = 0;
      const retryAfterMs = Math.min(Number(response.headers.get('Retry-After')) * 1000 || 0, LongestRetryMs);
      return {status: response.status, bytes, retryAfterMs};
    } catch {
      silentUntil = performance.now() + retryMs;
      return null;
    } finally {
      clearTimeout(timer);
    }
  };

  // The server's file (null: none) as it answered it.
  const heard = async (name, bytes) => {
    lastKnown.set(name, bytes);
    pageFiles.fileHeard(name, bytes);
    await storage.storeFile(copyName(name), bytes).catch(() => {});
  };

  // ---- what the page says

  const say = (text) => {
    element('notice').textContent = text;
    noticeShown = text;
  };

  // Said no longer, unless something else has been said since.
  const unsay = () => {
    if (noticeShown && element('notice').textContent === noticeShown)
      element('notice').textContent = '';
    noticeShown = '';
  };

  const Waiting = 'Your games wait in this browser';

  // Why the saves wait, after the answer that stopped a round (null: none came).
  const whyWaiting = (name, answer) => {
    if (!answer)
      return `The class server does not answer. ${Waiting}, and go to it when it answers again.`;
    if (answer.status === 503)
      return `The class's ${name} is busy. ${Waiting}, and go to it in a moment.`;
    // 403 and 507 begin with the drill's own words (the file may not be written, the disk is full);
    // the reason after them, for the teacher, is on the server's screen.
    const said = firstLine(answer.bytes) || `The class server answered ${answer.status}.`;
    return `${said}\n${Waiting}, and go to the class's ${name} once it can be saved.`;
  };

  // ---- the saves waiting

  // The pending saves of runs whose pages are gone are saves to send now: to the outbox. This
  // page's run plays, whatever became of its lock.
  const sendGoneRunsLater = async (name) => {
    const [{saves}, playing] = await Promise.all([storage.readFileAndPendingSaves(copyName(name)), locks.runsPlaying()]);
    const gone = saves.filter((record) => !playing.has(record.run) && record.run !== pageFiles.runHere());
    if (gone.length > 0) {
      await storage.sendLater({name: copyName(name), saves: gone.map(({run, sentAs, number, save}) =>
        ({kept: run, run: sentAs, number, save}))});
    }
  };

  // A save the server has taken (answering with the file), or refused for good: out of the outbox.
  const settle = async (name, save, bytes) => {
    if (save.key === undefined)
      unstored.splice(unstored.indexOf(save), 1);
    await storage.settleSent({name: copyName(name), key: save.key, bytes}).catch(() => {});
    if (bytes) {
      lastKnown.set(name, bytes);
      pageFiles.fileHeard(name, bytes);
    }
  };

  const post = (name, save) => ask(name, `?run=${save.run}&save=${save.number}`, {
    method: 'POST', body: save.save, headers: {'Content-Type': 'application/octet-stream'},
  });

  const tryAgainLater = (name, atLeastMs) => {
    clearTimeout(retry);
    retry = setTimeout(() => {
      retry = null;
      sendSoon(name);
    }, Math.max(retryMs, atLeastMs));
    retryMs = Math.min(retryMs * 2, LongestRetryMs);
  };

  // One round, while the page holds the file's lock: the pending saves of runs that are gone made
  // saves to send, then every save waiting sent, oldest first, until one is not taken. The file
  // as the server answered the last save it took; undefined when it took none.
  const sendWaiting = async (name) => {
    await sendGoneRunsLater(name).catch(() => {});
    const waiting = [...unstored, ...await storage.readOutbox(copyName(name)).catch(() => [])];
    let file;
    let left = 0;
    let stop = null;  // the answer that stopped the round: null when none came
    for (const save of waiting) {
      const answer = performance.now() < silentUntil ? null : await post(name, save);
      if (answer && answer.status === 200) {
        file = answer.bytes;
        await settle(name, save, file);
      } else if (answer && (answer.status === 400 || answer.status === 413)) {
        // Not one run's results, as the server reads them: sent again, it would be refused again.
        await settle(name, save);
        say(`The class server refused a save as not the drill's, and it was dropped: ${firstLine(answer.bytes)}`);
      } else {
        left = waiting.length - waiting.indexOf(save);
        stop = answer;
        break;
      }
    }
    if (left > 0) {
      say(whyWaiting(name, stop));
      tryAgainLater(name, stop ? stop.retryAfterMs : silentUntil - performance.now());
    } else if (waiting.length > 0) {
      clearTimeout(retry);
      retry = null;
      retryMs = FirstRetryMs;
      if (noticeShown.includes(Waiting))
        unsay();
    }
    return file;
  };

  // A round of its own, as soon as no page holds the file; once more if asked again meanwhile.
  let round = null;
  let roundAgain = false;
  const sendSoon = (name) => {
    if (round) {
      roundAgain = true;
      return;
    }
    round = (async () => {
      do {
        roundAgain = false;
        const release = await locks.holdFile(name, false);
        try {
          await sendWaiting(name);
        } finally {
          release();
        }
      } while (roundAgain);
    })().catch(() => {}).then(() => { round = null; });
  };

  // ---- for the page's files

  // Whether the page has a class server: asked once, as the page starts, for the file the game
  // keeps (none: no server to ask). A plain web server answers 404; a page opened as a file asks
  // nothing. A server that once answered at this address and does not now is away for a while:
  // the page keeps the saves for it.
  const find = async (name) => {
    if (!name || !/^https?:$/.test(window.location.protocol))
      return false;
    const answer = await ask(name);
    const known = () => {
      try {
        return localStorage.getItem(Remembered) === 'yes';
      } catch {
        return false;
      }
    };
    const answered = answer && answer.status < 500;  // 5xx: a server away or busy
    found = answered ? answer.status === 200 || answer.status === 204 : known();
    try {
      if (answered && found)
        localStorage.setItem(Remembered, 'yes');
      else if (answered)
        localStorage.removeItem(Remembered);
    } catch {
      // a browser that keeps nothing finds the server again on every visit
    }
    if (!found)
      return false;
    if (answered)
      await heard(name, answer.status === 200 ? answer.bytes : null);
    window.addEventListener('online', () => sendSoon(name));
    sendSoon(name);
    return true;
  };

  // The file for a hold, while the page holds the file's lock: the server's as it stands (its
  // answer to the last save sent, or to a request for it), else the copy last kept. null: no file.
  const fileForHold = async (name) => {
    const answered = await sendWaiting(name);
    if (answered)
      return answered;
    const answer = performance.now() < silentUntil ? null : await ask(name);
    if (answer && (answer.status === 200 || answer.status === 204)) {
      const bytes = answer.status === 200 ? answer.bytes : null;
      await heard(name, bytes);
      return bytes;
    }
    const copy = await storage.readFileAndPendingSaves(copyName(name)).then((read) => read.bytes, () => undefined);
    return copy !== undefined ? copy : lastKnown.get(name) || null;
  };

  // The pending saves kept for the file while their runs play: {run, save, number, sentAs}.
  const pendingSaves = (name) => storage.readFileAndPendingSaves(copyName(name)).then((read) => read.saves);

  // The run's pending save ({sentAs, number, save}) kept for it, while it plays.
  const keepRunSave = (name, run, pending) =>
    storage.storeWithPendingSaves({name: copyName(name), runsSaved: [], run, pendingSave: pending.save,
                                   number: pending.number, sentAs: pending.sentAs});

  // The run's last pending save made a save to send, now that the drill has saved it, with the
  // file as the drill saved it on the page (bytes; none: unchanged), shown until the server
  // answers. sendSoon() sends it once the file is given up.
  const sendRunSave = async (name, run, pending, bytes) => {
    const save = {kept: run, run: pending.sentAs, number: pending.number, save: pending.save};
    try {
      await storage.sendLater({name: copyName(name), saves: [save], bytes});
    } catch {
      unstored.push(save);
    }
    if (bytes)
      lastKnown.set(name, bytes);
  };

  const serve = (files) => {
    pageFiles = files;
  };

  pcPage.classServer = {find, found: () => found, fileForHold, pendingSaves, keepRunSave, sendRunSave, sendSoon,
                        serve, copyName};
})();
