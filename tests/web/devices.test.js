// SPDX-License-Identifier: MIT
// The pages as pupils meet them on their devices: phones, tablets, laptops and zoomed desktops;
// the browser's own keys and Tab; a screen reader's view; a phone's own keyboard sending text
// with no key codes; the sound button; the site installed and played with no network; and a
// page that does no work while nothing on it moves.
'use strict';
const {describe, it} = require('node:test');
const assert = require('node:assert/strict');
const {Site, serveAndLaunch, openGame, sleep} = require('./browser.js');

const web = serveAndLaunch();

const ReadyPrompt = 'PRESS G WHEN READY TO GO, PRESS E TO EXIT';
const Palette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

// Viewports of the devices pupils use, in CSS pixels at their pixel ratio. A browser zoomed to
// z% shows a window w x h display pixels wide as w/z x h/z CSS pixels at z times the ratio.
const Phone = {isMobile: true, hasTouch: true};
const Devices = [
  // [device, viewport]
  ['phone 360 portrait', {width: 360, height: 740, deviceScaleFactor: 3, ...Phone}],
  ['phone 390 portrait', {width: 390, height: 844, deviceScaleFactor: 3, ...Phone}],
  ['phone 412 portrait', {width: 412, height: 915, deviceScaleFactor: 2.625, ...Phone}],
  ['phone 360 landscape', {width: 740, height: 360, deviceScaleFactor: 3, isLandscape: true, ...Phone}],
  ['phone 390 landscape', {width: 844, height: 390, deviceScaleFactor: 3, isLandscape: true, ...Phone}],
  ['phone 412 landscape', {width: 915, height: 412, deviceScaleFactor: 2.625, isLandscape: true, ...Phone}],
  ['tablet portrait', {width: 768, height: 1024, deviceScaleFactor: 2, ...Phone}],
  ['tablet 820 portrait', {width: 820, height: 1180, deviceScaleFactor: 2, ...Phone}],
  ['tablet landscape', {width: 1024, height: 768, deviceScaleFactor: 2, isLandscape: true, ...Phone}],
  ['laptop 1366x768', {width: 1366, height: 768, deviceScaleFactor: 1}],
  ['laptop 1280x800', {width: 1280, height: 800, deviceScaleFactor: 1}],
  ['laptop 1536x864 at 125 %', {width: 1536, height: 864, deviceScaleFactor: 1.25}],
  ['desktop 1920x1080', {width: 1920, height: 1080, deviceScaleFactor: 1}],
  ['desktop 1920x1080 zoomed 150 %', {width: 1280, height: 720, deviceScaleFactor: 1.5}],
  ['desktop 1920x1080 zoomed 200 %', {width: 960, height: 540, deviceScaleFactor: 2}],
  ['desktop 1920x1080 zoomed 300 %', {width: 640, height: 360, deviceScaleFactor: 3}],
  ['laptop 1366x768 zoomed 200 %', {width: 683, height: 384, deviceScaleFactor: 2}],
  ['laptop 1280x800 zoomed 175 %', {width: 731, height: 457, deviceScaleFactor: 1.75}],
];

// Runs in the page: where the screen stands in the window, and its canvas.
const screenPlace = () => {
  const canvas = document.getElementById('screen');
  const box = canvas.getBoundingClientRect();
  return {
    left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height,
    windowWidth: window.innerWidth, windowHeight: window.innerHeight, ratio: window.devicePixelRatio,
    pageWidth: document.documentElement.scrollWidth, canvasWidth: canvas.width, canvasHeight: canvas.height,
  };
};

// Runs in the page: the canvas's colours that are not among the palette given.
const coloursBesides = (palette) => {
  const canvas = document.getElementById('screen');
  const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const known = new Set(palette);
  const others = new Set();
  for (let at = 0; at < pixels.length; at += 4) {
    const colour = pixels[at] << 16 | pixels[at + 1] << 8 | pixels[at + 2];
    if (!known.has(colour))
      others.add(colour.toString(16));
  }
  return [...others];
};

// The screen's size and place once the page has fitted it to the window it now has.
const fitted = async (page) => {
  await page.waitForFunction(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return Math.abs(canvas.width - box.width * devicePixelRatio) < 1 && Math.abs(canvas.height - box.height * devicePixelRatio) < 1;
  });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return page.evaluate(screenPlace);
};

// What the live region says, and the rows of the screen as text, as the accessibility tree holds them.
const readerView = async (page) => {
  const tree = await page.accessibility.snapshot({interestingOnly: false});
  const textOf = (node) => [node.role === 'StaticText' ? node.name : '', ...(node.children || []).map(textOf)].join(' ');
  const find = (node, test) => (test(node) ? node : (node.children || []).map((child) => find(child, test)).find((found) => found));
  const said = find(tree, (node) => node.role === 'status' && node.live === 'polite');
  const rows = find(tree, (node) => node.role === 'region' && node.name === 'The screen as text');
  const focused = find(tree, (node) => node.focused);
  return {
    said: said ? textOf(said).replace(/\s+/g, ' ').trim() : null,
    rows: rows ? textOf(rows).replace(/\s+/g, ' ').trim() : null,
    focused: focused ? {role: focused.role, name: focused.name} : null,
  };
};

// Waits until the live region says something that check() accepts; what it says.
const waitToHear = async (page, check, what, timeoutMs = 15000) => {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const {said} = await readerView(page);
    if (said !== null && check(said))
      return said;
    if (Date.now() > deadline)
      throw new Error(`never heard ${what}; the live region said: ${said}`);
    await sleep(30);
  }
};

const newPage = async (viewport = null) => {
  const context = await web.chromium.browser.createBrowserContext();
  const page = await context.newPage();
  if (viewport)
    await page.setViewport(viewport);
  return {context, page};
};

describe('the screen on every device', () => {
  it('takes the largest fit of the PC\'s shape in the window, crisp and never cut off, as the window turns and zooms', async (t) => {
    const {context, page} = await newPage(Devices[0][1]);
    await page.goto(`${web.server.address}/test/basehunt.html`);
    await page.waitForFunction(() => globalThis.pcTest !== undefined);
    await page.keyboard.press('Space');
    await page.waitForFunction(() => pcTest.started() && pcTest.waitsForKey());
    const problems = [];
    for (const [device, viewport] of Devices) {
      await page.setViewport(viewport);
      const place = await fitted(page);
      const wholePixels = place.canvasWidth % 640 === 0;
      const widthShare = place.width / place.windowWidth;
      const heightShare = place.height / place.windowHeight;
      t.diagnostic(`${device}: ${Math.round(place.width)}x${Math.round(place.height)} CSS px, ` +
                   `${Math.round(widthShare * 100)} % of the width, ${Math.round(heightShare * 100)} % of the height, ` +
                   `${(place.canvasWidth / 640).toFixed(2)} display pixels a PC pixel`);
      const checks = [
        ['inside the window', place.left >= 0 && place.top >= 0 && place.right <= place.windowWidth + 0.01 &&
                              place.bottom <= place.windowHeight + 0.01],
        ['the page no wider than the window', place.pageWidth <= place.windowWidth],
        ['the PC\'s shape', Math.abs(place.width / place.height - 1.6) < 0.01],
        ['three quarters of the width or the height', widthShare >= 0.75 || heightShare >= 0.75],
        ['drawn at the display\'s own pixels', Math.abs(place.canvasWidth - place.width * place.ratio) < 1 &&
                                               Math.abs(place.canvasHeight - place.height * place.ratio) < 1],
        // as near as the layout's own unit, a 64th of a CSS pixel, comes
        ['on whole display pixels', Math.abs(place.left * place.ratio - Math.round(place.left * place.ratio)) < 0.1 &&
                                    Math.abs(place.top * place.ratio - Math.round(place.top * place.ratio)) < 0.1],
        ['a whole scale where it fills well', wholePixels || Math.floor(place.canvasWidth / 640) * 640 / place.canvasWidth < 0.9],
        ['only the palette\'s colours, nothing blurred', (await page.evaluate(coloursBesides, Palette)).length === 0],
      ];
      for (const [what, holds] of checks)
        if (!holds)
          problems.push(`${device}: not ${what} (${JSON.stringify(place)})`);
    }
    assert.deepEqual(problems, []);
    await context.close();
  });

  it('goes full screen with its button and back, the screen fitted to each', async () => {
    const {context, page} = await newPage({width: 1280, height: 800});
    await page.goto(`${web.server.address}/test/tablerun.html`);
    await page.waitForFunction(() => globalThis.pcTest !== undefined);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => pcTest.started() && pcTest.waitsForKey());
    const label = () => page.$eval('#fullscreen', (button) => button.textContent);
    assert.equal(await label(), 'Full screen');
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('play'));
    // The label follows the browser's fullscreenchange event, which comes after the element changes.
    await page.waitForFunction(() => document.getElementById('fullscreen').textContent === 'Leave full screen');
    const full = await fitted(page);
    assert.ok(full.right <= full.windowWidth && full.bottom <= full.windowHeight, JSON.stringify(full));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen-box', 'the keys stay with the screen');
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.waitForFunction(() => document.getElementById('fullscreen').textContent === 'Full screen');
    await context.close();
  });

  it('draws each font pixel of the screen whole at a fractional scale', async () => {
    const game = await openGame(web.chromium.browser, web.server.address, 'tablerun', {},
                                (page) => page.setViewport(Devices[0][1]));
    await game.waitForText(ReadyPrompt);
    const reference = await openGame(web.chromium.browser, web.server.address, 'tablerun', {},
                                     (page) => page.setViewport({width: 700, height: 900, deviceScaleFactor: 1}));
    await reference.waitForText(ReadyPrompt);
    // The R of PRESS on row 3, read until drawn.
    const drawn = async (session) => {
      for (let tries = 0; tries < 100; ++tries) {
        const cell = await session.drawnCell(2, 3);
        if (cell.join('').includes('#'))
          return cell;
        await sleep(50);
      }
      throw new Error('the cell was never drawn');
    };
    // Each page in front in turn: a page behind others draws no frames.
    await game.page.bringToFront();
    const place = await fitted(game.page);
    assert.notEqual(place.canvasWidth % 640, 0, 'a fractional scale on this phone');
    const cell = await drawn(game);
    await reference.page.bringToFront();
    assert.equal((await fitted(reference.page)).canvasWidth, 640, 'one display pixel a PC pixel in the reference');
    assert.deepEqual(cell, await drawn(reference));
    await game.close();
    await reference.close();
  });
});

describe('the keyboard', () => {
  // Keys and combinations the games do not take, each with what the browser does with it.
  const BrowserKeys = [
    // [keys held, key]
    [[], 'F1'], [[], 'F5'], [[], 'F10'], [[], 'F11'], [[], 'F12'], [['Shift'], 'F1'], [['Control'], 'F1'],
    [['Alt'], 'F1'], [['Shift'], 'F3'], [['Control'], 'KeyR'], [['Control'], 'KeyL'], [['Control'], 'Equal'],
    [['Control'], 'Minus'], [['Control'], 'Digit0'], [['Alt'], 'ArrowLeft'], [['Control'], 'KeyZ'],
    [['Control'], 'Backslash'], [['Control'], 'ArrowLeft'], [['Control'], 'PageDown'], [['Alt'], 'KeyX'],
    [['Alt'], 'Digit1'], [[], 'Tab'], [['Shift'], 'Tab'],
  ];

  it('leaves the browser every key the games do not take: the game gets nothing, the browser its default', async () => {
    const game = await openGame(web.chromium.browser, web.server.address, 'tablerun');
    await game.waitForText(ReadyPrompt);
    await game.page.evaluate(() => pcTest.keyLog());
    // Heard after the page's own handler; the browser's action is then held back, so that the
    // page stays put for the next key.
    await game.page.evaluate(() => {
      globalThis.heard = [];
      window.addEventListener('keydown', (event) => {
        heard.push([event.key, event.defaultPrevented]);
        event.preventDefault();
      });
    });
    const seen = [];
    for (const [held, key] of BrowserKeys) {
      for (const modifier of held)
        await game.page.keyboard.down(modifier);
      await game.press(key);
      for (const modifier of held)
        await game.page.keyboard.up(modifier);
      const heard = await game.page.evaluate(() => heard.splice(0).filter(([name]) => !['Shift', 'Control', 'Alt'].includes(name)));
      seen.push([[...held, key].join('+'), heard.map(([, prevented]) => prevented), await game.page.evaluate(() => pcTest.keyLog())]);
    }
    assert.deepEqual(seen, BrowserKeys.map(([held, key]) => [[...held, key].join('+'), [false], []]));
    assert.equal(await game.page.evaluate(() => pcTest.running()), true);
    await game.close();
  });

  it('has the keys at the screen when the page opens, and Tab goes to the page\'s controls and back', async () => {
    const {context, page} = await newPage({width: 1366, height: 768});
    await page.goto(`${web.server.address}/test/tablerun.html`);
    await page.waitForFunction(() => globalThis.pcTest !== undefined);
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    assert.equal(await focused(), 'screen-box', 'the screen has the keys without a click');
    // Tab on the start screen is the browser's too: it does not start the game.
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'sound');
    assert.equal(await page.$eval('#start', (start) => start.hidden), false);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(), 'screen-box');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => pcTest.started() && pcTest.waitsForKey());

    const reached = [];
    for (let presses = 0; presses < 8; ++presses) {
      await page.keyboard.press('Tab');
      reached.push(await focused());
    }
    for (const control of ['sound', 'fullscreen', 'load-file', 'A'])
      assert.ok(reached.includes(control), `Tab reaches ${control}: ${reached}`);
    assert.ok(reached.includes('screen-box'), `Tab comes back to the screen: ${reached}`);
    assert.equal(await page.evaluate(() => pcTest.keyLog().length), 0, 'no Tab reached the game');
    while (await focused() !== 'screen-box')
      await page.keyboard.press('Tab');
    await page.keyboard.press('g');
    await page.waitForFunction(() => String.fromCharCode(...pcTest.cells().filter((_, i) => i % 4 === 0)).includes(' = '));
    await context.close();
  });
});

describe('the screen\'s focus', () => {
  it('goes to the screen itself with a click, where no caret blinks, and to its text field with a tap', async () => {
    const seen = [];
    for (const [device, viewport] of [['laptop', {width: 1366, height: 768}], ['phone', Devices[2][1]]]) {
      const {context, page} = await newPage(viewport);
      await page.goto(`${web.server.address}/test/tablerun.html`);
      await page.waitForFunction(() => globalThis.pcTest !== undefined);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => pcTest.started() && pcTest.waitsForKey());
      await page.evaluate(() => document.getElementById('sound').focus());
      const canvas = await (await page.$('#screen')).boundingBox();
      if (device === 'phone')
        await page.touchscreen.tap(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
      else
        await page.mouse.click(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
      seen.push([device, await page.evaluate(() => document.activeElement.id)]);
      await context.close();
    }
    assert.deepEqual(seen, [['laptop', 'screen-box'], ['phone', 'screen-input']]);
  });
});

// The tasks' answers as the live region says them: "7 × 8 =".
const SpokenTask = /([3-9]) \u00d7 ([3-9]) =$/;

describe('a screen reader', () => {
  it('finds the screen\'s rows, a focused field to type in, and hears the ready prompt, then the task', async () => {
    const game = await openGame(web.chromium.browser, web.server.address, 'tablerun');
    await game.waitForText(ReadyPrompt);
    const ready = await readerView(game.page);
    assert.deepEqual(ready.focused, {role: 'application', name: 'Play tablerun'});
    assert.match(ready.rows, /^TABLERUN, Ver 1\.4, 11-Feb-88 PRESS G WHEN READY TO GO, PRESS E TO EXIT$/);
    await waitToHear(game.page, (said) => said.endsWith(ReadyPrompt), 'the ready prompt');
    await game.type('g');
    const task = await waitToHear(game.page, (said) => SpokenTask.test(said), 'the first task');
    assert.match(task, /^[3-9] × [3-9] =$/, 'the task alone, not the screen again');
    assert.match((await readerView(game.page)).rows, /[3-9] × [3-9] =$/);
    await game.close();
  });

  it('plays the drill by ear: every task, the verdicts, the name prompt and the hall of fame from the live region alone', async () => {
    const {context, page} = await newPage({width: 1280, height: 800});
    await page.goto(`${web.server.address}/tablerun.html`);  // the page pupils open, with no test hook
    await page.keyboard.press('Enter');
    await waitToHear(page, (said) => said.endsWith(ReadyPrompt), 'the ready prompt');
    await page.keyboard.press('g');
    let said = await waitToHear(page, (heard) => SpokenTask.test(heard), 'the first task');
    // One wrong answer first: the verdict and the same task again.
    const [, a, b] = SpokenTask.exec(said);
    await page.keyboard.type(String(a * b + 1));
    await page.keyboard.press('Enter');
    said = await waitToHear(page, (heard) => heard.startsWith('ANSWER INCORRECT'), 'the verdict');
    assert.equal(said, `ANSWER INCORRECT ${a} × ${b} =`);
    for (let answered = 0; answered < 5; ++answered) {
      const [, x, y] = SpokenTask.exec(said);
      await page.keyboard.type(String(x * y));
      await page.keyboard.press('Enter');
      said = await waitToHear(page, (heard) => heard !== said, 'what follows an answer');
    }
    assert.match(said, /^YOUR TIME WAS \d+\.\d\d SECONDS YOU HAVE MADE IT TO THE HALL OF FAME GIVE YOUR NAME OR INITIALS\?$/);
    await page.keyboard.type('ANN');
    await page.keyboard.press('Enter');
    said = await waitToHear(page, (heard) => heard === 'PRESS ENTER FOR THE HALL OF FAME', 'the way to the hall');
    await page.keyboard.press('Enter');
    said = await waitToHear(page, (heard) => heard.startsWith('ALLTIME HALL OF FAME'), 'the hall of fame');
    assert.match(said, /^ALLTIME HALL OF FAME 1 ANN \d+\.\d\d 2 3 4 5 6 7 8 9 10 11 12 13 14 15 GAME PLAYED 1 TIMES PRESS G WHEN READY TO GO, PRESS E TO EXIT$/);
    await page.keyboard.press('e');
    said = await waitToHear(page, (heard) => heard.includes('The game has ended.'), 'the end');
    assert.match(said, /^SAVING STATISTICS TO tablerun\.sta DATE: .* ELAPSED: .* The game has ended\.$/);
    await context.close();
  });

  it('hears basehunt\'s question, each verdict with the decimal echo and the prompt, and the again panel', async () => {
    const game = await openGame(web.chromium.browser, web.server.address, 'basehunt');
    await game.waitFor((rows) => rows[3].includes('(2/8/10/16)?'), 'the base question');
    const first = await waitToHear(game.page, (said) => said.includes('(2/8/10/16)?'), 'the base question');
    assert.match(first, /^BASEHUNT, Ver 1\.2 .*\(2\/8\/10\/16\)\?/);
    await game.type('16');
    await game.press('Enter');
    const asked = await waitToHear(game.page, (said) => said.endsWith('YOUR GUESS?'), 'the guess prompt');
    assert.equal(asked, 'GUESSES: 0 TIME: 0 SCORE: 410 TOP: GUESS HEXADECIMAL YOUR GUESS?');
    let low = 256;
    let high = 4095;
    let said = '';
    for (let guesses = 1; ; ++guesses) {
      const guess = Math.floor((low + high) / 2);
      await game.type(guess.toString(16).toUpperCase());
      await game.press('Enter');
      const before = said;
      said = await waitToHear(game.page, (heard) => heard !== before && /TOO SMALL|TOO LARGE|RIGHT/.test(heard), 'a verdict');
      assert.match(said, new RegExp(`GUESSES: ${guesses} `), 'the score panel');
      if (said.includes('RIGHT')) {
        // The time is said only when a second has passed since the last guess was said.
        assert.match(said, new RegExp(`^RIGHT GUESSES: ${guesses} (TIME: \\d+ )?SCORE: \\d+ ${guess} AGAIN: F3 QUIT: ESC$`));
        break;
      }
      assert.match(said, new RegExp(` ${guess} .*(TOO SMALL|TOO LARGE) YOUR GUESS\\?$`), 'the echo, the verdict, then the prompt');
      [low, high] = said.includes('TOO SMALL') ? [guess + 1, high] : [low, guess - 1];
    }
    await game.close();
  });
});

describe('a phone\'s own keyboard', () => {
  const Pixel = {width: 412, height: 915, deviceScaleFactor: 2.625, ...Phone};

  it('types the answers and a name with spaces as text input with no key codes, into the hall of fame', async () => {
    const {context, page} = await newPage(Pixel);
    await page.goto(`${web.server.address}/test/tablerun.html`);
    await page.waitForFunction(() => globalThis.pcTest !== undefined);
    assert.equal(await page.$eval('#start-prompt', (prompt) => prompt.textContent), 'Press a key or tap to start');
    const start = await (await page.$('#start')).boundingBox();
    await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
    await page.waitForFunction(() => pcTest.started() && pcTest.waitsForKey());
    const field = () => page.evaluate(() => ({
      focused: document.activeElement.id, inputMode: document.activeElement.inputMode, value: document.activeElement.value,
    }));
    assert.deepEqual(await field(), {focused: 'screen-input', inputMode: 'text', value: ''}, 'letters for G at the ready prompt');
    // No keydown may carry the text: a phone's keyboard sends none.
    await page.evaluate(() => {
      globalThis.keyDowns = 0;
      window.addEventListener('keydown', () => ++keyDowns, true);
    });
    const rows = () => page.evaluate(() => Array.from({length: 25}, (_, row) =>
      String.fromCharCode(...pcTest.cells().filter((__, i) => i % 4 === 0).slice(row * 80, row * 80 + 80))));
    const cursorText = async () => {
      const cursor = await page.evaluate(() => pcTest.cursor());
      return (await rows())[cursor.row - 1].slice(0, cursor.column - 1);
    };
    const settle = async () => {
      await page.waitForFunction(() => pcTest.waitsForKey());
      await sleep(50);
      await page.waitForFunction(() => pcTest.waitsForKey());
    };
    const enterKey = await page.$('#touch-keys button[aria-label="Enter"]');
    await page.keyboard.sendCharacter('g');
    for (let answers = 0; answers < 5; ++answers) {
      await page.waitForFunction(() => / = $/.test(String.fromCharCode(...pcTest.cells().filter((_, i) => i % 4 === 0))
        .match(/.{80}/g)[pcTest.cursor().row - 1].slice(0, pcTest.cursor().column - 1)));
      await settle();
      assert.equal((await field()).inputMode, 'numeric', 'digits for an answer');
      const [, a, b] = /([3-9]) \* ([3-9]) = $/.exec(await cursorText());
      await page.keyboard.sendCharacter(String(a * b));
      await enterKey.tap();
      await settle();
    }
    await page.waitForFunction(() => String.fromCharCode(...pcTest.cells().filter((_, i) => i % 4 === 0)).includes('GIVE YOUR NAME OR INITIALS? '));
    await settle();
    assert.equal((await field()).inputMode, 'text', 'letters for a name');
    // A word composed on the keyboard, then committed, then the rest of the name typed.
    const cdp = await page.createCDPSession();
    await cdp.send('Input.imeSetComposition', {text: 'AN', selectionStart: 2, selectionEnd: 2});
    await cdp.send('Input.imeSetComposition', {text: 'ANN', selectionStart: 3, selectionEnd: 3});
    await cdp.send('Input.insertText', {text: 'ANN'});
    await page.keyboard.sendCharacter(' LEE');
    assert.equal((await field()).value, '', 'the field keeps nothing once the text is given');
    await settle();
    assert.equal(await cursorText(), 'GIVE YOUR NAME OR INITIALS? ANN LEE');
    await enterKey.tap();
    await page.waitForFunction(() => String.fromCharCode(...pcTest.cells().filter((_, i) => i % 4 === 0)).includes('PRESS ENTER FOR THE HALL OF FAME'));
    await enterKey.tap();
    await page.waitForFunction(() => String.fromCharCode(...pcTest.cells().filter((_, i) => i % 4 === 0)).includes('ALLTIME HALL OF FAME'));
    const hall = await rows();
    assert.match(hall[3], /^ 1 ANN LEE {15}\s+\d+\.\d\d/, 'the name as typed, blanks and all, in place 1');
    assert.equal(await page.evaluate(() => keyDowns), 0, 'only the Enter key row sent keys, as clicks');
    await context.close();
  });

  it('shows digits at basehunt\'s questions, and letters for a hexadecimal guess', async () => {
    const {context, page} = await newPage(Pixel);
    await page.goto(`${web.server.address}/test/basehunt.html`);
    await page.waitForFunction(() => globalThis.pcTest !== undefined);
    await page.tap('#start');
    const screenHas = (text) => page.waitForFunction(
      (wanted) => String.fromCharCode(...pcTest.cells().filter((_, i) => i % 4 === 0)).includes(wanted) && pcTest.waitsForKey(), {}, text);
    const inputMode = () => page.$eval('#screen-input', (field) => field.inputMode);
    await screenHas('(2/8/10/16)?');
    assert.equal(await inputMode(), 'numeric');
    await page.keyboard.sendCharacter('16');
    await (await page.$('#touch-keys button[aria-label="Enter"]')).tap();
    await screenHas('YOUR GUESS?');
    assert.equal(await inputMode(), 'text');
    await page.keyboard.sendCharacter('abc');
    await screenHas('YOUR GUESS? abc');
    await context.close();
  });
});

describe('the sound button', () => {
  it('silences tones and bell with no oscillator started, and the page remembers it on the next visit', async () => {
    const context = await web.chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      globalThis.oscillatorsMade = 0;
      const make = AudioContext.prototype.createOscillator;
      AudioContext.prototype.createOscillator = function createOscillator() {
        ++globalThis.oscillatorsMade;
        return make.call(this);
      };
    });
    const open = async () => {
      await page.waitForFunction(() => globalThis.pcTest !== undefined);
      await page.keyboard.press('Space');
      await page.waitForFunction(() => pcTest.started() && pcTest.waitsForKey());
    };
    // A base the game does not offer draws the bell; a guess a tone.
    const soundsMade = async () => {
      await page.keyboard.type('7');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => pcTest.waitsForKey());
      await page.keyboard.type('10');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => String.fromCharCode(...pcTest.cells().filter((_, i) => i % 4 === 0)).includes('YOUR GUESS?'));
      await page.keyboard.type('300');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => /TOO (SMALL|LARGE)/.test(String.fromCharCode(...pcTest.cells().filter((_, i) => i % 4 === 0))) && pcTest.waitsForKey());
      return page.evaluate(() => globalThis.oscillatorsMade);
    };
    await page.goto(`${web.server.address}/test/basehunt.html`);
    await open();
    assert.equal(await page.$eval('#sound', (button) => button.textContent), 'Sound: on');
    await page.click('#sound');
    assert.equal(await page.$eval('#sound', (button) => button.textContent), 'Sound: off');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen-box', 'the keys stay with the screen');
    assert.equal(await soundsMade(), 0, 'silent');
    assert.deepEqual(await page.evaluate(() => pcTest.tones()), []);

    await page.reload();
    assert.equal(await page.$eval('#sound', (button) => button.textContent), 'Sound: off', 'remembered');
    await open();
    assert.equal(await soundsMade(), 0, 'still silent after the reload');
    await page.click('#sound');
    assert.equal(await page.$eval('#sound', (button) => button.textContent), 'Sound: on');
    assert.ok(await soundsMade() >= 2, 'the bell and the tone sound again');
    await context.close();
  });
});

describe('the site installed and offline', () => {
  it('has a web app manifest for each game with its name, icons, start address, display and colours, and installs', async () => {
    const {context, page} = await newPage();
    const manifests = {};
    for (const game of ['basehunt', 'tablerun']) {
      await page.goto(`${web.server.address}/${game}.html`);
      const cdp = await page.createCDPSession();
      const {url, errors, data} = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, [], `${game}: the manifest reads without errors`);
      const manifest = JSON.parse(data);
      manifests[game] = {url, manifest};
      assert.equal(manifest.name, game);
      assert.equal(manifest.short_name, game);
      assert.equal(new URL(manifest.start_url, url).href, `${web.server.address}/${game}.html`);
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.background_color, '#000000');
      assert.equal(manifest.theme_color, '#000000');
      assert.match(manifest.description, /\w/);
      const sizes = [];
      for (const icon of manifest.icons) {
        const response = await page.evaluate(async (address) => {
          const answer = await fetch(address);
          const bytes = new Uint8Array(await answer.arrayBuffer());
          return {ok: answer.ok, type: answer.headers.get('content-type'), head: Array.from(bytes.slice(0, 24))};
        }, new URL(icon.src, url).href);
        assert.ok(response.ok, `${icon.src} is there`);
        if (icon.type === 'image/png') {
          const width = Buffer.from(response.head.slice(16, 20)).readUInt32BE();
          const height = Buffer.from(response.head.slice(20, 24)).readUInt32BE();
          assert.deepEqual(Buffer.from(response.head.slice(1, 4)).toString(), 'PNG');
          sizes.push(`${width}x${height}`);
          assert.equal(icon.sizes, `${width}x${height}`);
        }
      }
      assert.deepEqual(sizes, ['192x192', '512x512']);
    }
    await context.close();

    // Installable, as chromium judges it outside a private window, once the site's worker runs.
    const installing = await web.chromium.browser.newPage();
    const judged = [];
    for (const game of ['basehunt', 'tablerun']) {
      await installing.goto(`${web.server.address}/${game}.html`);
      await installing.evaluate(() => navigator.serviceWorker.ready);
      await installing.reload();
      const cdp = await installing.createCDPSession();
      judged.push([game, (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors]);
    }
    assert.deepEqual(judged, [['basehunt', []], ['tablerun', []]]);
    await installing.close();
  });

  it('plays a second visit with no network, both games', async () => {
    const {context, page} = await newPage({width: 1280, height: 800});
    await page.goto(`${web.server.address}/tablerun.html`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.ok(context.targets().some((target) => target.type() === 'service_worker'), 'the site\'s worker runs');
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 20;
    });
    await page.setOfflineMode(true);
    const mirror = () => page.$eval('#screen-text', (rows) => rows.innerText);
    const played = [];
    for (const game of ['tablerun', 'basehunt']) {
      await page.goto(`${web.server.address}/${game}.html`);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => /READY TO GO|\(2\/8\/10\/16\)\?/.test(document.getElementById('screen-text').innerText));
      played.push((await mirror()).split('\n')[0]);
    }
    await page.goto(`${web.server.address}/tablerun.html`);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('screen-text').innerText.includes('READY TO GO'));
    await page.keyboard.press('g');
    await page.waitForFunction(() => / = $|×/.test(document.getElementById('screen-text').innerText));
    assert.deepEqual(played, ['TABLERUN, Ver 1.4, 11-Feb-88', 'BASEHUNT, Ver 1.2']);
    await page.setOfflineMode(false);
    await context.close();
  });

  it('plays opened as a file with no manifest, no worker and nothing said on the console', async () => {
    const {context, page} = await newPage({width: 1280, height: 800});
    const said = [];
    page.on('console', (message) => said.push(`${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => said.push(`error: ${error.message}`));
    await page.goto(`file://${Site}/tablerun.html`);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('screen-text').innerText.includes('READY TO GO'));
    assert.equal(await page.$('link[rel=manifest]'), null);
    assert.deepEqual(context.targets().filter((target) => target.type() === 'service_worker'), []);
    assert.deepEqual(said, []);
    await context.close();
  });
});

describe('a page at rest', () => {
  // Runs before the page's scripts: every timer and animation frame callback counted as it runs.
  const countCallbacks = () => {
    globalThis.callbacksRun = 0;
    const counted = (callback) => (...given) => {
      ++globalThis.callbacksRun;
      return callback(...given);
    };
    const wrap = (name) => {
      const original = globalThis[name];
      globalThis[name] = (callback, ...rest) => original(typeof callback === 'function' ? counted(callback) : callback, ...rest);
    };
    for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame'])
      wrap(name);
  };
  const callbacksWhile = async (page, ms) => {
    const before = await page.evaluate(() => globalThis.callbacksRun);
    await sleep(ms);
    return (await page.evaluate(() => globalThis.callbacksRun)) - before;
  };
  const cursorState = (page) => page.evaluate(() => {
    const cursor = document.getElementById('cursor');
    return {shown: !cursor.hidden, blinks: cursor.getAnimations().some((animation) => animation.playState === 'running')};
  });

  it('runs no script while it waits at a prompt, the cursor blinking by itself, and nothing at all after the end', async () => {
    const basehunt = await openGame(web.chromium.browser, web.server.address, 'basehunt', {}, (page) => page.evaluateOnNewDocument(countCallbacks));
    await basehunt.waitFor((rows) => rows[3].includes('(2/8/10/16)?'), 'the base question');
    await basehunt.settled();
    await sleep(300);  // the last frames drawn
    assert.equal(await callbacksWhile(basehunt.page, 1500), 0, 'no timer or frame at basehunt\'s question');
    assert.deepEqual(await cursorState(basehunt.page), {shown: true, blinks: true});
    await basehunt.close();

    const tablerun = await openGame(web.chromium.browser, web.server.address, 'tablerun', {}, (page) => page.evaluateOnNewDocument(countCallbacks));
    await tablerun.waitForText(ReadyPrompt);
    await tablerun.settled();
    await sleep(300);
    assert.equal(await callbacksWhile(tablerun.page, 1500), 0, 'no timer or frame at the ready prompt');
    await tablerun.type('e');
    await tablerun.ended();
    await sleep(300);
    assert.equal(await callbacksWhile(tablerun.page, 1500), 0, 'no timer or frame after the end');
    assert.deepEqual(await cursorState(tablerun.page), {shown: false, blinks: false});
    assert.deepEqual(await tablerun.page.evaluate(() => document.getAnimations().filter((a) => a.playState === 'running').length), 0,
                     'nothing blinks on the last screen');
    await tablerun.close();
  });
});

describe('the start screen', () => {
  it('names the game, says what it is and how to start, by key, click or tap', async () => {
    const seen = [];
    for (const [device, viewport] of [['laptop', {width: 1366, height: 768}], ['phone', Devices[1][1]]]) {
      for (const game of ['basehunt', 'tablerun']) {
        const {context, page} = await newPage(viewport);
        await page.goto(`${web.server.address}/test/${game}.html`);
        await page.waitForFunction(() => globalThis.pcTest !== undefined);
        seen.push([device, game, await page.$eval('#start', (start) => start.innerText.split('\n').filter((line) => line))]);
        await context.close();
      }
    }
    const basehunt = 'Find the hidden number, typed in base 2, 8, 10 or 16.';
    const tablerun = 'The multiplication drill: five tasks against the clock, and a hall of fame.';
    assert.deepEqual(seen, [
      ['laptop', 'basehunt', ['basehunt', basehunt, 'Press a key or click to start']],
      ['laptop', 'tablerun', ['tablerun', tablerun, 'Press a key or click to start']],
      ['phone', 'basehunt', ['basehunt', basehunt, 'Press a key or tap to start']],
      ['phone', 'tablerun', ['tablerun', tablerun, 'Press a key or tap to start']],
    ]);
  });
});
