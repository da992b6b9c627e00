// SPDX-License-Identifier: MIT
// For screen readers: the screen's rows as text, and a polite live region that says what changed
// each time the game waits for a key (the new task, the verdict, the prompt, the hall of fame),
// so that the games can be played without seeing the screen. Frames are left out; the text in
// each framed window, a pane, is compared with what it held before, scrolling allowed for, and
// the pane the cursor is in is said last. What the player types is not said again.
'use strict';
(() => {
  const {element, glyphs, screen, keys} = pcPage;
  const FrameCodes = {first: 0xb0, last: 0xdf};  // shades, box drawing and blocks
  const mirror = element('screen-text');
  const said = element('said');

  const isFrame = (code) => code >= FrameCodes.first && code <= FrameCodes.last;
  const spoken = (text) => text.replace(/(\d) \* (\d)/g, '$1 \u00d7 $2').replace(/\s+/g, ' ').trim();
  const saysSomething = (text) => /[\p{L}\p{N}]/u.test(text);

  // A row's pieces between frames: where each starts and ends, and its text.
  const piecesOf = (codes) => {
    const pieces = [];
    let start = null;
    codes.forEach((code, column) => {
      if (!isFrame(code) && start === null)
        start = column;
      if ((isFrame(code) || column === codes.length - 1) && start !== null) {
        const end = isFrame(code) ? column : column + 1;
        pieces.push({start, end, text: codes.slice(start, end).map(glyphs.character).join('')});
        start = null;
      }
    });
    return pieces;
  };

  // The screen as panes: the pieces with the same columns, by row.
  const readScreen = () => {
    const panes = new Map();
    screen.rowCodes().forEach((codes, row) => {
      for (const piece of piecesOf(codes)) {
        const key = `${piece.start}-${piece.end}`;
        if (!panes.has(key))
          panes.set(key, {start: piece.start, end: piece.end, lines: new Map()});
        panes.get(key).lines.set(row + 1, piece.text);
      }
    });
    return {panes, cursor: screen.cursor()};
  };

  // The lines of a pane that are new since it held old (a Map of row to text): the rows moved
  // up by the scroll that keeps most lines, and a line that neither stands nor moved is new.
  const newLines = (pane, old) => {
    const rows = Array.from(pane.lines.keys());
    let shift = 0;
    let kept = -1;
    for (let by = 0; by < rows.length; ++by) {
      const count = rows.filter((row) => saysSomething(pane.lines.get(row)) && pane.lines.get(row) === old.get(row + by)).length;
      if (count > kept) {
        kept = count;
        shift = by;
      }
    }
    return {shift, rows: rows.filter((row) => {
      const text = pane.lines.get(row);
      return text !== old.get(row) && text !== old.get(row + shift);
    })};
  };

  let last = {panes: new Map(), cursor: {column: 1, row: 1}};

  // What changed since the screen last said something, the cursor's pane last, so that the
  // question comes last; the line the player was typing on is left out while it still begins
  // with its question.
  const changes = (now) => {
    const holds = (pane, cursor) => pane.lines.has(cursor.row) &&
                                    cursor.column - 1 >= pane.start && cursor.column - 1 <= pane.end;
    const ordered = Array.from(now.panes.values()).sort((a, b) => holds(a, now.cursor) - holds(b, now.cursor));
    const lines = [];
    for (const pane of ordered) {
      const before = last.panes.get(`${pane.start}-${pane.end}`);
      const old = before ? before.lines : new Map();
      const found = newLines(pane, old);
      const typedOn = before && holds(before, last.cursor) ? last.cursor.row - found.shift : null;
      const question = typedOn === null ? '' : old.get(last.cursor.row).slice(0, last.cursor.column - 1 - pane.start);
      for (const row of found.rows) {
        const text = pane.lines.get(row);
        if (saysSomething(text) && !(row === typedOn && saysSomething(question) && text.startsWith(question)))
          lines.push(spoken(text));
      }
    }
    return lines;
  };

  // Each line a paragraph of its own, so that a screen reader pauses between them.
  const say = (lines) => {
    said.replaceChildren(...lines.map((line) => {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      return paragraph;
    }));
  };

  const showRows = () => {
    const rows = screen.rowCodes().map((codes) => spoken(codes.map((code) => (isFrame(code) ? ' ' : glyphs.character(code))).join('')));
    while (mirror.children.length < rows.length)
      mirror.appendChild(document.createElement('div'));
    rows.forEach((text, row) => {
      const line = saysSomething(text) ? text : '';
      if (mirror.children[row].textContent !== line)
        mirror.children[row].textContent = line;
    });
  };

  // The screen now, as the player reads it: the rows shown, what changed said.
  const settle = (also = []) => {
    showRows();
    const now = readScreen();
    const lines = [...changes(now), ...also];
    if (lines.length === 0)
      return;
    last = now;
    say(lines);
  };

  keys.whenWaiting(() => settle());

  pcPage.reader = {
    // The run's end: the last screen, and the page's words on it.
    ended: (words) => settle(words ? [words] : []),
    // A new run: everything on its screens is new.
    reset: () => { last = {panes: new Map(), cursor: {column: 1, row: 1}}; },
  };
})();
