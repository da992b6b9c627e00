// SPDX-License-Identifier: MIT
// Not a page script: a build step, run by node. Draws each game's icon in the PC's own font and
// colours, as the 40-column screen shows text (cells of 16 x 16 pixels), and writes it as an SVG
// and as PNGs for the web app manifests:
//   node make_icons.js FONT.psf.gz OUTPUT_FOLDER
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const GlyphWidth = 8;
const GlyphHeight = 16;
const Side = 64;           // the icon's pixels before scaling
const PngSizes = [192, 512];
const Black = '#000000';
const Yellow = '#ffff55';
const Green = '#00aa00';

// Each icon's cells, row by row: characters in one colour pair, or in the other where marked.
const Icons = {
  // A window of the guessing game, the hidden number a question mark on the score's green.
  basehunt: {rows: ['\u2554\u2550\u2557', '\u2551?\u2551', '\u255a\u2550\u255d'], marked: ['   ', ' # ', '   ']},
  // A task of the drill and its answer, the answer on the hall of fame's green.
  tablerun: {rows: ['7*8', '=56'], marked: ['   ', ' ##']},
};
const Plain = {foreground: Yellow, background: Black};
const Marked = {foreground: Black, background: Green};

// A PSF1 font's glyphs by the Unicode characters its table gives them.
const psfGlyphs = (bytes) => {
  const count = bytes[2] & 1 ? 512 : 256;
  const size = bytes[3];
  const byCharacter = new Map();
  let glyph = 0;
  for (let at = 4 + count * size; at + 1 < bytes.length && glyph < count; at += 2) {
    const value = bytes[at] | bytes[at + 1] << 8;
    if (value === 0xffff)
      ++glyph;
    else if (value !== 0xfffe && !byCharacter.has(value))
      byCharacter.set(value, bytes.subarray(4 + glyph * size, 4 + glyph * size + GlyphHeight));
  }
  return byCharacter;
};

// The icon's colour at each of its Side x Side pixels, the cells in the middle.
const drawIcon = ({rows, marked}, glyphs) => {
  const pixels = Array.from({length: Side}, () => new Array(Side).fill(Black));
  const top = (Side - rows.length * GlyphHeight) / 2;
  const left = (Side - rows[0].length * GlyphWidth * 2) / 2;
  rows.forEach((row, r) => Array.from(row).forEach((character, c) => {
    const {foreground, background} = marked[r][c] === '#' ? Marked : Plain;
    const glyph = glyphs.get(character.codePointAt(0));
    for (let y = 0; y < GlyphHeight; ++y)
      for (let x = 0; x < GlyphWidth * 2; ++x)
        pixels[top + r * GlyphHeight + y][left + c * GlyphWidth * 2 + x] =
          glyph[y] & (0x80 >> Math.floor(x / 2)) ? foreground : background;
  }));
  return pixels;
};

// The pixels as SVG squares, a rectangle per run of one colour in a row.
const svgOf = (pixels) => {
  const shapes = [];
  pixels.forEach((row, y) => {
    for (let x = 0; x < Side;) {
      let end = x;
      while (end < Side && row[end] === row[x])
        ++end;
      if (row[x] !== Black)
        shapes.push(`<rect x="${x}" y="${y}" width="${end - x}" height="1" fill="${row[x]}"/>`);
      x = end;
    }
  });
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${Side} ${Side}" shape-rendering="crispEdges">` +
         `<rect width="${Side}" height="${Side}" fill="${Black}"/>${shapes.join('')}</svg>\n`;
};

const CrcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k)
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (bytes) => {
  let c = 0xffffffff;
  for (const byte of bytes)
    c = CrcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};

const pngChunk = (type, data) => {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
};

// The pixels scaled to size x size as an RGB PNG.
const pngOf = (pixels, size) => {
  const scale = size / Side;
  const lines = [];
  for (let y = 0; y < size; ++y) {
    const line = Buffer.alloc(1 + size * 3);  // filter type 0, then RGB
    for (let x = 0; x < size; ++x) {
      const colour = parseInt(pixels[Math.floor(y / scale)][Math.floor(x / scale)].slice(1), 16);
      line.writeUIntBE(colour, 1 + x * 3, 3);
    }
    lines.push(line);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8 bits, RGB, deflate, no filter choice, no interlace
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), pngChunk('IHDR', header),
                        pngChunk('IDAT', zlib.deflateSync(Buffer.concat(lines), {level: 9})), pngChunk('IEND', Buffer.alloc(0))]);
};

const [fontPath, folder] = process.argv.slice(2);
const glyphs = psfGlyphs(zlib.gunzipSync(fs.readFileSync(fontPath)));
for (const [game, icon] of Object.entries(Icons)) {
  const pixels = drawIcon(icon, glyphs);
  fs.writeFileSync(path.join(folder, `${game}.svg`), svgOf(pixels));
  for (const size of PngSizes)
    fs.writeFileSync(path.join(folder, `${game}-${size}.png`), pngOf(pixels, size));
}
