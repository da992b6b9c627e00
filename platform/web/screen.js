// SPDX-License-Identifier: MIT
// The text screen on a canvas: what the game presented, what is drawn, and the cells that differ,
// drawn at most once an animation frame at the PC's 640 x 400 pixels and scaled, pixel for
// pixel, to the size the page gives it; 40-column mode as double-width cells. Blinking text
// lies on a canvas of its own and the PC's underline cursor is an element, both blinking by a
// CSS animation, so that a screen waiting for a key costs the page no work.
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
  const CursorScanLines = {first: 14, count: 2};  // the PC's underline cursor

  // A layer at the PC's own pixels, written a 32-bit pixel at a time, and the canvas it is shown
  // on at the page's size.
  const layer = (id) => {
    const source = document.createElement('canvas');
    source.width = Width;
    source.height = Height;
    const context = source.getContext('2d');
    const image = context.createImageData(Width, Height);
    return {source, context, image, pixels: new Uint32Array(image.data.buffer), changed: false,
            shown: element(id).getContext('2d')};
  };
  const base = layer('screen');     // every cell, blinking text left out
  const blinking = layer('blink');  // only the lit pixels of blinking text
  const onBlinkLayer = new Uint8Array(Rows * Columns);  // the cells with pixels there
  // The palette as opaque 32-bit pixels: red, green, blue and alpha bytes in memory order.
  const littleEndian = new Uint8Array(Uint32Array.of(1).buffer)[0] === 1;
  const Pixels = Palette.map((rgb) => (littleEndian
    ? 0xff000000 | (rgb & 0xff) << 16 | rgb & 0xff00 | rgb >> 16
    : rgb << 8 | 0xff) >>> 0);
  const Clear = 0;
  const cursorMark = element('cursor');

  const wanted = new Uint8Array(Rows * Columns * BytesPerCell);
  let columns = Columns;
  let cursor = {column: 1, row: 1};
  let shownSize = {width: 0, height: 0, ratio: 0};  // none yet: the first fit sizes the canvases
  let moving = true;  // false once the run has ended: nothing blinks any more
  const dirty = new Set();
  let rescaled = false;
  let frameAsked = false;
  let firstScreenAt = null;  // since the navigation began, for the benchmark

  const askFrame = () => {
    if (!frameAsked) {
      frameAsked = true;
      requestAnimationFrame(drawFrame);
    }
  };

  const cellIndex = (column, row) => (row - 1) * Columns + column - 1;
  const colourOf = (value, startup) => (value ? value - 1 : startup);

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
    const foreground = Pixels[colourOf(wanted[at + 1], StartupForeground)];
    const background = Pixels[colourOf(wanted[at + 2], StartupBackground)];
    const blinks = wanted[at + 3] !== 0;
    const onBlink = blinks || onBlinkLayer[index] !== 0;
    const glyph = glyphs.glyph(wanted[at]);
    for (let y = 0; y < GlyphHeight; ++y) {
      let pixel = (row * GlyphHeight + y) * Width + column * cellWidth;
      for (let x = 0; x < cellWidth; ++x, ++pixel) {
        const lit = (glyph[y] & (0x80 >> Math.floor(x * GlyphWidth / cellWidth))) !== 0;
        base.pixels[pixel] = lit && !blinks ? foreground : background;
        if (onBlink)
          blinking.pixels[pixel] = lit && blinks ? foreground : Clear;
      }
    }
    onBlinkLayer[index] = blinks ? 1 : 0;
    base.changed = true;
    blinking.changed = blinking.changed || onBlink;
  };

  const blinkingCells = () => {
    for (let i = 0; i < Rows * Columns; ++i)
      if (wanted[i * BytesPerCell + 3] && i % Columns < columns)
        return true;
    return false;
  };

  // The cursor's two scan lines on whole pixels of the display, in the cell's text colour.
  const placeCursor = () => {
    const {width, height, ratio} = shownSize;
    const cellWidth = Width / columns;
    const across = (x) => Math.round(x * width / Width) / ratio;
    const down = (y) => Math.round(y * height / Height) / ratio;
    const left = (cursor.column - 1) * cellWidth;
    const top = (cursor.row - 1) * GlyphHeight + CursorScanLines.first;
    const style = cursorMark.style;
    style.left = `${across(left)}px`;
    style.width = `${across(left + cellWidth) - across(left)}px`;
    style.top = `${down(top)}px`;
    style.height = `${down(top + CursorScanLines.count) - down(top)}px`;
    const colour = Palette[colourOf(wanted[cellIndex(cursor.column, cursor.row) * BytesPerCell + 1], StartupForeground)];
    style.background = `#${colour.toString(16).padStart(6, '0')}`;
  };

  // A layer shown again where its pixels or the page's size changed.
  const showLayer = (shownLayer) => {
    const {source, context, image, shown} = shownLayer;
    if (!shownLayer.changed && !rescaled)
      return;
    if (shownLayer.changed)
      context.putImageData(image, 0, 0);
    shownLayer.changed = false;
    shown.imageSmoothingEnabled = false;
    shown.clearRect(0, 0, shown.canvas.width, shown.canvas.height);
    shown.drawImage(source, 0, 0, shown.canvas.width, shown.canvas.height);
  };

  // Only the cells that changed since the last frame are drawn, at most once a frame; nothing
  // until the glyphs are built, which happens once a game runs.
  function drawFrame() {
    frameAsked = false;
    if (!glyphs.built())
      return;
    if (dirty.size === 0 && !rescaled)
      return;
    for (const index of dirty)
      drawCell(index);
    dirty.clear();
    showLayer(base);
    showLayer(blinking);
    rescaled = false;
    placeCursor();
    cursorMark.hidden = !moving;
    element('blink').classList.toggle('blinking', moving && blinkingCells());
    if (firstScreenAt === null)
      firstScreenAt = performance.now();
  }

  const present = (cells, newColumns, column, row) => {
    if (newColumns !== columns) {
      columns = newColumns;
      wanted.set(cells);
      blinking.pixels.fill(Clear);  // the cells lie elsewhere in the other mode
      onBlinkLayer.fill(0);
      blinking.changed = true;
      markAll();
    }
    for (let i = 0; i < Rows * Columns; ++i)
      for (let b = 0; b < BytesPerCell; ++b)
        if (wanted[i * BytesPerCell + b] !== cells[i * BytesPerCell + b]) {
          dirty.add(i);
          break;
        }
    wanted.set(cells);
    cursor = {column, row};
    dirty.add(cellIndex(column, row));
    askFrame();
  };

  // The size the page gives the screen, in the display's own pixels: the canvases drawn at it.
  const resize = (width, height, ratio) => {
    if (width === shownSize.width && height === shownSize.height && ratio === shownSize.ratio)
      return;
    shownSize = {width, height, ratio};
    for (const id of ['screen', 'blink']) {
      element(id).width = width;
      element(id).height = height;
    }
    rescaled = true;
    askFrame();
  };

  // A run starts moving, and its end leaves a still screen: no cursor, nothing blinking.
  const setMoving = (now) => {
    moving = now;
    rescaled = true;
    askFrame();
  };

  pcPage.screen = {
    Rows,
    Columns,
    BytesPerCell,
    Width,
    Height,
    present,
    markAll,
    resize,
    setMoving,
    columns: () => columns,
    cursor: () => ({...cursor}),
    cells: () => Array.from(wanted),
    // Each row's code page 437 codes, over the mode's columns.
    rowCodes: () => Array.from({length: Rows}, (_, row) =>
      Array.from({length: columns}, (__, column) => wanted[(row * Columns + column) * BytesPerCell])),
    firstScreenMs: () => firstScreenAt,
  };
})();
