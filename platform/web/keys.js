// SPDX-License-Identifier: MIT
// The keys: a keydown on the screen, an on-screen key, or a character a phone's keyboard typed,
// goes through the game's own key tables (web_key_down) to the PC's codes, queued for the game's
// key waits; Ctrl-Break is kept apart for the game to ask for. A key the games do not take stays
// the browser's (Tab, F5, zoom, back), and a key pressed on one of the page's controls is the
// control's own.
'use strict';
(() => {
  const {element} = pcPage;
  const ClosedPage = -2;
  const BreakKey = -1;
  // The on-screen keys where touch is the way in; a phone's own keyboard types the rest.
  const TouchKeys = [
    // [key, label, name said]
    ['Enter', 'Enter', 'Enter'],
    ['Backspace', '\u2190', 'Backspace'],
    ['Escape', 'Esc', 'Escape'],
    ['F3', 'F3', 'F3'],
  ];
  // Named keys that start a game from the start screen, besides any key that types a character.
  const StartKeys = ['Enter', 'Escape', 'Backspace', 'F3'];

  const screenBox = element('screen-box');
  const screenInput = element('screen-input');
  let queue = [];
  const keyLog = globalThis.pcTestHook ? [] : null;  // every code queued, for the test pages
  let waiter = null;
  let breakPending = false;
  let closing = false;
  let keyWaits = 0;  // for the test pages: a key wait begun since a key was pressed
  const waitingListeners = [];
  let route = null;  // where keys go, as the page hands it in (listen)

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

  // The game waits for a key with none waiting: the screen is what the player now reads.
  const next = () => {
    ++keyWaits;
    if (queue.length === 0 && !breakPending && !closing)
      for (const listener of waitingListeners)
        listener();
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

  // A key with no modifiers, named as KeyboardEvent.key names it: the start key on the start
  // screen, then the running game's. Whether the game took it.
  const type = (name) => {
    if (route.startShown()) {
      route.start();
      return true;
    }
    const module = route.game();
    return module ? press(module, name, false, false, false) : false;
  };

  // Keys go to the game while the screen (or its text field) has the keyboard focus, or nothing on
  // the page has.
  const forTheGame = (target) => [screenBox, screenInput, document.body, document.documentElement].includes(target);

  const startsGame = (event) => !event.ctrlKey && !event.altKey && !event.metaKey &&
                                 (event.key.length === 1 || StartKeys.includes(event.key));

  const onKeyDown = (event) => {
    if (!forTheGame(event.target) || event.isComposing || event.metaKey)
      return;
    if (route.startShown()) {
      if (startsGame(event)) {
        event.preventDefault();
        route.start();
      }
      return;
    }
    const module = route.game();
    if (module && press(module, event.key, event.shiftKey, event.altKey, event.ctrlKey))
      event.preventDefault();
  };

  const makeTouchKeys = () => {
    const row = element('touch-keys');
    for (const [key, label, said] of TouchKeys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.setAttribute('aria-label', said);
      button.tabIndex = -1;  // a keyboard has these keys itself
      // The screen keeps the focus, and with it the phone's keyboard.
      button.addEventListener('mousedown', (event) => event.preventDefault());
      button.addEventListener('click', () => type(key));
      row.appendChild(button);
    }
    row.hidden = false;
  };

  // The page hands in where keys go: while startShown(), a key is start(); otherwise to the
  // module game() gives, the running game's, or nowhere when it gives null.
  const listen = (given) => {
    route = given;
    window.addEventListener('keydown', onKeyDown);
    if (pcPage.touchFirst)
      makeTouchKeys();
  };

  pcPage.keys = {
    listen,
    type,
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
    // listener() is called whenever the game waits for a key and none is waiting.
    whenWaiting: (listener) => { waitingListeners.push(listener); },
    log: () => keyLog.splice(0),
    waits: () => keyWaits,
    waitsForKey: () => waiter !== null && queue.length === 0,
  };
})();
