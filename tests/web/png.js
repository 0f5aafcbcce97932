'use strict';
// Just enough PNG for comparing pictures: 8-bit RGB or RGBA, not interlaced (what the game and
// Chromium write), into a grey picture scaled down by block averages.
const zlib = require('zlib');

function decode(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8;
  let width = 0, height = 0, depth = 0, colour = 0;
  const data = [];
  while (at < buffer.length) {
    const len = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colour = body[9];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || body[12] !== 0) throw new Error('unsupported PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + len;
  }
  const channels = colour === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

// Grey block means, `cols` x `rows` blocks, of the part `crop` ({x, y, w, h} as fractions of
// the picture; all of it by default).
function blocks(png, cols, rows, crop = { x: 0, y: 0, w: 1, h: 1 }) {
  const out = new Float64Array(cols * rows);
  const count = new Float64Array(cols * rows);
  const x0 = Math.round(crop.x * png.width), y0 = Math.round(crop.y * png.height);
  const w = Math.round(crop.w * png.width), h = Math.round(crop.h * png.height);
  for (let y = y0; y < y0 + h; ++y) {
    const by = Math.min(rows - 1, Math.floor(((y - y0) * rows) / h));
    for (let x = x0; x < x0 + w; ++x) {
      const bx = Math.min(cols - 1, Math.floor(((x - x0) * cols) / w));
      const i = (y * png.width + x) * png.channels;
      out[by * cols + bx] += 0.299 * png.pixels[i] + 0.587 * png.pixels[i + 1] + 0.114 * png.pixels[i + 2];
      count[by * cols + bx] += 1;
    }
  }
  for (let i = 0; i < out.length; ++i) out[i] /= count[i] || 1;
  return out;
}

// Mean absolute difference of two pictures' grey blocks, 0 to 255.
function blockDifference(a, b, cols = 64, rows = 36, crop = undefined) {
  const x = blocks(a, cols, rows, crop);
  const y = blocks(b, cols, rows, crop);
  let sum = 0;
  for (let i = 0; i < x.length; ++i) sum += Math.abs(x[i] - y[i]);
  return sum / x.length;
}

module.exports = { decode, blocks, blockDifference };
