// SPDX-License-Identifier: MIT
// A phone's own keyboard: a text field lies over the screen, so a tap on it raises the keyboard,
// with digits where the game asks for a number and letters where it asks for a name or a
// hexadecimal guess. A virtual keyboard sends its text as input events with no key codes; each
// character it adds reaches the game as that key, and each it takes back as Backspace. A mouse
// or a keyboard gives the keys to the screen itself, where no caret blinks and costs the page work.
'use strict';
(() => {
  const {element, screen, glyphs, keys} = pcPage;
  const box = element('screen-box');
  const field = element('screen-input');

  // The screen takes the keys: through its text field after a touch, by itself otherwise.
  const focusScreen = (pointerType) => (['touch', 'pen'].includes(pointerType) ? field : box).focus();
  field.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse') {
      event.preventDefault();
      focusScreen();
    }
  });

  // The keyboard for what the game asks, told by the text before the cursor: the first row
  // that fits; letters where none does (the drill's G and E).
  const Keyboards = [
    // [the question ends so, only with this on the screen, the keyboard]
    [/NAME OR INITIALS\? $/, null, 'text'],
    [/GUESS\? $/, 'HEXADECIMAL', 'text'],
    [/[?=] $/, null, 'numeric'],
  ];

  const keyboardFor = (rows, cursor) => {
    const asked = rows[cursor.row - 1].slice(0, cursor.column - 1);
    const fitting = Keyboards.find(([question, shown]) => question.test(asked) &&
                                   (shown === null || rows.some((row) => row.includes(shown))));
    return fitting ? fitting[2] : 'text';
  };

  keys.whenWaiting(() => {
    const rows = screen.rowCodes().map((codes) => codes.map(glyphs.character).join(''));
    const mode = keyboardFor(rows, screen.cursor());
    if (field.inputMode !== mode)
      field.inputMode = mode;
  });

  // The field's text as the game has been given it: only what changes is sent.
  let given = '';
  const giveText = (text) => {
    const before = Array.from(given);
    const after = Array.from(text);
    let same = 0;
    while (same < before.length && same < after.length && before[same] === after[same])
      ++same;
    for (let i = same; i < before.length; ++i)
      keys.type('Backspace');
    for (const character of after.slice(same))
      keys.type(character);
    given = text;
  };

  // A word still being composed stays in the field, since the keyboard may change it; once it is
  // done the field is emptied, so that the game's line and the field never drift apart.
  const empty = () => {
    field.value = '';
    given = '';
  };
  field.addEventListener('input', (event) => {
    giveText(field.value);
    if (!event.isComposing)
      empty();
  });
  field.addEventListener('compositionend', () => {
    giveText(field.value);
    empty();
  });

  pcPage.typing = {focusScreen};
})();
