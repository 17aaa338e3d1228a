// Writes the package's generated files for one version into an output folder: the
// AppStream metainfo, the Debian changelog, the manual page, the update host's
// version.json and the store screenshots, taken from the browser tests' screenshots
// (the tests that take them run first when one is missing).
//
//   node scripts/package-files.mjs --version 0.1.2 --out DIR --site https://host/ --maintainer "Name <mail>"
import { spawnSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";

const { values: options } = parseArgs({
  options: {
    version: { type: "string" },
    out: { type: "string" },
    site: { type: "string" },
    maintainer: { type: "string" },
  },
});
for (const name of ["version", "out", "site", "maintainer"]) {
  if (!options[name]) throw new Error(`package-files: --${name} is missing`);
}
const { version, site, maintainer } = options;
const out = resolve(options.out);
process.chdir(new URL("..", import.meta.url).pathname);

const SHOTS_TAKEN = "test-results/screenshots";
const readJson = (path) => JSON.parse(readFileSync(path, "utf8"));
const escapeXml = (text) =>
  text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
const fill = (template, values) => template.replace(/\{\{(\w+)\}\}/g, (_, key) => values[key]);
const parts = (v) => v.split(".").map(Number);
const notNewer = (a, b) => {
  const [x, y] = [parts(a), parts(b)];
  for (let i = 0; i < 3; i++) if (x[i] !== y[i]) return x[i] < y[i];
  return true;
};

// Releases up to this one, newest first; a version without notes yet is dated today.
function releases() {
  const known = readJson("packaging/releases.json");
  const listed = known.some((r) => r.version === version);
  const today = new Date().toISOString().slice(0, 10);
  const all = listed ? known : [...known, { version, date: today, notes: [] }];
  return all.filter((r) => notNewer(r.version, version)).sort((a, b) => (notNewer(a.version, b.version) ? 1 : -1));
}

// The four USB ids of the udev rule, as the kernel writes a device's modalias.
function modaliases() {
  const rule = readFileSync("packaging/udev/70-quillspark.rules", "utf8");
  const ids = [...rule.matchAll(/ATTRS\{idVendor\}=="([0-9a-f]{4})", ATTRS\{idProduct\}=="([0-9a-f]{4})"/g)];
  if (ids.length === 0) throw new Error("package-files: no USB ids in the udev rule");
  return ids.map(([, v, p]) => `    <modalias>usb:v${v.toUpperCase()}p${p.toUpperCase()}d*</modalias>`).join("\n");
}

function takeScreenshots(shots) {
  const missing = shots.filter((s) => !existsSync(join(SHOTS_TAKEN, s.file)));
  if (missing.length === 0) return;
  const tests = [...new Set(missing.map((s) => s.test))];
  const run = spawnSync("npx", ["vitest", "run", "--config", "vitest.browser.config.ts", ...tests], { stdio: "inherit" });
  // A failure elsewhere in those files does not spoil the screenshots they took.
  const still = missing.filter((s) => !existsSync(join(SHOTS_TAKEN, s.file)));
  if (still.length > 0) {
    throw new Error(`package-files: the browser tests (${run.status === 0 ? "passed" : "failed"}) did not take ${still.map((s) => s.file).join(", ")}`);
  }
}

// Width and height from a PNG's header.
function pngSize(path) {
  const bytes = readFileSync(path);
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

function screenshots() {
  const shots = readJson("packaging/screenshots.json");
  takeScreenshots(shots);
  const folder = join(out, "screenshots", version);
  mkdirSync(folder, { recursive: true });
  return shots
    .map((shot, i) => {
      copyFileSync(join(SHOTS_TAKEN, shot.file), join(folder, shot.file));
      const { width, height } = pngSize(join(folder, shot.file));
      const url = `${site}screenshots/${version}/${shot.file}`;
      return [
        `    <screenshot${i === 0 ? ' type="default"' : ""}>`,
        `      <caption>${escapeXml(shot.caption.en)}</caption>`,
        `      <caption xml:lang="fr">${escapeXml(shot.caption.fr)}</caption>`,
        `      <image type="source" width="${width}" height="${height}">${escapeXml(url)}</image>`,
        "    </screenshot>",
      ].join("\n");
    })
    .join("\n");
}

function metainfoReleases(list) {
  return list
    .map((r) => {
      const notes = r.notes.map((n) => `          <li>${escapeXml(n)}</li>`).join("\n");
      const description = notes ? `\n      <description>\n        <ul>\n${notes}\n        </ul>\n      </description>\n    ` : "";
      return `    <release version="${r.version}" date="${r.date}">${description}</release>`;
    })
    .join("\n");
}

// Changelog items wrapped at 80 columns, continued under their first word.
function item(text) {
  const lines = [];
  let line = "  *";
  for (const word of text.split(" ")) {
    if (line.length + 1 + word.length > 80 && line.trim() !== "*") {
      lines.push(line);
      line = "   ";
    }
    line += ` ${word}`;
  }
  return [...lines, line].join("\n");
}

function debianChangelog(list) {
  return list
    .map((r) => {
      const when = new Date(`${r.date}T00:00:00Z`).toUTCString().replace("GMT", "+0000");
      const notes = r.notes.length ? r.notes : [`Release ${r.version}.`];
      const items = notes.map(item).join("\n");
      return `quillspark (${r.version}) stable; urgency=medium\n\n${items}\n\n -- ${maintainer}  ${when}\n`;
    })
    .join("\n");
}

mkdirSync(out, { recursive: true });
const list = releases();
const current = list[0];
const template = (path) => readFileSync(path, "utf8");
// gzip as Debian wants it: best compression, no name nor time stamp.
const gzip = (text) => gzipSync(Buffer.from(text), { level: 9 });

writeFileSync(
  join(out, "com.dervel.quillspark.metainfo.xml"),
  fill(template("packaging/metainfo/com.dervel.quillspark.metainfo.xml.in"), {
    site: escapeXml(site),
    modaliases: modaliases(),
    screenshots: screenshots(),
    releases: metainfoReleases(list),
  }),
);
writeFileSync(join(out, "changelog.gz"), gzip(debianChangelog(list)));
writeFileSync(join(out, "quillspark.1.gz"), gzip(fill(template("packaging/man/quillspark.1.in"), { version, date: current.date, site })));
writeFileSync(
  join(out, "version.json"),
  JSON.stringify({ version, notes: current.notes.join(" "), released: current.date }, null, 2) + "\n",
);
