// The user's setup and the mouse's original backup survive files cut short; the folder is
// the user's alone; an export from the real window writes a file that imports back.
import { chmodSync, existsSync, lstatSync, mkdirSync, readdirSync, readFileSync, statSync, symlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, expect, it } from "vitest";
import { FAST_MOUSE, Session, until, type AppProcess } from "./harness";

let session: Session;
let data: string;
beforeEach(async () => {
  session = await Session.start();
  data = session.path("config", "com.dervel.quillspark");
});
afterEach(async () => {
  await session.stop();
});

const kept = (name: string) => readdirSync(data).filter((n) => n.startsWith(`${name}.unreadable-`));
const mode = (path: string) => statSync(path).mode & 0o777;
const stored = (name: string) => JSON.parse(readFileSync(join(data, name), "utf8")) as Record<string, unknown>;
const click = (app: AppProcess, selector: string) => app.eval(`document.querySelector(${JSON.stringify(selector)}).click()`);

async function openOptions(app: AppProcess): Promise<void> {
  await click(app, "#tb-options");
  await until(async () => (await app.text(".options-dialog .dialog-title")) === "Options", 10_000, "Options");
}

async function backupLine(app: AppProcess): Promise<string> {
  return until(async () => {
    const line = await app.text(".opt-row[data-row=backup] .opt-desc");
    return line.startsWith("Saved on") ? line : null;
  }, 10_000, "the backup line");
}

/** Chooses a file for the import as the file picker would, without the system's dialog. */
function importFile(app: AppProcess, name: string, text: string): Promise<unknown> {
  return app.eval(`
    const original = HTMLInputElement.prototype.click;
    HTMLInputElement.prototype.click = function () {
      if (this.type !== "file") return original.call(this);
      HTMLInputElement.prototype.click = original;
      const chosen = new DataTransfer();
      chosen.items.add(new File([${JSON.stringify(text)}], ${JSON.stringify(name)}, { type: "application/json" }));
      this.files = chosen.files;
      this.dispatchEvent(new Event("change"));
    };
    document.querySelector(".opt-row[data-row=import] button").click();
  `);
}

it("a linked config.json it cannot use whole is kept as it was, told, and saved repaired through the link; killed saves' temporaries go", async () => {
  const original = JSON.stringify({ profiles: { a: { id: "p1", name: "Arena", slot: 1 } }, deviceWrites: false });
  const dotfiles = session.path("dotfiles");
  mkdirSync(dotfiles, { recursive: true });
  mkdirSync(data, { recursive: true });
  writeFileSync(join(dotfiles, "quillspark.json"), original);
  symlinkSync(join(dotfiles, "quillspark.json"), join(data, "config.json"));
  writeFileSync(join(data, "config.Ab12Cd.tmp"), '{"half');
  writeFileSync(join(data, "notes.Ab12Cd.tmp"), "not ours");

  const app = session.launch([], FAST_MOUSE);
  await app.ready();
  await app.inLine();
  const line = await until(async () => {
    const shown = await app.eval<string[]>("return [...document.querySelectorAll('#stage .banner-line')].map((e) => e.textContent)");
    return shown.find((text) => text.startsWith("Changed:")) ?? null;
  }, 10_000, "the repair notice");
  const keptAs = readdirSync(data).filter((n) => n.startsWith("config.json.before-repair-"));
  expect(keptAs).toHaveLength(1);
  expect(line).toBe(`Changed: the profile list was not a list and was replaced by the default profiles. The file as it was is kept as ${keptAs[0]}.`);
  expect(readFileSync(join(data, keptAs[0]!), "utf8")).toBe(original);
  expect(readdirSync(data)).not.toContain("config.Ab12Cd.tmp");
  expect(readdirSync(data)).toContain("notes.Ab12Cd.tmp");

  await until(() => stored("config.json").importedFromDevice === true, 10_000, "the repaired configuration saved");
  expect(lstatSync(join(data, "config.json")).isSymbolicLink()).toBe(true);
  expect(JSON.parse(readFileSync(join(dotfiles, "quillspark.json"), "utf8"))).toMatchObject({ importedFromDevice: true });
});

it("a cut config.json and a cut state.json are kept aside and told; the new backup says it is not the original; the folder is the user's alone", async () => {
  const cutConfig = '{"profiles": [{"id": "p1", "name": "Ga';
  const cutState = '{"mouseBackup": {"date": "2025-03-01T10:00:00.000Z", "tables": ["07 7d 00';
  mkdirSync(data, { recursive: true, mode: 0o755 });
  chmodSync(data, 0o755);
  writeFileSync(join(data, "config.json"), cutConfig, { mode: 0o644 });
  writeFileSync(join(data, "state.json"), cutState, { mode: 0o644 });

  const app = session.launch([], FAST_MOUSE);
  await app.ready();
  await app.inLine();
  expect(kept("config.json").map((n) => readFileSync(join(data, n), "utf8"))).toEqual([cutConfig]);
  expect(kept("state.json").map((n) => readFileSync(join(data, n), "utf8"))).toEqual([cutState]);

  const lines = await until(async () => {
    const shown = await app.eval<string[]>("return [...document.querySelectorAll('#stage .banner-line')].map((e) => e.textContent)");
    return shown.length === 2 ? shown : null;
  }, 10_000, "the two notices");
  expect(lines[0]).toContain(`Kept unchanged as ${kept("config.json")[0]}; Quillspark started again`);
  expect(lines[1]).toContain(`Kept unchanged as ${kept("state.json")[0]}, with the original backup`);

  // The configuration started over from the mouse and is saved again, the backup too.
  await until(() => existsSync(join(data, "config.json")), 10_000, "the new configuration saved");
  expect(stored("config.json").importedFromDevice).toBe(true);
  expect(stored("state.json")).toMatchObject({
    stateKeptAside: { keptAs: kept("state.json")[0] },
    mouseBackup: { afterLoss: { keptAs: kept("state.json")[0] } },
  });
  await openOptions(app);
  expect(await backupLine(app)).toMatch(/after the first backup could not be read: this is the mouse as it was then, perhaps not its original setup/);

  expect(mode(data)).toBe(0o700);
  expect([mode(join(data, "config.json")), mode(join(data, "state.json"))]).toEqual([0o600, 0o600]);
});

it("export through the host's save dialog writes a file that imports back to the same configuration; cancelling writes nothing", async () => {
  const app = session.launch([], FAST_MOUSE);
  await app.ready();
  await app.inLine();
  await until(() => existsSync(join(data, "config.json")), 10_000, "the configuration saved");
  const before = stored("config.json");
  await app.eval("window.downloads = []; window.__quillsparkHost.listen('download-done', (p) => window.downloads.push(p))");
  const outDir = session.path("exports");
  mkdirSync(outDir);
  const target = join(outDir, "setup.json");

  await openOptions(app);
  await click(app, ".opt-row[data-row=export] button");
  expect(await until(() => app.answerSave(target), 10_000, "the save dialog")).toBe("quillspark-config.json");
  await until(async () => (await app.text(".toast:not(.leaving) .toast-msg")) === "Configuration exported as setup.json", 10_000, "the toast");
  const exported = readFileSync(target, "utf8");
  expect(JSON.parse(exported)).toEqual(before);

  await click(app, ".opt-row[data-row=export] button");
  await until(() => app.answerSave(null), 10_000, "the second save dialog");
  await until(async () => (await app.eval<unknown[]>("return window.downloads")).length === 2, 10_000, "the cancel");
  expect(await app.eval("return window.downloads")).toEqual([{ file: "setup.json" }, { file: null }]);
  expect(readdirSync(outDir)).toEqual(["setup.json"]);

  const shared = { ...JSON.parse(exported), profiles: [{ name: "Shared" }] };
  await importFile(app, "shared.json", JSON.stringify(shared));
  await until(() => (stored("config.json").profiles as Array<{ name: string }>)[0]?.name === "Shared", 10_000, "the other import saved");
  await importFile(app, "setup.json", exported);
  await until(() => JSON.stringify(stored("config.json")) === JSON.stringify(before), 10_000, "the export imported back");
});
