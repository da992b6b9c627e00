// SPDX-License-Identifier: MIT
// The PC's font: the glyph of each code page 437 code, 16 rows of 8 bits, as the game's own glyph
// table names it, and each code's Unicode character for text shown outside the screen.
'use strict';
(() => {
  const {loadScript} = pcPage;
  const GlyphWidth = 8;
  const GlyphHeight = 16;

  // The font comes as a script setting pcFont, its bytes in base64.
  const fontBytes = loadScript('vga16.js').then(() => Uint8Array.from(atob(globalThis.pcFont), (c) => c.charCodeAt(0)));

  // A PSF1 font's glyphs by the Unicode characters its table gives them.
  const psfGlyphs = (bytes) => {
    const count = bytes[2] & 1 ? 512 : 256;
    const size = bytes[3];
    const byCharacter = new Map();
    let glyph = 0;
    let inSequence = false;
    for (let at = 4 + count * size; at + 1 < bytes.length && glyph < count; at += 2) {
      const value = bytes[at] | bytes[at + 1] << 8;
      if (value === 0xffff) {
        ++glyph;
        inSequence = false;
      } else if (value === 0xfffe) {
        inSequence = true;
      } else if (!inSequence && !byCharacter.has(value)) {
        byCharacter.set(value, bytes.subarray(4 + glyph * size, 4 + glyph * size + GlyphHeight));
      }
    }
    return byCharacter;
  };

  // Block shapes the font lacks, drawn as the VGA draws them: each a row's bits for every row.
  const BlockGlyphs = new Map([
    [0x2580, (y) => (y < 8 ? 0xff : 0)],          // upper half block
    [0x2584, (y) => (y >= 8 ? 0xff : 0)],         // lower half block
    [0x258c, () => 0xf0],                         // left half block
    [0x2590, () => 0x0f],                         // right half block
    [0x2593, (y) => (y % 2 ? 0x77 : 0xdd)],       // dark shade
    [0x25ac, (y) => (y >= 11 && y <= 14 ? 0xfe : 0)],  // black rectangle
  ]);

  // A glyph the font lacks, drawn by the browser's own font into the same cell.
  const drawnGlyph = (character) => {
    const cell = document.createElement('canvas');
    cell.width = GlyphWidth;
    cell.height = GlyphHeight;
    const pen = cell.getContext('2d');
    pen.fillStyle = '#fff';
    pen.font = '13px monospace';
    pen.textAlign = 'center';
    pen.textBaseline = 'middle';
    pen.fillText(String.fromCodePoint(character), GlyphWidth / 2, GlyphHeight / 2, GlyphWidth);
    const pixels = pen.getImageData(0, 0, GlyphWidth, GlyphHeight).data;
    const rows = new Uint8Array(GlyphHeight);
    for (let y = 0; y < GlyphHeight; ++y)
      for (let x = 0; x < GlyphWidth; ++x)
        if (pixels[(y * GlyphWidth + x) * 4 + 3] > 96)
          rows[y] |= 0x80 >> x;
    return rows;
  };

  let glyphs = null;      // by code page 437 code
  let characters = null;  // the Unicode character of each code

  // The characters come from the game's module (web_glyph), the table the terminal draws with.
  const build = async (module) => {
    const byCharacter = psfGlyphs(await fontBytes);
    characters = Array.from({length: 256}, (_, code) => module._web_glyph(code));
    const blockGlyph = (character) => Uint8Array.from({length: GlyphHeight}, (_, y) => BlockGlyphs.get(character)(y));
    glyphs = characters.map((character) => byCharacter.get(character) ||
                            (BlockGlyphs.has(character) ? blockGlyph(character) : drawnGlyph(character)));
  };

  pcPage.glyphs = {
    GlyphWidth,
    GlyphHeight,
    build,
    built: () => glyphs !== null,
    glyph: (code) => glyphs[code],
    // A code as text: its own code point until the glyphs are built.
    character: (code) => String.fromCodePoint(characters ? characters[code] : code),
  };
})();
