// SPDX-License-Identifier: MIT
// The keys: a keydown or an on-screen key goes through the game's own key tables (web_key_down)
// to the PC's codes, queued for the game's key waits; Ctrl-Break is kept apart for the game to
// ask for.
'use strict';
(() => {
  const {element} = pcPage;
  const ClosedPage = -2;
  const BreakKey = -1;
  const TouchKeys = ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F', 'G',
                     'Enter', 'Backspace', 'Escape', 'F3'];

  let queue = [];
  const keyLog = globalThis.pcTestHook ? [] : null;  // every code queued, for the test pages
  let waiter = null;
  let breakPending = false;
  let closing = false;
  let keyWaits = 0;  // for the test pages: a key wait begun since a key was pressed

  const wake = () => {
    if (!waiter)
      return;
    const value = closing ? ClosedPage : breakPending ? BreakKey : queue.length ? queue.shift() : undefined;
    if (value !== undefined) {
      const resolve = waiter;
      waiter = null;
      resolve(value);
    }
  };

  // -1 for Ctrl-Break, 0 for a key the browser keeps, else the codes' count and codes (device.cpp).
  // Called directly: ccall would wait for the suspended program to finish.
  const press = (module, name, shift, alt, ctrl) => {
    const bytes = new TextEncoder().encode(name);
    const text = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, text);
    module.HEAPU8[text + bytes.length] = 0;
    const result = module._web_key_down(text, shift ? 1 : 0, alt ? 1 : 0, ctrl ? 1 : 0);
    module._free(text);
    if (result === 0)
      return false;
    if (result === BreakKey)
      breakPending = true;
    for (let i = 0; i < (result & 0xff); ++i) {
      queue.push(result >> (8 + 8 * i) & 0xff);
      if (keyLog)
        keyLog.push(queue[queue.length - 1]);
    }
    wake();
    return true;
  };

  const next = () => {
    ++keyWaits;
    return new Promise((resolve) => {
      waiter = resolve;
      wake();
    });
  };

  const takeBreak = () => {
    const pending = breakPending;
    breakPending = false;
    return pending;
  };

  // The page hands in where keys go: while startShown(), any key is start(); otherwise to the
  // module game() gives, the running game's, or nowhere when it gives null.
  const listen = ({startShown, start, game}) => {
    window.addEventListener('keydown', (event) => {
      if (startShown()) {
        event.preventDefault();
        start();
        return;
      }
      const module = game();
      if (!module || event.metaKey)
        return;
      if (press(module, event.key, event.shiftKey, event.altKey, event.ctrlKey))
        event.preventDefault();
    });

    // On-screen keys where there is no physical keyboard.
    if (window.matchMedia('(hover: none) and (pointer: coarse)').matches) {
      const row = element('touch-keys');
      for (const name of TouchKeys) {
        const button = document.createElement('button');
        button.textContent = name === 'Escape' ? 'Esc' : name === 'Backspace' ? '\u2190' : name;
        button.addEventListener('click', () => {
          const module = game();
          if (module)
            press(module, name, 0, 0, 0);
        });
        row.appendChild(button);
      }
      row.hidden = false;
    }
  };

  pcPage.keys = {
    listen,
    next,
    takeBreak,
    discard: () => { queue = []; },
    // A new run starts with no key and no break waiting.
    reset: () => {
      queue = [];
      breakPending = false;
    },
    // The page is being closed: every key wait from now on ends the run.
    close: () => {
      closing = true;
      wake();
    },
    closing: () => closing,
    log: () => keyLog.splice(0),
    waits: () => keyWaits,
    waitsForKey: () => waiter !== null && queue.length === 0,
  };
})();
