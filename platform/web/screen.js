// SPDX-License-Identifier: MIT
// The text screen on a canvas: what the game presented, what is drawn, and the cells that differ,
// drawn at most once an animation frame; 40-column mode as double-width cells, blinking text and
// the PC's underline cursor.
'use strict';
(() => {
  const {element, glyphs} = pcPage;
  const {GlyphWidth, GlyphHeight} = glyphs;
  const Rows = 25;
  const Columns = 80;
  const BytesPerCell = 4;  // as the device sends them: code, foreground + 1, background + 1, blink
  const Width = Columns * GlyphWidth;
  const Height = Rows * GlyphHeight;
  // The VGA's sixteen colours; 0 in a cell stands for the start-up colours, light grey on black.
  const Palette = [
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
  ];
  const StartupForeground = 7;
  const StartupBackground = 0;
  const BlinkHalfPeriodMs = 267;    // the VGA turns blinking text every 16 frames at 60 Hz
  const CursorScanLines = [14, 15];  // the PC's underline cursor

  const context = element('screen').getContext('2d');
  const image = context.createImageData(Width, Height);

  const wanted = new Uint8Array(Rows * Columns * BytesPerCell);
  let columns = Columns;
  let cursor = {column: 1, row: 1};
  let blinkOn = true;
  const dirty = new Set();
  let frameAsked = false;
  let firstScreenAt = null;  // since the navigation began, for the benchmark

  const askFrame = () => {
    if (!frameAsked) {
      frameAsked = true;
      requestAnimationFrame(drawFrame);
    }
  };

  const cellIndex = (column, row) => (row - 1) * Columns + column - 1;

  const markAll = () => {
    for (let i = 0; i < Rows * Columns; ++i)
      dirty.add(i);
    askFrame();
  };

  const drawCell = (index) => {
    const row = Math.floor(index / Columns);
    const column = index % Columns;
    if (column >= columns)
      return;
    const cellWidth = Width / columns;
    const at = index * BytesPerCell;
    const code = wanted[at];
    const foreground = Palette[wanted[at + 1] ? wanted[at + 1] - 1 : StartupForeground];
    const background = Palette[wanted[at + 2] ? wanted[at + 2] - 1 : StartupBackground];
    const showText = !wanted[at + 3] || blinkOn;
    const showCursor = blinkOn && index === cellIndex(cursor.column, cursor.row);
    const glyph = glyphs.glyph(code);
    for (let y = 0; y < GlyphHeight; ++y) {
      const underline = showCursor && CursorScanLines.includes(y);
      const bits = showText ? glyph[y] : 0;
      let pixel = ((row * GlyphHeight + y) * Width + column * cellWidth) * 4;
      for (let x = 0; x < cellWidth; ++x, pixel += 4) {
        const on = underline || (bits & (0x80 >> Math.floor(x * GlyphWidth / cellWidth))) !== 0;
        const colour = on ? foreground : background;
        image.data[pixel] = colour >> 16;
        image.data[pixel + 1] = colour >> 8 & 0xff;
        image.data[pixel + 2] = colour & 0xff;
        image.data[pixel + 3] = 0xff;
      }
    }
  };

  // Only the cells that changed since the last frame are drawn, at most once a frame; nothing
  // until the glyphs are built, which happens once a game runs.
  function drawFrame() {
    frameAsked = false;
    if (!glyphs.built())
      return;
    for (const index of dirty)
      drawCell(index);
    dirty.clear();
    context.putImageData(image, 0, 0);
    if (firstScreenAt === null)
      firstScreenAt = performance.now();
  }

  const present = (cells, newColumns, column, row) => {
    if (newColumns !== columns) {
      columns = newColumns;
      wanted.set(cells);
      markAll();
    }
    for (let i = 0; i < Rows * Columns; ++i)
      for (let b = 0; b < BytesPerCell; ++b)
        if (wanted[i * BytesPerCell + b] !== cells[i * BytesPerCell + b]) {
          dirty.add(i);
          break;
        }
    wanted.set(cells);
    dirty.add(cellIndex(cursor.column, cursor.row));
    cursor = {column, row};
    dirty.add(cellIndex(column, row));
    askFrame();
  };

  setInterval(() => {
    blinkOn = !blinkOn;
    for (let i = 0; i < Rows * Columns; ++i)
      if (wanted[i * BytesPerCell + 3])
        dirty.add(i);
    dirty.add(cellIndex(cursor.column, cursor.row));
    askFrame();
  }, BlinkHalfPeriodMs);

  pcPage.screen = {
    Rows,
    Columns,
    BytesPerCell,
    Width,
    Height,
    present,
    markAll,
    columns: () => columns,
    cursor: () => ({...cursor}),
    cells: () => Array.from(wanted),
    firstScreenMs: () => firstScreenAt,
  };
})();
