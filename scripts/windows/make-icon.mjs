// make-icon.mjs <out.ico> <size>.png...: packs square PNG images, named by their size,
// into one Windows icon file (PNG entries, which every Windows since Vista reads).
import { readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';

const [out, ...pngs] = process.argv.slice(2);
if (!out || pngs.length === 0) {
  console.error('usage: make-icon.mjs <out.ico> <size>.png...');
  process.exit(2);
}
const images = pngs.map((file) => ({ size: Number.parseInt(basename(file), 10), data: readFileSync(file) }));
const header = Buffer.alloc(6 + 16 * images.length);
header.writeUInt16LE(0, 0);
header.writeUInt16LE(1, 2); // an icon, not a cursor
header.writeUInt16LE(images.length, 4);
let offset = header.length;
images.forEach(({ size, data }, i) => {
  const entry = 6 + 16 * i;
  header.writeUInt8(size >= 256 ? 0 : size, entry); // 0 means 256
  header.writeUInt8(size >= 256 ? 0 : size, entry + 1);
  header.writeUInt16LE(1, entry + 4); // colour planes
  header.writeUInt16LE(32, entry + 6); // bits per pixel
  header.writeUInt32LE(data.length, entry + 8);
  header.writeUInt32LE(offset, entry + 12);
  offset += data.length;
});
writeFileSync(out, Buffer.concat([header, ...images.map(({ data }) => data)]));
